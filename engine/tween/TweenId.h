#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Object;

// What a tween is tagged with for kill-by-id and "is one running": nothing, an integer, a text or
// an object. Ids match only when kind and value match, so 5 and "5" are different ids.
class TweenId {
public:
    enum class EKind { None, Integer, Text, Object };

    TweenId() = default;
    TweenId(int value) : _kind(EKind::Integer), _number(value) {}              // NOLINT(google-explicit-constructor)
    TweenId(std::string text) : _kind(EKind::Text), _text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    TweenId(const char* text) : TweenId(std::string(text ? text : "")) {}      // NOLINT(google-explicit-constructor)
    TweenId(std::string_view text) : TweenId(std::string(text)) {}             // NOLINT(google-explicit-constructor)
    // An object as id, matched by its instance number (never reused), so a destroyed object's id
    // can never match a newer object at the same address. Null gives no id.
    static TweenId Of(const Object* object);

    EKind kind() const { return _kind; }
    bool IsNone() const { return _kind == EKind::None; }

    friend bool operator==(const TweenId& a, const TweenId& b) {
        if (a._kind != b._kind) return false;
        if (a._kind == EKind::Text) return a._text == b._text;
        return a._number == b._number;
    }

private:
    EKind _kind = EKind::None;
    int _number = 0;  // the integer, or the object's instance number
    std::string _text;
};

}  // namespace Engine
