/*
 * Turns JSON text into a flat array of nodes and answers lookups by member name over it. Parse
 * empties the tree and hands it to a Parser, whose Run goes through the text once, adding a node
 * for each value and keeping the indices of the open containers on a stack of its own. Strings
 * become offset and length pairs into the text or, when they hold escapes, into the shared
 * _decoded buffer, so they stay right when that buffer grows. The reading helpers share one
 * cursor, _pos, and a failure goes through Fail, which turns that cursor into a line and column.
 */
#include "engine/skeleton/JsonTree.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Engine {

const char* JsonTree::Value::TypeName() const {
    switch (type()) {
        case EType::Null:
            return "null";
        case EType::Boolean:
            return "boolean";
        case EType::Number:
            return "number";
        case EType::String:
            return "string";
        case EType::Array:
            return "array";
        case EType::Object:
            return "object";
    }
    return "value";
}

JsonTree::Value JsonTree::Value::Member(std::string_view key) const {
    // The tree test must come first, since IsObject reads a node through _tree. Returning an empty
    // Value lets the result of a failed lookup be asked for a further member without a crash.
    if (!_tree || !IsObject()) return {};
    Value found;
    // The walk goes on after a match because the last duplicate must win: for {"k":"v","k":"last"}
    // found moves on to "last". Each lookup is therefore linear in the number of members.
    for (Value member : *this)
        if (member.Key() == key) found = member;
    return found;
}

// Iterative, so the depth of the input costs heap, not stack, up to MAX_DEPTH.
class JsonTree::Parser {
public:
    Parser(JsonTree& tree, std::string_view text) : _tree(tree), _text(text) {}

