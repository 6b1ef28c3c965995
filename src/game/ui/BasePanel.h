// Base of the screens on the interface canvas. A panel names the session states it is shown
// in; UIManager fades it in and out as the state changes. Each fade reports how long it takes
// so the manager can start the next panels once the leaving ones are gone.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/session/GameStates.h"

namespace engine {
class CanvasGroup;
}

class BasePanel : public engine::Component {
public:
    float appearTime = 0.5f;
    float appearDelay = 0.f;
    float disappearTime = 0.5f;
    float disappearDelay = 0.f;
    std::vector<GameStates> appearStates;

    bool IsShownIn(GameStates state) const;

    // Activates the object and fades it in after appearDelay + delay. Returns appearTime +
    // appearDelay (the extra delay not counted).
    virtual float Appear(float delay);
    // Fades it out after disappearDelay + delay, then deactivates the object. Returns
    // disappearTime + disappearDelay.
    virtual float Disappear(float delay);
    // When the fade-in tween starts and ends; when the fade-out starts and ends.
    virtual void OnAppearStart() {}
    virtual void OnAppearEnd() {}
    virtual void OnDisappearStart() {}
    virtual void OnDisappearEnd() {}

    // The panel's fade group; added (with a warning) if the object has none.
    engine::CanvasGroup* cg();

    // The creation state: inactive, alpha 0, touches and interaction on. Runs once, from
    // UIManager's Awake or the panel's own, whichever comes first.
    void Prepare();

    void Awake() override;
    void OnDestroy() override;

protected:
    BasePanel() = default;
    BasePanel(const BasePanel& other);

private:
    engine::Ref<engine::CanvasGroup> _cg;
    engine::TweenHandle fade_;
    bool prepared_ = false;
};
