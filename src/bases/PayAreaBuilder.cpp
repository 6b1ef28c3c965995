/*
 * Builds the pads where the player buys helpers for a base: one sells carriers, the other turret
 * shooters. BuildPayAreas reads the base's main turret, factories and placement points, then calls
 * BuildCarrierArea and BuildTurretArea for the prices that are set, so those parts of the base
 * have to exist first. Both start from BuildHelperPayArea, which makes the root, trigger, pad,
 * price ring and rubble, and then add their own visuals, spawn point and helper template.
 * CollectStandingLook comes after the parts it has to gather, because later meshes would stay
 * visible over the rubble.
 */
#include "bases/PayAreaBuilder.h"

#include <string>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "bases/HelperPayment.h"
#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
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
#include "turrets/BaseTurret.h"
#include "turrets/TurretBuilders.h"

namespace {

using engine::Color;
using engine::PrimitiveType;

// Side of the square pad. The trigger, the edge strips, the ring's scale and the rubble's
// footprint are derived from it and change with it.
constexpr float kPayAreaSize = 3.f;
constexpr float kPayCanvasPixels = 300.f;  // the canvas is 3 m across at 0.01 m per unit

// A darker shade of an opaque colour.
Color PayAreaShade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1.f};
}

engine::GameObject* PayAreaChild(engine::World& world, const char* name, engine::Transform* parent,
                                 const glm::vec3& local) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

engine::GameObject* PayAreaPart(engine::World& world, const char* name, engine::Transform* parent,
                                PrimitiveType shape, const glm::vec3& local, const glm::vec3& scale,
                                const Color& color) {
    return engine::CreatePrimitivePart(world, name, parent, shape, color, local, scale);
}

// The anchors stretch the image over its parent and the negative size delta pulls it in on both
// sides: on the 300-unit canvas an inset of 10 leaves 300 - 20 = 280 units.
engine::Image* PayAreaImage(engine::World& world, const char* name, engine::Transform* parent,
                            const char* sprite, const Color& color, float inset) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({-2.f * inset, -2.f * inset});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

struct PayAreaRing {
    engine::Canvas* canvas = nullptr;
    engine::Image* fill = nullptr;
    engine::Label* label = nullptr;
};

// The price ring lying on the pad, readable from the gameplay camera behind and above: a
// dark ring, its fill in the area's colour, and the coins still needed in the middle.
PayAreaRing BuildPayAreaRing(engine::World& world, engine::Transform* parent, const Color& tint) {
    PayAreaRing ring;
    // The pad's base is 0.04 thick around y = 0.02, so its top is at 0.04; the ring lies 0.02
    // above that to keep the two surfaces from coinciding.
    engine::GameObject* go = PayAreaChild(world, "PriceRing", parent, {0.f, 0.06f, 0.f});
    go->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
    go->transform()->SetLocalScale(glm::vec3(kPayAreaSize / kPayCanvasPixels));
    ring.canvas = go->AddComponent<engine::Canvas>();
    ring.canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({kPayCanvasPixels, kPayCanvasPixels});
    PayAreaImage(world, "RingBack", go->transform(), "ring", {0.08f, 0.08f, 0.1f, 0.75f}, 10.f);
    ring.fill = PayAreaImage(world, "RingFill", go->transform(), "ring", tint, 10.f);
    ring.fill->SetType(engine::Image::Type::Filled);
    ring.fill->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring.fill->SetFillOrigin(2);  // from the top, clockwise
    ring.fill->SetFillClockwise(true);
    ring.fill->SetFillAmount(0.f);
    // An inset of 45 makes the disc 210 units wide against the rings' 280, so a band of 35 units
    // stays outside it all round, 0.35 m on the pad.
    PayAreaImage(world, "RingHole", go->transform(), "disc", {0.12f, 0.12f, 0.14f, 0.9f}, 45.f);
    engine::GameObject* text = world.CreateGameObject("RemainingCoins", go->transform());
    auto* rt = text->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    ring.label = text->AddComponent<engine::Label>();
    ring.label->SetFontSize(64.f);
    ring.label->SetColor(Color::white());
    return ring;
}

