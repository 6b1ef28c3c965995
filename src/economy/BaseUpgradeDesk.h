// The desk of one base that sells the base upgrades through BaseUpgradePanel.
#pragma once

#include "economy/UpgradeDesk.h"
#include "game/SharedTypes.h"

class BaseUpgradeDesk : public UpgradeDesk {
    LW_COMPONENT(BaseUpgradeDesk)

    // The desk's base, handed to the panel.
    BaseType baseType = BaseType::None;

protected:
    void OpenPanel() override;
    void ClosePanel() override;
};
