/*
 * Fills a world with fixed primitive shapes and supplies a matching camera, with no game logic
 * behind either. BuildDemoScene places everything through one helper that creates an object, sets
 * its transform and attaches a coloured mesh. The wall's z constant anchors the zombie field, so
 * moving the wall moves the zombies but not the turrets or the yard.
 */
#include "render/DemoScene.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"

namespace render {
namespace {

engine::MeshRenderer* Add(engine::World& world, const std::string& name,
                          engine::PrimitiveType shape, const glm::vec3& position,
                          const glm::vec3& scale, const engine::Color& color) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->shape = shape;
    mr->color = color;
    return mr;
}

}  // namespace

void BuildDemoScene(engine::World& world) {
    using engine::PrimitiveType;
    Add(world, "Yard", PrimitiveType::Plane, {0.f, 0.f, 6.f}, {2.4f, 1.f, 2.8f},
        {0.66f, 0.64f, 0.58f, 1.f});
    Add(world, "Wall", PrimitiveType::Cube, {0.f, 1.5f, kDemoWallZ}, {24.f, 3.f, 1.f},
        kDemoWallColor);
    const engine::Color turret{0.25f, 0.35f, 0.55f, 1.f};
    // i runs over -1, 0 and 1, which puts the three turrets at x = -8, 0 and 8, each a base and a
    // head sharing that x.
    for (int i = -1; i <= 1; ++i) {
        Add(world, "Turret", PrimitiveType::Cylinder, {8.f * i, 0.6f, 16.f}, {1.6f, 0.6f, 1.6f},
            turret);
        Add(world, "TurretHead", PrimitiveType::Cube, {8.f * i, 1.6f, 16.4f}, {0.8f, 0.6f, 1.6f},
            turret);
    }
    Add(world, "Player", PrimitiveType::Capsule, {0.f, 1.f, 4.f}, {0.8f, 0.9f, 0.8f},
        {0.2f, 0.5f, 0.95f, 1.f});
    Add(world, "Box", PrimitiveType::Cube, {-6.f, 0.4f, 6.f}, {0.8f, 0.8f, 0.8f},
        {0.95f, 0.75f, 0.2f, 1.f});
    // Zombies in loose rows across the field, the front row a few metres from the wall.
    for (int i = 0; i < kDemoZombieCount; ++i) {
        // Ten zombies to a row, with odd rows shifted 1.1 sideways. Zombie 13 is row 1, column 3:
        // x = -11 + 7.2 + 1.1 = -2.7 and z = 20 + 4 + 3 = 27.
        const int row = i / 10, col = i % 10;
        const float x = -11.f + 2.4f * col + (row % 2) * 1.1f;
        const float z = kDemoWallZ + 4.f + 3.f * row;
        Add(world, "Zombie", PrimitiveType::Capsule, {x, 1.f, z}, {0.9f, 1.f, 0.9f},
            kDemoZombieColor);
    }
}

// The aspect is width over height and must be above zero.
DemoCamera MakeDemoCamera(float aspect) {
    const glm::vec3 eye(0.f, 22.f, -4.f);
    const glm::vec3 target(0.f, 0.f, 18.f);
    // Left-handed, like the game's axes: +x right, +y up, +z ahead.
    return {glm::lookAtLH(eye, target, glm::vec3(0.f, 1.f, 0.f)),
            glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 600.f)};
}

}  // namespace render
