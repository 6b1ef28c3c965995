/*
 * Checks what the player hears and feels: sound effects, music and haptics. The tests call the
 * managers' static functions or change the game state, step the world, and then look at the
 * playing sources, the mixer parameters and the haptic history. Sounds and music take their
 * players from one shared pool, so many checks ask which player was used and how many exist.
 * Stored switches and custom audio data have to be in place before BuildGame. Samples are compared
 * as plain numbers, so nothing needs to be listened to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioData.h"
#include "game/audio/GameSoundBank.h"
#include "game/audio/HapticManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/settings/SettingsUI.h"
#include "support/ServicesFixture.h"
#include "toolkit/save/KorvelPrefs.h"

using namespace engine;

namespace {

// What is audible now: the playing sources and how loud.
std::vector<AudioSource*> Playing(World& world) {
    return world.Service<AudioSystem>().PlayingSources();
}

// Gives a name only when exactly one source plays. Silence and two sounds at once both give an
// empty text, so a match with a name also proves that nothing else is heard.
std::string PlayingClip(World& world) {
    auto playing = Playing(world);
    return playing.size() == 1 && playing[0]->clip ? playing[0]->clip->name() : "";
}

}  // namespace

// --- sound effects -------------------------------------------------------------------------

TEST_F(ServicesTest, SoundPlaysAtTheManagerAndGoesBackWhenItEnds) {
    BuildGame();
    services.sound->transform()->SetPosition({3.f, 0.f, -2.f});
    world.StepFrames(1);
    SoundObject* coin = SoundManager::PlaySound(Sounds::Coin);  // 0.25 s clip
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsActive());
    EXPECT_EQ(coin->Clip()->name(), "coin");
    EXPECT_EQ(coin->Mixer()->name(), "Sfx");
    EXPECT_EQ(coin->transform()->position(), glm::vec3(3.f, 0.f, -2.f));
    EXPECT_TRUE(coin->source->isPlaying());
    // The clip lasts 0.25 s: after 0.2 s the player is still busy, after 0.35 s it has ended and
    // is inactive again.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(coin->IsActive());
    world.StepSeconds(0.15f);
    EXPECT_FALSE(coin->IsActive());
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // The next sound reuses the idle player.
    EXPECT_EQ(SoundManager::PlaySound(Sounds::Hit), coin);
}

TEST_F(ServicesTest, LoopingSoundStaysUntilStoppedAndLosesItsLoopFlag) {
    BuildGame();
    world.StepFrames(1);
    SoundObject* saw = SoundManager::PlaySound(Sounds::Saw, true);  // 1.5 s clip
    ASSERT_NE(saw, nullptr);
    // Five seconds are more than three rounds of the clip, so only the loop flag can have kept it
    // playing.
    world.StepSeconds(5.f);
    EXPECT_TRUE(saw->IsActive());
    EXPECT_TRUE(saw->source->isPlaying());
    saw->Stop();
    world.StepFrames(2);
    EXPECT_FALSE(saw->IsActive());
    // Players are reused, so a loop flag left on would make the next sound on this one endless.
    EXPECT_FALSE(saw->source->loop);
}

TEST_F(ServicesTest, SwitchedOffSoundIsSilent) {
    KorvelPrefs::SetBool("IsSoundOn", false);
    BuildGame();
    world.StepFrames(1);
    SoundObject* hit = SoundManager::PlaySound(Sounds::Hit);
    ASSERT_NE(hit, nullptr);
    // A switched-off sound still gets a player and runs mute. That is why switching on in mid-play
    // makes it heard without a new start.
    EXPECT_EQ(hit->source->EffectiveVolume(), 0.f);
    // Switched back on from the menu, the same player is heard.
    services.menu->OnSoundButtonClick();
    EXPECT_GT(hit->source->EffectiveVolume(), 0.f);
}

TEST_F(ServicesTest, UnknownSoundOrMissingPlayerIsLoggedAndYieldsNone) {
    SettingsSceneData data;
    // With no entries at all, PlaySound finds nothing for Win and must answer null with one
    // warning, not crash.
    data.audio = AudioData::Empty();
    BuildGame(data);
    world.StepFrames(1);
    LogCapture log;
    EXPECT_EQ(SoundManager::PlaySound(Sounds::Win), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no sound of type Win"), 1);
    EXPECT_TRUE(Playing(world).empty());
}

TEST_F(ServicesTest, VolumeDownFadesTheParameterThenRestoresItAndStops) {
    BuildGame();
    world.StepFrames(1);
    SoundObject* amb = SoundManager::PlaySound(Sounds::Ambient, true);
    ASSERT_NE(amb, nullptr);
    AudioMixer* mixer = amb->Mixer()->audioMixer();
    // A level set here on purpose: it is what the fade has to put back when it is over.
    ASSERT_TRUE(mixer->SetFloat("SfxVolume", -3.f));
    amb->StopWithVolumeDown("SfxVolume", -80.f, 1.f);
    // Halfway through the 1 s fade from -3 to -80 a straight line would stand near -41.5. The
    // bounds are wide because only a fade under way is asked for, not its curve.
    world.StepSeconds(0.5f);
    float mid = 0.f;
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", mid));
    EXPECT_LT(mid, -10.f);
    EXPECT_GT(mid, -79.f);
    EXPECT_TRUE(amb->source->isPlaying());
    world.StepSeconds(0.6f);
    float after = 0.f;
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", after));
    // After 1.1 s the fade is over. The parameter belongs to the mixer and not to the player, so
    // leaving it at -80 would silence the sounds that follow.
    EXPECT_FLOAT_EQ(after, -3.f);
    EXPECT_FALSE(amb->source->isPlaying());

    // SetVolume writes the same mixer parameter, so -10 is now the level the next fade must return
    // to.
    amb->SetVolume(-10.f);
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", after));
    EXPECT_FLOAT_EQ(after, -10.f);

    // A fade cut short by Stop still puts the parameter back.
    SoundObject* saw = SoundManager::PlaySound(Sounds::Saw, true);
    ASSERT_NE(saw, nullptr);
    saw->StopWithVolumeDown("SfxVolume", -80.f, 1.f);
    world.StepSeconds(0.3f);
    // The level is read with no frame in between, so Stop itself has to restore it and cannot
    // leave that to a later update.
    saw->Stop();
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", after));
    EXPECT_FLOAT_EQ(after, -10.f);

    LogCapture log;
    SoundObject* coin = SoundManager::PlaySound(Sounds::Coin);
    // There is nothing to fade for an unknown parameter, so the sound must stop at once, with one
    // warning.
    coin->StopWithVolumeDown("NoSuchParameter", -80.f, 1.f);
    EXPECT_FALSE(coin->source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchParameter"), 1);
}

TEST_F(ServicesTest, OneKindStartsOnceInAFewFramesAndBeyondItsLimitRestartsTheOldest) {
    BuildGame();
    world.StepFrames(1);
    // The limit is read from the loaded entry, so the test holds for any value from 2 up.
    const int limit = services.sound->Find(Sounds::ZombieDie)->maxOverlap;
    ASSERT_GE(limit, 2);  // a 0.6 s sound: every start below is within its length
    // A volley within a few frames is one sound.
    SoundObject* first = SoundManager::PlaySound(Sounds::ZombieDie);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundManager::PlaySound(Sounds::ZombieDie), first);
    // One frame short of the window, so the request returns the running player and the count stays
    // at 1.
    world.StepFrames(SoundManager::kRepeatFrames - 1);
    EXPECT_EQ(SoundManager::PlaySound(Sounds::ZombieDie), first);
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ZombieDie), 1);
    // Exactly kRepeatFrames after the first start. The repeated requests in between must not have
    // pushed the window back, or the next start would still return the same player.
    world.StepFrames(1);
    // Another kind in the same frame is its own sound.
    SoundObject* hit = SoundManager::PlaySound(Sounds::Hit);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, first);
    // Spaced out, up to the limit, then the oldest starts again instead of a new player.
    std::vector<SoundObject*> shots{first, SoundManager::PlaySound(Sounds::ZombieDie)};
    EXPECT_NE(shots[1], first);
    // Two players run already, so the loop adds limit - 2 more: with a limit of 4 it runs for i =
    // 2 and 3. Each start waits out the repeat window first.
    for (int i = 2; i < limit; ++i) {
        world.StepFrames(SoundManager::kRepeatFrames);
        shots.push_back(SoundManager::PlaySound(Sounds::ZombieDie));
    }
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ZombieDie), limit);
    // The pool's size before one start too many. If it is the same afterwards, an old player was
    // rewound and no new one made.
    const std::size_t taken = pool->PooledCount();
    world.StepFrames(SoundManager::kRepeatFrames);
    // The sound must have moved on from 0, or the check for 0 after the restart would prove
    // nothing.
    ASSERT_GT(first->source->time(), 0.f);
    EXPECT_EQ(SoundManager::PlaySound(Sounds::ZombieDie), first);
    EXPECT_EQ(first->source->time(), 0.f);
    EXPECT_EQ(pool->PooledCount(), taken);
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ZombieDie), limit);
    // The restart made the first player the newest of its kind, so the next one to give way is the
    // second.
    world.StepFrames(SoundManager::kRepeatFrames);
    EXPECT_EQ(SoundManager::PlaySound(Sounds::ZombieDie), shots[1]);  // now the oldest
    // All of them end and go back.
    world.StepSeconds(1.f);
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ZombieDie), 0);
    for (SoundObject* s : shots) EXPECT_FALSE(s->IsActive());
}

TEST_F(ServicesTest, EveryButtonClickPlaysTheClickSound) {
    BuildGame();
    world.StepFrames(1);
    // The test makes this button itself and wires no sound to it, yet its click must be heard.
    engine::GameObject* go = world.CreateGameObject("AnyButton", game);
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    engine::Subscription own = button->onClick.Subscribe([&] { ++clicks; });
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ButtonClick), 1);
    EXPECT_EQ(PlayingClip(world), "button_click");
    button->SetInteractable(false);
    // Half a second lets the first click sound run out, so a count of 0 afterwards means that the
    // disabled button started none.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(services.sound->PlayingCount(Sounds::ButtonClick), 0);
}

TEST_F(ServicesTest, EverySoundIsItsOwnAndShortEnoughToOverlapLittle) {
    // Compare the openings of every pair: no two kinds share a sound.
    std::vector<const std::vector<float>*> all;
    for (int i = 0; i < kSoundsCount; ++i) {
        engine::AudioClipPtr clip = GameSoundBank::Clip(static_cast<Sounds>(i));
        ASSERT_TRUE(clip && clip->hasSamples()) << i;
        const std::vector<float>& data = clip->data();
        float peak = 0.f;
        for (float v : data) peak = std::max(peak, std::abs(v));
        // The lower bound rules out a silent clip, the upper one leaves headroom below full scale
        // when several sounds are mixed.
        EXPECT_GT(peak, 0.1f) << ToString(static_cast<Sounds>(i));
        EXPECT_LE(peak, 0.8f) << ToString(static_cast<Sounds>(i));
        // The pointer is used after the local clip handle is gone, so this relies on the bank
        // keeping its clips alive.
        all.push_back(&data);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // Compares no more samples than the shorter clip has, and 4410 at most, so neither
            // index runs past its end.
            const std::size_t n = std::min({all[i]->size(), all[j]->size(), std::size_t{4410}});
            double dot = 0.0, ii = 0.0, jj = 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                dot += (*all[i])[k] * (*all[j])[k];
                ii += (*all[i])[k] * (*all[i])[k];
                jj += (*all[j])[k] * (*all[j])[k];
            }
            // Normalised correlation: near 1 for the same wave at any loudness, near 0 for
            // unrelated ones. For (1, 2) and (2, 4) it is 10 / sqrt(5 * 20) = 1. The absolute
            // value also catches an inverted copy, and 1e-12 keeps silence from dividing by zero.
            EXPECT_LT(std::abs(dot) / std::sqrt(ii * jj + 1e-12), 0.5)
                << ToString(static_cast<Sounds>(i)) << " and " << ToString(static_cast<Sounds>(j));
        }
    }
    // The sounds of play that come in bursts are short.
    for (Sounds s : {Sounds::BulletShot, Sounds::Hit, Sounds::Coin, Sounds::PayStep,
                     Sounds::BoxPickUp, Sounds::BoxDeliver, Sounds::ButtonClick}) {
        EXPECT_LE(GameSoundBank::Clip(s)->length(), 0.3f) << ToString(s);
    }
}

TEST_F(ServicesTest, AClipWithoutSamplesIsHeardByItsName) {
    BuildGame();  // the sound manager installs the game's fallback
    world.StepFrames(1);
    // Equal pointers show that the name leads to the bank's own clip and not to a copy. A name may
    // differ from the sound's, as "nuke_explosion" does for Explosion.
    EXPECT_EQ(GameSoundBank::ClipForName("nuke_explosion"), GameSoundBank::Clip(Sounds::Explosion));
    EXPECT_EQ(GameSoundBank::ClipForName("coin"), GameSoundBank::Clip(Sounds::Coin));
    EXPECT_EQ(GameSoundBank::ClipForName("MainMenuMusic"), GameSoundBank::Clip(Musics::Intro));
    EXPECT_EQ(GameSoundBank::ClipForName("LevelCompleteMusic"), GameSoundBank::Clip(Musics::Win));
    EXPECT_EQ(GameSoundBank::ClipForName("whatever"), nullptr);
    engine::GameObject* go = world.CreateGameObject("Blast", game);
    auto* source = go->AddComponent<engine::AudioSource>();
    // Made from a name and a length only, so the clip has no samples of its own.
    source->clip = engine::AudioClip::Create("nuke_explosion", 3.f);
    source->Play();
    world.StepFrames(1);
    std::vector<engine::MixVoice> voices;
    engine::CollectVoices({source}, voices);
    ASSERT_EQ(voices.size(), 1u);
    // The voice must point at the very buffer of the bank's explosion, so addresses are compared
    // and not values.
    EXPECT_EQ(voices[0].samples, &GameSoundBank::Clip(Sounds::Explosion)->data());
}

// --- music ---------------------------------------------------------------------------------

TEST_F(ServicesTest, MusicFollowsTheGameStates) {
    BuildGame();
    world.StepFrames(1);
    EXPECT_TRUE(Playing(world).empty());  // LoadingLevel has no music
    world.StepFrames(2);                  // the session enters MainMenu
    ASSERT_EQ(GameManager::CurrentState(), GameStates::MainMenu);
    EXPECT_EQ(PlayingClip(world), "intro_theme");
    ASSERT_NE(services.music->activeMusic(), nullptr);
    EXPECT_EQ(services.music->activeMusic()->Type, Musics::Intro);

    GameManager::GameStarted();
    world.StepFrames(1);
    EXPECT_EQ(PlayingClip(world), "battle_theme");
    MusicObject* battle = services.music->activeMusic()->MusicObject.get();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->source->loop);
    // The first entry is the intro. Its empty handle shows that the player was given up when the
    // state changed, not merely stopped.
    EXPECT_FALSE(services.music->allMusics[0].MusicObject);  // the intro was let go

    // Each screen has its own loop: losing and winning change the music.
    GameManager::GameOver();
    world.StepFrames(1);
    EXPECT_EQ(PlayingClip(world), "game_over_theme");
    EXPECT_EQ(services.music->activeMusic()->Type, Musics::GameOver);
    // Three states have had music by now, so a single source means that each change ended the one
    // before.
    EXPECT_EQ(Playing(world).size(), 1u);
}

TEST_F(ServicesTest, EachEndOfALevelHasItsOwnMusicAndEveryLoopDiffers) {
    BuildGame();
    world.StepFrames(3);
    GameManager::GameStarted();
    world.StepFrames(1);
    GameManager::LevelCompleted();
    world.StepFrames(1);
    EXPECT_EQ(PlayingClip(world), "win_theme");
    // Four loops, none the same: compare their opening seconds sample by sample.
    std::vector<const std::vector<float>*> loops;
    // The pointers lead into the manager's own clips and stay valid while its list is unchanged.
    for (const MusicData& m : services.music->allMusics) loops.push_back(&m.Clip->data());
    ASSERT_EQ(loops.size(), 4u);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            double dot = 0.0, ii = 0.0, jj = 0.0;
            // Reads 44100 samples of each loop without asking for its size, so no loop may be
            // shorter than that.
            for (std::size_t k = 0; k < 44100; ++k) {
                dot += (*loops[i])[k] * (*loops[j])[k];
                ii += (*loops[i])[k] * (*loops[i])[k];
                jj += (*loops[j])[k] * (*loops[j])[k];
            }
            // The same measure as for the sound effects, with a stricter limit. Nothing is added
            // under the root, so a silent opening gives NaN, and the comparison then fails.
            EXPECT_LT(std::abs(dot) / std::sqrt(ii * jj), 0.3) << i << " and " << j;
        }
    }
}

TEST_F(ServicesTest, StatesThatShareAMusicPlayItOnWithoutARestart) {
    SettingsSceneData data;
    data.audio = AudioData::Empty();
    // One entry covers both Gameplay and GameOver, so the change between them finds the same music
    // again.
    data.audio.musics.push_back(MusicData{Musics::GamePlay,
                                          AudioClip::Create("battle", 30.f),
                                          data.audio.mixer->FindGroup("Music"),
                                          {GameStates::Gameplay, GameStates::GameOver},
                                          {}});
    BuildGame(data);
    world.StepFrames(3);
    GameManager::GameStarted();
    world.StepFrames(1);
    MusicObject* battle = services.music->activeMusic()->MusicObject.get();
    ASSERT_NE(battle, nullptr);
    world.StepSeconds(2.f);
    const float position = battle->source->time();
    GameManager::GameOver();
    world.StepFrames(1);
    EXPECT_EQ(services.music->activeMusic()->MusicObject.get(), battle);
    // A restart would have put the time back near 0. The clip lasts 30 s, so it cannot have
    // wrapped round after about 2 s either.
    EXPECT_GT(battle->source->time(), position);
    EXPECT_EQ(Playing(world).size(), 1u);
}

TEST_F(ServicesTest, MusicOffTakesNoPlayerAndSwitchingOnStartsTheStatesMusic) {
    KorvelPrefs::SetBool("ISMUSICON", false);
    BuildGame();
    world.StepFrames(3);
    ASSERT_EQ(GameManager::CurrentState(), GameStates::MainMenu);
    EXPECT_FALSE(services.music->isMusicOn);
    GameManager::GameStarted();
    world.StepFrames(2);
    EXPECT_TRUE(Playing(world).empty());
    EXPECT_EQ(pool->PooledCount(), 0u);  // no player was ever taken

    // No frame is stepped before the checks, so switching on must itself start the music of the
    // current state, here Gameplay.
    MusicManager::ActivateMusic();
    EXPECT_TRUE(services.music->isMusicOn);
    // The switch is stored as an integer under this key: true reads back as 1.
    EXPECT_EQ(Prefs::GetInt("ISMUSICON", -1), 1);
    EXPECT_EQ(PlayingClip(world), "battle_theme");

    MusicManager::DeactivateMusic();
    EXPECT_TRUE(Playing(world).empty());
    EXPECT_EQ(services.music->activeMusic(), nullptr);
    // Switching back and forth reuses one player.
    for (int i = 0; i < 5; ++i) {
        MusicManager::ActivateMusic();
        MusicManager::DeactivateMusic();
    }
    // Each switch-off hands the player back before the next switch-on asks for one, so six rounds
    // in all need just one.
    EXPECT_EQ(pool->PooledCount(), 1u);
}

TEST_F(ServicesTest, MusicOnFirstLaunchPlaysByTheDefaultSwitch) {
    // Nothing stored: IsMusicOn() is true though the manager's own field starts false.
    BuildGame();
    world.StepFrames(3);
    // Ask IsMusicOn() for the switch: the field can read false while the intro is playing, as it
    // does here.
    EXPECT_FALSE(services.music->isMusicOn);
    EXPECT_TRUE(MusicManager::IsMusicOn());
    EXPECT_EQ(PlayingClip(world), "intro_theme");
}

// --- haptics -------------------------------------------------------------------------------

TEST_F(ServicesTest, EveryCuePlaysItsPatternAndLogsItsText) {
    BuildGame();
    world.StepFrames(1);
    Haptics& haptics = world.Service<Haptics>();
    struct Case {
        void (*cue)();
        HapticTypes type;
        const char* text;
    };
    const Case cases[] = {
        {&HapticManager::ButtonHaptic, HapticTypes::LightImpact, "Button Haptic"},
        {&HapticManager::WallDestroyHaptic, HapticTypes::HeavyImpact, "Wall destroy Haptic"},
        {&HapticManager::PurchasedAIHaptic, HapticTypes::MediumImpact, "AI purchased Haptic"},
        {&HapticManager::StackHaptic, HapticTypes::LightImpact, "Stack Haptic"},
        {&HapticManager::NukeLaunchHaptic, HapticTypes::HeavyImpact, "Nuke launch Haptic"},
        {&HapticManager::CoinDroneHaptic, HapticTypes::LightImpact, "Coin drone Haptic"},
        {&HapticManager::WallRepairCompleteHaptic, HapticTypes::MediumImpact,
         "Wall repair complete Haptic"},
        {&HapticManager::ShootHaptic, HapticTypes::MediumImpact, "Shoot Haptic"},
    };
    for (const Case& c : cases) {
        // The history is cleared and a new log capture opened for each cue, so both counts of 2
        // belong to this cue alone.
        haptics.ClearHistory();
        LogCapture log;
        c.cue();
        c.cue();  // no rate limit
        ASSERT_EQ(haptics.history().size(), 2u) << c.text;
        EXPECT_EQ(haptics.history()[0].type, c.type) << c.text;
        EXPECT_EQ(log.Count(LogLevel::Info, c.text), 2) << c.text;
    }
}

TEST_F(ServicesTest, SampleSequenceBuzzesThreeTimesAndRestarts) {
    BuildGame();
    world.StepFrames(1);
    Haptics& haptics = world.Service<Haptics>();
    haptics.ClearHistory();
    HapticManager::SampleVibrationSequence();
    // The first buzz comes at once and the third 2 s later, so 1.5 s sees two of the three.
    world.StepSeconds(1.5f);
    EXPECT_EQ(haptics.history().size(), 2u);
    HapticManager::SampleVibrationSequence();  // restart: the running one stops
    world.StepSeconds(5.f);
    // Two from the stopped sequence and three from the new one. Had the old one gone on, its third
    // buzz would make six.
    ASSERT_EQ(haptics.history().size(), 5u);
    for (const auto& p : haptics.history()) EXPECT_EQ(p.type, HapticTypes::LightImpact);
    // Entries 2 to 4 are the restarted sequence, which takes 2 s from first to last.
    EXPECT_NEAR(haptics.history()[4].time - haptics.history()[2].time, 2.f, 0.05f);

    haptics.ClearHistory();
    HapticManager::SampleVibrationSequence();
    HapticManager::StopSampleVibrationSequence();
    // Longer than a whole sequence, so a buzz that survived the stop would show up in the history.
    world.StepSeconds(3.f);
    EXPECT_EQ(haptics.history().size(), 1u);  // only the first, played at once
}
