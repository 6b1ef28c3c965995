/*
 * Checks the carried pile and the flights of its items: where each slot lies, when an item is
 * accepted or refused, which one is paid out first, and what goes back to the pool. Items are
 * taken from the pool, handed to the pile and followed while the world steps through their flight.
 * An item belongs to the pile as soon as it is added, before it lands, so several tests act in the
 * middle of a flight.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "CharacterFixture.h"
#include "bases/AmmoFactory.h"
#include "characters/AmmoBoxStackItem.h"
#include "characters/KorvelCollectAnimation.h"
#include "characters/PaymentCoin.h"
#include "engine/scene/GameObject.h"

namespace {

// Needs the pool that BuildScene creates, so it must not be called before it.
AmmoBoxStackItem* Box(StackType type) {
    return ObjectPooler::GetPooledObject<AmmoBoxStackItem>(AmmoBoxPoolKey(type));
}

}  // namespace

TEST_F(CharacterTest, PileSlotsGrowUpThenBackwards) {
    BuildScene();
    StackController& pile = Pile();
    pile.defaultSpacing = {0.6f, 0.35f};
    pile.columnStackLimit = 10;
    pile.rowStackLimit = 4;
    // The limit is the product of both sizes: 10 high times 4 rows makes 40.
    EXPECT_EQ(pile.stackLimit(), 40);
    struct Case {
        int index;
        glm::vec3 slot;
    };
    // An index splits into a row, index / 10, and a height, index % 10. Index 25 is row 2 at
    // height 5: 2 * 0.6 back and 5 * 0.35 up.
    const Case cases[] = {
        {0, {0.f, 0.f, 0.f}},
        {9, {0.f, 9 * 0.35f, 0.f}},
        {10, {0.f, 0.f, -0.6f}},
        {25, {0.f, 5 * 0.35f, -1.2f}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(glm::distance(pile.CalculateLocalPositionOfIndex(c.index), c.slot), 1e-5f)
            << c.index;
    }
}

TEST_F(CharacterTest, PayTakesTheNewestEvenInFlightAndAFullPileRefuses) {
    BuildScene();
    StackController& pile = Pile();
    // Two high and one row deep, so the third box finds the pile full.
    pile.columnStackLimit = 2;
    pile.rowStackLimit = 1;
    AmmoBoxStackItem* a = Box(StackType::Bullet);
    AmmoBoxStackItem* b = Box(StackType::Bullet);
    AmmoBoxStackItem* c = Box(StackType::Bullet);
    EXPECT_TRUE(pile.AddToStack(a, StackType::Bullet, false));
    // Gives the first box time to land, so that only the second is in the air later on.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(pile.AddToStack(b, StackType::Bullet, false));
    EXPECT_FALSE(pile.AddToStack(c, StackType::Bullet, false)) << "full";
    EXPECT_TRUE(c->IsActive()) << "a refused box is left alone";
    EXPECT_EQ(pile.GetStackCount(), 2);

    world.StepFrames(5);  // b is still flying in
    ASSERT_TRUE(b->collectAnimation && b->collectAnimation->IsFlying());
    // Remembered to show that the delivery starts from this point in the air and does not jump to
    // the slot first.
    const glm::vec3 midAir = b->transform()->position();
    EXPECT_EQ(pile.PayFromStack(), b);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    b->DeliverAnimation({5.f, 0.f, 5.f}, glm::quat(1.f, 0.f, 0.f, 0.f), nullptr, false);
    EXPECT_FALSE(b->collectAnimation->IsFlying());
    EXPECT_LT(glm::distance(b->transform()->position(), midAir), 1e-4f) << "starts where it is";
    // Long enough for the old flight to the pile to have ended as well, had it not been cancelled.
    world.StepSeconds(1.f);
    EXPECT_EQ(b->transform()->parent(), nullptr) << "it never landed on the pile";
    EXPECT_LT(glm::distance(b->transform()->position(), glm::vec3(5.f, 0.f, 5.f)), 1e-3f);

    // The newest box left first, so the older one is next, and the third call finds the pile
    // empty.
    EXPECT_EQ(pile.PayFromStack(), a);
    EXPECT_EQ(pile.PayFromStack(), nullptr);
    EXPECT_EQ(pile.StackType(), StackType::None) << "an empty pay resets the type";
}

TEST_F(CharacterTest, ANewKindEmptiesThePileIntoThePool) {
    BuildScene();
    StackController& pile = Pile();
    AmmoBoxStackItem* arrows[] = {Box(StackType::Arrow), Box(StackType::Arrow)};
    for (auto* a : arrows) pile.AddToStack(a, StackType::Arrow, false);
    world.StepSeconds(0.6f);
    AmmoBoxStackItem* bullet = Box(StackType::Bullet);
    EXPECT_TRUE(pile.AddToStack(bullet, StackType::Bullet, false));
    EXPECT_EQ(pile.GetStackCount(), 1);
    EXPECT_EQ(pile.StackType(), StackType::Bullet);
    // Both the item's own flag and its game object must be off for a box that went back to the
    // pool.
    for (auto* a : arrows) {
        EXPECT_FALSE(a->IsActive());
        EXPECT_FALSE(a->gameObject()->activeSelf());
    }
    pile.ClearStack();
    EXPECT_EQ(pile.GetStackCount(), 0);
    EXPECT_EQ(pile.StackType(), StackType::Bullet) << "clearing keeps the type";
    EXPECT_FALSE(bullet->IsActive());
}

TEST_F(CharacterTest, CollectFlightLandsOnAMovingSlot) {
    BuildScene();
    AmmoBoxStackItem* box = Box(StackType::Laser);
    box->transform()->SetPosition({4.f, 0.f, 4.f});
    Pile().AddToStack(box, StackType::Laser, false);
    bool peaked = false;
    // Moves the player 0.1 m a frame during the first quarter of a second, so the box has to
    // follow a target that does not stand still.
    for (int i = 0; i < 15; ++i) {
        player->transform()->SetPosition({0.1f * static_cast<float>(i), 0.f, 0.f});
        world.StepFrames(1);
        peaked = peaked || box->transform()->position().y > 2.f;
    }
    // A sudden jump late in the flight: the landing must use the slot's present position, not one
    // stored at the start.
    player->transform()->SetPosition({-3.f, 0.f, 2.f});
    world.StepSeconds(0.4f);
    EXPECT_TRUE(peaked) << "the box arcs over";
    // The box has index 0, whose offset is zero, so its slot is the base point itself.
    const glm::vec3 want = Pile().stackBasePoint->position();
    EXPECT_LT(glm::distance(box->transform()->position(), want), 1e-3f);
    EXPECT_EQ(box->transform()->parent(), Pile().stackBasePoint.get());
}

TEST_F(CharacterTest, PaymentCoinFliesToTheAreaAndGoesBackToThePool) {
    BuildScene();
    const glm::vec3 area{3.f, 0.f, -2.f};
    player->InstantiatePaymentCoin(area);
    std::vector<PaymentCoin*> coins = world.FindObjectsOfType<PaymentCoin>();
    ASSERT_EQ(coins.size(), 1u);
    PaymentCoin* coin = coins[0];
    EXPECT_TRUE(coin->IsActive());
    // At 0.2 s the coin is still flying; at 0.7 s in all it has landed and been switched off.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(coin->IsActive());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(coin->IsActive()) << "landed and deactivated";
    EXPECT_LT(glm::distance(coin->transform()->position(), area), 1e-3f);
}
