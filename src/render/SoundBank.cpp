/*
 * Synthesises every sound once, in the SoundBank constructor, and picks a sound for a clip by
 * words in its name. Burst makes the noisy effects from filtered noise and a falling sine; Note
 * adds one enveloped tone to a buffer, and Loop strings notes into music. The constructor then
 * scales down what is too loud. With fixed seeds, the same samples come out on each run.
 */
#include "render/SoundBank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace render {
namespace {

constexpr float kPi = 3.14159265f;

// A small deterministic noise source (the game's seeded generator is not the sound's business).
struct Noise {
    // A xorshift state of zero would stay zero for good, so seeds must be non-zero.
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

std::vector<float> Buffer(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * SoundBank::kRate), 0.f);
}
float T(std::size_t i) { return static_cast<float>(i) / SoundBank::kRate; }

// Noise through a one-pole low-pass, with an exponential decay, plus a falling sine thump.
std::vector<float> Burst(float seconds, float decay, float cutoff, float thumpHz, float thumpEnd, float thumpGain,
                         uint32_t seed) {
    std::vector<float> out = Buffer(seconds);
    Noise noise{seed};
    // The share of the gap to the new sample that is closed per step: about 0.51 for a 5000 Hz
    // cutoff, about 0.04 for 300 Hz, which sounds far duller.
    const float k = 1.f - std::exp(-2.f * kPi * cutoff / SoundBank::kRate);
    float low = 0.f, phase = 0.f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = T(i);
        const float env = std::exp(-t / decay);
        low += k * (noise.Next() - low);
        const float hz = thumpHz + (thumpEnd - thumpHz) * (t / seconds);
        // The phase is accumulated because the pitch changes as it runs; sin(2 * pi * hz * t) with
        // a moving hz would sweep at the wrong rate.
        phase += 2.f * kPi * hz / SoundBank::kRate;
        out[i] = env * (low * 0.9f + thumpGain * std::sin(phase));
    }
    // A few milliseconds of attack and release keep the edges from clicking.
    const std::size_t ramp = std::min<std::size_t>(out.size() / 2, 64);
    // The first and last samples become exactly zero; capping the ramp at half the buffer keeps
    // the two ramps from overlapping.
    for (std::size_t i = 0; i < ramp; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return out;
}

void Note(std::vector<float>& out, float start, float length, float hz, float gain, bool triangle = false) {
    const auto a = static_cast<std::size_t>(start * SoundBank::kRate);
    const auto n = static_cast<std::size_t>(length * SoundBank::kRate);
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        const float t = T(i);
        // A 10 ms attack, a decay to about 5% (e^-3) at the note's end, and a 10 ms release to
        // zero.
        const float env = std::min(t / 0.01f, 1.f) * std::exp(-t * 3.f / length) * std::min((length - t) / 0.01f, 1.f);
        const float p = std::fmod(hz * t, 1.f);
        // The triangle runs from 1 at p = 0 through -1 at 0.5 and back; it starts at its peak,
        // which the attack mutes.
        const float wave = triangle ? 4.f * std::abs(p - 0.5f) - 1.f : std::sin(2.f * kPi * p);
        out[a + i] += gain * env * wave;
    }
}

// Note 69 is 440 Hz and twelve steps double it, so 81 is 880 Hz.
float Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

// Two bars of 4/4: an arpeggio over a bass note per half bar.
std::vector<float> Loop(float bpm, const std::array<int, 4>& bass, const std::array<int, 3>& chord, float gain) {
    const float beat = 60.f / bpm;
    std::vector<float> out = Buffer(beat * 8.f);
    for (int half = 0; half < 4; ++half) {
        const float start = static_cast<float>(half) * beat * 2.f;
        Note(out, start, beat * 2.f, Midi(bass[static_cast<std::size_t>(half)]), gain * 0.9f, true);
        for (int step = 0; step < 4; ++step) {
            // An octave above the bass plus a chord tone: bass 48 with {0, 4, 7} plays 60, 64, 67,
            // 60.
            const int n = bass[static_cast<std::size_t>(half)] + 12 + chord[static_cast<std::size_t>(step % 3)];
            Note(out, start + static_cast<float>(step) * beat * 0.5f, beat * 0.5f, Midi(n), gain * 0.5f);
        }
    }
    return out;
}

}  // namespace

