/*
 * Assembles one figure's skeleton document from JSON tables of body parts, looks, moods and
 * motions. The constructor fills the bones, slots and skins from the body and fits the face;
 * AddCure and AddAnimations then add to the same members, and Finish checks the whole and reads it
 * back through the engine's loader. Lookups see only what has been added so far, so slots must
 * come before their attachments, and attachments before animations whose mood depends on them. A
 * mistake is recorded by Fault and work goes on, so one run can report several; any of them makes
 * Finish return nothing.
 */
#include "devtools/figures/FigureBuilder.h"

#include <cmath>
#include <numbers>
#include <set>

#include "devtools/figures/JsonLayout.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Figures {

namespace {

// Replaced by a cure's name in animation names and in the looks a mood shows.
constexpr const char* CURE_TOKEN = "{cure}";
// The slot of the mood faces, which cover the figure's own.
constexpr const char* FACE_SLOT = "face";
// The timeline kinds MakeAnimation accepts for a bone; any other name is a fault. The set below
// does the same for slots.
const std::set<std::string> BONE_TIMELINES = {"rotate", "translate", "translatex", "translatey", "scale",
                                              "scalex", "scaley",    "shear",      "shearx",     "sheary"};
const std::set<std::string> SLOT_TIMELINES = {"attachment", "rgba", "rgb", "alpha", "rgba2", "rgb2"};

// A member that is present but not a number, such as a string, also gives the fallback.
double Number(const Json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

// A bone's set-up placement as an affine map: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Combines two placements so that a point goes through `local` first and then through this
    // one. A parent turned by 90 degrees (a = 0, b = -1, c = 1, d = 0) with a child at x = 5 puts
    // the child at (0, 5).
    Affine Then(const Affine& local) const {
        return {a * local.a + b * local.c, a * local.b + b * local.d,        c * local.a + d * local.c,
                c * local.b + d * local.d, a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty};
    }
    std::pair<double, double> Apply(double x, double y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
    std::pair<double, double> Inverse(double x, double y) const {
        // Must not be zero, so no bone on the way to the root may have a scale of 0 when its
        // placement is inverted.
        const double det = a * d - b * c;
        const double dx = x - tx, dy = y - ty;
        return {(dx * d - dy * b) / det, (dy * a - dx * c) / det};
    }
};

// Where a bone of `bones` sits at set-up, in skeleton space.
Affine SetupWorld(const Json& bones, const std::string& name) {
    // Works up the parents by recursion, placing each bone under its parent's world placement. An
    // unknown name gives the identity, and only a bone without a parent ends the climb, so parent
    // links must not form a ring. Rotation, scale and position are all it reads from a bone.
    for (const Json& bone : bones) {
        if (bone.value("name", "") != name) continue;
        const double r = Number(bone, "rotation", 0) * std::numbers::pi / 180.0;
        const double sx = Number(bone, "scaleX", 1), sy = Number(bone, "scaleY", 1);
        // Scales first, then rotates: a bone with rotation 90 and scaleX 2 sends its x axis to (0,
        // 2).
        const Affine local{std::cos(r) * sx, -std::sin(r) * sy,    std::sin(r) * sx,
                           std::cos(r) * sy, Number(bone, "x", 0), Number(bone, "y", 0)};
        const std::string parent = bone.value("parent", "");
        return parent.empty() ? local : SetupWorld(bones, parent).Then(local);
    }
    return {};
}

// The result points into the list, so it must not be kept across an insertion. Names are not empty
// in the builder's lists, so a search for an empty name finds nothing.
Json* FindNamed(Json& list, const std::string& name) {
    for (Json& item : list)
        if (item.value("name", "") == name) return &item;
    return nullptr;
}

}  // namespace

FigureBuilder::FigureBuilder(const Sources& sources, const Figure& figure, std::string file)
    : _sources(sources), _figure(figure), _file(std::move(file)) {
    const Json& body = _sources.body;
    for (const Json& bone : List(body, "bones")) AddBone(bone);
    for (const Json& slot : List(body, "slots")) AddSlot(slot);
    // Needs the bones and slots above, since it looks them up and rewrites some of them in place.
    PlaceFace();
    // With no cure looks given, these attachments can use the figure's own looks and the shared
    // ones only.
    AddAttachments("default", Object(body, "attachments"), "", nullptr);
    for (const auto& [skin, bySlot] : Object(body, "skins").items()) AddAttachments(skin, bySlot, "", nullptr);
}

void FigureBuilder::PlaceFace() {
    const Json& body = _sources.body;
    const std::string faceOn = body.value("faceOn", "");
    const Json* slot = FindNamed(_slots, faceOn);
    const Json& attachments = Object(body, "attachments");
    if (slot == nullptr) return Fault("body.json: no slot \"" + faceOn + "\" to place the face on");
    // The picture the slot shows at set-up serves as the head; its placement and size are the
    // measure for the face.
    const Json& look = Object(Object(attachments, faceOn), slot->value("attachment", ""));
    // Three numbers are needed: offsets as fractions of the head's width and height, and the
    // face's size as a fraction of the width.
    const Json& face = _figure.person["face"];
    const double width = Number(look, "width", 1), height = Number(look, "height", 1);
    const double size = face[2].get<double>() * width;
    const Affine head = SetupWorld(_bones, slot->value("bone", ""));
    const double follow = Number(body, "faceFollow", 0.05);
    // A follower's rest is the point of the figure it stands for, so moving it to a tool's
    // position turns its look by `follow` of the way toward the tool.
    auto place = [&](const char* range, const char* follower, double x, double y, bool scaled) {
        Json* rangeBone = FindNamed(_bones, range);
        Json* followerBone = FindNamed(_bones, follower);
        if (rangeBone == nullptr || followerBone == nullptr)
            return Fault(std::string("body.json: the face needs the bones \"") + range + "\" and \"" + follower + "\"");
        // The face point in skeleton space, then the same point p in the space of the range bone's
        // parent. The range bone sits at p - follow * w with scale follow, so a child at w lands
        // on p exactly. On one axis with w = p = 100 and follow 0.05, the range bone is at 95 and
        // the child adds 5; moving the child to 300 shows it at 110. This relies on the follower
        // being a child of an unrotated range bone.
        const auto [wx, wy] = head.Apply(x, y);
        const auto [px, py] = SetupWorld(_bones, rangeBone->value("parent", "")).Inverse(wx, wy);
        (*rangeBone)["x"] = Tidy(px - follow * wx);
        (*rangeBone)["y"] = Tidy(py - follow * wy);
        (*rangeBone)["scaleX"] = follow;
        (*rangeBone)["scaleY"] = follow;
        (*followerBone)["x"] = Tidy(wx);
        (*followerBone)["y"] = Tidy(wy);
        // Only the first call below asks for this; the other follower keeps the scale it has in
        // the body.
        if (scaled) {
            (*followerBone)["scaleX"] = Tidy(size);
            (*followerBone)["scaleY"] = Tidy(size);
        }
    };
    // With a head at x = 0, y = 50, 200 wide and 100 high, and a face of 0.1, -0.2, 0.5, the
    // centre is (20, 30) and the size 100, so the second follower goes 30 lower, to (20, 0).
    const double cx = Number(look, "x", 0) + face[0].get<double>() * width;
    const double cy = Number(look, "y", 0) + face[1].get<double>() * height;
    place("eye_range", "eye", cx, cy, true);
    place("mth_range", "mth_eye", cx, cy - 0.3 * size, false);
    // The tint is optional, and without a face slot it is dropped without a fault.
    if (_figure.person.contains("faceTint"))
        if (Json* faceSlot = FindNamed(_slots, FACE_SLOT)) (*faceSlot)["color"] = _figure.person["faceTint"];
}

void FigureBuilder::AddBone(const Json& bone) {
    const std::string name = bone.value("name", "");
    if (name.empty()) return Fault("a bone without a name");
    // The first bone of a name stays, so a cure can add bones but not redefine one of the body's.
    if (FindNamed(_bones, name) != nullptr) return Fault("a second bone \"" + name + "\"");
    _bones.push_back(bone);
}

void FigureBuilder::AddSlot(const Json& slot) {
    const std::string name = slot.value("name", "");
    if (name.empty()) return Fault("a slot without a name");
    if (FindNamed(_slots, name) != nullptr) return Fault("a second slot \"" + name + "\"");
    Json entry = slot;
    // This member only steers the order here and does not belong in the finished slot.
    entry.erase("after");
    // A slot goes in front of the one it names (the draw order is back to front), else in front of all.
    const std::string after = slot.value("after", "");
    if (after.empty()) return _slots.push_back(entry);
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].value("name", "") == after) {
            // After "arm" in body, arm, head means index 2, in front of arm and behind head. If
            // two slots name the same one, the later addition ends up directly in front of it and
            // pushes the earlier one further forward.
            _slots.insert(_slots.begin() + static_cast<std::ptrdiff_t>(i + 1), entry);
            return;
        }
    Fault("slot \"" + name + "\" should follow \"" + after + "\", which does not exist");
}

