/*
 * Builds the drone pad, the drone template and the bullet template out of primitive parts, and
 * fills in the fields that WarDroneBase, WarDrone and DroneBullet work with. BuildWarDronePad
 * settles place and settings and hands them to BuildWarDronePadAt, which adds body, trigger, slab,
 * decoration, price ring, spawn point and last a drone template for that pad. Both kinds of
 * template are left inactive. BuildDroneBulletTemplate stands apart from the pad: it adds its
 * template to a pool.
 */
#include "drones/WarDroneBuilder.h"

#include <string>

#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "drones/DroneBullet.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBase.h"
#include "engine/core/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"
#include "toolkit/pool/ObjectPooler.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

namespace {

const Color kWarDroneHull(0.27f, 0.31f, 0.22f);    // olive drab
const Color kWarDroneDark(0.14f, 0.15f, 0.16f);    // gunmetal
const Color kWarDroneAccent(0.85f, 0.18f, 0.12f);  // warning red
const Color kWarDroneCanopy(0.35f, 0.75f, 0.95f);
const Color kWarDronePadColor(0.22f, 0.23f, 0.25f);
const Color kWarDroneStripe(0.95f, 0.55f, 0.1f);

// The trigger's footprint, the strips, the lamps and the price ring's height follow from this
// size. The ring's width does not, so a resized pad needs new canvas numbers. WarDronePadPart
// divides by it, so no component may be zero.
constexpr glm::vec3 kWarDronePadSize{2.6f, 0.16f, 2.6f};
constexpr float kWarDroneSpawnHeight = 1.6f;

engine::Transform* WarDronePoint(engine::World& world, const char* name, engine::Transform* parent,
                                 const glm::vec3& pos) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go->transform();
}

// A part on the pad's intact slab, which is scaled to the slab's size: positions and sizes
// are given in pad units and turned into the slab's.
void WarDronePadPart(engine::World& world, const char* name, engine::Transform* slab,
                     PrimitiveType shape, const Color& color, const glm::vec3& padPos,
                     const glm::vec3& padSize) {
    // The slab's origin is its centre, half its height above the pad's origin. A strip at pad
    // height 0.17 thus gets (0.17 - 0.08) / 0.16 = 0.5625 in slab units, and its thickness of 0.02
    // becomes 0.125; the slab's scale turns both back into pad units.
    const glm::vec3 centre(0.f, kWarDronePadSize.y * 0.5f, 0.f);
    engine::CreatePrimitivePart(world, name, slab, shape, color,
                                (padPos - centre) / kWarDronePadSize, padSize / kWarDronePadSize);
}

// Sets the size only and adds no graphic; the caller puts an Image or a Label on the returned
// object. Position and anchors keep their defaults, so the ring's pieces share one place.
GameObject* WarDroneUi(engine::World& world, const char* name, engine::Transform* parent,
                       const glm::vec2& size) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return go;
}

// The price display lying on the pad: a ring that fills as coins come in, the remaining price
// in its middle.
void BuildWarDronePriceRing(engine::World& world, WarDroneBase* pad) {
    GameObject* canvasGo = world.CreateGameObject("PriceCanvas", pad->transform());
    // At 0.16 + 0.03 = 0.19 the canvas lies just above the strips, whose tops reach 0.18; lower
    // down they would cut through the ring.
    canvasGo->transform()->SetLocalPosition({0.f, kWarDronePadSize.y + 0.03f, 0.f});
    canvasGo->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
    // Brings canvas units down to pad units: 240 wide becomes 2.4, which fits on the 2.6 pad.
    canvasGo->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvasGo->AddComponent<engine::RectTransform>()->SetSizeDelta({240.f, 240.f});
    engine::Transform* c = canvasGo->transform();

    auto* back = WarDroneUi(world, "RingBack", c, {240.f, 240.f})->AddComponent<engine::Image>();
    back->SetSprite("ring");
    back->SetColor(Color(1.f, 1.f, 1.f, 0.35f));
    auto* fill = WarDroneUi(world, "RingFill", c, {240.f, 240.f})->AddComponent<engine::Image>();
    fill->SetSprite("ring");
    fill->SetColor(kWarDroneStripe);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Radial360);
    fill->SetFillOrigin(2);
    fill->SetFillClockwise(true);
    fill->SetFillAmount(0.f);
    auto* inner = WarDroneUi(world, "RingInner", c, {196.f, 196.f})->AddComponent<engine::Image>();
    inner->SetSprite("ring");
    inner->SetColor(Color(0.12f, 0.13f, 0.14f, 0.92f));
    auto* price =
        WarDroneUi(world, "RemainingCoinText", c, {190.f, 70.f})->AddComponent<engine::Label>();
    price->SetFontSize(44.f);
    price->SetAlignment(engine::TextAlignment::Center);

    pad->canvas = canvas;
    pad->fillImage = fill;
    pad->remainingCoinText = price;
}

}  // namespace

