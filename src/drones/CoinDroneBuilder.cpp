/*
 * Builds a coin-drone pad and its drone from primitive parts and wires the two together.
 * BuildCoinDronePad finds the spot in the base's own space and passes it to BuildCoinDronePadAt,
 * which makes the pad with its status, look, trigger and land point. Only then does BuildDrone
 * assemble the drone, because its starting height is read from the land point. The references
 * between drone, pad and base are set last, when both sides exist.
 */
#include "drones/CoinDroneBuilder.h"

#include <string>

#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "drones/CoinDrone.h"
#include "drones/CoinDroneBase.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"

namespace {

using engine::Color;
using engine::PrimitiveType;

// The slab, the corner lights and the trigger are sized from these two, and the land point takes
// its height from kPadHeight. The deck disc and the ring canvas have fixed sizes and do not follow
// a change of kPadSide.
constexpr float kPadSide = 2.8f;
constexpr float kPadHeight = 0.2f;

const Color kPadSlab{0.2f, 0.24f, 0.3f, 1.f};
const Color kPadDeck{0.28f, 0.33f, 0.4f, 1.f};
const Color kPadLight{0.35f, 0.95f, 1.f, 1.f};
const Color kDroneShell{0.93f, 0.94f, 0.96f, 1.f};
const Color kDroneBand{1.f, 0.76f, 0.12f, 1.f};
const Color kDroneFrame{0.22f, 0.23f, 0.26f, 1.f};
const Color kRotor{0.1f, 0.1f, 0.12f, 1.f};
const Color kBlade{0.75f, 0.78f, 0.82f, 0.85f};
const Color kSleepBubble{0.75f, 0.9f, 1.f, 0.9f};

engine::GameObject* CoinDronePart(engine::World& world, const char* name, engine::Transform* parent,
                                  PrimitiveType shape, const Color& color, const glm::vec3& at,
                                  const glm::vec3& scale) {
    return engine::CreatePrimitivePart(world, name, parent, shape, color, at, scale);
}

engine::GameObject* CoinDroneNode(engine::World& world, const char* name, engine::Transform* parent,
                                  const glm::vec3& at) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

engine::Image* CoinDroneRingImage(engine::World& world, const char* name, engine::Transform* canvas,
                                  const char* sprite, float side, const Color& color) {
    engine::GameObject* go = world.CreateGameObject(name, canvas);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({side, side});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

// The deck: the slab of the building's intact look, a lit rim, and a flat canvas with the
// battery ring round a coin emblem. Returns the ring.
engine::Image* BuildPadLook(engine::World& world, engine::Transform* look) {
    // Heights on the deck are stepped up from kPadHeight: 0.01 for this disc, 0.03 for the ring
    // canvas and 0.04 for the lights. The flat canvas must stay above the disc or it would be
    // hidden by it.
    CoinDronePart(world, "Deck", look, PrimitiveType::Cylinder, kPadDeck,
                  {0.f, kPadHeight + 0.01f, 0.f}, {2.5f, 0.01f, 2.5f})
        ->GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
    // Half the side less a margin: 2.8 * 0.5 - 0.15 = 1.25, so the lights sit just inside the
    // slab's corners.
    const float c = kPadSide * 0.5f - 0.15f;
    const glm::vec3 corners[4] = {{c, 0.f, c}, {-c, 0.f, c}, {c, 0.f, -c}, {-c, 0.f, -c}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "PadLight" + std::to_string(i);
        CoinDronePart(world, name.c_str(), look, PrimitiveType::Sphere, kPadLight,
                      corners[i] + glm::vec3(0.f, kPadHeight + 0.04f, 0.f), glm::vec3(0.14f));
    }

    engine::GameObject* sign =
        CoinDroneNode(world, "PadRing", look, {0.f, kPadHeight + 0.03f, 0.f});
    sign->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});  // flat on the deck
    // One canvas unit becomes 0.01 of a pad unit, so the 240-unit canvas is 2.4 wide and fits on
    // the 2.5-wide deck. Sizes of the images below are in canvas units.
    sign->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = sign->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    sign->AddComponent<engine::RectTransform>()->SetSizeDelta({240.f, 240.f});
    engine::Image* ring =
        CoinDroneRingImage(world, "BatteryRing", sign->transform(), "ring", 236.f, kPadLight);
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ring->SetFillClockwise(true);
    ring->SetFillAmount(1.f);
    // A disc in the deck's colour covers the middle of the ring image and leaves a visible rim of
    // (236 - 200) / 2 = 18 units. The images are created from back to front: ring, hole, emblem.
    CoinDroneRingImage(world, "RingHole", sign->transform(), "disc", 200.f, kPadDeck);
    CoinDroneRingImage(world, "CoinEmblem", sign->transform(), "coin", 90.f, Color::white());
    return ring;
}