// Turns a look's name into a region path and records its description in _looks under that path, so
// only looks that attachments use are collected. Names under the figure's own folder are searched
// there alone. For the rest the cure's looks come before the shared ones, so a cure can have its
// own version of a shared look.
std::optional<std::string> FigureBuilder::Region(const std::string& name, const std::string& cure,
                                                 const Json* cureLooks) {
    // For a figure called "fox", "{figure}/head" becomes "fox/head", and the part looked up is
    // "head".
    const std::string look = ReplaceAll(name, "{figure}", _figure.name);
    const std::string own = _figure.name + "/";
    const std::string looksDir = LOOKS_DIR;
    if (look.starts_with(own)) {
        const std::string part = look.substr(own.size());
        const Json& parts = Object(Object(_sources.looks, "parts"), _figure.doctor ? "doctor" : "patient");
        if (!parts.contains(part)) {
            Fault("no look \"" + part + "\" for a " + (_figure.doctor ? "doctor" : "patient"));
            return std::nullopt;
        }
        // A copy, because the same description serves other figures with other glyphs and colours.
        // Only strings at its top level are filled in, and a colour the person lacks becomes empty
        // text.
        Json description = parts[part];
        for (auto& [key, value] : description.items())
            if (value.is_string()) {
                std::string text = ReplaceAll(value.get<std::string>(), "{glyph}", _figure.glyph);
                for (const char* colour : {"shirt", "legs"})
                    text = ReplaceAll(text, std::string("{") + colour + "}", _figure.person.value(colour, ""));
                value = text;
            }
        const std::string region = looksDir + "/" + _figure.name + "/" + part;
        _looks[region] = description;
        return region;
    }
    if (cureLooks != nullptr && cureLooks->contains(look)) {
        const std::string region = looksDir + "/" + cure + "/" + look;
        _looks[region] = (*cureLooks)[look];
        return region;
    }
    // The loop's name hides the parameter, so the comparison is with look, in which the figure's
    // name has already been filled in.
    for (const auto& [name, description] : _sources.SharedLooks())
        if (name == look) {
            const std::string region = looksDir + "/" + SHARED_LOOKS + "/" + look;
            _looks[region] = description;
            return region;
        }
    Fault("no look \"" + look + "\"");
    return std::nullopt;
}

