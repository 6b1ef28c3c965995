/*
 * Assembles bases, walls, buildings, rubble and doors in code from settings, primitive meshes and
 * box colliders. The base comes first, since the wall and building functions take it as an
 * argument and link themselves to it. Each public function opens an ActivationBatch before it
 * creates anything, and the batch lasts until the function returns, so it spans both the adding of
 * components and the setting of their fields. The small helpers at the top create the children,
 * meshes, colliders and particle bursts that the larger functions share.
 */
#include "bases/BasesBuilder.h"

#include <algorithm>
#include <string>

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/BuildingStatus.h"
#include "bases/DoorController.h"
#include "bases/RepairArea.h"
#include "bases/WallController.h"
#include "bases/WallManager.h"
#include "bases/WallRepairSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"

namespace {

// The position is in the parent's space, so under a scaled parent it is multiplied by that scale.
engine::GameObject* Child(const std::string& name, engine::Transform* parent,
                          const glm::vec3& localPosition) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

// The size becomes the scale of the object itself and is inherited by its children. That is why
// meshes get their own child objects, with colliders and sensors beside them and not below them.
engine::MeshRenderer* Block(engine::GameObject* go, const engine::Color& color,
                            const glm::vec3& size,
                            engine::PrimitiveType shape = engine::PrimitiveType::Cube) {
    go->transform()->SetLocalScale(size);
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->color = color;
    return mesh;
}

// Kinematic, so gravity and forces do not move the object.
engine::Rigidbody* KinematicBody(engine::GameObject* go) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    return body;
}

engine::BoxCollider* Box(engine::GameObject* go, const glm::vec3& size, bool trigger,
                         const glm::vec3& center = glm::vec3(0.f)) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    return box;
}

// A one-shot effect: it neither loops nor starts by itself, and with a rate of zero its particles
// come only from the burst. Each particle lives 1.2 s, a little longer than the system's 1 s
// duration.
engine::ParticleSystem* Burst(engine::GameObject* go, const engine::Color& color, int count,
                              float speed, float size) {
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->loop = false;
    p->playOnAwake = false;
    p->duration = 1.f;
    p->burstCount = count;
    p->rateOverTime = 0.f;
    p->startColor = color;
    p->startSpeed = speed;
    p->startSize = size;
    p->startLifetime = 1.2f;
    p->gravityModifier = 0.3f;
    p->shape = engine::ParticleShape::Sphere;
    p->shapeRadius = 1.f;
    return p;
}

engine::Transform* Point(const std::string& name, engine::Transform* parent,
                         const glm::vec3& localPosition) {
    return Child(name, parent, localPosition)->transform();
}

constexpr engine::Color kDust{0.6f, 0.55f, 0.5f, 1.f};
constexpr engine::Color kRepairGlow{0.45f, 1.f, 0.55f, 1.f};
constexpr engine::Color kRubble{0.3f, 0.28f, 0.26f, 1.f};

}  // namespace

// Only the start base is set here; the list of bases fills as each BaseController registers
// itself.
BaseManager* BuildBaseManager(engine::Transform* parent, BaseType startBase) {
    engine::ActivationBatch batch;
    auto* manager = engine::CreateGameObject("BaseManager", parent)->AddComponent<BaseManager>();
    manager->startBase = startBase;
    return manager;
}

WallManager* BuildWallManager(engine::Transform* parent) {
    engine::ActivationBatch batch;
    return engine::CreateGameObject("WallManager", parent)->AddComponent<WallManager>();
}