// The intact pad (with the ring) and the rubble of a pay area, switched by its own status,
// which joins the base's buildings so the area collapses with the base.
BuildingStatus* BuildPayAreaPad(engine::World& world, engine::GameObject* area,
                                BaseController* base, const Color& tint, PayAreaRing& ring) {
    engine::Transform* t = area->transform();
    auto* status = area->AddComponent<BuildingStatus>();
    engine::GameObject* pad = PayAreaChild(world, "Pad", t, {0.f, 0.f, 0.f});
    PayAreaPart(world, "PadBase", pad->transform(), PrimitiveType::Cube, {0.f, 0.02f, 0.f},
                {kPayAreaSize, 0.04f, kPayAreaSize}, {0.25f, 0.25f, 0.27f});
    const Color edge = PayAreaShade(tint, 0.8f);
    // The strips are centred on the pad's border at 1.5 from the middle, so with a width of 0.12
    // they reach 0.06 beyond the base.
    const float h = kPayAreaSize * 0.5f;
    PayAreaPart(world, "EdgeFront", pad->transform(), PrimitiveType::Cube, {0.f, 0.05f, h},
                {kPayAreaSize, 0.06f, 0.12f}, edge);
    PayAreaPart(world, "EdgeBack", pad->transform(), PrimitiveType::Cube, {0.f, 0.05f, -h},
                {kPayAreaSize, 0.06f, 0.12f}, edge);
    PayAreaPart(world, "EdgeLeft", pad->transform(), PrimitiveType::Cube, {-h, 0.05f, 0.f},
                {0.12f, 0.06f, kPayAreaSize}, edge);
    PayAreaPart(world, "EdgeRight", pad->transform(), PrimitiveType::Cube, {h, 0.05f, 0.f},
                {0.12f, 0.06f, kPayAreaSize}, edge);
    ring = BuildPayAreaRing(world, pad->transform(), tint);
    status->regularVisual = pad;

    engine::GameObject* rubble =
        BuildRubbleHeap(t, {kPayAreaSize * 0.7f, kPayAreaSize * 0.7f}, 0.7f, tint);
    // BuildRubbleHeap returns the heap active; without this the rubble would show on the intact
    // pad.
    rubble->SetActive(false);
    status->brokenVisual = rubble;

    auto* dust = PayAreaChild(world, "DestroyParticle", t, {0.f, 0.5f, 0.f})
                     ->AddComponent<engine::ParticleSystem>();
    dust->loop = false;
    dust->playOnAwake = false;
    dust->burstCount = 30;
    dust->rateOverTime = 0.f;
    dust->startColor = {0.6f, 0.55f, 0.45f, 0.8f};
    dust->startSpeed = 2.5f;
    dust->startSize = 0.4f;
    dust->shape = engine::ParticleShape::Sphere;
    status->destroyParticle = dust;

    if (base) base->allBuildings.emplace_back(status);
    return status;
}

// Without a base the root has no parent, and localPosition is then a position in the world.
engine::GameObject* BuildPayAreaRoot(engine::World& world, const char* name, BaseController* base,
                                     const glm::vec3& localPosition) {
    engine::GameObject* go = world.CreateGameObject(name, base ? base->transform() : nullptr);
    go->transform()->SetLocalPosition(localPosition);
    go->SetTag("PayArea");
    return go;
}

// The box is 2 high with its centre at 1, so it spans 0 to 2 above the pad and takes in a player
// standing on it.
engine::BoxCollider* BuildPayAreaTrigger(engine::GameObject* area) {
    auto* trigger = area->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({kPayAreaSize, 2.f, kPayAreaSize});
    trigger->SetCenter({0.f, 1.f, 0.f});
    return trigger;
}

// A helper area of type Area on its own root named `name` under the base, with what every
// helper area gets: its price and id, the trigger, and the pad with the ring (canvas, fill
// and label) and its rubble.
template <class Area>
Area* BuildHelperPayArea(engine::World& world, const char* name, BaseController* base,
                         const glm::vec3& localPosition, const Color& tint, float cost, int id) {
    engine::GameObject* go = BuildPayAreaRoot(world, name, base, localPosition);
    // The component is added before its price, id and visuals are set, so the caller must hold an
    // ActivationBatch open, or the area could wake half filled.
    auto* area = go->AddComponent<Area>();
    area->aiCost = cost;
    area->id = id;
    area->collider = BuildPayAreaTrigger(go);
    PayAreaRing ring;
    area->status = BuildPayAreaPad(world, go, base, tint, ring);
    area->canvas = ring.canvas;
    area->fillImage = ring.fill;
    area->remainingCoinText = ring.label;
    area->brokenVisual =
        area->status->brokenVisual ? area->status->brokenVisual->transform() : nullptr;
    return area;
}

