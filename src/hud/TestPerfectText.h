// A sample panel for the praise banner: buttons that show a fixed word, a random word and
// the next word of the incremental list.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
}

class TestPerfectText : public engine::Component {
    LW_COMPONENT(TestPerfectText)

    engine::Ref<engine::Button> manualButton;
    engine::Ref<engine::Button> randomButton;
    engine::Ref<engine::Button> incrementalButton;
    std::string manualText = "PERFECT!";

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription manual_, random_, incremental_;
};
