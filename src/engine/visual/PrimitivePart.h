// The one-liner every procedural template is built from: a named child object showing a
// primitive shape in a colour, at a local position and scale.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/visual/PrimitiveType.h"

namespace engine {

class GameObject;
class Transform;
class World;

GameObject* CreatePrimitivePart(World& world, const char* name, Transform* parent,
                                PrimitiveType shape, const Color& color, const glm::vec3& position,
                                const glm::vec3& scale);

}  // namespace engine
