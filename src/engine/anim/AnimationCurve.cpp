/*
 * Keeps keyframes sorted by time and evaluates a cubic Hermite curve through them. Insertions go
 * through AddKey(const Keyframe&), which keeps the times finite, distinct and ascending; the
 * binary searches and the divisions by time differences rely on that. Evaluate deals with the
 * cases that have no segment, then WrapTime folds the time into the keys' range and EvaluateInside
 * interpolates there.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    SetKeys(keys);
}

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) {
    keys_.clear();
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero below and could not hold two keys anyway, so the curve
    // shrinks to a single key.
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.f, 0.f}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0.f, slope}, {timeEnd, valueEnd, slope, 0.f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.f, 0.f}};
    return AnimationCurve{{timeStart, valueStart, 0.f, 0.f}, {timeEnd, valueEnd, 0.f, 0.f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, value, 0.f, 0.f}};
    return AnimationCurve{{timeStart, value, 0.f, 0.f}, {timeEnd, value, 0.f, 0.f}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time has no place in the sort order and would break every later binary search.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

// Only the new key gets a slope; the neighbours keep their tangents. Between (0, 0) and (2, 4) a
// key at time 1 gets (4 - 0) / (2 - 0) = 2, whatever its own value.
int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value, 0.f, 0.f});
    if (index < 0) return index;
    const size_t i = static_cast<size_t>(index);
    const Keyframe* prev = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    float slope = 0.f;
    if (prev && next) {
        slope = (next->value - prev->value) / (next->time - prev->time);
    } else if (prev) {
        slope = (value - prev->value) / (time - prev->time);
    } else if (next) {
        slope = (next->value - value) / (next->time - time);
    }
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // The old key is taken out first so that it cannot clash with its own replacement at the same
    // time; if AddKey refuses, it goes back to its old index.
    const Keyframe old = keys_[static_cast<size_t>(index)];
    keys_.erase(keys_.begin() + index);
    const int moved = AddKey(key);
    if (moved < 0) {
        keys_.insert(keys_.begin() + index, old);
        return -1;
    }
    return moved;
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

// Needs at least two keys and a finite time, which Evaluate ensures; span is then above zero.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    if (time >= first && time <= last) return time;
    const float span = last - first;
    const WrapMode mode = time < first ? preWrapMode_ : postWrapMode_;
    switch (mode) {
        case WrapMode::Clamp:
        case WrapMode::ClampForever:
            return std::clamp(time, first, last);
        case WrapMode::Loop: {
            // fmod keeps the sign of its first argument, hence the correction. With keys from 0 to
            // 2, time 5 becomes 1 and time -0.5 becomes 1.5.
            float offset = std::fmod(time - first, span);
            if (offset < 0.f) offset += span;
            return first + offset;
        }
        case WrapMode::PingPong: {
            // One period is there and back. With keys from 0 to 2, time 3 gives offset 3, past the
            // span, so it reads 4 - 3 = 1.
            float offset = std::fmod(time - first, 2.f * span);
            if (offset < 0.f) offset += 2.f * span;
            return first + (offset <= span ? offset : 2.f * span - offset);
        }
    }
    return std::clamp(time, first, last);
}

float AnimationCurve::EvaluateInside(float time) const {
    // First key whose time is above `time`; the segment ends there.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (hi == keys_.begin()) return keys_.front().value;
    // Also the path for a time exactly at the last key, because upper_bound looks for a strictly
    // later one.
    if (hi == keys_.end()) return keys_.back().value;
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    // A step holds the left value until the right key's own time is reached.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by dt.
    // Halfway, the four weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN must be caught here, since it compares false with everything and would pass through the
    // wrapping.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    if (std::isinf(time)) {
        // Loop and ping-pong have no phase at infinity; hold the end the time points to.
        return time < 0.f ? keys_.front().value : keys_.back().value;
    }
    return EvaluateInside(WrapTime(time));
}

}  // namespace engine
