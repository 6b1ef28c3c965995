// The helper pay areas in the shipped level templates: in each base the ones its level sells,
// at the base's tutorial points for them, wired to the base's own factory and turrets, with ids
// that keep their saved keys apart.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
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

bool FallsWithBase(const BaseController& base, const BuildingStatus* status) {
    for (const auto& b : base.allBuildings) {
        if (b.get() == status) return true;
    }
    return false;
}

// A carrier area at the base's point for it, loading at the main turret's factory, that
// falls with the base.
void CheckCarrierArea(BaseController& base, AICarrierArea& carrier) {
    EXPECT_LT(glm::distance(carrier.transform()->position(), base.tpAmmoWorker->position()), 1e-3f);
    EXPECT_GT(carrier.aiCost, 0.f);
    ASSERT_TRUE(carrier.ammoFactory);
    EXPECT_EQ(carrier.ammoFactory->StackType(), base.baseTurret->StackType);
    EXPECT_TRUE(carrier.ammoFactory->gameObject()->transform()->IsChildOf(base.transform()));
    EXPECT_EQ(carrier.baseController.get(), &base);
    ASSERT_TRUE(carrier.aiTemplate);
    EXPECT_EQ(carrier.aiTemplate->characterType, CharacterType::CarrierAI);
    EXPECT_FALSE(carrier.aiTemplate->gameObject()->activeSelf());
    EXPECT_TRUE(carrier.aiSpawnPoint && carrier.aiMidPoint && carrier.collider);
    EXPECT_TRUE(FallsWithBase(base, carrier.status.get()));
}

// The helper turret of the main turret's kind at the base's point for it, hidden until
// bought, with a shooter; it falls with the base.
void CheckTurretArea(BaseController& base, AITurretArea& turret) {
    EXPECT_LT(glm::distance(turret.transform()->position(), base.tpHelperTurret->position()),
              1e-3f);
    ASSERT_TRUE(turret.aiTemplate);
    EXPECT_EQ(turret.aiTemplate->characterType, CharacterType::ShooterAI);
    EXPECT_EQ(turret.turretType, base.baseTurret->StackType);
    for (const auto* t : {&turret.arrowTurret, &turret.bulletTurret, &turret.laserTurret}) {
        ASSERT_TRUE(*t);
        EXPECT_TRUE((*t)->IsAITurret);
        EXPECT_FALSE((*t)->gameObject()->activeSelf());
        EXPECT_TRUE((*t)->status);
    }
    EXPECT_TRUE(FallsWithBase(base, turret.status.get()));
}

std::size_t CountSold(const content::LevelLayout& layout,
                      std::optional<float> content::BaseSale::*item) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < layout.bases.size(); ++i) {
        const content::BaseLayout& b = layout.bases[i];
        const content::BaseSale sale =
            b.saleGiven ? b.sale : content::DefaultBaseSale(static_cast<BaseType>(i + 1));
        n += (sale.*item).has_value() ? 1 : 0;
    }
    return n;
}

TEST_F(PayAreaLevelTest, EveryBaseHasTheAreasItSellsAtItsTutorialPoints) {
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
            // The areas the level's data sells there (everything, where it names no sale).
            const content::BaseLayout& laid =
                layout.bases[static_cast<std::size_t>(base->baseType) - 1];
            const content::BaseSale sale =
                laid.saleGiven ? laid.sale : content::DefaultBaseSale(base->baseType);
            AICarrierArea* carrier = base->aiCarrierArea.get();
            AITurretArea* turret = base->aiTurretArea.get();
            ASSERT_EQ(carrier != nullptr, sale.carrier.has_value());
            ASSERT_EQ(turret != nullptr, sale.helperTurret.has_value());
            if (carrier) carrierIds.insert(carrier->id);
            if (turret) turretIds.insert(turret->id);
            if (carrier) CheckCarrierArea(*base, *carrier);
            if (turret) CheckTurretArea(*base, *turret);
            if (carrier && turret) {
                EXPECT_GT(turret->aiCost, carrier->aiCost);
            }
        }
        EXPECT_EQ(carrierIds.size(), CountSold(layout, &content::BaseSale::carrier))
            << "carrier area ids must differ";
        EXPECT_EQ(turretIds.size(), CountSold(layout, &content::BaseSale::helperTurret))
            << "turret area ids must differ";
    }
}

}  // namespace
