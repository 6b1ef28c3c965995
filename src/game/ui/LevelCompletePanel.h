// Shown when the level is won: tap to continue moves on to the next level.
#pragma once

#include "game/ui/TapToContinuePanel.h"

class LevelCompletePanel : public TapToContinuePanel {
    LW_COMPONENT(LevelCompletePanel)
    LevelCompletePanel() = default;

protected:
    void Continue() override;
};
