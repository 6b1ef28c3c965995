// The game's sound, listened to: scripted headless runs of the real game are mixed off-line
// (the engine's AudioCapture, no sound card), and each thing that happened in play - seen in
// the game's own state frame by frame - must be heard in the mix at that frame: its sound's
// opening, at full level, starting on the first sample of the frame's chunk (or one frame
// either side). The music of each screen is found the same way at its play position.
//
// Set LASTWALL_SOUND_WAV_DIR to keep each run's mix as a WAV file there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "drones/CoinManager.h"
#include "drones/WarDroneBase.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyManager.h"
#include "enemies/NukeBaseController.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/audio/GameSoundBank.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "turrets/BaseTurret.h"

namespace {

constexpr int kChunk = 735;  // samples in a 1/60 s frame at 44100 Hz

// The run's mix, copied out frame by frame (the capture goes with the world at the run's end).
struct Recording {
    engine::AudioCapture* live = nullptr;
    std::vector<float> mix;
    std::map<int64_t, int64_t> frameStart;
    int rate = 44100;

    // Call after every frame; the first call starts the capture (from the next frame).
    void AfterFrame(engine::World& world) {
        if (!live) {
            live = &world.Service<engine::AudioCapture>();
            live->Start();
            return;
        }
        const int64_t frame = engine::Time::frameCount();
        frameStart[frame] = live->SampleOfFrame(frame);
        const std::vector<float>& all = live->samples();
        mix.insert(mix.end(), all.begin() + static_cast<std::ptrdiff_t>(mix.size()), all.end());
        rate = live->rate();
    }
    int64_t SampleOfFrame(int64_t frame) const {
        auto it = frameStart.find(frame);
        return it == frameStart.end() ? -1 : it->second;
    }
    const std::vector<float>& samples() const { return mix; }
};

// What the game did, and when: the frame whose chunk should open with the sound.
struct Happened {
    Sounds sound;
    int64_t frame;
};

// The least-squares level of `clip` (from `from`) in the mix at `at`, over a few frames' chunks: 1
// when the clip sounds there at full level, about 0 when it does not.
double LevelOf(const std::vector<float>& mix, int64_t at, const std::vector<float>& clip,
               std::size_t from = 0, std::size_t chunks = 1) {
    if (at < 0) return 0.0;
    double dot = 0.0, self = 0.0;
    for (std::size_t k = 0; k < kChunk * chunks; ++k) {
        const std::size_t m = static_cast<std::size_t>(at) + k;
        const std::size_t c = (from + k) % clip.size();
        if (m >= mix.size()) break;
        dot += static_cast<double>(mix[m]) * clip[c];
        self += static_cast<double>(clip[c]) * clip[c];
    }
    return self > 0.0 ? dot / self : 0.0;
}

// How alike the clip and the mix are there, whatever the level: 1 for the same shape.
double LikenessOf(const std::vector<float>& mix, int64_t at, const std::vector<float>& clip,
                  std::size_t from, std::size_t chunks) {
    if (at < 0) return 0.0;
    double dot = 0.0, cc = 0.0, mm = 0.0;
    for (std::size_t k = 0; k < kChunk * chunks; ++k) {
        const std::size_t m = static_cast<std::size_t>(at) + k;
        const std::size_t c = (from + k) % clip.size();
        if (m >= mix.size()) break;
        dot += static_cast<double>(mix[m]) * clip[c];
        cc += static_cast<double>(clip[c]) * clip[c];
        mm += static_cast<double>(mix[m]) * mix[m];
    }
    return cc > 0.0 && mm > 0.0 ? dot / std::sqrt(cc * mm) : 0.0;
}

// The level of the sound's opening nearest to 1 within a frame of `frame`.
double HeardLevel(const Recording& capture, Sounds sound, int64_t frame) {
    const std::vector<float>& clip = GameSoundBank::Clip(sound)->data();
    double best = 0.0;
    for (int64_t d = -1; d <= 1; ++d) {
        const double level =
            LevelOf(capture.samples(), capture.SampleOfFrame(frame + d), clip, 0, 3);
        if (std::abs(level - 1.0) < std::abs(best - 1.0)) best = level;
    }
    return best;
}

void KeepWav(const Recording& capture, const std::string& name) {
    const char* dir = std::getenv("LASTWALL_SOUND_WAV_DIR");
    if (!dir || !*dir) return;
    engine::WriteWav(std::string(dir) + "/" + name + ".wav", capture.samples(), capture.rate);
}

struct SoundE2E : e2e::Fixture {
    // Checks that each thing that happened is heard at its frame; returns how many of each.
    std::map<Sounds, int> ExpectAllHeard(const Recording& capture,
                                         const std::vector<Happened>& happened) {
        std::map<Sounds, int> count;
        std::map<Sounds, int64_t> lastOnset;
        for (const Happened& h : happened) {
            ++count[h.sound];
            // The same sound again within a few frames is the one just started.
            auto last = lastOnset.find(h.sound);
            if (last != lastOnset.end() && h.frame - last->second < SoundManager::kRepeatFrames)
                continue;
            lastOnset[h.sound] = h.frame;
            const double level = HeardLevel(capture, h.sound, h.frame);
            EXPECT_NEAR(level, 1.0, 0.25) << ToString(h.sound) << " at frame " << h.frame;
        }
        return count;
    }
};

}  // namespace

