/*
 * Assembles zombies, their nest and the hit effects from primitives and components, with no model
 * files involved. BuildEnemyForest lays out the nest, then asks the by-type BuildZombieTemplate
 * for one template per type; that overload picks the settings and passes them to the one that does
 * the building. Each zombie's parts are created first and then stored as references in its
 * controller, which relies on them afterwards. Zombie and effect templates are switched off as the
 * last step, while the forest is not.
 */
#include "enemies/EnemyBuilder.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "enemies/BloodParticle.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyHitDustParticle.h"
#include "enemies/EnemyHitWallParticle.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"
#include "engine/visual/ProceduralRig.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using nlohmann::json;

// Looks the name up first, so repeated calls give the same number. Otherwise it claims the first
// unnamed layer from 8 upwards; lower numbers are not handed out here.
int EnemyLayers::EnsureEnemyLayer() {
    int layer = engine::LayerMask::NameToLayer(Enemy);
    if (layer >= 0) return layer;
    for (int i = 8; i < engine::LayerMask::kLayerCount; ++i) {
        if (engine::LayerMask::LayerToName(i).empty() &&
            engine::LayerMask::SetLayerName(i, Enemy)) {
            return i;
        }
    }
    // With no free layer left, zombies land on layer 0 and share it with whatever else uses it.
    return 0;
}

// --- zombie template -----------------------------------------------------------------------

namespace {}  // namespace

