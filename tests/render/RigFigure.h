// A small rigged figure for the rig tests: a capsule body, a sphere head, capsule arms and
// legs and a box club in the right hand, on a root standing on the ground, with an animator
// that knows Idle, Run (sped up by "RunSpeed"), Attack, Die and Win.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ProceduralRig.h"

namespace rigtest {

using namespace engine;

// Builds the test figure in two steps: a controller holding the clips and transitions, then a root
// object with an animator and seven child meshes placed in the root's space. The optional rig
// reads that animator and is handed the children's Transforms. The order of the pieces, of the
// parts array and of the RigRole values must agree, because both the lookup and the rig setup cast
// between index and role.
inline std::shared_ptr<AnimatorController> FigureController() {
    auto c = std::make_shared<AnimatorController>("Figure");
    c->AddParameter("RunSpeed", AnimatorParameterType::Float, 1.f);
    c->AddParameter("Death", AnimatorParameterType::Trigger);
    c->AddState(AnimatorState("Idle", AnimationClip("Idle", 2.f, true)));
    c->AddState(AnimatorState("Run", AnimationClip("Run", 1.f, true)).SpeedBy("RunSpeed"));
    c->AddState(AnimatorState("Attack", AnimationClip("Attack", 1.f, true)));
    c->AddState(AnimatorState("Die", AnimationClip("Die", 1.5f, false)));
    c->AddState(AnimatorState("Win", AnimationClip("Win", 1.f, true)));
    c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Death"));
    return c;
}

// Part colours, distinct enough to find in a picture.
inline const Color kBodyColor{0.2f, 0.55f, 0.25f};
// The picture tests match colours by their share of red and green, within 0.04, so a changed
// colour must differ from the others in proportion and not just in brightness.
inline const Color kHeadColor{0.9f, 0.85f, 0.1f};
inline const Color kLeftLegColor{0.85f, 0.1f, 0.1f};
inline const Color kRightLegColor{0.1f, 0.15f, 0.85f};
inline const Color kArmColor{0.55f, 0.3f, 0.6f};
inline const Color kClubColor{0.45f, 0.3f, 0.15f};

// Top of the left leg in root space: centre 0.42 plus half height 0.42 gives 0.84.
inline constexpr glm::vec3 kLeftHip{-0.14f, 0.84f, 0.f};
// Top of the right arm, 1.2 + 0.33 = 1.53; it must follow the RightArm piece if that is moved or
// resized.
inline constexpr glm::vec3 kRightShoulder{0.35f, 1.53f, 0.f};

// Holds plain pointers into the World passed to BuildFigure and frees nothing, so it must not be
// used after that World is gone.
struct Figure {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    ProceduralRig* rig = nullptr;  // null when built without one
    // Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Weapon.
    std::array<Transform*, 7> parts{};
    Transform* part(RigRole r) const { return parts[static_cast<std::size_t>(r)]; }
};

// The default controller is made anew on each call, so figures share one only when the caller
// passes it in.
inline Figure BuildFigure(World& world, const glm::vec3& at, bool rigged = true,
                          std::shared_ptr<AnimatorController> controller = FigureController()) {
    Figure f;
    f.root = world.CreateGameObject("Figure");
    f.root->transform()->SetPosition(at);
    f.animator = f.root->AddComponent<Animator>();
    f.animator->SetController(std::move(controller));
    struct Piece {
        const char* name;
        PrimitiveType shape;
        glm::vec3 position, scale;
        Color color;
    };
    // The capsules' y scale is their half height, so the legs span 0 to 0.84 and stand on the
    // ground.
    const Piece pieces[7] = {
        {"Body", PrimitiveType::Capsule, {0.f, 1.2f, 0.f}, {0.5f, 0.4f, 0.35f}, kBodyColor},
        {"Head", PrimitiveType::Sphere, {0.f, 1.85f, 0.f}, {0.35f, 0.35f, 0.35f}, kHeadColor},
        {"LeftArm", PrimitiveType::Capsule, {-0.35f, 1.2f, 0.f}, {0.14f, 0.33f, 0.14f}, kArmColor},
        {"RightArm", PrimitiveType::Capsule, {0.35f, 1.2f, 0.f}, {0.14f, 0.33f, 0.14f}, kArmColor},
        {"LeftLeg",
         PrimitiveType::Capsule,
         {-0.14f, 0.42f, 0.f},
         {0.18f, 0.42f, 0.18f},
         kLeftLegColor},
        {"RightLeg",
         PrimitiveType::Capsule,
         {0.14f, 0.42f, 0.f},
         {0.18f, 0.42f, 0.18f},
         kRightLegColor},
        {"Club", PrimitiveType::Cube, {0.35f, 0.85f, 0.2f}, {0.08f, 0.08f, 0.6f}, kClubColor},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        GameObject* go = world.CreateGameObject(pieces[i].name, f.root->transform());
        // Local, so the figure keeps its shape wherever the root is placed.
        go->transform()->SetLocalPosition(pieces[i].position);
        go->transform()->SetLocalScale(pieces[i].scale);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shape = pieces[i].shape;
        mr->color = pieces[i].color;
        f.parts[i] = go->transform();
    }
    if (rigged) {
        f.rig = f.root->AddComponent<ProceduralRig>();
        f.rig->SetAnimator(f.animator);
        for (std::size_t i = 0; i < 6; ++i) f.rig->AddPart(static_cast<RigRole>(i), f.parts[i]);
        // Pivoted at the shoulder rather than at its own centre, so the club swings with the right
        // arm.
        f.rig->AddPart(RigRole::Weapon, f.parts[6], kRightShoulder);
    }
    return f;
}

}  // namespace rigtest
