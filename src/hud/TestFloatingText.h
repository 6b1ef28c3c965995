// A sample button that shows a floating text at a test point.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class TestFloatingText : public engine::Component {
    LW_COMPONENT(TestFloatingText)

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Transform> testPoint;  // own object when unset
    std::string text = "+1";
    engine::Color color = engine::Color::white();

    void OnEnable() override;
    void OnDisable() override { click_.Reset(); }

private:
    engine::Subscription click_;
};
