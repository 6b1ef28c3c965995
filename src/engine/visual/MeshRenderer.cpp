/*
 * Names the primitive shapes and keeps a mesh renderer listed in the world's VisualRegistry while
 * it is enabled, using one slot for both adding and removing.
 */
#include "engine/visual/MeshRenderer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Cone:
            return "Cone";
    }
    // Reached only by a value outside the enumerators, such as one cast from a bad integer.
    return "Unknown";
}

void MeshRenderer::OnEnable() {
    gameObject()->world()->Service<VisualRegistry>().meshes().Add(this, visualSlot_);
}

void MeshRenderer::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<VisualRegistry>()) {
        r->meshes().Remove(visualSlot_);
    }
}

}  // namespace engine
