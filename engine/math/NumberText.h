#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Number-to-text rules shared by the math types' ToString() and by Engine::Format, so a
// vector printed in a log and a number printed in a label round the same way.
// Decimal point ".", group separator ",", no locale. A result that shows only zeros never
// carries a minus sign ("-0.04" with one decimal prints "0.0"), so labels never read "-0".
struct NumberText {
    NumberText() = delete;

    // Shortest text that reads back as the same value, laid out like C#'s default ToString():
    // "0.1", "1", "-0.25", "1E+07", "1E-05". The exponent form starts at 7 digits (float)
    // or 15 digits (double) before the point and below 1E-04. NaN -> "NaN",
    // infinities -> "Infinity" / "-Infinity".
    static std::string Shortest(float value);
    static std::string Shortest(double value);

    // `decimals` fixed decimals (0..100), rounded half away from zero on the exact binary value
    // (2.25 -> "2.3", but 0.15, which is stored as 0.1499..., -> "0.1"). `grouped` puts ","
    // between groups of three integer digits.
    static std::string Fixed(double value, int decimals, bool grouped = false);
    static std::string Fixed(std::int64_t value, int decimals, bool grouped = false);
    static std::string Fixed(std::uint64_t value, int decimals, bool grouped = false);

    // Integer with at least `digits` digits, zero-padded after the sign: (7, 3) -> "007",
    // (-7, 3) -> "-007".
    static std::string ZeroPadded(std::int64_t value, int digits);
    static std::string ZeroPadded(std::uint64_t value, int digits);
};

}  // namespace Engine
