// The sticker store over the stored settings, and the catalogue it counts on.
#include "hub/sticker_book/StickerDataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace {

using namespace StickerBookTesting;
using Engine::PlayerPrefs;
using Engine::Vector3;
using Scripts::StickerDataManager;
using Scripts::StickerResourceData;

constexpr const char* CATALOGUE = "StickerBook/StickerResourceData";
// Valid ids run from 0 to 14, which makes 15 the first one refused in the tests below.
constexpr int STICKERS = 15;

// Runs the store without the book's scene. `store` has its anchor at the origin, so for it stored
// and world positions are the same; tests that need the two to differ make a second store with its
// anchor elsewhere. Both work on the same settings, which is how one can read what the other
// wrote.
class StickerStoreTest : public StickerBookTest {
protected:
    void SetUp() override {
        StickerBookTest::SetUp();
        store = MakeStore(Vector3::zero);
    }

    // A store of its own, as the lobby's board has, with its anchor at `anchor`.
    static StickerDataManager* MakeStore(const Vector3& anchor) {
        Engine::GameObject* go = Engine::GameObject::Create("Store");
        Engine::GameObject* pin = Engine::GameObject::Create("Anchor", go->transform());
        pin->transform()->SetPosition(anchor);
        auto* made = go->AddComponent<StickerDataManager>();
        // The catalogue and the anchor are set by hand, since these objects are built in code.
        // Without a catalogue the store would refuse to acquire and would list nothing.
        made->stickerResourceData = Engine::Resources::Load<StickerResourceData>(CATALOGUE);
        made->attachPos = pin->transform();
        return made;
    }

    static std::string Key(const char* format, int map, int id) {
        return StickerDataManager::AttachKey(format, map, id);
    }

    StickerDataManager* store = nullptr;
};

TEST_F(StickerStoreTest, TheCatalogueHasOneStickerForEachOfTheFifteenMedals) {
    const auto catalogue = Engine::Resources::Load<StickerResourceData>(CATALOGUE);
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->Count(), STICKERS);
    for (int id = 0; id < STICKERS; ++id) {
        SCOPED_TRACE(id);
        const StickerResourceData::Info& info = catalogue->datas[static_cast<size_t>(id)];
        // The store indexes `datas` by id when it logs a name and checks ids against the count, so
        // an entry out of place would log another sticker's name.
        EXPECT_EQ(info.id, id);
        EXPECT_FALSE(info.name.empty());
        EXPECT_TRUE(info.basic && info.used && info.empty);
        // The two doctors dress for each map.
        ASSERT_EQ(info.bigs.size(), id <= 1 ? 4u : 1u);
        for (const auto& big : info.bigs) {
            ASSERT_TRUE(big);
            EXPECT_TRUE(big->texture()) << "a glyph a child recognises";
        }
        EXPECT_GT(info.polygonTolerance, 0);
    }
    EXPECT_FALSE(HasFailure());
}

TEST_F(StickerStoreTest, ACatalogueFileThatCannotBeReadIsReportedAndAFaultyEntryKeptAsFarAsItReads) {
    // Text that cannot be parsed gives no catalogue at all, unlike the faulty entries below, which
    // are kept.
    EXPECT_EQ(StickerResourceData::Read("not json", "bad.stickers.json"), nullptr);
    EXPECT_TRUE(Logged("bad.stickers.json: not a sticker catalogue (expected an object with a list 'datas')."));

    // The first entry has one picture that exists and one that does not; the second has a number
    // for a name and an id that differs from its index, 1. Both stay in the list, so a fault does
    // not shift the entries after it, whose ids must equal their positions.
    const auto read = StickerResourceData::Read(
        R"({"datas": [{"id": 0, "name": "a", "basic": "StickerBook/Slot/basic_00", "used": "Nowhere/used"},
                      {"id": 7, "name": 3}]})",
        "odd.stickers.json");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_TRUE(read->datas[0].basic);
    EXPECT_FALSE(read->datas[0].used);
    EXPECT_TRUE(Logged("odd.stickers.json: datas[0] (used): picture 'Nowhere/used' not found."));
    EXPECT_TRUE(Logged("odd.stickers.json: datas[1] (name): expected a text."));
    EXPECT_TRUE(Logged("odd.stickers.json: datas[1]: id 7 is not its position."));
}

