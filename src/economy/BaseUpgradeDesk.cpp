/*
 * Passes the desk's opening and closing on to the shared panel, and does nothing while there is no
 * panel.
 */
#include "economy/BaseUpgradeDesk.h"

#include "economy/BaseUpgradePanel.h"

void BaseUpgradeDesk::OpenPanel() {
    if (BaseUpgradePanel* panel = BaseUpgradePanel::Instance()) panel->Open(baseType);
}

void BaseUpgradeDesk::ClosePanel() {
    if (BaseUpgradePanel* panel = BaseUpgradePanel::Instance()) panel->Close();
}
