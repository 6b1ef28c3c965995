// The banner in the middle of the screen for news of a base: the nest shows "BASE LOST" on it
// when a wave ends with a fallen wall.
#pragma once

#include <string>

#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIClearBaseText : public MonoSingleton<UIClearBaseText> {
    LW_COMPONENT(UIClearBaseText)

    engine::Ref<engine::Label> clearBaseText;  // the animated transform
    engine::Ref<engine::GameObject> visual;    // the root
    engine::TweenHandle scaleUpTween;
    engine::TweenHandle scaleDownTween;

    // Show kills a running close; Close kills a running show.
    void Show();
    void Close();
    // Shows `text`, holds it `seconds` and closes.
    void ShowFor(const std::string& text, float seconds);

    void Awake() override;
};
