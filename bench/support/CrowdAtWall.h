// The physics scene of bench_Physics and its peer: `count` zombie capsules (r 0.4 m, h 1.8 m)
// in rows of 40 running at 4 m/s into a 60 m wall and each other, each with a trigger sphere
// (r 0.5 m), the wall with a trigger of its own, and each step a hundred rays across the
// crowd into a hundred-hit buffer.
#pragma once

#include <array>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace bench {

inline constexpr float kZombieSpacing = 0.9f;
inline constexpr int kZombiesPerRow = 40;
inline constexpr int kRaysPerStep = 100;

// Where zombie i starts (its feet).
inline glm::vec3 ZombieStart(int i) {
    return {static_cast<float>(i % kZombiesPerRow) * kZombieSpacing - 18.f, 0.f,
            -1.f - static_cast<float>(i / kZombiesPerRow) * kZombieSpacing};
}

// The r-th ray of the step `frame`: from 30 m out, towards the wall.
inline void StepRay(int r, int frame, glm::vec3& origin, glm::vec3& direction) {
    const float x = static_cast<float>((r * 7 + frame) % 60) - 30.f;
    origin = {x, 1.f, -30.f};
    direction = glm::normalize(glm::vec3(0.02f * static_cast<float>(r % 5), 0.f, 1.f));
}
inline constexpr float kRayLength = 40.f;

// The scene in the engine's physics. `listener` (when not null) makes a component of that type
// on each zombie hear its trigger messages.
template <class Listener = void>
struct EngineCrowd {
    engine::World world;
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    std::vector<engine::Rigidbody*> bodies;
    std::array<engine::RaycastHit, 100> hits;

    EngineCrowd(int count, float cellSize) {
        using namespace engine;
        physics.SetCellSize(cellSize);
        GameObject* wall = world.CreateGameObject("Wall");
        wall->transform()->SetPosition({0, 1, 0.5f});
        wall->AddComponent<BoxCollider>()->SetSize({60, 2, 1});
        wall->AddComponent<SphereCollider>()->SetIsTrigger(true);  // the wall's attack sensor
        for (int i = 0; i < count; ++i) {
            GameObject* z = world.CreateGameObject("Zombie");
            z->transform()->SetPosition(ZombieStart(i));
            auto* cap = z->AddComponent<CapsuleCollider>();
            cap->SetRadius(0.4f);
            cap->SetHeight(1.8f);
            cap->SetCenter({0, 0.9f, 0});
            auto* sensor = z->AddComponent<SphereCollider>();
            sensor->SetIsTrigger(true);
            sensor->SetRadius(0.5f);
            sensor->SetCenter({0, 0.9f, 0});
            if constexpr (!std::is_void_v<Listener>) z->AddComponent<Listener>();
            auto* rb = z->AddComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                               RigidbodyConstraints::FreezeRotation);
            bodies.push_back(rb);
        }
    }

    // One fixed step and the step's rays; returns the hits the rays found.
    int Step(int frame) {
        using namespace engine;
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, 0, 4});  // run at the wall
        physics.Step(0.02f);
        int found = 0;
        for (int r = 0; r < kRaysPerStep; ++r) {
            glm::vec3 origin, direction;
            StepRay(r, frame, origin, direction);
            found +=
                physics.RaycastNonAlloc(Ray(origin, direction), hits, kRayLength,
                                        Physics::AllLayers, QueryTriggerInteraction::UseGlobal);
        }
        return found;
    }
};

}  // namespace bench
