/*
 * OpenPanel schedules the pause under a ticket; ClosePanel and OnDisable make that ticket stale
 * and resume time, so either may come before or after the pause has taken hold.
 */
#include "game/ui/UiPausePanel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/session/TimeManager.h"
#include "toolkit/wait/Wait.h"

engine::CanvasGroup* UiPausePanel::group() {
    if (!pausePanelCg) pausePanelCg = GetComponent<engine::CanvasGroup>();
    if (!pausePanelCg) engine::LogError("UiPausePanel " + name() + " has no CanvasGroup");
    return pausePanelCg.get();
}

void UiPausePanel::Start() {
    ClosePanel();
}

void UiPausePanel::OpenPanel() {
    isOpen_ = true;
    const int ticket = ++pauseTicket_;
    if (engine::CanvasGroup* g = group()) {
        // Ends a fade still running the other way, so that two tweens do not write the same alpha.
        engine::Tween::KillByTarget(g);
        g->SetBlocksRaycasts(true);
        engine::Tween::Fade(g, 1.f, OpenFadeTime);
    }
    // The wait may outlast the panel, so the callback checks a Ref instead of using this.
    engine::Ref<UiPausePanel> self(this);
    Wait::JustWait(PauseDelay).OnComplete([self, ticket] {
        UiPausePanel* p = self.get();
        // Open, close and reopen within the delay might take tickets 2, 3 and 4: isOpen_ is true
        // again, but the first wait still holds 2 and does nothing.
        if (p && p->pauseTicket_ == ticket && p->isOpen_) TimeManager::PauseGame();
    });
}

void UiPausePanel::ClosePanel() {
    isOpen_ = false;
    ++pauseTicket_;
    TimeManager::ResumeGame();
    if (engine::CanvasGroup* g = group()) {
        engine::Tween::KillByTarget(g);
        g->SetBlocksRaycasts(false);
        engine::Tween::Fade(g, 0.f, CloseFadeTime);
    }
}

void UiPausePanel::OnDisable() {
    if (!isOpen_) return;
    isOpen_ = false;
    ++pauseTicket_;
    TimeManager::ResumeGame();
    if (engine::CanvasGroup* g = group()) {
        engine::Tween::KillByTarget(g);
        g->SetBlocksRaycasts(false);
        g->SetAlpha(0.f);
    }
}
