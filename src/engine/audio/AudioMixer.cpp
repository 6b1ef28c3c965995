/*
 * Works out the gain of a chain of groups and holds the parameters that drive it. A group stores
 * just the name of its volume parameter and looks the value up on each call, so SetFloat is heard
 * without touching the groups. Groups point to their mixer and parent with raw pointers, which
 * hold because the mixer owns them all and a handle shares ownership of the whole mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kSilentDb = -80.f;
}

float AudioMixerGroup::volumeDb() const {
    float db = 0.f;
    // GetFloat leaves `db` alone when it fails, so the 0 dB default stands.
    if (mixer_ && !volumeParameter_.empty()) mixer_->GetFloat(volumeParameter_, db);
    return db;
}

// Multiplying linear gains adds decibels: -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01. A
// single silent group mutes everything below it.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        gain *= AudioMixer::DecibelsToLinear(g->volumeDb());
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    // The constructor is private, so std::make_shared cannot be used. A shared_ptr must own the
    // mixer for FindGroup's shared_from_this to work.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    AudioMixerGroup& master = mixer->groups_.emplace_back();
    master.mixer_ = mixer.get();
    master.name_ = "Master";
    return mixer;
}

AudioMixerGroup* AudioMixer::Group(const std::string& name) {
    for (AudioMixerGroup& g : groups_) {
        if (g.name_ == name) return &g;
    }
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
    AudioMixerGroup* g = Group(name);
    // The handle shares ownership of the whole mixer.
    return g ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), g) : nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::string& parent) {
    if (name.empty() || Group(name)) {
        LogError("AudioMixer '" + name_ + "': group name '" + name + "' is empty or taken");
        return nullptr;
    }
    // The parent must already exist and is set just once, so the tree has no cycles and the walk
    // in EffectiveGain ends.
    AudioMixerGroup* p = Group(parent);
    if (!p) {
        LogError("AudioMixer '" + name_ + "': no parent group '" + parent + "'");
        return nullptr;
    }
    AudioMixerGroup& g = groups_.emplace_back();
    g.mixer_ = this;
    g.parent_ = p;
    g.name_ = name;
    return FindGroup(name);
}

bool AudioMixer::ExposeParameter(const std::string& name, float defaultValue,
                                 const std::string& volumeOfGroup) {
    if (name.empty() || params_.count(name)) {
        LogError("AudioMixer '" + name_ + "': parameter name '" + name + "' is empty or taken");
        return false;
    }
    // The group is checked before the parameter is stored, so a failed call changes nothing.
    AudioMixerGroup* g = nullptr;
    if (!volumeOfGroup.empty()) {
        g = Group(volumeOfGroup);
        if (!g) {
            LogError("AudioMixer '" + name_ + "': no group '" + volumeOfGroup + "'");
            return false;
        }
    }
    params_[name] = Parameter{defaultValue, defaultValue};
    // Binding a second parameter to a group replaces the first, which stays exposed but no longer
    // moves the volume.
    if (g) g->volumeParameter_ = name;
    return true;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    // A NaN or infinite value is refused too, and the old value stays.
    if (it == params_.end() || !std::isfinite(value)) return false;
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

// 0 dB gives 1 and -20 dB gives 0.1. At the floor the formula would still leave 0.0001, so it is
// cut to true silence.
float AudioMixer::DecibelsToLinear(float db) {
    if (db <= kSilentDb) return 0.f;
    return std::pow(10.f, db / 20.f);
}

// Zero and negative gains have no finite logarithm and go to the floor, which DecibelsToLinear
// turns back into 0.
float AudioMixer::LinearToDecibels(float linear) {
    if (linear <= 0.f) return kSilentDb;
    return std::max(kSilentDb, 20.f * std::log10(linear));
}

}  // namespace engine
