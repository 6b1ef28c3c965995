/*
 * Keeps a list of coins without duplicates and answers which free one is nearest to a point. The
 * entries are references that can go dead, so adding and removing both sweep out dead ones, while
 * the const search merely skips them.
 */
#include "drones/CoinManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "drones/CoinHandler.h"

void CoinManager::AddCoin(CoinHandler* coin) {
    if (!coin) return;
    // Dead entries go first, so the list does not grow with coins that were destroyed.
    std::erase_if(coins, [](const engine::Ref<CoinHandler>& c) { return !c; });
    if (std::find(coins.begin(), coins.end(), coin) != coins.end()) return;
    coins.emplace_back(coin);
}

void CoinManager::RemoveCoin(CoinHandler* coin) {
    std::erase_if(coins, [coin](const engine::Ref<CoinHandler>& c) { return !c || c == coin; });
}

CoinHandler* CoinManager::GetClosestCoin(const engine::Transform& target) const {
    return GetClosestCoin(target.position());
}

CoinHandler* CoinManager::GetClosestCoin(const glm::vec3& position) const {
    CoinHandler* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (const auto& ref : coins) {
        CoinHandler* coin = ref.get();
        if (!coin || coin->IsTargeted() || !coin->gameObject()->activeInHierarchy()) continue;
        glm::vec3 d = coin->transform()->position() - position;
        // Squared distances rank like real ones and need no root: offsets (3, 0, 4) and (0, 0, 6)
        // give 25 and 36, so the first wins.
        float sq = glm::dot(d, d);
        if (sq < bestSq) {
            bestSq = sq;
            best = coin;
        }
    }
    return best;
}
