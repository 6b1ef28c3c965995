// The player bot's play inside a level, decided afresh every frame from what it sees:
//
//   retreating     a base fell: hands off while the character runs back to the next one;
//   upgrade panel  buys what the shop's priority says, then puts the panel away;
//   in a turret    while a wave is alive, aims at the zombie nearest the wall (it leaves only
//                  when the turret and the pile are both out of boxes, to fetch more);
//                  between waves, hands over the pile, then leaves if there is a chore, or
//                  calls the next wave;
//   on foot        in a wave: back to the turret, fetching its boxes first if it has none;
//                  between waves, the first chore that applies:
//                    repair a damaged wall, wake the coin drone (or walk over coins in the
//                    yard when it cannot fly), spend coins (BotShop), fill the main turret and
//                    the helper turret with their own boxes, follow the tutorial's arrow when
//                    it holds the wave back;
//                  and with no chore left, board the main turret.
//
// The bot reads the game to decide and acts only through BotHands.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>

#include "app/bot/BotAim.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotRandom.h"
#include "app/bot/BotSettings.h"
#include "app/bot/BotShop.h"
#include "game/SharedTypes.h"

class BaseController;
class BaseTurret;

namespace bot {

class BotPlayer {
public:
    BotPlayer(BotHands& hands, const BotSettings& settings);

    // One frame of play at `now` (game seconds), while the game is in Gameplay.
    void Tick(double now);
    // The level has ended or restarted: forget everything about the old one.
    void Reset();

    // What the bot is doing now, for the report and for people watching ("fight", "fetch
    // Arrow", "buy carrier", ...).
    const std::string& Doing() const { return doing_; }
    // The item being paid for while standing on its pad (empty otherwise); the report books
    // coins that leave the balance on it.
    const std::string& Paying() const { return paying_; }

private:
    void InTurret(BaseController& base, double now);
    void OnFoot(BaseController& base, double now);
    void HandlePanel();
    // A thing to do between waves, the first that applies in the order of the list above.
    struct Chore {
        enum Kind { Repair, WakeDrone, PickCoins, Buy, Supply, FollowArrow } kind = Repair;
        glm::vec3 where{0.f};
        BaseTurret* turret = nullptr;
        Purchase purchase;
    };
    std::optional<Chore> NextChore(BaseController& base) const;
    void DoChore(BaseController& base, const Chore& chore);

    // Walks to the point; true once within `near` metres (the finger is lifted then).
    bool GoTo(const glm::vec3& point, float near = 0.6f);
    // Fetches boxes of the turret's kind and takes them to it. False when it cannot.
    bool Supply(BaseController& base, BaseTurret& turret);
    void Board(BaseTurret& turret);
    void Leave();
    void Do(const std::string& what) { doing_ = what; }

    BaseTurret* MainTurret(BaseController& base) const;
    BaseTurret* HelperTurret(BaseController& base) const;
    bool NeedsBoxes(const BaseTurret& turret, bool helper) const;
    bool WallNeedsRepair(BaseController& base) const;
    std::optional<glm::vec3> RepairSpot(BaseController& base) const;
    bool ShouldWakeDrone(BaseController& base) const;
    glm::vec3 Position() const;
    // No wave to fight: none alive, or one alive with no zombie on the field for a long while.
    bool Calm() const;

    BotHands& hands_;
    BotSettings settings_;
    BotRandom random_;
    BotAim aim_;
    std::string doing_, paying_;
    int frame_ = 0;
    int leaveRetryAt_ = 0;
    int waveRetryAt_ = 0;
    int panelSettle_ = 0;
    int deskRestUntil_ = 0;  // after a panel is put away, no desk for a while
    int stuckCheckAt_ = 0;
    glm::vec3 stuckFrom_{0.f};
    int detourUntil_ = 0;
    glm::vec3 detour_{0.f};
    int waitingForWave_ = 0;  // frames spent mounted with no wave button
    int factoryWait_ = 0;     // frames at a factory without a new box
    int lastPile_ = 0;
    int boardWait_ = 0;     // frames on a gun without mounting it
    int stepOffUntil_ = 0;  // then off it, to this point, until this frame
    glm::vec3 stepOff_{0.f};
    int emptyWaveFrames_ = 0;
    std::string standingFor_;  // the pad stood on, and since when, with how many coins
    int standingSince_ = 0;
    double coinsOnArrival_ = 0.0;
    std::map<std::string, int> shunUntil_;  // items passed over until that frame
};

}  // namespace bot