// A quad-rotor: a round shell with a gold band and two eyes in front, four arms with a rotor
// each, skids, a catch basket below where the coins fly in, and sleep bubbles.
CoinDrone* BuildDrone(engine::World& world, engine::Transform* parent, const glm::vec3& at,
                      float landHeight) {
    // Any height in `at` is dropped, since the root has to stay in the ground plane. The vertical
    // root below gets landHeight instead, which seats the sleeping drone on the pad.
    engine::GameObject* root = CoinDroneNode(world, "CoinDrone", parent, {at.x, 0.f, at.z});
    engine::Transform* vertical =
        CoinDroneNode(world, "VerticalRoot", root->transform(), {0.f, landHeight, 0.f})
            ->transform();
    engine::Transform* yaw =
        CoinDroneNode(world, "RotateYRoot", vertical, glm::vec3(0.f))->transform();
    // Tilted about the shell's centre; the skids reach down to the vertical root.
    engine::Transform* tilt =
        CoinDroneNode(world, "RotateXRoot", yaw, {0.f, 0.45f, 0.f})->transform();

    // Added before the visible parts because they need it: the eyes are made in its eyesOpenColor,
    // and its lists of eyes and blades are filled as the parts are created.
    auto* drone = root->AddComponent<CoinDrone>();
    drone->verticalRoot = vertical;
    drone->rotateYRoot = yaw;
    drone->rotateXRoot = tilt;

    engine::GameObject* shell = CoinDronePart(world, "Shell", tilt, PrimitiveType::Sphere,
                                              kDroneShell, glm::vec3(0.f), {0.8f, 0.46f, 0.8f});
    drone->baseRenderer = shell->GetComponent<engine::MeshRenderer>();
    CoinDronePart(world, "Band", tilt, PrimitiveType::Cylinder, kDroneBand, glm::vec3(0.f),
                  {0.83f, 0.05f, 0.83f});
    CoinDronePart(world, "Dome", tilt, PrimitiveType::Sphere, kDroneFrame, {0.f, 0.16f, 0.f},
                  {0.36f, 0.2f, 0.36f});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.14f : 0.14f;
        // The eyes lie towards +z, which makes that the drone's front. The scale given here also
        // matters later, as the drone takes its open-eye size from these parts.
        engine::GameObject* eye =
            CoinDronePart(world, side == 0 ? "EyeL" : "EyeR", tilt, PrimitiveType::Cube,
                          drone->eyesOpenColor, {x, 0.05f, 0.37f}, {0.12f, 0.13f, 0.06f});
        eye->GetComponent<engine::MeshRenderer>()->castShadows = false;
        drone->eyeRenderers.emplace_back(eye->GetComponent<engine::MeshRenderer>());
    }

    // Arms on the diagonals, a rotor at the end of each.
    const float reach = 0.62f;
    // Each hub is 0.62 * sqrt(2), about 0.88, from the centre. An arm 0.9 long placed halfway out
    // therefore runs from the middle of the shell to just past its hub.
    const glm::vec3 hubs[4] = {
        {reach, 0.f, reach}, {-reach, 0.f, reach}, {reach, 0.f, -reach}, {-reach, 0.f, -reach}};
    for (int i = 0; i < 4; ++i) {
        const std::string arm = "Arm" + std::to_string(i);
        engine::GameObject* a = CoinDronePart(world, arm.c_str(), tilt, PrimitiveType::Cube,
                                              kDroneFrame, hubs[i] * 0.5f, {0.08f, 0.06f, 0.9f});
        // An arm is long in z, and a yaw of 45 degrees swings +z towards +x. Hubs 0 and 3 share
        // that diagonal; 1 and 2 lie on the other, hence -45. Reordering the hubs means changing
        // this test as well.
        a->transform()->SetLocalEulerAngles({0.f, (i == 0 || i == 3) ? 45.f : -45.f, 0.f});
        const std::string hub = "RotorHub" + std::to_string(i);
        CoinDronePart(world, hub.c_str(), tilt, PrimitiveType::Cylinder, kRotor,
                      hubs[i] + glm::vec3(0.f, 0.05f, 0.f), {0.14f, 0.06f, 0.14f});
        const std::string name = "Blades" + std::to_string(i);
        // An empty node holds both crossed blades, and it is this node that the drone spins, so
        // the pair turns as one rotor about the hub.
        engine::Transform* blades =
            CoinDroneNode(world, name.c_str(), tilt, hubs[i] + glm::vec3(0.f, 0.13f, 0.f))
                ->transform();
        // Starting angles of 0, 30, 60 and 90 degrees keep the four rotors from all standing
        // parallel.
        blades->SetLocalEulerAngles({0.f, 30.f * static_cast<float>(i), 0.f});
        CoinDronePart(world, "BladeA", blades, PrimitiveType::Cube, kBlade, glm::vec3(0.f),
                      {0.72f, 0.02f, 0.08f})
            ->GetComponent<engine::MeshRenderer>()
            ->castShadows = false;
        CoinDronePart(world, "BladeB", blades, PrimitiveType::Cube, kBlade, glm::vec3(0.f),
                      {0.08f, 0.02f, 0.72f})
            ->GetComponent<engine::MeshRenderer>()
            ->castShadows = false;
        drone->blades.emplace_back(blades);
    }

    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.3f : 0.3f;
        // The tilt node is 0.45 above the vertical root, and the skids' undersides are 0.42 +
        // 0.025 = 0.445 below it. They thus end 0.005 above the landing height; moving the tilt
        // node or the skids alone would make the drone float or sink into the deck.
        CoinDronePart(world, side == 0 ? "SkidL" : "SkidR", tilt, PrimitiveType::Cube, kDroneFrame,
                      {x, -0.42f, 0.f}, {0.05f, 0.05f, 0.8f});
        CoinDronePart(world, side == 0 ? "LegL" : "LegR", tilt, PrimitiveType::Cube, kDroneFrame,
                      {x * 0.8f, -0.3f, 0.f}, {0.04f, 0.22f, 0.04f});
    }
    CoinDronePart(world, "Basket", tilt, PrimitiveType::Cylinder, kDroneBand, {0.f, -0.22f, 0.f},
                  {0.3f, 0.05f, 0.3f});
    // Placed slightly below the basket's centre and under the tilt node, so the point that coins
    // fly to leans and turns with the basket.
    drone->coinMovePoint =
        CoinDroneNode(world, "CoinMovePoint", tilt, {0.f, -0.25f, 0.f})->transform();

    engine::GameObject* sleep = CoinDroneNode(world, "SleepParticles", tilt, {0.f, 0.3f, 0.f});
    sleep->transform()->SetLocalEulerAngles({-90.f, 0.f, 0.f});  // the cone points up
    auto* bubbles = sleep->AddComponent<engine::ParticleSystem>();
    // The bubbles belong to sleep, so they wait for the drone to play them through sleepParticles.
    // At 1.5 a second, each living 2.2 seconds, about three are alive at once, well under the cap
    // of 16.
    bubbles->playOnAwake = false;
    bubbles->loop = true;
    bubbles->duration = 2.f;
    bubbles->rateOverTime = 1.5f;
    bubbles->startLifetime = 2.2f;
    bubbles->startSpeed = 0.45f;
    bubbles->startSize = 0.12f;
    bubbles->startColor = kSleepBubble;
    bubbles->shapeAngle = 15.f;
    bubbles->maxParticles = 16;
    drone->sleepParticles = bubbles;
    return drone;
}

}  // namespace

