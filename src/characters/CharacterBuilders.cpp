/*
 * Assembles game objects in code: characters, ammo boxes, payment coins and the pool list that
 * holds the last two. Each builder opens an activation batch, hangs primitive parts and components
 * on a root, wires their references and closes the batch, so components wake with their fields
 * already filled. MakeCharacter does the whole assembly for both the live character and its
 * inactive template, ending with the CharacterHandler that is given the body, pile, animation
 * front and payment point. Templates are switched off before their batch closes, and
 * BuildStackItemPool gathers the box and coin templates under one holder.
 */
#include "characters/CharacterBuilders.h"

#include <string>

#include "characters/AmmoBoxStackItem.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterIKController.h"
#include "characters/CharacterWarDronePositioning.h"
#include "characters/KorvelCollectAnimation.h"
#include "characters/KorvelDeliverAnimation.h"
#include "characters/PaymentCoin.h"
#include "characters/StackController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/PrimitivePart.h"
#include "engine/visual/ProceduralRig.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

// Takes the colour last, after position and scale, and hands it on ahead of them, the order
// CreatePrimitivePart takes. Positions are local to the given parent.
engine::GameObject* Part(engine::World& world, const char* name, engine::Transform* parent,
                         engine::PrimitiveType shape, glm::vec3 local, glm::vec3 scale,
                         engine::Color color) {
    return engine::CreatePrimitivePart(world, name, parent, shape, color, local, scale);
}

// The characters' animation states, shared by every character: idle, run (its pace from
// "RunSpeed"), the fall and the dance. CharacterAnimationController drives the parameters.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    // Built on the first call and kept in a local static, so every character's animator gets the
    // same object. It is const because a change for one character would show in all of them.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        using engine::AnimationClip;
        using engine::AnimatorParameterType;
        using engine::AnimatorState;
        using engine::AnimatorTransition;
        auto c = std::make_shared<engine::AnimatorController>("Character");
        // States and transitions refer to parameters by name, so a renamed one must change in
        // SpeedBy, If and IfNot too. Run is a Bool because both directions test it: If starts the
        // run and IfNot ends it.
        c->AddParameter("Run", AnimatorParameterType::Bool);
        // Starts at 1 and not 0, so the run clip already has a pace before the first SetRunSpeed
        // call.
        c->AddParameter("RunSpeed", AnimatorParameterType::Float, 1.f);
        c->AddParameter("Dance", AnimatorParameterType::Trigger);
        c->AddParameter("Die", AnimatorParameterType::Trigger);
        c->AddState(AnimatorState("Idle", AnimationClip("CharacterIdle", 2.f, true)));
        // A stride: the left foot lands a quarter in, the right three quarters in.
        c->AddState(AnimatorState("Run", AnimationClip("CharacterRun", 0.7f, true)
                                             .AddEvent("FootHit", 0.25f, 1)
                                             .AddEvent("FootHit", 0.75f, 2))
                        .SpeedBy("RunSpeed"));
        // The fall is the one clip that does not loop; the other three repeat.
        c->AddState(AnimatorState("Die", AnimationClip("CharacterDie", 1.f, false)));
        c->AddState(AnimatorState("Dance", AnimationClip("CharacterDance", 1.2f, true)));
        c->SetEntryState("Idle");
        // Reachable from any state, so a character can fall or dance in the middle of a stride. No
        // transition leads from Die or Dance back to Idle or Run: whoever enters them stays out of
        // the walking cycle.
        c->AddAnyStateTransition(AnimatorTransition::To("Die").If("Die"));
        c->AddAnyStateTransition(AnimatorTransition::To("Dance").If("Dance"));
        // The change between idle and run is blended, a little longer on the way out (0.15) than
        // in (0.1). The any-state transitions above ask for no blend.
        c->AddTransition("Idle", AnimatorTransition::To("Run").If("Run").Blend(0.1f));
        c->AddTransition("Run", AnimatorTransition::To("Idle").IfNot("Run").Blend(0.15f));
        return c;
    }();
    return controller;
}