// Leaves the wall and the building list empty: BuildWallTemplate and AddBuildingStatus fill them
// when they are given this base.
BaseController* BuildBaseTemplate(engine::Transform* parent, const BaseSettings& s) {
    engine::ActivationBatch batch;
    engine::GameObject* go = engine::CreateGameObject(ToString(s.baseType), parent);
    go->transform()->SetLocalPosition(s.position);
    KinematicBody(go);
    auto* base = go->AddComponent<BaseController>();
    base->baseType = s.baseType;
    base->isLastBase = s.isLastBase;
    engine::Transform* t = go->transform();
    // The yard is centred on the base's origin with its front towards +z: a depth of 20 puts the
    // front line at z 10 and the back at -10.
    const float halfDepth = s.yardSize.z * 0.5f;

    // The zombie search box covers the yard; it is only read, never in physics.
    engine::BoxCollider* search = Box(go, s.yardSize, true, {0.f, s.yardSize.y * 0.5f, 0.f});
    search->SetEnabled(false);
    // SearchZombies places the box's centre with the base's own transform, so the collider has to
    // sit on the base object; on an offset child the search would land in the wrong place.
    base->zombieSensorBounds = search;

    // Entrance sensors, tagged "Base": the front covers most of the yard, the back its strip
    // behind the door line.
    engine::GameObject* front = Child("BaseSensorForward", t, {0.f, 1.f, 2.f});
    front->SetTag("Base");
    // The two sensors meet without overlapping. With a yard depth of 20 the front one is 16 deep
    // around z 2, from -6 to 10, and the back one is 4 deep around -8, from -10 to -6. The yard
    // must be deeper than 4 for the front box to have any depth.
    base->baseEnterenceSensorForward = Box(front, {s.yardSize.x, 2.f, s.yardSize.z - 4.f}, true);
    engine::GameObject* back = Child("BaseSensorBack", t, {0.f, 1.f, -halfDepth + 2.f});
    back->SetTag("Base");
    base->baseEnterenceSensorBack = Box(back, {s.yardSize.x, 2.f, 4.f}, true);

    // A floor tile that tells the yards apart.
    const float shade = 0.32f + 0.06f * static_cast<float>(s.baseType);
    engine::GameObject* floor = Child("Floor", t, {0.f, 0.01f, 0.f});
    // The factor 0.1 treats the plane as 10 units wide at scale one, so a yard 20 wide gets a
    // scale of 2.
    Block(floor, {shade, shade + 0.04f, shade, 1.f},
          {s.yardSize.x * 0.1f, 1.f, s.yardSize.z * 0.1f}, engine::PrimitiveType::Plane)
        ->castShadows = false;

    const YardSpots& at = s.spots;
    base->playerStartPoint = Point("PlayerStartPoint", t, at.playerStart);
    // Retreating into this base: in through the front door line, then to the start, on a
    // way that crosses none of the yard's spots.
    base->playerFirstRunPoint =
        Point("PlayerFirstRunPoint", t, {at.retreatX, 0.f, halfDepth - 4.f});
    // The same spot as the start point, but an object of its own.
    base->playerSecondRunPoint = Point("PlayerSecondRunPoint", t, at.playerStart);
    // Four points in a row at x -4.5, -1.5, 1.5 and 4.5, all 4 up and 3 in from the back edge.
    for (int i = 0; i < 4; ++i) {
        base->droneParkPoints.emplace_back(
            Point("DroneParkPoint" + std::to_string(i), t,
                  {-4.5f + 3.f * static_cast<float>(i), 4.f, -halfDepth + 3.f}));
    }
    base->tpMainTurret = Point("TpMainTurret", t, {0.f, 0.f, halfDepth - 6.f});
    // The shops are built where these points stand.
    base->tpHelperTurret = Point("TpHelperTurret", t, at.helperTurretArea);
    base->tpRepairWall = Point("TpRepairWall", t, at.repairSpot);
    base->tpPlayerUpgrade = Point("TpPlayerUpgrade", t, at.playerDesk);
    base->tpBaseUpgrade = Point("TpBaseUpgrade", t, at.baseDesk);
    base->tpAmmoFactory = Point("TpAmmoFactory", t, {-6.f, 0.f, -6.f});
    base->tpAmmoWorker = Point("TpAmmoWorker", t, at.carrierArea);
    base->tpCoinDrone = Point("TpCoinDrone", t, at.coinDronePad);
    base->tpWarDrone = Point("TpWarDrone", t, at.warDronePad);
    base->tpNuke = Point("TpNuke", t, at.nukePad);

    engine::GameObject* repair = Child("RepairArea", t, at.repairSpot);
    auto* area = repair->AddComponent<RepairArea>();
    // Linked both ways: the area knows its base, and OnWallDestroyed reaches the area through the
    // base.
    area->baseController = base;
    base->repairArea = area;
    return base;
}

