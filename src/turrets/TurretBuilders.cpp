/*
 * Builds complete turrets and the projectile templates for the pool out of primitive parts.
 * BuildTurret hangs everything on one root: fixed parts, trigger, box slots and sign directly on
 * it, and the gun on a shaft that turns, with a recoil node in between that a shot kicks. Order
 * matters there: the shaft and recoil nodes come before the gun, and the gun before the aim line,
 * which hangs from the muzzle that BuildGun returns. BuildProjectileTemplates fills the pool list
 * with one inactive template per projectile type, which the turrets' Shoot methods ask the pool
 * for.
 */
#include "turrets/TurretBuilders.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"
#include "engine/visual/TrailRenderer.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/AimTrajectoryEffect.h"
#include "turrets/ArrowTurretController.h"
#include "turrets/BulletTurretController.h"
#include "turrets/LaserTurretController.h"
#include "turrets/projectiles/ArrowController.h"
#include "turrets/projectiles/BulletController.h"
#include "turrets/projectiles/LaserRayController.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

namespace {

// Makes an empty object that serves only as a marker; the position is local to the parent, so the
// marker moves with it.
engine::Transform* Point(engine::World& world, const char* name, engine::Transform* parent,
                         const glm::vec3& pos) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go->transform();
}

FiringTurret* AddKind(GameObject* root, TurretKind kind) {
    switch (kind) {
        case TurretKind::Arrow:
            return root->AddComponent<ArrowTurretController>();
        case TurretKind::Bullet:
            return root->AddComponent<BulletTurretController>();
        case TurretKind::Laser:
            return root->AddComponent<LaserTurretController>();
    }
    // Reached only by a value outside the enumerators; the caller uses the result unchecked, so a
    // turret is returned in any case.
    return root->AddComponent<BulletTurretController>();
}

const char* KindName(TurretKind kind) {
    switch (kind) {
        case TurretKind::Arrow:
            return "ArrowTurret";
        case TurretKind::Bullet:
            return "BulletTurret";
        case TurretKind::Laser:
            return "LaserTurret";
    }
    return "Turret";
}

::StackType KindStack(TurretKind kind) {
    switch (kind) {
        case TurretKind::Arrow:
            return ::StackType::Arrow;
        case TurretKind::Bullet:
            return ::StackType::Bullet;
        case TurretKind::Laser:
            return ::StackType::Laser;
    }
    // An unknown kind takes no kind of box, although AddKind would still give it a bullet turret.
    return ::StackType::None;
}

