// The pause button's icon: a stick ("II") that turns into a cross while the pause panel is
// open, and back when it closes. The pause button fires the triggers "ToCross" and "ToStick"
// (through ScreenHooks::OnStickTrigger); they reach the icon's animator, and the icon's look
// follows the animator's state: "Stick" at rest, "Cross" turning into the cross over its clip,
// "BackToStick" turning back.
#pragma once

#include <memory>
#include <string>

#include "characters/input/AnimatorHook.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class AnimatorController;
class Label;
}  // namespace engine

class UiStickController : public engine::Component {
    LW_COMPONENT(UiStickController)

    AnimatorHook animator;
    // The animator the hook drives, and the label that shows the icon.
    engine::Ref<engine::Animator> iconAnimator;
    engine::Ref<engine::Label> icon;

    static constexpr const char* StickText = "II";
    static constexpr const char* CrossText = "X";

    // The pause panel opened / closed.
    void ToCross() { animator.SetTrigger("ToCross"); }
    void ToStick() { animator.SetTrigger("ToStick"); }

    // How far the icon has turned into the cross: 0 the stick, 1 the cross.
    float CrossAmount() const;

    // The icon's states and triggers.
    static std::shared_ptr<const engine::AnimatorController> IconController();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Poses the label from the animator's state: it folds flat, swaps its sign and opens.
    void LateUpdate() override;

private:
    engine::Subscription trigger_;
};
