/*
 * Builds the scene objects of a nuke pad in code: the slab with its paying trigger, the price
 * display, the launcher with its missile, and the target with its blast. BuildNukePad works out
 * the positions from a base and hands them to BuildNukePadAt, which creates the objects and stores
 * them in the fields of NukeBaseController. Nothing of the strike runs here; the controller's
 * launch routine later turns, hides and plays these objects, so their nesting matters as much as
 * their looks.
 */
#include "enemies/NukeBuilder.h"

#include <string>

#include "bases/BaseController.h"
#include "enemies/NukeBaseController.h"
#include "enemies/NukeSensor.h"
#include "enemies/NukeWarhead.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;

constexpr Color kNukePadColor{0.22f, 0.23f, 0.25f, 1.f};
constexpr Color kNukeHazardColor{0.95f, 0.78f, 0.1f, 1.f};
constexpr Color kNukeConcreteColor{0.62f, 0.6f, 0.56f, 1.f};
constexpr Color kNukeOliveColor{0.33f, 0.38f, 0.22f, 1.f};
constexpr Color kNukeRailColor{0.18f, 0.19f, 0.2f, 1.f};
constexpr Color kNukeMissileWhite{0.95f, 0.95f, 0.93f, 1.f};
constexpr Color kNukeMissileRed{0.85f, 0.12f, 0.1f, 1.f};
constexpr Color kNukeBlastColor{1.f, 0.55f, 0.12f, 1.f};
// The slab, its rim and the trigger box take their width from this one value, so the area that
// pays keeps matching the pad the player sees.
constexpr float kNukePadSize = 3.f;

// The position is relative to the parent. A caller that has a world position passes zero here and
// calls SetPosition afterwards, as the launcher and the target do.
GameObject* NukeChild(engine::World& world, const char* name, Transform* parent,
                      const glm::vec3& localPosition) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

GameObject* NukePart(engine::World& world, const char* name, Transform* parent, PrimitiveType shape,
                     const Color& color, const glm::vec3& position, const glm::vec3& scale) {
    return engine::CreatePrimitivePart(world, name, parent, shape, color, position, scale);
}

// The missile along its local +z: a white body, a red nose cone, red tail fins and a band.
void BuildNukeMissileLook(engine::World& world, Transform* parent) {
    // A quarter turn about x takes +y to +z, so the tip of the cone points forward; -90 would
    // point it at the tail.
    const glm::quat alongZ = engine::Euler(90.f, 0.f, 0.f);  // the shapes' y onto z
    GameObject* body = NukePart(world, "Body", parent, PrimitiveType::Cylinder, kNukeMissileWhite,
                                {0.f, 0.f, 0.f}, {0.42f, 1.2f, 0.42f});
    body->transform()->SetLocalRotation(alongZ);
    GameObject* band = NukePart(world, "Band", parent, PrimitiveType::Cylinder, kNukeMissileRed,
                                {0.f, 0.f, 0.55f}, {0.44f, 0.08f, 0.44f});
    band->transform()->SetLocalRotation(alongZ);
    GameObject* nose = NukePart(world, "Nose", parent, PrimitiveType::Cone, kNukeMissileRed,
                                {0.f, 0.f, 1.45f}, {0.42f, 0.5f, 0.42f});
    nose->transform()->SetLocalRotation(alongZ);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Fin" + std::to_string(i);
        GameObject* fin = NukePart(world, name.c_str(), parent, PrimitiveType::Cube,
                                   kNukeMissileRed, {0.f, 0.f, -1.f}, {0.06f, 0.7f, 0.45f});
        fin->transform()->SetLocalRotation(engine::Euler(0.f, 0.f, 45.f + 90.f * i));
    }
}

engine::Canvas* NukeWorldCanvas(engine::World& world, const char* name, Transform* parent,
                                const glm::vec3& localPosition, const glm::vec3& euler,
                                const glm::vec2& size) {
    GameObject* go = NukeChild(world, name, parent, localPosition);
    go->transform()->SetLocalRotation(engine::Euler(euler));
    // One canvas unit becomes a hundredth of a world unit: the 260 wide ring is 2.6 across and so
    // stays inside the 3 wide pad. Sizes and the font below a canvas are in canvas units.
    go->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return canvas;
}

