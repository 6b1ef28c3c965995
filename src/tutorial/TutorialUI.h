// The tutorial's interface: the prompt at the top of the screen, which pops in and shrinks
// away, and the three hands (a tap on the wave start button, a drag for aiming, a swipe down
// for leaving the turret). The script drives it through the static calls; a scene load hides
// everything.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"
#include "toolkit/singleton/MonoSingleton.h"
#include "tutorial/TutorialHand.h"

class TutorialUI : public MonoSingleton<TutorialUI> {
    LW_COMPONENT(TutorialUI)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<TutorialHand> clickTutorialHand;
    engine::Ref<TutorialHand> dragTutorialHand;
    engine::Ref<TutorialHand> swipeDownTutorialHand;
    engine::Ref<engine::Transform> startBattleButton;  // the wave start button's rectangle
    engine::Ref<engine::Label> tutorialText;
    // What pops in and out with the prompt (the label and its backing); the label's own
    // object when unset.
    engine::Ref<engine::Transform> textVisual;

    // --- run-time -------------------------------------------------------------------------
    bool isVisible = false;
    engine::RoutineHandle currentRoutine;

    float popTime() const { return 0.3f; }

    // --- what the script calls (each on the scene's instance) ------------------------------
    // Replaces the prompt: whatever is shown shrinks away first, then the text pops in.
    static void ShowText(std::string_view text);
    // Stops a replacement under way and shrinks the prompt away.
    static void HideText();
    // The tapping hand, placed on the wave start button.
    static void ShowHandOnStartBattle();
    static void HideTutorialHand();
    static void ShowDragHand();
    static void HideDragHand();
    static void ShowSwipeDownHand();
    static void HideSwipeDownHand();

    // Hides the three hands and the prompt.
    void ResetTutorialUI();
    void Show();
    void Hide();
    engine::Routine ShowRoutine(std::string text);
    // The prompt shown (or being shown), empty without a label.
    std::string CurrentText() const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform* Visual() const;
    engine::Subscription sceneLoadSub_;
    engine::TweenHandle popTween_;
};
