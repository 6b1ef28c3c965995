/*
 * Builds the yard from primitives in yard-local coordinates and marks the walls on a navigation
 * grid in world coordinates. The grid is laid first, then the walls block parts of it, and last
 * the robber is given its agent and its references to the doors, diamond and van. The yard is
 * moved but never turned, which is why adding `origin` is enough to go from one set of coordinates
 * to the other.
 */
#include "enemies/RobberBuilder.h"

#include <algorithm>

#include "enemies/RobberBehaviour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/PrimitivePart.h"

namespace {

using engine::Color;
using engine::PrimitiveType;

const Color kRobberWall{0.62f, 0.6f, 0.56f, 1.f};
const Color kRobberDoor{0.45f, 0.28f, 0.12f, 1.f};

// A wall piece from (x0, z0) to (x1, z1) of the yard, drawn and blocked on the grid.
void RobberWall(engine::World& world, engine::Transform* yard, engine::NavSurface& surface,
                const glm::vec3& origin, float x0, float z0, float x1, float z1) {
    const glm::vec3 centre((x0 + x1) * 0.5f, 1.25f, (z0 + z1) * 0.5f);
    // A wall along one axis has no extent on the other, so 0.3 m is the least thickness. The piece
    // from (-4, -3) to (-1, -3) becomes 3 x 2.5 x 0.3 m, centred at x -2.5. The corners must come
    // in rising order, or the length falls back to 0.3 m.
    const glm::vec3 size(std::max(x1 - x0, 0.3f), 2.5f, std::max(z1 - z0, 0.3f));
    engine::CreatePrimitivePart(world, "Wall", yard, PrimitiveType::Cube, kRobberWall, centre,
                                size);
    // The blocked strip reaches 0.25 m past the wall on each side. Of a door gap from x -1 to 1,
    // the part from -0.75 to 0.75 stays unmarked; a wider margin narrows the way in.
    surface.SetArea({origin.x + x0 - 0.25f, origin.z + z0 - 0.25f},
                    {origin.x + x1 + 0.25f, origin.z + z1 + 0.25f}, false);
}

engine::GameObject* RobberDoor(engine::World& world, engine::Transform* yard, const char* name,
                               const glm::vec3& at) {
    // The door's root stands on the floor in the middle of the gap, and its position is what the
    // robber walks to. Nothing is blocked on the surface for it, so the doorway stays open to
    // paths.
    engine::GameObject* door = world.CreateGameObject(name, yard);
    door->transform()->SetLocalPosition(at);
    engine::CreatePrimitivePart(world, "Frame", door->transform(), PrimitiveType::Cube, kRobberDoor,
                                {0.f, 1.1f, 0.f}, {1.8f, 2.2f, 0.12f});
    engine::CreatePrimitivePart(world, "Handle", door->transform(), PrimitiveType::Sphere,
                                {0.9f, 0.8f, 0.3f, 1.f}, {0.6f, 1.f, -0.1f}, glm::vec3(0.12f));
    return door;
}

}  // namespace

