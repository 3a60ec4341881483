#pragma once

// Arithmetic of natural-log probabilities.
inline constexpr double kLogZero = -1.0e10;   // the log of 0
inline constexpr double kLogSmall = -0.5e10;  // below it a value counts as log zero
inline constexpr double kMinLogExp = -23.025850929940457;  // -ln(1e10): a smaller difference adds nothing
inline constexpr double kMinLogArg = 2.45e-308;  // the smallest value whose log is taken

[[nodiscard]] double LAdd(double x, double y);  // ln(e^x + e^y)
[[nodiscard]] double LSub(double x, double y);  // ln(e^x - e^y); x < y is fatal 9
[[nodiscard]] double LExp(double x);            // 0 below kLogSmall, else e^x
