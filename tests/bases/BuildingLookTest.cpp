// A building's two looks: broken, nothing of the standing building is drawn (shed, gun, props,
// its aim line) and a heap of rubble is; repaired, it stands again. Parts switched off when it
// was built (a helper's template, goods not bought yet) and buildings inside it (a turret on a
// pay area) keep their own looks.
#include <gtest/gtest.h>

#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"

namespace {

engine::MeshRenderer* Mesh(engine::World& world, const char* name, engine::Transform* parent) {
    return world.CreateGameObject(name, parent)->AddComponent<engine::MeshRenderer>();
}

}  // namespace

TEST(BuildingLookTest, BrokenHidesTheStandingBuildingAndShowsAHeapOfRubble) {
    engine::World world;
    world.BeginActivationBatch();
    engine::GameObject* building = world.CreateGameObject("Factory");
    engine::MeshRenderer* shed = Mesh(world, "Shed", building->transform());
    engine::MeshRenderer* roof = Mesh(world, "Roof", shed->transform());
    auto* aim = world.CreateGameObject("AimLine", building->transform())
                    ->AddComponent<engine::LineRenderer>();
    engine::GameObject* tpl = world.CreateGameObject("HelperTemplate", building->transform());
    engine::MeshRenderer* helper = Mesh(world, "HelperBody", tpl->transform());
    tpl->SetActive(false);
    engine::GameObject* inner = world.CreateGameObject("InnerTurret", building->transform());
    engine::MeshRenderer* gun = Mesh(world, "Gun", inner->transform());
    AddBuildingStatus(inner, engine::Color::white(), {1.f, 0.2f, 1.f});
    world.EndActivationBatch();
    BuildingStatus* status =
        AddBuildingStatus(building, engine::Color(0.5f, 0.3f, 0.2f, 1.f), {3.f, 0.3f, 3.f});

    status->SetVisual(true);
    EXPECT_FALSE(shed->visible);
    EXPECT_FALSE(roof->visible);
    EXPECT_FALSE(aim->enabled()) << "a lost turret still draws its aim line";
    EXPECT_TRUE(helper->visible) << "a template was hidden with the building";
    EXPECT_TRUE(gun->visible) << "a building inside it broke with it";
    ASSERT_TRUE(status->brokenVisual);
    EXPECT_TRUE(status->brokenVisual->activeSelf());
    float top = 0.f;
    for (engine::MeshRenderer* m :
         status->brokenVisual->GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_TRUE(m->visible);
        top = std::max(top, m->transform()->position().y + 0.5f * m->transform()->lossyScale().y);
    }
    EXPECT_GT(top, 0.4f) << "the rubble is a flat plate";

    status->SetVisual(false);
    EXPECT_TRUE(shed->visible);
    EXPECT_TRUE(roof->visible);
    EXPECT_FALSE(status->brokenVisual->activeSelf());
}