// The player picks up a coin, fills the pile at the arrow factory, hands the boxes to the
// arrow turret, boards it and calls a wave, then shoots zombies: every button, coin, box,
// shot, hit and death is heard at its frame. Music off, so the effects are heard alone.
TEST_F(SoundE2E, EveryEventOfAFedTurretsBattleIsHeardAtItsFrame) {
    enum class Step { WaitForPlay, ToCoin, ToFactory, Filling, ToTurret, Handing, Battle, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    engine::Ref<WallController> wall;
    std::vector<Happened> happened;
    std::map<uint64_t, float> health;  // each living zombie's health last frame
    int lastStack = 0, lastCoins = -1, lastAmmo = -1, capacity = 0, aimCooldown = 0;
    float lastWall = -1.f;
    GameStates lastState = GameStates::LoadingLevel;
    Recording rec;
    Recording* capture = &rec;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        const bool first = !rec.live;
        rec.AfterFrame(world);
        if (first) return true;
        const int64_t frame = engine::Time::frameCount();
        const GameStates state = GameManager::CurrentState();
        // The play button's tap came before this frame: its click opens this frame's chunk.
        if (state == GameStates::Gameplay && lastState == GameStates::MainMenu)
            happened.push_back({Sounds::ButtonClick, frame});
        lastState = state;
        CharacterHandler* player = e2e::Player();
        BaseController* b1 = e2e::Base1();
        if (!player || !b1 || state != GameStates::Gameplay) return true;

        // What the game did this frame.
        const int stack = player->GetStackCount();
        if (stack > lastStack) happened.push_back({Sounds::BoxPickUp, frame});
        if (stack < lastStack) happened.push_back({Sounds::BoxDeliver, frame});
        lastStack = stack;
        const int coins = CoinManager::HasInstance()
                              ? static_cast<int>(CoinManager::Instance()->coins.size())
                              : 0;
        if (lastCoins >= 0 && coins < lastCoins && step == Step::ToCoin)
            happened.push_back({Sounds::Coin, frame});
        lastCoins = coins;
        if (turret) {
            if (lastAmmo >= 0 && turret->AmmoCount < lastAmmo)
                happened.push_back({Sounds::ArrowShot, frame});
            lastAmmo = turret->AmmoCount;
        }
        if (wall) {
            if (lastWall >= 0.f && wall->currHealth < lastWall)
                happened.push_back({Sounds::WallHit, frame});
            lastWall = wall->currHealth;
        }
        std::map<uint64_t, float> now;
        for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
            if (!e) continue;
            now[e->GetInstanceID()] = e->currentHealth;
            auto was = health.find(e->GetInstanceID());
            // (A zombie's first frames set its health from the template's to its wave's.)
            // A blow that kills plays the death instead.
            if (was != health.end() && e->currentHealth < was->second &&
                was->second <= e->maxHealth && e->currentHealth > 0.f)
                happened.push_back({Sounds::Hit, frame});
        }
        for (const auto& [id, h] : health) {
            if (!now.count(id)) happened.push_back({Sounds::ZombieDie, frame});
        }
        health = std::move(now);

        switch (step) {
            case Step::WaitForPlay: {
                turret = e2e::ArrowTurretOf(*b1);
                wall = b1->Wall();
                capacity =
                    static_cast<int>(PermaUpgradeManager::GetPower(UpgradeType::PlayerCapacity));
                AmmoFactory* f = e2e::FactoryOf(*b1, StackType::Arrow);
                if (!turret || !f) return false;
                pilot = CharacterPilot::Attach(world, player);
                // A coin on the way to the factory, walked over.
                const glm::vec3 stop = f->CarrierAIStopPoint->position();
                const glm::vec3 at = glm::mix(player->transform()->position(), stop, 0.4f);
                EnemyLinks::DropCoinObject(at + glm::vec3(0.f, 1.f, 0.f));
                pilot->WalkTo(stop);
                step = Step::ToCoin;
                break;
            }
            case Step::ToCoin:  // the coin is picked up on the way
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Filling;
                }
                break;
            case Step::ToFactory:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Filling;
                }
                break;
            case Step::Filling:
                if (stack >= capacity) {
                    pilot->WalkTo(turret->transform()->position());
                    step = Step::ToTurret;
                }
                break;
            case Step::ToTurret:
                if (player->CurrentState() == CharacterHandler::States::UseGun) {
                    pilot->Stop();
                    step = Step::Handing;
                } else if (pilot->HasArrived()) {
                    pilot->Stop();
                }
                break;
            case Step::Handing:
                if (stack == 0 && turret->AmmoCount > 0) {
                    // Tapped after this frame: the click opens the next frame's chunk.
                    if (app::EngineScriptInput(world).tap("WaveButton"))
                        happened.push_back({Sounds::ButtonClick, frame + 1});
                    step = Step::Battle;
                }
                break;
            case Step::Battle: {
                e2e::DragTowardsNearestZombie(*pilot, *turret, aimCooldown);
                int deaths = 0, shots = 0;
                for (const Happened& h : happened) {
                    deaths += h.sound == Sounds::ZombieDie;
                    shots += h.sound == Sounds::ArrowShot;
                }
                if (deaths >= 4 && shots >= 6) step = Step::Done;
                break;
            }
            case Step::Done:
                return false;
        }
        return true;
    };
    app::RunOptions o = OptionsPastTutorial(90.0, e2e::kTapStart);
    o.prefs.push_back({"ISMUSICON", "0"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_NE(rec.live, nullptr);
    KeepWav(*capture, "fed_turret_battle");
    ASSERT_EQ(step, Step::Done) << "the battle never got far enough; step "
                                << static_cast<int>(step);

    const std::map<Sounds, int> count = ExpectAllHeard(*capture, happened);
    auto n = [&](Sounds s) { return count.count(s) ? count.at(s) : 0; };
    EXPECT_EQ(n(Sounds::ButtonClick), 2);
    EXPECT_EQ(n(Sounds::Coin), 1);
    EXPECT_GE(n(Sounds::BoxPickUp), 2);
    EXPECT_GE(n(Sounds::BoxDeliver), 2);
    EXPECT_GE(n(Sounds::ArrowShot), 6);
    EXPECT_GE(n(Sounds::ZombieDie), 4);
    // And nothing is heard that did not happen: before the play button, only silence.
    const int64_t click = capture->SampleOfFrame(happened.front().frame - 1);
    ASSERT_GT(click, 0);
    float before = 0.f;
    for (int64_t i = 0; i < click; ++i)
        before = std::max(before, std::abs(capture->samples()[static_cast<std::size_t>(i)]));
    EXPECT_EQ(before, 0.f);
}

// A player who stands still: zombies beat on Base1's wall until it falls, then die a second
// later. Each blow, the fall and the deaths are heard; with the sound switched off the same
// game is silent from start to end.
TEST_F(SoundE2E, AWallBeatenDownIsHeardAndTheSoundSwitchSilencesAll) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        engine::Ref<WallController> wall;
        std::vector<Happened> happened;
        float lastWall = -1.f;
        int lastAlive = -1;
        bool fell = false;
        int64_t fellAt = -1;
        Recording rec;
        Recording* capture = &rec;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World& world) {
            rec.AfterFrame(world);
            const int64_t frame = engine::Time::frameCount();
            BaseController* b1 = e2e::Base1();
            if (!b1 || GameManager::CurrentState() != GameStates::Gameplay) return true;
            if (!wall) wall = b1->Wall();
            if (!wall) return true;
            if (!fell && lastWall >= 0.f && wall->currHealth < lastWall)
                happened.push_back({Sounds::WallHit, frame});
            lastWall = wall->currHealth;
            if (!fell && b1->IsDestroyed()) {
                fell = true;
                fellAt = frame;
                happened.push_back({Sounds::WallFall, frame});
            }
            const int alive = e2e::AliveZombies();
            // The crowd dies together: one sound for all of them.
            if (fell && lastAlive > 0 && alive < lastAlive)
                happened.push_back({Sounds::ZombieDie, frame});
            lastAlive = alive;
            return !fell || frame < fellAt + 150;
        };
        app::RunOptions o = OptionsPastTutorial(75.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                          {"at": 5.5, "tap": "WaveButton"}])");
        o.prefs.push_back({"ISMUSICON", "0"});
        if (!soundOn) o.prefs.push_back({"IsSoundOn", "0"});
        o.dataDir = (dir / (soundOn ? "on" : "off")).string();  // each run from a fresh save
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        ASSERT_NE(rec.live, nullptr);
        ASSERT_TRUE(fell) << "Base1's wall never fell";
        if (soundOn) {
            KeepWav(*capture, "wall_beaten_down");
            const std::map<Sounds, int> count = ExpectAllHeard(*capture, happened);
            EXPECT_GE(count.at(Sounds::WallHit), 5);
            EXPECT_EQ(count.at(Sounds::WallFall), 1);
            EXPECT_GE(count.at(Sounds::ZombieDie), 1);
        } else {
            float peak = 0.f;
            for (float v : capture->samples()) peak = std::max(peak, std::abs(v));
            EXPECT_EQ(peak, 0.f);
            EXPECT_GT(capture->samples().size(), 44100u * 20u);
        }
    }
}