// With a base, the wall hangs under it, parent is ignored and s.position is in yard space. Without
// one it hangs under parent and stays unlinked. The wall's type comes from its own settings and is
// not compared with the base's.
WallController* BuildWallTemplate(engine::Transform* parent, const WallSettings& s,
                                  BaseController* base) {
    engine::ActivationBatch batch;
    engine::Transform* holder = base ? base->transform() : parent;
    engine::GameObject* go = Child("Wall", holder, s.position);
    KinematicBody(go);
    auto* wall = go->AddComponent<WallController>();
    wall->baseType = s.baseType;
    engine::Transform* t = go->transform();

    // The cube is centred on its object, so it is raised by half its height to stand on the
    // ground: a height of 3 puts the centre at 1.5.
    engine::GameObject* visual = Child("WallVisual", t, {0.f, s.height * 0.5f, 0.f});
    Block(visual, s.color, {s.width, s.height, s.thickness});
    // Battlements, so the wall reads as one from above.
    for (int i = 0; i < 6; ++i) {
        // These are children of the scaled visual, so the numbers are fractions of the wall. On a
        // wall 10 wide the centres run from x -4.2 to 4.2 and each block is 0.8 wide. A centre at
        // 0.6 with a height of 0.2 starts at 0.5, exactly the top of the wall.
        engine::GameObject* crenel = Child("Crenel" + std::to_string(i), visual->transform(),
                                           {-0.42f + 0.168f * static_cast<float>(i), 0.6f, 0.f});
        Block(crenel, s.color, {0.08f, 0.2f, 1.f});
    }
    wall->wallVisual = visual->transform();

    engine::GameObject* bound = Child("WallBound", t, {0.f, s.height * 0.5f, 0.f});
    wall->bound = Box(bound, {s.width, s.height, s.thickness}, false);
    // The sensor begins at the wall's front face: for a thickness of 1 its centre is at z 1.25 and
    // it reaches from 0.5 to 2.
    engine::GameObject* sensor = Child("WallSensor", t, {0.f, 1.f, s.thickness * 0.5f + 0.75f});
    sensor->SetTag("Wall");
    wall->sensor = Box(sensor, {s.width, 2.f, 1.5f}, true);

    wall->destroyParticle =
        Burst(Child("WallDestroyParticle", t, {0.f, 1.f, 0.f}), kDust, 60, 4.f, 0.6f);
    wall->repairParticle =
        Burst(Child("WallRepairParticle", t, {0.f, 1.f, 0.f}), kRepairGlow, 40, 2.f, 0.3f);

    // The repair spot: a pad on the yard side with a sign above it.
    engine::GameObject* spot = Child("WallRepairSpot", t, s.repairSpot);
    // The raised centre makes the trigger stand on the ground, from 0 to 2 in height.
    Box(spot, {2.5f, 2.f, 2.5f}, true, {0.f, 1.f, 0.f});
    spot->AddComponent<WallRepairSensor>()->wall = wall;
    engine::GameObject* pad = Child("RepairPad", spot->transform(), {0.f, 0.02f, 0.f});
    Block(pad, {0.95f, 0.75f, 0.2f, 1.f}, {2.5f, 0.04f, 2.5f})->castShadows = false;

    engine::GameObject* sign = Child("RepairSign", spot->transform(), {0.f, 2.6f, 0.f});
    // Scales canvas units down to world units: the 200 by 40 sign becomes 2 by 0.4.
    sign->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = sign->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    sign->AddComponent<engine::RectTransform>()->SetSizeDelta({200.f, 40.f});
    wall->repairWallCg = sign->AddComponent<engine::CanvasGroup>();
    auto* back = sign->AddComponent<engine::Image>();
    back->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    back->SetSprite("bar");
    // A repair badge at the bar's left end says what the bar is.
    engine::GameObject* iconGo = engine::CreateGameObject("RepairSignIcon", sign->transform());
    auto* iconRt = iconGo->AddComponent<engine::RectTransform>();
    // Both anchors sit at the middle of the bar's left edge, so the offset of -40 is measured from
    // that edge whatever the bar's width.
    iconRt->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    iconRt->SetAnchoredPosition({-40.f, 0.f});
    iconRt->SetSizeDelta({70.f, 70.f});
    auto* icon = iconGo->AddComponent<engine::Image>();
    icon->SetSprite("repair_icon");
    icon->SetColor({0.45f, 1.f, 0.5f, 1.f});
    engine::GameObject* fillGo = engine::CreateGameObject("RepairSignFill", sign->transform());
    auto* fillRt = fillGo->AddComponent<engine::RectTransform>();
    // Stretched to the parent, so the size delta is a difference: 8 less each way gives 192 by 32
    // inside the 200 by 40 bar.
    fillRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    fillRt->SetSizeDelta({-8.f, -8.f});
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->SetColor({0.35f, 0.85f, 0.35f, 1.f});
    fill->SetSprite("bar");
    // A filled image shows a share of itself by its fill amount, so progress needs no resizing of
    // the rectangle.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    wall->fillImage = fill;

    // BaseController::Start subscribes to the wall's fall through base->wall, so this link has to
    // be in place before Start runs.
    if (base) {
        base->wall = wall;
        wall->baseController = base;
    }
    return wall;
}

