// Feeds the widgets that accompany play from what happens in it: the carried pile's bar (how
// full the player's pile is, shown while it holds anything), the battle's bar (the running
// wave's zombies beaten out of its count), the praise banner when a wave is cleared with every
// base still standing, and floating texts: "FULL" over the player when the pile is full, "+N"
// over a turret when boxes are handed to it. It looks at the game once a frame, after
// everything has moved, and changes nothing but the widgets.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BaseTurret;
class CharacterHandler;
class UiStackBar;
class UiWarBar;
struct ScreenObjects;
namespace engine {
class World;
}

namespace content {

class PlayFeedback : public engine::Component {
    LW_COMPONENT(PlayFeedback)

    engine::Ref<UiStackBar> stackBar;
    engine::Ref<UiWarBar> warBar;
    // Seconds the battle's bar stays full after a wave before it goes.
    float warBarLinger = 1.2f;

    static constexpr const char* FullText = "hud.pile_full";  // a text key

    void LateUpdate() override;

private:
    void FeedStackBar();
    void FeedWarBar();
    void FeedTurrets();

    int lastPile_ = 0;
    bool stackShown_ = false;
    int lastRemaining_ = 0;
    int waveTotal_ = 0;
    int lostBasesAtWaveStart_ = 0;
    float warBarHideIn_ = -1.f;
    struct TurretAmmo {
        engine::Ref<BaseTurret> turret;
        int ammo = 0;
    };
    std::vector<TurretAmmo> turrets_;
};

// Builds the widgets of play into the game scene (the pile's bar on the player, the battle's
// bar and the praise banner in the battle read-outs, the level label on the main menu, press
// feedback on the screens' buttons) and the PlayFeedback that feeds them.
PlayFeedback* BuildPlayFeedback(engine::World& world, const ScreenObjects& screens,
                                CharacterHandler* player);

}  // namespace content
