/*
 * While enabled, passes presses of up to three buttons to the static calls of PerfectText; an
 * unset button is skipped.
 */
#include "hud/TestPerfectText.h"

#include "engine/ui/Button.h"
#include "hud/PerfectText.h"

void TestPerfectText::OnEnable() {
    if (engine::Button* b = manualButton.get()) {
        // The word is read at the press, not at subscription.
        manual_ = b->onClick.Subscribe([this] { PerfectText::Show(manualText); });
    }
    if (engine::Button* b = randomButton.get()) {
        random_ = b->onClick.Subscribe([] { PerfectText::Show(""); });
    }
    if (engine::Button* b = incrementalButton.get()) {
        incremental_ = b->onClick.Subscribe([] { PerfectText::ShowIncremental(); });
    }
}

void TestPerfectText::OnDisable() {
    manual_.Reset();
    random_.Reset();
    incremental_.Reset();
}