EnemyController* BuildZombieTemplate(engine::World& world, const ZombieSettings& s,
                                     engine::Transform* parent) {
    // Declared first so that it lives until the function returns and spans the whole build,
    // including the final SetActive(false).
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject(ToString(s.type), parent);
    root->SetTag(EnemyLayers::EnemyTag);
    root->SetLayer(EnemyLayers::EnsureEnemyLayer());

    auto* rb = root->AddComponent<engine::Rigidbody>();
    // The body can neither rise nor tip over when pushed. Facing is therefore turned on the
    // RotationRoot child, not through the rigid body.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                       engine::RigidbodyConstraints::FreezeRotation);
    // The centre sits at half the height, so the capsule starts at the root's origin. At scale 1.2
    // the height is 2.16 and the centre is at 1.08.
    auto* body = root->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(0.35f * s.scale);
    body->SetHeight(1.8f * s.scale);
    body->SetCenter({0.f, 0.9f * s.scale, 0.f});
    // Wider than the body (0.75 against 0.35 at scale 1), so the sensor touches a target before
    // the body runs into it. EnemyController starts its attack from these trigger contacts.
    auto* sensor = root->AddComponent<engine::SphereCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetRadius(0.75f * s.scale);
    sensor->SetCenter({0.f, 0.9f * s.scale, 0.f});

    // Everything that turns with the zombie hangs below this object. The colliders and the health
    // bar stay on the root's side and keep their orientation.
    GameObject* rotation = world.CreateGameObject("RotationRoot", root->transform());
    GameObject* visual = world.CreateGameObject("Visual", rotation->transform());
    // Scale is applied to the look alone. The colliders and the bar's height multiply by s.scale
    // themselves, so scaling the root as well would count it twice.
    visual->transform()->SetLocalScale(glm::vec3(s.scale));
    engine::Transform* v = visual->transform();
    GameObject* bodyPart =
        engine::CreatePrimitivePart(world, "Body", v, PrimitiveType::Capsule, s.bodyColor,
                                    {0.f, 0.95f, 0.f}, {0.6f, 0.4f, 0.45f});
    GameObject* headPart =
        engine::CreatePrimitivePart(world, "Head", v, PrimitiveType::Sphere, s.headColor,
                                    {0.f, 1.55f, 0.05f}, glm::vec3(0.42f));
    // Arms held out in front, the way these things walk.
    GameObject* armL =
        engine::CreatePrimitivePart(world, "ArmL", v, PrimitiveType::Cube, s.headColor,
                                    {-0.3f, 1.15f, 0.3f}, {0.14f, 0.14f, 0.6f});
    GameObject* armR =
        engine::CreatePrimitivePart(world, "ArmR", v, PrimitiveType::Cube, s.headColor,
                                    {0.3f, 1.15f, 0.3f}, {0.14f, 0.14f, 0.6f});
    GameObject* legL =
        engine::CreatePrimitivePart(world, "LegL", v, PrimitiveType::Cube, s.bodyColor * 0.7f,
                                    {-0.14f, 0.3f, 0.f}, {0.16f, 0.6f, 0.18f});
    GameObject* legR =
        engine::CreatePrimitivePart(world, "LegR", v, PrimitiveType::Cube, s.bodyColor * 0.7f,
                                    {0.14f, 0.3f, 0.f}, {0.16f, 0.6f, 0.18f});
    // Lies just past the front end of the right arm (0.3 + 0.6 / 2 = 0.6). EnemyController::Hit
    // plays the wall hit particles here.
    GameObject* hand = world.CreateGameObject("Hand", v);
    hand->transform()->SetLocalPosition({0.3f, 1.15f, 0.65f});
    // Being under Visual, this point grows with the zombie: at scale 1.2 it is 1.32 above the
    // root.
    GameObject* shootTarget = world.CreateGameObject("ShootTarget", v);
    shootTarget->transform()->SetLocalPosition({0.f, 1.1f, 0.f});

    // The health bar over the head, hidden until the first hit.
    GameObject* canvasGo = world.CreateGameObject("HealthCanvas", root->transform());
    canvasGo->transform()->SetLocalPosition({0.f, 2.2f * s.scale, 0.f});
    // Brings interface units down to world size: the 100 by 14 canvas becomes 1 by 0.14 world
    // units.
    canvasGo->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvasGo->AddComponent<engine::RectTransform>()->SetSizeDelta({100.f, 14.f});
    GameObject* back = world.CreateGameObject("Back", canvasGo->transform());
    back->AddComponent<engine::RectTransform>()->SetSizeDelta({100.f, 14.f});
    back->AddComponent<engine::Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.8f));
    GameObject* fill = world.CreateGameObject("Fill", canvasGo->transform());
    fill->AddComponent<engine::RectTransform>()->SetSizeDelta({96.f, 10.f});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->SetColor(Color(0.85f, 0.15f, 0.1f, 1.f));
    // Needed for SetFillAmount to cut the bar: the controller passes health as a fraction from 0
    // to 1.
    fillImage->SetType(engine::Image::Type::Filled);

    auto* animator = visual->AddComponent<engine::Animator>();
    // The renderer poses the parts from the animator: a shamble scaled by the run speed, the
    // swing of a blow, the fall, the dance.
    auto* rig = visual->AddComponent<engine::ProceduralRig>();
    rig->SetAnimator(animator);
    rig->AddPart(engine::RigRole::Body, bodyPart->transform());
    rig->AddPart(engine::RigRole::Head, headPart->transform());
    rig->AddPart(engine::RigRole::LeftArm, armL->transform());
    rig->AddPart(engine::RigRole::RightArm, armR->transform());
    rig->AddPart(engine::RigRole::LeftLeg, legL->transform());
    rig->AddPart(engine::RigRole::RightLeg, legR->transform());
    animator->SetController(EnemyAnimationController::ZombieController());
    auto* anim = visual->AddComponent<EnemyAnimationController>();
    anim->visualRoot = v;
    anim->animator = animator;

    // The controller does not look its parts up, so a reference left unset here goes unnoticed:
    // its code skips that step or falls back. Without hand, for instance, wall particles appear at
    // the zombie's root.
    auto* enemy = root->AddComponent<EnemyController>();
    enemy->enemyType = s.type;
    enemy->maxHealth = s.maxHealth;
    enemy->moveSpeed = s.moveSpeed;
    enemy->enemyDamageCurve = s.damageCurve;
    enemy->deathTime = s.deathTime;
    enemy->animationController = anim;
    enemy->canvas = canvas;
    enemy->healthImage = fillImage;
    enemy->sensorCollider = sensor;
    enemy->physicsCollider = body;
    enemy->shootTargetPoint = shootTarget->transform();
    enemy->rb = rb;
    enemy->rotationRoot = rotation->transform();
    enemy->hand = hand->transform();
    // Set last because the controller is created after the animation component; the two refer to
    // each other.
    anim->enemyController = enemy;

    root->SetActive(false);
    return enemy;
}

