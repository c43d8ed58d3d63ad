// The info panel's texts: blocks one empty line apart, a title, then each group of settings.

#include "devtools/particle_preview/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bold lines in order: the title (and a note), then the headings.
std::vector<std::string> BoldLines(const std::string& text) {
    // Takes the words after each "<b>" up to the next '<', so a heading that itself held a '<'
    // would come back cut short. Closing tags don't match the search, because of their slash.
    std::vector<std::string> out;
    for (size_t at = text.find("<b>"); at != std::string::npos; at = text.find("<b>", at + 3)) {
        size_t from = at + 3;
        // The red title has a colour tag between "<b>" and its words: in
        // "<b><color=#ff0000ff>STEAM" the start moves past the tag's '>' to the S. A title made by
        // Plain has no such tag and is read as it is.
        if (text.compare(from, 7, "<color=") == 0) from = text.find('>', from) + 1;
        out.push_back(text.substr(from, text.find('<', from) - from));
    }
    return out;
}

// One text is compared character for character, which fixes the tags, dashes and spacing that the
// later tests check only in pieces. This is also why Steam is absent from the table in the next
// test.
TEST(Constants, TheSteamTextReadsAsTheDesignersWroteIt) {
    EXPECT_EQ(Constants::MINI_INFO[10],
              "<size=20><b><color=#ff0000ff>STEAM</color></b></size>\n\n"
              "<size=18><b>default</b></size>\n\n"
              "- Duration\n- Start Lifetime\n- Start Speed\n- Max Particle\n\n"
              "<size=18><b>Emission</b></size>\n\n"
              "- Rate Over Time\n\n"
              "<size=18><b>Shape</b></size>\n\n"
              "- Radius");
}

// Whole lists are compared, so a group that is missing, added or moved fails. The settings under
// each heading are not looked at here.
TEST(Constants, EveryTextNamesItsPresetAndItsGroupsInOrder) {
    using Lines = std::vector<std::string>;
    // The text is held by reference, which is sound because the arrays last as long as the
    // program.
    struct Case {
        const char* name;
        const std::string& text;
        Lines bold;
    } cases[] = {
        {"FlyDown", Constants::MINI_INFO[0], {"FLY DOWN", "default", "Emission", "Shape", "Noise"}},
        {"FlyUp", Constants::MINI_INFO[1], {"FLY UP", "default", "Emission", "Shape", "Noise"}},
        {"Follow", Constants::MINI_INFO[2], {"FOLLOW", "default", "Emission", "Shape"}},
        {"Pattern", Constants::MINI_INFO[3], {"PATTERN", "default", "Emission", "Shape"}},
        {"Sparkle", Constants::MINI_INFO[4], {"SPARKLE", "default", "Emission", "Shape"}},
        {"Splash", Constants::MINI_INFO[5], {"Splash", "default", "Emission", "Shape", "Force Over Lifetime"}},
        {"SpreadBurst",
         Constants::MINI_INFO[6],
         {"SPREAD BURST", "default", "Emission", "Shape", "Velocity over Lifetime", "Force over Lifetime"}},
        {"SpreadSpin", Constants::MINI_INFO[7], {"SPREAD SPIN", "default", "Emission", "Shape"}},
        {"SpreadLight",
         Constants::MINI_INFO[8],
         {"SPREAD Light", "Star Effect", "default", "Emission", "Shape", "Sub Emitters"}},
        {"Round", Constants::MINI_INFO[9], {"Round Effect", "default", "Emission", "Shape"}},
        {"Tail", Constants::MINI_INFO[11], {"TAIL", "default", "Emission", "Shape", "Noise"}},
        {"Center",
         Constants::FULL_IFNO[0],
         {"CENTER", "(2개 연출 모두 동일합니다.))", "default", "Emission", "Shape", "Velocity over Lifetime"}},
        {"FanFare",
         Constants::FULL_IFNO[1],
         {"FAN FARE", "(2개 연출 모두 동일합니다.))", "default", "Emission", "Shape"}},
        {"Flutter", Constants::FULL_IFNO[2], {"FLUTTER", "default", "Emission", "Shape", "Noise"}},
        {"Pop",
         Constants::FULL_IFNO[3],
         {"POP", "(2개 연출 모두 동일합니다.))", "default", "Emission", "Shape", "Force over LifeTime"}},
        {"TopUnder",
         Constants::FULL_IFNO[4],
         {"TOP UNDER", "(3개 연출 모두 동일합니다.))", "default", "Emission", "Shape"}},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining presets be checked after a failure, and the
        // name tells which one broke.
        EXPECT_EQ(BoldLines(c.text), c.bold) << c.name;
        // Three newlines in a row would mean an empty block, or an item ending in a newline with
        // another block after it. SpreadLight passes because its closing newline is the last
        // character.
        EXPECT_EQ(c.text.find("\n\n\n"), std::string::npos) << c.name << ": one empty line between blocks";
    }
}

// Checks the entries that depart from the defaults, by looking for a short piece of each text.
TEST(Constants, SizesAndDeeperSettingsStandWhereTheyShould) {
    struct Case {
        const char* name;
        const std::string& text;
        // The newlines at the start of some pieces matter: "\n\n - X" shows that the extra space
        // opens the list block, while "\n\n- Strength" would not be found if Flutter's noise were
        // deeper.
        const char* part;
    } cases[] = {
        {"RoundTitleHasNoColour", Constants::MINI_INFO[9], "<size=19><b>Round Effect</b></size>\n\n"},
        {"SplashDefaultSmaller", Constants::MINI_INFO[5], "<size=15><b>default</b></size>"},
        {"SplashForceDeeper", Constants::MINI_INFO[5], "\n\n - X 값 ( 8 ~ -8 )"},
        {"NoiseDeeper", Constants::MINI_INFO[0], "<size=18><b>Noise</b></size>\n\n - Strength"},
        {"SpinStartSpeedGoesOn", Constants::MINI_INFO[7],
         "- Start Speed \n( + 값은 바깥으로, - 값은 안쪽으로 움직임)\n- Simulation Speed"},
        {"StarNote", Constants::MINI_INFO[8], "</size>\n\n<size=19><b>Star Effect</b></size>\n\n<size=18><b>default"},
        {"SubEmittersOnThreeLines", Constants::MINI_INFO[8],
         "<size=15><b>Sub Emitters</b></size>\n\n - 이곳에 원형 파티클이\n제대로 설정되어 있어야\n동시에 원하는 위치에 "
         "연출 가능\n"},
        {"TailEmissionSmaller", Constants::MINI_INFO[11], "<size=15><b>Emission</b></size>"},
        {"CenterCurve", Constants::FULL_IFNO[0],
         " - Y 곡선 참조\n( 속도가 없다가 -> 중간지점 최대 -> 다시 속도 감소 )"},
        {"PopNoteSmall", Constants::FULL_IFNO[3], "<size=12><b>(2개 연출 모두 동일합니다.))</b></size>"},
        {"FlutterNoiseNotDeeper", Constants::FULL_IFNO[2], "\n\n- Strength\n- Frequency"},
    };
    // The whole text is printed on failure, since a missing piece alone wouldn't show what stands
    // in its place.
    for (const Case& c : cases) EXPECT_NE(c.text.find(c.part), std::string::npos) << c.name << ":\n" << c.text;
    // Text() adds nothing after the last block, so the item's own newline must survive as the
    // final character.
    EXPECT_EQ(Constants::MINI_INFO[8].back(), '\n') << "the sub emitters' lines end with an empty one";
}

}  // namespace
