#include "engine/math/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace Engine {
namespace {

constexpr int MAX_DECIMALS = 100;
// Where the default text of a number switches to the exponent form (digits before the point).
constexpr int FLOAT_GENERAL_DIGITS = 7;
constexpr int DOUBLE_GENERAL_DIGITS = 15;

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// `integerDigits` is the integer part without sign; `fraction` the digits after the point.
std::string Assemble(bool negative, std::string_view integerDigits, std::string_view fraction, bool grouped) {
    const bool allZero = integerDigits.find_first_not_of('0') == std::string_view::npos &&
                         fraction.find_first_not_of('0') == std::string_view::npos;
    std::string out;
    out.reserve(integerDigits.size() * 4 / 3 + fraction.size() + 3);
    if (negative && !allZero) out += '-';
    if (grouped) {
        const size_t n = integerDigits.size();
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) out += ',';
            out += integerDigits[i];
        }
    } else {
        out += integerDigits;
    }
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

// True when |value| lies exactly half way between two multiples of 10^-decimals. Those are
// exactly the numbers odd * 2^-(decimals + 1), which is checked on the binary form, not on
// printed digits.
bool IsExactTie(double value, int decimals) {
    if (value == 0.0 || !std::isfinite(value)) return false;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int power = exponent - 53;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++power;
    }
    return power == -(decimals + 1);
}

// Adds one unit in the last place to a digit string that may hold one '.'.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string FixedFromMagnitude(bool negative, std::uint64_t magnitude, int decimals, bool grouped) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    const std::string fraction(static_cast<size_t>(std::clamp(decimals, 0, MAX_DECIMALS)), '0');
    return Assemble(negative, std::string_view(buf.data(), static_cast<size_t>(result.ptr - buf.data())), fraction,
                    grouped);
}

std::string ZeroPaddedFromMagnitude(bool negative, std::uint64_t magnitude, int digits) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    const auto length = static_cast<int>(result.ptr - buf.data());
    std::string out;
    if (negative) out += '-';
    const int pad = std::clamp(digits, 0, MAX_DECIMALS) - length;
    if (pad > 0) out.append(static_cast<size_t>(pad), '0');
    out.append(buf.data(), static_cast<size_t>(length));
    return out;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

template <class T>
std::string ShortestGeneral(T value, int generalDigits) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    if (value == 0) return "0";
    std::array<char, 64> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    const std::string_view text(buf.data(), static_cast<size_t>(result.ptr - buf.data()));
    // text is "-d.ddde+XX" or "de-XX"
    const bool negative = text.front() == '-';
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (c != '.') digits += c;
    }
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    const int count = static_cast<int>(digits.size());
    const int pointPos = exponent + 1;  // digits before the decimal point

    std::string out;
    if (negative) out += '-';
    if (pointPos > std::max(count, generalDigits) || pointPos < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int absExponent = std::abs(exponent);
        if (absExponent < 10) out += '0';
        out += std::to_string(absExponent);
    } else if (pointPos <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-pointPos), '0');
        out += digits;
    } else if (pointPos >= count) {
        out += digits;
        out.append(static_cast<size_t>(pointPos - count), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(pointPos));
        out += '.';
        out.append(digits, static_cast<size_t>(pointPos));
    }
    return out;
}

}  // namespace

std::string NumberText::Shortest(float value) { return ShortestGeneral(value, FLOAT_GENERAL_DIGITS); }

std::string NumberText::Shortest(double value) { return ShortestGeneral(value, DOUBLE_GENERAL_DIGITS); }

std::string NumberText::Fixed(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    const bool tie = IsExactTie(value, decimals);
    // A tie has exactly decimals + 1 fractional digits, the last a 5, so printing one more digit
    // is exact and the rounding away from zero is done on the digits.
    const int printed = tie ? decimals + 1 : decimals;
    // Largest double: 309 integer digits, plus point, decimals and sign.
    std::array<char, 420> buf{};
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, printed);
    std::string digits(buf.data(), static_cast<size_t>(result.ptr - buf.data()));
    if (tie) {
        digits.pop_back();
        if (!digits.empty() && digits.back() == '.') digits.pop_back();
        IncrementDigits(digits);
    }
    const size_t point = digits.find('.');
    const std::string_view all(digits);
    if (point == std::string::npos) return Assemble(std::signbit(value), all, {}, grouped);
    return Assemble(std::signbit(value), all.substr(0, point), all.substr(point + 1), grouped);
}

std::string NumberText::Fixed(std::int64_t value, int decimals, bool grouped) {
    return FixedFromMagnitude(value < 0, Magnitude(value), decimals, grouped);
}

std::string NumberText::Fixed(std::uint64_t value, int decimals, bool grouped) {
    return FixedFromMagnitude(false, value, decimals, grouped);
}

std::string NumberText::ZeroPadded(std::int64_t value, int digits) {
    return ZeroPaddedFromMagnitude(value < 0, Magnitude(value), digits);
}

std::string NumberText::ZeroPadded(std::uint64_t value, int digits) {
    return ZeroPaddedFromMagnitude(false, value, digits);
}

}  // namespace Engine
