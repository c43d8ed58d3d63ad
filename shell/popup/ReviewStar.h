#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// The rating: one to five stars. A press lights the stars up to the pressed one; the release
// reports the chosen star, 0 for one star.
class ReviewStar : public PopupBase {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    std::vector<Engine::Ref<Core::CustomUIButton>> startButtons;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::RectTransform> starsRectTr;
    Engine::Event<int> onClickStar;

    void Awake() override;
    void ResetPadding() override;
    void SetTitleText(const std::string& contents) override;
    void SetExitButton(PopupAction endCallback) override;

    void SetEmptyStarSpirte(std::shared_ptr<Engine::Sprite> sprite);
    void SetColorStarSprite(std::shared_ptr<Engine::Sprite> sprite) { _colorStarSprite = std::move(sprite); }
    void AddListenerStar(Engine::Action<int> callback) { onClickStar.AddListener(std::move(callback)); }
    // Stars 0 to endIndex lit; -1 lights none.
    void UpdateStarImage(int endIndex);
    int CurSelectedStarIndex() const { return _curSelectedStarIndex; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::shared_ptr<Engine::Sprite> _colorStarSprite;
    std::shared_ptr<Engine::Sprite> _emptyStarSprite;
    int _curSelectedStarIndex = -1;
};

}  // namespace Tovix::Module::Popup
