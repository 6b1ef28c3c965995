/*
 * Polls the store's status and turns it into a text and an alpha for the notice.
 */
#include "game/ui/SaveStatusNotice.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/ui/PlayerNoticeTexts.h"

void SaveStatusNotice::Refresh() {
    const engine::SaveStatus status = engine::Prefs::Status();
    const char* text =
        status == engine::SaveStatus::CannotSave      ? notice_texts::kProgressCannotBeSaved
        : status == engine::SaveStatus::OpenElsewhere ? notice_texts::kGameOpenElsewhere
                                                      : "";
    if (engine::Label* l = label.get()) {
        // Refresh runs each frame, so the label is written only when the text differs.
        if (l->text() != text) l->SetText(text);
    }
    // An empty text, the case of any other status, hides the notice.
    if (engine::CanvasGroup* g = group.get()) g->SetAlpha(*text ? 1.f : 0.f);
}