RobberHeist BuildRobberHeist(engine::World& world, engine::Scene& scene, const glm::vec3& origin) {
    RobberHeist heist;
    // Lives until the function returns, so the robber does not wake before its agent's speed and
    // its references are set.
    engine::ActivationBatch batch;
    engine::GameObject* yard = world.CreateGameObject("RobberHeist", &scene);
    yard->transform()->SetPosition(origin);
    engine::Transform* y = yard->transform();

    heist.surface = yard->AddComponent<engine::NavSurface>();
    // 48 cells of 0.5 m make 24 m, from 12 m below to 12 m above `origin` on each axis, matching
    // the ground slab. Change the cell size, the count and the slab together.
    heist.surface->SetGrid({origin.x - 12.f, origin.z - 12.f}, 0.5f, 48, 48);
    engine::CreatePrimitivePart(world, "Ground", y, PrimitiveType::Cube, {0.36f, 0.5f, 0.3f, 1.f},
                                {0.f, -0.05f, 0.f}, {24.f, 0.1f, 24.f});

    // The house: walls round x -4..4, z -3..3, a door gap of 2 m in the middle of the front
    // (-z) and back (+z) walls.
    RobberWall(world, y, *heist.surface, origin, -4.f, -3.f, -1.f, -3.f);
    RobberWall(world, y, *heist.surface, origin, 1.f, -3.f, 4.f, -3.f);
    RobberWall(world, y, *heist.surface, origin, -4.f, 3.f, -1.f, 3.f);
    RobberWall(world, y, *heist.surface, origin, 1.f, 3.f, 4.f, 3.f);
    RobberWall(world, y, *heist.surface, origin, -4.f, -3.f, -4.f, 3.f);
    RobberWall(world, y, *heist.surface, origin, 4.f, -3.f, 4.f, 3.f);
    engine::GameObject* front = RobberDoor(world, y, "FrontDoor", {0.f, 0.f, -3.f});
    engine::GameObject* back = RobberDoor(world, y, "BackDoor", {0.f, 0.f, 3.f});

    // The stand is only drawn and blocks no cells, so the middle of the house stays walkable and
    // the diamond within reach.
    engine::CreatePrimitivePart(world, "DiamondStand", y, PrimitiveType::Cylinder,
                                {0.85f, 0.85f, 0.9f, 1.f}, {0.f, 0.5f, 0.f}, {0.6f, 0.5f, 0.6f});
    // A child of the yard and not of the stand, so the robber can carry it off while the stand
    // stays.
    engine::GameObject* diamond =
        engine::CreatePrimitivePart(world, "Diamond", y, PrimitiveType::Cone,
                                    {0.4f, 0.95f, 1.f, 1.f}, {0.f, 1.35f, 0.f}, {0.5f, 0.6f, 0.5f});

    engine::GameObject* van = world.CreateGameObject("Van", y);
    // The van blocks no cells either: the robber's destination is the van's own position, under
    // the body.
    van->transform()->SetLocalPosition({8.f, 0.f, -8.f});
    engine::CreatePrimitivePart(world, "Body", van->transform(), PrimitiveType::Cube,
                                {0.92f, 0.92f, 0.95f, 1.f}, {0.f, 1.1f, 0.f}, {2.f, 1.6f, 4.f});
    // The body is 4 m long, so its end face lies at z 2. Centred at 2.01, the pane stands out of
    // it by about 3 cm.
    engine::CreatePrimitivePart(world, "Windscreen", van->transform(), PrimitiveType::Cube,
                                {0.2f, 0.3f, 0.4f, 1.f}, {0.f, 1.5f, 2.01f}, {1.7f, 0.6f, 0.05f});
    for (float wx : {-1.f, 1.f}) {
        for (float wz : {-1.3f, 1.3f}) {
            auto* wheel = engine::CreatePrimitivePart(
                world, "Wheel", van->transform(), PrimitiveType::Cylinder, {0.1f, 0.1f, 0.1f, 1.f},
                {wx, 0.35f, wz}, {0.7f, 0.15f, 0.7f});
            // Lays the upright cylinder on its side, with its axle across the van.
            wheel->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
        }
    }

    engine::GameObject* robberGo = world.CreateGameObject("Robber", y);
    robberGo->transform()->SetLocalPosition({-8.f, 0.f, -8.f});
    engine::CreatePrimitivePart(world, "Body", robberGo->transform(), PrimitiveType::Capsule,
                                {0.15f, 0.15f, 0.2f, 1.f}, {0.f, 0.9f, 0.f}, {0.6f, 0.9f, 0.6f});
    // Slightly wider than the body, 0.62 against 0.6, or the band would be hidden inside it.
    engine::CreatePrimitivePart(world, "Stripes", robberGo->transform(), PrimitiveType::Cylinder,
                                {0.95f, 0.95f, 0.95f, 1.f}, {0.f, 1.05f, 0.f},
                                {0.62f, 0.08f, 0.62f});
    engine::CreatePrimitivePart(world, "Head", robberGo->transform(), PrimitiveType::Sphere,
                                {0.95f, 0.78f, 0.62f, 1.f}, {0.f, 1.75f, 0.f}, glm::vec3(0.42f));
    // Wider than the head, 0.44 against 0.42, and shifted towards +z, the robber's front.
    engine::CreatePrimitivePart(world, "Mask", robberGo->transform(), PrimitiveType::Cube,
                                {0.02f, 0.02f, 0.02f, 1.f}, {0.f, 1.8f, 0.12f},
                                {0.44f, 0.12f, 0.25f});
    // Must sit on the same object as RobberBehaviour, whose Start looks for it with GetComponent.
    auto* agent = robberGo->AddComponent<engine::NavMeshAgent>();
    agent->speed = 3.f;
    auto* robber = robberGo->AddComponent<RobberBehaviour>();
    // A reference left empty makes its leaf report Failure.
    robber->frontDoor = front;
    robber->backDoor = back;
    robber->diamond = diamond;
    robber->van = van;
    heist.robber = robber;
    return heist;
}
