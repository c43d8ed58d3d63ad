#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

std::string Fixture(const std::string& file) { return std::string(SKELETON_TESTDATA) + "/" + file; }

std::shared_ptr<const SkeletonData> Load(const std::string& file) {
    SkeletonLoadResult r = SkeletonJson::ReadFile(Fixture(file));
    EXPECT_TRUE(r) << r.error;
    return r.data;
}

// The same placeholder doctor written in the 4.x layout and in the 3.8 one.
struct LayoutCase {
    const char* name;
    const char* file;
    const char* version;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};
class SkeletonJsonLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SkeletonJsonLayouts, ReadsBonesSlotsSkinsEventsAndDurations) {
    auto data = Load(GetParam().file);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, std::string(GetParam().file).substr(0, std::string(GetParam().file).find('.')));
    EXPECT_EQ(data->version, GetParam().version);

    ASSERT_EQ(data->bones.size(), 5u);
    const char* boneNames[] = {"root", "body", "head", "eye", "arm"};
    const int parents[] = {-1, 0, 1, 2, 1};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(data->bones[i].name, boneNames[i]);
        EXPECT_EQ(data->bones[i].parent, parents[i]) << boneNames[i];
    }
    EXPECT_FLOAT_EQ(data->bones[4].rotation, -30);
    EXPECT_FLOAT_EQ(data->bones[4].x, 0.4f);
    EXPECT_FLOAT_EQ(data->bones[3].scaleX, 1);

    ASSERT_EQ(data->slots.size(), 7u);
    EXPECT_EQ(data->slots[4].name, "mouth");
    EXPECT_EQ(data->slots[4].attachmentName, "mouth_closed");
    EXPECT_EQ(data->slots[6].attachmentName, "");
    EXPECT_EQ(data->slots[2].bone, 4);

    ASSERT_EQ(data->skins.size(), 3u);
    ASSERT_NE(data->defaultSkin, nullptr);
    const int hat = data->FindSlotIndex("hat"), shirt = data->FindSlotIndex("shirt"), arm = data->FindSlotIndex("arm");
    // Picture names: "path" wins, then "name", then the key.
    EXPECT_EQ(data->defaultSkin->Find(arm, "arm")->regionName, "doctor_arm");
    EXPECT_EQ(data->defaultSkin->Find(hat, "hat")->regionName, "hat_party");
    EXPECT_EQ(data->defaultSkin->Find(data->FindSlotIndex("eye"), "eye")->regionName, "eye");
    EXPECT_EQ(data->defaultSkin->Find(shirt, "shirt"), nullptr);
    EXPECT_EQ(data->FindSkin("red")->Find(shirt, "shirt")->regionName, "shirt_red");
    EXPECT_EQ(data->FindSkin("blue")->Find(shirt, "shirt")->regionName, "shirt_blue");
    EXPECT_FLOAT_EQ(data->defaultSkin->Find(hat, "hat")->height, 0.4f);

    ASSERT_NE(data->FindEvent("jump"), nullptr);
    EXPECT_EQ(data->FindEvent("jump")->intValue, 1);
    EXPECT_EQ(data->FindEvent("say")->stringValue, "hello");

    ASSERT_EQ(data->animations.size(), 3u);
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("joy")->duration, 0.5f);
    EXPECT_FLOAT_EQ(data->FindAnimation("talk")->duration, 0.8f);
    // Event keys take their event's values unless they give their own.
    const auto& say = data->FindAnimation("talk")->events;
    ASSERT_EQ(say.size(), 2u);
    EXPECT_EQ(say[0].stringValue, "hello");
    EXPECT_EQ(say[1].stringValue, "again");
    EXPECT_FLOAT_EQ(say[1].time, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SkeletonJsonLayouts,
                         ::testing::Values(LayoutCase{"v4", "doctor.json", "4.1.24"},
                                           LayoutCase{"v38", "doctor38.json", "3.8.99"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonJson, ReadsSkinsInTheOlderObjectForm) {
    auto data = Load("skins_object_form.json");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->skins.size(), 2u);
    ASSERT_NE(data->defaultSkin, nullptr);
    EXPECT_EQ(data->FindSkin("apple")->Find(0, "face")->regionName, "face_apple");
    EXPECT_EQ(data->defaultSkin->Find(0, "face")->regionName, "face");
}

struct DurationIsTheLatestKeyOfAnyTimelineCase {
    const char* name;
    float duration;
    friend void PrintTo(const DurationIsTheLatestKeyOfAnyTimelineCase& c, std::ostream* os) { *os << c.name; }
};

TEST(SkeletonJson, DurationIsTheLatestKeyOfAnyTimeline) {
    const DurationIsTheLatestKeyOfAnyTimelineCase cases[] = {
        {"bone_only", 0.5f},
        {"deform_longest", 1.25f},
        {"attachments_deform_longest", 1.75f},
        {"ik_longest", 0.75f},
        {"transform_longest", 0.6f},
        {"path_longest", 1.5f},
        {"physics_longest", 2.0f},
        {"event_longest", 0.9f},
        {"draw_order_longest", 0.4f},
        {"attachment_longest", 0.3f},
        {"inherit_longest", 0.8f},
        {"no_time", 0.0f},
        {"nothing", 0.0f},
    };
    auto data = Load("durations.json");
    ASSERT_TRUE(data);
    for (const auto& c : cases) {
        const Animation* a = data->FindAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_FLOAT_EQ(a->duration, c.duration) << c.name;
    }
}

struct BrokenFilesGiveNoDataAndSayWhatIsWrongCase {
    const char* name;
    const char* file;
    const char* says;
    friend void PrintTo(const BrokenFilesGiveNoDataAndSayWhatIsWrongCase& c, std::ostream* os) { *os << c.name; }
};

TEST(SkeletonJson, BrokenFilesGiveNoDataAndSayWhatIsWrong) {
    const BrokenFilesGiveNoDataAndSayWhatIsWrongCase cases[] = {
        {"not_json", "broken_not_json.json", "not valid JSON"},
        {"missing_parent", "broken_missing_parent.json", "bone \"arm\": parent bone \"hip\" not found"},
        {"unknown_event", "broken_unknown_event.json", "unknown event \"boom\""},
        {"string_for_number", "broken_wrong_types.json", "bone \"arm\": \"x\" should be a number, got string"},
        {"bones_not_array", "broken_bones_not_array.json", "\"bones\" should be an array, got object"},
        {"slot_on_missing_bone", "broken_slot_bone.json", "slot \"hat\": bone \"head\" not found"},
        {"bad_colour", "broken_color.json", "expected a colour"},
        {"top_is_array", "broken_top_array.json", "expected a JSON object at the top"},
        {"no_such_file", "no_such_file.json", "cannot be opened"},
        {"count_beyond_int", "broken_huge_count.json", "\"vertexCount\" is out of range"},
        {"bone_beyond_int", "broken_weighted_bone.json", "a weighted vertex's bone is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonLoadResult r = SkeletonJson::ReadFile(Fixture(c.file));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.data, nullptr);
        EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(SkeletonJson, ColoursAreEightOrSixHexDigitsWithoutAHash) {
    struct ColourCase {
        const char* text;
        bool reads;
        Color color;
    };
    const ColourCase cases[] = {
        {"80Ff0040", true, Color(128 / 255.0f, 1, 0, 64 / 255.0f)},
        {"0a141e", true, Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1)},
        {"#80ff0040", false, {}},
        {"fff", false, {}},
        {"ff00zz", false, {}},
        {"orange", false, {}},  // a colour name of the right length
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text =
            R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": ")" +
            std::string(c.text) + R"(" } ] })";
        SkeletonLoadResult r = SkeletonJson::ReadText(text, "colour.json");
        ASSERT_EQ(static_cast<bool>(r), c.reads) << r.error;
        if (c.reads) {
            EXPECT_EQ(r.data->slots[0].color, c.color);
        } else {
            EXPECT_NE(r.error.find("slot \"s\": expected a colour"), std::string::npos) << r.error;
        }
    }
}

