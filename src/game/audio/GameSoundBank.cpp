/*
 * Synthesises the game's sound effects and music as float samples, and finds the clip that best
 * fits a name. The Add helpers each mix one layer into a shared buffer; MakeSound and MakeMusic
 * stack such layers and scale the result to a set peak. The recipe tables hold names, lengths and
 * limits or tempos, and are indexed by enum value. Clip wraps a recipe in a generated clip on
 * first request and keeps it, so later requests share it. Noise seeds are constants, which makes a
 * sound come out the same each time it is built.
 */
#include "game/audio/GameSoundBank.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRateF = static_cast<float>(GameSoundBank::kRate);

// A small deterministic noise source of the sounds' own (the game's seeded generator is not
// the synthesiser's business, and a sound must be the same in every run).
struct SynthNoise {
    // Must start above zero: the shifts and xors turn 0 into 0, and Next would then return -1 for
    // good.
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1; a state of 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

using Samples = std::vector<float>;

// Rounds to the nearest sample, while Index below rounds down.
std::size_t SampleCount(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRateF));
}
float At(std::size_t i) {
    return static_cast<float>(i) / kRateF;
}
std::size_t Index(float seconds) {
    // A negative start is moved to 0, since converting a negative float to an unsigned type is
    // undefined.
    return static_cast<std::size_t>(std::max(seconds, 0.f) * kRateF);
}

enum class Wave { Sine, Triangle, Square, Saw };

float WaveAt(Wave wave, float phase) {  // phase in cycles
    // Keeps only the part within the cycle: 2.25 gives 0.25, and -0.25 gives 0.75.
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.f * kPi * p);
        case Wave::Triangle:
            // Starts at its top: a phase of 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.f * std::abs(p - 0.5f) - 1.f;
        case Wave::Square:
            // At 0.7 the square has about the same average power as a full sine, whose RMS is
            // 0.707.
            return p < 0.5f ? 0.7f : -0.7f;
        case Wave::Saw:
            return 2.f * p - 1.f;
    }
    return 0.f;
}

// Low-passed noise with an exponential decay, plus a falling sine thump.
void AddBurst(Samples& out, float start, float length, float decay, float cutoff, float thumpHz,
              float thumpEnd, float thumpGain, uint32_t seed, float noiseGain = 0.9f) {
    SynthNoise noise{seed};
    // Coefficient of a one-pole low-pass filter. A higher cutoff brings it nearer to 1, so `low`
    // follows the noise more closely and the burst sounds brighter.
    const float k = 1.f - std::exp(-2.f * kPi * cutoff / kRateF);
    float low = 0.f, phase = 0.f;
    const std::size_t a = Index(start);
    const std::size_t n = SampleCount(length);
    // The second test drops whatever would run past the end of the buffer, so a layer may be
    // longer than the room left for it. The other helpers do the same.
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const float t = At(i);
        // Here `decay` is in seconds: after that time the level is down to about 0.37. The 2 ms
        // ramp at the start avoids a click.
        const float env = std::exp(-t / decay) * std::min(t / 0.002f, 1.f);
        low += k * (noise.Next() - low);
        const float hz = thumpHz + (thumpEnd - thumpHz) * (t / length);
        // The phase is summed step by step because the pitch moves. Using hz * t for a glide from
        // 170 to 90 Hz would end at 10 Hz, as the change in hz would count twice.
        phase += hz / kRateF;
        // Adds to what is already there, so layers mix in whatever order they are called. A
        // thumpGain of 0 leaves noise alone.
        out[a + i] += env * (noiseGain * low + thumpGain * std::sin(2.f * kPi * phase));
    }
}

// A note with a short attack and a decay over its length.
void AddNote(Samples& out, float start, float length, float hz, float gain, Wave wave = Wave::Sine,
             float decay = 3.f) {
    const std::size_t a = Index(start);
    const std::size_t n = SampleCount(length);
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const float t = At(i);
        // Here `decay` is relative to the length, unlike in AddBurst: the default of 3 brings a
        // note of whatever length down to about 0.05 at its end. The last factor takes the final 8
        // ms to zero so that the cut is not heard.
        const float env = std::min(t / 0.005f, 1.f) * std::exp(-t * decay / length) *
                          std::min((length - t) / 0.008f, 1.f);
        // The pitch is constant, so hz * t is the exact phase and no running sum is needed.
        out[a + i] += gain * env * WaveAt(wave, hz * t);
    }
}