// A puff of dust where a foot lands on the run: a few soft grey-brown motes that drift up
// and fade.
engine::ParticleSystem* FootDust(engine::World& world, const char* name, engine::Transform* parent,
                                 glm::vec3 local) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalEulerAngles({-90.f, 0.f, 0.f});  // the cone opens upwards
    auto* p = go->AddComponent<engine::ParticleSystem>();
    // With looping, play on awake and the steady rate all off, the system emits nothing by itself.
    // Each time it is played it gives one burst of five motes.
    p->loop = false;
    p->playOnAwake = false;
    p->duration = 0.2f;
    p->burstCount = 5;
    p->rateOverTime = 0.f;
    p->startLifetime = 0.45f;
    p->startSpeed = 0.9f;
    p->startSize = 0.28f;
    p->shapeAngle = 60.f;
    p->startColor = {0.72f, 0.66f, 0.56f, 0.7f};
    p->gravityModifier = 0.05f;
    // Room for six full bursts of five. At normal pace a foot lands once per 0.7 s stride and a
    // mote lives 0.45 s, so one puff is gone before the next; the rest is reserve for faster runs.
    p->maxParticles = 32;
    return p;
}

// The colour of the body capsule; MakeCharacter darkens it to three quarters for the arms. A value
// outside the three kinds falls through the switch to white.
engine::Color BodyColor(CharacterType type) {
    switch (type) {
        case CharacterType::Player:
            return {0.15f, 0.45f, 0.95f};  // blue
        case CharacterType::CarrierAI:
            return {0.2f, 0.75f, 0.35f};  // green
        case CharacterType::ShooterAI:
            return {0.6f, 0.3f, 0.8f};  // purple
    }
    return engine::Color::white();
}

// Becomes the name of the character's root object; a value outside the three kinds gets the plain
// "Character".
const char* CharacterName(CharacterType type) {
    switch (type) {
        case CharacterType::Player:
            return "Player";
        case CharacterType::CarrierAI:
            return "CarrierAI";
        case CharacterType::ShooterAI:
            return "ShooterAI";
    }
    return "Character";
}

// What tells the helpers from the player (bare head, blue) and from each other at a glance:
// a carrier wears a yellow hard hat and an orange safety vest and carries a wooden frame on
// its back; a shooter wears a dark helmet with a red visor and an ammunition belt across the
// chest.
void AddHelperGear(engine::World& world, CharacterType type, engine::Transform* visual) {
    using engine::PrimitiveType;
    // Places are local to the visual root, whose front is +z (the nose and the visor sit there),
    // so negative z is the back. The gear turns with the visual because it hangs under it. A
    // player matches neither branch and gets none.
    if (type == CharacterType::CarrierAI) {
        const engine::Color hat(0.98f, 0.82f, 0.1f);
        Part(world, "HardHat", visual, PrimitiveType::Sphere, {0.f, 1.68f, 0.f},
             {0.46f, 0.24f, 0.46f}, hat);
        Part(world, "HardHatBrim", visual, PrimitiveType::Cylinder, {0.f, 1.64f, 0.04f},
             {0.56f, 0.03f, 0.56f}, hat);
        const engine::Color vest(1.f, 0.45f, 0.05f);
        Part(world, "Vest", visual, PrimitiveType::Cube, {0.f, 0.95f, 0.04f}, {0.64f, 0.42f, 0.52f},
             vest);
        // Lies flat on the vest's front: the vest reaches z 0.04 + 0.26 = 0.30 and the stripe
        // spans 0.30 to 0.32. Move one and the other has to follow, or the stripe sinks in or
        // floats.
        Part(world, "VestStripe", visual, PrimitiveType::Cube, {0.f, 0.9f, 0.31f},
             {0.62f, 0.07f, 0.02f}, {0.9f, 0.95f, 0.9f});
        const engine::Color wood(0.6f, 0.42f, 0.22f);
        // The backpack's rear face is at z -0.44 and the posts span -0.49 to -0.43, so the frame
        // just bites into the pack and shows no gap.
        Part(world, "CarryFrameLeft", visual, PrimitiveType::Cube, {-0.22f, 1.05f, -0.46f},
             {0.06f, 0.9f, 0.06f}, wood);
        Part(world, "CarryFrameRight", visual, PrimitiveType::Cube, {0.22f, 1.05f, -0.46f},
             {0.06f, 0.9f, 0.06f}, wood);
        Part(world, "CarryFrameShelf", visual, PrimitiveType::Cube, {0.f, 0.62f, -0.5f},
             {0.5f, 0.05f, 0.2f}, wood);
    } else if (type == CharacterType::ShooterAI) {
        const engine::Color helmet(0.22f, 0.28f, 0.18f);
        Part(world, "Helmet", visual, PrimitiveType::Sphere, {0.f, 1.62f, -0.02f},
             {0.48f, 0.32f, 0.48f}, helmet);
        Part(world, "Visor", visual, PrimitiveType::Cube, {0.f, 1.55f, 0.2f}, {0.34f, 0.08f, 0.06f},
             {0.9f, 0.12f, 0.1f});
        Part(world, "AmmoBelt", visual, PrimitiveType::Cube, {0.f, 1.f, 0.28f},
             {0.12f, 0.6f, 0.04f}, {0.55f, 0.4f, 0.12f});
        Part(world, "ShoulderPadLeft", visual, PrimitiveType::Cube, {-0.34f, 1.28f, 0.f},
             {0.2f, 0.1f, 0.28f}, helmet);
        Part(world, "ShoulderPadRight", visual, PrimitiveType::Cube, {0.34f, 1.28f, 0.f},
             {0.2f, 0.1f, 0.28f}, helmet);
    }
}

