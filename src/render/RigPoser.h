// The drawn matrices of the world's rigged parts for one frame: each ProceduralRig's pose,
// applied to its parts' world matrices. The renderer looks a mesh's transform up here and
// draws the posed matrix into the same instance batch, so posing adds no draw calls. It
// reads the rigs and their animators and writes nothing back.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace engine {
class RigRegistry;
class Transform;
}  // namespace engine

namespace render {

class RigPoser {
public:
    // Replaces the table with this frame's poses of every rig in `rigs`.
    void Build(const engine::RigRegistry& rigs);
    void Clear();
    bool empty() const { return count_ == 0; }
    int size() const { return static_cast<int>(count_); }
    // The posed world matrix of a rigged part, or null for a part of no rig.
    const glm::mat4* Find(const engine::Transform* part) const;

private:
    void Insert(const engine::Transform* part, const glm::mat4& drawn);
    void Reserve(std::size_t parts);

    // Open addressing on the transform's address; a power-of-two table kept at most half full.
    struct Slot {
        const engine::Transform* key = nullptr;
        uint32_t index = 0;
    };
    std::vector<Slot> slots_;
    std::vector<glm::mat4> matrices_;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

}  // namespace render