// Adds the status and both looks to an existing object, whose origin is taken as ground level.
BuildingStatus* AddBuildingStatus(engine::GameObject* building, const engine::Color& color,
                                  const glm::vec3& size, BaseController* base) {
    engine::ActivationBatch batch;
    engine::Transform* t = building->transform();
    auto* status = building->AddComponent<BuildingStatus>();

    engine::GameObject* regular = Child("RegularVisual", t, {0.f, size.y * 0.5f, 0.f});
    Block(regular, color, size);
    status->regularVisual = regular;

    // The minimum keeps low buildings from leaving a flat heap: a height of 0.2 would give 0.5 and
    // is raised to 0.8, while a height of 2 gives 5. The heap applies its own factor of 0.6 to
    // this value.
    engine::GameObject* broken =
        BuildRubbleHeap(t, {size.x, size.z}, std::max(0.8f, size.y * 2.5f), color);
    broken->SetName("BrokenVisual");
    broken->SetActive(false);
    status->brokenVisual = broken;

    status->destroyParticle =
        Burst(Child("DestroyParticle", t, {0.f, 1.f, 0.f}), kDust, 40, 3.f, 0.5f);
    status->repairParticle =
        Burst(Child("RepairParticle", t, {0.f, 1.f, 0.f}), kRepairGlow, 30, 2.f, 0.3f);
    // Called after the visuals and particles are attached, so that it works on the complete
    // building.
    status->CollectStandingLook();
    // The base collapses, restores and repairs its buildings through this list. Nothing here
    // filters duplicates, so add a status to a building once.
    if (base) base->allBuildings.emplace_back(status);
    return status;
}

