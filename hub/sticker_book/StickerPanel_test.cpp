// Placing stickers with the pointer: pulling one out of the carousel, the drop decision, moving,
// turning round, re-layering, the touch outline, and what a restart brings back.
#include "hub/sticker_book/StickerPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookSounds.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace {

using namespace StickerBookTesting;
using Engine::PlayerPrefs;
using Engine::Vector3;
using Scripts::Sticker;
using Scripts::StickerDataManager;
using Scripts::StickerSlot;
using Sounds = Scripts::StickerBookSounds;
using State = Scripts::StickerBookEnum::StickerState;

// The map area's lower edge and its rim's, in world units (the scene's paddings on a 16:9 screen).
constexpr float MAP_BOTTOM = -1.9f;
// The two edges are 0.6 apart. In the drop test a sticker whose lowest point is at -2.0 (0.1 below
// the map) is pulled in, and one whose lowest point is at -2.6 (0.1 below the rim) is sent home.
constexpr float RIM_BOTTOM = -2.5f;
// The spot of the first map button, which stickers must not cover.
const Vector3 MAP_BUTTON_SPOT(-1.5f, 3.05f, 0);

// The helpers share one pointer position, so their order matters: PullOut presses and leaves the
// pointer down, Carry moves it on from where it was, and Drop releases it there. A PullOut without
// a later release would leave the press held for whatever the test does next.
class PlacingTest : public StickerBookTest {
protected:
    // A still press on the sticker's slot until it comes out; the pointer stays down.
    Sticker* PullOut(int id) {
        StickerSlot* slot = SlotOf(id);
        // A missing slot is recorded as a failure and returned as null without a press, so callers
        // have to check the result before they use it.
        if (!slot) {
            ADD_FAILURE() << "no slot shows " << id;
            return nullptr;
        }
        _pointer = slot->transform()->position();
        Press(_pointer);
        // The hold outlasts the first tenth of a second, in which a moving finger would make the
        // press a scroll. If the sticker stays in its slot, the line below returns null.
        StepSeconds(0.15);
        return Panel()->pulledSticker();
    }
    // The pointer down carries what it holds to `to` in ten frames.
    void Carry(const Vector3& to) {
        // The start is copied because the member keeps its old value until the loop is done; each
        // step is measured from this fixed point. From x = 0 to x = 1 the pointer visits 0.1, 0.2
        // and so on, and ends at 1.
        const Vector3 from = _pointer;
        for (int i = 1; i <= 10; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 10.0f));
        _pointer = to;
    }
    // The default second lets a jump or a flight home finish before the test looks at the result.
    // A test that wants to look during the flight calls Release itself and steps a few frames.
    void Drop(double settle = 1.0) {
        Release(_pointer);
        StepSeconds(settle);
    }
    // A sticker taken where it lies and carried to `to` (or just tapped).
    void Move(const Vector3& from, const Vector3& to) {
        _pointer = from;
        Press(from);
        // Equal points skip the carrying, so press and release fall on the same spot, which is
        // what makes Tap a tap. Even a tiny difference would run the ten-frame drag instead.
        if (to != from) Carry(to);
        Drop();
    }
    void Tap(const Vector3& at) { Move(at, at); }

    // The map index here counts from 0 while OpenMap counts from 1: what is placed after
    // OpenMap(1) is stored under map 0.
    static int StoredLayer(int map, int id) {
        return PlayerPrefs::GetInt(
            StickerDataManager::AttachKey(StickerDataManager::STICKER_ATTACH_INFO_LAYER, map, id));
    }
    static int StoredFlip(int map, int id) {
        return PlayerPrefs::GetInt(
            StickerDataManager::AttachKey(StickerDataManager::STICKER_ATTACH_INFO_FLIP, map, id));
    }
    // The sticker under the pointer's press, as the input module picks it.
    Sticker* PressedAt(const Vector3& at) {
        // The target is read while the press is held. The release on the same spot then completes
        // a tap, so asking this question also turns the sticker round and puts it down again; the
        // second of settling lets that finish.
        Press(at);
        auto* target = Tovix::Module::Input::InputManager::Instance()->inputTarget();
        // A press that hits nothing, or hits something that is not a sticker, gives null.
        Sticker* sticker = target ? target->gameObject()->GetComponent<Sticker>() : nullptr;
        Release(at);
        StepSeconds(1);
        return sticker;
    }

    // A point of `in`'s outline that `outside`'s does not cover (or covers too), or none.
    static std::optional<Vector3> PointOf(const Sticker* in, const Sticker* other, bool alsoOther) {
        const Engine::Bounds box = in->Collider()->bounds();
        // The search covers the full width but just the middle half of the height: with a centre
        // at y = 0.5 and a half height of 1 it runs from 0 to 1. It starts at the lower left and
        // takes the first grid point that fits.
        for (float y = box.center.y - box.extents.y * 0.5f; y <= box.center.y + box.extents.y * 0.5f; y += 0.05f)
            for (float x = box.min().x; x <= box.max().x; x += 0.05f) {
                const Engine::Vector2 p(x, y);
                // Comparing with the flag serves both questions: true asks for a point inside both
                // outlines, false for one inside the first outline alone.
                if (in->Collider()->OverlapPoint(p) && other->Collider()->OverlapPoint(p) == alsoOther)
                    return Vector3(x, y, 0);
            }
        // Nothing on the 0.05 grid fitted. An overlap narrower than the grid can be missed, so
        // tests assert the result before pressing there.
        return std::nullopt;
    }

    // World position last used by the helpers. Press and MoveTo called directly do not update it,
    // so a test that mixes them with Carry sets it first.
    Vector3 _pointer;
};

