// A sample read-out of how long the present play has run, in whole seconds: counts one a
// second while the game state is Gameplay and goes back to 0 when play stops.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/session/GameStates.h"

namespace engine {
class Label;
}

class UiTestTimer : public engine::Component {
    LW_COMPONENT(UiTestTimer)

    engine::Ref<engine::Label> timerText;  // own object's label when unset
    int seconds = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateChange(GameStates state);
    void StartCounting();
    void StopCounting();
    void ScheduleTick();
    void Show();

    engine::Subscription stateSubscription_;
    uint32_t run_ = 0;  // bumped whenever counting stops, so an older pending tick is ignored
    bool counting_ = false;
};
