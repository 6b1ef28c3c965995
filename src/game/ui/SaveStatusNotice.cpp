#include "game/ui/SaveStatusNotice.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/text/GameTexts.h"

void SaveStatusNotice::Refresh() {
    const engine::SaveStatus status = engine::Prefs::Status();
    const char* key = status == engine::SaveStatus::CannotSave      ? "notice.cannot_save"
                      : status == engine::SaveStatus::OpenElsewhere ? "notice.open_elsewhere"
                                                                    : nullptr;
    const std::string text = key ? GameTexts::Get(key) : std::string();
    if (engine::Label* l = label.get()) {
        if (l->text() != text) l->SetText(text);
    }
    if (engine::CanvasGroup* g = group.get()) g->SetAlpha(key ? 1.f : 0.f);
}
