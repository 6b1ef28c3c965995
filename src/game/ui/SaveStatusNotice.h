// A line of text at the top of the screen while the player's progress is not being saved:
// the store refuses writes, or another copy of the game owns the data folder. Hidden while
// saving works; it follows the store's state every frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
class CanvasGroup;
}  // namespace engine

class SaveStatusNotice : public engine::Component {
    LW_COMPONENT(SaveStatusNotice)

    engine::Ref<engine::Label> label;
    engine::Ref<engine::CanvasGroup> group;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    // Shows the text for the store's state, or hides the notice.
    void Refresh();
};
