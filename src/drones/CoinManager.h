// The registry of the coins lying on the ground, which the coin drone hunts. Lives in the game
// scene.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "toolkit/singleton/MonoSingleton.h"

class CoinHandler;
namespace engine {
class Transform;
}

class CoinManager : public MonoSingleton<CoinManager> {
    LW_COMPONENT(CoinManager)

    std::vector<engine::Ref<CoinHandler>> coins;

    // A coin already listed is not added twice.
    void AddCoin(CoinHandler* coin);
    void RemoveCoin(CoinHandler* coin);
    // The listed coin nearest to the target (squared distance) that the drone has not marked;
    // none if there is none. Coins gone or back in the pool are skipped.
    CoinHandler* GetClosestCoin(const engine::Transform& target) const;
    CoinHandler* GetClosestCoin(const glm::vec3& position) const;
};