// Each screen plays its own loop: the menu, the battle, the lost level and - after the level
// is played again and won - the win. At frames in each, the mix holds that loop at the
// player's position and none of the others.
TEST_F(SoundE2E, EachScreenIsHeardWithItsOwnMusic) {
    struct Sample {
        Musics expected;
        int64_t frame;
        std::size_t from;  // the music's sample at the start of that frame's chunk
    };
    std::vector<Sample> samples;
    Recording rec;
    Recording* capture = &rec;
    int64_t stateSince = -1;
    GameStates last = GameStates::LoadingLevel;
    int lost = 0;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        rec.AfterFrame(world);
        const int64_t frame = engine::Time::frameCount();
        const GameStates state = GameManager::CurrentState();
        if (state != last) {
            last = state;
            stateSince = frame;
        }
        // Half a second into each screen (the play button's click has died away).
        if (frame == stateSince + 30 && MusicManager::HasInstance()) {
            if (MusicData* m = MusicManager::Instance()->activeMusic(); m && m->MusicObject) {
                const Musics expected = state == GameStates::MainMenu   ? Musics::Intro
                                        : state == GameStates::Gameplay ? Musics::GamePlay
                                        : state == GameStates::GameOver ? Musics::GameOver
                                                                        : Musics::Win;
                const auto from = static_cast<std::size_t>(
                    std::llround(static_cast<double>(m->MusicObject->source->time()) * 44100.0));
                samples.push_back({expected, frame, from});
            }
        }
        // Lose the first time in play, win the second.
        if (state == GameStates::Gameplay && frame == stateSince + 90) {
            if (lost++ == 0) {
                GameManager::GameOver();
            } else {
                GameManager::LevelCompleted();
            }
        }
        if (state == GameStates::GameOver && frame == stateSince + 120)
            app::EngineScriptInput(world).tap("TapToContinue");
        return !(state == GameStates::LevelCompleted && frame > stateSince + 90);
    };
    app::RunOptions o = OptionsPastTutorial(40.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 14.0, "tap": "StartButton"}])");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_NE(rec.live, nullptr);
    KeepWav(*capture, "screens_music");

    std::vector<Musics> heard;
    for (const Sample& s : samples) {
        heard.push_back(s.expected);
        const int64_t at = capture->SampleOfFrame(s.frame);
        for (int k = 0; k < kMusicsCount; ++k) {
            const auto other = static_cast<Musics>(k);
            // A quarter of a second: long enough that loops in related keys do not match by chance.
            const std::vector<float>& clip = GameSoundBank::Clip(other)->data();
            const double level = LevelOf(capture->samples(), at, clip, s.from, 15);
            const double alike = LikenessOf(capture->samples(), at, clip, s.from, 15);
            if (other == s.expected) {
                EXPECT_NEAR(level, 1.0, 0.05) << ToString(other) << " at frame " << s.frame;
                EXPECT_GT(alike, 0.99) << ToString(other) << " at frame " << s.frame;
            } else {
                EXPECT_LT(std::abs(alike), 0.5)
                    << ToString(other) << " heard in " << ToString(s.expected);
            }
        }
    }
    EXPECT_EQ(heard, (std::vector<Musics>{Musics::Intro, Musics::GamePlay, Musics::GameOver,
                                          Musics::Intro, Musics::GamePlay, Musics::Win}));
}