// A tone gliding exponentially from hz0 to hz1, under an envelope that rises for `attack`
// of the length and falls for the rest.
void AddSweep(Samples& out, float start, float length, float hz0, float hz1, float gain, Wave wave,
              float attack = 0.05f) {
    const std::size_t a = Index(start);
    const std::size_t n = SampleCount(length);
    float phase = 0.f;
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const float u = At(i) / length;
        // Equal times give equal musical intervals: from 1900 to 260 Hz the halfway point is about
        // 703 Hz, not 1080. Both ends must be above zero for the ratio and the power to work.
        const float hz = hz0 * std::pow(hz1 / hz0, u);
        phase += hz / kRateF;
        // Full level is reached at u = attack. A 0.81 s sweep with attack 0.1 peaks after 0.081 s
        // and then falls to zero at the end.
        const float env =
            u < attack ? u / attack : std::pow(1.f - (u - attack) / (1.f - attack), 1.5f);
        out[a + i] += gain * env * WaveAt(wave, phase);
    }
}

// A plucked string (a delay line with a softening average).
void AddPluck(Samples& out, float start, float length, float hz, float gain, uint32_t seed) {
    SynthNoise noise{seed};
    // The line holds one period of the note, rounded down to whole samples, which sets the pitch.
    // At least two entries are kept so that p and q differ and the remainder is not taken by zero.
    Samples line(std::max<std::size_t>(2, static_cast<std::size_t>(kRateF / hz)));
    // The noise is the pluck itself: a burst holding all pitches, which the loop below wears down
    // to a tone.
    for (float& v : line) v = noise.Next();
    const std::size_t a = Index(start);
    const std::size_t n = SampleCount(length);
    std::size_t p = 0;
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const std::size_t q = (p + 1) % line.size();
        const float v = line[p];
        // The averaged sample is heard again one period later. Averaging neighbours takes the high
        // partials away faster than the low ones, and 0.996 makes the whole string die out.
        line[p] = 0.5f * (line[p] + line[q]) * 0.996f;
        p = q;
        // The string may still be ringing when its time is up, so the last 10 ms are faded out.
        out[a + i] += gain * v * std::min((At(n) - At(i)) / 0.01f, 1.f);
    }
}

// Noise through a resonant band that glides from hz0 to hz1 (wind, a rocket's rush).
void AddRush(Samples& out, float start, float length, float hz0, float hz1, float gain,
             uint32_t seed) {
    SynthNoise noise{seed};
    const std::size_t a = Index(start);
    const std::size_t n = SampleCount(length);
    float low = 0.f, band = 0.f;
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const float u = At(i) / length;
        const float hz = hz0 * std::pow(hz1 / hz0, u);
        // Tuning coefficient of the filter. The cap at 8000 Hz limits it, since this kind of
        // filter grows without bound when tuned too high; the sweeps used below stay at 4000 Hz or
        // less.
        const float f = 2.f * std::sin(kPi * std::min(hz, 8000.f) / kRateF);
        // The order matters: `high` uses last step's low and band, and then `low` uses the new
        // band. The factor 0.3 is the damping, and a smaller one would make the band narrower and
        // ring longer.
        const float high = noise.Next() - low - 0.3f * band;
        band += f * high;
        low += f * band;
        // Rises over the first 15% of the length and falls over the last 20%.
        const float env = std::min(u / 0.15f, 1.f) * std::min((1.f - u) / 0.2f, 1.f);
        out[a + i] += gain * env * band;
    }
}

// Scales the sound so that its loudest sample is `peak`.
Samples Normalised(Samples s, float peak) {
    // Because of this final scaling, the gains passed to the helpers count only relative to each
    // other within a sound. A loudest sample of 2 with a peak of 0.5 scales everything by 0.25.
    float top = 0.f;
    for (float v : s) top = std::max(top, std::abs(v));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (top > 0.f) {
        for (float& v : s) v *= peak / top;
    }
    return s;
}