CoinDroneBase* BuildCoinDronePadAt(engine::World& world, engine::Transform* parent,
                                   const glm::vec3& localPosition, BaseController* base) {
    // Lives until the function returns, so its scope spans the creation of every part and the
    // setting of every reference below.
    engine::ActivationBatch batch;
    engine::GameObject* padGo = world.CreateGameObject("CoinDronePad", parent);
    // The given height is ignored and the pad is put at its parent's ground level, so a point
    // floating above the yard still gives a pad on the ground.
    padGo->transform()->SetLocalPosition({localPosition.x, 0.f, localPosition.z});
    engine::Transform* pad = padGo->transform();

    // The building's intact look: the slab that its status makes, gathered with the deck
    // under one object so that all of it gives way to the rubble.
    BuildingStatus* status =
        AddBuildingStatus(padGo, kPadSlab, {kPadSide, kPadHeight, kPadSide}, base);
    engine::GameObject* look = CoinDroneNode(world, "PadLook", pad, glm::vec3(0.f));
    // The slab has to be fetched before regularVisual is overwritten below, as the status is the
    // only way to it here. Left outside the look, it would not be swapped out with the deck.
    if (engine::GameObject* slab = status->regularVisual.get()) {
        slab->transform()->SetParent(look->transform(), true);
    }
    status->regularVisual = look;
    engine::Image* ring = BuildPadLook(world, look->transform());

    auto* trigger = padGo->AddComponent<engine::BoxCollider>();
    // The trigger is 2.8 - 0.4 = 2.4 wide, 0.2 in from each edge of the slab, and reaches from the
    // ground to a height of 2. Merely brushing the pad's rim does not wake the drone.
    trigger->SetSize({kPadSide - 0.4f, 2.f, kPadSide - 0.4f});
    trigger->SetCenter({0.f, 1.f, 0.f});
    trigger->SetIsTrigger(true);

    // A child of the pad and not of the look, so the drone still has a place to land when the look
    // gives way to the rubble.
    engine::Transform* land =
        CoinDroneNode(world, "LandPoint", pad, {0.f, kPadHeight, 0.f})->transform();

    auto* padBase = padGo->AddComponent<CoinDroneBase>();
    padBase->landPoint = land;
    padBase->status = status;
    padBase->batteryRing = ring;

    // The drone gets the pad's parent, not the pad, so pad position and drone position are in the
    // same space and can be passed on unconverted. The land point's local height serves as the
    // drone's because the pad itself is at height 0.
    CoinDrone* drone =
        BuildDrone(world, parent, padGo->transform()->localPosition(), land->localPosition().y);
    drone->droneBase = padBase;
    padBase->coinDrone = drone;
    // A null base is accepted here, unlike in BuildCoinDronePad; pad and drone are then linked to
    // each other alone.
    if (base) base->coinDroneBase = padBase;
    return padBase;
}

void BuildCoinDronePad(engine::World& world, BaseController* base, bool /*isLastBase*/) {
    if (!base) {
        engine::LogError("BuildCoinDronePad: no base to build the coin-drone pad in");
        return;
    }
    engine::Transform* yard = base->transform();
    // The fallback spot, already in the yard's local space, for a base that has no tutorial point.
    glm::vec3 at{-3.f, 0.f, -4.f};
    if (engine::Transform* point = base->tpCoinDrone.get()) {
        // The pad is parented to the yard, so the point's world position must be converted first.
        // With an unrotated, unscaled yard at z = 50, a point at z = 46 becomes -4.
        at = yard->InverseTransformPoint(point->position());
    }
    BuildCoinDronePadAt(world, yard, at, base);
}