// Each case differs in ownership, placement or early movement, and the two wobbles bracket the
// limit: 0.08 still pulls the sticker out, 0.15 turns the press into a scroll.
TEST_F(PlacingTest, AStillPressOnAnOwnedSlotPullsItsStickerOutAndAnythingElseOnlyScrolls) {
    struct Case {
        const char* name;
        bool owned, placedHere;
        float wobble;  // how far the finger moves within the first tenth of a second
        bool pulled;
    } cases[] = {
        {"owned and not on this map", true, false, 0.0f, true},
        {"a wobble within the limit", true, false, 0.08f, true},
        {"moved on at once: a scroll", true, false, 0.15f, false},
        {"already on this map", true, true, 0.0f, false},
        {"not owned", false, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so what the previous one owned and placed has to be wiped
        // before the map is opened again.
        PlayerPrefs::DeleteAll();
        if (c.owned) Own({3});
        // The stored x alone is enough to make the sticker count as placed. It has to be written
        // before OpenMap, and under map 0, which is the map that OpenMap(1) shows.
        if (c.placedHere)
            PlayerPrefs::SetFloat(
                StickerDataManager::AttachKey(StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT, 0, 3), 1.0f);
        OpenMap(1);
        const Vector3 at = SlotOf(3)->transform()->position();
        // Kept so that the cases without a pull can check for an unchanged state, whichever state
        // the slot began in.
        const State before = SlotOf(3)->state;
        soundStarts.clear();
        Press(at);
        MoveTo(at + Vector3(c.wobble, 0, 0));
        StepSeconds(0.2);
        Sticker* pulled = Panel()->pulledSticker();
        ASSERT_EQ(pulled != nullptr, c.pulled);
        EXPECT_EQ(SlotOf(3)->state, c.pulled ? State::Used : before);
        EXPECT_EQ(StartsOf(Sounds::SELECT).size(), c.pulled ? 1u : 0u);
        if (pulled) {
            EXPECT_EQ(pulled->Id(), 3);
            EXPECT_FLOAT_EQ(pulled->transform()->localScale().x, Scripts::StickerPanel::STICKER_SCALE);
            EXPECT_EQ(pulled->Layer(), Sticker::MAX_LAYER_ORDER) << "held above everything";
            // It follows the finger, keeping its grip; the strip no longer does.
            const Vector3 grip = pulled->transform()->position() - (at + Vector3(c.wobble, 0, 0));
            const float stripX = Contents()->transform()->position().x;
            MoveTo(Vector3(1, 1, 0));
            StepFrames(1);
            EXPECT_NEAR((pulled->transform()->position() - Vector3(1, 1, 0) - grip).magnitude(), 0, 1e-4f);
            EXPECT_NEAR(Contents()->transform()->position().x, stripX, 0.5f);
        } else {
            // The strip scrolls with the finger.
            MoveTo(at + Vector3(-1, 0, 0));
            // The scroll is measured from the point of the press, not from the last move: after a
            // wobble of 0.15 and a move to one unit left of the press, the strip stands at -1, not
            // at -1.15.
            EXPECT_NEAR(Contents()->transform()->position().x, -1, 1e-4f);
        }
        // Ends the press and lets things settle, so the next case does not start with a pointer
        // held down.
        Release(Vector3(1, 1, 0));
        StepSeconds(1);
    }
}

TEST_F(PlacingTest, TheStripTakesNoPressDuringItsOpeningSlide) {
    Own({3});
    OpenMap(1, false);
    // One second in, the slide is still running. The press below is then held for 0.3 seconds,
    // longer than the 0.2 that pull out an owned sticker in the test above, so the slide is what
    // keeps it in.
    StepSeconds(1);
    const Vector3 at = SlotOf(3)->transform()->position();
    Press(at);
    StepSeconds(0.3);
    EXPECT_EQ(Panel()->pulledSticker(), nullptr);
    Release(at);
    StepSeconds(3);
    EXPECT_FALSE(Panel()->playedSlideTween());
    EXPECT_FLOAT_EQ(Contents()->transform()->position().x, 0) << "the slide ran its course";
}

TEST_F(PlacingTest, ADroppedStickerSticksOnTheMapIsPulledInFromItsRimOrFliesBackToItsSlot) {
    struct Case {
        const char* name;
        // Where the sticker is carried: a point, or an edge of the map with the sticker's own
        // half height (bottom: its lowest point 0.1 below the map's or the rim's lower edge).
        Vector3 to;
        // For the two edge cases the y of the target is worked out during the test, since it
        // depends on the sticker's height; their table entry supplies x and a first stop.
        enum { Point, BelowMap, BelowRim } where;
        bool placed;
        bool jumped;  // moved after the drop
        const char* sound;
    } cases[] = {
        {"wholly inside the map", Vector3(1.5f, 0.5f, 0), Case::Point, true, false, Sounds::PUT},
        {"on a button's spot", MAP_BUTTON_SPOT - Vector3(0, 0.2f, 0), Case::Point, true, true, Sounds::JUMP},
        {"partly below the map, inside its rim", Vector3(0.5f, 0, 0), Case::BelowMap, true, true, Sounds::JUMP},
        {"partly below the rim", Vector3(0.5f, 0, 0), Case::BelowRim, false, true, Sounds::JUMP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Own({4, 6});
        OpenMap(1);
        // One sticker is on the map already.
        Sticker* first = Place(6, Vector3(-3, 0, 0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Layer(), 10);
        Sticker* sticker = PullOut(4);
        ASSERT_TRUE(sticker);
        Vector3 to = c.to;
        Carry(to);
        // The height can be measured only once the sticker is out, hence the first Carry. Taking
        // the sticker as centred on the pointer, a half height of 0.8 gives y = -1.9 + 0.8 - 0.1 =
        // -1.2 for the map's edge, with the lowest point at -2.0, and y = -1.8 for the rim's.
        const float half = sticker->Collider()->bounds().extents.y;
        if (c.where != Case::Point) {
            to.y = (c.where == Case::BelowMap ? MAP_BOTTOM : RIM_BOTTOM) + half - 0.1f;
            Carry(to);
        }
        const Vector3 dropped = sticker->transform()->position();
        // The reference turns false when the sticker is destroyed, so it is checked before the raw
        // pointer is used again after the drop.
        Engine::Ref<Sticker> alive(sticker);
        // Forgets the sound of the pull, so the count below covers the drop alone.
        soundStarts.clear();
        Drop();
        EXPECT_EQ(StartsOf(c.sound).size(), 1u);
        EXPECT_EQ(Store()->IsAttaced(4, 0), c.placed);
        EXPECT_EQ(PlacedSticker(4) != nullptr, c.placed);
        if (c.placed) {
            ASSERT_TRUE(alive);
            const Vector3 lies = sticker->transform()->position();
            // A shift of more than 0.1 counts as a jump; the sticker that fits where it was
            // dropped has to stay within that.
            EXPECT_EQ((lies - dropped).magnitude() > 0.1f, c.jumped) << lies.ToString();
            EXPECT_EQ(sticker->Layer(), 11) << "above the one placed before";
            EXPECT_EQ(StoredLayer(0, 4), 11);
            const auto stored = Store()->GetAttachedStickerByMap(0);
            ASSERT_EQ(stored.size(), 2u);
            // Sticker 4 comes first although 6 was placed before it, so the list does not run from
            // the oldest to the newest.
            EXPECT_EQ(stored[0].id, 4);
            EXPECT_EQ(stored[0].position, lies);
            EXPECT_FALSE(Panel()->IsExistUI(sticker)) << "no button is covered";
            EXPECT_EQ(SlotOf(4)->state, State::Used);
        } else {
            EXPECT_FALSE(alive) << "it went home into its slot";
            EXPECT_EQ(SlotOf(4)->state, State::Basic);
            // The strip's slide after a still release nudges it by a hair.
            EXPECT_NEAR(SlotOf(4)->transform()->position().x, 0, 0.05f) << "the carousel turned to it";
            EXPECT_EQ(Store()->GetAttachedStickerByMap(0).size(), 1u);
        }
        EXPECT_TRUE(Panel()->interactable);
    }
}

TEST_F(PlacingTest, WhileAStickerFliesHomeNoOtherTouchIsTaken) {
    Own({4, 6});
    OpenMap(1);
    Sticker* placed = Place(6, Vector3(-3, 0, 0));
    ASSERT_TRUE(placed);
    // Dragged off the map onto the carousel: it leaves.
    _pointer = Vector3(-3, 0, 0);
    Press(_pointer);
    // At y = -2.9 the pointer is below the rim's edge at -2.5, so letting go here sends the
    // sticker home.
    Carry(Vector3(-3, -2.9f, 0));
    // Drop would wait a whole second and the flight would be over; two frames after a plain
    // release it is still under way.
    Release(_pointer);
    StepFrames(2);
    EXPECT_TRUE(Panel()->isRewind());
    EXPECT_FALSE(Panel()->interactable);
    const Vector3 strip = Contents()->transform()->position();
    // Slot 4 is owned and not placed, so a still press of this length would normally pull its
    // sticker out. The flight is the one thing that prevents it.
    Press(SlotOf(4)->transform()->position());
    StepSeconds(0.2);
    EXPECT_EQ(Panel()->pulledSticker(), nullptr) << "no pick while it flies";
    EXPECT_EQ(Contents()->transform()->position(), strip) << "no scroll while it flies";
    Release(SlotOf(4)->transform()->position());
    StepSeconds(1);
    EXPECT_FALSE(Panel()->isRewind());
    EXPECT_TRUE(Panel()->interactable);
    EXPECT_EQ(PlacedSticker(6), nullptr);
    EXPECT_FALSE(Store()->IsAttaced(6, 0));
    EXPECT_EQ(SlotOf(6)->state, State::Basic);
}

// The first sticker gets layer 10 and the second 11. Moving the lower one puts it on top and the
// other falls back to 10, and the screen, the stored layers and the touch order all have to agree
// on that.
TEST_F(PlacingTest, OverlappingStickersTakeThePressInTheirLayerOrderAfterEachMove) {
    Own({3, 4});
    OpenMap(1);
    Sticker* a = Place(3, Vector3(-0.3f, 0.5f, 0));
    Sticker* b = Place(4, Vector3(0.3f, 0.5f, 0));
    ASSERT_TRUE(a && b);
    const auto both = PointOf(a, b, true);
    ASSERT_TRUE(both) << "they overlap";
    EXPECT_EQ(PressedAt(*both), b) << "the one placed last is on top";
    // That was a tap: b turned round and was put down again, still on top.
    EXPECT_GT(b->Layer(), a->Layer());

    // The one below is moved by a part the other does not cover, and comes on top.
    const auto aAlone = PointOf(a, b, false);
    ASSERT_TRUE(aAlone);
    Move(*aAlone, *aAlone + Vector3(0.15f, -0.1f, 0));
    EXPECT_GT(a->Layer(), b->Layer());
    EXPECT_EQ(b->Layer(), 10) << "layers are renumbered from 10";
    EXPECT_EQ(StoredLayer(0, 3), a->Layer());
    EXPECT_EQ(StoredLayer(0, 4), 10);
    const auto stillBoth = PointOf(a, b, true);
    ASSERT_TRUE(stillBoth);
    EXPECT_EQ(PressedAt(*stillBoth), a);
    // The list runs from the front: its first entry is the target of the topmost sticker.
    const auto targets = Tovix::Module::Input::InputManager::Instance()->targets();
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(targets[0], a->userInput.Get()) << "the touch targets were sorted again";
}

TEST_F(PlacingTest, ATapTurnsAPlacedStickerRoundAndADragDoesNot) {
    Own({5});
    OpenMap(1);
    Sticker* sticker = Place(5, Vector3(1, 0.5f, 0));
    ASSERT_TRUE(sticker);
    // A step whose target equals the current position is a tap, any other is a drag. The tap at x
    // = 2 has to undo the first one even though a drag came between.
    struct Step {
        const char* name;
        Vector3 to;
        bool mirrored;
    } steps[] = {
        {"a tap", Vector3(1, 0.5f, 0), true},
        {"a drag keeps it", Vector3(2, 0.5f, 0), true},
        {"another tap", Vector3(2, 0.5f, 0), false},
    };
    Vector3 at(1, 0.5f, 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Move(at, s.to);
        at = s.to;
        EXPECT_EQ(sticker->IsMirrored(), s.mirrored);
        // The mirroring sits on the picture's own transform as an x scale of -1, not on the
        // sticker's.
        EXPECT_EQ(sticker->picture->transform()->localScale().x, s.mirrored ? -1.0f : 1.0f);
        EXPECT_EQ(StoredFlip(0, 5), s.mirrored ? 1 : 0);
    }
}

TEST_F(PlacingTest, APlacedStickersOutlineIsItsPicturesSimplifiedWithItsTolerance) {
    Own({7});
    OpenMap(1);
    Sticker* sticker = Place(7, Vector3(0, 0.5f, 0));
    ASSERT_TRUE(sticker);
    const auto& info = sticker->Info();
    const auto& picture = sticker->picture->sprite;
    ASSERT_EQ(picture, info.bigs[0]);
    const Engine::PolygonCollider2D* outline = sticker->Collider();
    ASSERT_EQ(outline->pathCount(), picture->GetPhysicsShapeCount());
    for (int i = 0; i < outline->pathCount(); ++i) {
        const auto& shape = picture->GetPhysicsShape(i);
        EXPECT_EQ(outline->GetPath(i), Engine::Polygon2D::Simplify(shape, info.polygonTolerance));
        // With the minimum of 8 points required below, the traced shape must have at least 17,
        // since 16 has to be less than its size.
        EXPECT_LT(outline->GetPath(i).size() * 2, shape.size()) << "far fewer points than traced";
        EXPECT_GE(outline->GetPath(i).size(), 8u) << "still its shape, not a box";
    }
    // Touches follow the outline, not the picture's square.
    const Engine::Bounds box = outline->bounds();
    // The point lies 0.01 inside the upper right corner of the bounds, so a plain box would
    // contain it and the outline must not.
    EXPECT_FALSE(outline->OverlapPoint({box.max().x - 0.01f, box.max().y - 0.01f})) << "a corner of the square";
    EXPECT_TRUE(outline->OverlapPoint({box.center.x, box.center.y}));
}

TEST_F(PlacingTest, OwnedAndPlacedStickersComeBackExactlyAfterARestartOnEveryMap) {
    UseSettingsFile();
    Own({0, 3, 8});
    struct Shown {
        Vector3 position, scale;
        int layer;
        bool mirrored;
        std::string picture;
    };
    // Keyed by the map's number as given to OpenMap, from 1, and then by sticker id. It is filled
    // after all moves on a map, so it holds the final state.
    std::map<int, std::map<int, Shown>> before;
    auto record = [&](int map) {
        for (Sticker* s : Board()->Stickers())
            before[map][s->Id()] = {s->transform()->position(), s->transform()->localScale(), s->Layer(),
                                    s->IsMirrored(), s->picture->sprite->name};
    };
    OpenMap(1);
    Place(3, Vector3(1.23f, 0.47f, 0));
    Place(0, Vector3(-2.11f, 1.05f, 0));
    Tap(Vector3(-2.11f, 1.05f, 0));
    Move(Vector3(1.23f, 0.47f, 0), Vector3(2.37f, -0.31f, 0));
    record(1);
    // Sticker 0 goes on both maps at different spots and is mirrored on the first alone, so a
    // placement that leaked from one map to the other would show.
    OpenMap(2);
    Place(0, Vector3(0.77f, 1.6f, 0));
    Place(8, Vector3(-4.4f, -0.5f, 0));
    Tap(Vector3(-4.4f, -0.5f, 0));
    record(2);
    ASSERT_EQ(before[1].size(), 2u);
    ASSERT_EQ(before[2].size(), 2u);

    Restart();
    for (int map : {1, 2}) {
        SCOPED_TRACE(map);
        OpenMap(map);
        ASSERT_EQ(Board()->Stickers().size(), before[map].size());
        for (Sticker* s : Board()->Stickers()) {
            SCOPED_TRACE(s->Id());
            const Shown& was = before[map].at(s->Id());
            EXPECT_EQ(s->transform()->position(), was.position);
            EXPECT_EQ(s->transform()->localScale(), was.scale);
            EXPECT_EQ(s->Layer(), was.layer);
            EXPECT_EQ(s->IsMirrored(), was.mirrored);
            EXPECT_EQ(s->picture->sprite->name, was.picture);
            EXPECT_EQ(SlotOf(s->Id())->state, State::Used);
        }
        // Sticker 3 lies on the first map alone, so on the second its slot has to offer it again.
        EXPECT_EQ(SlotOf(3)->state, map == 1 ? State::Used : State::Basic);
    }
    // Stored again when another sticker is put down, the loaded ones keep facing their way.
    OpenMap(1);
    Move(before[1][3].position, before[1][3].position + Vector3(-0.5f, 0, 0));
    EXPECT_EQ(StoredFlip(0, 0), 1);
    EXPECT_EQ(StoredFlip(0, 3), 0);
    // The doctor wears each map's own clothes; the mirrored ones stayed mirrored through later moves.
    EXPECT_EQ(before[1][0].picture, Store()->stickerResourceData->datas[0].bigs[0]->name);
    EXPECT_EQ(before[2][0].picture, Store()->stickerResourceData->datas[0].bigs[1]->name);
    EXPECT_TRUE(before[1][0].mirrored);
    EXPECT_TRUE(before[2][8].mirrored);
    EXPECT_FALSE(before[1][3].mirrored);
}

}  // namespace
