// The desk that sells the character's upgrades through PlayerUpgradePanel.
#pragma once

#include "economy/UpgradeDesk.h"

class PlayerUpgradeDesk : public UpgradeDesk {
    LW_COMPONENT(PlayerUpgradeDesk)

protected:
    void OpenPanel() override;
    void ClosePanel() override;
};