// The inactive helper the area copies, named `name`, kept under the area.
void AddHelperTemplate(engine::World& world, HelperPayArea* area, CharacterType type,
                       const char* name) {
    engine::GameObject* tpl = BuildCharacterTemplate(world, type, area->transform());
    tpl->SetName(name);
    area->aiTemplate = tpl->GetComponent<CharacterHandler>();
}

// StackType::None falls to Arrow through the default, the same choice BuildPayAreas makes for a
// turret without a kind.
TurretKind PayAreaTurretKind(StackType type) {
    switch (type) {
        case StackType::Bullet:
            return TurretKind::Bullet;
        case StackType::Laser:
            return TurretKind::Laser;
        default:
            return TurretKind::Arrow;
    }
}

}  // namespace

// Both base and factory may be null. Without a base the midpoint is measured from the area and
// parented to it; without a factory the display crates take the arrow colour.
AICarrierArea* BuildCarrierArea(engine::World& world, BaseController* base, AmmoFactory* factory,
                                const glm::vec3& localPosition, float cost, int id) {
    engine::ActivationBatch batch;
    const Color tint(0.2f, 0.8f, 0.35f);  // the carriers' green
    auto* area = BuildHelperPayArea<AICarrierArea>(world, "AICarrierArea", base, localPosition,
                                                   tint, cost, id);
    engine::GameObject* go = area->gameObject();
    area->ammoFactory = factory;
    area->baseController = base;

    // What the area sells, standing on the pad until the first carrier is bought: a stack of
    // three crates beside a yellow hard hat on a post.
    engine::GameObject* display = PayAreaChild(world, "CarrierDisplay", go->transform(),
                                               {0.f, 0.f, kPayAreaSize * 0.5f + 0.3f});
    // The crate centres are at 0.15, 0.45 and 0.75; at 0.28 high, each leaves a gap of 0.02 to the
    // next.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Crate" + std::to_string(i);
        PayAreaPart(world, name.c_str(), display->transform(), PrimitiveType::Cube,
                    {-0.5f, 0.15f + 0.3f * static_cast<float>(i), 0.f}, {0.45f, 0.28f, 0.45f},
                    AmmoBoxColor(factory ? factory->StackType() : StackType::Arrow));
    }
    PayAreaPart(world, "Post", display->transform(), PrimitiveType::Cylinder, {0.5f, 0.5f, 0.f},
                {0.1f, 0.5f, 0.1f}, {0.5f, 0.4f, 0.3f});
    PayAreaPart(world, "Hat", display->transform(), PrimitiveType::Sphere, {0.5f, 1.05f, 0.f},
                {0.46f, 0.24f, 0.46f}, {0.98f, 0.82f, 0.1f});
    // The area's regularVisual is the display, while the pad is the status's regularVisual, so the
    // display can be hidden on its own and the pad stays.
    area->regularVisual = display->transform();

    // Carriers appear at the pad's edge towards the yard's back and walk from there.
    area->aiSpawnPoint = PayAreaChild(world, "CarrierSpawnPoint", go->transform(),
                                      {0.f, 0.f, -kPayAreaSize * 0.5f - 0.5f})
                             ->transform();
    // The waypoint between the factories and the turrets, in the middle of the yard.
    const glm::vec3 mid = base ? base->transform()->position() + glm::vec3(0.f, 0.f, 5.f)
                               : go->transform()->position() + glm::vec3(0.f, 0.f, 5.f);
    engine::GameObject* midGo =
        world.CreateGameObject("CarrierMidPoint", base ? base->transform() : go->transform());
    // mid is a world point, so it is set with SetPosition after parenting; SetLocalPosition would
    // add the base's position a second time.
    midGo->transform()->SetPosition(mid);
    area->aiMidPoint = midGo->transform();

    AddHelperTemplate(world, area, CharacterType::CarrierAI, "CarrierTemplate");
    area->status->CollectStandingLook();
    if (base) base->aiCarrierArea = area;
    return area;
}

