// A curve of keyframes evaluated by cubic Hermite interpolation: the data behind eases drawn
// by hand (tween eases, upgrade curves, animation weights). Outside the keys' time range the
// wrap modes decide what the curve does.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key
    float outTangent = 0.f;  // slope leaving the key; an infinite tangent makes a step
};

enum class WrapMode {
    Clamp,         // hold the first / last key's value
    ClampForever,  // the same as Clamp for evaluation
    Loop,          // repeat the keys' range
    PingPong,      // repeat it forwards, then backwards
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Of keys at the same time the first stays.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    // The same value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The value at time. An empty curve gives 0; a curve of one key gives its value.
    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, or -1 (nothing added) when a key
    // already sits at exactly that time.
    int AddKey(const Keyframe& key);
    // A key whose tangents follow the slope between its neighbours (flat when it is alone).
    int AddKey(float time, float value);
    // Replaces the key at index with key (re-sorted); returns its new index, or -1 when
    // index is out of range or another key sits at key's time (the curve is then unchanged).
    int MoveKey(int index, const Keyframe& key);
    // Returns false for an index out of range.
    bool RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(const std::vector<Keyframe>& keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    WrapMode preWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

private:
    float WrapTime(float time) const;
    float EvaluateInside(float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::ClampForever;
    WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace engine
