/*
 * Creates an object under the given parent, places it in local space and adds a MeshRenderer,
 * whose shape and colour are set afterwards; the object is returned so that callers can build on
 * it.
 */
#include "engine/visual/PrimitivePart.h"

#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"

namespace engine {

GameObject* CreatePrimitivePart(World& world, const char* name, Transform* parent,
                                PrimitiveType shape, const Color& color, const glm::vec3& position,
                                const glm::vec3& scale) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->color = color;
    return go;
}

}  // namespace engine
