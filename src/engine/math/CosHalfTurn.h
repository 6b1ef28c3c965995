// The cosine of a float in [0, pi] (the sine eases meet no other argument), giving the very
// float that the game's own cosf gives (engine/math/PortableMath.cpp), in a fraction of its
// time and without its branch on the quadrant, which a run of eases mispredicts.
//
// Why it is the same float. u = pi/2 - x is worked out with pi/2 in two parts (u is then
// within about 2e-21 of the true value, and |u| is at least 4e-8 for a float x), and
// cos(x) = sin(u) by an odd polynomial of degree 13 fitted to sin over |u| <= pi/2 + 1e-4
// (relative error at most 3.2e-13 evaluated in double, Horner's roundings included). cosf's
// own double is within a few 1e-16 of the true value. So the two doubles are less than
// |fast| * 2^-38 (3.6e-12, over ten times the sum) apart; when fast - bound and fast + bound
// round to the same float, cosf's double, which lies between them, rounds to that float too
// (rounding to nearest never reverses an order). Otherwise (1.3 floats of the domain in
// 100,000) cosf itself decides. tests/engine/math/CosHalfTurnTest.cpp holds the identity over a
// large sample, and a disabled test there checks every float of [0, pi].
#pragma once

#include <cmath>

namespace engine {

// pi rounded to float (a little above pi), what the eases multiply by: the domain's upper end.
inline constexpr float kHalfTurnF = 3.14159265358979f;

namespace detail {

// The polynomial's double for cos(x), before the rounding check. Free of branches, so a
// loop over many arguments vectorises.
inline double CosHalfTurnPolynomial(float x) {
    constexpr double kPiHalf1 = 1.57079632673412561417e+00;  // 33 significant bits
    constexpr double kPiHalf2 = 6.07710050630396597660e-11;
    // kPiHalf1 - x is exact for every float x from 2^-20 up; below, its rounding is a relative
    // 1e-16 of a u near pi/2, where cos(x) rounds to 1 either way.
    const double u = (kPiHalf1 - static_cast<double>(x)) + kPiHalf2;
    const double z = u * u;
    double p = 1.5502454255691656e-10;
    p = p * z - 2.503674196674244e-08;
    p = p * z + 2.7557123115979214e-06;
    p = p * z - 0.0001984126870860569;
    p = p * z + 0.008333333330939174;
    p = p * z - 0.1666666666665846;
    return u + u * z * p;
}

// The rounding check: the float that `fast` stands for, when the bound leaves no doubt.
inline bool CosHalfTurnRounds(double fast, float& out) {
    constexpr double kBound = 3.637978807091713e-12;  // 2^-38
    const double e = fast * kBound;  // the sign does not matter: both ends are checked
    const float lo = static_cast<float>(fast - e);
    out = lo;
    return lo == static_cast<float>(fast + e);
}

// The polynomial's result rounded to float, and whether the rounding check vouches for it.
inline bool CosHalfTurnFast(float x, float& out) {
    return CosHalfTurnRounds(CosHalfTurnPolynomial(x), out);
}

}  // namespace detail

// cos(x) for x in [0, kHalfTurnF], the same float as std::cos(x); other arguments (NaN
// included) go to std::cos as they are.
inline float CosHalfTurn(float x) {
    float c;
    if (x >= 0.f && x <= kHalfTurnF && detail::CosHalfTurnFast(x, c)) return c;
    return std::cos(x);
}

}  // namespace engine
