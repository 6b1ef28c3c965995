// The end-of-level screens: a tap anywhere ("TapToContinue") reloads the game scene, at most
// once per showing, with the same level (GameOverPanel) or the next one (LevelCompletePanel).
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
}

class TapToContinuePanel : public BasePanel {
public:
    engine::Ref<engine::Button> tapToContinueButton;
    bool isTapToContinueClicked = false;

    void OnTapToContinueClick();

    void Awake() override;
    void OnAppearStart() override;

protected:
    TapToContinuePanel() = default;
    TapToContinuePanel(const TapToContinuePanel& other);
    // The session's reload for this screen.
    virtual void Continue() = 0;

private:
    engine::Subscription tapClick_;
};
