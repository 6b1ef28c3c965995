// Hides chosen read-outs on demand (for videos and screenshots). Nothing in the game calls the
// checks at run time; a tool or the content code does after setting the flags.
#pragma once

#include "game/settings/OptionalReadout.h"
#include "toolkit/singleton/MonoSingleton.h"

class UiOptions : public MonoSingleton<UiOptions> {
    LW_COMPONENT(UiOptions)

    bool disableLevelText = false;
    bool disableScore = false;
    bool disableMoney = false;
    bool disableDiamond = false;
    bool disableCoin = false;

    // Every score read-out, inactive ones included, shown or hidden by disableScore.
    void CheckScoreUpdaters();
    // The currency read-outs of that currency under this object, inactive ones included.
    void CheckMoneyPanel();
    void CheckDiamondPanel();
    void CheckCoinPanel();
    // Every active level-text read-out, hidden by disableLevelText.
    void CheckLevelText();

private:
    void CheckCurrency(ReadoutKind kind, bool disable);
};
