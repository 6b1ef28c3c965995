/*
 * Pure number helpers with no state between calls, so they can be called in any order. Two
 * families differ in how they treat input out of range: Lerp and Complement clamp it, while
 * Percentage, Normalize and Map extrapolate past their bounds and need max to differ from min
 * because they divide by the span. The index helpers log a count they cannot use and return a
 * fallback index instead of dividing by zero. The Pow overloads share one template, so each
 * computes in its own argument type.
 */
#include "toolkit/math/KorvelMathExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace {
constexpr const char* kComplementError = "Expects value between in range 0 to 1.";

// Multiplies in a plain loop, so the cost grows with pow. RepeatMultiply(2, 3) goes 1, 2, 4, 8; a
// negative pow skips the loop and gives 1, not a reciprocal.
template <class T>
T RepeatMultiply(T val, int pow) {
    T result = 1;
    for (int i = 0; i < pow; ++i) result *= val;
    return result;
}
}  // namespace

bool KorvelMathExtensions::Between(int x, int min, int max, bool inclusive) {
    return inclusive ? (min <= x && x <= max) : (min < x && x < max);
}

bool KorvelMathExtensions::Between(float x, float min, float max, bool inclusive) {
    // The int overload does not swap: bounds 10 and 0 contain 5 here but nothing there.
    if (min > max) std::swap(min, max);
    return inclusive ? (min <= x && x <= max) : (min < x && x < max);
}

bool KorvelMathExtensions::Approximately(float x, float number) {
    // No float lies strictly between 0 and denorm_min, so just a difference of exactly 0 passes.
    // Use IsEqual where rounding error must be tolerated.
    return std::fabs(x - number) < std::numeric_limits<float>::denorm_min();
}

bool KorvelMathExtensions::IsEqual(float x, float number, float tolerance) {
    // Both ends count as equal. A negative tolerance makes the range empty and the result false.
    return number - tolerance <= x && x <= number + tolerance;
}

float KorvelMathExtensions::Pow(float val, int pow) {
    return RepeatMultiply(val, pow);
}
int KorvelMathExtensions::Pow(int val, int pow) {
    return RepeatMultiply(val, pow);
}
double KorvelMathExtensions::Pow(double val, int pow) {
    return RepeatMultiply(val, pow);
}

double KorvelMathExtensions::Lerp(double t, double start, double end) {
    // Clamping t keeps the result from running past either end; start may be the larger one.
    // Lerp(0.25, 20, 10) gives 17.5.
    return start + (end - start) * std::clamp(t, 0.0, 1.0);
}

glm::vec2 KorvelMathExtensions::DegreeToDirection(float deg) {
    const float rad = deg * 3.14159265358979f / 180.f;
    return {std::cos(rad), std::sin(rad)};
}

float KorvelMathExtensions::Percentage(float current, float min, float max) {
    // Percentage(15, 10, 20) is 50 and Percentage(25, 10, 20) is 150, as nothing is clamped.
    return (current - min) / (max - min) * 100.f;
}

float KorvelMathExtensions::Complement(float value) {
    // The test is negated so that NaN, which fails every comparison, enters the branch too.
    if (!(value >= 0.f && value <= 1.f)) {
        engine::LogError(kComplementError);
        // std::clamp would pass NaN through, so it is replaced by 0 and the result becomes 1. A
        // value of 1.3 becomes 1 and gives 0.
        value = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    }
    return 1.f - value;
}

double KorvelMathExtensions::Complement(double value) {
    if (!(value >= 0.0 && value <= 1.0)) {
        engine::LogError(kComplementError);
        value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    }
    return 1.0 - value;
}

bool KorvelMathExtensions::InRange(float value, float min, float max) {
    // Bounds are taken as given: with min above max this is false for every value.
    return min <= value && value <= max;
}

float KorvelMathExtensions::Normalize(float value, float min, float max) {
    return (value - min) / (max - min);
}

float KorvelMathExtensions::Map(float value, float min, float max, float targetMin,
                                float targetMax) {
    // Map(5, 0, 10, 100, 200) is 100 + 5 * 100 / 10 = 150. A targetMin above targetMax simply
    // reverses the direction.
    return targetMin + (value - min) * (targetMax - targetMin) / (max - min);
}

int KorvelMathExtensions::CalculateLimitedIndex(int value, int arraySize, int repeatCount) {
    if (arraySize <= 0 || repeatCount <= 0) {
        engine::LogError(fmt::format(
            "CalculateLimitedIndex: array size {0} and repeat count {1} must be positive",
            arraySize, repeatCount));
        return 0;
    }
    // Widened before multiplying, because the product of two ints can exceed int. With arraySize 3
    // and repeatCount 2 the cycle is 6, and values 0 to 5 give 0, 0, 1, 1, 2, 2.
    const long long cycle = static_cast<long long>(arraySize) * repeatCount;
    long long m = value % cycle;
    // The sign of % follows the dividend: for a cycle of 6, value -1 leaves -1, becomes 5 and
    // gives index 2.
    if (m < 0) m += cycle;  // never a negative index
    return static_cast<int>(m / repeatCount);
}

int KorvelMathExtensions::CalculateRepeatIndex(int index, int arraySize, int repeatCount) {
    // Negative indices also return here unchanged when arraySize is positive.
    if (index < arraySize) return index;
    if (repeatCount <= 0) {
        engine::LogError(
            fmt::format("CalculateRepeatIndex: repeat count {0} must be positive", repeatCount));
        return std::max(arraySize - 1, 0);
    }
    // The remainder runs from 0 to repeatCount - 1, so the result lies from arraySize -
    // repeatCount to arraySize - 1. It stays non-negative as long as repeatCount is at most
    // arraySize.
    return arraySize + ((index + 1) % repeatCount) - repeatCount;
}

std::string KorvelMathExtensions::GetOrderText(int index, bool withNumber) {
    const int hundred = index % 100;
    const int ten = index % 10;
    const char* number;
    const char* bare;
    // Must come before the last-digit tests, or 11, 12 and 13 would read "11st", "12nd" and
    // "13rd". 112 leaves 12 and gives "112th", while 122 leaves 22 and falls through to "122nd".
    if (hundred >= 11 && hundred <= 19) {
        number = "{0}th";
        bare = "TH";
    } else if (ten == 1) {
        number = "{0}st";
        bare = "ST";
    } else if (ten == 2) {
        number = "{0}nd";
        bare = "ND";
    } else if (ten == 3) {
        number = "{0}rd";
        bare = "RD";
    } else {
        number = "{0}th";
        bare = "TH";
    }
    // The pattern is picked at run time, so fmt::runtime is needed to bypass fmt's compile-time
    // format check.
    return withNumber ? fmt::format(fmt::runtime(number), index) : std::string(bare);
}