TEST(SkeletonJson, SkipsKeysItDoesNotKnow) {
    const char* text = R"({
        "skeleton": { "spine": "4.2.11", "images": "./images/", "fps": 30 },
        "bones": [ { "name": "root", "color": "9b9b9bff", "icon": "x" } ],
        "slots": [ { "name": "s", "bone": "root", "dark": "000000", "sparkle": true } ],
        "ik": [ { "name": "leg_ik", "bones": [ "root" ] } ],
        "weather": { "rain": 3 },
        "animations": { "a": { "bones": { "root": { "wiggle": [ { "time": 0.7 } ] } }, "mood": 1 } }
    })";
    SkeletonLoadResult r = SkeletonJson::ReadText(text, "inline.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.data->bones.size(), 1u);
    // An unknown bone timeline is not played, but its keys still make the animation last.
    EXPECT_FLOAT_EQ(r.data->FindAnimation("a")->duration, 0.7f);
}

TEST(SkeletonJson, ScaleAppliesToLengthsAndPositionsOnly) {
    const char* text = R"({
        "bones": [ { "name": "root", "x": 100, "y": -50, "rotation": 30, "scaleX": 2, "length": 200 } ],
        "slots": [ { "name": "s", "bone": "root", "attachment": "r" } ],
        "skins": [ { "name": "default", "attachments": { "s": { "r": { "x": 10, "width": 64, "height": 32, "rotation": 45 } } } } ],
        "animations": { "move": { "bones": { "root": {
            "translate": [ { "x": 100, "curve": [ 0.3, 100, 0.6, 200, 0, 0, 1, 0 ] }, { "time": 1, "x": 200 } ],
            "rotate": [ { "value": 90 } ] } } } }
    })";
    SkeletonLoadResult r = SkeletonJson::ReadText(text, "scaled.json", 0.01f);
    ASSERT_TRUE(r) << r.error;
    const BoneData& b = r.data->bones[0];
    EXPECT_FLOAT_EQ(b.x, 1.0f);
    EXPECT_FLOAT_EQ(b.y, -0.5f);
    EXPECT_FLOAT_EQ(b.length, 2.0f);
    EXPECT_FLOAT_EQ(b.rotation, 30.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 2.0f);
    const AttachmentData* att = r.data->defaultSkin->Find(0, "r");
    EXPECT_FLOAT_EQ(att->x, 0.1f);
    EXPECT_FLOAT_EQ(att->width, 0.64f);
    EXPECT_FLOAT_EQ(att->rotation, 45.0f);
    const Animation* move = r.data->FindAnimation("move");
    ASSERT_EQ(move->boneTimelines.size(), 2u);
    const CurveTimeline& translate = move->boneTimelines[0].curve;
    EXPECT_FLOAT_EQ(translate.values[0], 1.0f);
    EXPECT_FLOAT_EQ(translate.values[2], 2.0f);
    // Absolute Bézier handles are values too: scaled alike, times untouched.
    EXPECT_FLOAT_EQ(translate.beziers[1], 1.0f);
    EXPECT_FLOAT_EQ(translate.beziers[3], 2.0f);
    EXPECT_FLOAT_EQ(translate.beziers[2], 0.6f);
    EXPECT_FLOAT_EQ(move->boneTimelines[1].curve.values[0], 90.0f);
}

