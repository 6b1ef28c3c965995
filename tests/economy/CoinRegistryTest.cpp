#include <gtest/gtest.h>

#include <vector>

#include "EconomyFixture.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Stands in for the coin drone: where gathered coins fly to, and what a coin is worth.
class FakeDrone : public engine::Component {
    LW_COMPONENT(FakeDrone)
    engine::Ref<engine::Transform> movePoint;
    int gathered = 0;
    engine::Transform* CoinMovePoint() { return movePoint.get(); }
    void GatherCoin() {
        ++gathered;
        CurrencyManager::CurrencyAdd(7, CurrencyType::Coin);
    }
};

CoinHandler* DropCoin(const glm::vec3& at) {
    CurrencyFlowObject* coin = CurrencyManager::GetCurrencyFlowObject(CurrencyType::Coin);
    coin->rb->SetUseGravity(false);
    coin->transform()->SetPosition(at);
    auto* handler = coin->GetComponent<CoinHandler>();
    CoinManager::Instance()->AddCoin(handler);
    return handler;
}
}  // namespace

TEST_F(EconomyFixture, TheCoinRegistryListsEachCoinOnceAndFindsTheNearestUnmarked) {
    CoinManager* coins = CoinManager::Instance();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetClosestCoin(glm::vec3(0.f)), nullptr);

    CoinHandler* near = DropCoin({1.f, 0.f, 1.f});
    CoinHandler* mid = DropCoin({0.f, 0.f, -2.f});
    CoinHandler* far = DropCoin({6.f, 0.f, 0.f});
    coins->AddCoin(near);
    EXPECT_EQ(coins->coins.size(), 3u);

    EXPECT_EQ(coins->GetClosestCoin(glm::vec3(0.f)), near);
    near->SetTarget(true);
    EXPECT_EQ(coins->GetClosestCoin(glm::vec3(0.f)), mid);
    EXPECT_EQ(coins->GetClosestCoin(glm::vec3(5.f, 0.f, 0.f)), far);
    coins->RemoveCoin(mid);
    coins->RemoveCoin(mid);
    EXPECT_EQ(coins->coins.size(), 2u);
    EXPECT_EQ(coins->GetClosestCoin(glm::vec3(0.f)), far);

    // A coin given back to the pool is neither listed nor marked when it comes out again.
    near->Deactivate();
    EXPECT_EQ(coins->coins.size(), 1u);
    EXPECT_FALSE(near->IsTargeted());
}

TEST_F(EconomyFixture, GatheringPullsInEveryCoinWithinReachAndCreditsEach) {
    std::vector<CoinHandler*> close;
    for (int i = 0; i < 10; ++i) close.push_back(DropCoin({0.4f * i, 0.f, 0.3f * i}));
    CoinHandler* away = DropCoin({20.f, 0.f, 0.f});
    engine::GameObject* droneGo = world->CreateGameObject("Drone", scene);
    droneGo->transform()->SetPosition({0.f, 5.f, -3.f});
    auto* drone = droneGo->AddComponent<FakeDrone>();
    drone->movePoint = droneGo->transform();
    world->StepFrames(2);  // the colliders take their places in a physics step

    close[0]->SetTarget(true);  // the coin the drone flew to: pulled in like the rest
    const float longest = close[0]->GatherCoinsAround(*drone);
    EXPECT_GE(longest, 0.5f);
    EXPECT_LE(longest, 1.f);
    for (CoinHandler* c : close) EXPECT_TRUE(c->IsTargeted());
    EXPECT_EQ(CoinManager::Instance()->coins.size(), 1u);  // only the far coin is still listed

    Seconds(longest + 0.05f);
    EXPECT_EQ(drone->gathered, 10);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(), 70.0);
    for (CoinHandler* c : close) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_FALSE(c->IsTargeted());
    }
    EXPECT_TRUE(away->gameObject()->activeSelf());
    EXPECT_EQ(CoinManager::Instance()->GetClosestCoin(glm::vec3(0.f)), away);
}
