// The reminder badge on a menu upgrade button: while the upgrade can be bought it swings
// (30 degrees one way, 30 the other, back to rest) and then waits about a second, over and
// over. Disabling the badge stops it.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"

class UpgradeReminderIndicator : public engine::Component {
    LW_COMPONENT(UpgradeReminderIndicator)

    bool playReminder = false;
    // The badge's rectangle; this object's when unset.
    engine::Ref<engine::RectTransform> reminderIndicator;

    // Starts the swing unless it is already running. The badge's object must be active.
    void PlayReminderAnimation();

    void OnDisable() override;

private:
    engine::Transform* Badge() const;
    engine::Routine RemindSequence();
    void StopSequence();

    engine::RoutineHandle remindSequence_;
    engine::TweenHandle turn_, rest_;
};
