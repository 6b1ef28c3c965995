/*
 * Hands out pooled ammunition boxes and builds the factory they come from. Both GetAmmo methods go
 * through TakeBox, which places the box at the create point, or at the factory itself when there
 * is none. BuildAmmoFactory puts the building together from plain shapes, a solid block, two
 * marker points and a tagged trigger, all placed relative to the root, and links the points to the
 * component.
 */
#include "bases/AmmoFactory.h"

#include "characters/AmmoBoxStackItem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

AmmoBoxStackItem* TakeBox(StackType type, engine::Transform* createPoint,
                          engine::Transform* fallback) {
    // The pool may have no box to give; the null is passed on, so callers of GetAmmo must be ready
    // for it.
    AmmoBoxStackItem* box = ObjectPooler::GetPooledObject<AmmoBoxStackItem>(AmmoBoxPoolKey(type));
    if (!box) return nullptr;
    engine::Transform* at = createPoint ? createPoint : fallback;
    box->transform()->SetPositionAndRotation(at->position(), at->rotation());
    // A pooled box can come back with the scale of its last use, so it is set to full size again.
    box->transform()->SetLocalScale(glm::vec3(1.f));
    return box;
}

}  // namespace

AmmoBoxStackItem* AmmoFactory::GetAmmo() {
    // Refused before the pool is asked. The leading "::" is needed because the method StackType()
    // hides the enum's name inside the class.
    if (stackType == ::StackType::None || stackType == ::StackType::Resource) return nullptr;
    return TakeBox(stackType, stackCreatePoint.get(), transform());
}

AmmoBoxStackItem* ResourceFactory::GetAmmo() {
    return TakeBox(::StackType::Resource, stackCreatePoint.get(), transform());
}

AmmoFactory* BuildAmmoFactory(engine::World& world, StackType type, const glm::vec3& position,
                              engine::Transform* parent) {
    // Has to be matched by EndActivationBatch at the end; an early return added in between would
    // leave the batch open.
    world.BeginActivationBatch();
    const std::string kind = ToString(type);
    engine::GameObject* root = world.CreateGameObject(kind + "Factory", parent);
    root->transform()->SetPosition(position);
    auto* factory = root->AddComponent<AmmoFactory>();
    factory->stackType = type;

    const engine::Color tint = AmmoBoxColor(type);
    // Adds only something to look at: a part has a mesh and no collider, so what blocks or
    // triggers is built separately.
    auto part = [&](const char* name, engine::PrimitiveType shape, glm::vec3 local, glm::vec3 scale,
                    engine::Color color) {
        engine::GameObject* go = world.CreateGameObject(name, root->transform());
        go->transform()->SetLocalPosition(local);
        go->transform()->SetLocalScale(scale);
        auto* mesh = go->AddComponent<engine::MeshRenderer>();
        mesh->shape = shape;
        mesh->color = color;
        return go;
    };
    part("Shed", engine::PrimitiveType::Cube, {0.f, 1.f, 0.5f}, {2.4f, 2.f, 2.f},
         engine::Color(0.55f, 0.57f, 0.6f));
    // The shed is solid: characters walk round it to the pad, not through it.
    engine::GameObject* block = world.CreateGameObject("ShedBlock", root->transform());
    // Same centre and size as the Shed part, x from -1.2 to 1.2 and z from -0.5 to 1.5. Change
    // both together, or characters will bump into air or walk into the wall.
    block->transform()->SetLocalPosition({0.f, 1.f, 0.5f});
    block->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    block->AddComponent<engine::BoxCollider>()->SetSize({2.4f, 2.f, 2.f});
    part("Roof", engine::PrimitiveType::Cube, {0.f, 2.1f, 0.5f}, {2.6f, 0.2f, 2.2f}, tint);
    part("Chute", engine::PrimitiveType::Cube, {0.f, 0.6f, -0.7f}, {1.f, 0.1f, 0.8f},
         engine::Color(0.3f, 0.3f, 0.32f));
    part("Sign", engine::PrimitiveType::Cube, {0.f, 1.4f, -0.52f}, {0.6f, 0.4f, 0.05f}, tint);

    engine::GameObject* create = world.CreateGameObject("StackCreatePoint", root->transform());
    // The chute's top is at 0.6 + 0.05 = 0.65, so boxes appear 0.15 above it.
    create->transform()->SetLocalPosition({0.f, 0.8f, -0.8f});
    factory->stackCreatePoint = create->transform();

    engine::GameObject* stop = world.CreateGameObject("CarrierAIStopPoint", root->transform());
    // Lies in the middle of the trigger below, so a carrier that stops here stands inside it. Move
    // the two together.
    stop->transform()->SetLocalPosition({0.f, 0.f, -1.8f});
    factory->CarrierAIStopPoint = stop->transform();

    engine::GameObject* area = world.CreateGameObject("AmmoFactoryArea", root->transform());
    // The tag is on this child while the AmmoFactory component is on the root, so code that meets
    // the trigger has to look upwards for the factory.
    area->SetTag("AmmoFactory");
    area->transform()->SetLocalPosition({0.f, 0.5f, -1.8f});
    auto* trigger = area->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // Reaches from z = -2.6 to -1, which leaves half a metre to the shed's front at -0.5. The Pad
    // part draws the same 2.4 by 1.6 area on the ground.
    trigger->SetSize({2.4f, 1.f, 1.6f});
    part("Pad", engine::PrimitiveType::Cube, {0.f, 0.01f, -1.8f}, {2.4f, 0.02f, 1.6f},
         engine::Color(tint.r, tint.g, tint.b, 0.5f));
    world.EndActivationBatch();
    // The status reference is still empty here; BotView::FactoryOf treats such a factory as
    // standing.
    return factory;
}
