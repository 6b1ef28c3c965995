// The 3D view and one drawn frame, shared by the window, the off-screen pictures and the page.
#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "render/GameWindow.h"
#include "render/UiRenderer.h"

namespace render {

ViewMatrices DefaultGameplayView(float aspect) {
    const float down = glm::radians(50.f);
    const glm::vec3 forward(0.f, -std::sin(down), std::cos(down));
    const glm::vec3 target(0.f, 0.f, 6.f);  // the yard in front of the player's start
    const glm::vec3 eye = target - forward * 26.f;
    return {glm::lookAtRH(eye, target, glm::vec3(0.f, 1.f, 0.f)),
            glm::perspectiveRH_NO(glm::radians(55.f), std::max(aspect, 0.05f), 0.3f, 400.f)};
}

ViewMatrices GameView(float aspect) {
    if (engine::Camera* cam = engine::Camera::main())
        return {cam->worldToCameraMatrix(), cam->projectionMatrix()};
    return DefaultGameplayView(aspect);
}

void DrawGameFrame(engine::World& world, Renderer& renderer, UiRenderer& ui,
                   const Viewport& viewport) {
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const ViewMatrices m =
        GameView(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    renderer.DrawWorld(world, m.view, m.projection, viewport);
    ui.DrawCanvases(world, m.projection * m.view, viewport);
}

}  // namespace render
