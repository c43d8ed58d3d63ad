/*
 * Holds the table from field type to codec, fills it with the built-in codecs, and implements the
 * contexts the codecs work with. A codec's read checks a JSON value and yields a setter, which the
 * scene build runs later on the field's memory; its write goes the other way. References cannot be
 * resolved while reading, so ReadContext hands out an index for each, and BuildContext turns that
 * index into an object or component once they exist. The table is shared by the whole process and
 * gets its core entries on the first Find.
 */
#include "engine/assets/ValueCodecs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/assets/EventBinding.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

using nlohmann::json;

namespace {

// A function-local static is built on first use, so codecs can be added during static
// initialisation in any order. Entries of an unordered_map stay in place when it grows, so
// pointers returned by Find survive later additions.
std::unordered_map<std::type_index, ValueCodec>& Codecs() {
    static std::unordered_map<std::type_index, ValueCodec> codecs;
    return codecs;
}

// The caller's array must have room for max values. Slots past the end of a shorter list are not
// touched, so callers fill in defaults beforehand; on failure some slots may already be
// overwritten.
bool Floats(const json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// JSON has no infinite numbers, so the strings "inf" and "-inf" stand for them. Any other string
// leaves out unchanged and gives false.
bool Tangent(const json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j == "inf") out = std::numeric_limits<float>::infinity();
    if (j == "-inf") out = -std::numeric_limits<float>::infinity();
    return j == "inf" || j == "-inf";
}

json TangentJson(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return ShortestFloatJson(f);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes hex text or a list of three or four numbers, with alpha 1 when it is missing. "#ff8000"
// gives 255/255 = 1, 128/255 = about 0.502, 0 and alpha 1. List values are used as they are, with
// no range check.
bool ParseColor(const json& j, Color& c) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channels[4] = {0, 0, 0, 1};
        // i steps over digit pairs and k over channels. The length check above leaves three or
        // four whole pairs, so s[i + 1] and channels[k] stay in bounds.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (!Floats(j, v, 3, 4)) return false;
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}

// Keys are gathered in a local list, so a bad key leaves curve as it was.
bool ParseCurve(const json& j, AnimationCurve& curve) {
    if (!j.is_array()) return false;
    std::vector<Keyframe> keys;
    for (const json& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number() || !k[1].is_number()) return false;
        Keyframe key(k[0].get<float>(), k[1].get<float>());
        if (k.size() == 4 && (!Tangent(k[2], key.inTangent) || !Tangent(k[3], key.outTangent))) return false;
        // Times must rise strictly: keys at 0, 1, 1 are refused at the third.
        if (!keys.empty() && key.time <= keys.back().time) return false;
        keys.push_back(key);
    }
    curve = AnimationCurve(std::move(keys));
    return true;
}

template <class T>
bool Integer(const json& j, T& out) {
    if (!j.is_number_integer()) return false;
    // Unsigned values are tested on their own because one above the int64 maximum would turn
    // negative if read as int64. For T = int, 3000000000 exceeds 2147483647 and is refused. A
    // number with a fraction part, even 5.0, already failed the integer test.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

// Prints the fewest digits that identify the float, then parses them as a double. The JSON library
// prints doubles in short form too, so those digits come out again in the dump.
json ShortestFloatJson(float f) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return static_cast<double>(f);
    double d = 0;
    std::from_chars(buffer, end, d);
    return d;
}

json ResourceValueJson(const void* resource) {
    if (!resource) return nullptr;
    auto path = Resources::PathOf(resource);
    if (!path) return nullptr;
    return {{"resource", *path}};
}

// A second codec for the same type replaces the first.
void ValueCodecs::Add(std::type_index type, ValueCodec codec) { Codecs().insert_or_assign(type, std::move(codec)); }

const ValueCodec* ValueCodecs::Find(std::type_index type) {
    RegisterCoreCodecs();
    auto it = Codecs().find(type);
    return it == Codecs().end() ? nullptr : &it->second;
}