// Builds the full hierarchy and returns the root without touching activation; the caller must have
// a batch open. Physics, payment point and drone slots hang on the root, while everything that
// turns with the character hangs on the visual child.
engine::GameObject* MakeCharacter(engine::World& world, CharacterType type,
                                  engine::Transform* parent) {
    engine::GameObject* root = world.CreateGameObject(CharacterName(type), parent);
    if (type == CharacterType::Player) {
        const int layer = engine::LayerMask::NameToLayer("Player");
        // A negative index means that the project has no such layer; the root then keeps its
        // default one.
        if (layer >= 0) root->SetLayer(layer);
    }
    root->SetTag("Character");
    auto* body = root->AddComponent<engine::Rigidbody>();
    // The character moves in the ground plane only. With rotation frozen, a push cannot tip the
    // body over, and turning is left to the visual child, which CharacterHandler rotates as its
    // rotationRoot.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                         engine::RigidbodyConstraints::FreezePositionY);
    // The capsule is 1.8 high around a centre at 0.9, so it reaches from the root's origin at the
    // feet to just above the head. As a trigger it reports overlaps, which CharacterHandler
    // answers in its OnTrigger methods, and blocks nothing.
    auto* trigger = root->AddComponent<engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.45f);
    trigger->SetHeight(1.8f);
    trigger->SetCenter({0.f, 0.9f, 0.f});

    // The visual root turns; the body does not.
    engine::GameObject* visual = world.CreateGameObject("Visual", root->transform());
    const engine::Color colour = BodyColor(type);
    Part(world, "Body", visual->transform(), engine::PrimitiveType::Capsule, {0.f, 0.75f, 0.f},
         {0.6f, 0.5f, 0.6f}, colour);
    Part(world, "Head", visual->transform(), engine::PrimitiveType::Sphere, {0.f, 1.5f, 0.f},
         glm::vec3(0.42f), {0.96f, 0.8f, 0.66f});
    Part(world, "Nose", visual->transform(), engine::PrimitiveType::Cube, {0.f, 1.5f, 0.22f},
         glm::vec3(0.08f), {0.9f, 0.6f, 0.5f});
    engine::GameObject* pack =
        Part(world, "Backpack", visual->transform(), engine::PrimitiveType::Cube,
             {0.f, 0.9f, -0.34f}, {0.5f, 0.6f, 0.2f}, {0.35f, 0.25f, 0.15f});
    // Limbs for the procedural motion the renderer draws from the animator.
    const engine::Color limb = colour * 0.75f;
    // Arms and legs are kept in variables because the rig below needs their transforms; the other
    // parts are only looked at.
    engine::GameObject* armL = Part(world, "ArmL", visual->transform(), engine::PrimitiveType::Cube,
                                    {-0.36f, 1.0f, 0.f}, {0.13f, 0.55f, 0.13f}, limb);
    engine::GameObject* armR = Part(world, "ArmR", visual->transform(), engine::PrimitiveType::Cube,
                                    {0.36f, 1.0f, 0.f}, {0.13f, 0.55f, 0.13f}, limb);
    engine::GameObject* legL = Part(world, "LegL", visual->transform(), engine::PrimitiveType::Cube,
                                    {-0.14f, 0.3f, 0.f}, {0.16f, 0.6f, 0.18f}, {0.2f, 0.22f, 0.3f});
    engine::GameObject* legR = Part(world, "LegR", visual->transform(), engine::PrimitiveType::Cube,
                                    {0.14f, 0.3f, 0.f}, {0.16f, 0.6f, 0.18f}, {0.2f, 0.22f, 0.3f});
    engine::GameObject* base = world.CreateGameObject("StackBasePoint", visual->transform());
    // Behind the backpack, whose rear face is at z -0.44, and under the visual root, so the pile
    // swings round with the character's back.
    base->transform()->SetLocalPosition({0.f, 1.25f, -0.55f});
    (void)pack;
    AddHelperGear(world, type, visual->transform());

    auto* pile = visual->AddComponent<StackController>();
    pile->stackBasePoint = base->transform();
    // Slightly more than the crate's 0.45 width and 0.28 height in BuildAmmoBoxTemplate, which
    // leaves gaps of 0.05 and 0.04 between boxes. Change the crate size and this has to change
    // with it.
    pile->defaultSpacing = {0.5f, 0.32f};

    engine::GameObject* payFrom = world.CreateGameObject("PaymentStartPoint", root->transform());
    payFrom->transform()->SetLocalPosition({0.f, 1.2f, 0.f});

    auto* animator = visual->AddComponent<engine::Animator>();
    animator->SetController(CharacterController());
    auto* rig = visual->AddComponent<engine::ProceduralRig>();
    rig->SetAnimator(animator);
    // The first entry spells out std::pair because the bare braces after it give the compiler
    // nothing to deduce the element type from.
    for (auto [role, part] : {std::pair{engine::RigRole::LeftArm, armL},
                              {engine::RigRole::RightArm, armR},
                              {engine::RigRole::LeftLeg, legL},
                              {engine::RigRole::RightLeg, legR}}) {
        rig->AddPart(role, part->transform());
    }
    auto* ik = visual->AddComponent<CharacterIKController>();
    ik->animator = animator;
    ik->Parts =
        CharacterIKController::IKParts::HandLeft | CharacterIKController::IKParts::HandRight;
    // The hands' targets: the marker rig, kept out of sight; on a turret they take its handles.
    ik->CreateTargets();
    // Only the renderers are switched off. The marker objects stay in place, since the hands still
    // need their transforms as targets.
    if (engine::Transform* markers = ik->targetParent.get()) {
        for (engine::MeshRenderer* m :
             markers->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            m->visible = false;
        }
    }
    // The dust emitters sit at the legs' x of 0.14 to either side, just above the ground, and
    // under the visual so that they stay below the feet when it turns.
    auto* anim = visual->AddComponent<CharacterAnimationController>();
    anim->animator = animator;
    anim->ikController = ik;
    anim->leftFootParticle =
        FootDust(world, "FootDustLeft", visual->transform(), {-0.14f, 0.05f, 0.f});
    anim->rightFootParticle =
        FootDust(world, "FootDustRight", visual->transform(), {0.14f, 0.05f, 0.f});

    // Added once the parts it refers to exist. The type has to be set before the handler wakes,
    // since Awake uses it to decide whether to register the player; the references filled here
    // spare it the search through the children.
    auto* handler = root->AddComponent<CharacterHandler>();
    handler->characterType = type;
    handler->rigidbody = body;
    handler->rotationRoot = visual->transform();
    handler->stackController = pile;
    handler->animationController = anim;
    handler->paymentStartPoint = payFrom->transform();

    if (type == CharacterType::Player) {
        auto* drones = root->AddComponent<CharacterWarDronePositioning>();
        drones->character = handler;
        // Two mirrored pairs above and behind the root, the second pair wider, higher and further
        // back. They hang on the root, so they do not swing round when the visual turns. Their
        // order here is their order in dronePositions.
        const glm::vec3 slots[] = {
            {-1.2f, 2.6f, -0.6f}, {1.2f, 2.6f, -0.6f}, {-1.8f, 3.f, -1.4f}, {1.8f, 3.f, -1.4f}};
        int i = 0;
        for (const glm::vec3& s : slots) {
            std::string name = "DroneSlot" + std::to_string(i++);
            engine::GameObject* slot = world.CreateGameObject(name, root->transform());
            slot->transform()->SetLocalPosition(s);
            drones->dronePositions.emplace_back(slot->transform());
        }
        handler->dronePositioning = drones;
    }
    return root;
}

}  // namespace