void FigureBuilder::AddAttachments(const std::string& skin, const Json& bySlot, const std::string& cure,
                                   const Json* cureLooks) {
    for (const auto& [slot, byName] : bySlot.items()) {
        if (FindNamed(_slots, slot) == nullptr) {
            Fault("skin \"" + skin + "\" dresses slot \"" + slot + "\", which does not exist");
            continue;
        }
        // A later attachment with the same skin, slot and name replaces the earlier one, which is
        // how a cure can change what the body set.
        auto add = [&](const std::string& name, const std::string& look, const Json& placement) {
            auto region = Region(look, cure, cureLooks);
            if (!region) return;
            // The attachment gets the region's path plus the placement without its build-only
            // members: a look with x = 4 becomes a path with x = 4.
            Json attachment = {{"path", *region}};
            for (const auto& [key, value] : placement.items())
                if (key != "look" && key != "each") attachment[key] = value;
            _skins[skin][slot][name] = attachment;
        };
        // This key turns the whole entry into a rule for many looks that share one placement, so
        // no attachment can itself be called "each".
        if (byName.contains("each")) {
            // One attachment per look whose name begins so, named like the look.
            const std::string prefix = byName["each"];
            std::vector<std::string> names;
            if (cureLooks != nullptr)
                for (const auto& [name, look] : cureLooks->items())
                    if (name.starts_with(prefix)) names.push_back(name);
            // A name that the cure also has is listed twice, but Region picks the cure's look both
            // times, so the second add writes the same attachment again.
            for (const auto& [name, look] : _sources.SharedLooks())
                if (name.starts_with(prefix)) names.push_back(name);
            if (names.empty()) Fault("slot \"" + slot + "\": no look begins with \"" + prefix + "\"");
            for (const std::string& name : names) add(name, name, byName);
            continue;
        }
        for (const auto& [name, placement] : byName.items()) {
            if (!placement.is_object() || !placement.contains("look")) {
                Fault("attachment \"" + name + "\" of slot \"" + slot + "\" names no look");
                continue;
            }
            add(name, placement["look"], placement);
        }
    }
}

