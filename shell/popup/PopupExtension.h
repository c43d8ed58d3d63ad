/*
 * Turns texts, sprites and callbacks into finished popups and holds the icon sprites they share.
 * Callers use the public factories; two private helpers carry the bodies that several of them have
 * in common. The icons are loaded on construction from the paths below and stay for as long as
 * this object lives. A caller must check the returned pointer before using it.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
// A declaration is enough, since the class handles sprites only through std::shared_ptr, which
// accepts an incomplete type.
class Sprite;
}

namespace Tovix::Module::Popup {

// The ready-made popups. Each opens one kind through the manager, fills it in and returns it, or
// returns none when the manager made none. Button actions never close their popup: the caller
// closes it with PopupManager::DestroyPopup() or leaves it open.
class PopupExtension {
public:
    // Resource paths carry no file extension. Each has a matching sprite member below and is read
    // once, by the constructor.
    static constexpr const char* _warningCircleIconPath = "PopupResources/Icon/warning_circle";
    static constexpr const char* _starEmptyIconPath = "PopupResources/Icon/star_empty";
    static constexpr const char* _starColorIconPath = "PopupResources/Icon/star_color";
    static constexpr const char* _kidslockCircleBlueIconPath = "PopupResources/Icon/kidslock_circle_blue";
    static constexpr const char* _kidslockCircleGreenIconPath = "PopupResources/Icon/kidslock_circle_green";
    static constexpr const char* _kidslockCircleYellowIconPath = "PopupResources/Icon/kidslock_circle_yellow";
    static constexpr const char* _wifiIconPath = "PopupResources/Icon/wifi";
    static constexpr const char* _settingLikeIconPath = "PopupResources/Icon/setting_like";
    static constexpr const char* _settingPrivacyIconPath = "PopupResources/Icon/setting_privacy";
    static constexpr const char* _quitPemoIconPath = "PopupResources/Icon/quit_pemo";

    // Loads the icons once.
    PopupExtension();

    // The defaults, here and in the factories below, put the popup on no track (-1) and keep it
    // from being shown again by a rewind. To have a popup return after one opened over it closes,
    // pass a track and `canRewind` = true. `buttonCallback` receives the popup itself, so one
    // action can serve several popups.
    PopupBase* CreateInternetExceptionOrNull(const std::string& titleTextContents,
                                             const std::string& buttonTextContents, PopupAction buttonCallback,
                                             int track = -1, bool canRewind = false);
    // Shows the warning circle, as does the service exception; only the internet one shows the
    // wifi icon.
    PopupBase* CreateRPCExceptionOrNull(const std::string& titleTextContents, const std::string& buttonTextContents,
                                        PopupAction buttonCallback, int track = -1, bool canRewind = false);
    PopupBase* CreateServiceExceptionOrNull(const std::string& titleTextContents, const std::string& buttonTextContents,
                                            PopupAction buttonCallback, int track = -1, bool canRewind = false);
    // Text and one button without an icon, the same layout as the app-exit popup.
    PopupBase* CreateNotificationOrNull(const std::string& titleTextContents, const std::string& buttonTextContents,
                                        PopupAction buttonCallback, int track = -1, bool canRewind = false);
    PopupBase* CreateAppExitOrNull(const std::string& titleTextContents, const std::string& buttonTextContents,
                                   PopupAction buttonCallback, int track = -1, bool canRewind = false);
    // The caller supplies the picture, as for the affiliate popup; it isn't one of the icons held
    // here.
    PopupBase* CreateAdvertisementOrNull(std::shared_ptr<Engine::Sprite> advertisementSprite,
                                         const std::string& popupTitle, const std::string& buttonTextContents,
                                         PopupAction buttonCallback, int track = -1, bool canRewind = false);
    PopupBase* CreateAffiliateOrNull(std::shared_ptr<Engine::Sprite> affiliateSprite,
                                     const std::string& buttonTextContents, PopupAction buttonCallback, int track = -1,
                                     bool canRewind = false);
    // Adds a second line of text under the title, with a fixed picture.
    PopupBase* CreateHomeOrNull(const std::string& titleTextContents, const std::string& subTextContents,
                                const std::string& buttonTextContents, PopupAction buttonCallback, int track = -1,
                                bool canRewind = false);
    // Takes two texts and two actions in the same order, like first and privacy second. The two
    // parameters of each pair have the same type, so the compiler won't notice a swap.
    PopupBase* CreateSettingOrNull(const std::string& likeButtonTextContents, const std::string& privacyTextContents,
                                   PopupAction likeButtonCallback, PopupAction privacyButtonCallback, int track = -1,
                                   bool canRewind = false);
    // The action gets an int rather than the popup. A caller that needs the popup can keep the
    // returned pointer.
    PopupBase* CreateReviewStarOrNull(const std::string& titleTextContents, Engine::Action<int> starCallback,
                                      int track = -1, bool canRewind = false);
    // `placeholderTextContents` comes before the action but after the button's text; all three
    // strings have one type, so their order needs care.
    PopupBase* CreateReviewInputOrNull(const std::string& titleTextContents, const std::string& buttonTextContents,
                                       const std::string& placeholderTextContents, PopupAction buttonCallback,
                                       int track = -1, bool canRewind = false);
    // The colour names must come as yellow, green, blue whatever order is asked for, because the
    // lock does the shuffling itself. `successCallback` runs with the popup still open.
    PopupBase* CreateKidslockOrNull(const std::string& titleTextContents, const std::string& yellow,
                                    const std::string& green, const std::string& blue, PopupAction successCallback,
                                    int track = -1, bool canRewind = false);

    // The getters return references to the members, valid only while this object lives; copy the
    // pointer to hold a sprite for longer. Comparing one with an image's sprite tells which icon
    // is on show.
    const std::shared_ptr<Engine::Sprite>& warningCircleSprite() const { return _warningCircleSpr; }
    const std::shared_ptr<Engine::Sprite>& wifiSprite() const { return _wifiSpr; }
    const std::shared_ptr<Engine::Sprite>& quitPemoSprite() const { return _quitPemoSpr; }
    const std::shared_ptr<Engine::Sprite>& settingLikeSprite() const { return _settingLikeSpr; }
    const std::shared_ptr<Engine::Sprite>& settingPrivacySprite() const { return _settingPrivacySpr; }
    const std::shared_ptr<Engine::Sprite>& starEmptySprite() const { return _starEmptySpr; }
    const std::shared_ptr<Engine::Sprite>& starColorSprite() const { return _starColorSpr; }
    const std::shared_ptr<Engine::Sprite>& kidslockCircleYellowSprite() const { return _kidslockCircleYellowSpr; }
    const std::shared_ptr<Engine::Sprite>& kidslockCircleGreenSprite() const { return _kidslockCircleGreenSpr; }
    const std::shared_ptr<Engine::Sprite>& kidslockCircleBlueSprite() const { return _kidslockCircleBlueSpr; }

private:
    // The private helpers have no defaults for track and rewind, so a factory that forgets to pass
    // them on fails to compile instead of quietly losing them.
    PopupBase* CreateException(const std::shared_ptr<Engine::Sprite>& icon, const std::string& titleTextContents,
                               const std::string& buttonTextContents, PopupAction buttonCallback, int track,
                               bool canRewind);
    PopupBase* CreateSimple(const std::string& titleTextContents, const std::string& buttonTextContents,
                            PopupAction buttonCallback, int track, bool canRewind);

    // Declaration order is also the order of loading; the constructor's list follows it. Being
    // shared pointers, the sprites can outlive this object in a popup that still holds one.
    std::shared_ptr<Engine::Sprite> _warningCircleSpr;
    std::shared_ptr<Engine::Sprite> _starEmptySpr;
    std::shared_ptr<Engine::Sprite> _starColorSpr;
    std::shared_ptr<Engine::Sprite> _kidslockCircleBlueSpr;
    std::shared_ptr<Engine::Sprite> _kidslockCircleGreenSpr;
    std::shared_ptr<Engine::Sprite> _kidslockCircleYellowSpr;
    std::shared_ptr<Engine::Sprite> _wifiSpr;
    std::shared_ptr<Engine::Sprite> _settingLikeSpr;
    std::shared_ptr<Engine::Sprite> _settingPrivacySpr;
    std::shared_ptr<Engine::Sprite> _quitPemoSpr;
};

}  // namespace Tovix::Module::Popup
