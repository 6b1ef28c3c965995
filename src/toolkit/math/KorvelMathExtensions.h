// Number helpers called in passing: ranges, powers, mapping, cycling indices, ordinals.
#pragma once

#include <glm/vec2.hpp>
#include <string>

class KorvelMathExtensions {
public:
    // min <= x <= max when inclusive, else min < x < max.
    static bool Between(int x, int min, int max, bool inclusive);
    // The same, with min and max swapped first when min > max.
    static bool Between(float x, float min, float max, bool inclusive);

    // |x - number| below the smallest positive float: equal in all but name.
    static bool Approximately(float x, float number);
    static bool IsEqual(float x, float number, float tolerance);

    // val multiplied by itself pow times; 1 for pow <= 0.
    static float Pow(float val, int pow);
    static int Pow(int val, int pow);
    static double Pow(double val, int pow);

    // start + (end - start) * t with t clamped to [0, 1].
    static double Lerp(double t, double start, double end);

    // (cos, sin) of an angle in degrees.
    static glm::vec2 DegreeToDirection(float deg);

    // Where current lies between min and max, in percent.
    static float Percentage(float current, float min, float max);

    static int Inverse(int value) { return -value; }
    static float Inverse(float value) { return -value; }
    static double Inverse(double value) { return -value; }

    // 1 - value. A value outside [0, 1] is logged as an error ("Expects value between in
    // range 0 to 1.") and clamped into it first.
    static float Complement(float value);
    static double Complement(double value);

    static bool InRange(float value, float min, float max);
    static float Normalize(float value, float min, float max);
    static float Map(float value, float min, float max, float targetMin, float targetMax);

    // Each index repeated repeatCount times, cycling through arraySize indices. A count of 0
    // or less is logged and gives 0; a negative value cycles backwards like any other.
    static int CalculateLimitedIndex(int value, int arraySize, int repeatCount);
    // index while it is inside the array, then cycles through its last repeatCount indices
    // (arraySize 10, repeatCount 3: 10, 11, 12, 13 give 9, 7, 8, 9).
    static int CalculateRepeatIndex(int index, int arraySize, int repeatCount);

    // "1st", "2nd", "11th", "112th"; without the number "ST", "ND", "TH".
    static std::string GetOrderText(int index, bool withNumber);
};
