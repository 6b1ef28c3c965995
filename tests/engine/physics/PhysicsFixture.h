// A small world with helpers to make bodies and walls, for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
protected:
    // Layer names are static, not part of the world, so names set by one test would otherwise
    // reach the next.
    void TearDown() override { LayerMask::ResetLayerNames(); }

    PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }
    // Tests count on one physics step per frame: after the enter, each Step() brings one stay per
    // contact.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }

    // The position is the box's centre and size is its full extent: size 1 at z 3 puts the near
    // face at 2.5. No Rigidbody is added, so it stays static.
    GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size,
                    glm::quat rot = glm::quat(1, 0, 0, 0)) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPositionAndRotation(pos, rot);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Sphere(const std::string& name, glm::vec3 pos, float r, bool trigger = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(r);
        c->SetIsTrigger(trigger);
        return go;
    }
    // A character-like capsule body (radius 0.5, height 2, centre 1 m up).
    GameObject* CapsuleBody(const std::string& name, glm::vec3 pos, bool kinematic = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        // Radius and height are left at the collider's defaults, which the tests' expected
        // distances rely on.
        auto* c = go->AddComponent<CapsuleCollider>();
        // Raising the centre puts the object's position at the feet, so the capsule spans y 0 to
        // 2.
        c->SetCenter({0.f, 1.f, 0.f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return go;
    }

    // Each test gets a fresh fixture and so its own world, which is still alive during TearDown.
    World world;
};

}  // namespace physics_test
