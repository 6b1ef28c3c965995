// Buying a carrier in the real first level, end to end through the headless runner: the
// player walks onto the carrier area with coins and stands still; a carrier appears, walks to
// the factory, fills its pile and brings the boxes to a turret the player never fed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AICarrierArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/CurrencyManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"

namespace {

struct HelperCarrierE2E : e2e::Fixture {};

// Distance over the ground: y is dropped, so points at (0, 2, 0) and (3, 0, 4) are 5 apart.
float HelperCarrierFlat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST_F(HelperCarrierE2E, ACarrierBoughtWithCoinsFeedsATurret) {
    // The frame hook moves this on by at most one step a frame. The order of the names matters,
    // since the check after the run compares them as numbers.
    enum class Step { WaitForPlay, ToArea, Paying, Watching, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<CharacterHandler> carrier;
    double coinsAfterSale = -1;
    int savedCarriers = -1, biggestPile = 0, playerPileMax = 0;
    // Starts far above the 0.5 limit checked after the run, so a carrier that never loads a box
    // fails there.
    float loadedAtFactory = 1e9f;
    int fedTurretAmmo = 0;
    bool turretWasEmpty = true;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        BaseController* b1 = e2e::Base1();
        CharacterHandler* player = e2e::Player();
        if (!b1 || !player) return true;
        playerPileMax = std::max(playerPileMax, player->GetStackCount());
        AICarrierArea* area = b1->aiCarrierArea.get();
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay || !area) break;
                for (const auto& t : b1->turrets) {
                    if (t && t->AmmoCount > 0) turretWasEmpty = false;
                }
                // The player comes with 400 coins.
                CurrencyManager::CurrencyAdd(400.0 - CurrencyManager::GetAmount(CurrencyType::Coin),
                                             CurrencyType::Coin);
                // The pilot is attached in this step only, and ToArea is reached only from here,
                // so that step can use the pointer unchecked.
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(area->transform()->position());
                step = Step::ToArea;
                break;
            case Step::ToArea:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Paying;
                }
                break;
            case Step::Paying:
                // The last entry is taken as the carrier just bought. The balance is read in the
                // same frame: 400 less the price of 150 should leave 250.
                if (!area->aiList.empty() && area->aiList.back()) {
                    carrier = area->aiList.back();
                    coinsAfterSale = CurrencyManager::GetAmount(CurrencyType::Coin);
                    // The fallback of -1 tells a count that was never saved from a saved zero.
                    savedCarriers =
                        engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(area->id), -1);
                    step = Step::Watching;
                }
                break;
            case Step::Watching: {
                if (!carrier) break;
                const int pile = carrier->GetStackCount();
                // Must come before biggestPile is raised, or the test for a new high could never
                // hold. As the pile goes 0, 1, 2, 3 the distance is overwritten at each new high,
                // so the one kept belongs to the last box.
                if (pile > biggestPile && area->ammoFactory) {
                    loadedAtFactory =
                        HelperCarrierFlat(carrier->transform()->position(),
                                          area->ammoFactory->CarrierAIStopPoint->position());
                }
                biggestPile = std::max(biggestPile, pile);
                // Keeps the highest count seen in a single turret, so shots fired later don't
                // lower it. Boxes are not summed over turrets: two fed with 20 and 10 would give
                // 20, not 30.
                for (const auto& t : b1->turrets) {
                    if (t) fedTurretAmmo = std::max(fedTurretAmmo, t->AmmoCount);
                }
                // The pile is also empty before the carrier loads, hence the test for ammunition
                // as well.
                if (fedTurretAmmo > 0 && pile == 0) step = Step::Done;
                break;
            }
            case Step::Done:
                break;
        }
        return true;
    };
    app::RunOptions o = OptionsPastTutorial(45.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    // Stops here when nothing was sold, since the balance, the saved count and the carrier's pile
    // are filled in only after a sale.
    ASSERT_GE(static_cast<int>(step), static_cast<int>(Step::Watching))
        << "no carrier was bought; step " << static_cast<int>(step);
    EXPECT_TRUE(turretWasEmpty);
    EXPECT_NEAR(coinsAfterSale, 400.0 - 150.0, 1e-3);
    EXPECT_EQ(savedCarriers, 1);
    EXPECT_EQ(biggestPile, 3) << "the carrier fills its pile of three";
    EXPECT_LT(loadedAtFactory, 0.5f) << "the carrier loaded away from the factory";
    EXPECT_EQ(playerPileMax, 0) << "the player carried boxes, so the test shows nothing";
    EXPECT_EQ(step, Step::Done) << "the carrier never brought its boxes to a turret";
    EXPECT_EQ(fedTurretAmmo, 3 * 10) << "three boxes of ten shots each";
}
