// The screen during play: the battle read-outs, the pause button and the pause panel.
#pragma once

#include "game/ui/BasePanel.h"

class InGamePanel : public BasePanel {
    LW_COMPONENT(InGamePanel)

    // The read-outs initialise themselves (ScreenHooks::OnBattleReadoutsInitialize).
    void OnAppearStart() override;
};
