/*
 * Builds the preview panel's rich-text descriptions, one string for each preset, when the program
 * starts. Each entry begins as a temporary Info, which collects finished blocks through chained
 * calls and is turned into one string by Text(). Blank lines are added only at that last step, so
 * the calls before it deal in whole blocks and never in spacing. The strings are filled by running
 * code, so a static initialiser in another source file can't count on them being ready.
 */
#include "devtools/particle_preview/Constants.h"

#include <initializer_list>
#include <vector>

namespace {

// An info text is a row of blocks with one empty line between them: a red title, then headings
// of the setting groups, each followed by a list of the settings, one "- " line each; settings
// tuned further in (the sub-settings) stand one space deeper.
class Info {
public:
    // The title is always the first block, so _blocks is never empty; Plain and Text rely on that.
    explicit Info(const std::string& title) {
        _blocks.push_back("<size=20><b><color=#ff0000ff>" + title + "</color></b></size>");
    }
    // For a title that brings its own size and tags. The constructor's red block is made with an
    // empty title and then replaced whole, so nothing of it reaches the text.
    static Info Plain(const std::string& titleBlock) {
        Info info("");
        info._blocks.front() = titleBlock;
        return info;
    }
    // A bold line of its own, as a heading.
    Info& Note(const std::string& text, int size) {
        // Returning the object lets calls chain on the temporary, which lives until the end of the
        // whole expression; Text() hands back a string of its own, so nothing outlives it.
        _blocks.push_back(Bold(text, size));
        return *this;
    }
    // Adds two blocks, heading and list, so a blank line falls between them too. The size applies
    // to the heading alone and deeper to the list alone. An empty item list would still add an
    // empty block, leaving four newlines in a row before any next block.
    Info& Section(const std::string& heading, std::initializer_list<std::string> items, int size = 18,
                  bool deeper = false) {
        _blocks.push_back(Bold(heading, size));
        std::string list;
        // The newline goes before each item but the first: {"Radius", "Arc"} gives "- Radius\n-
        // Arc", and a deeper {"Strength"} gives " - Strength". An item holding its own newline
        // goes on without a second dash.
        for (const std::string& item : items)
            list += (list.empty() ? "" : "\n") + std::string(deeper ? " - " : "- ") + item;
        _blocks.push_back(list);
        return *this;
    }
    std::string Text() const {
        std::string text;
        // An empty text marks the first block, so the separator stands between blocks and never at
        // either end.
        for (const std::string& block : _blocks) text += (text.empty() ? "" : "\n\n") + block;
        return text;
    }

private:
    // Bold("Shape", 18) gives "<size=18><b>Shape</b></size>". The red title is put together
    // separately because its colour tag sits inside the bold one.
    static std::string Bold(const std::string& text, int size) {
        return "<size=" + std::to_string(size) + "><b>" + text + "</b></size>";
    }
    std::vector<std::string> _blocks;
};

// Names the bare flag at the call. It is the last argument, so a deeper section has to spell out
// its size even when that is the default 18.
constexpr bool DEEPER = true;

}  // namespace

// Entries are found by position, so a new one in the middle shifts all those after it. One too few
// would still compile and leave an empty string at the end. The Sub Emitters item ends in a
// newline, which works because it closes its text; a section after it would be set off by three
// newlines instead of two.
const std::array<std::string, 12> Constants::MINI_INFO = {
    Info("FLY DOWN")
        .Section("default", {"Start Size", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Section("Noise", {"Strength"}, 18, DEEPER)
        .Text(),
    Info("FLY UP")
        .Section("default", {"Start Size", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Section("Noise", {"Strength"}, 18, DEEPER)
        .Text(),
    Info("FOLLOW")
        .Section("default", {"Duration", "Start Lifetime", "Start Size", "Simulation Space ( World )", "Max Particles"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius", "Arc"})
        .Text(),
    Info("PATTERN")
        .Section("default", {"Duration", "Start LifeTime", "Start Size", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Text(),
    Info("SPARKLE")
        .Section("default", {"Duration", "Start Lifetime", "Start Speed"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius", "Scale ( x, y )"})
        .Text(),
    Info("Splash")
        .Section("default", {"Duration", "Start Lifetime", "Max Particle", "Max Particle"}, 15)
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Angle ( 위쪽 가로 길이 )", "Radius ( 아래 가로 길이 )"})
        .Section("Force Over Lifetime", {"X 값 ( 8 ~ -8 )"}, 18, DEEPER)
        .Text(),
    Info("SPREAD BURST")
        .Section("default", {"Duration", "Start LifeTime", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius", "Arc"})
        .Section("Velocity over Lifetime", {"Speed Modifier"}, 18, DEEPER)
        .Section("Force over Lifetime", {"X", "Y"}, 18, DEEPER)
        .Text(),
    Info("SPREAD SPIN")
        .Section("default", {"Duration", "Start Speed \n( + 값은 바깥으로, - 값은 안쪽으로 움직임)", "Simulation Speed",
                             "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Text(),
    Info("SPREAD Light")
        .Note("Star Effect", 19)
        .Section("default", {"Duration", "Start Lifetime", "Start Speed", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Section("Sub Emitters", {"이곳에 원형 파티클이\n제대로 설정되어 있어야\n동시에 원하는 위치에 연출 가능\n"}, 15,
                 DEEPER)
        .Text(),
    Info::Plain("<size=19><b>Round Effect</b></size>")
        .Section("default", {"Duration", "Start Lifetime", "Start Size", "Max Particle"})
        .Section("Emission", {"Bursts"})
        .Section("Shape", {"Radius"})
        .Text(),
    Info("STEAM")
        .Section("default", {"Duration", "Start Lifetime", "Start Speed", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Text(),
    Info("TAIL")
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Max Particle"})
        .Section("Emission", {"Rate Over Time"}, 15)
        .Section("Shape", {"Radius"})
        .Section("Noise", {"Strength"}, 18, DEEPER)
        .Text(),
};

// Position matters here as well. Noise under FLUTTER is an ordinary section, not a deeper one as
// in the mini texts, and the tests hold it to that.
const std::array<std::string, 5> Constants::FULL_IFNO = {
    Info("CENTER")
        .Note("(2개 연출 모두 동일합니다.))", 15)
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Start Size", "Max Particle"})
        .Section("Emission", {"Rate Over Time"}, 15)
        .Section("Shape", {"Radius"})
        .Section("Velocity over Lifetime", {"Y 곡선 참조\n( 속도가 없다가 -> 중간지점 최대 -> 다시 속도 감소 )"}, 18,
                 DEEPER)
        .Text(),
    Info("FAN FARE")
        .Note("(2개 연출 모두 동일합니다.))", 15)
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Start Size", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Angle", "Radius", "Rotation"})
        .Text(),
    Info("FLUTTER")
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Start rotation", "Max Particle"})
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Angle", "Radius", "Rotation"})
        .Section("Noise", {"Strength", "Frequency"})
        .Text(),
    Info("POP")
        .Note("(2개 연출 모두 동일합니다.))", 12)
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Start Size", "Max Particle"}, 15)
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Radius"})
        .Section("Force over LifeTime", {"X Graph", "Y Graph"})
        .Text(),
    Info("TOP UNDER")
        .Note("(3개 연출 모두 동일합니다.))", 12)
        .Section("default", {"Duration", "Start LifeTime", "Start Speed", "Start Size", "Max Particle"}, 15)
        .Section("Emission", {"Rate Over Time"})
        .Section("Shape", {"Angle", "Radius", "Rotation"})
        .Text(),
};
