// The praise banner: a word ("PERFECT!") slides across the screen with a flaring, fading
// glow copy behind it and a background that opens and closes, then hides itself. Words come
// from the caller, at random from the data, or in order from the incremental list.
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "hud/PerfectTextData.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class GameObject;
class Image;
class Label;
class ParticleSystem;
class RectTransform;
}  // namespace engine
class PerfectTextGlow;

class PerfectText : public MonoSingleton<PerfectText> {
    LW_COMPONENT(PerfectText)

    // The id of the banner's tweens.
    static constexpr const char* MoveTweenId = "perfectMove";

    // --- settings ---
    PerfectTextData data;
    engine::Ref<engine::GameObject> banner;  // shown while the banner plays
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Label> glowText;
    engine::Ref<PerfectTextGlow> glow;
    engine::Ref<engine::RectTransform> startPoint;
    engine::Ref<engine::RectTransform> endPoint;
    engine::Ref<engine::RectTransform> textGroup;  // carries both labels
    engine::Ref<engine::Image> background;
    engine::Ref<engine::GameObject> slashParticle;  // played with its children
    engine::AnimationCurve perfectMoveCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    engine::Ease glowFadeEase = engine::Ease::OutCirc;
    float backgroundFadeTime = 0.2f;
    float backgroundFadeDelay = -0.8f;
    float perfectMoveTime = 0.3f;
    float glowAnimTime = 0.5f;
    float glowWaitTime = 0.5f;
    float minGlowScale = 1.f;
    float maxGlowScale = 2.f;

    // --- run time ---
    engine::RoutineHandle currentRoutine;

    // Shows str, or a random word when str is empty or blank.
    static void Show(const std::string& str);
    // Shows the next word of the incremental list; after the last it repeats the last.
    static void ShowIncremental();
    // Starts the incremental list over.
    static void ResetIncrement();

    int incrementNumber() const { return _incrementNumber; }
    // <= 0 stores 0; past the end stores the last index.
    void SetIncrementNumber(int value);
    int CurrentIncrementNumber() const { return _incrementNumber; }
    int IncremantalPoolLength() const { return static_cast<int>(data.incrementalPool.size()); }

    void SetRandomText(const std::string& str);
    void SetIncrementalText();
    // Both labels show str.
    void UpdateText(const std::string& str);
    // Restarts the banner from the start point.
    void AnimateText();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    void SetGlow(float alpha, float scale);
    void ShowIncrementalHere();

    int _incrementNumber = 0;
    engine::Subscription sceneLoadSubscription_;
};
