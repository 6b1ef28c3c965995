// Buying a carrier in the real first level, end to end through the headless runner: the
// player walks onto the carrier area with coins and stands still; a carrier appears, walks to
// the factory, fills its pile and brings the boxes to a turret the player never fed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>

#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AICarrierArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/CurrencyManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"

namespace fs = std::filesystem;

namespace {

struct HelperCarrierE2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / "lastwall-helper-carrier";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine::Prefs::UseMemoryBackend();
        fs::remove_all(dir);
    }
};

BaseController* HelperCarrierBase1() {
    if (!LevelManager::HasInstance() || !LevelManager::Instance()->loadedLevel()) return nullptr;
    Level* level = LevelManager::Instance()->loadedLevel();
    for (BaseController* b : level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
        if (b->baseType == BaseType::Base1) return b;
    }
    return nullptr;
}

float HelperCarrierFlat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST_F(HelperCarrierE2E, ACarrierBoughtWithCoinsFeedsATurret) {
    enum class Step { WaitForPlay, ToArea, Paying, Watching, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<CharacterHandler> carrier;
    double coinsAfterSale = -1;
    int savedCarriers = -1, biggestPile = 0, playerPileMax = 0;
    float loadedAtFactory = 1e9f;
    int fedTurretAmmo = 0;
    bool turretWasEmpty = true;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        BaseController* b1 = HelperCarrierBase1();
        CharacterHandler* player =
            GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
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
                if (!area->aiList.empty() && area->aiList.back()) {
                    carrier = area->aiList.back();
                    coinsAfterSale = CurrencyManager::GetAmount(CurrencyType::Coin);
                    savedCarriers =
                        engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(area->id), -1);
                    step = Step::Watching;
                }
                break;
            case Step::Watching: {
                if (!carrier) break;
                const int pile = carrier->GetStackCount();
                if (pile > biggestPile && area->ammoFactory) {
                    loadedAtFactory =
                        HelperCarrierFlat(carrier->transform()->position(),
                                          area->ammoFactory->CarrierAIStopPoint->position());
                }
                biggestPile = std::max(biggestPile, pile);
                for (const auto& t : b1->turrets) {
                    if (t) fedTurretAmmo = std::max(fedTurretAmmo, t->AmmoCount);
                }
                if (fedTurretAmmo > 0 && pile == 0) step = Step::Done;
                break;
            }
            case Step::Done:
                break;
        }
        return true;
    };
    app::RunOptions o;
    o.headless = true;
    o.seconds = 45.0;
    o.dataDir = dir.string();
    std::ofstream(dir / "script.json") << R"([{"at": 4.5, "tap": "StartButton"}])";
    o.scriptPath = (dir / "script.json").string();
    o.prefs.push_back({"IsTutorialFinished", "1"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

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
