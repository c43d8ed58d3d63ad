// The screens as a child sees them: offscreen pictures of the start-up scenes and the modules'
// samples drawn by the program, probed for the colours of the glyphs a child recognises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "app/ProgramRun.h"
#include "engine/math/Color32.h"
#include "shell/server/ServiceTest.h"

namespace {

using Tovix::Module::Server::Testing::Standin;
using Tovix::Module::Server::Testing::TempPath;

using App::Testing::Area;

struct PictureCase {
    const char* name;
    const char* scene;
    double seconds;
    bool withService;
    const char* glyph;  // what the child sees there
    Area area;
    Engine::Color32 colour;  // a colour of that glyph, and of nothing else there
    int pixels;              // at least this many of that colour
    // The player's touches, from the game's own scripts (none: no touches).
    const char* input = nullptr;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

const PictureCase kPictures[] = {
    {"Splash", "1.Splash", 1.0, true, "the hospital's red cross", {560, 160, 720, 330}, {221, 12, 38, 255}, 400},
    {"PrivacyPolicy", "2.PrivacyPolicy", 1.0, true, "the padlock", {410, 140, 490, 220}, {226, 166, 16, 255}, 300},
    {"HomeAmbulance", "3.Home", 1.0, true, "the ambulance's red stripe", {540, 330, 750, 375}, {215, 6, 23, 255}, 800},
    {"HomeCross", "3.Home", 1.0, true, "the white badge of the cross", {670, 290, 730, 350}, {255, 255, 255, 255}, 300},
    {"HomeMoreApps",
     "3.Home",
     1.0,
     true,
     "the phone of the more-apps button",
     {60, 625, 130, 695},
     {0, 0, 0, 255},
     200},
    {"ModuleSampleHandsGuide",
     "ModuleSample_HandsGuide",
     2.0,
     false,
     "a pointing hand",
     {560, 150, 740, 300},
     {240, 171, 31, 255},
     150},
    {"ModuleSampleInput",
     "ModuleSample_Input",
     1.0,
     false,
     "the sick patient's face",
     {890, 210, 1090, 410},
     {220, 193, 42, 255},
     400},
    {"ModuleSamplePopupTour",
     "ModuleSample_PopupTour",
     1.0,
     false,
     "the signal bars",
     {590, 213, 690, 313},
     {255, 152, 0, 255},
     1500},
    {"ModuleSampleResolution",
     "ModuleSample_Resolution",
     1.0,
     false,
     "the pins",
     {560, 20, 720, 100},
     {244, 67, 54, 255},
     300},
    // The showcase opens with fades; by twelve seconds the ward is back.
    {"ModuleSampleScreenEffect",
     "ModuleSample_ScreenEffect",
     12.0,
     false,
     "the bed's blanket",
     {820, 420, 1070, 560},
     {28, 141, 215, 255},
     3000},
    // The stage framework's sample: the doctor's hand has brought the thermometer, which it holds at
    // its grip (370, 435), with the patient beside it.
    {"StageSampleHand",
     "StageSample",
     2.4,
     false,
     "the doctor's hand",
     {280, 500, 440, 650},
     {255, 202, 40, 255},
     6000},
    {"StageSampleToolInHand",
     "StageSample",
     2.4,
     false,
     "the thermometer's bulb at the hand's grip",
     {345, 440, 395, 495},
     {231, 82, 60, 255},
     300},
    {"StageSamplePatient",
     "StageSample",
     2.4,
     false,
     "the patient's hair",
     {860, 150, 1060, 340},
     {93, 64, 54, 255},
     6000},
    // The cure-scene template's opening: the doctor at the desk listens to the patient, whose
    // speech bubble shows what is wrong.
    {"CureTemplateDoctor",
     "CureTemplate",
     2.0,
     false,
     "the doctor's face behind the desk",
     {1040, 190, 1160, 300},
     {255, 202, 40, 255},
     2000},
    {"CureTemplatePatient",
     "CureTemplate",
     2.0,
     false,
     "the patient's pink dress",
     {220, 500, 370, 630},
     {236, 64, 122, 255},
     8000},
    {"CureTemplateBubble",
     "CureTemplate",
     2.0,
     false,
     "the outline of the patient's speech bubble",
     {400, 90, 640, 330},
     {8, 8, 8, 255},
     4000},
    // Later it shows the loading character on the overlay canvas.
    {"ModuleSampleScreenEffectLoadingCharacter",
     "ModuleSample_ScreenEffect",
     19.0,
     false,
     "the character's smiling face",
     {560, 160, 720, 320},
     {253, 216, 53, 255},
     2000},
    // Pictures the service sends are drawn in their own colours, not tinted by the colour the
    // popup shows while none has come.
    {"HomeEventPicture",
     "0.Logo",
     9.3,
     true,
     "the event's picture",
     {400, 250, 880, 500},
     {255, 200, 220, 255},
     100000,
     "road/first_run.input"},
    {"HomePromotionPicture",
     "0.Logo",
     10.5,
     true,
     "the promoted app's picture",
     {400, 250, 880, 500},
     {200, 230, 255, 255},
     100000,
     "road/first_run.input"},
    // The virus cure by its own script: the microscope's picture on the screen is what its own
    // camera sees of the dish, and the monitor's close-up shows the viruses to burn.
    {"VirusMicroscopeDish",
     "103.Virus",
     53.0,
     false,
     "the dish's yellow sample under the lens",
     {380, 100, 900, 620},
     {234, 214, 139, 255},
     5000,
     "road/virus.input"},
    {"VirusCloseUpViruses",
     "103.Virus",
     64.0,
     false,
     "the purple viruses in the monitor's close-up",
     {740, 55, 1190, 305},
     {181, 116, 195, 255},
     2000,
     "road/virus.input"},
};

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, ShowTheGlyphsAChildRecognises) {
    const PictureCase& c = GetParam();
    std::unique_ptr<Standin> service;
    std::string arguments = "--language english --settings " + TempPath("settings") + ".db --device-store " +
                            TempPath("packs") + " --scene " + c.scene + " --seconds " + std::to_string(c.seconds);
    if (c.withService) {
        service = std::make_unique<Standin>();
        ASSERT_TRUE(service->Started()) << service->StartOutput();
        arguments += " --service " + service->Base();
    }
    if (c.input) arguments += std::string(" --input ") + HOSPITAL_ASSETS_DIR + "/" + c.input;
    const auto shot = App::Testing::CountInScreenshot(TempPath("screen") + ".png", arguments, c.area, c.colour);
    ASSERT_EQ(shot.run.status, 0) << shot.run.out;
    ASSERT_GE(shot.found, 0) << shot.error;
    EXPECT_GE(shot.found, c.pixels) << c.glyph << ": " << shot.found << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Screens, Pictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
