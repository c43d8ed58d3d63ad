#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// Lets an adult through and keeps a small child out: the question names yellow, green and blue in
// a random order, to be tapped in that order. A wrong answer shakes the popup and asks anew; the
// third one closes it as the exit button would.
class Kidslock : public PopupBase {
public:
    static constexpr Engine::Color ACTIVE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color INACTIVE_COLOR{0.75f, 0.75f, 0.75f, 1.0f};

    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> titleText;
    // Yellow, green and blue: colour indexes 0, 1 and 2.
    Engine::Ref<Core::CustomUIButton> circle1Button;
    Engine::Ref<Core::CustomUIButton> circle2Button;
    Engine::Ref<Core::CustomUIButton> circle3Button;
    // The row of circles; their order as children is their order on screen.
    Engine::Ref<Engine::RectTransform> buttonsRect;

    void Awake() override;
    void ResetPadding() override;
    void SetExitButton(PopupAction endCallback) override;

    // `contents` holds {0}, {1} and {2} for the colours in the order to tap.
    void SetQuestion(const std::string& contents, const std::string& yellow, const std::string& green,
                     const std::string& blue);
    void ResetQuestion();
    void AddListenerSuccess(PopupAction successCallback) { _successCallback = std::move(successCallback); }
    void SetCircle1Sprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetCircle2Sprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetCircle3Sprite(std::shared_ptr<Engine::Sprite> sprite);
    void OnTouchColorButton(Core::CustomUIButton* btn, int index);
    static bool IsEqualList(const std::vector<int>& a, const std::vector<int>& b) { return a == b; }

    const std::vector<int>& correctList() const { return _correctList; }
    const std::vector<int>& touchList() const { return _touchList; }
    int wrongCount() const { return _wrongCount; }
    Core::CustomUIButton* Circle(int index) const;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void OnShakeEnd();

    Engine::Ref<Engine::RectTransform> _titleTextRectTr;
    std::vector<int> _correctList;
    std::vector<int> _touchList;
    int _wrongCount = 0;
    PopupAction _successCallback;
    std::string _contents, _yellow, _green, _blue;
};

}  // namespace Tovix::Module::Popup