void RegisterCoreCodecs() {
    static bool done = false;
    if (done) return;
    // Must be set before the first AddRef below: AddRef calls Find, which calls this function
    // again, and without the flag that would recurse forever.
    done = true;
    using V = ValueCodecs;
    V::AddValue<bool>(
        "bool", "true or false",
        [](const json& j, bool& v) {
            if (!j.is_boolean()) return false;
            v = j.get<bool>();
            return true;
        },
        [](const bool& v) { return json(v); });
    V::AddValue<int>("int", "an integer", Integer<int>, [](const int& v) { return json(v); });
    V::AddValue<std::int64_t>("int64", "an integer", Integer<std::int64_t>,
                              [](const std::int64_t& v) { return json(v); });
    V::AddValue<float>(
        "float", "a number",
        [](const json& j, float& v) {
            // Whole numbers pass as well, so a file may say 2 for 2.0.
            if (!j.is_number()) return false;
            v = j.get<float>();
            return true;
        },
        ShortestFloatJson);
    V::AddValue<double>(
        "double", "a number",
        [](const json& j, double& v) {
            if (!j.is_number()) return false;
            v = j.get<double>();
            return true;
        },
        [](const double& v) { return json(v); });
    V::AddValue<std::string>(
        "string", "a text",
        [](const json& j, std::string& v) {
            if (!j.is_string()) return false;
            v = j.get<std::string>();
            return true;
        },
        [](const std::string& v) { return json(v); });
    V::AddValue<Vector2>(
        "Vector2", "[x, y]",
        [](const json& j, Vector2& v) {
            float f[2];
            if (!Floats(j, f, 2, 2)) return false;
            v = Vector2(f[0], f[1]);
            return true;
        },
        [](const Vector2& v) {
            return json::array({ShortestFloatJson(v.x), ShortestFloatJson(v.y)});
        });
    V::AddValue<Vector3>(
        "Vector3", "[x, y] or [x, y, z]",
        [](const json& j, Vector3& v) {
            // z starts at zero for the two-number form: [1, 2] becomes (1, 2, 0).
            float f[3] = {0, 0, 0};
            if (!Floats(j, f, 2, 3)) return false;
            v = Vector3(f[0], f[1], f[2]);
            return true;
        },
        [](const Vector3& v) {
            return json::array({ShortestFloatJson(v.x), ShortestFloatJson(v.y), ShortestFloatJson(v.z)});
        });
    V::AddValue<Vector4>(
        "Vector4", "[x, y, z, w]",
        [](const json& j, Vector4& v) {
            float f[4];
            if (!Floats(j, f, 4, 4)) return false;
            v = Vector4(f[0], f[1], f[2], f[3]);
            return true;
        },
        [](const Vector4& v) {
            return json::array(
                {ShortestFloatJson(v.x), ShortestFloatJson(v.y), ShortestFloatJson(v.z), ShortestFloatJson(v.w)});
        });
    V::AddValue<Quaternion>(
        "Quaternion", "[x, y, z, w] or {\"euler\": [x, y, z]}",
        [](const json& j, Quaternion& q) {
            float f[4];
            // The euler form is accepted only as an object with that single key. It is for reading
            // alone; the writer below emits the four components.
            if (j.is_object() && j.size() == 1 && j.contains("euler")) {
                // Two angles are enough, and z then has to be zero instead of an unset value.
                f[2] = 0;
                if (!Floats(j["euler"], f, 2, 3)) return false;
                q = Quaternion::Euler(f[0], f[1], f[2]);
                return true;
            }
            if (!Floats(j, f, 4, 4)) return false;
            q = Quaternion(f[0], f[1], f[2], f[3]);
            return true;
        },
        [](const Quaternion& q) {
            return json::array(
                {ShortestFloatJson(q.x), ShortestFloatJson(q.y), ShortestFloatJson(q.z), ShortestFloatJson(q.w)});
        });
    V::AddValue<Color>("Color", "[r, g, b(, a)] or \"#rrggbb(aa)\"", ParseColor, [](const Color& c) {
        return json::array(
            {ShortestFloatJson(c.r), ShortestFloatJson(c.g), ShortestFloatJson(c.b), ShortestFloatJson(c.a)});
    });
    V::AddValue<Rect>(
        "Rect", "[x, y, width, height]",
        [](const json& j, Rect& r) {
            float f[4];
            if (!Floats(j, f, 4, 4)) return false;
            r = Rect(f[0], f[1], f[2], f[3]);
            return true;
        },
        [](const Rect& r) {
            return json::array({ShortestFloatJson(r.x), ShortestFloatJson(r.y), ShortestFloatJson(r.width),
                                ShortestFloatJson(r.height)});
        });
    V::AddValue<AnimationCurve>("AnimationCurve", "a list of keys [time, value(, inTangent, outTangent)] in time order",
                                ParseCurve, [](const AnimationCurve& c) {
                                    json out = json::array();
                                    for (const Keyframe& k : c.keys) {
                                        // With both tangents zero the short form is used, for
                                        // which ParseCurve leaves the tangents as the Keyframe
                                        // constructor set them.
                                        if (k.inTangent == 0 && k.outTangent == 0) {
                                            out.push_back({ShortestFloatJson(k.time), ShortestFloatJson(k.value)});
                                        } else {
                                            out.push_back({ShortestFloatJson(k.time), ShortestFloatJson(k.value),
                                                           TangentJson(k.inTangent), TangentJson(k.outTangent)});
                                        }
                                    }
                                    return out;
                                });
    V::AddRef<GameObject>();
    V::AddRef<Transform>();
    V::AddRef<Behaviour>();
    V::AddEvent<>();
    V::AddEvent<int>();
    V::AddEvent<float>();
    V::AddEvent<bool>();
    V::AddEvent<std::string>();
}