AITurretArea* BuildTurretArea(engine::World& world, BaseController* base, StackType turretType,
                              const glm::vec3& localPosition, float cost, int id) {
    engine::ActivationBatch batch;
    const Color tint(0.65f, 0.3f, 0.85f);  // the shooters' purple
    auto* area = BuildHelperPayArea<AITurretArea>(world, "AITurretArea", base, localPosition, tint,
                                                  cost, id);
    engine::GameObject* go = area->gameObject();
    area->turretType = turretType;
    // Unlike the carrier area, there is no separate display here: the area and its status point at
    // the same pad.
    area->regularVisual =
        area->status->regularVisual ? area->status->regularVisual->transform() : nullptr;

    // The three kinds are built on the same spot at the pad's centre, so each is switched off once
    // finished; otherwise they would stand inside one another.
    TurretBuildSettings settings;
    settings.isAITurret = true;
    for (StackType kind : {StackType::Arrow, StackType::Bullet, StackType::Laser}) {
        BaseTurret* turret =
            BuildTurret(world, PayAreaTurretKind(kind), go->transform(), glm::vec3(0.f), settings);
        // The turret's own status (not one of the base's buildings: the area breaks it).
        turret->status =
            AddBuildingStatus(turret->gameObject(), PayAreaShade(tint, 0.6f), {2.4f, 0.3f, 2.4f});
        // This has to follow AddBuildingStatus: CollectLook returns at once for an inactive
        // object, so a turret switched off earlier would get an empty standingLook and keep its
        // meshes when broken.
        turret->gameObject()->SetActive(false);
        if (kind == StackType::Arrow) area->arrowTurret = turret;
        if (kind == StackType::Bullet) area->bulletTurret = turret;
        if (kind == StackType::Laser) area->laserTurret = turret;
    }
    // The shooter sits where a character mounting one of these turrets sits.
    glm::vec3 seat(0.f, 0.95f, -0.5f);
    if (BaseTurret* any = area->arrowTurret.get(); any && any->CharacterMountPoint) {
        // A difference of two world positions is used as a local offset, which is right only while
        // the area has no rotation or scale relative to the world. The arrow turret's seat stands
        // in for all three kinds.
        seat = any->CharacterMountPoint->position() - go->transform()->position();
    }
    area->aiSpawnPoint = PayAreaChild(world, "ShooterSeat", go->transform(), seat)->transform();

    AddHelperTemplate(world, area, CharacterType::ShooterAI, "ShooterTemplate");
    // The turrets are left out on two counts, being inactive and having a BuildingStatus of their
    // own, so breaking the pad does not touch their meshes.
    area->status->CollectStandingLook();
    if (base) base->aiTurretArea = area;
    return area;
}

// Turns the default prices for the base's type into a PayAreaSale and passes it to the overload
// below. The null test is needed here too, because baseType is read first.
void BuildPayAreas(engine::World& world, BaseController* base, bool /*isLastBase*/) {
    if (!base) return;
    const PayAreaPrices prices = DefaultPayAreaPrices(base->baseType);
    BuildPayAreas(world, base, PayAreaSale{prices.carrier, prices.turret});
}

// A price that is not set leaves its pad out. Both pads get the base type's number as their id,
// which has to be unique only among pads of one kind.
void BuildPayAreas(engine::World& world, BaseController* base, const PayAreaSale& sale) {
    if (!base) return;
    const int id = static_cast<int>(base->baseType);
    const BaseTurret* mainTurret = base->baseTurret.get();
    const StackType mainKind = mainTurret ? mainTurret->StackType : StackType::Arrow;

    AmmoFactory* factory = nullptr;
    // The first factory is kept as a fallback and the first one that matches the main turret
    // replaces it. With Bullet, Arrow and Laser factories and an Arrow turret, Bullet is taken,
    // then Arrow, and the loop ends; with no match Bullet would stay.
    for (AmmoFactory* f : base->gameObject()->GetComponentsInChildren<AmmoFactory>(true)) {
        if (!factory || f->StackType() == mainKind) factory = f;
        if (f->StackType() == mainKind) break;
    }
    if (!factory) {
        engine::LogWarning(std::string("BuildPayAreas: ") + ToString(base->baseType) +
                           " has no ammo factory; its carriers will have nowhere to load");
    }

    // The builders expect positions in the base's space, so a placement point's world position is
    // converted; the fallback values are already in that space.
    auto local = [base](const engine::Ref<engine::Transform>& point, const glm::vec3& fallback) {
        engine::Transform* p = point.get();
        return p ? base->transform()->InverseTransformPoint(p->position()) : fallback;
    };
    if (sale.carrier) {
        BuildCarrierArea(world, base, factory, local(base->tpAmmoWorker, {-10.2f, 0.f, 0.f}),
                         *sale.carrier, id);
    }
    if (sale.turret) {
        // The main turret may have the kind None, for which there is no turret to sell, so the
        // area is built for Arrow.
        BuildTurretArea(world, base, mainKind == StackType::None ? StackType::Arrow : mainKind,
                        local(base->tpHelperTurret, {6.f, 0.f, 6.f}), *sale.turret, id);
    }
}
