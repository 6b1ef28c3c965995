// The rendering camera: lens (perspective field of view or orthographic size, near and far
// planes), the view and projection matrices the renderer draws with, and the mapping between
// world points and screen pixels.
//
// Screen pixels run from (0, 0) at the lower-left corner to (pixelWidth, pixelHeight) at the
// upper right. The camera looks along its transform's forward (+z) with its up as screen up.
// The screen size is engine::Screen's (the app sets it when the window opens or changes;
// headless runs keep the default 1080 x 1920, a phone held upright). SetScreenSize is the
// same as Screen::SetResolution, with sizes below 1 pixel raised to 1.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
    LW_COMPONENT(Camera)

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.f;

    // The screen every camera draws to (engine::Screen). Sizes below 1 pixel are raised to 1.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    int pixelWidth() const { return screenWidth(); }
    int pixelHeight() const { return screenHeight(); }
    float aspect() const;

    // The enabled camera on an active object tagged "MainCamera" (the first found), or null.
    static Camera* main();

    // World to camera space (OpenGL convention: the camera looks down -z).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in pixels; z is the distance in front of the camera along its forward (negative
    // for points behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y from 0 to 1 across the view; z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the pixel, into the scene.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    glm::vec2 HalfExtents() const;
};

}  // namespace engine
