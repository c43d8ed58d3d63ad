#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/math/ColorUtility.h"

namespace Engine {

namespace {

// Ordered, so bones, skins and animations list in file order.
using Json = nlohmann::ordered_json;

// Thrown inside the reader only; ReadText turns it into a result.
struct LoadFailure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadFailure{where.empty() ? what : where + ": " + what};
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

const Json* Member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return (it == obj.end() || it->is_null()) ? nullptr : &*it;
}

void ExpectObject(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, std::string("expected an object, got ") + j.type_name());
}

float Number(const Json& obj, const char* key, float fallback, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_number()) Fail(where, Quoted(key) + " should be a number, got " + v->type_name());
    return v->get<float>();
}

// A count or index from the file; one an int cannot hold is a fault of the file.
int WholeNumber(double value, const std::string& where, const std::string& what) {
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        Fail(where, what + " is out of range");
    return static_cast<int>(value);
}

int Integer(const Json& obj, const char* key, int fallback, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_number()) Fail(where, Quoted(key) + " should be a number, got " + v->type_name());
    return WholeNumber(v->get<double>(), where, Quoted(key));
}

std::string Text(const Json& obj, const char* key, const std::string& fallback, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return fallback;
    if (!v->is_string()) Fail(where, Quoted(key) + " should be a string, got " + v->type_name());
    return v->get<std::string>();
}

std::string RequiredText(const Json& obj, const char* key, const std::string& where) {
    if (Member(obj, key) == nullptr) Fail(where, "missing " + Quoted(key));
    return Text(obj, key, "", where);
}

const Json* ObjectMember(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v != nullptr && !v->is_object())
        Fail(where, Quoted(key) + " should be an object, got " + std::string(v->type_name()));
    return v;
}

const Json* ArrayMember(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v != nullptr && !v->is_array())
        Fail(where, Quoted(key) + " should be an array, got " + std::string(v->type_name()));
    return v;
}

std::vector<float> Numbers(const Json& obj, const char* key, const std::string& where) {
    std::vector<float> out;
    const Json* arr = ArrayMember(obj, key, where);
    if (arr == nullptr) return out;
    out.reserve(arr->size());
    for (const Json& v : *arr) {
        if (!v.is_number()) Fail(where, Quoted(key) + " should hold numbers, found " + std::string(v.type_name()));
        out.push_back(v.get<float>());
    }
    return out;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1), without the '#' of the HTML form.
Color ParseColor(const std::string& hex, const std::string& where) {
    Color color;
    if ((hex.size() != 8 && hex.size() != 6) || !ColorUtility::TryParseHtmlString("#" + hex, color))
        Fail(where, "expected a colour \"RRGGBBAA\", got " + Quoted(hex));
    return color;
}

Color ColorMember(const Json& obj, const char* key, const Color& fallback, const std::string& where) {
    if (Member(obj, key) == nullptr) return fallback;
    return ParseColor(Text(obj, key, "", where), where);
}

EBoneInherit ParseInherit(const std::string& s) {
    if (s == "onlyTranslation") return EBoneInherit::OnlyTranslation;
    if (s == "noRotationOrReflection") return EBoneInherit::NoRotationOrReflection;
    if (s == "noScale") return EBoneInherit::NoScale;
    if (s == "noScaleOrReflection") return EBoneInherit::NoScaleOrReflection;
    return EBoneInherit::Normal;
}

EBlendMode ParseBlend(const std::string& s) {
    if (s == "additive") return EBlendMode::Additive;
    if (s == "multiply") return EBlendMode::Multiply;
    if (s == "screen") return EBlendMode::Screen;
    return EBlendMode::Normal;
}

EAttachmentType ParseAttachmentType(const std::string& s) {
    if (s == "region") return EAttachmentType::Region;
    if (s == "mesh") return EAttachmentType::Mesh;
    if (s == "linkedmesh") return EAttachmentType::LinkedMesh;
    if (s == "boundingbox") return EAttachmentType::BoundingBox;
    if (s == "path") return EAttachmentType::Path;
    if (s == "point") return EAttachmentType::Point;
    if (s == "clipping") return EAttachmentType::Clipping;
    return EAttachmentType::Other;
}

