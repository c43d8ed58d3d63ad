// Every doctor and patient on one screen, as the program draws the figures' sample scene offscreen:
// each figure's glyph and clothes where it stands, the same figure above (as the openings show it)
// and below (as the endings do), and a face that changes from one to the other.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRun.h"
#include "engine/assets/Resources.h"
#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"
#include "shell/server/ServiceTest.h"

namespace {

using App::Testing::Area;
using App::Testing::CountNear;
using Tovix::Module::Server::Testing::TempPath;
using Json = nlohmann::json;

// The design screen shows 12.8 x 7.2 world units on 1280 x 720 pixels, the origin in its middle.
constexpr double PIXELS_PER_UNIT = 100;

Json ReadAsset(const std::string& path) {
    return Json::parse(Engine::ReadWholeFile(std::string(HOSPITAL_ASSETS_DIR) + "/" + path).value_or(""), nullptr,
                       false, true);
}

// Where a bone's origin sits at set-up above the figure's feet (the body's bones stand upright).
double SetupHeight(const Json& skeleton, const std::string& bone) {
    for (const Json& b : skeleton["bones"])
        if (b.value("name", "") == bone)
            return b.value("y", 0.0) + (b.contains("parent") ? SetupHeight(skeleton, b["parent"]) : 0.0);
    return 0;
}

struct Placed {
    double x = 0, y = 0, scale = 1;
    double head = 0, body = 0;  // heights of the head's and the body's looks above the feet
};

// The sample's figure objects by name ("rou_before", "rou_after"), from the scene file.
std::map<std::string, Placed> SampleFigures() {
    std::map<std::string, Placed> out;
    const Json scene = ReadAsset("Scenes/FigureSample.scene.json");
    for (const Json& object : scene["objects"]) {
        if (!object.contains("components") || object["components"][0]["type"] != "SkeletonAnimation") continue;
        const Json skeleton =
            ReadAsset(object["components"][0]["fields"]["skeletonDataAsset"].get<std::string>() + ".json");
        const Json& skin = skeleton["skins"][0]["attachments"];
        Placed p;
        p.x = object["transform"]["position"][0];
        p.y = object["transform"]["position"][1];
        p.scale = object["transform"].value("scale", 1.0);
        p.head = SetupHeight(skeleton, "head") + skin["head"]["head"].value("y", 0.0);
        p.body = SetupHeight(skeleton, "body") + skin["body"]["body"].value("y", 0.0);
        out[object["name"]] = p;
    }
    return out;
}

// A box of `half` x `up`..`down` pixels around a height above the figure's feet.
Area Around(const Placed& p, double height, int half, int up, int down) {
    const int x = static_cast<int>(std::lround(640 + p.x * PIXELS_PER_UNIT));
    const int y = static_cast<int>(std::lround(360 - (p.y + height * p.scale) * PIXELS_PER_UNIT));
    return {x - half, y - up, x + half, y + down};
}

struct FigureCase {
    const char* name;
    const char* looks;        // what a child tells the figure by
    Engine::Color32 own;      // a colour of the figure's glyph (its hair, beard or hood)
    Engine::Color32 clothes;  // its shirt or coat
    Engine::Color32 cured;    // a colour of the face it shows below and not above
};

constexpr Engine::Color32 BROWN_HAIR{104, 72, 61, 255};
constexpr Engine::Color32 SMILES_CHEEKS{244, 168, 71, 255};  // the cured face's rosy cheeks
constexpr Engine::Color32 GRIN{69, 46, 16, 255};             // a pleased doctor's open mouth
constexpr Engine::Color32 COAT{255, 255, 255, 255};

const FigureCase kFigures[] = {
    {"pemo", "the doctor with short hair", BROWN_HAIR, COAT, GRIN},
    {"rask", "the doctor with long hair", BROWN_HAIR, COAT, GRIN},
    {"rou", "the child in green", BROWN_HAIR, {67, 160, 71, 255}, SMILES_CHEEKS},
    {"bell", "the girl with pigtails", BROWN_HAIR, {236, 64, 122, 255}, SMILES_CHEEKS},
    {"tom", "the boy in blue", BROWN_HAIR, {30, 136, 229, 255}, SMILES_CHEEKS},
    {"jackjack", "the baby with a curl", BROWN_HAIR, {255, 183, 77, 255}, SMILES_CHEEKS},
    {"elon", "the blond one", {255, 237, 86, 255}, {0, 137, 123, 255}, SMILES_CHEEKS},
    {"donna", "the woman with red hair", {236, 85, 11, 255}, {142, 36, 170, 255}, SMILES_CHEEKS},
    {"lala_small", "the girl with dark curls", {81, 62, 52, 255}, {229, 57, 53, 255}, {193, 94, 24, 255}},
    {"bob", "the bearded man", BROWN_HAIR, {141, 110, 99, 255}, SMILES_CHEEKS},
    {"martha", "the grandmother", {180, 180, 180, 255}, {149, 117, 205, 255}, SMILES_CHEEKS},
    {"sean", "the man with curly hair", BROWN_HAIR, {57, 73, 171, 255}, SMILES_CHEEKS},
    {"nico", "the one with red hair", {236, 85, 11, 255}, {192, 202, 51, 255}, SMILES_CHEEKS},
    {"jackson", "the grandfather", {210, 210, 210, 255}, {120, 144, 156, 255}, SMILES_CHEEKS},
    {"black", "the ninja", {57, 57, 57, 255}, {33, 33, 33, 255}, SMILES_CHEEKS},
};

TEST(FigureSample, ShowsEveryFigureAboveAndBelowWithAFaceThatChanges) {
    const std::string picture = TempPath("figures") + ".png";
    const App::Testing::ProgramRun run =
        App::Testing::RunProgram("--screenshot " + picture + " --scene FigureSample --seconds 1 --language english " +
                                 "--settings " + TempPath("settings") + ".db --device-store " + TempPath("packs"));
    ASSERT_EQ(run.status, 0) << run.out;
    std::string error;
    const auto image = Engine::SdlImage::LoadPng(picture, &error);
    ASSERT_TRUE(image) << error;
    const std::map<std::string, Placed> figures = SampleFigures();
    EXPECT_EQ(figures.size(), 2 * std::size(kFigures)) << "every figure, above and below";

    for (const FigureCase& c : kFigures) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.looks);
        const auto above = figures.find(std::string(c.name) + "_before");
        const auto below = figures.find(std::string(c.name) + "_after");
        ASSERT_TRUE(above != figures.end() && below != figures.end());
        int cured[2] = {0, 0};
        for (const Placed* p : {&above->second, &below->second}) {
            const bool after = p == &below->second;
            SCOPED_TRACE(after ? "below" : "above");
            // The glyph's hair, beard or hood around the face that covers its own, and the clothes.
            const int own = CountNear(*image, Around(*p, p->head, 36, 42, 10), c.own);
            const int clothes = CountNear(*image, Around(*p, p->body, 18, 18, 18), c.clothes, 12);
            EXPECT_GE(own, 150) << own << " pixels of its glyph";
            EXPECT_GE(clothes, 400) << clothes << " pixels of its clothes";
            cured[after] = CountNear(*image, Around(*p, p->head, 18, 12, 18), c.cured);
        }
        EXPECT_GE(cured[1], 60) << "cured below: " << cured[1] << " pixels of the cured face";
        EXPECT_LE(cured[0] * 2, cured[1]) << "not yet cured above: " << cured[0] << " pixels of the cured face";
    }
}

}  // namespace