TEST_F(StickerStoreTest, OwningIsByKeyAndRefusesRepeatsAndUnknownIdsWithTheirWarnings) {
    // `owned` is the full list expected after `act`. An empty `logged` means that the case makes
    // no claim about the log.
    struct Case {
        const char* name;
        std::function<void(StickerDataManager&)> act;
        std::vector<int32_t> owned;
        std::string logged;
    } cases[] = {
        {"an acquired sticker is owned and named in the log", [](auto& s) { s.Acquire(3); }, {3}, "teddy03 획득!!"},
        {"owned ones come in catalogue order",
         [](auto& s) {
             s.Acquire(3);
             s.Acquire(1);
         },
         {1, 3},
         "rask01 획득!!"},
        {"a second acquisition changes nothing",
         [](auto& s) {
             s.Acquire(5);
             s.Acquire(5);
         },
         {5},
         "이미 획득된 스티커 입니다."},
        {"an id past the catalogue is refused", [](auto& s) { s.Acquire(15); }, {}, "존재하지 않는 아이디(15)입니다."},
        {"a negative id is refused", [](auto& s) { s.Acquire(-1); }, {}, "존재하지 않는 아이디(-1)입니다."},
        {"deleting an owned one",
         [](auto& s) {
             s.Acquire(2);
             s.Acquire(4);
             s.DeleteOwnItem(2);
         },
         {4},
         "ambulance02 삭제!!"},
        {"deleting one never owned", [](auto& s) { s.DeleteOwnItem(6); }, {}, "삭제할 스티커가 없습니다."},
        {"a stored key past the catalogue stays",
         [](auto&) { PlayerPrefs::SetInt(StickerDataManager::OwnKey(20), 1); },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings and logs are wiped before each case, so that none inherits a sticker or passes
        // on a message left by the one before.
        PlayerPrefs::DeleteAll();
        ClearLogs();
        c.act(*store);
        EXPECT_EQ(store->GetOwnStickerIdList(), c.owned);
        if (!c.logged.empty()) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
    // This relies on the last case of the table, which leaves key 20 in the settings. The key
    // exists, so the call gets past the nothing-to-delete check and is stopped by the range check,
    // with the key kept.
    store->DeleteOwnItem(20);
    EXPECT_TRUE(Logged("존재하지 않는 아이디(20)입니다."));
    EXPECT_TRUE(PlayerPrefs::HasKey("own_sticker_infos_key_20"));
    // Sticker 5 was acquired in an earlier case, but the wipe before the next one removed it; a
    // missing number reads as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("own_sticker_infos_key_5"), 0);
}

TEST_F(StickerStoreTest, PlacementsAreKeptRelativeToTheAnchorSoAnotherSceneCanShowTheMapElsewhere) {
    // This store's anchor is at (1, 2, 0) and the fixture's is at the origin.
    StickerDataManager* lobby = MakeStore(Vector3(1, 2, 0));
    lobby->Attach(1, 3, Vector3(1.5f, 2.5f, 0), Vector3(0.3f, 0.3f, 0.3f), 12, true);
    EXPECT_TRUE(Logged("스티커(3)가 맵(1)에 저장되었습니다((1.5, 2.5, 0.0) 12)"));
    // What is stored is the offset from the anchor: 1.5 - 1 = 0.5, and for y 2.5 - 2 = 0.5.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sticker_attach_info_1_3_positionX"), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sticker_attach_info_1_3_positionY"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("sticker_attach_info_1_3_layer"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("sticker_attach_info_1_3_flip"), 1);

    // The fixture's store adds its own anchor, the origin, so it gets the bare offset. The lobby's
    // store adds (1, 2, 0) again at the end and gets back the position it was given.
    const auto placed = store->GetAttachedStickerByMap(1);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].id, 3);
    EXPECT_EQ(placed[0].position, Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(placed[0].scale, Vector3(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(placed[0].layerOrder, 12);
    EXPECT_TRUE(placed[0].xFlip);
    EXPECT_EQ(lobby->GetAttachedStickerByMap(1)[0].position, Vector3(1.5f, 2.5f, 0));
}

TEST_F(StickerStoreTest, EachStickerHasOnePlacementPerMapAndOwningAndPlacingAreIndependent) {
    store->Attach(0, 4, Vector3(1, 1, 0), Vector3(0.3f, 0.3f, 0.3f), 10, false);
    // Position, scale, layer and flip all differ from the first placement, so a value left over
    // from it would show in the checks on map 0.
    store->Attach(0, 4, Vector3(-2, 0.5f, 0), Vector3(0.4f, 0.4f, 0.4f), 11, true);
    store->Attach(2, 4, Vector3(3, 0, 0), Vector3(0.3f, 0.3f, 0.3f), 10, false);
    store->Attach(2, 7, Vector3(0, 0, 0), Vector3(0.3f, 0.3f, 0.3f), 11, false);
    // Any id is stored; only catalogue ids come back.
    store->Attach(2, 40, Vector3(0, 0, 0), Vector3(1, 1, 1), 12, false);

    auto map0 = store->GetAttachedStickerByMap(0);
    ASSERT_EQ(map0.size(), 1u);
    EXPECT_EQ(map0[0].position, Vector3(-2, 0.5f, 0));
    EXPECT_EQ(map0[0].layerOrder, 11);
    EXPECT_TRUE(store->IsAttaced(4, 0));
    EXPECT_FALSE(store->IsOwn(4)) << "placed without being owned";
    // Stickers 4 and 7 are counted. Sticker 40 was stored on this map too, as the next check
    // shows, but the list is built from the catalogue.
    EXPECT_EQ(store->GetAttachedStickerByMap(2).size(), 2u);
    EXPECT_TRUE(PlayerPrefs::HasKey(Key(StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT, 2, 40)));

    // Only the x key marks a placement; a missing scale or layer reads as 0.
    PlayerPrefs::SetFloat(Key(StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT, 3, 9), 1.25f);
    auto map3 = store->GetAttachedStickerByMap(3);
    ASSERT_EQ(map3.size(), 1u);
    // The missing y and z read as 0, and the anchor at the origin adds nothing to them.
    EXPECT_EQ(map3[0].position, Vector3(1.25f, 0, 0));
    EXPECT_EQ(map3[0].scale, Vector3::zero);
    EXPECT_EQ(map3[0].layerOrder, 0);

    // Dettach takes the map first and IsAttaced the sticker first, so (0, 4) and (4, 0) name the
    // same placement.
    store->Dettach(0, 4);
    EXPECT_TRUE(Logged("스티커(4)가 맵0에서 제거되었습니다."));
    EXPECT_FALSE(store->IsAttaced(4, 0));
    // IsAttaced looks at the x key alone and would answer false even if the other seven were left
    // behind, so each key is checked by itself.
    for (const char* format :
         {StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT,
          StickerDataManager::STICKER_ATTACH_INFO_POSITION_Y_FORAMT,
          StickerDataManager::STICKER_ATTACH_INFO_POSITION_Z_FORAMT,
          StickerDataManager::STICKER_ATTACH_INFO_SCALE_X_FORAMT,
          StickerDataManager::STICKER_ATTACH_INFO_SCALE_Y_FORAMT,
          StickerDataManager::STICKER_ATTACH_INFO_SCALE_Z_FORAMT, StickerDataManager::STICKER_ATTACH_INFO_LAYER,
          StickerDataManager::STICKER_ATTACH_INFO_FLIP})
        EXPECT_FALSE(PlayerPrefs::HasKey(Key(format, 0, 4))) << format;
    EXPECT_TRUE(store->IsAttaced(4, 2)) << "the other map keeps its own";

    // Sticker 7 is also placed on map 2, so clearing that map would reveal it if removing a
    // placement took the ownership with it.
    store->Acquire(7);
    store->RemoveMapStickerInfo(2);
    EXPECT_TRUE(store->GetAttachedStickerByMap(2).empty());
    // Map 3 still has sticker 9, placed above by writing its x key directly.
    EXPECT_EQ(store->GetAttachedStickerByMap(3).size(), 1u);
    EXPECT_TRUE(store->IsOwn(7)) << "clearing a map leaves what is owned";
}

TEST_F(StickerStoreTest, WhatIsOwnedAndPlacedIsStoredAtOnceAndSurvivesTheAppBeingClosed) {
    // This comes before the first write, so that both writes are made with the settings file in
    // use and can be read back after the restart.
    UseSettingsFile();
    store->Acquire(9);
    store->Attach(1, 9, Vector3(-1.25f, 0.75f, 0), Vector3(0.3f, 0.3f, 0.3f), 13, true);
    // Stored before the frame ends: an app killed right after the medal keeps it.
    EXPECT_FALSE(PlayerPrefs::hasPendingWrites());
    Restart();
    // The store keeps no copy of what is owned or placed, so these answers come from the settings
    // even though the same store object is asked.
    EXPECT_EQ(store->GetOwnStickerIdList(), std::vector<int32_t>{9});
    const auto placed = store->GetAttachedStickerByMap(1);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].position, Vector3(-1.25f, 0.75f, 0));
    EXPECT_EQ(placed[0].layerOrder, 13);
    EXPECT_TRUE(placed[0].xFlip);
}

}  // namespace