// The base's type serves as the pad's id and sets its price: Base2 gives id 2 and 100 + 50 * 1 =
// 150 coins. Without a base the id is 0 and the price 100.
WarDronePadSettings DefaultWarDronePadSettings(BaseController* base) {
    WarDronePadSettings s;
    s.id = base ? static_cast<int>(base->baseType) : 0;
    s.droneCost = DefaultWarDroneCost(base ? base->baseType : BaseType::None);
    return s;
}

void BuildWarDronePad(engine::World& world, BaseController* base, bool /*isLastBase*/) {
    if (!base) return;
    engine::Transform* yard = base->transform();
    engine::Transform* point = base->tpWarDrone.get();
    // The point is read in world space and converted to the yard's, so it need not be a direct
    // child of the yard. A base without one gets its pad at a fixed offset.
    const glm::vec3 local =
        point ? yard->InverseTransformPoint(point->position()) : glm::vec3(3.f, 0.f, -4.f);
    BuildWarDronePadAt(world, yard, local, DefaultWarDronePadSettings(base), base);
}

WarDroneBase* BuildWarDronePadAt(engine::World& world, engine::Transform* parent,
                                 const glm::vec3& localPosition,
                                 const WarDronePadSettings& settings, BaseController* base) {
    // Opened before the first object and in scope until the return, so all the objects made and
    // fields set below fall inside the batch.
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject("WarDronePad", parent);
    root->transform()->SetLocalPosition(localPosition);
    root->SetTag("DronePad");
    // A body of its own, so its trigger's contacts come to the pad and not to the base.
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // Two units high and centred at 1, the box reaches from the pad's origin up to 2, around
    // whoever stands on the slab.
    trigger->SetSize({kWarDronePadSize.x, 2.f, kWarDronePadSize.z});
    trigger->SetCenter({0.f, 1.f, 0.f});

    auto* pad = root->AddComponent<WarDroneBase>();
    pad->droneCost = settings.droneCost;
    pad->id = settings.id;
    pad->collider = trigger;

    BuildingStatus* status = AddBuildingStatus(root, kWarDronePadColor, kWarDronePadSize, base);
    pad->status = status;
    pad->visual = root;
    pad->regularVisual = status->regularVisual;
    pad->brokenVisual = status->brokenVisual;
    // Without a regular visual only the decoration is left out; the price ring, spawn point and
    // template are still made.
    if (GameObject* slab = status->regularVisual.get()) {
        engine::Transform* s = slab->transform();
        // A hazard border and a gun-sight cross: a pad that sells something that shoots.
        const float h = kWarDronePadSize.y + 0.01f;
        // The strips' centre line runs at 1.3 - 0.1 = 1.2, so a strip 0.12 wide ends at 1.26,
        // inside the slab's rim at 1.3. With h at 0.17 and a thickness of 0.02 its underside rests
        // on the slab's top at 0.16.
        const float edge = kWarDronePadSize.x * 0.5f - 0.1f;
        WarDronePadPart(world, "StripeNorth", s, PrimitiveType::Cube, kWarDroneStripe,
                        {0.f, h, edge}, {kWarDronePadSize.x - 0.1f, 0.02f, 0.12f});
        WarDronePadPart(world, "StripeSouth", s, PrimitiveType::Cube, kWarDroneStripe,
                        {0.f, h, -edge}, {kWarDronePadSize.x - 0.1f, 0.02f, 0.12f});
        WarDronePadPart(world, "StripeEast", s, PrimitiveType::Cube, kWarDroneStripe,
                        {edge, h, 0.f}, {0.12f, 0.02f, kWarDronePadSize.z - 0.1f});
        WarDronePadPart(world, "StripeWest", s, PrimitiveType::Cube, kWarDroneStripe,
                        {-edge, h, 0.f}, {0.12f, 0.02f, kWarDronePadSize.z - 0.1f});
        for (int i = 0; i < 4; ++i) {
            // The parity of i picks the side in x and its half the side in z: 0 is (-1.15, -1.15),
            // 1 is (1.15, -1.15), 2 is (-1.15, 1.15) and 3 is (1.15, 1.15).
            const float x = (i % 2 == 0 ? -1.f : 1.f) * (edge - 0.05f);
            const float z = (i < 2 ? -1.f : 1.f) * (edge - 0.05f);
            const std::string name = "Lamp" + std::to_string(i);
            WarDronePadPart(world, name.c_str(), s, PrimitiveType::Sphere, kWarDroneAccent,
                            {x, h + 0.04f, z}, glm::vec3(0.14f));
        }
    }

    BuildWarDronePriceRing(world, pad);

    pad->droneSpawnPoint = WarDronePoint(world, "DroneSpawnPoint", root->transform(),
                                         {0.f, kWarDroneSpawnHeight, 0.f});
    pad->warDroneTemplate = BuildWarDroneTemplate(world, root->transform());
    return pad;
}