CharacterHandler* BuildCharacter(engine::World& world, CharacterType type,
                                 engine::Transform* parent) {
    // Components wake when the batch closes and not as each is added, so CharacterHandler's Awake
    // finds its type and references in place.
    world.BeginActivationBatch();
    engine::GameObject* root = MakeCharacter(world, type, parent);
    world.EndActivationBatch();
    return root->GetComponent<CharacterHandler>();
}

engine::GameObject* BuildCharacterTemplate(engine::World& world, CharacterType type,
                                           engine::Transform* parent) {
    world.BeginActivationBatch();
    engine::GameObject* root = MakeCharacter(world, type, parent);
    // Switched off before the batch closes, so the template itself does not wake; a template of
    // the Player type would otherwise register itself as the player.
    root->SetActive(false);
    world.EndActivationBatch();
    return root;
}

CharacterHandler* BuildPlayerTemplate(engine::World& world, engine::Transform* parent) {
    // Unlike the other template builders, this one returns a live character that wakes at once.
    return BuildCharacter(world, CharacterType::Player, parent);
}

engine::GameObject* BuildAmmoBoxTemplate(engine::World& world, StackType type,
                                         engine::Transform* parent) {
    world.BeginActivationBatch();
    // A kind without a pool key still gets a readable object name, "Box".
    const std::string key(AmmoBoxPoolKey(type).empty() ? "Box" : AmmoBoxPoolKey(type));
    engine::GameObject* root = world.CreateGameObject(key, parent);
    root->AddComponent<AmmoBoxStackItem>();
    root->AddComponent<KorvelCollectAnimation>();
    root->AddComponent<KorvelDeliverAnimation>();
    const engine::Color c = AmmoBoxColor(type);
    Part(world, "Crate", root->transform(), engine::PrimitiveType::Cube, {0.f, 0.f, 0.f},
         {0.45f, 0.28f, 0.45f}, c);
    // A hundredth wider than the crate on each side (0.47 against 0.45), so the darker band shows
    // on the outside and does not fight with the crate's faces for the same depth.
    Part(world, "Band", root->transform(), engine::PrimitiveType::Cube, {0.f, 0.f, 0.f},
         {0.47f, 0.08f, 0.47f}, {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f});
    root->SetActive(false);
    world.EndActivationBatch();
    return root;
}