// A player with coins buys a war drone at its pad, then pays for the strike: every payment
// step, the purchase, the launch and the blast are heard at their frames.
TEST_F(SoundE2E, PayingBuyingAndTheStrikeAreHeardAtTheirFrames) {
    enum class Step { WaitForPlay, ToDronePad, PayingDrone, ToNukePad, PayingNuke, Watching, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<WarDroneBase> dronePad;
    engine::Ref<NukeBaseController> nukePad;
    std::vector<Happened> happened;
    float lastDronePaid = 0.f, lastNukePaid = 0.f;
    int lastSpawned = 0;
    bool launched = false, blasted = false;
    Recording rec;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        const bool first = !rec.live;
        rec.AfterFrame(world);
        if (first) return true;
        const int64_t frame = engine::Time::frameCount();
        CharacterHandler* player = e2e::Player();
        BaseController* b1 = e2e::Base1();
        if (!player || !b1) return true;
        if (WarDroneBase* pad = dronePad.get()) {
            if (pad->paidAmount > lastDronePaid || pad->SpawnedCount() > lastSpawned)
                happened.push_back({Sounds::PayStep, frame});
            if (pad->SpawnedCount() > lastSpawned) happened.push_back({Sounds::Purchase, frame});
            lastDronePaid = pad->paidAmount;
            lastSpawned = pad->SpawnedCount();
        }
        if (NukeBaseController* pad = nukePad.get()) {
            if (pad->paidAmount > lastNukePaid) happened.push_back({Sounds::PayStep, frame});
            lastNukePaid = pad->paidAmount;
            if (!launched && pad->isRocketLaunchSequenceStarted) {
                launched = true;
                happened.push_back({Sounds::NukeLaunch, frame});
            }
            engine::AudioSource* blast = pad->explosionSound.get();
            if (!blasted && blast && blast->isPlaying()) {
                blasted = true;
                happened.push_back({Sounds::Explosion, frame});
            }
        }
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                dronePad = b1->gameObject()->GetComponentInChildren<WarDroneBase>(true);
                nukePad = b1->gameObject()->GetComponentInChildren<NukeBaseController>(true);
                if (!dronePad || !nukePad) return false;
                CurrencyManager::CurrencyAdd(dronePad->droneCost + nukePad->nukeCost + 10.0,
                                             CurrencyType::Coin);
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(dronePad->transform()->position());
                step = Step::ToDronePad;
                break;
            case Step::ToDronePad:
                if (pilot->HasArrived()) {
                    pilot->Stop();  // the finger off the glass: the pad takes the coins
                    step = Step::PayingDrone;
                }
                break;
            case Step::PayingDrone:
                if (lastSpawned > 0) {
                    pilot->WalkTo(nukePad->transform()->position());
                    step = Step::ToNukePad;
                }
                break;
            case Step::ToNukePad:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::PayingNuke;
                }
                break;
            case Step::PayingNuke:
                if (launched) step = Step::Watching;
                break;
            case Step::Watching:
                if (blasted) step = Step::Done;
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    app::RunOptions o = OptionsPastTutorial(90.0, e2e::kTapStart);
    o.prefs.push_back({"ISMUSICON", "0"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_NE(rec.live, nullptr);
    KeepWav(rec, "paying_and_strike");
    ASSERT_EQ(step, Step::Done) << "got no further than step " << static_cast<int>(step);

    const std::map<Sounds, int> count = ExpectAllHeard(rec, happened);
    EXPECT_GE(count.at(Sounds::PayStep), 20);
    EXPECT_EQ(count.at(Sounds::Purchase), 1);
    EXPECT_EQ(count.at(Sounds::NukeLaunch), 1);
    EXPECT_EQ(count.at(Sounds::Explosion), 1);
}