SoundKind KindForClipName(std::string_view name) {
    std::string s(name);
    // The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
    };
    // The first matching group wins and words match anywhere in the name, so the order matters:
    // "gun_loop" is music, and "fire_explosion" is an explosion although "fire" alone is a shot.
    if (has({"music", "theme", "bgm", "loop"})) {
        if (has({"menu"})) return SoundKind::MusicMenu;
        if (has({"over", "lose", "lost", "fail"})) return SoundKind::MusicGameOver;
        if (has({"win", "complete", "victory"})) return SoundKind::MusicWin;
        return SoundKind::MusicGameplay;
    }
    if (has({"explo", "nuke", "bomb", "blast"})) return SoundKind::Explosion;
    if (has({"wall", "collapse", "fall", "destroy", "crash"})) return SoundKind::WallFall;
    if (has({"coin", "money", "cash", "pay"})) return SoundKind::Coin;
    if (has({"shot", "shoot", "gun", "fire", "bullet", "arrow", "laser"})) return SoundKind::Shot;
    if (has({"hit", "hurt", "impact", "damage", "punch"})) return SoundKind::Hit;
    if (has({"click", "button", "tap", "pop", "ui"})) return SoundKind::Click;
    return SoundKind::Generic;
}

// Relies on the music kinds being the last ones before Count in the enum.
bool IsMusic(SoundKind kind) { return kind >= SoundKind::MusicMenu && kind < SoundKind::Count; }

SoundBank::SoundBank() {
    // Each kind is assigned below; a new kind left out here would have no samples.
    auto at = [&](SoundKind k) -> std::vector<float>& { return sounds_[static_cast<std::size_t>(k)]; };
    at(SoundKind::Shot) = Burst(0.14f, 0.03f, 5000.f, 180.f, 60.f, 0.6f, 11);
    at(SoundKind::Hit) = Burst(0.1f, 0.025f, 1800.f, 220.f, 110.f, 0.5f, 23);
    at(SoundKind::WallFall) = Burst(1.3f, 0.4f, 400.f, 70.f, 35.f, 0.5f, 37);
    at(SoundKind::Explosion) = Burst(2.2f, 0.6f, 300.f, 55.f, 25.f, 0.7f, 41);
    std::vector<float> coin = Buffer(0.3f);
    Note(coin, 0.f, 0.08f, Midi(83), 0.45f);
    // Starts 10 ms before the first note ends, so the two overlap; Note adds to the buffer rather
    // than overwriting it.
    Note(coin, 0.07f, 0.22f, Midi(88), 0.45f);
    at(SoundKind::Coin) = std::move(coin);
    std::vector<float> click = Buffer(0.05f);
    Note(click, 0.f, 0.05f, 1500.f, 0.35f);
    at(SoundKind::Click) = std::move(click);
    std::vector<float> blip = Buffer(0.15f);
    Note(blip, 0.f, 0.15f, 660.f, 0.3f);
    at(SoundKind::Generic) = std::move(blip);
    at(SoundKind::MusicMenu) = Loop(84.f, {48, 53, 55, 48}, {0, 4, 7}, 0.16f);
    at(SoundKind::MusicGameplay) = Loop(126.f, {45, 41, 43, 40}, {0, 3, 7}, 0.16f);
    at(SoundKind::MusicGameOver) = Loop(66.f, {45, 44, 43, 42}, {0, 3, 6}, 0.14f);
    at(SoundKind::MusicWin) = Loop(112.f, {48, 53, 55, 60}, {0, 4, 7}, 0.16f);
    // Headroom: no sound peaks above 0.8, so a few at once rarely clip.
    for (auto& sound : sounds_) {
        float peak = 0.f;
        for (float v : sound) peak = std::max(peak, std::abs(v));
        // A peak of 1.6 halves the whole sound, while quieter sounds keep their level.
        if (peak > 0.8f) {
            for (float& v : sound) v *= 0.8f / peak;
        }
    }
}

}  // namespace render