// Uses the first entry of the loaded list with this type. Defaults step in both when loading
// failed and when a good file has no such entry.
EnemyController* BuildZombieTemplate(engine::World& world, EnemyType type,
                                     engine::Transform* parent) {
    // Checked at start-up with the other data files; read once here.
    static const ZombieSettingsLoadResult loaded = LoadZombieSettings();
    if (loaded) {
        for (const ZombieSettings& s : *loaded.zombies) {
            if (s.type == type) return BuildZombieTemplate(world, s, parent);
        }
    } else {
        // The load happens once but this message is logged on every call, so building one nest
        // after a failed load writes it three times.
        engine::LogError("Zombie templates use built-in values: " + loaded.error);
    }
    return BuildZombieTemplate(world, DefaultZombieSettings(type), parent);
}

// --- the nest ------------------------------------------------------------------------------

namespace {
// From 20 m before the spawn line to the trees behind it.
constexpr float kForestEdgeDepth = 32.f;
// With a depth of 32 this centre makes the box run from z = -20 to z = 12 in the nest's space.
constexpr float kForestEdgeCentre = -4.f;
}  // namespace

// Only the root gets the world position; the nest's contents are placed relative to it, so x
// offsets run from -halfWidth to halfWidth around that point.
EnemyForest* BuildEnemyForest(engine::World& world, const glm::vec3& position, int pointCount,
                              float halfWidth, engine::Transform* parent) {
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject("EnemyForest", parent);
    root->transform()->SetPosition(position);
    auto* forest = root->AddComponent<EnemyForest>();

    GameObject* nest = world.CreateGameObject("NestRoot", root->transform());
    forest->nestRoot = nest->transform();
    const Color mound(0.3f, 0.22f, 0.15f, 1.f);
    const Color pine(0.1f, 0.3f, 0.15f, 1.f);
    engine::CreatePrimitivePart(world, "Mound", nest->transform(), PrimitiveType::Cylinder, mound,
                                {0.f, 0.2f, 6.f}, {6.f, 0.2f, 4.f});
    engine::CreatePrimitivePart(world, "Hole", nest->transform(), PrimitiveType::Cylinder,
                                Color(0.05f, 0.04f, 0.03f, 1.f), {0.f, 0.42f, 6.f},
                                {2.5f, 0.02f, 1.6f});
    // Dividing by 6 puts the first and last of the seven pines exactly on the two edges. With
    // halfWidth 12 they stand 4 apart, alternating between z = 9 and z = 11.
    for (int i = 0; i < 7; ++i) {
        const float x = -halfWidth + (2.f * halfWidth) * static_cast<float>(i) / 6.f;
        // A fixed pattern instead of random heights: the remainder runs 0, 1, 2, 0, ... so the
        // pines are 4, 5, 6, 4, 5, 6 and 4 high. Half of h as the y position keeps the foot on the
        // ground.
        const float h = 4.f + static_cast<float>((i * 37) % 3);
        engine::CreatePrimitivePart(world, "Pine", nest->transform(), PrimitiveType::Cone, pine,
                                    {x, h * 0.5f, 9.f + static_cast<float>(i % 2) * 2.f},
                                    {2.2f, h, 2.2f});
    }
    for (int i = 0; i < pointCount; ++i) {
        GameObject* p = world.CreateGameObject("SpawnPoint", nest->transform());
        // Spreads the points evenly with one on each edge: 8 points over a half width of 12 lie
        // about 3.43 apart. A single point goes to the middle, which also avoids dividing by zero.
        // A count of zero leaves spawnPoints empty.
        const float t =
            pointCount > 1 ? static_cast<float>(i) / static_cast<float>(pointCount - 1) : 0.5f;
        p->transform()->SetLocalPosition({-halfWidth + 2.f * halfWidth * t, 0.f, 0.f});
        forest->spawnPoints.emplace_back(p->transform());
    }

    // The forest's edge, tagged "ZombieForest": a player who walks this far out is off the
    // base (its wall bar gives way to the nest's, war drones leave their park to follow). It
    // moves with the nest, so after a fallen wall it covers the new, shorter field's far end.
    GameObject* edge = world.CreateGameObject("ZombieForestEdge", nest->transform());
    edge->SetTag("ZombieForest");
    edge->transform()->SetLocalPosition({0.f, 1.f, kForestEdgeCentre});
    // Kinematic, so that physics does not move the trigger away from the nest it hangs on.
    edge->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* edgeBox = edge->AddComponent<engine::BoxCollider>();
    // Reaches 8 units past the outermost spawn point on either side: a half width of 12 gives a
    // box 40 wide.
    edgeBox->SetSize({2.f * halfWidth + 16.f, 2.f, kForestEdgeDepth});
    edgeBox->SetIsTrigger(true);

    // Kept beside NestRoot, not under it, so moving the nest leaves the templates where they are.
    GameObject* templates = world.CreateGameObject("ZombieTemplates", root->transform());
    // The order matters to anyone who indexes enemyTemplates: 0 is ZombieA, 1 is ZombieB, 2 is
    // ZombieC.
    for (EnemyType t : {EnemyType::ZombieA, EnemyType::ZombieB, EnemyType::ZombieC}) {
        forest->enemyTemplates.emplace_back(BuildZombieTemplate(world, t, templates->transform()));
    }
    return forest;
}

