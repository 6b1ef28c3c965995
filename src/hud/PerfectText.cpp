/*
 * Runs the praise banner as a singleton whose static calls do nothing when no instance exists. A
 * call picks a word, writes it to both the text and its glow copy, and then AnimateText restarts
 * one coroutine that plays the slide, the flare and the closing. Tweens started by that coroutine
 * share MoveTweenId, so a restart or the object's destruction can kill them together. The
 * coroutine doesn't draw the glow itself: it sets alpha and scale on PerfectTextGlow, which
 * applies them in its own update. The position in the incremental list lasts between calls and
 * goes back to zero when a game scene loads.
 */
#include "hud/PerfectText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ParticleSystem.h"
#include "game/session/GameManager.h"
#include "hud/PerfectTextGlow.h"
#include "toolkit/math/EaseHelper.h"

namespace {

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool PerfectTextIsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void PerfectText::Awake() {
    MonoSingleton<PerfectText>::Awake();
    sceneLoadSubscription_ =
        GameManager::OnGameSceneLoad.Subscribe([this] { SetIncrementNumber(0); });
}

void PerfectText::OnDestroy() {
    engine::Tween::KillById(MoveTweenId);
}

void PerfectText::Show(const std::string& str) {
    PerfectText* self = Instance();
    if (!self) return;
    if (engine::GameObject* b = self->banner.get()) b->SetActive(true);
    self->SetRandomText(str);
    self->AnimateText();
}

void PerfectText::ShowIncremental() {
    if (PerfectText* self = Instance()) self->ShowIncrementalHere();
}

void PerfectText::ShowIncrementalHere() {
    if (data.incrementalPool.empty()) {
        engine::LogWarning("PerfectText: the incremental list is empty, nothing to show");
        return;
    }
    if (_incrementNumber < 0) return;
    SetIncrementalText();
    // Advances after the word is set, so the number names the next word to show. With four words
    // the calls show indices 0, 1, 2, 3, 3 and so on.
    SetIncrementNumber(_incrementNumber + 1);
    AnimateText();
}

void PerfectText::ResetIncrement() {
    if (PerfectText* self = Instance()) self->SetIncrementNumber(0);
}

void PerfectText::SetIncrementNumber(int value) {
    const int length = IncremantalPoolLength();
    if (value <= 0) {
        _incrementNumber = 0;
    } else if (value < length) {
        _incrementNumber = value;
    } else {
        // With an empty list a positive value stores -1 here, which ShowIncrementalHere and
        // SetIncrementalText both refuse to use as an index.
        _incrementNumber = length - 1;
    }
}

void PerfectText::SetRandomText(const std::string& str) {
    if (!PerfectTextIsBlank(str)) {
        UpdateText(str);
        return;
    }
    if (data.randomPool.empty()) {
        engine::LogWarning("PerfectText: no text given and the random pool is empty");
        UpdateText(str);
        return;
    }
    const int last = static_cast<int>(data.randomPool.size()) - 1;
    UpdateText(data.randomPool[static_cast<std::size_t>(engine::Random::Range(0, last + 1))]);
}

void PerfectText::SetIncrementalText() {
    if (_incrementNumber < 0 || _incrementNumber >= IncremantalPoolLength()) return;
    UpdateText(data.incrementalPool[static_cast<std::size_t>(_incrementNumber)]);
}

void PerfectText::UpdateText(const std::string& str) {
    if (engine::Label* l = text.get()) l->SetText(str);
    if (engine::Label* l = glowText.get()) l->SetText(str);
}

void PerfectText::AnimateText() {
    // The old coroutine must stop before a new one starts, or its last step would hide the banner
    // in the middle of the new showing. Its tweens run separately from it and have to be killed by
    // id.
    if (currentRoutine) StopCoroutine(currentRoutine);
    engine::Tween::KillById(MoveTweenId);
    if (engine::GameObject* b = banner.get()) b->SetActive(true);
    currentRoutine = StartCoroutine(ShowRoutine());
}

void PerfectText::SetGlow(float alpha, float scale) {
    if (PerfectTextGlow* g = glow.get()) {
        g->Color.a = alpha;
        g->Scale = scale;
    }
}

engine::Routine PerfectText::ShowRoutine() {
    if (engine::GameObject* slash = slashParticle.get()) {
        for (engine::ParticleSystem* ps :
             slash->GetComponentsInChildren<engine::ParticleSystem>()) {
            ps->Play();
        }
    }
    engine::RectTransform* group = textGroup.get();
    engine::RectTransform* from = startPoint.get();
    engine::RectTransform* to = endPoint.get();
    if (group && from) group->SetAnchoredPosition(from->anchoredPosition());
    SetGlow(0.f, minGlowScale);
    if (engine::Image* bg = background.get()) {
        // Opens from whatever height the strip has now, so a restart halfway through continues
        // from there.
        engine::Tween::ScaleY(bg->transform(), 1.f, backgroundFadeTime)
            .SetEase(engine::Ease::OutExpo)
            .SetId(MoveTweenId);
    }
    if (group && from && to) {
        // The tween can outlive the group, so the callback looks it up through the Ref at each
        // step.
        engine::Ref<engine::RectTransform> moved(group);
        engine::Tween::Value(
            from->anchoredPosition(), to->anchoredPosition(),
            [moved](glm::vec2 p) {
                if (engine::RectTransform* rt = moved.get()) rt->SetAnchoredPosition(p);
            },
            perfectMoveTime)
            .SetEase(perfectMoveCurve)
            .SetId(MoveTweenId)
            .SetTarget(group);
    }
    // Counted from the start of the slide: at the defaults the word arrives after 0.3 s and rests
    // 0.2 s before the flare.
    co_await engine::WaitForSeconds(glowWaitTime);

    if (engine::Image* bg = background.get()) {
        engine::Tween::ScaleY(bg->transform(), 0.f, backgroundFadeTime)
            .SetEase(engine::Ease::InExpo)
            .SetDelay(glowAnimTime + backgroundFadeDelay)
            .SetId(MoveTweenId);
    }

    if (glowAnimTime > 0.f) {
        float timer = 0.f;
        while (timer < glowAnimTime) {
            timer += engine::Time::deltaTime();
            const float progress = std::min(timer / glowAnimTime, 1.f);
            const float e = EaseHelper::Ease(progress, glowFadeEase);
            // As e goes from 0 to 1 the glow fades while it grows. At e = 0.5 with the default
            // scales, alpha is 0.5 and scale is 1.5.
            SetGlow(1.f - e, minGlowScale + (maxGlowScale - minGlowScale) * e);
            co_await engine::NextFrame();
        }
    }

    SetGlow(0.f, maxGlowScale);
    // Cleared before the routine ends, so the next AnimateText doesn't try to stop a finished one.
    currentRoutine = {};
    if (engine::GameObject* b = banner.get()) b->SetActive(false);
}