// Equal temperament around note 69 at 440 Hz; 12 notes up doubles the pitch, so 81 gives 880 Hz.
float Midi(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

// --- the sounds -------------------------------------------------------------------------

struct SoundRecipe {
    // Must equal the row's index: Clip and Recipe find a row by enum value, while the synthesis
    // goes by this field.
    Sounds type;
    const char* clip;
    // In seconds. It sets the buffer size, so shortening it cuts off layers with fixed times in
    // MakeSound.
    float length;
    int maxOverlap;
};

// Lengths of the old sound table are kept; the limits follow how often each is asked for.
constexpr std::array<SoundRecipe, kSoundsCount> kSoundRecipes = {{
    {Sounds::ButtonClick, "button_click", 0.12f, 2},
    {Sounds::Hit, "hit", 0.2f, 4},
    {Sounds::Scream, "scream", 0.9f, 2},
    {Sounds::DwarfScream, "dwarf_scream", 0.8f, 2},
    {Sounds::DwarfHammer, "dwarf_hammer", 0.4f, 3},
    {Sounds::Door, "door", 0.6f, 2},
    {Sounds::BreakGlass, "break_glass", 0.7f, 2},
    {Sounds::HeadKick, "head_kick", 0.25f, 3},
    {Sounds::PlayerSlash, "player_slash", 0.3f, 3},
    {Sounds::PlayerHit, "player_hit", 0.3f, 2},
    {Sounds::Ambient, "ambient", 20.f, 1},
    {Sounds::Saw, "saw", 1.5f, 1},
    {Sounds::Coin, "coin", 0.25f, 4},
    {Sounds::HitGround, "hit_ground", 0.35f, 3},
    {Sounds::Run, "run", 0.5f, 1},
    {Sounds::Win, "win", 2.f, 1},
    {Sounds::Lose, "lose", 2.f, 1},
    {Sounds::Confetti, "confetti", 1.2f, 1},
    {Sounds::BulletShot, "bullet_shot", 0.16f, 4},
    {Sounds::ArrowShot, "arrow_shot", 0.3f, 3},
    {Sounds::LaserShot, "laser_shot", 0.28f, 3},
    {Sounds::ZombieDie, "zombie_die", 0.6f, 3},
    {Sounds::BoxPickUp, "box_pick_up", 0.12f, 2},
    {Sounds::BoxDeliver, "box_deliver", 0.15f, 2},
    {Sounds::PayStep, "pay_step", 0.07f, 2},
    {Sounds::Purchase, "purchase", 0.8f, 1},
    {Sounds::WallHit, "wall_hit", 0.22f, 3},
    {Sounds::WallFall, "wall_fall", 1.4f, 1},
    {Sounds::NukeLaunch, "nuke_launch", 1.8f, 1},
    {Sounds::Explosion, "explosion", 2.6f, 1},
}};

const SoundRecipe& Recipe(Sounds s) {
    const auto i = static_cast<std::size_t>(s);
    // A value outside the enum falls back to the first row, so ClipName and MaxOverlap answer as
    // for ButtonClick. Clip returns null for such a value instead.
    return kSoundRecipes[i < kSoundRecipes.size() ? i : 0];
}

// Lays the layers for one sound into a silent buffer of `length` seconds. Start times and
// durations below are in seconds, and noise layers in the same sound use different seeds so that
// they do not repeat each other.
Samples MakeSound(Sounds type, float length) {
    Samples s(SampleCount(length), 0.f);
    switch (type) {
        case Sounds::ButtonClick:
            AddNote(s, 0.f, 0.05f, 1480.f, 0.6f, Wave::Sine, 4.f);
            AddNote(s, 0.f, 0.03f, 2960.f, 0.2f, Wave::Sine, 4.f);
            return Normalised(std::move(s), 0.5f);
        case Sounds::Hit:  // a wet thud
            AddBurst(s, 0.f, 0.15f, 0.03f, 1600.f, 170.f, 90.f, 0.6f, 23);
            return Normalised(std::move(s), 0.6f);
        case Sounds::Scream:
        case Sounds::DwarfScream: {
            // The two screams differ only in pitch and length: 440 Hz is a fourth above 330. Each
            // sinks to 55% of its start, 330 Hz to about 182.
            const float base = type == Sounds::Scream ? 330.f : 440.f;
            AddSweep(s, 0.f, length * 0.9f, base, base * 0.55f, 0.5f, Wave::Saw, 0.1f);
            return Normalised(std::move(s), 0.45f);
        }
        case Sounds::DwarfHammer:
            AddBurst(s, 0.f, 0.3f, 0.05f, 3000.f, 500.f, 480.f, 0.4f, 51);
            AddNote(s, 0.f, 0.35f, 1240.f, 0.3f, Wave::Sine, 5.f);
            return Normalised(std::move(s), 0.6f);
        case Sounds::Door:
            AddSweep(s, 0.f, 0.45f, 180.f, 120.f, 0.4f, Wave::Saw, 0.2f);
            // The slam begins where the creak ends and fills the clip: 0.45 + 0.15 = 0.6 s.
            AddBurst(s, 0.45f, 0.15f, 0.04f, 900.f, 90.f, 60.f, 0.6f, 52);
            return Normalised(std::move(s), 0.55f);
        case Sounds::BreakGlass:
            // Six shards 0.05 s apart, climbing from 2200 to 4550 Hz, each ringing on under the
            // next.
            for (int k = 0; k < 6; ++k)
                AddNote(s, 0.05f * static_cast<float>(k), 0.3f,
                        2200.f + 470.f * static_cast<float>(k), 0.25f);
            AddBurst(s, 0.f, 0.6f, 0.1f, 7000.f, 0.f, 0.f, 0.f, 53);
            return Normalised(std::move(s), 0.55f);
        case Sounds::HeadKick:
            AddBurst(s, 0.f, length, 0.04f, 2200.f, 240.f, 120.f, 0.5f, 54);
            return Normalised(std::move(s), 0.6f);
        case Sounds::PlayerHit:
            AddBurst(s, 0.f, length, 0.06f, 4000.f, 0.f, 0.f, 0.f, 55);
            AddSweep(s, 0.f, length, 520.f, 300.f, 0.3f, Wave::Triangle, 0.05f);
            return Normalised(std::move(s), 0.6f);
        case Sounds::PlayerSlash:
            AddRush(s, 0.f, length, 600.f, 4000.f, 1.f, 56);
            return Normalised(std::move(s), 0.5f);
        case Sounds::Ambient:
            // With the envelope in AddRush, the 20 s clip swells for 3 s and fades over its last 4
            // s.
            AddRush(s, 0.f, length, 300.f, 500.f, 1.f, 57);
            return Normalised(std::move(s), 0.15f);
        case Sounds::Saw:
            // The two saws are 3 Hz apart, so their base tones drift in and out of step three
            // times a second, which gives the rough motor sound.
            AddNote(s, 0.f, length, 110.f, 0.5f, Wave::Saw, 0.3f);
            AddNote(s, 0.f, length, 113.f, 0.4f, Wave::Saw, 0.3f);
            return Normalised(std::move(s), 0.35f);
        case Sounds::Coin:  // two bright notes, up a fourth
            AddNote(s, 0.f, 0.08f, Midi(83), 0.45f);
            // Starts just before the first note ends and finishes exactly with the clip: 0.07 +
            // 0.18 = 0.25 s.
            AddNote(s, 0.07f, 0.18f, Midi(88), 0.45f);
            return Normalised(std::move(s), 0.5f);
        case Sounds::HitGround:
            AddBurst(s, 0.f, length, 0.07f, 700.f, 110.f, 55.f, 0.7f, 58);
            return Normalised(std::move(s), 0.6f);
        case Sounds::Run:
            // Two footfalls a quarter of a second apart in a half-second clip, so they stay evenly
            // spaced if it is looped.
            AddBurst(s, 0.f, 0.1f, 0.02f, 1200.f, 0.f, 0.f, 0.f, 59);
            AddBurst(s, 0.25f, 0.1f, 0.02f, 1200.f, 0.f, 0.f, 0.f, 60);
            return Normalised(std::move(s), 0.3f);
        case Sounds::Win:
            // Notes 67, 74, 79 and 83; the last is held from 0.45 to 1.65 s, inside the 2 s clip.
            for (int k = 0; k < 4; ++k)
                AddNote(s, 0.15f * static_cast<float>(k), k == 3 ? 1.2f : 0.2f,
                        Midi(67 + std::array{0, 7, 12, 16}[static_cast<std::size_t>(k)]), 0.4f,
                        Wave::Square);
            return Normalised(std::move(s), 0.5f);
        case Sounds::Lose:
            // Falls by three semitones a step, 67, 64, 61, and holds the last note from 0.7 to 1.9
            // s.
            for (int k = 0; k < 3; ++k)
                AddNote(s, 0.35f * static_cast<float>(k), k == 2 ? 1.2f : 0.4f, Midi(67 - 3 * k),
                        0.4f, Wave::Triangle);
            return Normalised(std::move(s), 0.5f);
        case Sounds::Confetti:
            // Steps of 5 wrapped at 12 scatter the notes within one octave: 84, 89, 94, 87 and so
            // on, with no pitch repeated among the ten.
            for (int k = 0; k < 10; ++k)
                AddNote(s, 0.09f * static_cast<float>(k), 0.2f, Midi(84 + (k * 5) % 12), 0.2f);
            return Normalised(std::move(s), 0.4f);
        case Sounds::BulletShot:  // a sharp crack over a low punch
            AddBurst(s, 0.f, length, 0.022f, 6500.f, 190.f, 55.f, 0.7f, 11);
            return Normalised(std::move(s), 0.7f);
        case Sounds::ArrowShot:  // the bow string's twang and the arrow's swish
            AddPluck(s, 0.f, length, 147.f, 0.7f, 12);
            AddRush(s, 0.02f, 0.2f, 2500.f, 900.f, 0.6f, 13);
            return Normalised(std::move(s), 0.6f);
        case Sounds::LaserShot:  // a falling square zap
            AddSweep(s, 0.f, length, 1900.f, 260.f, 0.5f, Wave::Square, 0.02f);
            return Normalised(std::move(s), 0.45f);
        case Sounds::ZombieDie:  // a groan that sinks, over a body falling
            AddSweep(s, 0.f, 0.5f, 150.f, 70.f, 0.5f, Wave::Saw, 0.15f);
            // The fall starts while the groan is still sounding, which ends at 0.5 s, and lasts to
            // the end of the clip at 0.6 s.
            AddBurst(s, 0.35f, 0.25f, 0.06f, 600.f, 80.f, 50.f, 0.5f, 14);
            return Normalised(std::move(s), 0.55f);
        case Sounds::BoxPickUp:  // a light rising knock
            AddNote(s, 0.f, 0.06f, Midi(76), 0.5f, Wave::Triangle, 5.f);
            AddNote(s, 0.05f, 0.07f, Midi(81), 0.5f, Wave::Triangle, 5.f);
            return Normalised(std::move(s), 0.4f);
        case Sounds::BoxDeliver:  // a wooden thunk
            AddSweep(s, 0.f, length, 420.f, 210.f, 0.6f, Wave::Sine, 0.02f);
            AddBurst(s, 0.f, 0.05f, 0.01f, 2500.f, 0.f, 0.f, 0.f, 15, 0.4f);
            return Normalised(std::move(s), 0.5f);
        case Sounds::PayStep:  // a small metal tick
            AddNote(s, 0.f, length, 2637.f, 0.4f, Wave::Sine, 6.f);
            AddNote(s, 0.f, length, 3951.f, 0.2f, Wave::Sine, 8.f);
            return Normalised(std::move(s), 0.3f);
        case Sounds::Purchase:  // a bright rising chord
            for (int k = 0; k < 4; ++k) {
                // Each note enters 0.08 s after the one before and all end together with the clip:
                // in 0.8 s the last runs from 0.24 for 0.56 s.
                const float at = 0.08f * static_cast<float>(k);
                AddNote(s, at, length - at,
                        Midi(72 + std::array{0, 4, 7, 12}[static_cast<std::size_t>(k)]), 0.35f,
                        Wave::Triangle, 2.5f);
            }
            return Normalised(std::move(s), 0.55f);
        case Sounds::WallHit:  // a blow on planks
            AddBurst(s, 0.f, length, 0.045f, 900.f, 120.f, 70.f, 0.6f, 16);
            AddNote(s, 0.f, 0.12f, 310.f, 0.25f, Wave::Triangle, 4.f);
            return Normalised(std::move(s), 0.6f);
        case Sounds::WallFall:  // a long crashing rumble
            AddBurst(s, 0.f, length, 0.4f, 420.f, 70.f, 32.f, 0.5f, 37);
            // A brighter crash without a thump, laid over the rumble from 0.25 to 0.85 s.
            AddBurst(s, 0.25f, 0.6f, 0.12f, 1800.f, 0.f, 0.f, 0.f, 38, 0.5f);
            return Normalised(std::move(s), 0.6f);
        case Sounds::NukeLaunch:  // the rocket's roar rising away
            AddRush(s, 0.f, length, 250.f, 2400.f, 1.f, 39);
            AddSweep(s, 0.f, length, 90.f, 260.f, 0.3f, Wave::Saw, 0.3f);
            return Normalised(std::move(s), 0.6f);
        case Sounds::Explosion:  // the blast: a deep, long burst
            AddBurst(s, 0.f, length, 0.6f, 300.f, 55.f, 24.f, 0.7f, 41);
            return Normalised(std::move(s), 0.7f);
    }
    // Reached only for a value outside the enum, and then the buffer is still silent.
    return s;
}

// --- the music ----------------------------------------------------------------------------

struct MusicRecipe {
    Musics type;
    const char* clip;
    float bpm;
    // Must fit the bars laid out in MakeMusic: four bars of 4 beats for 16, four halves of 2 beats
    // for 8. A smaller number cuts the tune and a larger one leaves silence before the repeat.
    int beats;
};

constexpr std::array<MusicRecipe, kMusicsCount> kMusicRecipes = {{
    {Musics::Intro, "intro_theme", 84.f, 16},
    {Musics::GamePlay, "battle_theme", 132.f, 16},
    {Musics::GameOver, "game_over_theme", 63.f, 8},
    {Musics::Win, "win_theme", 112.f, 16},
}};

const MusicRecipe& Recipe(Musics m) {
    const auto i = static_cast<std::size_t>(m);
    return kMusicRecipes[i < kMusicRecipes.size() ? i : 0];
}

float MusicLength(const MusicRecipe& m) {
    // Seconds per beat times beats: 60 / 132 * 16 is about 7.27 s for the battle loop.
    return 60.f / m.bpm * static_cast<float>(m.beats);
}

Samples MakeMusic(Musics type, float length) {
    const MusicRecipe& m = Recipe(type);
    // Note times below are multiples of this, so a new bpm in the table moves the whole tune and
    // its length together.
    const float beat = 60.f / m.bpm;
    Samples s(SampleCount(length), 0.f);
    switch (type) {
        case Musics::Intro: {  // calm: C major, a slow arpeggio over a bass note a bar
            const std::array<int, 4> bass = {48, 45, 41, 43};  // C, Am, F, G
            const std::array<std::array<int, 3>, 4> chords = {
                {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}}};
            for (int bar = 0; bar < 4; ++bar) {
                const float at = static_cast<float>(bar) * beat * 4.f;
                const auto b = static_cast<std::size_t>(bar);
                AddNote(s, at, beat * 4.f, Midi(bass[b]), 0.5f, Wave::Triangle, 1.5f);
                for (int step = 0; step < 8; ++step) {
                    // Two octaves above the bass, going round the three chord notes. In the second
                    // bar 45 + 24 gives 69, 72, 76, an A minor chord.
                    const int n = bass[b] + 24 + chords[b][static_cast<std::size_t>(step % 3)];
                    // Notes start half a beat apart but last 0.9 of a beat, so neighbours overlap
                    // and the arpeggio flows.
                    AddNote(s, at + static_cast<float>(step) * beat * 0.5f, beat * 0.9f, Midi(n),
                            0.22f);
                }
            }
            return Normalised(std::move(s), 0.3f);
        }
        case Musics::GamePlay: {  // driving: A minor, a pumping bass, kick and hats
            const std::array<int, 4> bass = {33, 29, 31, 28};  // A, F, G, E
            for (int bar = 0; bar < 4; ++bar) {
                const float at = static_cast<float>(bar) * beat * 4.f;
                const auto b = static_cast<std::size_t>(bar);
                for (int e = 0; e < 8; ++e) {
                    const float t = at + static_cast<float>(e) * beat * 0.5f;
                    // The bass jumps up an octave on the odd half beats, which gives the pumping
                    // feel.
                    AddNote(s, t, beat * 0.45f, Midi(bass[b] + (e % 2 ? 12 : 0)), 0.5f, Wave::Saw,
                            3.f);
                    // Even half beats get a kick, mostly thump with little noise; odd ones get a
                    // hat, a very short bright noise. The seeds depend only on `e`, so the drums
                    // are the same in each bar.
                    if (e % 2 == 0)
                        AddBurst(s, t, 0.18f, 0.05f, 200.f, 110.f, 45.f, 0.9f,
                                 70u + static_cast<uint32_t>(e), 0.2f);
                    else
                        AddBurst(s, t, 0.05f, 0.012f, 9000.f, 0.f, 0.f, 0.f,
                                 80u + static_cast<uint32_t>(e), 0.35f);
                }
                const std::array<int, 3> minor = {0, 3, 7};
                // One chord note on each of beats 2, 3 and 4, three octaves above the bass: 69,
                // 72, 76 in the first bar.
                for (int k = 0; k < 3; ++k)
                    AddNote(s, at + beat * (1.f + static_cast<float>(k)), beat * 0.8f,
                            Midi(bass[b] + 36 + minor[static_cast<std::size_t>(k)]), 0.18f,
                            Wave::Square, 4.f);
            }
            return Normalised(std::move(s), 0.3f);
        }
        case Musics::GameOver: {  // slow and sinking: a chromatic bass under a diminished chord
            for (int half = 0; half < 4; ++half) {
                const float at = static_cast<float>(half) * beat * 2.f;
                // Gives 51, 50, 49, 48 over the four halves.
                const int root = 51 - half;  // E flat, down a semitone each half bar
                AddNote(s, at, beat * 2.f, Midi(root), 0.5f, Wave::Sine, 1.f);
                // The chord notes enter 0.05 s apart, so the chord is rolled and not struck at
                // once.
                for (int k = 0; k < 3; ++k)
                    AddNote(s, at + 0.05f * static_cast<float>(k), beat * 1.9f,
                            Midi(root + 12 + std::array{0, 3, 6}[static_cast<std::size_t>(k)]),
                            0.2f, Wave::Triangle, 1.5f);
            }
            return Normalised(std::move(s), 0.3f);
        }
        case Musics::Win: {  // bright: a fanfare in G major over a bouncing bass
            const std::array<int, 4> bass = {43, 48, 50, 43};  // G, C, D, G
            const std::array<int, 8> tune = {71, 74, 79, 74, 76, 79, 83, 79};
            for (int bar = 0; bar < 4; ++bar) {
                const float at = static_cast<float>(bar) * beat * 4.f;
                const auto b = static_cast<std::size_t>(bar);
                // Alternates between the root and the fifth above it, one note per beat.
                for (int q = 0; q < 4; ++q)
                    AddNote(s, at + static_cast<float>(q) * beat, beat * 0.9f,
                            Midi(bass[b] + (q % 2 ? 7 : 0)), 0.4f, Wave::Triangle, 2.f);
                for (int e = 0; e < 8; ++e) {
                    // Moves the whole tune with the bass: up 5 semitones in the second bar, 7 in
                    // the third, and back to 0 in the last, so 71 becomes 76, 78 and 71.
                    const int n = tune[static_cast<std::size_t>(e)] + (bass[b] - 43) % 12;
                    AddNote(s, at + static_cast<float>(e) * beat * 0.5f, beat * 0.5f, Midi(n), 0.2f,
                            Wave::Square, 3.f);
                }
            }
            return Normalised(std::move(s), 0.3f);
        }
    }
    return s;
}