// The gun on the shaft; returns the muzzle. The parts face +z (the shaft's forward).
engine::Transform* BuildGun(engine::World& world, TurretKind kind, engine::Transform* recoil,
                            BulletTurretController* bullet) {
    const Color metal(0.32f, 0.34f, 0.38f);
    switch (kind) {
        case TurretKind::Arrow: {
            // A crossbow: a wooden stock, a bow across it and a loaded bolt.
            const Color wood(0.55f, 0.36f, 0.18f);
            // All gun parts hang from the recoil node, so a single tween on that node kicks the
            // whole gun.
            engine::CreatePrimitivePart(world, "Stock", recoil, PrimitiveType::Cube, wood,
                                        {0.f, 0.f, 0.3f}, {0.22f, 0.18f, 1.4f});
            engine::CreatePrimitivePart(world, "BowLeft", recoil, PrimitiveType::Cube, wood,
                                        {-0.45f, 0.f, 0.85f}, {0.8f, 0.1f, 0.1f})
                ->transform()
                ->SetLocalEulerAngles({0.f, -25.f, 0.f});
            engine::CreatePrimitivePart(world, "BowRight", recoil, PrimitiveType::Cube, wood,
                                        {0.45f, 0.f, 0.85f}, {0.8f, 0.1f, 0.1f})
                ->transform()
                ->SetLocalEulerAngles({0.f, 25.f, 0.f});
            engine::CreatePrimitivePart(world, "Bolt", recoil, PrimitiveType::Cube,
                                        Color(0.85f, 0.85f, 0.8f), {0.f, 0.12f, 0.5f},
                                        {0.05f, 0.05f, 1.1f});
            // At the loaded bolt's height of 0.12, so the fired arrow leaves along the line of the
            // bolt on show.
            return Point(world, "ShootPoint", recoil, {0.f, 0.12f, 1.1f});
        }
        case TurretKind::Bullet: {
            // A long barrel on a breech block.
            engine::CreatePrimitivePart(world, "Breech", recoil, PrimitiveType::Cube, metal,
                                        {0.f, 0.f, 0.f}, {0.5f, 0.45f, 0.7f});
            GameObject* barrel = engine::CreatePrimitivePart(
                world, "Barrel", recoil, PrimitiveType::Cylinder, Color(0.18f, 0.18f, 0.2f),
                {0.f, 0.05f, 0.9f}, {0.16f, 0.6f, 0.16f});
            // The cylinder is stretched along its y axis; a pitch of 90 degrees lays it along the
            // shaft's z.
            barrel->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
            engine::Transform* muzzle = Point(world, "ShootPoint", recoil, {0.f, 0.05f, 1.55f});
            // Flame and flash are children of the muzzle, so they follow both the turning and the
            // recoil.
            auto flame = world.CreateGameObject("MuzzleFlame", muzzle)
                             ->AddComponent<engine::ParticleSystem>();
            // No loop, no start on awake and a rate of zero: particles appear only when Shoot
            // calls Emit.
            flame->loop = false;
            flame->playOnAwake = false;
            flame->rateOverTime = 0.f;
            flame->startLifetime = 0.08f;
            flame->startSpeed = 3.f;
            flame->startSize = 0.25f;
            flame->shapeAngle = 15.f;
            flame->startColor = Color(1.f, 0.6f, 0.1f);
            auto flash = world.CreateGameObject("MuzzleFlash", muzzle)
                             ->AddComponent<engine::ParticleSystem>();
            flash->loop = false;
            flash->playOnAwake = false;
            flash->rateOverTime = 0.f;
            flash->startLifetime = 0.05f;
            flash->startSpeed = 0.5f;
            flash->startSize = 0.5f;
            flash->shape = engine::ParticleShape::Sphere;
            flash->startColor = Color(1.f, 0.95f, 0.7f);
            // The pointer is set for this kind only, since the caller gets it from a dynamic_cast;
            // the other cases must not use it.
            bullet->shootParticleFlame = flame;
            bullet->shootParticleFlash = flash;
            // These counts default to 0 in the controller, so they have to be set here for a shot
            // to ask for particles: 6 for the flame, 1 for the flash.
            bullet->shootParticleFlameEmitCount = 6;
            bullet->shootParticleFlashEmitCount = 1;
            return muzzle;
        }
        case TurretKind::Laser: {
            // A squat housing with a glowing lens and two fins.
            engine::CreatePrimitivePart(world, "Housing", recoil, PrimitiveType::Cube,
                                        Color(0.9f, 0.9f, 0.95f), {0.f, 0.f, 0.1f},
                                        {0.6f, 0.5f, 0.8f});
            engine::CreatePrimitivePart(world, "Emitter", recoil, PrimitiveType::Sphere,
                                        Color(0.2f, 1.f, 0.9f), {0.f, 0.f, 0.6f}, glm::vec3(0.35f))
                ->GetComponent<engine::MeshRenderer>()
                ->castShadows = false;
            engine::CreatePrimitivePart(world, "FinLeft", recoil, PrimitiveType::Cube,
                                        Color(0.2f, 0.8f, 0.75f), {-0.38f, 0.f, 0.2f},
                                        {0.08f, 0.4f, 0.6f});
            engine::CreatePrimitivePart(world, "FinRight", recoil, PrimitiveType::Cube,
                                        Color(0.2f, 0.8f, 0.75f), {0.38f, 0.f, 0.2f},
                                        {0.08f, 0.4f, 0.6f});
            // Ahead of the emitter's centre at 0.6 and on the same axis, so the ray starts in
            // front of the lens.
            return Point(world, "ShootPoint", recoil, {0.f, 0.f, 0.8f});
        }
    }
    // For an unknown kind the recoil node itself acts as the muzzle, so ShootPoint is still set.
    return recoil;
}

