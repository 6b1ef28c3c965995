// The game's own sounds, synthesised so that no sound files are needed: a clip for every
// Sounds value and a music loop for every Musics value, each with a sound of its own. Clips
// make their samples the first time a mixer asks (a run that mixes nothing never pays), and
// are made once per run of the program and shared.
//
// A clip that came without samples (from a data file, or a component's own source such as the
// strike's blast) is heard by its name: see ClipForName.
#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioTypes.h"

namespace GameSoundBank {

constexpr int kRate = 44100;

engine::AudioClipPtr Clip(Sounds sound);
engine::AudioClipPtr Clip(Musics music);

// Makes the samples of every clip now.
void MakeAll();

// The clip name Defaults gives that sound or music ("coin", "battle_theme").
const char* ClipName(Sounds sound);
const char* ClipName(Musics music);

// How many players of that sound may play at once (a new one beyond that restarts the
// oldest): a few for rapid sounds such as shots and hits, one for the long ones.
int MaxOverlap(Sounds sound);

// The game's clip a clip name stands for, by case-insensitive words in it: the exact names
// above first; then "music"/"theme"/"loop" with "menu"/"intro", "over"/"lose"/"fail",
// "win"/"complete" (battle music otherwise); "explo"/"nuke"/"blast", "wall", "coin", "arrow",
// "laser", "shot"/"gun"/"bullet", "hit", "click"/"button". Null when nothing matches.
engine::AudioClipPtr ClipForName(std::string_view name);

// The samples the engine's mixers use for a clip without samples (ClipForName, as samples).
const std::vector<float>* SamplesForClip(const engine::AudioClip& clip);

}  // namespace GameSoundBank
