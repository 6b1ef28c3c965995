/*
 * Maps each rigged part's Transform address to the matrix it is drawn with, for one frame. Build
 * sizes the table for all parts first, then works out each rig's pose, turns and root inverse once
 * and inserts its parts' matrices. The matrices sit in a dense array and the hash slots hold an
 * index into it. A pointer from Find is good until the next Build or Clear.
 */
#include "render/RigPoser.h"

#include <algorithm>
#include <glm/matrix.hpp>

#include "engine/scene/Transform.h"
#include "engine/visual/ProceduralRig.h"

namespace render {
namespace {

std::size_t Hash(const engine::Transform* p, unsigned shift) {
    // Fibonacci hashing: the high bits of the product spread neighbouring addresses.
    return static_cast<std::size_t>((reinterpret_cast<uint64_t>(p) * 0x9E3779B97F4A7C15ull) >>
                                    shift);
}

}  // namespace

void RigPoser::Clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    matrices_.clear();
    count_ = 0;
}

void RigPoser::Reserve(std::size_t parts) {
    std::size_t capacity = 16;
    unsigned bits = 4;
    // Nine parts need 18 slots, so they get 32, with bits 5 and shift 59; the shift must match the
    // capacity or Hash would index outside the table.
    while (capacity < parts * 2) {
        capacity *= 2;
        ++bits;
    }
    if (capacity != slots_.size()) {
        slots_.assign(capacity, Slot{});
        shift_ = 64 - bits;
    } else {
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }
    matrices_.clear();
    count_ = 0;
}

void RigPoser::Insert(const engine::Transform* part, const glm::mat4& drawn) {
    const std::size_t mask = slots_.size() - 1;
    // The probe wraps with the mask and ends because at least half the slots stay empty.
    for (std::size_t i = Hash(part, shift_);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == part) {  // a part named twice (or in two rigs): the first pose stands
            return;
        }
        if (!s.key) {
            s.key = part;
            s.index = static_cast<uint32_t>(matrices_.size());
            matrices_.push_back(drawn);
            ++count_;
            return;
        }
    }
}

const glm::mat4* RigPoser::Find(const engine::Transform* part) const {
    // Before the first Reserve there are no slots and the shift is 64, so neither may be used.
    if (count_ == 0 || !part) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(part, shift_);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.key == part) return &matrices_[s.index];
        if (!s.key) return nullptr;
    }
}

void RigPoser::Build(const engine::RigRegistry& registry) {
    std::size_t parts = 0;
    for (const engine::ProceduralRig* rig : registry.rigs().items()) parts += rig->parts().size();
    Reserve(parts);
    if (parts == 0) return;
    for (const engine::ProceduralRig* rig : registry.rigs().items()) {
        const engine::RigPose pose = rig->CurrentPose();
        const engine::RigIkTurns ik = rig->IkTurns(pose);
        const glm::mat4& rootWorld = rig->transform()->localToWorldMatrix();
        const glm::mat4 rootInverse = glm::inverse(rootWorld);
        for (const engine::RigPart& part : rig->parts()) {
            const engine::Transform* t = part.transform.get();
            if (!t) continue;
            Insert(t, rig->DrawnMatrix(part, pose, ik, rootWorld, rootInverse));
        }
    }
}

}  // namespace render
