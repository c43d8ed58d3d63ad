#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Shortest text that reads back as the same number, as C# prints a float or double by
// default: 0.1f -> "0.1", 1.0f -> "1", -0.25 -> "-0.25", 1e7f -> "1E+07".
std::string ToString(float value);
std::string ToString(double value);

namespace FormatDetail {

// One argument of Format, reduced to what the placeholders need.
struct Arg {
    enum class EKind { Signed, Unsigned, Single, Double, Bool, Char, Text, OwnedText };
    EKind kind = EKind::Text;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;
    float f = 0.0f;
    bool b = false;
    char c = '\0';
    std::string_view text;  // Text: borrows the caller's string for the length of the call
    std::string owned;      // OwnedText: the result of the argument's ToString()
};

template <class>
inline constexpr bool UNSUPPORTED = false;

template <class T>
Arg MakeArg(const T& value) {
    using U = std::remove_cvref_t<T>;
    Arg arg;
    if constexpr (std::is_same_v<U, bool>) {
        arg.kind = Arg::EKind::Bool;
        arg.b = value;
    } else if constexpr (std::is_same_v<U, char>) {
        arg.kind = Arg::EKind::Char;
        arg.c = value;
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        arg.kind = Arg::EKind::Signed;
        arg.i = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<U>) {
        arg.kind = Arg::EKind::Unsigned;
        arg.u = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<U, float>) {
        arg.kind = Arg::EKind::Single;
        arg.f = value;
    } else if constexpr (std::is_floating_point_v<U>) {
        arg.kind = Arg::EKind::Double;
        arg.d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        arg.text = value != nullptr ? std::string_view(value) : std::string_view();  // null prints as nothing
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        arg.text = std::string_view(value);
    } else if constexpr (requires { value.ToString(); }) {
        arg.kind = Arg::EKind::OwnedText;
        arg.owned = value.ToString();
    } else if constexpr (requires { ToString(value); }) {
        arg.kind = Arg::EKind::OwnedText;
        arg.owned = ToString(value);
    } else {
        static_assert(UNSUPPORTED<U>, "Format: the argument has no text form; give its type a ToString() member");
    }
    return arg;
}

std::string FormatArgs(std::string_view format, std::span<const Arg> args);

}  // namespace FormatDetail

// Composite formatting with C#'s placeholders: "{0}", "{1}", ... by argument index, with an
// optional alignment "{0,5}" / "{0,-5}" and format:
//   "{0:D3}"  integer, at least 3 digits, zero-padded ("007", "-007")
//   "{0:N0}"  number rounded half away from zero, "," between thousands ("1,235"); N2 keeps
//             two decimals; "N" alone means N2
//   "{0:F1}"  fixed decimals, rounded half away from zero; "F" alone means F2
// "{{" and "}}" print braces. A placeholder that names a missing argument, or that cannot be
// read, stays in the text as written. A format that does not fit the argument (D on a
// float, anything on a string) prints the argument's plain text.
// Arguments: integers, float, double, bool ("True" / "False"), char, std::string,
// std::string_view, const char*, and any type with a ToString() member (Vector3, Color...)
// or a ToString(value) function found next to it.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatDetail::Arg, sizeof...(Args)> list{FormatDetail::MakeArg(args)...};
    return FormatDetail::FormatArgs(format, list);
}

}  // namespace Engine