// Nests three transforms: the root with the WarDrone component, the swarm root, and the rotation
// root that carries all the parts. Swarm movement and turning can so be applied without touching
// the root's own transform. New parts belong under the rotation root, or they will not turn with
// the hull.
WarDrone* BuildWarDroneTemplate(engine::World& world, engine::Transform* parent) {
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject("WarDrone", parent);
    auto* drone = root->AddComponent<WarDrone>();
    GameObject* swarm = world.CreateGameObject("SwarmMovementRoot", root->transform());
    GameObject* rotation = world.CreateGameObject("RotationRoot", swarm->transform());
    engine::Transform* r = rotation->transform();
    drone->swarmMovementRoot = swarm->transform();
    drone->rotationRoot = r;

    // A gunship, nose along +z: hull, canopy, tail boom and fin, stub wings with pods.
    engine::CreatePrimitivePart(world, "Hull", r, PrimitiveType::Capsule, kWarDroneHull,
                                {0.f, 0.f, 0.f}, {0.42f, 0.45f, 0.42f})
        ->transform()
        ->SetLocalEulerAngles({90.f, 0.f, 0.f});
    engine::CreatePrimitivePart(world, "Canopy", r, PrimitiveType::Sphere, kWarDroneCanopy,
                                {0.f, 0.1f, 0.3f}, {0.26f, 0.2f, 0.3f});
    engine::CreatePrimitivePart(world, "NoseStripe", r, PrimitiveType::Cube, kWarDroneAccent,
                                {0.f, -0.02f, 0.5f}, {0.3f, 0.08f, 0.06f});
    engine::CreatePrimitivePart(world, "TailBoom", r, PrimitiveType::Cube, kWarDroneHull,
                                {0.f, 0.05f, -0.75f}, {0.1f, 0.1f, 0.7f});
    engine::CreatePrimitivePart(world, "TailFin", r, PrimitiveType::Cube, kWarDroneAccent,
                                {0.f, 0.2f, -1.05f}, {0.04f, 0.3f, 0.18f});
    engine::CreatePrimitivePart(world, "Wings", r, PrimitiveType::Cube, kWarDroneDark,
                                {0.f, -0.05f, 0.05f}, {1.f, 0.05f, 0.22f});
    engine::CreatePrimitivePart(world, "PodLeft", r, PrimitiveType::Cylinder, kWarDroneDark,
                                {-0.45f, -0.1f, 0.05f}, {0.1f, 0.14f, 0.1f})
        ->transform()
        ->SetLocalEulerAngles({90.f, 0.f, 0.f});
    engine::CreatePrimitivePart(world, "PodRight", r, PrimitiveType::Cylinder, kWarDroneDark,
                                {0.45f, -0.1f, 0.05f}, {0.1f, 0.14f, 0.1f})
        ->transform()
        ->SetLocalEulerAngles({90.f, 0.f, 0.f});

    // The two barrels under the nose; their tips are the muzzles, used in turn.
    const float barrelX[2] = {-0.13f, 0.13f};
    for (int i = 0; i < 2; ++i) {
        const std::string name = std::string("Barrel") + (i == 0 ? "Left" : "Right");
        engine::CreatePrimitivePart(world, name.c_str(), r, PrimitiveType::Cylinder, kWarDroneDark,
                                    {barrelX[i], -0.2f, 0.45f}, {0.06f, 0.28f, 0.06f})
            ->transform()
            ->SetLocalEulerAngles({90.f, 0.f, 0.f});
        const std::string tip = std::string("BarrelTip") + (i == 0 ? "Left" : "Right");
        // Left is added first, so index 0 is the left muzzle. Each tip shares its barrel's x and y
        // and lies 0.31 ahead of the barrel's centre, keeping the muzzle in line with it.
        drone->barrelTips.emplace_back(
            WarDronePoint(world, tip.c_str(), r, {barrelX[i], -0.2f, 0.76f}));
    }

    // The main rotor over the hull and the tail rotor on the fin, each spun about its up axis.
    engine::Transform* mast = WarDronePoint(world, "MainRotor", r, {0.f, 0.3f, -0.05f});
    // The blades are children of the mast, so turning the mast alone turns them. They reach back
    // to z = -0.05 - 0.75 = -0.8, short of the tail blade's sweep, which begins at -1.05 + 0.2 =
    // -0.85; longer blades would run into it.
    engine::CreatePrimitivePart(world, "MainBladeA", mast, PrimitiveType::Cube, kWarDroneDark,
                                {0.f, 0.f, 0.f}, {1.5f, 0.02f, 0.09f});
    engine::CreatePrimitivePart(world, "MainBladeB", mast, PrimitiveType::Cube, kWarDroneDark,
                                {0.f, 0.f, 0.f}, {0.09f, 0.02f, 1.5f});
    engine::CreatePrimitivePart(world, "MainHub", mast, PrimitiveType::Cylinder, kWarDroneAccent,
                                {0.f, -0.04f, 0.f}, {0.1f, 0.05f, 0.1f});
    engine::Transform* tail = WarDronePoint(world, "TailRotor", r, {0.05f, 0.2f, -1.05f});
    // Tips the rotor's up axis over to the drone's side, so that spinning about it sweeps the
    // blade in an upright plane beside the fin.
    tail->SetLocalEulerAngles({0.f, 0.f, 90.f});
    engine::CreatePrimitivePart(world, "TailBlade", tail, PrimitiveType::Cube, kWarDroneDark,
                                {0.f, 0.f, 0.f}, {0.4f, 0.02f, 0.05f});
    drone->blades.emplace_back(mast);
    drone->blades.emplace_back(tail);

    // Switched off last, once the parts and the drone's references are in place and while the
    // batch is still open.
    root->SetActive(false);
    return drone;
}

