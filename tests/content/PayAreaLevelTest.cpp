// The helper pay areas in the shipped level templates: one of each kind per base, at the
// base's tutorial points for them, wired to the base's own factory and turrets, with ids that
// keep their saved keys apart.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "characters/CharacterHandler.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/Level.h"
#include "turrets/BaseTurret.h"

namespace {

class PayAreaLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        content::RegisterLayers();
    }
    void TearDown() override { engine::LayerMask::ResetLayerNames(); }
    engine::World world;
};

TEST_F(PayAreaLevelTest, EveryBaseHasBothAreasAtItsTutorialPoints) {
    content::LevelCatalogue levels;
    auto error = content::LoadLevelCatalogue(std::string(LASTWALL_DATA_DIR) + "/levels", levels);
    ASSERT_FALSE(error) << *error;
    engine::GameObject* holder = world.CreateGameObject("LevelTemplates");
    holder->SetActive(false);
    for (const content::LevelLayout& layout : levels.levels) {
        SCOPED_TRACE(layout.name);
        Level* level = content::BuildLevelTemplate(world, holder->transform(), layout);
        std::set<int> carrierIds, turretIds;
        for (BaseController* base :
             level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
            SCOPED_TRACE(ToString(base->baseType));
            AICarrierArea* carrier = base->aiCarrierArea.get();
            AITurretArea* turret = base->aiTurretArea.get();
            ASSERT_NE(carrier, nullptr);
            ASSERT_NE(turret, nullptr);
            carrierIds.insert(carrier->id);
            turretIds.insert(turret->id);
            EXPECT_LT(
                glm::distance(carrier->transform()->position(), base->tpAmmoWorker->position()),
                1e-3f);
            EXPECT_LT(
                glm::distance(turret->transform()->position(), base->tpHelperTurret->position()),
                1e-3f);
            EXPECT_GT(carrier->aiCost, 0.f);
            EXPECT_GT(turret->aiCost, carrier->aiCost);

            // The carriers load at the factory of the base's main turret.
            ASSERT_TRUE(carrier->ammoFactory);
            EXPECT_EQ(carrier->ammoFactory->StackType(), base->baseTurret->StackType);
            EXPECT_TRUE(
                carrier->ammoFactory->gameObject()->transform()->IsChildOf(base->transform()));
            EXPECT_EQ(carrier->baseController.get(), base);
            ASSERT_TRUE(carrier->aiTemplate);
            EXPECT_EQ(carrier->aiTemplate->characterType, CharacterType::CarrierAI);
            EXPECT_FALSE(carrier->aiTemplate->gameObject()->activeSelf());
            EXPECT_TRUE(carrier->aiSpawnPoint && carrier->aiMidPoint && carrier->collider);

            // The helper turret of the main turret's kind, hidden until bought, with a shooter.
            ASSERT_TRUE(turret->aiTemplate);
            EXPECT_EQ(turret->aiTemplate->characterType, CharacterType::ShooterAI);
            EXPECT_EQ(turret->turretType, base->baseTurret->StackType);
            for (const auto* t :
                 {&turret->arrowTurret, &turret->bulletTurret, &turret->laserTurret}) {
                ASSERT_TRUE(*t);
                EXPECT_TRUE((*t)->IsAITurret);
                EXPECT_FALSE((*t)->gameObject()->activeSelf());
                EXPECT_TRUE((*t)->status);
            }
            // Both areas fall with their base.
            bool carrierListed = false, turretListed = false;
            for (const auto& b : base->allBuildings) {
                carrierListed = carrierListed || b.get() == carrier->status.get();
                turretListed = turretListed || b.get() == turret->status.get();
            }
            EXPECT_TRUE(carrierListed);
            EXPECT_TRUE(turretListed);
        }
        EXPECT_EQ(carrierIds.size(), layout.bases.size()) << "carrier area ids must differ";
        EXPECT_EQ(turretIds.size(), layout.bases.size()) << "turret area ids must differ";
    }
}

}  // namespace