struct DrawOrderOffsetsMoveSlotsAndKeepTheRestInOrderCase {
    const char* name;
    const char* offsets;
    std::vector<int> order;  // empty: a load error
    friend void PrintTo(const DrawOrderOffsetsMoveSlotsAndKeepTheRestInOrderCase& c, std::ostream* os) {
        *os << c.name;
    }
};

TEST(SkeletonJson, DrawOrderOffsetsMoveSlotsAndKeepTheRestInOrder) {
    const DrawOrderOffsetsMoveSlotsAndKeepTheRestInOrderCase cases[] = {
        {"first_to_back", R"([ { "slot": "a", "offset": 3 } ])", {1, 2, 3, 0}},
        {"last_to_front", R"([ { "slot": "d", "offset": -3 } ])", {3, 0, 1, 2}},
        {"two_moves", R"([ { "slot": "a", "offset": 1 }, { "slot": "c", "offset": 1 } ])", {1, 0, 3, 2}},
        {"no_offsets", "[]", {0, 1, 2, 3}},
        {"past_the_end", R"([ { "slot": "c", "offset": 2 } ])", {}},
        {"unknown_slot", R"([ { "slot": "z", "offset": 1 } ])", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(R"({ "bones": [ { "name": "root" } ], "slots": [)") +
                                 R"({ "name": "a", "bone": "root" }, { "name": "b", "bone": "root" },)" +
                                 R"({ "name": "c", "bone": "root" }, { "name": "d", "bone": "root" } ],)" +
                                 R"("animations": { "shuffle": { "drawOrder": [ { "time": 0.5, "offsets": )" +
                                 c.offsets + " } ] } } }";
        SkeletonLoadResult r = SkeletonJson::ReadText(text, "order.json");
        if (c.order.empty()) {
            EXPECT_FALSE(r);
            EXPECT_NE(r.error.find("drawOrder"), std::string::npos) << r.error;
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        const Animation* a = r.data->FindAnimation("shuffle");
        ASSERT_EQ(a->drawOrderTimelines.size(), 1u);
        EXPECT_EQ(a->drawOrderTimelines[0].orders[0], c.order);
        EXPECT_FLOAT_EQ(a->duration, 0.5f);
    }
}

TEST(SkeletonJson, KeysOutOfTimeOrderAreAnError) {
    const char* text = R"({ "bones": [ { "name": "root" } ],
        "animations": { "a": { "bones": { "root": { "rotate": [ { "time": 0.5 }, { "time": 0.2 } ] } } } } })";
    SkeletonLoadResult r = SkeletonJson::ReadText(text, "order.json");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("animation \"a\", bone \"root\", rotate key 1: key times go backwards"), std::string::npos)
        << r.error;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BadTextCase {
    const char* name;
    std::string text;
    const char* says;
    friend void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.name; }
};

