#pragma once

namespace Tovix::Module::StickerBook::Scripts {

// The keys the sticker book plays from its scenes' sound table.
struct StickerBookSounds {
    static constexpr const char* BGM = "bgm_sticker";
    // The whole collection is complete.
    static constexpr const char* COMPLETE_NARRATION = "narr_hospital_016";
    static constexpr const char* COMPLETE_EFFECT = "eff_sticker_particle";
    // A sticker taken up, from the carousel or from the map.
    static constexpr const char* SELECT = "eff_sticker_object_sellect_01";
    // A sticker jumping: back into its slot, or in from the map's edge.
    static constexpr const char* JUMP = "eff_sticker_put_01";
    // A sticker put on the map.
    static constexpr const char* PUT = "eff_sticker_put_02";

    static void Play(const char* key);
};

}  // namespace Tovix::Module::StickerBook::Scripts
