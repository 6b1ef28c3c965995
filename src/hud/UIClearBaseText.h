// A "base cleared" banner; nothing in play shows it.
#pragma once

#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIClearBaseText : public MonoSingleton<UIClearBaseText> {
    LW_COMPONENT(UIClearBaseText)

    engine::Ref<engine::Label> clearBaseText;  // the animated transform
    engine::Ref<engine::GameObject> visual;     // the root
    engine::TweenHandle scaleUpTween;
    engine::TweenHandle scaleDownTween;

    // Show kills a running close; Close kills a running show.
    void Show();
    void Close();

    void Awake() override;
};
