// The trigonometry of the game, one implementation on every platform. The C libraries of the
// desktop and of the browser build round sin, cos, atan2 and the rest differently in the last
// bit, and one bit in a zombie's heading is enough for the same seed and input to give two
// different games. These definitions take the place of the C library's (the linker takes a
// program's own definition first, and the library's own callers, glm among them, call
// through the same names), and use nothing but the basic IEEE operations of double precision,
// which every platform rounds alike. Float versions work in double and round once.
//
// Accuracy: within an ulp or two of the true value for the arguments a game meets (|x| up to
// about 1e8 for sin and cos); compiled without contraction into fused multiply-adds.
//
// This file must not include <cmath>: it defines the functions <cmath> declares.
#include <cstdint>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiHalf = 1.57079632679489655800e+00;
constexpr double kPiQuarter = 7.85398163397448279000e-01;
constexpr double kPiSixth = 5.23598775598298815658e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanPiTwelfth = 2.67949192431122695719e-01;  // 2 - sqrt(3)
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts of 33 significant bits each, so k * part is exact for every k below
// 2^20 (arguments up to about 1.6e6) and close beyond.
constexpr double kPiHalf1 = 1.57079632673412561417e+00;
constexpr double kPiHalf2 = 6.07710050630396597660e-11;
constexpr double kPiHalf3 = 2.02226624871116645580e-21;

bool IsNan(double x) {
    return x != x;
}
bool IsInf(double x) {
    return x - x != 0.0 && !IsNan(x);
}
double Abs(double x) {
    return x < 0.0 ? -x : (x == 0.0 ? 0.0 : x);
}
bool SignBit(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0;
}
double CopySign(double magnitude, double sign) {
    const double m = Abs(magnitude);
    return SignBit(sign) ? -m : m;
}
double Nan() {
    const uint64_t bits = 0x7ff8000000000000ULL;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}
// The nearest integer (ties to even), for |x| < 2^52.
double Nearest(double x) {
    const double big = 4503599627370496.0;  // 2^52
    const double a = Abs(x);
    if (a >= big) return x;
    const double r = (a + big) - big;
    return x < 0 ? -r : r;
}

double SqrtExact(double x) {
    return __builtin_sqrt(x);
}  // IEEE square root: rounded alike

// sin and cos of r, |r| <= pi/4, by their Taylor series (the last term below 1e-19).
double SinKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 355687428096000.0;  // -1/17!
    p = p * z + 1.0 / 1307674368000.0;    // 1/15!
    p = p * z - 1.0 / 6227020800.0;       // -1/13!
    p = p * z + 1.0 / 39916800.0;         // 1/11!
    p = p * z - 1.0 / 362880.0;           // -1/9!
    p = p * z + 1.0 / 5040.0;             // 1/7!
    p = p * z - 1.0 / 120.0;              // -1/5!
    p = p * z + 1.0 / 6.0;                // 1/3!
    return r - r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 6402373705728000.0;  // 1/18!
    p = p * z - 1.0 / 20922789888000.0;   // -1/16!
    p = p * z + 1.0 / 87178291200.0;      // 1/14!
    p = p * z - 1.0 / 479001600.0;        // -1/12!
    p = p * z + 1.0 / 3628800.0;          // 1/10!
    p = p * z - 1.0 / 40320.0;            // -1/8!
    p = p * z + 1.0 / 720.0;              // 1/6!
    p = p * z - 1.0 / 24.0;               // -1/4!
    p = p * z + 0.5;                      // 1/2!
    return 1.0 - z * p;
}

// x = k * pi/2 + r with |r| <= about pi/4; gives r and k mod 4.
double Reduce(double x, int& quadrant) {
    const double twoPi = 6.28318530717958623200e+00;
    if (Abs(x) > 1e8) x = __builtin_fmod(x, twoPi);  // exact remainder; coarser beyond 1e8
    const double k = Nearest(x * kTwoOverPi);
    const double r = ((x - k * kPiHalf1) - k * kPiHalf2) - k * kPiHalf3;
    const int64_t ki = static_cast<int64_t>(k);
    quadrant = static_cast<int>(ki & 3);
    return r;
}

void SinCos(double x, double& s, double& c) {
    if (IsNan(x) || IsInf(x)) {
        s = c = Nan();
        return;
    }
    if (Abs(x) < 1e-9) {  // keeps the sign of zero, and the tiniest values exact
        s = x;
        c = 1.0;
        return;
    }
    int q = 0;
    const double r = Reduce(x, q);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

// One of the two, with only its kernel worked out (the same numbers SinCos gives).
double Sin(double x) {
    if (IsNan(x) || IsInf(x)) return Nan();
    if (Abs(x) < 1e-9) return x;
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0:
            return SinKernel(r);
        case 1:
            return CosKernel(r);
        case 2:
            return -SinKernel(r);
        default:
            return -CosKernel(r);
    }
}