// A handlebar at the back of the gun: a cross bar, two posts and the grips that a mounted
// character's hands take hold of ("HandleLeft", "HandleRight").
void BuildHandles(engine::World& world, engine::Transform* recoil) {
    const Color dark(0.16f, 0.16f, 0.18f);
    engine::CreatePrimitivePart(world, "HandleBar", recoil, PrimitiveType::Cube, dark,
                                {0.f, 0.12f, -0.38f}, {0.7f, 0.07f, 0.07f});
    // The side mirrors the x offset: -1 puts a post and grip at -0.3, 1 puts them at 0.3. The
    // names follow the same sign.
    for (float side : {-1.f, 1.f}) {
        engine::CreatePrimitivePart(world, side < 0.f ? "HandlePostLeft" : "HandlePostRight",
                                    recoil, PrimitiveType::Cube, dark, {0.3f * side, 0.37f, -0.38f},
                                    {0.06f, 0.5f, 0.06f});
        // Looked up by name for the hands, so renaming a grip here has to be matched wherever the
        // name is used.
        engine::CreatePrimitivePart(world, side < 0.f ? "HandleLeft" : "HandleRight", recoil,
                                    PrimitiveType::Cube, Color(0.75f, 0.3f, 0.12f),
                                    {0.3f * side, 0.62f, -0.38f}, {0.1f, 0.12f, 0.12f});
    }
}

void BuildIndicator(engine::World& world, BaseTurret* turret, engine::Transform* root) {
    // Hung from the root and not the shaft, so the sign stays put while the gun turns.
    // FiringTurret::Start hides it at once.
    GameObject* sign = world.CreateGameObject("InsufficientAmmo", root);
    sign->transform()->SetLocalPosition({0.f, 3.2f, 0.f});
    engine::CreatePrimitivePart(world, "Plate", sign->transform(), PrimitiveType::Cube,
                                Color(0.95f, 0.2f, 0.15f), {0.f, 0.f, 0.f}, {0.7f, 0.7f, 0.08f});
    // Mark and dot sit on the plate's -z side and together form an exclamation mark seen from
    // there.
    engine::CreatePrimitivePart(world, "Mark", sign->transform(), PrimitiveType::Cube,
                                Color::white(), {0.f, 0.08f, -0.06f}, {0.12f, 0.38f, 0.04f});
    engine::CreatePrimitivePart(world, "Dot", sign->transform(), PrimitiveType::Cube,
                                Color::white(), {0.f, -0.22f, -0.06f}, {0.12f, 0.1f, 0.04f});
    // The common parent is handed over, so scaling or hiding it takes the plate, mark and dot
    // along.
    turret->InsufficientAmmoParent = sign->transform();
}

}  // namespace