std::string StemOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

// One key of a value timeline as the file gives it, before the curves are made absolute.
struct RawKey {
    float time = 0;
    float values[4] = {0, 0, 0, 0};
    ECurveType curve = ECurveType::Linear;
    bool normalized = false;  // 3.x handles: fractions of the segment, shared by every value
    float handles[16] = {};   // normalized: c1..c4; absolute: cx1, cy1, cx2, cy2 per value
};

// What the value fields of a key are called and what they default to.
struct ValueLayout {
    int count = 1;
    const char* names[2] = {"value", nullptr};
    float defaults[2] = {0, 0};
    enum class EKind { Numbers, Rgba, Rgb, Alpha } kind = EKind::Numbers;
    const char* colorKey = "color";
};

class Reader {
public:
    Reader(std::string_view file, float scale) : _scale(scale) { _data->name = StemOf(file); }

    std::shared_ptr<SkeletonData> Read(const Json& root) {
        if (!root.is_object()) Fail("", std::string("expected a JSON object at the top, got ") + root.type_name());
        ReadHeader(root);
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        ReadEvents(root);
        ReadAnimations(root);
        return _data;
    }

private:
    void ReadHeader(const Json& root) {
        const Json* sk = ObjectMember(root, "skeleton", "");
        if (sk == nullptr) return;
        _data->version = Text(*sk, "spine", "", "skeleton");
        _data->hash = Text(*sk, "hash", "", "skeleton");
        _data->x = Number(*sk, "x", 0, "skeleton") * _scale;
        _data->y = Number(*sk, "y", 0, "skeleton") * _scale;
        _data->width = Number(*sk, "width", 0, "skeleton") * _scale;
        _data->height = Number(*sk, "height", 0, "skeleton") * _scale;
        if (!_data->version.empty() && _data->version[0] >= '0' && _data->version[0] <= '9')
            _major = std::atoi(_data->version.c_str());
    }

    void ReadBones(const Json& root) {
        const Json* bones = ArrayMember(root, "bones", "");
        if (bones == nullptr) return;
        for (size_t i = 0; i < bones->size(); ++i) {
            const Json& b = (*bones)[i];
            std::string where = "bones[" + std::to_string(i) + "]";
            ExpectObject(b, where);
            BoneData bd;
            bd.name = RequiredText(b, "name", where);
            where = "bone " + Quoted(bd.name);
            if (_data->FindBoneIndex(bd.name) >= 0) Fail(where, "a second bone with this name");
            bd.index = static_cast<int>(_data->bones.size());
            const std::string parent = Text(b, "parent", "", where);
            if (!parent.empty()) {
                // Parents come first in the file, so a parent not seen yet is missing.
                bd.parent = _data->FindBoneIndex(parent);
                if (bd.parent < 0) Fail(where, "parent bone " + Quoted(parent) + " not found");
            }
            bd.length = Number(b, "length", 0, where) * _scale;
            bd.x = Number(b, "x", 0, where) * _scale;
            bd.y = Number(b, "y", 0, where) * _scale;
            bd.rotation = Number(b, "rotation", 0, where);
            bd.scaleX = Number(b, "scaleX", 1, where);
            bd.scaleY = Number(b, "scaleY", 1, where);
            bd.shearX = Number(b, "shearX", 0, where);
            bd.shearY = Number(b, "shearY", 0, where);
            bd.inherit = ParseInherit(Text(b, "inherit", Text(b, "transform", "normal", where), where));
            _data->bones.push_back(std::move(bd));
        }
    }

