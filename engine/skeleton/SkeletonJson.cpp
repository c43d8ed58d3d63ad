/*
 * Turns the JSON text of an exported skeleton into a SkeletonData, or into an error that says
 * where in the file the fault lies. ReadText parses the text into a tree and hands its root to a
 * Reader, which fills one SkeletonData section by section. The first fault throws and ends the
 * read, so a caller gets finished data or none. Section order matters: later sections find bones,
 * slots and events by names entered earlier, and curves are decoded by the header's version. The
 * lookup maps hold views of those names, so the tree must outlive the Reader.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/math/ColorUtility.h"
#include "engine/skeleton/JsonTree.h"

namespace Engine {

namespace {

using Json = JsonTree::Value;

// Where in the file a value sits, as a chain of parts (`animation "a"`, `bone "root"`, `rotate`,
// `key 1`) that lives on the reader's stack and is spelt out only when something there is wrong.
class Where {
public:
    Where() = default;
    // `label "name"`, after the outer parts and a comma.
    static Where Named(const Where& outer, const char* label, std::string_view name) {
        // Only the address of `outer` is kept, so it must outlive the new place. A temporary may
        // serve as `outer` only within the full expression that makes it. The name is a view and
        // is not copied either.
        return Where(&outer, EKind::Named, label, name, 0);
    }
    // The text as it stands (a timeline's kind), after a comma.
    static Where Plain(const Where& outer, std::string_view text) { return Where(&outer, EKind::Plain, "", text, 0); }
    // `key N`, after the outer parts and a space.
    static Where Key(const Where& outer, size_t index) { return Where(&outer, EKind::Key, "", {}, index); }
    // `list[N]`, on its own.
    static Where Item(const char* list, size_t index) { return Where(nullptr, EKind::Item, list, {}, index); }

    // Spells the outermost part first by recursion, then adds its own. Key 1 of a rotate timeline
    // comes out as `animation "a", bone "root", rotate key 1`.
    std::string str() const {
        std::string out = _outer != nullptr ? _outer->str() : std::string();
        switch (_kind) {
            case EKind::Top:
                break;
            case EKind::Named:
                // Directly under TOP there is no outer text, so the comma is left out.
                out += (out.empty() ? "" : ", ") + std::string(_label) + " \"" + std::string(_name) + "\"";
                break;
            case EKind::Plain:
                out += (out.empty() ? "" : ", ") + std::string(_name);
                break;
            case EKind::Key:
                out += " key " + std::to_string(_index);
                break;
            case EKind::Item:
                out += std::string(_label) + "[" + std::to_string(_index) + "]";
                break;
        }
        return out;
    }

private:
    enum class EKind : uint8_t { Top, Named, Plain, Key, Item };
    Where(const Where* outer, EKind kind, const char* label, std::string_view name, size_t index)
        : _outer(outer), _kind(kind), _label(label), _name(name), _index(index) {}

    const Where* _outer = nullptr;
    EKind _kind = EKind::Top;
    const char* _label = "";
    std::string_view _name;
    size_t _index = 0;
};

// Spells as the empty string; Fail then gives the fault alone, with no place and colon before it.
const Where TOP;

// Thrown inside the reader only; ReadText turns it into a result.
struct LoadFailure {
    // Holds the place and the fault, but not the file's name, which ReadText puts in front.
    std::string message;
};

// Never returns, and callers lean on that: after a check that calls Fail, the code goes on as if
// the value were good.
[[noreturn]] void Fail(const Where& where, const std::string& what) {
    const std::string at = where.str();
    throw LoadFailure{at.empty() ? what : at + ": " + what};
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A member that is null in the file counts as absent, so the helpers below fall back to their
// defaults for it instead of failing on its type.
Json Member(Json obj, std::string_view key) {
    Json v = obj.Member(key);
    return (v && v.IsNull()) ? Json() : v;
}

void ExpectObject(Json j, const Where& where) {
    if (!j.IsObject()) Fail(where, std::string("expected an object, got ") + j.TypeName());
}

// A float of the file; one beyond what a float holds is a fault of the file, never an infinity.
float ToFloat(double value, const Where& where, std::string_view key) {
    // Written as a negated comparison so that NaN, for which every comparison is false, fails as
    // well.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) Fail(where, Quoted(key) + " is out of range");
    return static_cast<float>(value);
}

// The fallback stands in only for an absent or null member. One of the wrong type is an error:
// with fallback 1, a null "scaleX" gives 1, but a "scaleX" of "2" in quotes fails.
float Number(Json obj, std::string_view key, float fallback, const Where& where) {
    const Json v = Member(obj, key);
    if (!v) return fallback;
    if (!v.IsNumber()) Fail(where, Quoted(key) + " should be a number, got " + v.TypeName());
    return ToFloat(v.Number(), where, key);
}

// A count or index from the file; one an int cannot hold is a fault of the file.
int WholeNumber(double value, const Where& where, const std::string& what) {
    // The range is checked before the cast, because converting a double that an int cannot hold is
    // undefined behaviour. NaN fails both comparisons and ends here too.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        Fail(where, what + " is out of range");
    // A fraction is cut toward zero without an error: 2.7 becomes 2.
    return static_cast<int>(value);
}

int Integer(Json obj, std::string_view key, int fallback, const Where& where) {
    const Json v = Member(obj, key);
    if (!v) return fallback;
    if (!v.IsNumber()) Fail(where, Quoted(key) + " should be a number, got " + v.TypeName());
    return WholeNumber(v.Number(), where, Quoted(key));
}

std::string_view Text(Json obj, std::string_view key, std::string_view fallback, const Where& where) {
    const Json v = Member(obj, key);
    if (!v) return fallback;
    if (!v.IsString()) Fail(where, Quoted(key) + " should be a string, got " + v.TypeName());
    return v.Text();
}

// Absence fails here first, so the empty fallback handed to Text below is never what comes back.
std::string_view RequiredText(Json obj, std::string_view key, const Where& where) {
    if (!Member(obj, key)) Fail(where, "missing " + Quoted(key));
    return Text(obj, key, "", where);
}

// Returns an empty Json when the member is absent; callers test for that before they use it.
// ArrayMember works the same way.
Json ObjectMember(Json obj, std::string_view key, const Where& where) {
    const Json v = Member(obj, key);
    if (v && !v.IsObject()) Fail(where, Quoted(key) + " should be an object, got " + v.TypeName());
    return v;
}

Json ArrayMember(Json obj, std::string_view key, const Where& where) {
    const Json v = Member(obj, key);
    if (v && !v.IsArray()) Fail(where, Quoted(key) + " should be an array, got " + v.TypeName());
    return v;
}

// An absent list and an empty one both give an empty vector, so callers that need a certain length
// check it themselves.
std::vector<float> Numbers(Json obj, std::string_view key, const Where& where) {
    std::vector<float> out;
    const Json arr = ArrayMember(obj, key, where);
    if (!arr) return out;
    out.reserve(arr.size());
    for (Json v : arr) {
        if (!v.IsNumber()) Fail(where, Quoted(key) + " should hold numbers, found " + v.TypeName());
        out.push_back(ToFloat(v.Number(), where, key));
    }
    return out;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1), without the '#' of the HTML form.
Color ParseColor(std::string_view hex, const Where& where) {
    Color color;
    // The length is checked before the HTML parser sees the text, so only 6 or 8 characters get
    // through: "ff0000" is passed on as "#ff0000", while "f00" is refused.
    if ((hex.size() != 8 && hex.size() != 6) || !ColorUtility::TryParseHtmlString("#" + std::string(hex), color))
        Fail(where, "expected a colour \"RRGGBBAA\", got " + Quoted(hex));
    return color;
}

// Presence is tested first so that the fallback can be a Color; text that is present must parse,
// and is never swapped for the fallback.
Color ColorMember(Json obj, std::string_view key, const Color& fallback, const Where& where) {
    if (!Member(obj, key)) return fallback;
    return ParseColor(Text(obj, key, "", where), where);
}

// A name not listed here gives Normal without an error, the same as "normal" itself. ParseBlend
// treats unknown names alike.
EBoneInherit ParseInherit(std::string_view s) {
    if (s == "onlyTranslation") return EBoneInherit::OnlyTranslation;
    if (s == "noRotationOrReflection") return EBoneInherit::NoRotationOrReflection;
    if (s == "noScale") return EBoneInherit::NoScale;
    if (s == "noScaleOrReflection") return EBoneInherit::NoScaleOrReflection;
    return EBoneInherit::Normal;
}

EBlendMode ParseBlend(std::string_view s) {
    if (s == "additive") return EBlendMode::Additive;
    if (s == "multiply") return EBlendMode::Multiply;
    if (s == "screen") return EBlendMode::Screen;
    return EBlendMode::Normal;
}

// An unknown type becomes Other and is no error: ReadAttachment keeps such an attachment with the
// common fields alone.
EAttachmentType ParseAttachmentType(std::string_view s) {
    if (s == "region") return EAttachmentType::Region;
    if (s == "mesh") return EAttachmentType::Mesh;
    if (s == "linkedmesh") return EAttachmentType::LinkedMesh;
    if (s == "boundingbox") return EAttachmentType::BoundingBox;
    if (s == "path") return EAttachmentType::Path;
    if (s == "point") return EAttachmentType::Point;
    if (s == "clipping") return EAttachmentType::Clipping;
    return EAttachmentType::Other;
}

// Drops the folders, with either kind of slash, and the last extension: "data/doctor.json" gives
// "doctor" and "a.b.json" gives "a.b". A dot at the very start is not taken for an extension, so
// the name cannot end up empty that way.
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
    // As read from the file, before any scale; room for four because an RGBA colour is the widest
    // key.
    float values[4] = {0, 0, 0, 0};
    // Shapes the segment from this key to the next one.
    ECurveType curve = ECurveType::Linear;
    bool normalized = false;  // 3.x handles: fractions of the segment, shared by every value
    // Sixteen is the widest absolute case: four values with four numbers each.
    float handles[16] = {};   // normalized: c1..c4; absolute: cx1, cy1, cx2, cy2 per value
};

// What the value fields of a key are called and what they default to.
struct ValueLayout {
    // How many values a key has, and so the stride of the arrays ReadCurve builds.
    int count = 1;
    // Read for the Numbers kind only; the second entry is used when count is 2.
    const char* names[2] = {"value", nullptr};
    float defaults[2] = {0, 0};
    enum class EKind { Numbers, Rgba, Rgb, Alpha } kind = EKind::Numbers;
    const char* colorKey = "color";
};

// Names to indices while reading: files with many bones and slots refer to them by name
// everywhere, so every lookup must cost the same however many there are.
using NameIndex = std::unordered_map<std::string_view, int>;

// Gives -1 for an unknown name; callers must test for it before the result is used as an index.
int Find(const NameIndex& index, std::string_view name) {
    const auto it = index.find(name);
    return it != index.end() ? it->second : -1;
}

// The constraint kinds of the export that the runtime reads past.
constexpr const char* UNAPPLIED_KINDS[] = {"ik", "transform", "path", "physics"};

class Reader {
public:
    // The scale is multiplied into lengths and positions as they are read. Angles, scale factors
    // and shears keep the file's numbers.
    Reader(std::string_view file, float scale) : _scale(scale) { _data->name = StemOf(file); }

    // The order of these calls is a dependency chain. Slots look up bones, skins need the final
    // slot count and the bones, and animations need bones, slots, events and the major version
    // from the header. Moving a section up would make its lookups fail on names not entered yet.
    std::shared_ptr<SkeletonData> Read(Json root) {
        if (!root.IsObject()) Fail(TOP, std::string("expected a JSON object at the top, got ") + root.TypeName());
        ReadHeader(root);
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        ReadEvents(root);
        ReadAnimations(root);
        ReadUnappliedConstraints(root);
        return _data;
    }

private:
    void ReadHeader(Json root) {
        const Json sk = ObjectMember(root, "skeleton", TOP);
        // Without a header the version stays empty and _major stays 4, so curves are read in the
        // 4.x layout.
        if (!sk) return;
        const Where where = Where::Plain(TOP, "skeleton");
        _data->version = Text(sk, "spine", "", where);
        _data->hash = Text(sk, "hash", "", where);
        _data->x = Number(sk, "x", 0, where) * _scale;
        _data->y = Number(sk, "y", 0, where) * _scale;
        _data->width = Number(sk, "width", 0, where) * _scale;
        _data->height = Number(sk, "height", 0, where) * _scale;
        // atoi stops at the first character that is no digit, so "3.8.99" gives 3 and "4.1.24"
        // gives 4. Text that does not begin with a digit leaves _major at 4.
        if (!_data->version.empty() && _data->version[0] >= '0' && _data->version[0] <= '9')
            _major = std::atoi(_data->version.c_str());
    }

    void ReadBones(Json root) {
        const Json bones = ArrayMember(root, "bones", TOP);
        if (!bones) return;
        _data->bones.reserve(bones.size());
        _bones.reserve(bones.size());
        size_t i = 0;
        for (Json b : bones) {
            // Until the name is known, an error can only say `bones[2]`; after that, `bone "root"`
            // is used.
            const Where item = Where::Item("bones", i++);
            ExpectObject(b, item);
            BoneData bd;
            const std::string_view name = RequiredText(b, "name", item);
            bd.name = name;
            const Where where = Where::Named(TOP, "bone", name);
            // The index is the bone's position in the vector. Parents, slots, timelines and vertex
            // weights all refer to bones by it, so bones must stay in file order.
            bd.index = static_cast<int>(_data->bones.size());
            if (!_bones.emplace(name, bd.index).second) Fail(where, "a second bone with this name");
            const std::string_view parent = Text(b, "parent", "", where);
            if (!parent.empty()) {
                // Parents come first in the file, so a parent not seen yet is missing.
                bd.parent = Find(_bones, parent);
                // The bone's own name is already in the map, so one that names itself as parent
                // finds its own index; the second test catches that. Every parent index is
                // therefore smaller than the child's, and a walk in file order meets parents
                // first.
                if (bd.parent < 0 || bd.parent == bd.index) Fail(where, "parent bone " + Quoted(parent) + " not found");
            }
            bd.length = Number(b, "length", 0, where) * _scale;
            bd.x = Number(b, "x", 0, where) * _scale;
            bd.y = Number(b, "y", 0, where) * _scale;
            bd.rotation = Number(b, "rotation", 0, where);
            bd.scaleX = Number(b, "scaleX", 1, where);
            bd.scaleY = Number(b, "scaleY", 1, where);
            bd.shearX = Number(b, "shearX", 0, where);
            bd.shearY = Number(b, "shearY", 0, where);
            // "inherit" wins over "transform", and with neither the mode is "normal". The inner
            // call always runs, so a "transform" of the wrong type fails even beside a good
            // "inherit".
            bd.inherit = ParseInherit(Text(b, "inherit", Text(b, "transform", "normal", where), where));
            _data->bones.push_back(std::move(bd));
        }
    }

    void ReadSlots(Json root) {
        const Json slots = ArrayMember(root, "slots", TOP);
        if (!slots) return;
        _data->slots.reserve(slots.size());
        _slots.reserve(slots.size());
        size_t i = 0;
        for (Json s : slots) {
            const Where item = Where::Item("slots", i++);
            ExpectObject(s, item);
            SlotData sd;
            const std::string_view name = RequiredText(s, "name", item);
            sd.name = name;
            const Where where = Where::Named(TOP, "slot", name);
            sd.index = static_cast<int>(_data->slots.size());
            // Names must be unique, since skins and animations refer to slots by name alone.
            if (!_slots.emplace(name, sd.index).second) Fail(where, "a second slot with this name");
            const std::string_view bone = RequiredText(s, "bone", where);
            sd.bone = Find(_bones, bone);
            // Every slot that gets through has a valid bone index.
            if (sd.bone < 0) Fail(where, "bone " + Quoted(bone) + " not found");
            sd.color = ColorMember(s, "color", Color::white, where);
            sd.attachmentName = Text(s, "attachment", "", where);
            sd.blend = ParseBlend(Text(s, "blend", "normal", where));
            _data->slots.push_back(std::move(sd));
        }
    }

    void ReadSkins(Json root) {
        // Fetched without a type check because both an array and an object are valid layouts here;
        // anything else fails below.
        const Json skins = Member(root, "skins");
        if (!skins) return;
        if (skins.IsArray()) {
            size_t i = 0;
            for (Json s : skins) {
                const Where item = Where::Item("skins", i++);
                ExpectObject(s, item);
                const std::string_view name = RequiredText(s, "name", item);
                // A skin without "attachments" passes an empty Json on, and AddSkin then makes a
                // skin with nothing in its slots.
                const Json atts = ObjectMember(s, "attachments", Where::Named(TOP, "skin", name));
                AddSkin(name, atts);
            }
        } else if (skins.IsObject()) {
            // The older layout: skin name -> slots.
            for (Json s : skins) {
                ExpectObject(s, Where::Named(TOP, "skin", s.Key()));
                AddSkin(s.Key(), s);
            }
        } else {
            Fail(TOP, std::string("\"skins\" should be an array, got ") + skins.TypeName());
        }
        // The pointer is a plain one into a skin that _data owns. Each skin sits behind its own
        // unique_ptr, so its address holds even if the vector grows.
        for (auto& skin : _data->skins)
            if (skin->name == "default") _data->defaultSkin = skin.get();
        // Runs after the last skin is in, because a linked mesh may name a parent in a skin that
        // comes later in the file.
        ResolveLinkedMeshes();
    }

    void AddSkin(std::string_view name, Json slots) {
        const Where where = Where::Named(TOP, "skin", name);
        // The map's index is the position the skin takes at the push_back below, so nothing may be
        // added to the vector in between.
        if (!_skins.emplace(name, static_cast<int>(_data->skins.size())).second)
            Fail(where, "a second skin with this name");
        auto skin = std::make_unique<SkinData>();
        skin->name = name;
        // One entry for each slot of the skeleton, filled or not, so a slot index can be used
        // directly. This is why slots must be complete before skins are read.
        skin->attachments.resize(_data->slots.size());
        if (slots) {
            for (Json s : slots) {
                const Where slotWhere = Where::Named(where, "slot", s.Key());
                const int slotIndex = Find(_slots, s.Key());
                if (slotIndex < 0) Fail(slotWhere, "slot not found");
                ExpectObject(s, slotWhere);
                auto& bySlot = skin->attachments[static_cast<size_t>(slotIndex)];
                for (Json a : s) {
                    const Where attWhere = Where::Named(slotWhere, "attachment", a.Key());
                    ExpectObject(a, attWhere);
                    // If a key comes up twice for a slot, the later attachment replaces the
                    // earlier.
                    bySlot.insert_or_assign(std::string(a.Key()), ReadAttachment(a.Key(), a, attWhere));
                }
            }
        }
        _data->skins.push_back(std::move(skin));
    }

    // Reads the fields shared by all types first, then what the type adds. The key is the name
    // under which the skin finds the attachment; the region it draws may be called something else.
    AttachmentData ReadAttachment(std::string_view key, Json a, const Where& where) {
        AttachmentData att;
        att.name = key;
        att.type = ParseAttachmentType(Text(a, "type", "region", where));
        // "path" wins, then "name", then the key. An attachment "head" with name "head2" and no
        // path gets the region "head2".
        att.regionName = Text(a, "path", Text(a, "name", key, where), where);
        att.color = ColorMember(a, "color", Color::white, where);
        att.x = Number(a, "x", 0, where) * _scale;
        att.y = Number(a, "y", 0, where) * _scale;
        att.rotation = Number(a, "rotation", 0, where);
        att.scaleX = Number(a, "scaleX", 1, where);
        att.scaleY = Number(a, "scaleY", 1, where);
        // The default of 32 is in the file's units, so it is scaled as well: with scale 0.5 a
        // missing width gives 16.
        att.width = Number(a, "width", 32, where) * _scale;
        att.height = Number(a, "height", 32, where) * _scale;
        switch (att.type) {
            case EAttachmentType::Mesh: {
                const std::vector<float> uvs = Numbers(a, "uvs", where);
                // Two numbers per vertex, so 8 uvs make 4 vertices. The count has to be set before
                // ReadVertices, which loops over it.
                att.vertexCount = static_cast<int>(uvs.size() / 2);
                ReadVertices(att, Numbers(a, "vertices", where), uvs.size(), where);
                break;
            }
            case EAttachmentType::LinkedMesh:
                // Only the parent's names are kept for now; ResolveLinkedMeshes turns them into a
                // pointer and fills in the vertex count.
                att.parentMesh = RequiredText(a, "parent", where);
                att.parentSkin = Text(a, "skin", "default", where);
                break;
            case EAttachmentType::BoundingBox:
            case EAttachmentType::Path:
            case EAttachmentType::Clipping: {
                // These types carry no uvs to count, so the file has to state the number of
                // vertices.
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
    void ReadVertices(AttachmentData& att, std::vector<float> v, size_t plainSize, const Where& where) {
        // The length alone tells the two layouts apart. For 4 vertices the plain size is 8, so 8
        // numbers are x, y pairs, and any other length is read as weighted.
        if (v.size() == plainSize) {
            for (float& f : v) f *= _scale;
            att.vertices = std::move(v);
            return;
        }
        // A weighted vertex is a bone count followed by four numbers per bone: the bone's index,
        // x, y and a last one kept as it is. A vertex on 2 bones takes 1 + 2 * 4 = 9 numbers. The
        // list stays in this packed form; the walk below checks it and scales the positions in
        // place.
        att.weighted = true;
        size_t k = 0;
        for (int vertex = 0; vertex < att.vertexCount; ++vertex) {
            if (k >= v.size()) Fail(where, "weighted vertices end early");
            const int bones = WholeNumber(v[k++], where, "a weighted vertex's bone count");
            for (int j = 0; j < bones; ++j) {
                // All four numbers must be there before the first is read, or a list cut short
                // would be read past its end.
                if (k + 4 > v.size()) Fail(where, "weighted vertices end early");
                const int bone = WholeNumber(v[k], where, "a weighted vertex's bone");
                // The numbers index the skeleton's bones, so this check needs the bones section to
                // have been read.
                if (bone < 0 || static_cast<size_t>(bone) >= _data->bones.size())
                    Fail(where, "vertex weighted to bone " + std::to_string(bone) + ", which does not exist");
                // Only x and y are lengths; the bone index before them and the number after them
                // must not be scaled.
                v[k + 1] *= _scale;
                v[k + 2] *= _scale;
                k += 4;
            }
        }
        att.vertices = std::move(v);
    }

    // Gives each linked mesh a pointer to its parent, looked up by the skin and key that
    // ReadAttachment stored. One without a parent is an error, so no LinkedMesh leaves the reader
    // with a null parent.
    void ResolveLinkedMeshes() {
        for (auto& skin : _data->skins) {
            for (size_t slot = 0; slot < skin->attachments.size(); ++slot) {
                for (auto& [key, att] : skin->attachments[slot]) {
                    if (att.type != EAttachmentType::LinkedMesh) continue;
                    const int owner = Find(_skins, att.parentSkin);
                    // The parent is looked for in the same slot of the owning skin; a mesh of that
                    // name in another slot does not count.
                    const AttachmentData* parent = owner >= 0 ? _data->skins[static_cast<size_t>(owner)]->Find(
                                                                    static_cast<int>(slot), att.parentMesh)
                                                              : nullptr;
                    // The parent must be a real mesh, not another linked one. There are thus no
                    // chains to follow, and the order in which links are resolved does not matter.
                    if (parent == nullptr || parent->type != EAttachmentType::Mesh)
                        Fail(Where::Named(Where::Named(TOP, "skin", skin->name), "attachment", key),
                             "linked mesh parent " + Quoted(att.parentMesh) + " not found");
                    // Points into the owning skin's attachments, so that attachment must not be
                    // removed or replaced while this one is in use.
                    att.parent = parent;
                    att.vertexCount = parent->vertexCount;
                }
            }
        }
    }

    void ReadEvents(Json root) {
        const Json events = ObjectMember(root, "events", TOP);
        if (!events) return;
        for (Json e : events) {
            const Where where = Where::Named(TOP, "event", e.Key());
            auto ev = std::make_unique<EventData>();
            ev->name = e.Key();
            // An event may be given as null; it then exists with the defaults of EventData.
            if (!e.IsNull()) {
                ExpectObject(e, where);
                ev->intValue = Integer(e, "int", 0, where);
                ev->floatValue = Number(e, "float", 0, where);
                ev->stringValue = Text(e, "string", "", where);
            }
            // The map and the event keys hold plain pointers while _data owns the events. The
            // unique_ptr keeps each address fixed as the vector grows.
            _events[e.Key()] = ev.get();
            _data->events.push_back(std::move(ev));
        }
    }

    void ReadAnimations(Json root) {
        const Json anims = ObjectMember(root, "animations", TOP);
        if (!anims) return;
        for (Json a : anims) ReadAnimation(a.Key(), a);
    }

    // Reads the timelines into a new Animation, which joins _data only when it is finished. The
    // helpers report key times through _duration, which becomes the animation's length at the end.
    void ReadAnimation(std::string_view name, Json a) {
        const Where where = Where::Named(TOP, "animation", name);
        ExpectObject(a, where);
        auto anim = std::make_unique<Animation>();
        anim->name = name;
        // Shared by all the helpers, so it must be reset here, or a short animation would inherit
        // the length of a longer one before it.
        _duration = 0;

        if (const Json bones = ObjectMember(a, "bones", where)) {
            for (Json b : bones) {
                const Where boneWhere = Where::Named(where, "bone", b.Key());
                const int bone = Find(_bones, b.Key());
                if (bone < 0) Fail(boneWhere, "bone not found");
                ExpectObject(b, boneWhere);
                for (Json t : b) ReadBoneTimeline(*anim, bone, t.Key(), t, Where::Plain(boneWhere, t.Key()));
            }
        }
        if (const Json slots = ObjectMember(a, "slots", where)) {
            for (Json s : slots) {
                const Where slotWhere = Where::Named(where, "slot", s.Key());
                const int slot = Find(_slots, s.Key());
                if (slot < 0) Fail(slotWhere, "slot not found");
                ExpectObject(s, slotWhere);
                for (Json t : s) ReadSlotTimeline(*anim, slot, t.Key(), t, Where::Plain(slotWhere, t.Key()));
            }
        }
        Json drawOrder = Member(a, "drawOrder");
        // Both spellings are accepted, and errors call it "drawOrder" either way. ReadDrawOrder
        // checks that it is an array.
        if (!drawOrder) drawOrder = Member(a, "draworder");
        if (drawOrder) ReadDrawOrder(*anim, drawOrder, Where::Plain(where, "drawOrder"));
        if (const Json events = ArrayMember(a, "events", where))
            ReadEventKeys(*anim, events, Where::Plain(where, "events"));
        // Timelines this runtime does not play still decide how long the animation lasts.
        for (const char* kind : {"ik", "transform", "path", "deform", "attachments", "physics"})
            if (const Json j = Member(a, kind)) ScanKeyTimes(j, Where::Plain(where, kind));

        // Taken only after everything above has run, since each kind of timeline can raise it.
        anim->duration = _duration;
        anim->CollectKeyedProperties();
        _data->animations.push_back(std::move(anim));
    }

    // Maps the timeline's kind to a property and to the names, defaults and scaling of its values,
    // and leaves the keys to ReadCurve. One-value kinds use the layout's defaults: a single field
    // called "value".
    void ReadBoneTimeline(Animation& anim, int bone, std::string_view kind, Json keys, const Where& where) {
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
            // A left-out scale means unchanged, which is 1; for translate and shear that is 0.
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
            // A kind not known here is no error and makes no timeline, but its keys still count
            // toward the duration.
            ScanKeyTimes(keys, where);
            return;
        }
        BoneTimeline tl;
        tl.bone = bone;
        tl.property = property;
        // Only translations are lengths and take the scale. Turning the short way is asked for
        // rotation alone, and only for files below version 4.
        tl.curve =
            ReadCurve(keys, layout, where, scaled ? _scale : 1.0f, property == EBoneProperty::Rotate && _major < 4);
        // A timeline without keys is dropped, so those stored have at least one.
        if (!tl.curve.times.empty()) anim.boneTimelines.push_back(std::move(tl));
    }

    void ReadSlotTimeline(Animation& anim, int slot, std::string_view kind, Json keys, const Where& where) {
        if (kind == "attachment") {
            if (!keys.IsArray()) Fail(where, std::string("expected an array of keys, got ") + keys.TypeName());
            AttachmentTimeline tl;
            tl.slot = slot;
            size_t i = 0;
            for (Json key : keys) {
                const Where keyWhere = Where::Key(where, i++);
                ExpectObject(key, keyWhere);
                // The argument is evaluated before the push, so KeyTime still sees the previous
                // key's time as the last.
                tl.times.push_back(KeyTime(key, tl.times, keyWhere));
                // A key without a name stores an empty one, which keeps names and times the same
                // length.
                tl.names.emplace_back(Text(key, "name", "", keyWhere));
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
            // Of a two-colour key only "light" is read.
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
        // Colours are not lengths, so they are passed with a scale of 1.
        tl.curve = ReadCurve(keys, layout, where, 1.0f, false);
        if (!tl.curve.times.empty()) anim.colorTimelines.push_back(std::move(tl));
    }

    // A key's time (0 when absent), checked to follow the previous key's.
    float KeyTime(Json key, const std::vector<float>& previous, const Where& where) {
        const float t = Number(key, "time", 0, where);
        // Equal times pass; only a step back is refused. The first key has nothing to be compared
        // with.
        if (!previous.empty() && t < previous.back()) Fail(where, "key times go backwards");
        _duration = std::max(_duration, t);
        return t;
    }

    // Works in two passes, because a handle given as a fraction needs the time and value of the
    // next key. The first pass reads every key into RawKey; the second writes the flat arrays and
    // makes all handles absolute, so the finished timeline has one form whatever the file's
    // version.
    CurveTimeline ReadCurve(Json keys, const ValueLayout& layout, const Where& where, float valueScale,
                            bool shortestRotation) {
        if (!keys.IsArray()) Fail(where, std::string("expected an array of keys, got ") + keys.TypeName());
        const int vc = layout.count;
        // The buffer is a member only so that its memory is reused from one timeline to the next.
        // It is cleared on entry and holds nothing of use after the call.
        std::vector<RawKey>& raw = _rawKeys;
        raw.clear();
        std::vector<float> times;
        raw.reserve(keys.size());
        times.reserve(keys.size());
        size_t i = 0;
        for (Json key : keys) {
            const Where keyWhere = Where::Key(where, i++);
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
                // The difference is brought into -180 up to but not including 180. Keys at 170 and
                // -170 differ by -340, which becomes 20, so the second key is stored as 190. The
                // previous key is already unwrapped, so turns add up along the timeline and its
                // values may leave the 360 range.
                float diff = raw[i].values[0] - raw[i - 1].values[0];
                diff -= 360.0f * std::floor((diff + 180.0f) / 360.0f);
                raw[i].values[0] = raw[i - 1].values[0] + diff;
            }
        }

        CurveTimeline tl;
        tl.valueCount = vc;
        const size_t n = raw.size();
        tl.times = std::move(times);
        // Values lie key by key: value j of key i is at i * vc + j, and its four handle numbers
        // start at four times that.
        tl.values.resize(n * static_cast<size_t>(vc));
        tl.curves.resize(n, ECurveType::Linear);
        tl.beziers.assign(n * static_cast<size_t>(vc) * 4, 0.0f);
        for (size_t i = 0; i < n; ++i)
            for (int j = 0; j < vc; ++j)
                tl.values[i * static_cast<size_t>(vc) + static_cast<size_t>(j)] = raw[i].values[j] * valueScale;
        // Stops before the last key, which has no segment after it and stays Linear whatever its
        // "curve" says. Written as i + 1 < n because n - 1 would wrap around for an empty list.
        for (size_t i = 0; i + 1 < n; ++i) {
            tl.curves[i] = raw[i].curve;
            if (raw[i].curve != ECurveType::Bezier) continue;
            const float t0 = raw[i].time, t1 = raw[i + 1].time;
            for (int j = 0; j < vc; ++j) {
                const float v0 = tl.values[i * static_cast<size_t>(vc) + static_cast<size_t>(j)];
                const float v1 = tl.values[(i + 1) * static_cast<size_t>(vc) + static_cast<size_t>(j)];
                // With two values per key, the second value of key 1 has its handles at (1 * 2 +
                // 1) * 4 = 12.
                float* out = &tl.beziers[(i * static_cast<size_t>(vc) + static_cast<size_t>(j)) * 4];
                if (raw[i].normalized) {
                    const float* c = raw[i].handles;
                    // Fractions are laid over this segment's time and value range. With times 1 to
                    // 2, values 10 to 30 and handles 0.25, 0, 0.75, 1, the result is 1.25, 10,
                    // 1.75, 30. v0 and v1 are scaled already, so no scale is applied here.
                    out[0] = t0 + c[0] * (t1 - t0);
                    out[1] = v0 + c[1] * (v1 - v0);
                    out[2] = t0 + c[2] * (t1 - t0);
                    out[3] = v0 + c[3] * (v1 - v0);
                } else {
                    // Each value has its own four numbers, in the file's units: times stay as they
                    // are, while values need the scale the keys got.
                    const float* c = &raw[i].handles[j * 4];
                    out[0] = c[0];
                    out[1] = c[1] * valueScale;
                    out[2] = c[2];
                    out[3] = c[3] * valueScale;
                }
                // Handles outside the segment's time would make the curve fold back on itself.
                out[0] = std::clamp(out[0], t0, t1);
                out[2] = std::clamp(out[2], t0, t1);
                // The products above can overflow a float even when every number read was in
                // range. A value handle may lie outside v0 to v1, so it is tested for being finite
                // and not clamped.
                if (!std::isfinite(out[1]) || !std::isfinite(out[3])) Fail(where, "a curve handle is out of range");
            }
        }
        // Comes last, when times, values, curves and handles all have their final contents.
        tl.Prepare();
        return tl;
    }

    void ReadKeyValues(Json key, const ValueLayout& layout, RawKey& k, const Where& where) {
        switch (layout.kind) {
            case ValueLayout::EKind::Numbers:
                for (int j = 0; j < layout.count; ++j) {
                    // The older name is tried only for one-value timelines and only when "value"
                    // is missing, so "value" wins if a key has both.
                    const char* name = layout.names[j];
                    // Rotation keys say "angle" in 3.x and "value" in 4.x.
                    if (layout.count == 1 && !Member(key, "value") && Member(key, "angle")) name = "angle";
                    k.values[j] = Number(key, name, layout.defaults[j], where);
                }
                break;
            case ValueLayout::EKind::Rgba:
            case ValueLayout::EKind::Rgb: {
                // Alpha is stored for an Rgb timeline too, but ReadCurve copies only the first
                // `count` values, so it goes no further there.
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

    // Three forms are understood: a name, a number with its companions, and an array. A key
    // without "curve" stays Linear.
    void ReadKeyCurve(Json key, int valueCount, RawKey& k, const Where& where) {
        const Json curve = Member(key, "curve");
        if (!curve) return;
        if (curve.IsString()) {
            const std::string_view s = curve.Text();
            if (s == "stepped") {
                k.curve = ECurveType::Stepped;
            } else if (s != "linear") {
                Fail(where, "unknown curve " + Quoted(s));
            }
            return;
        }
        if (curve.IsNumber()) {
            // 3.8: the first handle number in "curve", the other three beside it.
            k.curve = ECurveType::Bezier;
            k.normalized = true;
            k.handles[0] = ToFloat(curve.Number(), where, "curve");
            // Left-out handles default to 0, 1, 1: a key with "curve" 0.25 and "c3" 0.75 gets
            // 0.25, 0, 0.75, 1.
            k.handles[1] = Number(key, "c2", 0, where);
            k.handles[2] = Number(key, "c3", 1, where);
            k.handles[3] = Number(key, "c4", 1, where);
            return;
        }
        if (!curve.IsArray())
            Fail(where, std::string("\"curve\" should be a name or numbers, got ") + curve.TypeName());
        const std::vector<float> c = Numbers(key, "curve", where);
        k.curve = ECurveType::Bezier;
        // The same array means different things by version: fractions in 3.x, absolute times and
        // values from 4 on. The header must therefore be read before the animations.
        if (_major < 4) {
            // 3.x before 3.8: four fractions shared by every value.
            if (c.size() < 4) Fail(where, "\"curve\" needs 4 numbers");
            k.normalized = true;
            std::copy_n(c.begin(), 4, k.handles);
            return;
        }
        // Four numbers for each value, so a translate key with x and y needs 8. Numbers beyond
        // that are ignored.
        const size_t needed = static_cast<size_t>(valueCount) * 4;
        if (c.size() < needed) Fail(where, "\"curve\" needs " + std::to_string(needed) + " numbers");
        std::copy_n(c.begin(), needed, k.handles);
    }

    void ReadDrawOrder(Animation& anim, Json keys, const Where& where) {
        if (!keys.IsArray()) Fail(where, std::string("expected an array of keys, got ") + keys.TypeName());
        DrawOrderTimeline tl;
        const size_t slotCount = _data->slots.size();
        size_t i = 0;
        for (Json key : keys) {
            const Where keyWhere = Where::Key(where, i++);
            ExpectObject(key, keyWhere);
            tl.times.push_back(KeyTime(key, tl.times, keyWhere));
            // Stays empty when the key has no "offsets", but is still pushed, so orders and times
            // match one to one.
            std::vector<int> order;
            if (const Json offsets = ArrayMember(key, "offsets", keyWhere)) {
                // Each listed slot moves `offset` places from where it sits in the setup order;
                // the others keep their relative order in the places left over.
                order.assign(slotCount, -1);
                // The slots not listed, in setup order. Each listed slot takes one place, so these
                // are exactly as many as the places left over.
                std::vector<int> unchanged;
                size_t original = 0;
                for (Json o : offsets) {
                    ExpectObject(o, keyWhere);
                    const std::string_view slotName = RequiredText(o, "slot", keyWhere);
                    const int slot = Find(_slots, slotName);
                    if (slot < 0) Fail(keyWhere, "slot " + Quoted(slotName) + " not found");
                    // `original` is already past the last slot handled, so a slot listed twice in
                    // one key is refused here too.
                    if (static_cast<size_t>(slot) < original) Fail(keyWhere, "offsets out of slot order");
                    while (original != static_cast<size_t>(slot)) unchanged.push_back(static_cast<int>(original++));
                    // After the loop above, `original` equals the slot's own setup index. Of four
                    // slots, slot 0 with offset 2 goes to place 2, and the others fill in around
                    // it to give 1, 2, 0, 3.
                    const long target = static_cast<long>(original) + Integer(o, "offset", 0, keyWhere);
                    if (target < 0 || target >= static_cast<long>(slotCount) ||
                        order[static_cast<size_t>(target)] != -1)
                        Fail(keyWhere, "slot " + Quoted(slotName) + " moved out of the draw order");
                    order[static_cast<size_t>(target)] = static_cast<int>(original++);
                }
                while (original < slotCount) unchanged.push_back(static_cast<int>(original++));
                // Fills the free places from the end and takes the unlisted slots from the back,
                // which keeps their order. The decrement sits in the test because p is unsigned
                // and could never go below zero.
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

    void ReadEventKeys(Animation& anim, Json keys, const Where& where) {
        size_t i = 0;
        for (Json key : keys) {
            const Where keyWhere = Where::Key(where, i++);
            ExpectObject(key, keyWhere);
            EventKey ev;
            // KeyTime is not used, since events may stand out of time order in the file; they are
            // sorted below. The duration therefore has to be raised here by hand.
            ev.time = Number(key, "time", 0, keyWhere);
            _duration = std::max(_duration, ev.time);
            const std::string_view name = RequiredText(key, "name", keyWhere);
            const auto found = _events.find(name);
            if (found == _events.end()) Fail(keyWhere, "unknown event " + Quoted(name));
            ev.data = found->second;
            // What a key leaves out is taken from the event's own definition, so events must be
            // read before animations.
            ev.intValue = Integer(key, "int", ev.data->intValue, keyWhere);
            ev.floatValue = Number(key, "float", ev.data->floatValue, keyWhere);
            ev.stringValue = Text(key, "string", ev.data->stringValue, keyWhere);
            anim.events.push_back(std::move(ev));
        }
        // A stable sort keeps events with the same time in the order the file lists them.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    }

    // Timelines read only for their length: every key object found below `j` counts with its
    // "time" (0 when absent). The tree's depth is bounded, so this recursion is too.
    void ScanKeyTimes(Json j, const Where& where) {
        // An array is taken as a list of keys, and nothing inside a key is searched. An object is
        // taken as a level of names to go down through: {"leg": [{"time": 0}, {"time": 0.5}]}
        // raises the duration to 0.5.
        if (j.IsArray()) {
            for (Json key : j) {
                if (!key.IsObject()) continue;
                _duration = std::max(_duration, Number(key, "time", 0, where));
            }
        } else if (j.IsObject()) {
            for (Json member : j) ScanKeyTimes(member, Where::Plain(where, member.Key()));
        }
    }

    // Constraints are read past; the file says which ones, so the pose it shows is explained.
    void ReadUnappliedConstraints(Json root) {
        std::string list;
        for (const char* kind : UNAPPLIED_KINDS) {
            const Json constraints = Member(root, kind);
            // An empty list counts as no constraints, so it does not cause a warning. A value that
            // is not an array is still reported, by its kind alone.
            if (!constraints || (constraints.IsArray() && constraints.size() == 0)) continue;
            list += (list.empty() ? "" : "; ") + std::string(kind);
            if (!constraints.IsArray()) continue;
            std::string names;
            for (Json c : constraints) {
                // An entry without a usable name is listed as "(unnamed)" instead of failing,
                // since nothing else of a constraint is read. The result looks like `ik "leg";
                // physics "sway"`.
                const Json name = c.IsObject() ? c.Member("name") : Json();
                names += (names.empty() ? " " : ", ") + (name && name.IsString() ? Quoted(name.Text()) : "(unnamed)");
            }
            list += names;
        }
        _data->unappliedConstraints = std::move(list);
    }

    std::shared_ptr<SkeletonData> _data = std::make_shared<SkeletonData>();
    float _scale;
    // Major version of the export; 4 unless the header says otherwise.
    int _major = 4;
    // Latest key time seen in the animation being read.
    float _duration = 0;
    // The keys are views of the names in the JSON tree, not copies.
    NameIndex _bones, _slots, _skins;
    std::unordered_map<std::string_view, const EventData*> _events;
    std::vector<RawKey> _rawKeys;
};

}  // namespace

// Gives either data and an empty error, or null data and a message that starts with the source's
// name. The source name also supplies the skeleton's own name, through StemOf.
SkeletonLoadResult SkeletonJson::ReadText(std::string_view text, std::string_view sourceName, float scale) {
    // Every fault, the parser's and the reader's, becomes this file's load error: bad data must
    // never take the game down.
    try {
        const std::string prefix = "Skeleton file \"" + std::string(sourceName) + "\": ";
        // Declared before the Reader, so it is destroyed after it and the views held in the
        // Reader's maps stay valid.
        JsonTree tree;
        std::string error;
        if (!tree.Parse(text, error)) return {nullptr, prefix + "not valid JSON (" + error + ")"};
        try {
            Reader reader(sourceName, scale);
            std::shared_ptr<SkeletonData> data = reader.Read(tree.Root());
            // Unapplied constraints are a warning and not a fault: the skeleton is still returned.
            if (!data->unappliedConstraints.empty())
                Debug::LogWarning(prefix + "constraints are not applied, so poses can differ from the export's (" +
                                  data->unappliedConstraints + ")");
            return {std::move(data), {}};
        } catch (const LoadFailure& f) {
            // LoadFailure does not derive from std::exception, so it needs a handler of its own to
            // keep its message.
            return {nullptr, prefix + f.message};
        } catch (const std::exception& e) {
            return {nullptr, prefix + "cannot be read (" + e.what() + ")"};
        }
    } catch (...) {
        // The last resort, for what is thrown outside the inner try or is of another type.
        // `prefix` is out of scope here, so the text is put together again.
        return {nullptr, "Skeleton file \"" + std::string(sourceName) + "\": cannot be read"};
    }
}

SkeletonLoadResult SkeletonJson::ReadFile(const std::string& path, float scale) {
    try {
        // Opened as binary so that the bytes reach the parser unchanged on every platform.
        std::ifstream in(path, std::ios::binary);
        if (!in) return {nullptr, "Skeleton file \"" + path + "\": cannot be opened"};
        std::ostringstream text;
        text << in.rdbuf();
        // The temporary string lives until ReadText returns, which is as long as the view of it is
        // needed.
        return ReadText(text.str(), path, scale);
    } catch (...) {
        return {nullptr, "Skeleton file \"" + path + "\": cannot be read"};
    }
}

}  // namespace Engine
