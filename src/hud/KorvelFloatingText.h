// A small text that pops up at a world position, drifts a random distance along a
// direction and fades out, then goes back to the pool ("+5", "MISS").
// The template is a world-space canvas with one label; AddFloatingTextTemplate puts it
// into a pool.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class Label;
class World;
}  // namespace engine
class ObjectPooler;

class KorvelFloatingText : public PoolableObject {
    LW_COMPONENT(KorvelFloatingText)

    engine::Ref<engine::Label> text;
    glm::vec2 moveAmount{0.5f, 1.f};  // smallest and largest drift
    glm::vec3 moveDirection{0.f, 1.f, 0.f};
    glm::vec3 appearDistortion{0.3f, 0.1f, 0.3f};  // largest random start offset per axis
    engine::Ease moveEase = engine::Ease::OutQuad;
    float moveTime = 0.5f;
    float fadeTime = 0.5f;

    static constexpr float PopTime = 0.25f;

    // Shows text at a world position in white (or colour); the text returned, or none when
    // the pool has no floating text.
    static KorvelFloatingText* TextAt(const glm::vec3& position, const std::string& str);
    static KorvelFloatingText* TextAt(const glm::vec3& position, const std::string& str,
                                      const engine::Color& color);

    void CleanUp() override;

private:
    engine::Routine FloatRoutine();
};

// Adds the floating text's template ("KorvelFloatingText") to the pool's templates.
void AddFloatingTextTemplate(engine::World& world, ObjectPooler& pooler);
