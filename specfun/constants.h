// Mathematical constants of the special functions: one name per value, each
// written as a hex float literal so that its bits are plain.
//
// Most are the double nearest the constant. Some routines are defined with
// a decimal value of their own that lands one or two units in the last place
// (ulp) away from it; those values carry the suffix Held, the comment gives
// the decimal they came from and the distance, and they stay as they are:
// the routines' results are defined with them, and the nearest double would
// change result bits.
#pragma once

namespace zor::specfun {

// pi/4 = 0.78539816339744830962..., nearest double (Airy and Kelvin phases).
inline constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// pi/8 = 0.39269908169872415481..., nearest double (Kelvin phases).
inline constexpr double kEighthPi = 0x1.921fb54442d18p-2;
// 1/sqrt(pi) = 0.56418958354775628695..., nearest double.
inline constexpr double kRsqrtPi = 0x1.20dd750429b6dp-1;
// sqrt(2/pi) = 0.79788456080286535588..., nearest double.
inline constexpr double kSqrtTwoOverPi = 0x1.9884533d43651p-1;
// Euler's constant 0.57721566490153286061..., nearest double.
inline constexpr double kEulerGamma = 0x1.2788cfc6fb619p-1;
// ln 2 = 0.69314718055994530942..., nearest double.
inline constexpr double kLn2 = 0x1.62e42fefa39efp-1;
// sqrt(pi) = 1.77245385090551602730..., nearest double (the error function).
inline constexpr double kSqrtPi = 0x1.c5bf891b4ef6bp+0;
// sqrt(2 pi) = 2.50662827463100050242..., nearest double (the incomplete
// gamma function's uniform expansion).
inline constexpr double kSqrtTwoPi = 0x1.40d931ff62706p+1;

// pi/4 as the J and Y Bessel functions' phase holds it: 0.7853981633974484,
// one ulp above the nearest double (kQuarterPi).
inline constexpr double kQuarterPiHeld = 0x1.921fb54442d19p-1;
// 3 pi/4 as the J and Y Bessel functions' phase holds it: 2.3561944901923453,
// one ulp above the nearest double 0x1.2d97c7f3321d2p+1.
inline constexpr double kThreeQuarterPiHeld = 0x1.2d97c7f3321d3p+1;
// 2/pi as held by the J and Y Bessel functions and the tangent's argument
// reduction: 0.6366197723675813, one ulp below the nearest double
// 0x1.45f306dc9c883p-1.
inline constexpr double kTwoOverPiHeld = 0x1.45f306dc9c882p-1;
// pi/2 as the sine and cosine integrals hold it: 1.570796326794897, two ulps
// above the nearest double 0x1.921fb54442d18p+0.
inline constexpr double kHalfPiHeld = 0x1.921fb54442d1ap+0;
// sqrt(3) as the Airy functions hold it: 1.732050807568877, one ulp below
// the nearest double 0x1.bb67ae8584caap+0.
inline constexpr double kSqrt3Held = 0x1.bb67ae8584ca9p+0;
// 1/sqrt(2) as the Kelvin functions and the normal distribution's tails
// (s15abc, s15acc) hold it: 0.7071067811865475, one ulp below the nearest
// double 0x1.6a09e667f3bcdp-1.
inline constexpr double kRsqrt2Held = 0x1.6a09e667f3bccp-1;
// ln sqrt(2 pi) = 0.91893853320467274178..., nearest double (the incomplete
// gamma function's exponent for large a).
inline constexpr double kLnSqrtTwoPi = 0x1.d67f1c864beb5p-1;
// ln sqrt(2 pi) = 0.91893853320467274178... as the log-gamma function holds
// it: 0.9189385332046727, one ulp below the nearest double
// 0x1.d67f1c864beb5p-1.
inline constexpr double kLnSqrtTwoPiHeld = 0x1.d67f1c864beb4p-1;
// ln 2 - Euler's constant = 0.11593151565841244881... as the Kelvin
// functions hold it: 0.11593151565841242, two ulps below the nearest double
// 0x1.dadb014541eb2p-4.
inline constexpr double kLn2MinusGammaHeld = 0x1.dadb014541eb0p-4;
// 1 + ln 2 - Euler's constant = 1.1159315156584124488... as the Kelvin
// functions hold it: 1.1159315156584126, one ulp above the nearest double
// 0x1.1dadb014541ebp+0.
inline constexpr double kOnePlusLn2MinusGammaHeld = 0x1.1dadb014541ecp+0;

// 6/pi = 1.90985931710274402923... as the Fresnel integral S holds it near
// the origin (S(x) ~ x^3 / (6/pi)): 1.9098593171027438, one ulp below the
// nearest double 0x1.e8ec8a4aeacc4p+0.
inline constexpr double kSixOverPiHeld = 0x1.e8ec8a4aeacc3p+0;

// 1/2.23e-308 = 4.4843049327354260090e+307, the value the gamma function and
// K0, K1 return below the smallest accepted argument, as held:
// 4.4843049327354256e307, one ulp below the nearest double
// 0x1.fede752f18c9ap+1021.
inline constexpr double kOverSmallestHeld = 0x1.fede752f18c99p+1021;

}  // namespace zor::specfun
