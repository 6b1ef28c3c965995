// Shown when the player has died: tap to continue plays the same level again.
#pragma once

#include "game/ui/TapToContinuePanel.h"

class GameOverPanel : public TapToContinuePanel {
    LW_COMPONENT(GameOverPanel)
    GameOverPanel() = default;

protected:
    void Continue() override;
};