// --- hit effects ---------------------------------------------------------------------------

namespace {

// Sets up a one-shot effect: nothing flows over time, the burst alone emits, and maxParticles
// equals the burst so that it fits whole. With playOnAwake off, the owner has to start it.
engine::ParticleSystem* Burst(GameObject* go, const Color& color, int count, float speed,
                              float size, float gravity) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.f;
    ps->burstCount = count;
    ps->startColor = color;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = 0.8f;
    ps->gravityModifier = gravity;
    ps->maxParticles = count;
    return ps;
}

}  // namespace

// The result lists blood, wall and dust in that order. Each effect component gets its particle
// system before its object is switched off.
std::vector<GameObject*> BuildHitParticleTemplates(engine::World& world,
                                                   engine::Transform* parent) {
    engine::ActivationBatch batch;
    std::vector<GameObject*> out;

    GameObject* blood = world.CreateGameObject("BloodParticle", parent);
    auto* b = blood->AddComponent<BloodParticle>();
    // Blood keeps its particle system on a child that BloodParticle can reach as visual; the other
    // two effects carry theirs on the root object.
    GameObject* bloodVisual = world.CreateGameObject("Visual", blood->transform());
    b->visual = bloodVisual->transform();
    b->particle = Burst(bloodVisual, Color(0.6f, 0.02f, 0.02f, 1.f), 14, 3.f, 0.12f, 1.f);
    out.push_back(blood);

    GameObject* wall = world.CreateGameObject("EnemyHitWallParticle", parent);
    auto* w = wall->AddComponent<EnemyHitWallParticle>();
    w->particle = Burst(wall, Color(0.55f, 0.4f, 0.25f, 1.f), 10, 4.f, 0.15f, 1.5f);
    w->particle->shape = engine::ParticleShape::Sphere;
    out.push_back(wall);

    GameObject* dust = world.CreateGameObject("EnemyHitDustParticle", parent);
    auto* d = dust->AddComponent<EnemyHitDustParticle>();
    // Slightly negative gravity makes the dust drift upwards, whereas blood and wall splinters
    // fall. Fewer, larger and slower particles give a puff instead of a spray.
    d->particle = Burst(dust, Color(0.75f, 0.72f, 0.65f, 0.6f), 8, 1.f, 0.5f, -0.05f);
    d->particle->shape = engine::ParticleShape::Sphere;
    out.push_back(dust);

    for (GameObject* go : out) go->SetActive(false);
    return out;
}