engine::Image* NukeImage(engine::World& world, const char* name, Transform* parent,
                         const glm::vec2& size, const Color& color) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    // The images only display the price, so they must not catch pointer input.
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

NukeBaseController* BuildNukePadAt(engine::World& world, Transform* parent,
                                   const NukePadSettings& s) {
    // Declared before the first object, the batch lasts until the function returns and so spans
    // the whole build. The controller's Start reads both camera targets, the fill image and the
    // label, so these fields have to be set before it runs.
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject("NukePad", parent);
    // Set in world space, since the pad's place is not given relative to the parent. Parts placed
    // with local positions below count from here.
    root->transform()->SetPosition(s.padPosition);
    Transform* t = root->transform();
    auto* pad = root->AddComponent<NukeBaseController>();
    pad->baseController = s.base;

    // The pad: a dark slab with a yellow hazard rim, and its paying trigger.
    NukePart(world, "PadRim", t, PrimitiveType::Cylinder, kNukeHazardColor, {0.f, 0.03f, 0.f},
             {kNukePadSize + 0.4f, 0.03f, kNukePadSize + 0.4f});
    // The centre is higher and the slab thicker than the rim's, so the dark top covers the middle
    // of the yellow disc and leaves just its edge showing.
    NukePart(world, "PadTop", t, PrimitiveType::Cylinder, kNukePadColor, {0.f, 0.05f, 0.f},
             {kNukePadSize, 0.04f, kNukePadSize});
    GameObject* sensorGo = NukeChild(world, "NukeSensor", t, {0.f, 1.f, 0.f});
    sensorGo->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = sensorGo->AddComponent<engine::BoxCollider>();
    // The box is 2 high around a centre at height 1, so it reaches from the pad's ground level up
    // to 2 and a player standing on the slab is inside it.
    box->SetSize({kNukePadSize, 2.f, kNukePadSize});
    box->SetIsTrigger(true);
    sensorGo->AddComponent<NukeSensor>()->nukeBaseController = pad;

    // The price: a ring on the ground that fills, and the remaining coins above it.
    GameObject* price = NukeChild(world, "NukePrice", t, {0.f, 0.f, 0.f});
    // The ring and the label both hang under this object, so the controller's Update hides or
    // shows the whole price with one SetActive.
    pad->priceVisual = price;
    engine::Canvas* ringCanvas =
        NukeWorldCanvas(world, "NukeRingCanvas", price->transform(), {0.f, 0.09f, 0.f},
                        {90.f, 0.f, 0.f}, {260.f, 260.f});
    NukeImage(world, "RingBack", ringCanvas->transform(), {260.f, 260.f},
              {0.08f, 0.08f, 0.08f, 0.7f});
    engine::Image* fill =
        NukeImage(world, "RingFill", ringCanvas->transform(), {240.f, 240.f}, kNukeMissileRed);
    // UpdateVisuals shows progress through the fill amount alone, which needs the filled type:
    // 1000 paid of 4000 gives 0.25, a quarter turn.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Radial360);
    fill->SetFillAmount(0.f);
    pad->fillImage = fill;
    engine::Canvas* labelCanvas =
        NukeWorldCanvas(world, "NukePriceCanvas", price->transform(), {0.f, 2.4f, 0.f},
                        {50.f, 0.f, 0.f}, {360.f, 90.f});
    GameObject* labelGo = world.CreateGameObject("RemainingCoinText", labelCanvas->transform());
    labelGo->AddComponent<engine::RectTransform>()->SetSizeDelta({360.f, 90.f});
    auto* label = labelGo->AddComponent<engine::Label>();
    label->SetFontSize(64.f);
    label->SetRichText(true);
    // Only a first text; UpdateVisuals, called from the controller's Start, replaces it with the
    // real remaining price.
    label->SetText(NukeBaseController::RemainingText(0.f));
    pad->remainingCoinText = label;

    // The launcher beside the pad: a plinth, a turntable (yaw), a cradle (pitch) with a rail.
    GameObject* launcher = NukeChild(world, "NukeLauncher", t, {0.f, 0.f, 0.f});
    // The offset is added in world axes, so a turned parent does not swing the launcher round to
    // another side of the pad.
    launcher->transform()->SetPosition(s.padPosition + s.launcherOffset);
    // Parts directly under this transform stay still while the launcher aims. The launch camera's
    // target is one of them, so that view does not swing with the turntable.
    Transform* lt = launcher->transform();
    NukePart(world, "Plinth", lt, PrimitiveType::Cube, kNukeConcreteColor, {0.f, 0.4f, 0.f},
             {2.4f, 0.8f, 2.4f});
    NukePart(world, "PlinthStripe", lt, PrimitiveType::Cube, kNukeHazardColor, {0.f, 0.7f, 0.f},
             {2.44f, 0.1f, 2.44f});
    const int fence = engine::LayerMask::NameToLayer("Fence");
    // A negative number means there is no such layer. The block is then left out rather than put
    // on some other layer, where it could stop more than the player.
    if (fence >= 0) {
        // Solid for the player only, like the yard's fences.
        GameObject* block = NukeChild(world, "PlinthBlock", lt, {0.f, 0.75f, 0.f});
        block->SetLayer(fence);
        block->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Centred at 0.75 and 1.5 high, the block stands on the ground and has the plinth's 2.4 by
        // 2.4 footprint.
        block->AddComponent<engine::BoxCollider>()->SetSize({2.4f, 1.5f, 2.4f});
    }
    GameObject* yaw = NukeChild(world, "RotationRootY", lt, {0.f, 0.8f, 0.f});
    pad->rotationRootY = yaw->transform();
    NukePart(world, "Turntable", yaw->transform(), PrimitiveType::Cylinder, kNukeOliveColor,
             {0.f, 0.1f, 0.f}, {1.8f, 0.1f, 1.8f});
    NukePart(world, "YokeL", yaw->transform(), PrimitiveType::Cube, kNukeOliveColor,
             {-0.55f, 0.55f, 0.f}, {0.18f, 0.9f, 0.5f});
    NukePart(world, "YokeR", yaw->transform(), PrimitiveType::Cube, kNukeOliveColor,
             {0.55f, 0.55f, 0.f}, {0.18f, 0.9f, 0.5f});
    // Pitch hangs below yaw because the launch routine turns yaw in world space and tilts pitch
    // locally: the tilt then follows whatever heading yaw has. At -45 degrees about x the
    // missile's +z end points up.
    GameObject* pitch = NukeChild(world, "RotationRootX", yaw->transform(), {0.f, 0.9f, 0.f});
    pad->rotationRootX = pitch->transform();
    NukePart(world, "Rail", pitch->transform(), PrimitiveType::Cube, kNukeRailColor,
             {0.f, 0.f, 0.f}, {0.6f, 0.2f, 3.2f});
    // Hanging under the pitch node at the same local position as the warhead, this copy shares its
    // place and direction at any aim, so hiding it at take-off shows no jump.
    GameObject* resting = NukeChild(world, "RestingMissile", pitch->transform(), {0.f, 0.35f, 0.f});
    BuildNukeMissileLook(world, resting->transform());
    pad->restingMissile = resting;

    // The warhead sits where the resting missile does, hidden until it flies.
    GameObject* warheadGo = NukeChild(world, "NukeWarhead", pitch->transform(), {0.f, 0.35f, 0.f});
    auto* warhead = warheadGo->AddComponent<NukeWarhead>();
    warhead->moveSpeed = s.warheadMoveSpeed;
    warhead->aimSpeed = s.warheadAimSpeed;
    warhead->rotateSpeed = s.warheadRotateSpeed;
    // This node sits between the warhead and its looks, so the missile can be rolled about its
    // axis without changing the direction of the warhead itself.
    GameObject* spin = NukeChild(world, "RotationRootZ", warheadGo->transform(), {0.f, 0.f, 0.f});
    warhead->rotationRootZ = spin->transform();
    GameObject* visual = NukeChild(world, "NukeVisual", spin->transform(), {0.f, 0.f, 0.f});
    BuildNukeMissileLook(world, visual->transform());
    // A smoke trail behind the flying missile.
    auto* trail = NukeChild(world, "Exhaust", visual->transform(), {0.f, 0.f, -1.3f})
                      ->AddComponent<engine::ParticleSystem>();
    trail->startColor = {0.85f, 0.85f, 0.85f, 0.8f};
    // 40 puffs a second that live 1.2 seconds make about 48 in the air at once.
    trail->rateOverTime = 40.f;
    trail->startSpeed = 0.5f;
    trail->startSize = 0.5f;
    trail->startLifetime = 1.2f;
    trail->shapeAngle = 10.f;
    // The exhaust is a child of the visual, so switching the visual on or off takes the smoke with
    // it.
    warhead->nukeVisual = visual;
    GameObject* camTarget =
        NukeChild(world, "WarheadCamTarget", warheadGo->transform(), {0.f, 0.f, 0.f});
    // Attached to the warhead and not to the spin node, so the camera's target flies along but
    // does not roll with the missile.
    warhead->warheadCamTarget = camTarget->transform();
    // The launch routine needs both this and the target point; if either is missing it logs an
    // error and treats the target as hit at once.
    pad->warhead = warhead;
    // Above and ahead of the launcher, so the launch view (which keeps its offset behind
    // and to the left of it) looks down over the wall of the base behind.
    pad->nukeLaunchCamTarget =
        NukeChild(world, "NukeLaunchCamTarget", lt, {1.5f, 3.f, 6.f})->transform();

    // The target in the field, with the blast and its sound; the watch view looks at it.
    GameObject* target = NukeChild(world, "NukeLaunchTargetPoint", t, {0.f, 0.f, 0.f});
    // Replaces the zero local position with the world position of the strike. The blast and its
    // sound are built below this object, so they go off where the warhead is aimed.
    target->transform()->SetPosition(s.targetPosition);
    pad->nukeLaunchTargetPoint = target->transform();
    pad->nukeWatchCamTarget = target->transform();
    GameObject* blastGo = NukeChild(world, "NukeParticle", target->transform(), {0.f, 0.f, 0.f});
    auto* blast = blastGo->AddComponent<engine::ParticleSystem>();
    blast->loop = false;
    // The blast and the sound must wait for the launch routine, which plays both once the target
    // is hit.
    blast->playOnAwake = false;
    blast->duration = 1.5f;
    blast->burstCount = 240;
    blast->rateOverTime = 60.f;
    // The burst of 240 and 60 a second over 1.5 seconds make 330 particles. They live 2.2 seconds,
    // longer than the emission lasts, so nearly all can be alive together and the limit has to
    // stay above that sum.
    blast->maxParticles = 360;
    blast->startColor = kNukeBlastColor;
    blast->startSpeed = 7.f;
    blast->startSize = 2.6f;
    blast->startLifetime = 2.2f;
    blast->gravityModifier = -0.15f;  // the fireball rises
    blast->shape = engine::ParticleShape::Sphere;
    blast->shapeRadius = 2.f;
    pad->nukeParticle = blast;
    auto* sound = blastGo->AddComponent<engine::AudioSource>();
    sound->clip = engine::AudioClip::Create("nuke_explosion", 3.f);
    sound->playOnAwake = false;
    pad->explosionSound = sound;
    return pad;
}

void BuildNukePad(engine::World& world, BaseController* base, bool /*isLastBase*/) {
    // Without a base there is nowhere to put a pad, so nothing is built and nothing is logged; a
    // base lacking its nuke point is logged by name.
    if (!base) return;
    Transform* point = base->TutorialPointNuke();
    if (!point) {
        engine::LogError("BuildNukePad: " + base->name() + " has no nuke point; no pad is built");
        return;
    }
    // Only the base and the two positions are filled in; the launcher offset and the warhead
    // speeds stay as NukePadSettings sets them.
    NukePadSettings s;
    s.base = base;
    s.padPosition = point->position();
    const WallController* wall = base->Wall();
    // The strike is measured from the wall, or from the base itself when it has none.
    const glm::vec3 front = wall ? wall->transform()->position() : base->transform()->position();
    // Only z is shifted and the height is fixed: a wall at x 4, z 10 gives x 4, y 0.5 and z 10 +
    // kNukeTargetBeforeWall, whatever the wall's own height or rotation.
    s.targetPosition = {front.x, 0.5f, front.z + kNukeTargetBeforeWall};
    BuildNukePadAt(world, base->transform(), s);
}
