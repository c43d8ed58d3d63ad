// The doctor's hand bringing a tool up and going down without it or with it.
#include "stage/tools/ObjectHand.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "stage/tools/PropsTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;

// Provides a hand and a tool for each test. The tool starts well away from the grip, so finding it
// there later means that it was carried.
class ObjectHandTest : public StageTesting::PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        hand = MakeHand();
        tool = GameObject::Create("Thermometer")->transform();
        tool->SetPosition(Vector3(4, -9, 0));
    }
    Vector3 Grip() const { return hand->objectPos->position(); }
    float HandY() const { return hand->hand->position().y; }

    ObjectHand* hand = nullptr;
    Engine::Transform* tool = nullptr;
};

// Samples the rise near both ends, where the ease leaves the range between the marks, and again
// after it has finished. The tool has to be at the grip in every sample.
TEST_F(ObjectHandTest, UpCarriesTheToolAtTheGripToTheRaisedMarkInOneSecond) {
    std::vector<double> up;
    hand->HandUp(tool, NoteTime(up));
    // In-out-back: it first dips below its start, then overshoots the mark and settles.
    struct Case {
        const char* name;
        double at;
        bool belowStart, aboveMark;
    } cases[] = {
        {"dipping first", 0.1, true, false},
        {"overshooting", 0.9, false, true},
    };
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_EQ(HandY() < LOWERED_Y, c.belowStart) << c.name;
        EXPECT_EQ(HandY() > RAISED_Y, c.aboveMark) << c.name;
        EXPECT_EQ(tool->position(), Grip()) << c.name << ": the tool rides at the grip";
    }
    StepTo(1.5);
    EXPECT_NEAR(HandY(), RAISED_Y, 1e-4);
    EXPECT_EQ(tool->position(), Grip());
    EXPECT_TRUE(AtTimes(up, {HAND_TIME}));
    // The sound starts with the call itself, so it is recorded in the first frame.
    EXPECT_TRUE(AtTimes(StartsOf(ObjectHand::APPEAR_KEY), {StageTesting::FRAME}));
}

// Sends the hand down at 1.2, once the rise is over, first without the tool and then with it.
TEST_F(ObjectHandTest, DownMovesOnlyTheHandOrTheToolWithItsOffset) {
    struct Case {
        const char* name;
        bool withTool;
    } cases[] = {{"no tool: the child holds it", false}, {"with a tool: it keeps its place against the grip", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rebuilt scene starts its clock at zero again, which the fixed times below count on,
        // and has no sounds recorded from the previous case.
        TearDown();
        SetUp();
        hand->HandUp(tool);
        StepTo(1.2);
        // Moved away from the grip after the rise, as a drag would do, so the offset to keep is
        // not zero.
        const Vector3 held(1, 2, 0);
        tool->SetPosition(held);
        const Vector3 offset = held - Grip();
        std::vector<double> down;
        hand->HandDown(c.withTool ? tool : nullptr, NoteTime(down));
        // Halfway through the fall, when the grip has moved but a tool that was not handed over
        // must have stayed.
        StepTo(1.7);
        if (c.withTool) {
            EXPECT_EQ(tool->position(), Grip() + offset);
        } else {
            EXPECT_EQ(tool->position(), held);
        }
        StepTo(2.5);
        EXPECT_NEAR(HandY(), LOWERED_Y, 1e-4);
        EXPECT_TRUE(AtTimes(down, {1.2 + HAND_TIME}));
        EXPECT_EQ(StartsOf(ObjectHand::DISAPPEAR_KEY).size(), 1u);
    }
}

// The rise runs from 0 to 1 and the fall from 0.5 to 1.5, so they overlap for half a second and
// each callback has to come at the end of its own tween.
TEST_F(ObjectHandTest, AFallIssuedDuringTheRiseDoesNotStopIt) {
    std::vector<double> up, down;
    hand->HandUp(tool, NoteTime(up));
    StepTo(0.5);
    hand->HandDown(nullptr, NoteTime(down));
    StepTo(2);
    EXPECT_TRUE(AtTimes(up, {1.0}));
    EXPECT_TRUE(AtTimes(down, {1.5}));
    // The later-made fall writes last in every frame, so the hand ends down.
    EXPECT_NEAR(HandY(), LOWERED_Y, 1e-4);
}

TEST_F(ObjectHandTest, ThePropResetAndTheDoctorsPictureSet) {
    // Both parts start away from their rest positions, so the checks below cannot pass without the
    // reset.
    hand->transform()->SetPosition(Vector3(3, 3, 0));
    hand->hand->SetPosition(Vector3(3, 0, 0));
    hand->Init();
    EXPECT_EQ(hand->transform()->position(), Vector3::zero);
    EXPECT_EQ(hand->hand->position(), hand->handPos[1]->position());

    // Doctor 1 and then doctor 0, so each set is once shown and once hidden.
    for (int doc : {1, 0}) {
        hand->Init(doc);
        EXPECT_EQ(hand->hands[doc]->activeSelf(), true) << doc;
        EXPECT_EQ(hand->hands[1 - doc]->activeSelf(), false) << doc;
    }
}

}  // namespace
