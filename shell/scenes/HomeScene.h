#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shell/server/InitResponse.h"

namespace Engine {
class Button;
class Image;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {
class SideAds;
}

namespace Tovix::Module::Core {
class CustomUIButton;
}

namespace Tovix::Module::Popup {
class PopupBase;
}

namespace Tovix::Module::Server {
struct ReviewResponse;
}

namespace Tovix::Module::CommonScene {

// The home screen: animated background, the pulsing play button, settings, the back key's exit
// prompt and the side panel of the maker's apps. Each visit runs one popup chain from the stored
// start-up reply: service notice, affiliate events, one promotion of the maker's apps, and (once
// per process) the rating request. A step starts only when the popup before it has closed.
class HomeScene : public Engine::Behaviour {
public:
    static constexpr float BUTTON_LOOP_INTERVAL = 1.6f;
    static constexpr int64_t REVIEW_INTERVAL_SEC = 3600;
    static constexpr const char* NOTICE_TIME_KEY = "notice_time";
    static constexpr const char* AFFILIATE_RESET_TIME_KEY = "affilate_reset_time_key_";
    static constexpr const char* AFFILIATE_LAST_SHOW_TIME = "affilate_last_show_time_";
    static constexpr const char* POPUP_RESET_TIME_KEY = "popup_reset_time_info";
    static constexpr const char* POPUP_APPEAR_KEY = "popup_appear_key";
    static constexpr const char* TOVIX_POPUP_SHOW_IDX_KEY = "popup_prev_idx";
    static constexpr const char* REVIEW_SENT_KEY = "review_sent";
    static constexpr const char* REVIEW_TIME_KEY = "review_time";
    static constexpr const char* REVIEW_COUNT_KEY = "review_count";

    static constexpr const char* HOME_BACK_PATH = "CommonScene/home_back";
    static constexpr const char* BUTTON_START_PATH = "CommonScene/button_start";
    static constexpr const char* HOME_SKELETON_PATH = "CommonScene/home_spine/home_SkeletonData";

    Engine::Ref<Engine::SpriteRenderer> bg;
    Engine::Ref<Engine::SkeletonAnimation> bgSpine;
    Engine::Ref<Engine::Image> playImage;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::Button> settingButton;
    Engine::Ref<Core::CustomUIButton> backButton;
    Engine::Ref<MoreApp::SideAds> sideAds;
    std::string nextSceneName;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnButtonPlay();
    void OnButtonSetting();
    void OnButtonBack();
    void Quit();

    // The rating request, at most once per process; the other chain steps run every visit.
    void InitReviewInduce();
    // The star popup; `onSend` runs after a review request has been answered (or failed).
    void ShowReviewStarPopup(Engine::Action<> onSend);

    bool isMovingToNextScene() const { return _isMovingToNextScene; }
    Popup::PopupBase* settingPopup() const { return _settingPopup.Get(); }
    static bool reviewChecked() { return _sReviewChecked; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    static void EnsureResetRegistered();

    void InitSideAds(bool retryWhenMissing);
    void ShowNotice();
    void ShowAffiliate();
    Engine::Routine CShowAffiliates();
    void ShowTovixApp();
    std::vector<Server::Popup> GetValidTovixAppPopupList() const;
    Server::Popup GetProperPopupInfo();
    void ShowTovixAppPopup(Server::Popup info, int64_t resetPopup);
    void OnReviewStar(int stars, Engine::Action<> onSend);
    void OnReviewAnswered(const Server::ReviewResponse* reply, Engine::Action<> onSend);
    void ShowToast(const std::string& key);

    bool _isMovingToNextScene = false;
    Engine::Ref<Popup::PopupBase> _settingPopup;

    // The affiliate events of this visit still to show, and the one on screen.
    std::vector<Server::AffiliateEvent> _dueEvents;
    Engine::Ref<Popup::PopupBase> _affiliatePopup;
    std::shared_ptr<Engine::Sprite> _affiliateSprite;
    bool _affiliateSpriteArrived = false;

    static inline bool _sReviewChecked = false;
};

}  // namespace Tovix::Module::CommonScene
