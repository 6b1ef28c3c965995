/*
 * Raises the read-outs' initialise event whenever a fade-in of the panel starts.
 */
#include "game/ui/InGamePanel.h"

#include "game/ui/ScreenHooks.h"

void InGamePanel::OnAppearStart() {
    ScreenHooks::OnBattleReadoutsInitialize.Invoke();
}