std::string Lower(std::string_view text) {
    std::string s(text);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

namespace GameSoundBank {

// Makes the clip on the first request and returns the same pointer afterwards, which
// SamplesForClip relies on when it compares addresses. Values outside the enum give null.
engine::AudioClipPtr Clip(Sounds sound) {
    static std::array<engine::AudioClipPtr, kSoundsCount> clips;
    const auto i = static_cast<std::size_t>(sound);
    if (i >= clips.size()) return nullptr;
    if (!clips[i]) {
        const SoundRecipe& recipe = kSoundRecipes[i];
        // Hands over a function that makes the samples, not the samples themselves. It holds its
        // own copy of the recipe.
        clips[i] = engine::AudioClip::Generated(
            recipe.clip, recipe.length, [recipe] { return MakeSound(recipe.type, recipe.length); },
            kRate);
    }
    return clips[i];
}

engine::AudioClipPtr Clip(Musics music) {
    static std::array<engine::AudioClipPtr, kMusicsCount> clips;
    const auto i = static_cast<std::size_t>(music);
    if (i >= clips.size()) return nullptr;
    if (!clips[i]) {
        const MusicRecipe& recipe = kMusicRecipes[i];
        // Exactly a whole number of samples per loop, so that it repeats without a seam.
        const float length = static_cast<float>(SampleCount(MusicLength(recipe))) / kRateF;
        // The callback gets the same rounded length as the clip, so the buffer MakeMusic fills
        // matches the clip's stated length.
        clips[i] = engine::AudioClip::Generated(
            recipe.clip, length, [recipe, length] { return MakeMusic(recipe.type, length); },
            kRate);
    }
    return clips[i];
}

// Asks each clip for its data, so the synthesis is done here and not at the moment a sound is
// first needed.
void MakeAll() {
    for (int i = 0; i < kSoundsCount; ++i) Clip(static_cast<Sounds>(i))->data();
    for (int i = 0; i < kMusicsCount; ++i) Clip(static_cast<Musics>(i))->data();
}

const char* ClipName(Sounds sound) {
    return Recipe(sound).clip;
}
const char* ClipName(Musics music) {
    return Recipe(music).clip;
}

int MaxOverlap(Sounds sound) {
    return Recipe(sound).maxOverlap;
}

// Exact clip names win; otherwise the lowercased name is searched for key words. The first group
// that matches decides, so their order matters. Returns null when nothing fits, and the caller
// must handle that.
engine::AudioClipPtr ClipForName(std::string_view name) {
    for (const SoundRecipe& s : kSoundRecipes) {
        if (name == s.clip) return Clip(s.type);
    }
    for (const MusicRecipe& m : kMusicRecipes) {
        if (name == m.clip) return Clip(m.type);
    }
    const std::string s = Lower(name);
    auto has = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](const char* w) { return s.find(w) != std::string::npos; });
    };
    // Music is considered only if one of these words is present. "Victory Loop" gives the Win
    // music, while "menu_click" has none of them and goes on to ButtonClick.
    if (has({"music", "theme", "bgm", "loop"})) {
        if (has({"menu", "intro"})) return Clip(Musics::Intro);
        if (has({"over", "lose", "lost", "fail"})) return Clip(Musics::GameOver);
        if (has({"win", "complete", "victory"})) return Clip(Musics::Win);
        // A name that is clearly music but fits no particular screen gets the battle loop.
        return Clip(Musics::GamePlay);
    }
    // More specific words come before general ones: "laser_gun" is a LaserShot because laser is
    // tested before gun, and "arrow_hit" is an ArrowShot because hit comes later.
    if (has({"explo", "nuke", "bomb", "blast"})) return Clip(Sounds::Explosion);
    if (has({"wall", "collapse"})) return Clip(Sounds::WallFall);
    if (has({"coin", "money", "cash"})) return Clip(Sounds::Coin);
    if (has({"arrow", "bow"})) return Clip(Sounds::ArrowShot);
    if (has({"laser"})) return Clip(Sounds::LaserShot);
    if (has({"shot", "shoot", "gun", "fire", "bullet"})) return Clip(Sounds::BulletShot);
    if (has({"hit", "hurt", "impact", "damage", "punch"})) return Clip(Sounds::Hit);
    if (has({"click", "button", "tap"})) return Clip(Sounds::ButtonClick);
    return nullptr;
}

// Lends the bank's samples to a clip made elsewhere, matched by name: a clip called "coin_pick"
// from the JSON gets those of Coin.
const std::vector<float>* SamplesForClip(const engine::AudioClip& clip) {
    engine::AudioClipPtr game = ClipForName(clip.name());
    // Null also when the clip is the bank's own, since there is then nothing to borrow from
    // another clip.
    if (!game || game.get() == &clip || !game->hasSamples()) return nullptr;
    return &game->data();  // the bank's clips live as long as the program
}

}  // namespace GameSoundBank
