// Where the screens reach the parts of the game that other subsystems own: the settings menu,
// the joystick graphic, the upgrade list, the battle read-outs and the version texts. Those
// subsystems subscribe to the events (keeping the Subscription in their component) or install
// the functions when they start; with nobody listening the screens still work.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

struct ScreenHooks {
    // The "SettingsButton" was tapped: the settings menu opens or closes itself.
    static inline engine::Event<> OnSettingsButtonClick{"OnSettingsButtonClick"};
    // The joystick graphic's animation trigger: "ToCross" when the pause panel opens,
    // "ToStick" when it closes.
    static inline engine::Event<std::string_view> OnStickTrigger{"OnStickTrigger", {"trigger"}};
    // The main menu starts to appear: the upgrade list fills itself.
    static inline engine::Event<> OnUpgradeListInitialize{"OnUpgradeListInitialize"};
    // The in-game panel starts to appear: the battle read-outs initialise themselves, in this
    // order: base wall health, nest health bar, war-drone text, turret shot bar, turret
    // ammunition text, wave button, coin-drone text. One listener that calls them in that
    // order keeps it; several are called in the order they subscribed.
    static inline engine::Event<> OnBattleReadoutsInitialize{"OnBattleReadoutsInitialize"};

    // The version text and the developer-mode switch that the loading cover shows; unset,
    // the cover asks SettingsManager (Version, DevMode).
    static inline std::function<std::string()> versionText;
    static inline std::function<bool()> devMode;
};
