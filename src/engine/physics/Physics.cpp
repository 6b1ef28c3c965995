/*
 * Forwards static query and setting calls to the PhysicsWorld of the current World, which does the
 * searching. Current() looks that world up afresh on each call; without one it logs an error, and
 * the caller returns an empty result or a default. Overlap calls first check their sizes and build
 * a geometry::Shape. The calls that return a vector run a buffer-filling query through Collect,
 * which repeats it with more room until the results fit.
 */
#include "engine/physics/Physics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

Collider* RaycastHit::collider() const {
    return collider_.get();
}

// A hit that holds no collider gives null here and in rigidbody(), so a caller can ask without
// checking collider() first.
Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

// `who` only names the public call in the log. The result is null when no world is current, so
// callers must test it before use.
PhysicsWorld* Physics::Current(const char* who) {
    World* w = World::Current();
    if (!w) {
        LogError(fmt::format("Physics::{}: there is no world", who));
        return nullptr;
    }
    return &w->Service<PhysicsWorld>();
}

namespace {

bool ValidSize(float radius, const char* who) {
    // Written as >= so that NaN, which fails every ordered comparison, is refused along with
    // negative radii. Zero passes: the shape is then a point, or a bare segment for a capsule.
    if (radius >= 0.f && !std::isinf(radius)) return true;
    LogWarning(fmt::format("Physics::{}: radius {} is not a size; nothing is found", who, radius));
    return false;
}

// A growing buffer for the queries that hand back a vector.
template <class T, class Fn>
std::vector<T> Collect(Fn&& fill) {
    // `fill` must write at most the span's size and return how many it wrote. It runs again from
    // the start on each try, so it must not depend on what an earlier try left behind.
    std::vector<T> out(16);
    for (;;) {
        int n = fill(std::span<T>(out));
        // A full buffer may have cut results off, so only a count below the size proves that all
        // were found. Exactly 16 results in the first buffer cause a second run with 64 slots; 15
        // are returned at once.
        if (static_cast<std::size_t>(n) < out.size()) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        out.resize(out.size() * 4);
    }
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QTI triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QTI triggers) {
    // The world's query needs somewhere to write, so the hit goes into a local that is dropped.
    RaycastHit hit;
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QTI triggers) {
    PhysicsWorld* pw = Current("Raycast");
    return pw && pw->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QTI triggers) {
    PhysicsWorld* pw = Current("RaycastAll");
    // The world is fetched once, outside the lambda, so a missing one is logged once and the
    // retries reuse the pointer.
    if (!pw) return {};
    return Collect<RaycastHit>([&](std::span<RaycastHit> buf) {
        return pw->RaycastNonAlloc(ray, buf, maxDistance, layerMask, triggers);
    });
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask, QTI triggers) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QTI triggers) {
    PhysicsWorld* pw = Current("RaycastNonAlloc");
    return pw ? pw->RaycastNonAlloc(ray, results, maxDistance, layerMask, triggers) : 0;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
    PhysicsWorld* pw = Current("SphereCast");
    return pw &&
           pw->SphereCast(Ray(origin, direction), radius, hit, maxDistance, layerMask, triggers);
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, int layerMask, QTI triggers) {
    PhysicsWorld* pw = Current("SphereCastNonAlloc");
    return pw ? pw->SphereCastNonAlloc(ray, radius, results, maxDistance, layerMask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QTI triggers) {
    return Collect<Collider*>([&](std::span<Collider*> buf) {
        // The size check and world lookup sit inside the retried call, but a failure returns 0,
        // which is below the buffer's size, so Collect stops after one try and the message is
        // logged once.
        return OverlapSphereNonAlloc(center, radius, buf, layerMask, triggers);
    });
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                   std::span<Collider*> results, int layerMask, QTI triggers) {
    if (!ValidSize(radius, "OverlapSphere")) return 0;
    PhysicsWorld* pw = Current("OverlapSphere");
    return pw ? pw->OverlapNonAlloc(geometry::Shape::MakeSphere(center, radius), results, layerMask,
                                    triggers)
              : 0;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QTI triggers) {
    return Collect<Collider*>([&](std::span<Collider*> buf) {
        return OverlapBoxNonAlloc(center, halfExtents, buf, orientation, layerMask, triggers);
    });
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                std::span<Collider*> results, const glm::quat& orientation,
                                int layerMask, QTI triggers) {
    // Negative extents count as their size: (-1, 2, 3) is the same box as (1, 2, 3).
    glm::vec3 half = glm::abs(halfExtents);
    // One sum tests all three components, since a NaN or infinity in any of them carries through.
    // With no negative terms left, infinities cannot cancel out.
    if (std::isnan(half.x + half.y + half.z) || std::isinf(half.x + half.y + half.z)) {
        LogWarning("Physics::OverlapBox: the half extents are not a size; nothing is found");
        return 0;
    }
    PhysicsWorld* pw = Current("OverlapBox");
    // mat3_cast yields a pure rotation only from a unit quaternion; any other length would skew or
    // scale the axes. The matrix columns are the box's local x, y and z in world space, as
    // Shape::axes expects.
    glm::mat3 axes = glm::mat3_cast(glm::normalize(orientation));
    return pw ? pw->OverlapNonAlloc(geometry::Shape::MakeBox(center, axes, half), results,
                                    layerMask, triggers)
              : 0;
}

int Physics::OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                    std::span<Collider*> results, int layerMask, QTI triggers) {
    if (!ValidSize(radius, "OverlapCapsule")) return 0;
    PhysicsWorld* pw = Current("OverlapCapsule");
    return pw ? pw->OverlapNonAlloc(geometry::Shape::MakeCapsule(point0, point1, radius), results,
                                    layerMask, triggers)
              : 0;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask, QTI triggers) {
    // One slot is enough for a yes or no: the overlap query skips the exact test for the remaining
    // candidates once the buffer is full.
    Collider* one[1];
    return OverlapSphereNonAlloc(center, radius, one, layerMask, triggers) > 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* pw = Current("IgnoreLayerCollision")) {
        pw->IgnoreLayerCollision(layer1, layer2, ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* pw = Current("GetIgnoreLayerCollision");
    // Without a world the answer is false, the same as PhysicsWorld gives for a layer outside
    // 0..31.
    return pw && pw->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* pw = Current("queriesHitTriggers");
    // With no world to ask, this reports the documented default, on.
    return pw ? pw->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    // The setting lives in the current world, so without one the value is dropped, not kept for a
    // world made later. SetGravity behaves the same way.
    if (PhysicsWorld* pw = Current("SetQueriesHitTriggers")) pw->queriesHitTriggers = on;
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* pw = Current("gravity");
    return pw ? pw->gravity : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (PhysicsWorld* pw = Current("SetGravity")) pw->gravity = g;
}

void Physics::SyncTransforms() {
    // Refreshes the stored shapes from their transforms and rebuilds the grid if it no longer
    // holds. It runs no step, so nothing is pushed and no trigger messages go out.
    if (PhysicsWorld* pw = Current("SyncTransforms")) pw->SyncTransforms();
}

}  // namespace engine
