/*
 * Converts points between world, viewport and screen space, and builds the view and projection
 * matrices. HalfExtents is the shared base of the projection and the conversions, so picking and
 * drawing agree on one view size. The screen forms only scale by the pixel size and hand over to
 * the viewport forms. Enabled cameras sit in one process-wide list, from which main() picks.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Enabled cameras, in the order they were enabled. Refs, so a camera destroyed without its
// OnDisable (it always gets one, but a stale entry must not be a dangling pointer) drops out.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// The limits keep the maths finite: at 180 degrees the half-angle tangent blows up, and a near
// plane at 0 breaks the perspective depth.
constexpr float kMinFov = 0.01f;
constexpr float kMaxFov = 179.f;
constexpr float kMinNear = 1e-4f;

}  // namespace

// One screen for the whole engine: the cameras read the same size that input and the
// interface use, so a resized window cannot leave them out of step.
void Camera::SetScreenSize(int width, int height) {
    // At least one pixel each way, so aspect() does not divide by a zero height set here.
    Screen::SetResolution(std::max(width, 1), std::max(height, 1));
}

int Camera::screenWidth() {
    return Screen::width();
}
int Camera::screenHeight() {
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(screenWidth()) / static_cast<float>(screenHeight());
}

Camera* Camera::main() {
    auto& cameras = EnabledCameras();
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    for (const Ref<Camera>& c : cameras) {
        // With several tagged cameras, the one enabled earliest wins.
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c.get();
    }
    return nullptr;
}

void Camera::OnEnable() {
    EnabledCameras().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& c) { return !c || c == this; });
}

// Half the view's width and height: in world units when orthographic, per unit of depth in
// perspective. A 90 degree field of view gives a half height of tan(45°) = 1, so at depth 5 the
// view reaches 5 up and 5 down.
glm::vec2 Camera::HalfExtents() const {
    if (orthographic) {
        float h = std::max(std::abs(orthographicSize), 1e-4f);
        return {h * aspect(), h};
    }
    float fov = std::clamp(fieldOfView, kMinFov, kMaxFov);
    float h = std::tan(glm::radians(fov) * 0.5f);
    return {h * aspect(), h};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::mat4 camToWorld = TRS(t->position(), t->rotation(), glm::vec3(1.f));
    // Forward is +z in camera space here, while the glm projections look down -z, so z is flipped
    // last: a point 5 ahead ends at z = -5. Scale is left at 1, so a scaled object does not
    // distort the view.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, kMinNear);
    // Far stays beyond near even when the fields are swapped or equal, since the projection
    // divides by their difference.
    float f = std::max(farClipPlane, n + 1e-3f);
    glm::vec2 half = HalfExtents();
    if (orthographic) return glm::ortho(-half.x, half.x, -half.y, half.y, n, f);
    // The arctangent undoes the tangent in HalfExtents and so brings back the clamped field of
    // view.
    return glm::perspective(2.f * std::atan(half.y), aspect(), n, f);
}

// Viewport x and y run from 0 to 1 across the view, and z is the depth along the camera's forward
// axis, negative behind it. In perspective with half width 1, a local point (1, 0, 2) has ndc x =
// 0.5 and lands at (0.75, 0.5, 2).
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    glm::vec2 half = HalfExtents();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {local.x / half.x, local.y / half.y};
    } else {
        // A point in the camera's own plane has no place on the screen; keep it finite.
        float z = std::abs(local.z) < 1e-6f ? (local.z < 0.f ? -1e-6f : 1e-6f) : local.z;
        ndc = {local.x / (z * half.x), local.y / (z * half.y)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

// The inverse of WorldToViewportPoint: (0.75, 0.5, 2) with half width 1 goes back to local (1, 0,
// 2). In perspective, depth 0 puts every viewport point at the camera's position, so callers need
// a real depth.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform* t = transform();
    glm::vec2 half = HalfExtents();
    glm::vec2 ndc{viewport.x * 2.f - 1.f, viewport.y * 2.f - 1.f};
    float z = viewport.z;
    glm::vec3 local = orthographic ? glm::vec3(ndc.x * half.x, ndc.y * half.y, z)
                                   : glm::vec3(ndc.x * half.x * z, ndc.y * half.y * z, z);
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    float n = std::max(nearClipPlane, kMinNear);
    glm::vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, n});
    // Orthographic rays all run parallel to forward. Perspective rays fan out from the camera, so
    // the direction is the near-plane point minus the camera position, which needs the near
    // distance to be above 0.
    glm::vec3 dir =
        orthographic ? transform()->forward() : SafeNormalize(origin - transform()->position());
    return Ray{origin, dir};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()),
                               screen.y / static_cast<float>(pixelHeight())});
}

}  // namespace engine