    void ReadSlots(const Json& root) {
        const Json* slots = ArrayMember(root, "slots", "");
        if (slots == nullptr) return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const Json& s = (*slots)[i];
            std::string where = "slots[" + std::to_string(i) + "]";
            ExpectObject(s, where);
            SlotData sd;
            sd.name = RequiredText(s, "name", where);
            where = "slot " + Quoted(sd.name);
            if (_data->FindSlotIndex(sd.name) >= 0) Fail(where, "a second slot with this name");
            sd.index = static_cast<int>(_data->slots.size());
            const std::string bone = RequiredText(s, "bone", where);
            sd.bone = _data->FindBoneIndex(bone);
            if (sd.bone < 0) Fail(where, "bone " + Quoted(bone) + " not found");
            sd.color = ColorMember(s, "color", Color::white, where);
            sd.attachmentName = Text(s, "attachment", "", where);
            sd.blend = ParseBlend(Text(s, "blend", "normal", where));
            _data->slots.push_back(std::move(sd));
        }
    }

    void ReadSkins(const Json& root) {
        const Json* skins = Member(root, "skins");
        if (skins == nullptr) return;
        if (skins->is_array()) {
            for (size_t i = 0; i < skins->size(); ++i) {
                const Json& s = (*skins)[i];
                const std::string where = "skins[" + std::to_string(i) + "]";
                ExpectObject(s, where);
                const std::string name = RequiredText(s, "name", where);
                const Json* atts = ObjectMember(s, "attachments", "skin " + Quoted(name));
                AddSkin(name, atts);
            }
        } else if (skins->is_object()) {
            // The older layout: skin name -> slots.
            for (auto it = skins->begin(); it != skins->end(); ++it) {
                ExpectObject(it.value(), "skin " + Quoted(it.key()));
                AddSkin(it.key(), &it.value());
            }
        } else {
            Fail("", std::string("\"skins\" should be an array, got ") + skins->type_name());
        }
        for (auto& skin : _data->skins)
            if (skin->name == "default") _data->defaultSkin = skin.get();
        ResolveLinkedMeshes();
    }

    void AddSkin(const std::string& name, const Json* slots) {
        const std::string where = "skin " + Quoted(name);
        if (_data->FindSkin(name) != nullptr) Fail(where, "a second skin with this name");
        auto skin = std::make_unique<SkinData>();
        skin->name = name;
        skin->attachments.resize(_data->slots.size());
        if (slots != nullptr) {
            for (auto s = slots->begin(); s != slots->end(); ++s) {
                const std::string slotWhere = where + ", slot " + Quoted(s.key());
                const int slotIndex = _data->FindSlotIndex(s.key());
                if (slotIndex < 0) Fail(slotWhere, "slot not found");
                ExpectObject(s.value(), slotWhere);
                for (auto a = s.value().begin(); a != s.value().end(); ++a) {
                    const std::string attWhere = slotWhere + ", attachment " + Quoted(a.key());
                    ExpectObject(a.value(), attWhere);
                    skin->attachments[static_cast<size_t>(slotIndex)][a.key()] =
                        ReadAttachment(a.key(), a.value(), attWhere);
                }
            }
        }
        _data->skins.push_back(std::move(skin));
    }

    AttachmentData ReadAttachment(const std::string& key, const Json& a, const std::string& where) {
        AttachmentData att;
        att.name = key;
        att.type = ParseAttachmentType(Text(a, "type", "region", where));
        att.regionName = Text(a, "path", Text(a, "name", key, where), where);
        att.color = ColorMember(a, "color", Color::white, where);
        att.x = Number(a, "x", 0, where) * _scale;
        att.y = Number(a, "y", 0, where) * _scale;
        att.rotation = Number(a, "rotation", 0, where);
        att.scaleX = Number(a, "scaleX", 1, where);
        att.scaleY = Number(a, "scaleY", 1, where);
        att.width = Number(a, "width", 32, where) * _scale;
        att.height = Number(a, "height", 32, where) * _scale;
        switch (att.type) {
            case EAttachmentType::Mesh: {
                const std::vector<float> uvs = Numbers(a, "uvs", where);
                att.vertexCount = static_cast<int>(uvs.size() / 2);
                ReadVertices(att, Numbers(a, "vertices", where), uvs.size(), where);
                break;
            }
            case EAttachmentType::LinkedMesh:
                att.parentMesh = RequiredText(a, "parent", where);
                att.parentSkin = Text(a, "skin", "default", where);
                break;
            case EAttachmentType::BoundingBox:
            case EAttachmentType::Path:
            case EAttachmentType::Clipping: {
                att.vertexCount = Integer(a, "vertexCount", 0, where);
                ReadVertices(att, Numbers(a, "vertices", where), static_cast<size_t>(att.vertexCount) * 2, where);
                break;
            }
            default:
                break;
        }
        return att;
    }

    // `plainSize` is the length the list has when no vertex is weighted.
    void ReadVertices(AttachmentData& att, std::vector<float> v, size_t plainSize, const std::string& where) {
        if (v.size() == plainSize) {
            for (float& f : v) f *= _scale;
            att.vertices = std::move(v);
            return;
        }
        att.weighted = true;
        size_t k = 0;
        for (int vertex = 0; vertex < att.vertexCount; ++vertex) {
            if (k >= v.size()) Fail(where, "weighted vertices end early");
            const int bones = WholeNumber(v[k++], where, "a weighted vertex's bone count");
            for (int j = 0; j < bones; ++j) {
                if (k + 4 > v.size()) Fail(where, "weighted vertices end early");
                const int bone = WholeNumber(v[k], where, "a weighted vertex's bone");
                if (bone < 0 || static_cast<size_t>(bone) >= _data->bones.size())
                    Fail(where, "vertex weighted to bone " + std::to_string(bone) + ", which does not exist");
                v[k + 1] *= _scale;
                v[k + 2] *= _scale;
                k += 4;
            }
        }
        att.vertices = std::move(v);
    }

    void ResolveLinkedMeshes() {
        for (auto& skin : _data->skins) {
            for (size_t slot = 0; slot < skin->attachments.size(); ++slot) {
                for (auto& [key, att] : skin->attachments[slot]) {
                    if (att.type != EAttachmentType::LinkedMesh) continue;
                    const SkinData* owner = _data->FindSkin(att.parentSkin);
                    const AttachmentData* parent =
                        owner != nullptr ? owner->Find(static_cast<int>(slot), att.parentMesh) : nullptr;
                    if (parent == nullptr || parent->type != EAttachmentType::Mesh)
                        Fail("skin " + Quoted(skin->name) + ", attachment " + Quoted(key),
                             "linked mesh parent " + Quoted(att.parentMesh) + " not found");
                    att.parent = parent;
                    att.vertexCount = parent->vertexCount;
                }
            }
        }
    }

    void ReadEvents(const Json& root) {
        const Json* events = ObjectMember(root, "events", "");
        if (events == nullptr) return;
        for (auto it = events->begin(); it != events->end(); ++it) {
            const std::string where = "event " + Quoted(it.key());
            auto ev = std::make_unique<EventData>();
            ev->name = it.key();
            if (!it.value().is_null()) {
                ExpectObject(it.value(), where);
                ev->intValue = Integer(it.value(), "int", 0, where);
                ev->floatValue = Number(it.value(), "float", 0, where);
                ev->stringValue = Text(it.value(), "string", "", where);
            }
            _data->events.push_back(std::move(ev));
        }
    }

    void ReadAnimations(const Json& root) {
        const Json* anims = ObjectMember(root, "animations", "");
        if (anims == nullptr) return;
        for (auto it = anims->begin(); it != anims->end(); ++it) ReadAnimation(it.key(), it.value());
    }

    void ReadAnimation(const std::string& name, const Json& a) {
        const std::string where = "animation " + Quoted(name);
        ExpectObject(a, where);
        auto anim = std::make_unique<Animation>();
        anim->name = name;
        _duration = 0;

        if (const Json* bones = ObjectMember(a, "bones", where)) {
            for (auto b = bones->begin(); b != bones->end(); ++b) {
                const std::string boneWhere = where + ", bone " + Quoted(b.key());
                const int bone = _data->FindBoneIndex(b.key());
                if (bone < 0) Fail(boneWhere, "bone not found");
                ExpectObject(b.value(), boneWhere);
                for (auto t = b.value().begin(); t != b.value().end(); ++t)
                    ReadBoneTimeline(*anim, bone, t.key(), t.value(), boneWhere + ", " + t.key());
            }
        }
        if (const Json* slots = ObjectMember(a, "slots", where)) {
            for (auto s = slots->begin(); s != slots->end(); ++s) {
                const std::string slotWhere = where + ", slot " + Quoted(s.key());
                const int slot = _data->FindSlotIndex(s.key());
                if (slot < 0) Fail(slotWhere, "slot not found");
                ExpectObject(s.value(), slotWhere);
                for (auto t = s.value().begin(); t != s.value().end(); ++t)
                    ReadSlotTimeline(*anim, slot, t.key(), t.value(), slotWhere + ", " + t.key());
            }
        }
        const Json* drawOrder = Member(a, "drawOrder");
        if (drawOrder == nullptr) drawOrder = Member(a, "draworder");
        if (drawOrder != nullptr) ReadDrawOrder(*anim, *drawOrder, where + ", drawOrder");
        if (const Json* events = ArrayMember(a, "events", where)) ReadEventKeys(*anim, *events, where + ", events");
        // Timelines this runtime does not play still decide how long the animation lasts.
        for (const char* kind : {"ik", "transform", "path", "deform", "attachments", "physics"})
            if (const Json* j = Member(a, kind)) ScanKeyTimes(*j, where + ", " + kind);

        anim->duration = _duration;
        anim->CollectKeyedProperties();
        _data->animations.push_back(std::move(anim));
    }

    void ReadBoneTimeline(Animation& anim, int bone, const std::string& kind, const Json& keys,
                          const std::string& where) {
        ValueLayout layout;
        EBoneProperty property;
        bool scaled = false;
        if (kind == "rotate") {
            property = EBoneProperty::Rotate;
        } else if (kind == "translate" || kind == "scale" || kind == "shear") {
            property = kind == "translate" ? EBoneProperty::Translate
                                           : (kind == "scale" ? EBoneProperty::Scale : EBoneProperty::Shear);
            layout.count = 2;
            layout.names[0] = "x";
            layout.names[1] = "y";
            const float d = kind == "scale" ? 1.0f : 0.0f;
            layout.defaults[0] = layout.defaults[1] = d;
            scaled = kind == "translate";
        } else if (kind == "translatex" || kind == "translatey") {
            property = kind == "translatex" ? EBoneProperty::TranslateX : EBoneProperty::TranslateY;
            scaled = true;
        } else if (kind == "scalex" || kind == "scaley") {
            property = kind == "scalex" ? EBoneProperty::ScaleX : EBoneProperty::ScaleY;
            layout.defaults[0] = 1;
        } else if (kind == "shearx" || kind == "sheary") {
            property = kind == "shearx" ? EBoneProperty::ShearX : EBoneProperty::ShearY;
        } else {
            ScanKeyTimes(keys, where);
            return;
        }
        BoneTimeline tl;
        tl.bone = bone;
        tl.property = property;
        tl.curve =
            ReadCurve(keys, layout, where, scaled ? _scale : 1.0f, property == EBoneProperty::Rotate && _major < 4);
        if (!tl.curve.times.empty()) anim.boneTimelines.push_back(std::move(tl));
    }

    void ReadSlotTimeline(Animation& anim, int slot, const std::string& kind, const Json& keys,
                          const std::string& where) {
        if (kind == "attachment") {
            if (!keys.is_array()) Fail(where, std::string("expected an array of keys, got ") + keys.type_name());
            AttachmentTimeline tl;
            tl.slot = slot;
            for (size_t i = 0; i < keys.size(); ++i) {
                const std::string keyWhere = where + " key " + std::to_string(i);
                ExpectObject(keys[i], keyWhere);
                tl.times.push_back(KeyTime(keys[i], tl.times, keyWhere));
                tl.names.push_back(Text(keys[i], "name", "", keyWhere));
            }
            if (!tl.times.empty()) anim.attachmentTimelines.push_back(std::move(tl));
            return;
        }
        ValueLayout layout;
        EColorChannels channels;
        if (kind == "rgba" || kind == "color" || kind == "rgba2" || kind == "twoColor") {
            channels = EColorChannels::Rgba;
            layout.kind = ValueLayout::EKind::Rgba;
            layout.count = 4;
            layout.colorKey = (kind == "rgba" || kind == "color") ? "color" : "light";
        } else if (kind == "rgb" || kind == "rgb2") {
            channels = EColorChannels::Rgb;
            layout.kind = ValueLayout::EKind::Rgb;
            layout.count = 3;
            layout.colorKey = kind == "rgb" ? "color" : "light";
        } else if (kind == "alpha") {
            channels = EColorChannels::Alpha;
            layout.kind = ValueLayout::EKind::Alpha;
            layout.defaults[0] = 1;
        } else {
            ScanKeyTimes(keys, where);
            return;
        }
        SlotColorTimeline tl;
        tl.slot = slot;
        tl.channels = channels;
        tl.curve = ReadCurve(keys, layout, where, 1.0f, false);
        if (!tl.curve.times.empty()) anim.colorTimelines.push_back(std::move(tl));
    }

    // A key's time (0 when absent), checked to follow the previous key's.
    float KeyTime(const Json& key, const std::vector<float>& previous, const std::string& where) {
        const float t = Number(key, "time", 0, where);
        if (!previous.empty() && t < previous.back()) Fail(where, "key times go backwards");
        _duration = std::max(_duration, t);
        return t;
    }

    CurveTimeline ReadCurve(const Json& keys, const ValueLayout& layout, const std::string& where, float valueScale,
                            bool shortestRotation) {
        if (!keys.is_array()) Fail(where, std::string("expected an array of keys, got ") + keys.type_name());
        const int vc = layout.count;
        std::vector<RawKey> raw;
        std::vector<float> times;
        raw.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            const std::string keyWhere = where + " key " + std::to_string(i);
            ExpectObject(key, keyWhere);
            RawKey k;
            k.time = KeyTime(key, times, keyWhere);
            times.push_back(k.time);
            ReadKeyValues(key, layout, k, keyWhere);
            ReadKeyCurve(key, vc, k, keyWhere);
            raw.push_back(k);
        }
        if (shortestRotation) {
            // 3.x turns the short way between two keys; unwrapping the keys once makes plain
            // interpolation do the same.
            for (size_t i = 1; i < raw.size(); ++i) {
                float diff = raw[i].values[0] - raw[i - 1].values[0];
                diff -= 360.0f * std::floor((diff + 180.0f) / 360.0f);
                raw[i].values[0] = raw[i - 1].values[0] + diff;
            }
        }

        CurveTimeline tl;
        tl.valueCount = vc;
        const size_t n = raw.size();
        tl.times = std::move(times);
        tl.values.resize(n * static_cast<size_t>(vc));
        tl.curves.resize(n, ECurveType::Linear);
        tl.beziers.assign(n * static_cast<size_t>(vc) * 4, 0.0f);
        for (size_t i = 0; i < n; ++i)
            for (int j = 0; j < vc; ++j)
                tl.values[i * static_cast<size_t>(vc) + static_cast<size_t>(j)] = raw[i].values[j] * valueScale;
        for (size_t i = 0; i + 1 < n; ++i) {
            tl.curves[i] = raw[i].curve;
            if (raw[i].curve != ECurveType::Bezier) continue;
            const float t0 = raw[i].time, t1 = raw[i + 1].time;
            for (int j = 0; j < vc; ++j) {
                const float v0 = tl.values[i * static_cast<size_t>(vc) + static_cast<size_t>(j)];
                const float v1 = tl.values[(i + 1) * static_cast<size_t>(vc) + static_cast<size_t>(j)];
                float* out = &tl.beziers[(i * static_cast<size_t>(vc) + static_cast<size_t>(j)) * 4];
                if (raw[i].normalized) {
                    const float* c = raw[i].handles;
                    out[0] = t0 + c[0] * (t1 - t0);
                    out[1] = v0 + c[1] * (v1 - v0);
                    out[2] = t0 + c[2] * (t1 - t0);
                    out[3] = v0 + c[3] * (v1 - v0);
                } else {
                    const float* c = &raw[i].handles[j * 4];
                    out[0] = c[0];
                    out[1] = c[1] * valueScale;
                    out[2] = c[2];
                    out[3] = c[3] * valueScale;
                }
                // Handles outside the segment's time would make the curve fold back on itself.
                out[0] = std::clamp(out[0], t0, t1);
                out[2] = std::clamp(out[2], t0, t1);
            }
        }
        return tl;
    }

    void ReadKeyValues(const Json& key, const ValueLayout& layout, RawKey& k, const std::string& where) {
        switch (layout.kind) {
            case ValueLayout::EKind::Numbers:
                for (int j = 0; j < layout.count; ++j) {
                    const char* name = layout.names[j];
                    // Rotation keys say "angle" in 3.x and "value" in 4.x.
                    if (layout.count == 1 && Member(key, "value") == nullptr && Member(key, "angle") != nullptr)
                        name = "angle";
                    k.values[j] = Number(key, name, layout.defaults[j], where);
                }
                break;
            case ValueLayout::EKind::Rgba:
            case ValueLayout::EKind::Rgb: {
                const Color c = ColorMember(key, layout.colorKey, Color::white, where);
                k.values[0] = c.r;
                k.values[1] = c.g;
                k.values[2] = c.b;
                k.values[3] = c.a;
                break;
            }
            case ValueLayout::EKind::Alpha:
                k.values[0] = Number(key, "value", layout.defaults[0], where);
                break;
        }
    }

    void ReadKeyCurve(const Json& key, int valueCount, RawKey& k, const std::string& where) {
        const Json* curve = Member(key, "curve");
        if (curve == nullptr) return;
        if (curve->is_string()) {
            const std::string s = curve->get<std::string>();
            if (s == "stepped") {
                k.curve = ECurveType::Stepped;
            } else if (s != "linear") {
                Fail(where, "unknown curve " + Quoted(s));
            }
            return;
        }
        if (curve->is_number()) {
            // 3.8: the first handle number in "curve", the other three beside it.
            k.curve = ECurveType::Bezier;
            k.normalized = true;
            k.handles[0] = curve->get<float>();
            k.handles[1] = Number(key, "c2", 0, where);
            k.handles[2] = Number(key, "c3", 1, where);
            k.handles[3] = Number(key, "c4", 1, where);
            return;
        }
        if (!curve->is_array())
            Fail(where, std::string("\"curve\" should be a name or numbers, got ") + curve->type_name());
        const std::vector<float> c = Numbers(key, "curve", where);
        k.curve = ECurveType::Bezier;
        if (_major < 4) {
            // 3.x before 3.8: four fractions shared by every value.
            if (c.size() < 4) Fail(where, "\"curve\" needs 4 numbers");
            k.normalized = true;
            std::copy_n(c.begin(), 4, k.handles);
            return;
        }
        const size_t needed = static_cast<size_t>(valueCount) * 4;
        if (c.size() < needed) Fail(where, "\"curve\" needs " + std::to_string(needed) + " numbers");
        std::copy_n(c.begin(), needed, k.handles);
    }

    void ReadDrawOrder(Animation& anim, const Json& keys, const std::string& where) {
        if (!keys.is_array()) Fail(where, std::string("expected an array of keys, got ") + keys.type_name());
        DrawOrderTimeline tl;
        const size_t slotCount = _data->slots.size();
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string keyWhere = where + " key " + std::to_string(i);
            ExpectObject(keys[i], keyWhere);
            tl.times.push_back(KeyTime(keys[i], tl.times, keyWhere));
            std::vector<int> order;
            if (const Json* offsets = ArrayMember(keys[i], "offsets", keyWhere)) {
                // Each listed slot moves `offset` places from where it sits in the setup order;
                // the others keep their relative order in the places left over.
                order.assign(slotCount, -1);
                std::vector<int> unchanged;
                size_t original = 0;
                for (const Json& o : *offsets) {
                    ExpectObject(o, keyWhere);
                    const std::string slotName = RequiredText(o, "slot", keyWhere);
                    const int slot = _data->FindSlotIndex(slotName);
                    if (slot < 0) Fail(keyWhere, "slot " + Quoted(slotName) + " not found");
                    if (static_cast<size_t>(slot) < original) Fail(keyWhere, "offsets out of slot order");
                    while (original != static_cast<size_t>(slot)) unchanged.push_back(static_cast<int>(original++));
                    const long target = static_cast<long>(original) + Integer(o, "offset", 0, keyWhere);
                    if (target < 0 || target >= static_cast<long>(slotCount) ||
                        order[static_cast<size_t>(target)] != -1)
                        Fail(keyWhere, "slot " + Quoted(slotName) + " moved out of the draw order");
                    order[static_cast<size_t>(target)] = static_cast<int>(original++);
                }
                while (original < slotCount) unchanged.push_back(static_cast<int>(original++));
                for (size_t p = slotCount; p-- > 0;)
                    if (order[p] == -1) {
                        order[p] = unchanged.back();
                        unchanged.pop_back();
                    }
            }
            tl.orders.push_back(std::move(order));
        }
        if (!tl.times.empty()) anim.drawOrderTimelines.push_back(std::move(tl));
    }

    void ReadEventKeys(Animation& anim, const Json& keys, const std::string& where) {
        std::vector<float> times;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string keyWhere = where + " key " + std::to_string(i);
            ExpectObject(keys[i], keyWhere);
            EventKey ev;
            ev.time = Number(keys[i], "time", 0, keyWhere);
            _duration = std::max(_duration, ev.time);
            const std::string name = RequiredText(keys[i], "name", keyWhere);
            ev.data = _data->FindEvent(name);
            if (ev.data == nullptr) Fail(keyWhere, "unknown event " + Quoted(name));
            ev.intValue = Integer(keys[i], "int", ev.data->intValue, keyWhere);
            ev.floatValue = Number(keys[i], "float", ev.data->floatValue, keyWhere);
            ev.stringValue = Text(keys[i], "string", ev.data->stringValue, keyWhere);
            anim.events.push_back(std::move(ev));
        }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    }

    // Timelines read only for their length: every key object found below `j` counts with its
    // "time" (0 when absent).
    void ScanKeyTimes(const Json& j, const std::string& where) {
        if (j.is_array()) {
            for (const Json& key : j) {
                if (!key.is_object()) continue;
                _duration = std::max(_duration, Number(key, "time", 0, where));
            }
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) ScanKeyTimes(it.value(), where + ", " + it.key());
        }
    }

    std::shared_ptr<SkeletonData> _data = std::make_shared<SkeletonData>();
    float _scale;
    int _major = 4;
    float _duration = 0;
};

}  // namespace

SkeletonLoadResult SkeletonJson::ReadText(std::string_view text, std::string_view sourceName, float scale) {
    const std::string prefix = "Skeleton file \"" + std::string(sourceName) + "\": ";
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        const size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
        return {nullptr, prefix + "not valid JSON (" + what + ")"};
    }
    try {
        Reader reader(sourceName, scale);
        return {reader.Read(root), {}};
    } catch (const LoadFailure& f) {
        return {nullptr, prefix + f.message};
    } catch (const std::exception& e) {
        return {nullptr, prefix + "cannot be read (" + e.what() + ")"};
    }
}

SkeletonLoadResult SkeletonJson::ReadFile(const std::string& path, float scale) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "Skeleton file \"" + path + "\": cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), path, scale);
}

}  // namespace Engine