BaseTurret* BuildTurret(engine::World& world, TurretKind kind, engine::Transform* parent,
                        const glm::vec3& position, const TurretBuildSettings& settings) {
    // Declared first and local, so it lives through every step below and ends only on return, when
    // the turret's fields have been filled.
    engine::ActivationBatch batch;
    GameObject* root = world.CreateGameObject(KindName(kind), parent);
    root->transform()->SetLocalPosition(position);
    FiringTurret* turret = AddKind(root, kind);
    turret->IsAITurret = settings.isAITurret;
    // Keeps the rule of at least one shot per box, which SpendAmmoIfDue divides by; a setting of 0
    // becomes 1.
    turret->AmmoCountPerBox = settings.ammoCountPerBox < 1 ? 1 : settings.ammoCountPerBox;
    turret->PenetrationCount = settings.penetrationCount;
    turret->StackType = KindStack(kind);
    // One field with two meanings. For an AI turret, 5 is the turning rate, about a tenth of the
    // remaining angle in a 0.02 s frame; for a player, 12 is degrees per centimetre, so a 5 cm
    // drag turns the gun 60 degrees.
    turret->RotateSpeed = settings.isAITurret ? 5.f : 12.f;

    // The boarding trigger around the platform; its tag is what a carrying character hands
    // its boxes over at.
    root->SetTag("Turret");
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    // As a trigger the box lets characters walk in and reports them to OnTriggerEnter and
    // OnTriggerExit of the turret on the same object.
    trigger->SetIsTrigger(true);
    trigger->SetCenter({0.f, 1.f, 0.f});
    trigger->SetSize({2.2f, 2.f, 2.2f});

    engine::Transform* rt = root->transform();
    // Platform and pillar are children of the root, so they stay still when the shaft turns.
    engine::CreatePrimitivePart(world, "Platform", rt, PrimitiveType::Cylinder,
                                Color(0.45f, 0.45f, 0.42f), {0.f, 0.2f, 0.f}, {1.8f, 0.2f, 1.8f});
    engine::CreatePrimitivePart(world, "Pillar", rt, PrimitiveType::Cylinder,
                                Color(0.3f, 0.3f, 0.3f), {0.f, 0.55f, 0.f}, {0.35f, 0.3f, 0.35f});

    GameObject* shaft = world.CreateGameObject("Shaft", rt);
    // Low enough that the muzzle sits at a zombie's chest (about 1.2 above the ground).
    shaft->transform()->SetLocalPosition({0.f, 0.85f, 0.f});
    // The seat turns with the shaft but is not under the recoil node, so shots do not shake it.
    engine::CreatePrimitivePart(world, "Seat", shaft->transform(), PrimitiveType::Cube,
                                Color(0.25f, 0.25f, 0.28f), {0.f, 0.f, -0.5f}, {0.7f, 0.15f, 0.6f});
    GameObject* recoil = world.CreateGameObject("Recoil", shaft->transform());
    // Muzzle heights add up from the root: shaft 0.85 plus 0.3 here plus the gun's own offset,
    // which gives 1.27 for the arrow, 1.2 for the bullet and 1.15 for the laser.
    recoil->transform()->SetLocalPosition({0.f, 0.3f, 0.2f});
    turret->Shaft = shaft->transform();
    turret->shootRecoilRoot = recoil->transform();
    // Distance of the kick at the curve's peak; the laser moves less than half as far as the other
    // guns.
    turret->shootRecoilIntensity = kind == TurretKind::Laser ? 0.08f : 0.18f;
    // The curve below peaks at a quarter of this time, so the gun is fully back after 0.03 s and
    // uses the other 0.09 s to return. It ends at 0, which brings the part back to where it
    // started.
    turret->shootRecoilTime = 0.12f;
    // Out and home again.
    turret->shootRecoilCurve = engine::AnimationCurve(
        {{0.f, 0.f, 0.f, 8.f}, {0.25f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
    // The cast gives null for arrow and laser turrets, which is fine because only the bullet
    // branch of BuildGun uses it.
    turret->ShootPoint =
        BuildGun(world, kind, recoil->transform(), dynamic_cast<BulletTurretController*>(turret));
    BuildHandles(world, recoil->transform());

    // A child of the shaft, at the seat's place, so a seated character is carried round by the
    // turning gun. The dismount and carrier points hang from the root, so they stay the same
    // whatever the yaw.
    turret->CharacterMountPoint =
        Point(world, "MountPoint", shaft->transform(), {0.f, 0.1f, -0.5f});
    // On the platform's back edge, still inside the boarding trigger: the player who got
    // off walks on (to the field or back) before the turret takes it on again.
    turret->CharacterDismountPoint = Point(world, "DismountPoint", rt, {0.f, 0.f, -1.3f});
    // Inside the boarding trigger, where a carrier hands its boxes over, beside the box slots.
    turret->CarrierAIStopPoint = Point(world, "CarrierStopPoint", rt, {1.f, 0.f, -1.f});

    // Box slots in a row to the turret's right, behind the wall.
    const int points = settings.ammoPointCount < 1 ? 1 : settings.ammoPointCount;
    // At least one slot is made, so GetAmmoPos has a real place to return. Three slots lie at z
    // -0.6, 0.1 and 0.8, and the index order is the order in which boxes fill a layer.
    for (int i = 0; i < points; ++i) {
        const std::string name = "AmmoPoint" + std::to_string(i);
        turret->AmmoPoints.push_back(
            Point(world, name.c_str(), rt, {1.6f, 0.f, -0.6f + 0.7f * static_cast<float>(i)}));
    }
    // Replaces the default of 2, so a box in the second layer lies 0.6 above its ground slot.
    turret->spawnPointColumnYSpacing = 0.6f;

    // The aim line along the shaft's forward, drawn in the muzzle's space.
    GameObject* aim = world.CreateGameObject("AimLine", turret->ShootPoint.get());
    auto* line = aim->AddComponent<engine::LineRenderer>();
    // With points in the muzzle's space, the line follows turning and recoil and its two points
    // never need to be set again.
    line->useWorldSpace = false;
    line->width = 0.06f;
    line->color = Color(1.f, 1.f, 1.f, 0.6f);
    line->SetPositionCount(2);
    line->SetPosition(0, glm::vec3(0.f));
    // Straight ahead of the muzzle for 12 units.
    line->SetPosition(1, glm::vec3(0.f, 0.f, 12.f));
    line->SetEnabled(false);  // shown only while the player is on this turret
    auto* effect = aim->AddComponent<AimTrajectoryEffect>();
    effect->trajectoryMat = line;
    // Lets SetTrajectoryLineVisible switch the line on at boarding and off at dismounting.
    turret->trajectoryLine = line;

    BuildIndicator(world, turret, rt);
    return turret;
}

void BuildProjectileTemplates(engine::World& world, ObjectPooler& pool) {
    engine::ActivationBatch batch;
    // Templates are children of the pool's own object; PlaceAtShootPoint detaches a projectile
    // before it is fired.
    engine::Transform* parent = pool.transform();

    // Shared finish for the bullet and the arrow. It is generic over the controller type, so a
    // type passed here needs speed, range and trailRenderer fields.
    auto travelling = [&](const char* name, auto* projectile, GameObject* go, float speed,
                          float range, const Color& trailColor) {
        projectile->speed = speed;
        projectile->range = range;
        auto* trail = go->AddComponent<engine::TrailRenderer>();
        trail->time = 0.15f;
        trail->width = 0.08f;
        trail->color = trailColor;
        // The trail starts switched off, so placing the projectile at a muzzle does not draw a
        // streak from its former position.
        trail->emitting = false;
        projectile->trailRenderer = trail;
        go->SetName(name);
        // The template itself must not act in the scene, so it is switched off before it is listed
        // for the pool.
        go->SetActive(false);
        pool.ItemsToPool.emplace_back(projectile);
    };

    GameObject* bulletGo = world.CreateGameObject("BulletController", parent);
    auto* bullet = bulletGo->AddComponent<BulletController>();
    // The capsule is pitched by 90 degrees to lie along z, because the projectile takes over the
    // muzzle's rotation, whose z points forward.
    engine::CreatePrimitivePart(world, "Slug", bulletGo->transform(), PrimitiveType::Capsule,
                                Color(1.f, 0.85f, 0.3f), {0.f, 0.f, 0.f}, {0.08f, 0.08f, 0.08f})
        ->transform()
        ->SetLocalEulerAngles({90.f, 0.f, 0.f});
    travelling("BulletController", bullet, bulletGo, 40.f, 30.f, Color(1.f, 0.8f, 0.3f, 0.8f));

    GameObject* arrowGo = world.CreateGameObject("ArrowController", parent);
    auto* arrow = arrowGo->AddComponent<ArrowController>();
    engine::CreatePrimitivePart(world, "Shaft", arrowGo->transform(), PrimitiveType::Cube,
                                Color(0.6f, 0.42f, 0.2f), {0.f, 0.f, -0.3f}, {0.04f, 0.04f, 0.7f});
    // Pitched like the slug, so the cone lies along the arrow's flight and not upright.
    engine::CreatePrimitivePart(world, "Head", arrowGo->transform(), PrimitiveType::Cone,
                                Color(0.75f, 0.75f, 0.8f), {0.f, 0.f, 0.08f}, {0.1f, 0.16f, 0.1f})
        ->transform()
        ->SetLocalEulerAngles({90.f, 0.f, 0.f});
    travelling("ArrowController", arrow, arrowGo, 30.f, 30.f, Color(0.9f, 0.9f, 0.9f, 0.6f));

    GameObject* rayGo = world.CreateGameObject("LaserRayController", parent);
    auto* ray = rayGo->AddComponent<LaserRayController>();
    // The ray does not go through the shared finish: it has no travel speed or trail, but a line
    // and a fade time instead.
    auto* rayLine = rayGo->AddComponent<engine::LineRenderer>();
    // Points are relative to the ray object, so placing that object at the muzzle aims the whole
    // line. Only their number is set here, not their positions.
    rayLine->useWorldSpace = false;
    rayLine->width = 0.12f;
    rayLine->SetPositionCount(2);
    ray->rayLine = rayLine;
    ray->rayColor = Color(0.2f, 1.f, 0.9f, 1.f);
    ray->range = 30.f;
    ray->fadeTime = 0.5f;
    // Same closing steps as the shared finish, repeated by hand: switch the template off, then
    // list it.
    rayGo->SetActive(false);
    pool.ItemsToPool.emplace_back(ray);
}
