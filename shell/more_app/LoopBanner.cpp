/*
 * Runs an endless banner strip by moving a few objects around instead of making new ones. Init
 * builds the banners side by side and moves the last one to the left end; after that Update
 * compares the content's offset with the shift already made up for and carries one end banner
 * across when needed. The drag handlers only set a flag and a target page, and Update does the
 * gliding. Page numbers come from the content's position alone, so moving banners across never
 * changes them.
 */
#include "shell/more_app/LoopBanner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/FilterThisApp.h"
#include "shell/more_app/ScrollEvent.h"
#include "shell/more_app/UIParts.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {

using Tovix::Module::Server::Banner;

// Appends to bannerList, so Clear has to come between two calls. The page count is taken after
// filtering, and an empty result builds nothing. The content is found here too: until then Update
// returns at once.
void LoopBanner::Init(const std::vector<Banner>& bannerDatas) {
    const std::vector<Banner> banners = FilterThisApp(bannerDatas);
    _contentCount = static_cast<int>(banners.size());
    _bannerDistance = BANNER_WIDTH + BANNER_SPACE;
    _shiftTriggerPositionX = _bannerDistance / 2;
    Engine::ScrollRect* scroll = targetScroll.Get();
    _content = scroll ? scroll->content : Engine::Ref<Engine::RectTransform>();
    Engine::RectTransform* prefab = bannerPrefab.Get();
    if (prefab) prefab->gameObject()->SetActive(false);

    // Two banners alone cannot keep one on each side of the view: show each twice.
    const int objectCount = _contentCount == 2 ? 4 : _contentCount;
    if (prefab && _content) {
        for (int i = 0; i < objectCount; ++i) {
            // The modulo repeats the data when there are more objects than banners: two banners
            // give 0, 1, 0, 1. With no banners the loop body never runs, so there is no division
            // by zero.
            const Banner& data = banners[static_cast<size_t>(i % _contentCount)];
            // The click handler holds its own copies of the strings, because the filtered vector
            // ends with this call.
            Engine::RectTransform* rect = BuildItem(
                prefab->gameObject(), _content.Get(), data.package_name, data.img_text, data.img_url, this,
                Engine::Action<>(this, [this, packageName = data.package_name, appleId = data.apple_id] {
                    OnClickBanner(packageName, appleId);
                }));
            rect->SetAnchoredPosition(Engine::Vector2(_bannerDistance * static_cast<float>(i), 0));
            bannerList.emplace_back(rect);
        }
    }

    // A lone banner stays put; with more the view scrolls (again, after a lone one last time).
    if (scroll) scroll->horizontal = objectCount != 1;
    // Three banners at 0, 782 and 1564 become -782, 0 and 782, so the first view already has a
    // neighbour on its left.
    LastBannerMoveToFirst();

    if (ScrollEvent* events = scrollEvent.Get()) {
        // Assigned rather than added, so a later Init replaces the handlers. While the flag is set
        // Update leaves the content to the drag; on release the nearest page becomes the glide's
        // target.
        events->onBeginDrag =
            Engine::Action<Engine::PointerEventData&>(this, [this](Engine::PointerEventData&) { _isDraging = true; });
        events->onEndDrag = Engine::Action<Engine::PointerEventData&>(this, [this](Engine::PointerEventData&) {
            _isDraging = false;
            _autoMoveToPage = GetNakedPageIndex();
        });
    }
}

void LoopBanner::Clear() {
    for (const auto& banner : bannerList)
        if (Engine::RectTransform* rect = banner.Get()) Engine::Destroy(rect->gameObject());
    bannerList.clear();
    _autoMoveToPage = 0;
    _prevShiftDistance = 0;
    // Closed in the middle of a drag, the end of it never comes.
    _isDraging = false;
    if (Engine::RectTransform* content = _content.Get()) content->SetAnchoredPosition(Engine::Vector2(0, 0));
}

void LoopBanner::OnClickBanner(const std::string& packageName, const std::string&) {
    Tovix::Module::Native::NativeManager::NativeBridge()->MoreApp(packageName);
    Tovix::Module::Server::ServerManager::Instance()->LogClickRequest(0, 0, 1, 0, packageName);
}

