/*
 * Puts nlohmann's JSON library behind an opaque Node pointer, so that code including Json.h
 * compiles without it. Document::Parse builds the tree and the Document owns it; root, Member and
 * ArrayAt hand out pointers into that tree, which must not be used after the Document is gone. The
 * Read functions take such a pointer, convert loosely typed values and write `out` only on
 * success; a failure goes to the Context, which puts the member's path in front. The Write
 * functions append to the caller's string.
 */
#include "engine/net/Json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <nlohmann/json.hpp>

namespace Engine {

namespace JsonDetail {

namespace {
using json = nlohmann::json;

// A Node pointer is the address of a json value under another type. J may only be given pointers
// that came from N, and neither one copies or owns anything.
const json& J(const Node* node) { return *reinterpret_cast<const json*>(node); }
const Node* N(const json& value) { return reinterpret_cast<const Node*>(&value); }

// Long texts (a whole HTML page) are cut in error messages.
std::string Quote(std::string_view text) {
    constexpr size_t LIMIT = 40;
    std::string q = "\"";
    q += text.substr(0, LIMIT);
    if (text.size() > LIMIT) q += "...";
    q += "\"";
    return q;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

std::string ShortestDouble(double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The finite test is needed because trunc leaves infinity unchanged, so infinity would pass as
// whole.
bool IsWhole(double d) { return std::isfinite(d) && std::trunc(d) == d; }

void Integer(const json& v, int64_t& out, int64_t min, int64_t max, Context& ctx) {
    const char* range = "out of range for this integer field";
    switch (v.type()) {
        case json::value_t::number_integer: {
            const int64_t i = v.get<int64_t>();
            if (i < min || i > max) return ctx.Fail(std::string(range) + ": " + std::to_string(i));
            out = i;
            return;
        }
        // The parser stores non-negative integers as unsigned, so plain positive numbers come
        // here. Only the upper bound is tested: ReadSigned is given a type's own limits, whose
        // minimum is never above zero.
        case json::value_t::number_unsigned: {
            const uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(max)) return ctx.Fail(std::string(range) + ": " + std::to_string(u));
            out = static_cast<int64_t>(u);
            return;
        }
        case json::value_t::number_float: {
            const double d = v.get<double>();
            if (!IsWhole(d)) return ctx.Fail("expected an integer, got " + ShortestDouble(d));
            // 2^63 is the first double past int64's range.
            if (d < static_cast<double>(min) || d >= 9223372036854775808.0 || d > static_cast<double>(max))
                return ctx.Fail(std::string(range) + ": " + ShortestDouble(d));
            // The cast is defined only for values inside int64. The largest int64 rounds up to
            // 2^63 as a double, so comparing with max alone would let 2^63 through; hence the
            // separate bound above.
            out = static_cast<int64_t>(d);
            return;
        }
        case json::value_t::string: {
            const std::string_view s = Trimmed(v.get_ref<const std::string&>());
            // Returning without an error leaves `out` as the caller set it, which is how empty
            // text keeps the default.
            if (s.empty()) return;
            int64_t i = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
            if (ec == std::errc::result_out_of_range) return ctx.Fail(std::string(range) + ": " + Quote(s));
            // The end test refuses text that only starts with a number: "12abc" and "13.0" both
            // stop after the digits.
            if (ec != std::errc() || end != s.data() + s.size())
                return ctx.Fail("expected an integer, got text " + Quote(v.get_ref<const std::string&>()));
            if (i < min || i > max) return ctx.Fail(std::string(range) + ": " + Quote(s));
            out = i;
            return;
        }
        default:
            return ctx.Fail(std::string("expected an integer, got ") + KindName(N(v)));
    }
}
}  // namespace

void Context::Fail(std::string_view what) {
    // The first failure wins; later ones would only hide the cause. The path is built in now,
    // while it still names the member being read.
    if (failed()) return;
    _error = _path.empty() ? std::string(what) : _path + ": " + std::string(what);
}

// Returns the old path length, which Leave takes to cut the path back. With "shelf" as the path,
// Enter("books") returns 5 and makes "shelf.books"; EnterIndex(2) then returns 11 and makes
// "shelf.books[2]".
size_t Context::Enter(std::string_view member) {
    const size_t mark = _path.size();
    if (!_path.empty()) _path.push_back('.');
    _path += member;
    return mark;
}

size_t Context::EnterIndex(size_t index) {
    const size_t mark = _path.size();
    _path += "[" + std::to_string(index) + "]";
    return mark;
}

struct Document::Impl {
    json root;
};

// The constructor, move and destructor are defined here because unique_ptr needs the complete Impl
// to delete it, and the header only declares it. Moving a Document hands over the heap block, so
// Node pointers into the tree stay good.
Document::Document(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Document::Document(Document&&) noexcept = default;
Document::~Document() = default;

std::optional<Document> Document::Parse(std::string_view text, std::string& error) {
    // Caught before the parser runs, so that an empty reply gets a plain message instead of a
    // parser position.
    if (IsBlank(text)) {
        error = "not valid JSON: the text is empty";
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    try {
        impl->root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at ..." without the library's tag.
        std::string what = e.what();
        if (const size_t close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what.erase(0, close + 2);
        error = "not valid JSON: " + what;
        return std::nullopt;
    }
    // Valid JSON such as [1] or 5 is refused too, so root() is an object for every Document that
    // Parse returns.
    if (!impl->root.is_object()) {
        error = std::string("expected a JSON object, got ") + KindName(N(impl->root));
        return std::nullopt;
    }
    return Document(std::move(impl));
}

const Node* Document::root() const { return N(_impl->root); }

const Node* Member(const Node* object, std::string_view name) {
    const json& o = J(object);
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return nullptr;
    return N(*it);
}

bool IsObject(const Node* node) { return J(node).is_object(); }
bool IsArray(const Node* node) { return J(node).is_array(); }
bool IsNull(const Node* node) { return J(node).is_null(); }
size_t ArraySize(const Node* node) { return J(node).size(); }
// The library does not check the index of a const array, so the caller must keep it below
// ArraySize and pass a node that IsArray accepts.
const Node* ArrayAt(const Node* node, size_t index) { return N(J(node)[index]); }

// The phrases carry their article because they follow "got " in the messages: "expected text, got
// an array".
const char* KindName(const Node* node) {
    switch (J(node).type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "text";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::binary:
        case json::value_t::discarded:
            break;
    }
    return "something else";
}

void ReadText(const Node* node, std::string& out, Context& ctx) {
    const json& v = J(node);
    switch (v.type()) {
        case json::value_t::string:
            out = v.get_ref<const std::string&>();
            return;
        case json::value_t::number_integer:
            out = std::to_string(v.get<int64_t>());
            return;
        // Kept apart from the signed case: 18446744073709551615 read as int64 would come out as
        // -1.
        case json::value_t::number_unsigned:
            out = std::to_string(v.get<uint64_t>());
            return;
        case json::value_t::number_float:
            out = ShortestDouble(v.get<double>());
            return;
        case json::value_t::boolean:
            out = v.get<bool>() ? "true" : "false";
            return;
        default:
            ctx.Fail(std::string("expected text, got ") + KindName(node));
    }
}

void ReadBool(const Node* node, bool& out, Context& ctx) {
    const json& v = J(node);
    switch (v.type()) {
        case json::value_t::boolean:
            out = v.get<bool>();
            return;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            // One double comparison serves all three number kinds, so 1 and 1.0 are both true. Any
            // other number, such as 2, leaves the switch for the shared error at the end.
            const double d = v.get<double>();
            if (d == 0 || d == 1) {
                out = d == 1;
                return;
            }
            break;
        }
        case json::value_t::string: {
            std::string s(Trimmed(v.get_ref<const std::string&>()));
            // tolower is undefined for negative values, and bytes above 127 are negative where
            // char is signed; hence the cast.
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (s == "true" || s == "1") {
                out = true;
                return;
            }
            if (s == "false" || s == "0") {
                out = false;
                return;
            }
            // Empty text ends here as an error, unlike in the number readers. The message quotes
            // the text as it came, before trimming and lowering.
            return ctx.Fail("expected a boolean, got text " + Quote(v.get_ref<const std::string&>()));
        }
        default:
            break;
    }
    ctx.Fail(std::string("expected a boolean, got ") + KindName(node));
}

void ReadSigned(const Node* node, int64_t& out, int64_t min, int64_t max, Context& ctx) {
    Integer(J(node), out, min, max, ctx);
}

// Each accepted form returns early; whatever is left falls to the end, where Integer is used to
// find the right message.
void ReadUnsigned(const Node* node, uint64_t& out, uint64_t max, Context& ctx) {
    const json& v = J(node);
    const char* range = "out of range for this integer field";
    if (v.type() == json::value_t::number_unsigned) {
        const uint64_t u = v.get<uint64_t>();
        if (u > max) return ctx.Fail(std::string(range) + ": " + std::to_string(u));
        out = u;
        return;
    }
    if (v.type() == json::value_t::string) {
        const std::string_view s = Trimmed(v.get_ref<const std::string&>());
        if (s.empty()) return;
        uint64_t u = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), u);
        if (ec == std::errc() && end == s.data() + s.size()) {
            if (u > max) return ctx.Fail(std::string(range) + ": " + Quote(s));
            out = u;
            return;
        }
        // Digits too large for uint64 are reported here. Other failures, such as "-5", go on,
        // since from_chars takes no minus sign for an unsigned type.
        if (ec == std::errc::result_out_of_range) return ctx.Fail(std::string(range) + ": " + Quote(s));
    }
    if (v.type() == json::value_t::number_float) {
        const double d = v.get<double>();
        // 2^64 is the first double past uint64's range.
        if (IsWhole(d) && d >= 0 && d < 18446744073709551616.0 && d <= static_cast<double>(max)) {
            out = static_cast<uint64_t>(d);
            return;
        }
    }
    // Negative integers, fractions and text that is no number land here.
    int64_t i = 0;
    // The probe has its own empty path, so its message carries none and ctx.Fail adds the real one
    // just once.
    Context probe;
    Integer(v, i, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), probe);
    if (probe.failed()) return ctx.Fail(probe.error());
    // Reached when the value is a good int64 that does not fit this field: "-5" for any unsigned
    // field, or 300.0 where max is 255.
    ctx.Fail(std::string(range) + ": " + std::to_string(i));
}

void ReadNumber(const Node* node, double& out, Context& ctx) {
    const json& v = J(node);
    if (v.is_number()) {
        // Integers are taken as well; beyond 2^53 they are rounded to the nearest double, so
        // 9007199254740993 becomes 9007199254740992.
        out = v.get<double>();
        return;
    }
    if (v.is_string()) {
        const std::string_view s = Trimmed(v.get_ref<const std::string&>());
        if (s.empty()) return;
        double d = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // The whole trimmed text must be the number, so "1.5x" is an error rather than 1.5.
        if (ec == std::errc() && end == s.data() + s.size()) {
            out = d;
            return;
        }
        return ctx.Fail("expected a number, got text " + Quote(v.get_ref<const std::string&>()));
    }
    ctx.Fail(std::string("expected a number, got ") + KindName(node));
}

void WriteText(std::string& out, std::string_view value) {
    // Broken UTF-8 becomes U+FFFD rather than an unreadable document.
    out += json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {
// The shortest text that reads back as the same number; JSON has no infinities or NaN.
template <class T>
void WriteNumber(std::string& out, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            out += "null";
            return;
        }
    }
    // 32 bytes hold the longest results, 20 characters for a 64-bit integer and 24 for a double,
    // so to_chars cannot run out of room and its error code is not looked at.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
}  // namespace

void WriteSigned(std::string& out, int64_t value) { WriteNumber(out, value); }
void WriteUnsigned(std::string& out, uint64_t value) { WriteNumber(out, value); }
// Float has its own writer because widening first would change the text: 0.1f as a double prints
// as 0.10000000149011612.
void WriteFloat(std::string& out, float value) { WriteNumber(out, value); }
void WriteDouble(std::string& out, double value) { WriteNumber(out, value); }

}  // namespace JsonDetail

// Builds the whole tree and drops it together with the error text, so a caller that reads the same
// text afterwards parses it twice.
bool Json::IsObjectText(std::string_view text) {
    std::string error;
    return JsonDetail::Document::Parse(text, error).has_value();
}

}  // namespace Engine