// Searches all skins, not only the default one, and knows only those filled so far, so its answer
// can change as cures are added.
bool FigureBuilder::HasAttachment(const std::string& slot, const std::string& name) const {
    for (const auto& [skin, bySlot] : _skins.items())
        if (bySlot.contains(slot) && bySlot[slot].contains(name)) return true;
    return false;
}

// Builds the timelines in layers: mood, motion, the animation's own keys, then a root move if none
// is there. Faults do not stop it except for a bad duration, so its result may be incomplete.
Json FigureBuilder::MakeAnimation(const std::string& name, const Json& entry, const std::string& cure) {
    const std::string where = "animation \"" + name + "\": ";
    Json animation = Json::object();
    // Scenes join animations into chains with hyphens.
    if (name.find('-') != std::string::npos) Fault(where + "a name with a hyphen would read as a chain of two");
    const double duration = Number(entry, "duration", 0);
    // Written this way round so that NaN is refused along with zero, negative and missing
    // durations. The empty object returned is still stored by the callers.
    if (!(duration > 0)) {
        Fault(where + "needs a duration in seconds");
        return animation;
    }
    Json slots = Json::object();
    if (entry.contains("mood")) {
        const std::string mood = entry["mood"];
        if (!_sources.moods.contains(mood)) Fault(where + "no mood \"" + mood + "\"");
        for (const auto& [slot, keys] : Object(_sources.moods, mood).items()) {
            Json timeline = Json::array();
            for (const Json& key : keys) {
                // Null stays for a key that names no look and hides whatever the slot showed from
                // that time on.
                Json attachment = nullptr;
                if (key[1].is_string()) {
                    const std::string pattern = key[1];
                    // With cure "flu", "{cure}_face" becomes "flu_face"; a pattern without the
                    // token stays as it is.
                    const std::string look = ReplaceAll(pattern, CURE_TOKEN, cure);
                    if (pattern.find(CURE_TOKEN) != std::string::npos && cure.empty())
                        Fault(where + "the mood \"" + mood +
                              "\" is about an ailment, and this animation is about none");
                    // An ailment without a look of that kind shows nothing there.
                    const bool shown = pattern.find(CURE_TOKEN) == std::string::npos || HasAttachment(slot, look);
                    // A look named without the token is kept even if no skin has it, so that
                    // Finish can report it.
                    if (shown) attachment = look;
                }
                // Key times in moods and motions are fractions of the duration: 0.25 in an
                // animation of 1.6 s becomes 0.4 s.
                timeline.push_back({{"time", Tidy(key[0].get<double>() * duration)}, {"name", attachment}});
            }
            slots[slot]["attachment"] = timeline;
        }
    }
    Json bones = Json::object();
    if (entry.contains("motion")) {
        const std::string motion = entry["motion"];
        if (!_sources.motions.contains(motion)) Fault(where + "no motion \"" + motion + "\"");
        for (const auto& [bone, timelines] : Object(_sources.motions, motion).items())
            for (const auto& [kind, keys] : timelines.items()) {
                Json scaled = Json::array();
                for (Json key : keys) {
                    // A numeric curve holds times of its own in its control points, and those are
                    // not rescaled here.
                    if (key.contains("curve") && !key["curve"].is_string())
                        Fault(where + "motion \"" + motion + "\": only \"stepped\" curves scale with the duration");
                    key["time"] = Tidy(Number(key, "time", 0) * duration);
                    // "time" first, as the export writes it.
                    Json ordered = {{"time", key["time"]}};
                    for (const auto& [k, v] : key.items())
                        if (k != "time") ordered[k] = v;
                    scaled.push_back(ordered);
                }
                bones[bone][kind] = scaled;
            }
    }
    // Keys the animation gives itself win over its motion's and mood's, timeline by timeline.
    const Json keys = Object(entry, "keys");
    // Replaces a timeline as a whole rather than merging keys: an own "rotate" for a bone drops
    // the motion's "rotate" but leaves its "translate". These times are in seconds already and are
    // not scaled.
    for (const auto& [bone, timelines] : Object(keys, "bones").items())
        for (const auto& [kind, list] : timelines.items()) bones[bone][kind] = list;
    for (const auto& [slot, timelines] : Object(keys, "slots").items())
        for (const auto& [kind, list] : timelines.items()) slots[slot][kind] = list;
    // A zero move of the root at the start and the end: the animation lasts its duration.
    if (!bones.contains("root") || !bones["root"].contains("translate"))
        bones["root"]["translate"] = {{{"time", 0}, {"x", 0}, {"y", 0}},
                                      {{"time", Tidy(duration)}, {"x", 0}, {"y", 0}}};

    // Checked after the layers are joined, so kinds from the motion, the mood and the animation's
    // own keys all pass through the same test.
    for (const auto& [bone, timelines] : bones.items())
        for (const auto& [kind, list] : timelines.items())
            if (!BONE_TIMELINES.contains(kind)) Fault(where + "bone \"" + bone + "\": no timeline \"" + kind + "\"");
    for (const auto& [slot, timelines] : slots.items())
        for (const auto& [kind, list] : timelines.items())
            if (!SLOT_TIMELINES.contains(kind)) Fault(where + "slot \"" + slot + "\": no timeline \"" + kind + "\"");
    // Left out when empty, whereas bones always has at least the root move.
    if (!slots.empty()) animation["slots"] = slots;
    animation["bones"] = bones;
    if (keys.contains("drawOrder")) animation["drawOrder"] = keys["drawOrder"];
    if (entry.contains("events")) animation["events"] = entry["events"];
    // Reports misspelt members, which would otherwise be ignored without a sign.
    for (const auto& [key, value] : entry.items())
        if (key != "motion" && key != "mood" && key != "duration" && key != "keys" && key != "events")
            Fault(where + "unknown member \"" + key + "\" (motion, mood, duration, keys, events)");
    return animation;
}