// ---- contexts ----

void ReadContext::Error(const std::string& message) { _errors.push_back(Where() + ": " + message); }

// Joins the parts that are set, as in "file: object path: member".
std::string ReadContext::Where() const {
    std::string out = file;
    if (!objectPath.empty()) out += ": " + objectPath;
    if (!member.empty()) out += ": " + member;
    return out;
}

// The returned index is captured by the field's setter and later looks up BuildContext's targets,
// so the target list must keep this order. Where() is stored now because the context will have
// moved on when the path is resolved.
int ReadContext::Reference(const std::string& path, const TypeInfo* component) {
    _references.push_back(PendingReference{scope, path, component, Where()});
    return static_cast<int>(_references.size() - 1);
}

std::string ReadContext::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            std::string s = value.get<std::string>();
            // Text over 40 bytes is cut to 37 plus three dots, which makes 40 again.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "the text \"" + s + "\"";
        }
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list of " + std::to_string(value.size());
        default:
            return value.dump();
    }
}

// A negative or out-of-range index, a missing target list and a target without a node all give
// null, so the field is set to null.
GameObject* BuildContext::Object(int reference) const {
    if (reference < 0 || !targets || static_cast<size_t>(reference) >= targets->size()) return nullptr;
    const RefTarget& t = (*targets)[static_cast<size_t>(reference)];
    return t.node < 0 ? nullptr : (*objects)[static_cast<size_t>(t.node)];
}

Component* BuildContext::ComponentOf(int reference) const {
    if (reference < 0 || !targets || static_cast<size_t>(reference) >= targets->size()) return nullptr;
    const RefTarget& t = (*targets)[static_cast<size_t>(reference)];
    if (t.node < 0) return nullptr;
    // A target that names no component stands for the object's transform, which is not in the
    // components table.
    if (t.component < 0) return (*objects)[static_cast<size_t>(t.node)]->transform();
    return (*components)[static_cast<size_t>(t.node)][static_cast<size_t>(t.component)];
}

// An object outside the copied set maps to itself, so a copy keeps its references to things that
// were not copied along.
Engine::Object* CopyContext::Map(Engine::Object* original) const {
    auto it = remap.find(original);
    return it == remap.end() ? original : it->second;
}

// No path means the object is not among those being written; the reference codecs then write null.
std::optional<std::string> WriteContext::PathOf(const GameObject* object) const {
    auto it = paths.find(object);
    if (it == paths.end()) return std::nullopt;
    return it->second;
}

}  // namespace Engine