    bool Run(std::string& error) {
        // Offsets and node indices are held in 32 bits. A finished value uses up at least one
        // character, so a limit on the text also limits the number of nodes.
        if (_text.size() >= std::numeric_limits<std::uint32_t>::max()) return Fail(error, "the text is too long");
        // Indices rather than pointers, because _nodes may move its elements when it grows.
        std::vector<std::uint32_t> open;
        SkipSpace();
        // Each turn reads one value. A container with content comes back here for its first child,
        // and a comma comes back for the next sibling.
        for (;;) {
            // A value is due here (after a member's name inside an object).
            Span key;
            if (!open.empty() && _tree._nodes[open.back()].type == EType::Object) {
                // This also refuses a trailing comma: in {"a":1,} the cursor stands on '}' where a
                // quote is needed. An empty object never gets here, as it is closed in the turn
                // that opened it.
                if (Peek() != '"') return Fail(error, "expected a member name in quotes");
                if (!ReadString(key, error)) return false;
                SkipSpace();
                if (Peek() != ':') return Fail(error, "expected ':' after a member name");
                ++_pos;
                SkipSpace();
            }
            // Done before the new node can be pushed on the stack, so a container counts in its
            // parent and not in itself.
            if (!open.empty()) ++_tree._nodes[open.back()].count;
            const auto index = static_cast<std::uint32_t>(_tree._nodes.size());
            // The reference holds until the next emplace_back, which can only come in a later
            // turn.
            Node& node = _tree._nodes.emplace_back();
            node.key = key;
            // Final for a value without children; a container gets its real end when it closes.
            node.end = index + 1;
            const char c = Peek();
            if (c == '{' || c == '[') {
                // Tested before the push, so 256 containers may be open at once and the 257th is
                // refused.
                if (open.size() >= static_cast<std::size_t>(MAX_DEPTH))
                    return Fail(error, "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
                node.type = c == '{' ? EType::Object : EType::Array;
                ++_pos;
                open.push_back(index);
                SkipSpace();
                if (Peek() != (c == '{' ? '}' : ']')) continue;
                // Empty: closed below like any other.
            } else if (c == '"') {
                node.type = EType::String;
                Span text;
                if (!ReadString(text, error)) return false;
                _tree._nodes[index].text = text;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                node.type = EType::Number;
                double number = 0;
                if (!ReadNumber(number, error)) return false;
                _tree._nodes[index].number = number;
            } else if (Literal("true")) {
                node.type = EType::Boolean;
                // A boolean is kept in the number field, 1 for true and the default 0 for false,
                // which is what Value::Boolean tests.
                node.number = 1;
            } else if (Literal("false")) {
                node.type = EType::Boolean;
            } else if (Literal("null")) {
                node.type = EType::Null;
            } else {
                return Fail(error, _pos < _text.size() ? "expected a value" : "the text ends where a value is due");
            }
            // The value is complete: close every container that ends here, then go on.
            for (;;) {
                SkipSpace();
                // With no container open the root itself is complete, so only white space may
                // follow. In "{} {}" the second brace fails at column 4.
                if (open.empty()) {
                    if (_pos != _text.size()) return Fail(error, "more text after the end of the value");
                    return true;
                }
                const bool object = _tree._nodes[open.back()].type == EType::Object;
                const char next = Peek();
                if (next == ',') {
                    ++_pos;
                    SkipSpace();
                    break;
                }
                // Peek gives '\0' at the end of the text, which is neither bracket, so an unclosed
                // container fails here just as a wrong bracket does.
                if (next != (object ? '}' : ']'))
                    return Fail(error, object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++_pos;
                // Every node added since the container opened lies inside it, so the present size
                // is one past its subtree. In [1,[2]] the nodes are 0 to 3 and both arrays end at
                // 4; iterating over the outer one goes 1, 2, 4 and so steps over the inner 2.
                _tree._nodes[open.back()].end = static_cast<std::uint32_t>(_tree._nodes.size());
                // The closed container is now a complete value of its parent, so the loop goes
                // round again to look for a comma or the parent's bracket.
                open.pop_back();
            }
        }
    }

private:
    // No JSON token starts with '\0', so callers can compare the result without testing for the
    // end of the text first.
    char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }

    void SkipSpace() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++_pos;
        }
    }

    // Moves the cursor only on a match. It does not look at what follows the word: "truex" matches
    // "true" here, and the closing loop then refuses the x.
    bool Literal(std::string_view word) {
        if (_text.substr(_pos, word.size()) != word) return false;
        _pos += word.size();
        return true;
    }

    // Returns false so that callers can fail in one statement. The place comes from _pos, so a
    // caller that wants to point at an earlier character must move the cursor back first. Columns
    // count bytes: a three-byte character before the error adds 3.
    bool Fail(std::string& error, const std::string& what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < _pos && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = what + " at line " + std::to_string(line) + ", column " + std::to_string(column);
        return false;
    }

    // JSON's own number form, converted exactly; one a double cannot hold is an error, not an
    // infinity.
    bool ReadNumber(double& out, std::string& error) {
        // Kept so that a range error points at the number's first character, not past its last.
        const std::size_t start = _pos;
        auto digits = [this] {
            const std::size_t from = _pos;
            while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
            return _pos - from;
        };
        if (Peek() == '-') ++_pos;
        // Nothing more is taken after a leading zero, so in [01] the number is 0 and the closing
        // loop refuses the 1 at column 3.
        if (Peek() == '0') {
            ++_pos;
        } else if (digits() == 0) {
            return Fail(error, "expected a digit");
        }
        if (Peek() == '.') {
            ++_pos;
            if (digits() == 0) return Fail(error, "expected a digit after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++_pos;
            if (Peek() == '+' || Peek() == '-') ++_pos;
            if (digits() == 0) return Fail(error, "expected a digit in the exponent");
        }
        const char* first = _text.data() + start;
        const char* last = _text.data() + _pos;
        // The form is checked by hand above because from_chars also accepts text that JSON does
        // not, such as "1." or ".5".
        const auto [end, ec] = std::from_chars(first, last, out);
        if (ec == std::errc::result_out_of_range) {
            _pos = start;
            return Fail(error, "number " + std::string(first, last) + " out of range");
        }
        if (ec != std::errc() || end != last) {
            _pos = start;
            return Fail(error, "unreadable number");
        }
        return true;
    }

    // Gives -1 for anything else, including the '\0' Peek returns at the end, so an escape cut
    // short fails in ReadHex4.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(std::uint32_t& out, std::string& error) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(Peek());
            if (d < 0) return Fail(error, "expected four hex digits after \\u");
            // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 14, then 14 * 16
            // + 9 = 233.
            out = out * 16 + static_cast<std::uint32_t>(d);
            ++_pos;
        }
        return true;
    }

    // The ranges choose one to four bytes. U+00E9 takes two: 0xC0 | 3 gives C3 and 0x80 | 0x29
    // gives A9. ReadString has already refused lone surrogates, and a joined pair cannot exceed
    // U+10FFFF.
    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Length of the well-formed UTF-8 sequence starting at `_pos` (a byte of 0x80 or more), 0 when
    // it is not one: no overlong forms, no surrogates, nothing past U+10FFFF.
    std::size_t Utf8Length() const {
        // Reads 0 past the end, which is outside every continuation range, so a sequence cut off
        // by the end of the text is refused.
        const auto byte = [this](std::size_t i) {
            return _pos + i < _text.size() ? static_cast<unsigned char>(_text[_pos + i]) : 0u;
        };
        const unsigned b0 = byte(0);
        const auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            const unsigned b = byte(i);
            return b >= lo && b <= hi;
        };
        // C0 and C1 could only start overlong forms and fall through to 0. The narrower second
        // bytes do the rest: E0 needs A0 or more and F0 needs 90 or more to shut out overlong
        // forms, ED stops at 9F before the surrogates, and F4 stops at 8F, the end of Unicode.
        if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
        if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return cont(1) && cont(2) ? 3 : 0;
        if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    // At the opening quote. Strings without escapes stay in the text.
    bool ReadString(Span& out, std::string& error) {
        ++_pos;
        const std::size_t start = _pos;
        std::string* decoded = nullptr;
        std::size_t decodedStart = 0;
        std::size_t plainFrom = start;  // start of the run not yet copied (decoded strings only)
        for (;;) {
            if (_pos >= _text.size()) return Fail(error, "the text ends inside a string");
            const char c = _text[_pos];
            if (c == '"') break;
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20) return Fail(error, "a control character inside a string");
            if (u >= 0x80) {
                const std::size_t n = Utf8Length();
                if (n == 0) return Fail(error, "a string that is not UTF-8");
                _pos += n;
                continue;
            }
            if (c != '\\') {
                ++_pos;
                continue;
            }
            // The first escape switches the string to the shared buffer, and decodedStart marks
            // where its part begins. For a\nb the run "a" is copied, the newline is added, and the
            // last run "b" follows after the loop, giving a length of 3.
            if (!decoded) {
                decoded = &_tree._decoded;
                decodedStart = decoded->size();
            }
            decoded->append(_text.substr(plainFrom, _pos - plainFrom));
            ++_pos;
            const char e = Peek();
            ++_pos;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    *decoded += e;
                    break;
                case 'b':
                    *decoded += '\b';
                    break;
                case 'f':
                    *decoded += '\f';
                    break;
                case 'n':
                    *decoded += '\n';
                    break;
                case 'r':
                    *decoded += '\r';
                    break;
                case 't':
                    *decoded += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!ReadHex4(cp, error)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!Literal("\\u") || !ReadHex4(low, error) || low < 0xDC00 || low > 0xDFFF)
                            return Fail(error, "a lone surrogate in \\u escapes");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail(error, "a lone surrogate in \\u escapes");
                    }
                    AppendUtf8(*decoded, cp);
                    break;
                }
                default:
                    // Puts the cursor back on the unknown letter, or on the end of the text when
                    // the backslash was the last character.
                    _pos -= 1;
                    return Fail(error, "an unknown escape in a string");
            }
            plainFrom = _pos;
        }
        if (decoded) {
            decoded->append(_text.substr(plainFrom, _pos - plainFrom));
            if (decoded->size() >= std::numeric_limits<std::uint32_t>::max())
                return Fail(error, "the text is too long");
            out = {static_cast<std::uint32_t>(decodedStart), static_cast<std::uint32_t>(decoded->size() - decodedStart),
                   true};
        } else {
            out = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(_pos - start), false};
        }
        ++_pos;  // the closing quote
        return true;
    }

    JsonTree& _tree;
    std::string_view _text;
    std::size_t _pos = 0;
};

// A tree can be parsed into again, but Values taken from it earlier must not be used after that.
bool JsonTree::Parse(std::string_view text, std::string& error) {
    _text = text;
    _decoded.clear();
    _nodes.clear();
    // About one node per dozen bytes in skeleton exports; reserving spares most regrowth.
    _nodes.reserve(text.size() / 12 + 1);
    Parser parser(*this, text);
    if (parser.Run(error)) return true;
    // Without nodes Root returns an empty Value, so a half-built tree is never seen after a
    // failure.
    _nodes.clear();
    return false;
}

}  // namespace Engine