// A name with the token is built once per cure: "treat_{cure}" with flu and cold gives "treat_flu"
// and "treat_cold", and with no cures nothing. A name without it is built once with an empty cure,
// so its mood must not use the token either.
void FigureBuilder::AddAnimations(const Json& table, const std::vector<std::string>& cures) {
    for (const auto& [name, entry] : table.items()) {
        if (name.find(CURE_TOKEN) == std::string::npos) {
            _animations[name] = MakeAnimation(name, entry, "");
            continue;
        }
        for (const std::string& cure : cures) {
            const std::string named = ReplaceAll(name, CURE_TOKEN, cure);
            _animations[named] = MakeAnimation(named, entry, cure);
        }
    }
}

void FigureBuilder::AddCure(const Json& section, const std::string& cure, const Json& cureLooks,
                            const std::string& prefix) {
    for (const auto& [key, value] : section.items())
        if (key != "bones" && key != "slots" && key != "attachments" && key != "skins" && key != "events" &&
            key != "animations")
            Fault("cure " + cure + ": unknown member \"" + key +
                  "\" (bones, slots, attachments, skins, events, animations)");
    // The order matters: slots must be there before attachments dress them, and attachments before
    // the animations below, whose moods ask HasAttachment what this cure can show.
    for (const Json& bone : List(section, "bones")) AddBone(bone);
    for (const Json& slot : List(section, "slots")) AddSlot(slot);
    AddAttachments("default", Object(section, "attachments"), cure, &cureLooks);
    for (const auto& [skin, bySlot] : Object(section, "skins").items()) AddAttachments(skin, bySlot, cure, &cureLooks);
    for (const auto& [name, event] : Object(section, "events").items()) _events[name] = event;
    for (const auto& [name, entry] : Object(section, "animations").items()) {
        // Without a prefix a cure may only replace animations that already exist.
        if (prefix.empty() && !_animations.contains(name)) {
            Fault("cure " + cure + " has no animation prefix; give it one (\"prefix\") to name \"" + name + "\"");
            continue;
        }
        // With prefix "flu", "flu/cough" is always accepted, but "cough" only as a replacement for
        // one already added. This keeps cures from adding names outside their own prefix.
        if (!name.starts_with(prefix + "/") && !_animations.contains(name)) {
            Fault("cure " + cure + ": \"" + name + "\" is neither under the cure's prefix \"" + prefix +
                  "/\" nor an animation the scene already has");
            continue;
        }
        _animations[name] = MakeAnimation(name, entry, cure);
    }
}