engine::GameObject* BuildPaymentCoinTemplate(engine::World& world, engine::Transform* parent) {
    world.BeginActivationBatch();
    engine::GameObject* root = world.CreateGameObject("PaymentCoin", parent);
    root->AddComponent<PaymentCoin>();
    root->AddComponent<KorvelCollectAnimation>();
    // The coin narrows the delivery component's scatter and timing for itself; ammo boxes keep
    // that component's defaults.
    auto* deliver = root->AddComponent<KorvelDeliverAnimation>();
    deliver->horizontalScatterRange = 0.5f;
    deliver->verticalScatterRange = {0.5f, 1.f};
    deliver->animTimeRange = {0.3f, 0.4f};
    Part(world, "Disc", root->transform(), engine::PrimitiveType::Cylinder, {0.f, 0.f, 0.f},
         {0.35f, 0.03f, 0.35f}, {1.f, 0.8f, 0.1f});
    root->SetActive(false);
    world.EndActivationBatch();
    return root;
}

// The box and coin builders open and close batches of their own inside this one, so batches have
// to nest. The outer one also keeps a newly made pool from waking before its list is filled.
ObjectPooler* BuildStackItemPool(engine::World& world, ObjectPooler* pool) {
    world.BeginActivationBatch();
    if (!pool) pool = world.CreateGameObject("ObjectPooler")->AddComponent<ObjectPooler>();
    engine::GameObject* holder = world.CreateGameObject("StackItemTemplates");
    for (StackType t :
         {StackType::Arrow, StackType::Bullet, StackType::Laser, StackType::Resource}) {
        engine::GameObject* tpl = BuildAmmoBoxTemplate(world, t, holder->transform());
        // Entries are appended without a check for earlier ones, so a second call with the same
        // pool would list each kind twice. The pool holds the component, not the object, because
        // callers ask for pooled items by component type.
        pool->ItemsToPool.emplace_back(tpl->GetComponent<AmmoBoxStackItem>());
    }
    engine::GameObject* coin = BuildPaymentCoinTemplate(world, holder->transform());
    pool->ItemsToPool.emplace_back(coin->GetComponent<PaymentCoin>());
    world.EndActivationBatch();
    return pool;
}
