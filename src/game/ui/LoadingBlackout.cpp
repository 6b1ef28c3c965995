/*
 * Covers and uncovers the screen by fading one CanvasGroup, while the title image grows and
 * shrinks by a tween of its own. FadeIn and FadeOut first stop both tweens, then either set the
 * end state at once or start new ones and run the caller's callback on completion. Touches are
 * blocked from the start of a fade-in until a fade-out has finished.
 */
#include "game/ui/LoadingBlackout.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/settings/SettingsManager.h"
#include "game/ui/ScreenHooks.h"

namespace {
constexpr float kTitleTime = 0.2f;

// The callback lives on the heap so the tween's own callback stays small.
engine::TweenCallback Then(std::function<void()> callback) {
    // The returned callback holds just a shared pointer, whatever the caller's function captures.
    // An empty function is accepted and skipped.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    return [shared] {
        if (*shared) (*shared)();
    };
}
}  // namespace

engine::CanvasGroup* LoadingBlackout::cg() {
    if (!_cg) {
        _cg = GetComponent<engine::CanvasGroup>();
        if (!_cg) {
            engine::LogWarning("LoadingBlackout " + name() + " has no CanvasGroup; adding one");
            _cg = gameObject()->AddComponent<engine::CanvasGroup>();
        }
    }
    return _cg.get();
}

void LoadingBlackout::Awake() {
    engine::CanvasGroup* group = cg();
    group->SetAlpha(1.f);  // the game starts covered
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    // A hook set by a tool wins; in the game the settings manager answers.
    if (engine::Label* v = versionTmp.get()) {
        v->SetText(ScreenHooks::versionText ? ScreenHooks::versionText()
                                            : SettingsManager::Version());
    }
    if (engine::GameObject* dev = devModeTmp.get()) {
        dev->SetActive(ScreenHooks::devMode ? ScreenHooks::devMode() : SettingsManager::DevMode());
    }
}

void LoadingBlackout::OnDestroy() {
    StopFades();
}

void LoadingBlackout::StopFades() {
    // Uses the stored reference and not cg(), which could add a component to an object that is
    // being destroyed. The title tween has the transform as its target, so it needs a kill of its
    // own.
    if (_cg) engine::Tween::KillByTarget(_cg.get());
    if (engine::Image* title = titleImage.get()) engine::Tween::KillByTarget(title->transform());
}

void LoadingBlackout::FadeIn(std::function<void()> callback, bool instant) {
    StopFades();
    engine::CanvasGroup* group = cg();
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    if (instant) {
        group->SetAlpha(1.f);
        // An instant change calls back before FadeIn returns, so the caller must be ready for it
        // at that point.
        if (callback) callback();
        return;
    }
    if (engine::Image* title = titleImage.get()) {
        // Reset to nothing first, so the title grows from zero even if an earlier shrink was
        // stopped halfway.
        title->transform()->SetLocalScale(glm::vec3(0.f));
        engine::Tween::Scale(title->transform(), 1.f, kTitleTime);
    }
    engine::Tween::Fade(group, 1.f, fadeTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete(Then(std::move(callback)));
}

void LoadingBlackout::FadeOut(std::function<void()> callback, bool instant) {
    StopFades();
    engine::CanvasGroup* group = cg();
    if (instant) {
        group->SetAlpha(0.f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        if (callback) callback();
        return;
    }
    if (engine::Image* title = titleImage.get()) {
        // The title starts to shrink 0.1 s before the cover fades. With a duration of 1 it shrinks
        // from 0.9 s to 1.1 s, while the cover fades from 1.0 s to 1.5 s. The max keeps the delay
        // from going negative when duration is below 0.1.
        engine::Tween::Scale(title->transform(), 0.f, kTitleTime)
            .SetDelay(std::max(duration - 0.1f, 0.f));
    }
    engine::Ref<engine::CanvasGroup> ref(group);
    auto done = std::make_shared<std::function<void()>>(std::move(callback));
    engine::Tween::Fade(group, 0.f, fadeTime)
        .SetEase(engine::Ease::Linear)
        .SetDelay(duration)
        .OnComplete([ref, done] {
            // The group is checked again because it may be gone by the time the fade ends; the
            // caller's callback runs either way.
            if (engine::CanvasGroup* g = ref.get()) {
                g->SetBlocksRaycasts(false);
                g->SetInteractable(false);
            }
            if (*done) (*done)();
        });
}