std::optional<Json> FigureBuilder::Finish(std::vector<std::string>& errors) {
    // Skins are gathered by name so they can be extended, but the document wants a list of named
    // entries.
    Json skins = Json::array();
    for (const auto& [name, bySlot] : _skins.items()) skins.push_back({{"name", name}, {"attachments", bySlot}});
    // Every key of an attachment timeline names an attachment its slot has in some skin.
    for (const auto& [animation, timelines] : _animations.items())
        for (const auto& [slot, kinds] : Object(timelines, "slots").items())
            for (const Json& key : List(kinds, "attachment")) {
                // A null name hides the slot, so there is no attachment to look for.
                if (!key.contains("name") || key["name"].is_null()) continue;
                const std::string name = key["name"];
                if (!HasAttachment(slot, name))
                    Fault("animation \"" + animation + "\" shows \"" + name + "\" in slot \"" + slot +
                          "\", which no skin has");
            }
    Json file = {{"skeleton", {{"hash", _file}, {"spine", SPINE_VERSION}}},
                 {"bones", _bones},
                 {"slots", _slots},
                 {"skins", skins}};
    if (!_events.empty()) file["events"] = _events;
    file["animations"] = _animations;
    // Only a document without faults is worth reading back; an error from the loader then joins
    // the same list and also prevents a result.
    if (_errors.empty()) {
        const Engine::SkeletonLoadResult read = Engine::SkeletonJson::ReadText(file.dump(), _file);
        if (!read) _errors.push_back(read.error);
    }
    // Appends to the caller's list, so several figures can report into one.
    errors.insert(errors.end(), _errors.begin(), _errors.end());
    if (!_errors.empty()) return std::nullopt;
    return file;
}

}  // namespace Figures