// Adds half a distance away from zero, then lets the cast cut toward zero, which rounds to the
// nearest page. With a distance of 782, x = -392 gives 783 / 782, page 1, while x = -390 gives 781
// / 782, page 0; x = 392 gives page -1.
int LoopBanner::GetNakedPageIndex() const {
    Engine::RectTransform* content = _content.Get();
    if (!content) return 0;
    const float x = content->anchoredPosition().x;
    const float d = _bannerDistance;
    if (x < 0) return static_cast<int>((d / 2 - x) / d);
    if (x > 0) return static_cast<int>((-x - d / 2) / d);
    return 0;
}

int LoopBanner::GetPageIndex() {
    nakedPage = GetNakedPageIndex();
    if (_contentCount <= 0) return 0;
    // The remainder takes the sign of nakedPage: with three banners page -1 leaves -1, which
    // becomes 2.
    const int wrapped = nakedPage % _contentCount;
    return wrapped < 0 ? wrapped + _contentCount : wrapped;
}

void LoopBanner::LastBannerMoveToFirst() {
    // A lone banner has no other side to go to.
    if (bannerList.size() < 2) return;
    // The reference is copied and the front position read before the list changes, since both
    // would otherwise name other elements.
    Engine::Ref<Engine::RectTransform> last = bannerList.back();
    const Engine::Vector2 firstPosition = bannerList.front()->anchoredPosition();
    bannerList.pop_back();
    bannerList.insert(bannerList.begin(), last);
    // Sibling 0 is the template.
    last->SetSiblingIndex(1);
    last->SetAnchoredPosition(firstPosition - Engine::Vector2(_bannerDistance, 0));
}

void LoopBanner::FirstBannerMoveToLast() {
    if (bannerList.size() < 2) return;
    Engine::Ref<Engine::RectTransform> first = bannerList.front();
    const Engine::Vector2 lastPosition = bannerList.back()->anchoredPosition();
    bannerList.erase(bannerList.begin());
    bannerList.push_back(first);
    first->SetSiblingIndex(static_cast<int>(bannerList.size()) - 1);
    first->SetAnchoredPosition(lastPosition + Engine::Vector2(_bannerDistance, 0));
}

void LoopBanner::Update() {
    Engine::RectTransform* content = _content.Get();
    if (!content || bannerList.size() < 2) return;

    const float x = content->anchoredPosition().x;
    // The sum is the offset not yet made up for. At x = -400 with no shift so far it passes -391,
    // the first banner goes to the right end and the shift becomes 782, leaving 382; the next move
    // left comes at x = -1173. One call moves at most one banner.
    if (_shiftTriggerPositionX <= x + _prevShiftDistance) {
        LastBannerMoveToFirst();
        _prevShiftDistance -= _bannerDistance;
    } else if (x + _prevShiftDistance <= -_shiftTriggerPositionX) {
        FirstBannerMoveToLast();
        _prevShiftDistance += _bannerDistance;
    }

    if (!_isDraging) {
        // The target uses the unwrapped page, so going on from the last banner to the first glides
        // one step instead of running back through the strip.
        const Engine::Vector2 target(-_bannerDistance * static_cast<float>(_autoMoveToPage), 0);
        const Engine::Vector2 position = content->anchoredPosition();
        if (Engine::Vector2::Distance(position, target) < MARGIN_OF_ERROR) {
            content->SetAnchoredPosition(target);
        } else {
            // Covers a share of the remaining way, about a sixth at 60 updates a second, so the
            // glide slows as it nears the target. The snap above ends it.
            content->SetAnchoredPosition(Engine::Vector2::Lerp(position, target, Engine::Time::deltaTime() * 10));
        }
    }

    // GetPageIndex keeps nakedPage as well.
    const int page = GetPageIndex();
    if (page != currentPage) {
        currentPage = page;
        onChangePage.Invoke(page);
    }
}

void LoopBanner::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoopBanner>("LoopBanner")
        .Base<Engine::Behaviour>()
        .Field("targetScroll", &LoopBanner::targetScroll)
        .Field("scrollEvent", &LoopBanner::scrollEvent)
        .Field("bannerPrefab", &LoopBanner::bannerPrefab)
        .Field("onChangePage", &LoopBanner::onChangePage)
        .Method("Clear", &LoopBanner::Clear)
        .Method("LastBannerMoveToFirst", &LoopBanner::LastBannerMoveToFirst)
        .Method("FirstBannerMoveToLast", &LoopBanner::FirstBannerMoveToLast);
}

}  // namespace MoreApp