double Cos(double x) {
    if (IsNan(x) || IsInf(x)) return Nan();
    if (Abs(x) < 1e-9) return 1.0;
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0:
            return CosKernel(r);
        case 1:
            return -SinKernel(r);
        case 2:
            return -CosKernel(r);
        default:
            return SinKernel(r);
    }
}

// atan of t, |t| <= 2 - sqrt(3), by its series t - t^3/3 + t^5/5 - ... (the last term
// below 1e-19 of the result).
constexpr double kAtanTerms[] = {-1.0 / 3,  1.0 / 5,   -1.0 / 7,  1.0 / 9,   -1.0 / 11,
                                 1.0 / 13,  -1.0 / 15, 1.0 / 17,  -1.0 / 19, 1.0 / 21,
                                 -1.0 / 23, 1.0 / 25,  -1.0 / 27, 1.0 / 29,  -1.0 / 31};

double AtanKernel(double t) {
    const double z = t * t;
    double p = 0.0;
    for (int i = static_cast<int>(sizeof kAtanTerms / sizeof kAtanTerms[0]) - 1; i >= 0; --i) {
        p = kAtanTerms[i] + p * z;
    }
    return t + t * z * p;
}

double Atan(double x) {
    if (IsNan(x)) return x;
    if (IsInf(x)) return CopySign(kPiHalf, x);
    const bool negative = SignBit(x);
    double a = Abs(x);
    if (a == 0.0) return x;
    bool inverted = false;
    if (a > 1.0) {
        a = 1.0 / a;
        inverted = true;
    }
    double result;
    if (a > kTanPiTwelfth) {
        // atan(a) = pi/6 + atan((a * sqrt3 - 1) / (sqrt3 + a))
        result = kPiSixth + AtanKernel((a * kSqrt3 - 1.0) / (kSqrt3 + a));
    } else {
        result = AtanKernel(a);
    }
    if (inverted) result = kPiHalf - result;
    return negative ? -result : result;
}

double Atan2(double y, double x) {
    if (IsNan(x) || IsNan(y)) return x + y;
    if (y == 0.0) {
        if (SignBit(x)) return CopySign(kPi, y);  // x < 0 or x = -0
        return y;                                 // x > 0 or x = +0: keeps y's zero
    }
    if (x == 0.0) return CopySign(kPiHalf, y);
    if (IsInf(x)) {
        if (IsInf(y)) return CopySign(SignBit(x) ? 3.0 * kPiQuarter : kPiQuarter, y);
        return SignBit(x) ? CopySign(kPi, y) : CopySign(0.0, y);
    }
    if (IsInf(y)) return CopySign(kPiHalf, y);
    const double a = Atan(Abs(y / x));
    double result = x > 0 ? a : kPi - a;
    return CopySign(result, y);
}

double Asin(double x) {
    if (IsNan(x) || Abs(x) > 1.0) return Nan();
    if (Abs(x) < 1e-9) return x;
    return Atan2(x, SqrtExact((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (IsNan(x) || Abs(x) > 1.0) return Nan();
    return Atan2(SqrtExact((1.0 - x) * (1.0 + x)), x);
}

}  // namespace

extern "C" {

double sin(double x) {
    return Sin(x);
}
double cos(double x) {
    return Cos(x);
}
double tan(double x) {
    double s, c;
    SinCos(x, s, c);
    return s / c;
}
void sincos(double x, double* s, double* c) {
    SinCos(x, *s, *c);
}
double atan(double x) {
    return Atan(x);
}
double atan2(double y, double x) {
    return Atan2(y, x);
}
double asin(double x) {
    return Asin(x);
}
double acos(double x) {
    return Acos(x);
}
double hypot(double x, double y) {
    if (IsInf(x) || IsInf(y)) return __builtin_inf();
    // Scaled so the squares neither overflow nor vanish for the values a game meets.
    const double ax = Abs(x), ay = Abs(y);
    const double big = ax > ay ? ax : ay;
    if (big == 0.0 || IsNan(big)) return x + y == 0.0 ? 0.0 : Abs(x) + Abs(y);
    const double sx = ax / big, sy = ay / big;
    return big * SqrtExact(sx * sx + sy * sy);
}

float sinf(float x) {
    return static_cast<float>(Sin(x));
}
float cosf(float x) {
    return static_cast<float>(Cos(x));
}
float tanf(float x) {
    return static_cast<float>(tan(x));
}
void sincosf(float x, float* s, float* c) {
    double sd, cd;
    SinCos(x, sd, cd);
    *s = static_cast<float>(sd);
    *c = static_cast<float>(cd);
}
float atanf(float x) {
    return static_cast<float>(Atan(x));
}
float atan2f(float y, float x) {
    return static_cast<float>(Atan2(y, x));
}
float asinf(float x) {
    return static_cast<float>(Asin(x));
}
float acosf(float x) {
    return static_cast<float>(Acos(x));
}
float hypotf(float x, float y) {
    const double dx = x, dy = y;  // exact squares in double, then one rounding
    if (IsInf(dx) || IsInf(dy)) return __builtin_inff();
    return static_cast<float>(SqrtExact(dx * dx + dy * dy));
}

}  // extern "C"