TEST(SkeletonJson, NumbersOutOfRangeAndMalformedTextAreLoadErrorsOfTheFile) {
    std::string home = ReadWhole(std::string(HOSPITAL_ASSETS_DIR) + "/CommonScene/home_spine/home_SkeletonData.json");
    ASSERT_TRUE(SkeletonJson::ReadText(home, "home.json")) << "the untouched file loads";
    const std::string homeHuge = std::string(home).replace(home.find("\"y\": -40"), 9, "\"y\": 1e999");
    const std::string homeFloatHuge = std::string(home).replace(home.find("\"y\": -40"), 9, "\"y\": 4e38");
    const BadTextCase cases[] = {
        {"eleven_bytes", R"({"x":1e999})", "not valid JSON (number 1e999 out of range at line 1, column 6)"},
        {"inside_the_home_skeleton", homeHuge, "not valid JSON (number 1e999 out of range"},
        {"beyond_a_float", homeFloatHuge, "bone \"ambulance\": \"y\" is out of range"},
        {"curve_handle_beyond_a_float",
         R"({ "bones": [ { "name": "b" } ], "animations": { "a": { "bones": { "b": { "rotate": [
            { "curve": [ 0.1, -1e300, 0.2, 0 ] }, { "time": 1 } ] } } } } })",
         "rotate key 0: \"curve\" is out of range"},
        {"nested_without_end", std::string(200000, '['), "not valid JSON (nested deeper than"},
        {"cut_short", home.substr(0, home.size() / 2), "not valid JSON"},
        {"not_utf8_name", "{ \"bones\": [ { \"name\": \"\xFF\" } ] }", "not valid JSON (a string that is not UTF-8"},
        {"nothing", "", "not valid JSON"},
    };
    for (const BadTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SkeletonLoadResult r = SkeletonJson::ReadText(c.text, "bad.json");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind("Skeleton file \"bad.json\": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(SkeletonJson, HundredThousandBonesLoadWithEveryNameResolved) {
    // Every bone, slot and timeline names another by name; lookups that scan would make this
    // take minutes.
    constexpr int COUNT = 100000;
    std::string text = R"({ "bones": [ { "name": "b0" })";
    for (int i = 1; i < COUNT; ++i)
        text += R"(, { "name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i / 2) + R"(" })";
    text += R"( ], "slots": [ )";
    for (int i = 0; i < COUNT; ++i)
        text += std::string(i ? ", " : "") + R"({ "name": "s)" + std::to_string(i) + R"(", "bone": "b)" +
                std::to_string(COUNT - 1 - i) + R"(" })";
    text += R"( ], "skins": [ { "name": "default", "attachments": { "s99999": { "pic": {} } } } ],)";
    text += R"( "animations": { "a": { "bones": { "b99998": { "rotate": [ { "time": 2 } ] } },)";
    text += R"( "slots": { "s5": { "attachment": [ { "name": "pic" } ] } } } } })";
    const SkeletonLoadResult r = SkeletonJson::ReadText(text, "big.json");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.data->bones.size(), static_cast<size_t>(COUNT));
    EXPECT_EQ(r.data->bones[99999].parent, 49999);
    EXPECT_EQ(r.data->bones[12345].parent, 6172);
    ASSERT_EQ(r.data->slots.size(), static_cast<size_t>(COUNT));
    EXPECT_EQ(r.data->slots[0].bone, COUNT - 1);
    EXPECT_EQ(r.data->slots[99999].bone, 0);
    EXPECT_NE(r.data->defaultSkin->Find(99999, "pic"), nullptr);
    const Animation* a = r.data->FindAnimation("a");
    ASSERT_EQ(a->boneTimelines.size(), 1u);
    EXPECT_EQ(a->boneTimelines[0].bone, 99998);
    EXPECT_EQ(a->attachmentTimelines[0].slot, 5);
    EXPECT_FLOAT_EQ(a->duration, 2.0f);
    // Names still have to be unique, however many there are.
    text.replace(text.find(R"("name": "b77")"), 13, R"("name": "b76")");
    const SkeletonLoadResult twice = SkeletonJson::ReadText(text, "big.json");
    EXPECT_NE(twice.error.find("bone \"b76\": a second bone with this name"), std::string::npos) << twice.error;
}