// Returns one parent object for all the blocks, so a caller can show or hide the heap as a whole.
engine::GameObject* BuildRubbleHeap(engine::Transform* parent, const glm::vec2& size, float height,
                                    const engine::Color& color) {
    engine::ActivationBatch batch;
    engine::GameObject* heap = Child("Rubble", parent, glm::vec3(0.f));
    // Where each block lies (fractions of the footprint), how big it is (fractions of the
    // footprint across, of the height up) and how it is tipped: a fixed heap, the same for
    // every copy of a template.
    struct Piece {
        glm::vec2 at;
        glm::vec2 across;
        float up;
        glm::vec3 tilt;
        int tone;  // 0 rubble, 1 the building's colour, 2 pale dust
    };
    static constexpr Piece kPieces[] = {
        {{0.f, 0.f}, {0.75f, 0.7f}, 0.28f, {0.f, 12.f, 0.f}, 0},
        {{-0.2f, 0.1f}, {0.42f, 0.36f}, 0.75f, {9.f, 22.f, -14.f}, 1},
        {{0.22f, -0.14f}, {0.38f, 0.3f}, 0.6f, {-12.f, -35.f, 8.f}, 0},
        {{0.06f, 0.27f}, {0.3f, 0.26f}, 0.5f, {18.f, 52.f, 11.f}, 2},
        {{-0.12f, -0.3f}, {0.28f, 0.24f}, 0.42f, {-7.f, 71.f, -16.f}, 1},
        {{0.31f, 0.26f}, {0.2f, 0.2f}, 0.36f, {22.f, 8.f, 27.f}, 0},
        {{-0.33f, -0.05f}, {0.18f, 0.3f}, 0.3f, {-20.f, 40.f, 30.f}, 2},
        {{0.05f, -0.02f}, {0.22f, 0.2f}, 1.f, {14.f, -18.f, 20.f}, 1},
    };
    // The building's colour at 60 percent brightness and full opacity, whatever alpha came in.
    const engine::Color building{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.f};
    const engine::Color dust{0.55f, 0.52f, 0.48f, 1.f};
    int i = 0;
    for (const Piece& p : kPieces) {
        // With a height of 5, a piece whose up is 0.75 becomes 2.25 tall. Its centre is set at
        // 0.45 of that, not half, so before tilting its underside lies 5 percent of its height
        // below the ground.
        const float h = height * p.up * 0.6f;
        engine::GameObject* go = Child("Rubble" + std::to_string(i++), heap->transform(),
                                       {p.at.x * size.x, h * 0.45f, p.at.y * size.y});
        go->transform()->SetLocalEulerAngles(p.tilt);
        Block(go, p.tone == 0 ? kRubble : (p.tone == 1 ? building : dust),
              {p.across.x * size.x, h, p.across.y * size.y});
    }
    return heap;
}

DoorController* BuildDoorTemplate(engine::Transform* parent, const glm::vec3& position,
                                  float width) {
    engine::ActivationBatch batch;
    engine::GameObject* go = Child("Door", parent, position);
    KinematicBody(go);
    auto* door = go->AddComponent<DoorController>();
    engine::Transform* t = go->transform();

    // The leaf is an unscaled holder at ground level and the scaled mesh hangs below it, so code
    // that moves the leaf need not deal with the mesh's size.
    engine::GameObject* leaf = Child("DoorLeaf", t, {0.f, 0.f, 0.f});
    engine::GameObject* leafMesh = Child("DoorLeafMesh", leaf->transform(), {0.f, 1.35f, 0.f});
    Block(leafMesh, {0.45f, 0.3f, 0.18f, 1.f}, {width, 2.7f, 0.3f});
    door->visual = leaf->transform();
    engine::GameObject* blocker = Child("DoorBlocker", t, {0.f, 1.35f, 0.f});
    // The blocker is beside the leaf, not under it, so moving the leaf does not move the collider.
    door->physicsCollider = Box(blocker, {width, 2.7f, 0.4f}, false);

    // The door's two triggers differ by tag and lie on opposite sides: DoorUp covers z 0.5 to 3.5
    // and DoorExit z -4 to -2, both clear of the blocker, which ends at 0.2 either way.
    engine::GameObject* up = Child("DoorUp", t, {0.f, 1.f, 2.f});
    up->SetTag("DoorUp");
    Box(up, {width, 2.f, 3.f}, true);
    engine::GameObject* exit = Child("DoorExit", t, {0.f, 1.f, -3.f});
    exit->SetTag("DoorExit");
    Box(exit, {width, 2.f, 2.f}, true);
    return door;
}
