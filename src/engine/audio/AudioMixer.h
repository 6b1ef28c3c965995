// A mixer: a tree of groups under "Master" that sources play through, and named float
// parameters exposed for the game to set (SetFloat / GetFloat), such as a group's volume in
// decibels. A mixer is a shared asset: create it with AudioMixer::Create; a group handle
// keeps its mixer alive.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    const AudioMixerGroup* parent() const { return parent_; }
    // This group's own gain in dB: its bound volume parameter, or 0 dB.
    float volumeDb() const;
    // Linear gain of this group and every group above it (0 at or below -80 dB).
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    const AudioMixerGroup* parent_ = nullptr;
    std::string name_;
    std::string volumeParameter_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixerGroup> master() { return FindGroup("Master"); }
    // Adds a group under `parent`; an empty or taken name, or an unknown parent, logs an error
    // and gives null.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                              const std::string& parent = "Master");
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);

    // Exposes a parameter with its default value. Naming a group binds the parameter to that
    // group's volume (in dB). False (logged) for an empty or taken name or an unknown group.
    bool ExposeParameter(const std::string& name, float defaultValue,
                         const std::string& volumeOfGroup = {});
    // False, changing nothing, for a parameter that is not exposed.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Back to the exposed default.
    bool ClearFloat(const std::string& name);
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }

    static float DecibelsToLinear(float db);
    static float LinearToDecibels(float linear);

private:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    AudioMixerGroup* Group(const std::string& name);

    struct Parameter {
        float value;
        float defaultValue;
    };
    std::string name_;
    std::deque<AudioMixerGroup> groups_;  // a deque keeps group addresses stable
    std::map<std::string, Parameter> params_;
};

}  // namespace engine
