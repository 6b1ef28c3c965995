/*
 * Switches read-out objects on or off to match the disable flags. A check reads its flag when it
 * is called and keeps nothing, so a changed flag shows only after the matching check has run; the
 * three currency checks share CheckCurrency.
 */
#include "game/settings/UiOptions.h"

#include "engine/scene/GameObject.h"
#include "game/score/ScoreUpdater.h"

void UiOptions::CheckScoreUpdaters() {
    for (ScoreUpdater* s : gameObject()->world()->FindObjectsOfType<ScoreUpdater>(true)) {
        s->gameObject()->SetActive(!disableScore);
    }
}

void UiOptions::CheckCurrency(ReadoutKind kind, bool disable) {
    for (OptionalReadout* r : gameObject()->GetComponentsInChildren<OptionalReadout>(true)) {
        if (r->readoutKind() != kind) continue;
        // OptionalReadout is not used to reach the game object directly: the cast goes over to the
        // component side of the same object, and a read-out that is no component is passed over.
        if (auto* c = dynamic_cast<engine::Component*>(r)) c->gameObject()->SetActive(!disable);
    }
}

void UiOptions::CheckMoneyPanel() {
    CheckCurrency(ReadoutKind::Money, disableMoney);
}
void UiOptions::CheckDiamondPanel() {
    CheckCurrency(ReadoutKind::Diamond, disableDiamond);
}
void UiOptions::CheckCoinPanel() {
    CheckCurrency(ReadoutKind::Coin, disableCoin);
}

void UiOptions::CheckLevelText() {
    for (OptionalReadout* r : gameObject()->world()->FindObjectsOfType<OptionalReadout>(false)) {
        if (r->readoutKind() != ReadoutKind::LevelText) continue;
        if (auto* c = dynamic_cast<engine::Component*>(r))
            c->gameObject()->SetActive(!disableLevelText);
    }
}