struct ConstraintCase {
    const char* name;
    const char* constraints;  // top-level members of the file
    const char* listed;       // what the data and the warning name; empty: no warning
    friend void PrintTo(const ConstraintCase& c, std::ostream* os) { *os << c.name; }
};

TEST(SkeletonJson, ConstraintsTheRuntimeDoesNotApplyAreNamedInOneWarning) {
    const ConstraintCase cases[] = {
        {"none", "", ""},
        {"empty_lists", R"("ik": [], "physics": [],)", ""},
        {"one_ik", R"("ik": [ { "name": "leg", "bones": [ "root" ] } ],)", R"(ik "leg")"},
        {"every_kind",
         R"("physics": [ { "name": "hair" }, { "name": "tail" } ], "path": [ { "name": "rope" } ],
            "transform": [ { "name": "pin" } ], "ik": [ { "name": "aim" } ],)",
         R"(ik "aim"; transform "pin"; path "rope"; physics "hair", "tail")"},
        {"unnamed", R"("transform": [ { "bones": [] } ],)", "transform (unnamed)"},
    };
    for (const ConstraintCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        Debug::SetSink([&](ELogType type, std::string_view text) {
            if (type == ELogType::Warning) warnings.emplace_back(text);
        });
        const std::string text =
            std::string("{ ") + c.constraints + R"( "bones": [ { "name": "root" } ], "slots": [] })";
        const SkeletonLoadResult r = SkeletonJson::ReadText(text, "rig.json");
        Debug::SetSink(nullptr);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.data->unappliedConstraints, c.listed);
        if (std::string(c.listed).empty()) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("Skeleton file \"rig.json\": constraints are not applied, so poses can "
                                           "differ from the export's (") +
                                   c.listed + ")");
    }
}

}  // namespace
}  // namespace Engine
