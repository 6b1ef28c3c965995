// Physics queries and settings on the current world, for game code:
//   Physics::Raycast(origin, direction, hit, maxDistance, layerMask, triggers)
//   Physics::RaycastNonAlloc(ray, buffer, ...), Physics::OverlapSphereNonAlloc(...)...
//
// Rules shared by every query:
// - layerMask selects the layers seen (all by default); the collision matrix does not apply.
// - Triggers are seen unless `triggers` is Ignore (or UseGlobal while queriesHitTriggers is
//   off; it is on by default).
// - A ray or sphere that starts inside a collider does not hit that collider.
// - Results into a caller's buffer never overflow it: the count returned is at most its
//   size. Ray and sphere casts keep the nearest hits and return them nearest first;
//   RaycastAll is nearest first too. Overlaps keep the first found (in no promised order).
// - Poses are those of the last physics step (see PhysicsWorld.h).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QTI triggers = QTI::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = Infinity, int layerMask = AllLayers,
                               QTI triggers = QTI::UseGlobal);

    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers,
                           QTI triggers = QTI::UseGlobal);
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                  float maxDistance = Infinity, int layerMask = AllLayers,
                                  QTI triggers = QTI::UseGlobal);

    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                     std::span<Collider*> results, int layerMask = AllLayers,
                                     QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             int layerMask = AllLayers,
                                             QTI triggers = QTI::UseGlobal);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  std::span<Collider*> results,
                                  const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static int OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1,
                                      float radius, std::span<Collider*> results,
                                      int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                            QTI triggers = QTI::UseGlobal);

    // The collision matrix of the current world: whether two layers push and touch.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    // Makes transforms moved since the last step visible to queries now.
    static void SyncTransforms();

private:
    static PhysicsWorld* Current(const char* who);
};

}  // namespace engine
