// The yards of the shipped levels: every spot where the player stands to buy something (the
// helper areas, the drone pads, the desks, the nuke pad) is clear of every other spot the
// player stands on (factories, turrets, their ammunition areas, the repair spot and the other
// shops), so standing on one never also pays at, loads from or boards another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/BaseController.h"
#include "bases/WallRepairSensor.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "drones/CoinDroneBase.h"
#include "drones/WarDroneBase.h"
#include "economy/UpgradeDesk.h"
#include "enemies/NukeSensor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/Level.h"

namespace {

struct Spot {
    std::string what;
    const engine::GameObject* owner;
    engine::Bounds bounds;
    bool shop;
};

// The trigger boxes on `go` itself.
void AddSpots(std::vector<Spot>& out, const std::string& what, const engine::GameObject* owner,
              engine::GameObject* go, bool shop) {
    for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
        if (c->isTrigger())
            out.push_back({what + " '" + go->name() + "'", owner, c->bounds(), shop});
    }
}

template <typename T>
void AddShops(std::vector<Spot>& out, const char* what, engine::GameObject* base) {
    for (T* item : base->GetComponentsInChildren<T>(true)) {
        AddSpots(out, what, item->gameObject(), item->gameObject(), true);
    }
}

bool UnderTurretArea(const engine::GameObject* go) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<AITurretArea>()) return true;
    }
    return false;
}

// Overlap seen from above: the player's body spans any height.
bool OverlapOnTheGround(const engine::Bounds& a, const engine::Bounds& b) {
    const glm::vec3 d = glm::abs(a.center - b.center);
    const glm::vec3 e = a.extents + b.extents;
    return d.x < e.x && d.z < e.z;
}

}  // namespace

TEST(YardLayout, ShopsStandClearOfEveryOtherPlaceThePlayerStandsOn) {
    engine::Prefs::UseMemoryBackend();
    content::RegisterLayers();
    engine::World world;
    content::LevelCatalogue levels;
    auto error = content::LoadLevelCatalogue(std::string(LASTWALL_DATA_DIR) + "/levels", levels);
    ASSERT_FALSE(error) << *error;
    engine::GameObject* holder = world.CreateGameObject("LevelTemplates");
    holder->SetActive(false);
    for (const content::LevelLayout& layout : levels.levels) {
        SCOPED_TRACE(layout.name);
        Level* level = content::BuildLevelTemplate(world, holder->transform(), layout);
        ASSERT_NE(level, nullptr);
        for (BaseController* base :
             level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
            SCOPED_TRACE(ToString(base->baseType));
            std::vector<Spot> spots;
            AddShops<AICarrierArea>(spots, "carrier area", base->gameObject());
            AddShops<AITurretArea>(spots, "helper-turret area", base->gameObject());
            AddShops<CoinDroneBase>(spots, "coin-drone pad", base->gameObject());
            AddShops<WarDroneBase>(spots, "war-drone pad", base->gameObject());
            AddShops<UpgradeDesk>(spots, "upgrade desk", base->gameObject());
            AddShops<NukeSensor>(spots, "nuke pad", base->gameObject());
            const std::size_t shops = spots.size();
            // Every base has its coin-drone pad, two desks and the nuke pad; what else it has
            // is what its level sells there (SaleTest).
            EXPECT_GE(shops, 4u) << "a base without its shops";
            for (WallRepairSensor* r :
                 base->gameObject()->GetComponentsInChildren<WallRepairSensor>(true)) {
                AddSpots(spots, "repair spot", r->gameObject(), r->gameObject(), false);
            }
            for (engine::Collider* c :
                 base->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
                engine::GameObject* go = c->gameObject();
                const std::string tag = go->tag();
                if (c->isTrigger() &&
                    (tag == "AmmoFactory" || tag == "Turret" || tag == "TurretAmmoArea")) {
                    // The helper turrets stand hidden on their area until it is bought, and
                    // the area's trigger goes off then.
                    if (UnderTurretArea(go)) continue;
                    spots.push_back({tag + " '" + go->name() + "'", go, c->bounds(), false});
                }
            }
            for (std::size_t i = 0; i < shops; ++i) {
                for (std::size_t j = i + 1; j < spots.size(); ++j) {
                    if (spots[i].owner == spots[j].owner) continue;
                    EXPECT_FALSE(OverlapOnTheGround(spots[i].bounds, spots[j].bounds))
                        << spots[i].what << " at (" << spots[i].bounds.center.x << ", "
                        << spots[i].bounds.center.z << ") overlaps " << spots[j].what << " at ("
                        << spots[j].bounds.center.x << ", " << spots[j].bounds.center.z << ")";
                }
            }
        }
    }
    engine::LayerMask::ResetLayerNames();
}
