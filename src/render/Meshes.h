// Triangle meshes of the built-in shapes (see engine/visual/PrimitiveType.h for their sizes),
// made procedurally. Triangles wind counter-clockwise seen from outside (right-handed).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/visual/PrimitiveType.h"

namespace render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

MeshData BuildPrimitiveMesh(engine::PrimitiveType type);

}  // namespace render
