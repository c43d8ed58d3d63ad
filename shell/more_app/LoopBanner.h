#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/server/MoreAppResponse.h"

namespace Engine {
class RectTransform;
class ScrollRect;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

class ScrollEvent;

// The apps page's banner carousel. It loops for ever: whenever the content has moved half a
// banner past the last compensation, the banner at the far end is moved to the near end, so
// there is always a banner on either side of the view. Released, the content glides to the
// nearest page.
class LoopBanner : public Engine::Behaviour {
public:
    static constexpr float BANNER_WIDTH = 744;
    static constexpr float BANNER_SPACE = 38;
    static constexpr float MARGIN_OF_ERROR = 4;

    Engine::Ref<Engine::ScrollRect> targetScroll;
    Engine::Ref<ScrollEvent> scrollEvent;
    // Hidden template: a button with a picture and a caption inside.
    Engine::Ref<Engine::RectTransform> bannerPrefab;
    // The live banners, left to right.
    std::vector<Engine::Ref<Engine::RectTransform>> bannerList;
    // Raised with the page (0 to count - 1) when the page shown changes.
    Engine::Event<int> onChangePage;

    // The page shown, and the page under the view before wrapping (any whole number).
    int currentPage = 0;
    int nakedPage = 0;

    void Init(const std::vector<Tovix::Module::Server::Banner>& bannerDatas);
    void Clear();
    void OnClickBanner(const std::string& packageName, const std::string& appleId);
    // The page nearest to the content's position, unbounded both ways.
    int GetNakedPageIndex() const;
    // The nearest page wrapped into 0 .. count - 1 (and kept as nakedPage).
    int GetPageIndex();
    void LastBannerMoveToFirst();
    void FirstBannerMoveToLast();

    void Update() override;

    static void RegisterType(Engine::TypeRegistry& registry);

    // Read by tests.
    int autoMoveToPage() const { return _autoMoveToPage; }
    bool isDraging() const { return _isDraging; }
    float prevShiftDistance() const { return _prevShiftDistance; }

private:
    Engine::Ref<Engine::RectTransform> _content;
    float _bannerDistance = BANNER_WIDTH + BANNER_SPACE;
    float _shiftTriggerPositionX = (BANNER_WIDTH + BANNER_SPACE) / 2;
    // Content offset already made up for by moving banners across.
    float _prevShiftDistance = 0;
    bool _isDraging = false;
    int _contentCount = 0;
    int _autoMoveToPage = 0;
};

}  // namespace MoreApp
