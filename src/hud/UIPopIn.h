// The pop-in of the battle read-outs: opening activates the root and scales the animated
// transform from 0 to 1 (out-back); closing scales it to 0 (in-back) and then deactivates the
// root. The flags guard against a second open while opening or a second close while closing.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"

struct UIPopIn {
    // The component this pop-in is a member of; the tween callbacks touch the flags only
    // while it lives.
    engine::Ref<engine::Component> owner;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Transform> animated;
    float duration = 1.f;
    bool isOpening = false;
    bool isClosing = false;
    engine::TweenHandle tween;

    void Open();
    void Close();
    bool IsShown() const { return root && root->activeSelf(); }
};
