/*
 * Turns the object after each frame's updates by building a rotation from its position and the
 * main camera's.
 */
#include "toolkit/visual/Billboard.h"

#include "engine/camera/Camera.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Transform.h"

void Billboard::LateUpdate() {
    Face();
}

bool Billboard::Face() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Transform* self = transform();
    const glm::vec3 toCamera =
        engine::SafeNormalize(cam->transform()->position() - self->position());
    if (toCamera == glm::vec3(0.f)) return true;  // on the camera: no direction to face
    // The direction is negated, so the forward axis points away from the camera.
    glm::vec3 euler = engine::EulerAngles(engine::LookRotation(-toCamera, engine::kUp));
    // Replaces the yaw alone; pitch still follows the direction to the camera.
    if (noRotateY) euler.y = cam->transform()->eulerAngles().y;
    self->SetEulerAngles(euler);
    return true;
}
