/*
 * Forwards the desk's open and close to the PlayerUpgradePanel instance, doing nothing when there
 * is none.
 */
#include "economy/PlayerUpgradeDesk.h"

#include "economy/PlayerUpgradePanel.h"

void PlayerUpgradeDesk::OpenPanel() {
    if (PlayerUpgradePanel* panel = PlayerUpgradePanel::Instance()) panel->Open();
}

void PlayerUpgradeDesk::ClosePanel() {
    if (PlayerUpgradePanel* panel = PlayerUpgradePanel::Instance()) panel->Close();
}
