// Conversions between the world, the screen and the canvas that the currency flights need:
// a world point's place on the canvas, a canvas point's place in the world at a depth, and
// putting an interface element at a canvas point. The rendering camera is Camera::main().
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace canvas_points {

// The canvas point (root canvas units) of a world point; none without a main camera.
std::optional<glm::vec2> WorldToCanvas(const engine::Canvas& canvas, const glm::vec3& world);
// The world point under a canvas point, `depth` in front of the main camera; none without one.
std::optional<glm::vec3> CanvasToWorld(const engine::Canvas& canvas, const glm::vec2& point,
                                       float depth);
// The canvas point of an element's pivot.
glm::vec2 PivotPoint(const engine::RectTransform& rt);
// The anchored position that puts `rt`'s pivot on a canvas point, once its anchors sit at
// its parent's lower-left corner (see AnchorToParentCorner).
glm::vec2 AnchoredPositionFor(const engine::RectTransform& rt, const glm::vec2& canvasPoint);
void AnchorToParentCorner(engine::RectTransform& rt);

}  // namespace canvas_points
