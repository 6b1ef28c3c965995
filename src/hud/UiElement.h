// Base of the interface elements that the game shows and hides (currency counters, bars, the
// level label). One protocol for all of them: Activate / Deactivate, at once or after a delay;
// each derived element says how it animates by overriding Appear and Disappear.
#pragma once

#include "engine/scene/Component.h"

class UiElement : public engine::Component {
public:
    // Whether the element was last activated (true) or deactivated (false).
    bool isActive = false;

    // isActive becomes true at once. Instant: Appear(true, 0) now, duration and delay
    // ignored. Otherwise Appear(false, duration) after `delay` seconds of game time, through
    // the wait scheduler. A later Deactivate does not cancel the pending Appear: both run, in
    // the order their delays end. An element destroyed during the delay is skipped.
    void Activate(bool isInstant, float duration, float delay);
    // The same with isActive false and Disappear.
    void Deactivate(bool isInstant, float duration, float delay);

    // The element's own show and hide animation of `duration` seconds, or an immediate change
    // when isInstant. The base does nothing.
    virtual void Appear(bool isInstant, float duration);
    virtual void Disappear(bool isInstant, float duration);
};