// Each call adds one more entry to the pool's list without looking for an earlier one, so call it
// once per pool.
void BuildDroneBulletTemplate(engine::World& world, ObjectPooler& pool) {
    engine::ActivationBatch batch;
    GameObject* go = world.CreateGameObject("DroneBullet", pool.transform());
    auto* bullet = go->AddComponent<DroneBullet>();
    GameObject* visual = engine::CreatePrimitivePart(
        world, "BulletVisual", go->transform(), PrimitiveType::Capsule, Color(1.f, 0.35f, 0.2f),
        {0.f, 0.f, 0.f}, {0.07f, 0.07f, 0.07f});
    visual->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
    visual->GetComponent<engine::MeshRenderer>()->castShadows = false;
    auto* trail = world.CreateGameObject("TrailParticle", go->transform())
                      ->AddComponent<engine::ParticleSystem>();
    trail->loop = true;
    trail->playOnAwake = false;
    // 90 particles a second living 0.18 seconds make about 16 alive at a time, well under the
    // limit of 32. Raising the rate or the lifetime may call for a higher limit.
    trail->rateOverTime = 90.f;
    trail->startLifetime = 0.18f;
    trail->startSpeed = 0.f;
    trail->startSize = 0.09f;
    trail->shapeAngle = 0.f;
    trail->maxParticles = 32;
    trail->startColor = Color(1.f, 0.5f, 0.25f, 0.8f);
    bullet->bulletVisual = visual;
    bullet->trailParticle = trail;
    go->SetActive(false);
    pool.ItemsToPool.emplace_back(bullet);
}
