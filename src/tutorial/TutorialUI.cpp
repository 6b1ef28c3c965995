/*
 * Every static call looks up the scene's instance and does nothing without one, so the script
 * needs no checks of its own. Prompt changes share one routine handle: a new request stops the
 * routine before it, so the latest call decides what is shown. Show and Hide scale the same
 * transform and flip isVisible when their tween starts, not when it ends.
 */
#include "tutorial/TutorialUI.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "tutorial/UISwipeMotion.h"

using engine::Ease;
using engine::Tween;

void TutorialUI::Awake() {
    MonoSingleton<TutorialUI>::Awake();
    // Scale 0 matches isVisible starting out false. Left at its scene scale, the prompt would be
    // on screen and Hide would return early without shrinking it.
    if (engine::Transform* visual = Visual()) visual->SetLocalScale(glm::vec3(0.f));
    sceneLoadSub_ = GameManager::OnGameSceneLoad.Subscribe([this] { ResetTutorialUI(); });
}

void TutorialUI::OnDestroy() {
    sceneLoadSub_.Reset();
    popTween_.Kill();
}

engine::Transform* TutorialUI::Visual() const {
    if (engine::Transform* visual = textVisual.get()) return visual;
    return tutorialText ? tutorialText->transform() : nullptr;
}

std::string TutorialUI::CurrentText() const {
    return tutorialText ? tutorialText->text() : std::string();
}

void TutorialUI::ResetTutorialUI() {
    if (dragTutorialHand) dragTutorialHand->Hide();
    if (swipeDownTutorialHand) swipeDownTutorialHand->Hide();
    if (clickTutorialHand) clickTutorialHand->Hide();
    StopCoroutine(currentRoutine);
    currentRoutine = {};
    Hide();
}

void TutorialUI::ShowText(std::string_view text) {
    TutorialUI* ui = Instance();
    if (!ui) return;
    ui->StopCoroutine(ui->currentRoutine);
    // The routine gets its own copy of the text: it may wait before using it, and the caller's
    // view may no longer be valid by then.
    ui->currentRoutine = ui->StartCoroutine(ui->ShowRoutine(std::string(text)));
}

void TutorialUI::HideText() {
    TutorialUI* ui = Instance();
    if (!ui) return;
    // While a replacement waits, isVisible is already false and Hide does nothing; stopping the
    // routine is what keeps the new text from popping in afterwards.
    ui->StopCoroutine(ui->currentRoutine);
    ui->currentRoutine = {};
    ui->Hide();
}

// With a prompt up, the old text shrinks for 0.3 s and the label changes only then, so a full
// replacement takes about 0.6 s. With none up, the new text pops in without the wait.
engine::Routine TutorialUI::ShowRoutine(std::string text) {
    if (isVisible) {
        Hide();
        co_await engine::WaitForSeconds(popTime());
    }
    if (tutorialText) tutorialText->SetText(std::move(text));
    Show();
}

void TutorialUI::Show() {
    if (isVisible) return;
    engine::Transform* visual = Visual();
    if (!visual) return;
    // A shrink may still be running on this transform; two tweens would both write its scale.
    Tween::KillByTarget(visual);
    popTween_ = Tween::Scale(visual, 1.f, popTime()).SetEase(Ease::OutBack);
    isVisible = true;
}

void TutorialUI::Hide() {
    if (!isVisible) return;
    engine::Transform* visual = Visual();
    if (!visual) return;
    Tween::KillByTarget(visual);
    popTween_ = Tween::Scale(visual, 0.f, popTime()).SetEase(Ease::InBack);
    isVisible = false;
}

void TutorialUI::ShowHandOnStartBattle() {
    TutorialUI* ui = Instance();
    if (!ui || !ui->clickTutorialHand) return;
    TutorialHand* hand = ui->clickTutorialHand.get();
    hand->Show();
    engine::Transform* button = ui->startBattleButton.get();
    auto* buttonRect =
        button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    auto* handRect = hand->gameObject()->GetComponent<engine::RectTransform>();
    if (buttonRect && handRect) {
        UISwipeMotion::MoveRectCentreTo(*handRect, buttonRect->CanvasRect().center());
    } else if (button) {
        hand->transform()->SetPosition(button->position());
    }
}

void TutorialUI::HideTutorialHand() {
    if (TutorialUI* ui = Instance(); ui && ui->clickTutorialHand) ui->clickTutorialHand->Hide();
}

void TutorialUI::ShowDragHand() {
    if (TutorialUI* ui = Instance(); ui && ui->dragTutorialHand) ui->dragTutorialHand->Show();
}

void TutorialUI::HideDragHand() {
    if (TutorialUI* ui = Instance(); ui && ui->dragTutorialHand) ui->dragTutorialHand->Hide();
}

void TutorialUI::ShowSwipeDownHand() {
    if (TutorialUI* ui = Instance(); ui && ui->swipeDownTutorialHand)
        ui->swipeDownTutorialHand->Show();
}

void TutorialUI::HideSwipeDownHand() {
    if (TutorialUI* ui = Instance(); ui && ui->swipeDownTutorialHand)
        ui->swipeDownTutorialHand->Hide();
}
