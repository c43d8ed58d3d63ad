/*
 * Runs a search and then a focusing turn, both fed by input handlers registered by name. Init
 * moves the dish out and draws a virus look; from then on Update turns the held direction into
 * velocity and Glide moves the dish until it is near enough to the centre. Found then clears
 * `first`, which ends the steering, and brings up the knob. Drags on the knob add to sumAngle, and
 * from that one sum follow the knob's angle, the picture's alpha and the layers' positions, until
 * Focused locks the knob and sends the stage on.
 */
#include "treatments/virus/VirusStage03.h"

#include <charconv>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RawImage.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

using VirusSound::Play;

namespace {

// A direction button's number, from its name; -1 (logged) when the name is not one.
int ButtonNumber(const GameObject& button) {
    const std::string& name = button.name();
    int n = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be a number: "2" gives 2, while "2b" stops early and is refused. The
    // range is not checked here; Update ignores directions outside 0 to 3.
    if (ec != std::errc() || end != name.data() + name.size()) {
        Engine::Debug::LogError("VirusStage03: the button \"" + name + "\" is not named by a number");
        return -1;
    }
    return n;
}

constexpr float KNOB_WIGGLE = -15;
constexpr float KNOB_WIGGLE_LEG = 0.3f;
constexpr float ICON_FADE = 0.3f;
constexpr float KNOB_POP = 0.8f;
constexpr float PICTURE_FADE = 0.5f;
}  // namespace

Transform* VirusStage03::Layers() const {
    Transform* d = dish.Get();
    return d && d->childCount() > 0 ? d->GetChild(0) : nullptr;
}

Transform* VirusStage03::Knob() const {
    Transform* p = knobParent.Get();
    return p && p->childCount() > 0 ? p->GetChild(0) : nullptr;
}

Transform* VirusStage03::Virus(int i) const {
    Transform* slots = bacteriaParent.Get();
    // bacteriaCount is set apart from the scene's slots, so an index beyond them gives null, as
    // does an empty slot; callers skip such a virus.
    if (!slots || i < 0 || i >= slots->childCount()) return nullptr;
    Transform* slot = slots->GetChild(i);
    return slot->childCount() > 0 ? slot->GetChild(0) : nullptr;
}

void VirusStage03::Init(int32_t, Action<>) {
    if (renderTexture) renderTexture->SetActive(true);
    first = true;
    // Taken before the dish is moved out, because the layers are its children and their world
    // positions move with it.
    SetDishPos();
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION));
    const float angle = static_cast<float>(Engine::Random::Range(0, 360));
    // At 4.85 from the centre the dish lies beyond the finding distance of 1 and within both
    // limits, 8 and 5.4, whatever the angle.
    const Engine::Vector2 start = Common::GetAnglePos(START_DISTANCE, angle, 0, 0);
    if (dish) dish->SetPosition(Vector3(start.x, start.y, 0));
    // Drawn before SetBacteria starts, which picks the look by this index. With no looks in the
    // list the index fits nothing, and SetBacteria then leaves the skeletons their own data.
    randBacteria = Engine::Random::Range(0, static_cast<int>(bacteria.size()));
    Common::tempList.push_back(randBacteria);
    StartCoroutine(SetBacteria());
    if (Transform* layers = Layers())
        for (Transform* layer : layers->children())
            if (auto* sprite = layer->gameObject()->GetComponent<Engine::SpriteRenderer>())
                sprite->color.a = BLURRED_ALPHA;
    Play(VIRUS_KEY);
}

void VirusStage03::SetDishPos() {
    Transform* layers = Layers();
    for (int i = 0; i < 2; ++i)
        if (layers && layers->childCount() > i) dishPos[i] = layers->GetChild(i)->position();
}

// Works in two passes: the first gives all viruses their look, place and sway in one go, the
// second shows them one frame apart.
Engine::Routine VirusStage03::SetBacteria() {
    const auto look = randBacteria >= 0 && randBacteria < static_cast<int>(bacteria.size())
                          ? bacteria[randBacteria]
                          : std::shared_ptr<Engine::SkeletonData>();
    for (int i = 0; i < bacteriaCount; ++i) {
        Transform* virus = Virus(i);
        if (!virus) continue;
        // Offset and duration are drawn for each virus, so they drift out of step with each other.
        // The sway is relative and runs back and forth without end.
        const Vector3 sway(Engine::Random::Range(-0.5f, 0.5f), Engine::Random::Range(-0.5f, 0.5f), 0);
        Engine::Tweens::LocalMove(virus, sway, Engine::Random::Range(0.8f, 1.2f))
            .SetRelative()
            .SetLoops(-1, Engine::ELoopType::Yoyo);
        const Vector3 shift(Engine::Random::Range(-0.5f, 0.5f), Engine::Random::Range(-0.5f, 0.5f), 0);
        virus->SetPosition(virus->position() + shift);
        if (auto* sk = virus->gameObject()->GetComponent<Engine::SkeletonAnimation>()) {
            // The look is set before the skeleton is initialised, so that it is built from the new
            // data.
            if (look) sk->SetSkeletonData(look);
            sk->Initialize(true);
        }
        // Mirrors about half of the viruses. This sets the scale outright, so a size given in the
        // scene is lost for those.
        if (Engine::Random::Range(0, 2) == 0) virus->SetLocalScale(Vector3(-1, 1, 1));
    }
    for (int i = 0; i < bacteriaCount; ++i) {
        co_await Engine::WaitForNextFrame{};
        // Looked up again after the wait instead of keeping a pointer across frames. A slot
        // without a virus still uses up its frame.
        Transform* virus = Virus(i);
        auto* sk = virus ? virus->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
        if (!sk) continue;
        sk->SetAnimation(0, "idle", true);
        SetRawAlpha(0);
        virus->gameObject()->SetActive(true);
        // Each virus shown starts the picture's fade anew from 0. The fades overlap, but all of
        // them end at 0.6, so the picture settles there.
        Engine::Tweens::To(
            this, [this] { return rawAlpha.a; }, [this](float a) { SetRawAlpha(a); }, BLURRED_ALPHA, PICTURE_FADE);
    }
}

void VirusStage03::Update() {
    if (!first) return;
    // Needs both the pressed pointer and a direction from OnClick. The speed is added every frame
    // and Glide then keeps 0.85 of it, so a held button levels off where v = (v + 0.8) * 0.85,
    // about 4.53 units a second.
    if (Engine::Input::GetMouseButton(0) && dir >= 0 && dir <= 3) {
        Play(MOVE_KEY);
        switch (dir) {
            case 0:
                speedY -= speed;
                break;
            case 1:
                speedX -= speed;
                break;
            case 2:
                speedY += speed;
                break;
            default:
                speedX += speed;
                break;
        }
    }
    // Glide also holds the test for finding the dish, so a dish at rest is not found, even right
    // at the centre.
    if (std::abs(speedX) > MOVING || std::abs(speedY) > MOVING) Glide();
}

void VirusStage03::Glide() {
    Transform* d = dish.Get();
    if (!d) return;
    const float dt = Engine::Time::deltaTime();
    if (std::abs(speedX) > MOVING) {
        // After a let-go from top speed this takes about 38 frames to fall below MOVING. The small
        // rest stays in the field but no longer moves the dish.
        speedX *= FRICTION;
        const Vector3 p = d->position();
        d->SetPosition(Vector3(Engine::Mathf::Clamp(p.x + speedX * dt, -LIMIT_X, LIMIT_X), p.y, 0));
    }
    if (std::abs(speedY) > MOVING) {
        speedY *= FRICTION;
        // Read again, so that the x just set above is kept.
        const Vector3 p = d->position();
        d->SetPosition(Vector3(p.x, Engine::Mathf::Clamp(p.y + speedY * dt, -LIMIT_Y, LIMIT_Y), 0));
    }
    if (d->position().magnitude() < FOUND_WITHIN) Found();
}

void VirusStage03::Found() {
    Play(VIRUS_KEY);
    Play(FIND_KEY);
    // Cleared before the snap starts: Update would otherwise glide the dish against the tween and
    // find it again on the next frame.
    first = false;
    SetDisapperIcon();
    // The knob comes up only once the dish is in the middle. The guide can be started before the
    // knob is shown, since it first waits out GUIDE_WAIT.
    Engine::Tweens::Move(dish.Get(), Vector3::zero, SNAP).OnComplete(Action<>(this, [this] {
        StartGauid();
        SetKnob();
    }));
}

void VirusStage03::OnClick(GameObject* sender) {
    if (!sender) return;
    Play(BUTTON_KEY);
    Common::SetScale(sender->transform(), 1.2f);
    const int n = ButtonNumber(*sender);
    // A button with a bad name leaves the direction as it was.
    if (n >= 0) dir = n;
}

void VirusStage03::OnRelease(GameObject* sender) {
    if (sender) Common::SetScale(sender->transform(), 1);
    dir = -1;
    isTouch = false;
}

void VirusStage03::SetDisapperIcon() {
    Transform* icons = iconParent.Get();
    if (!icons) return;
    for (Transform* icon : icons->children()) {
        // Touch goes off at once, not at the end of the fade, so a fading button takes no new
        // press.
        Common::SetUserTouch(icon->gameObject(), false);
        FadeSprite(icon->gameObject()->GetComponent<Engine::SpriteRenderer>(), 0, ICON_FADE);
    }
}

void VirusStage03::SetKnob() {
    Play(KNOB_APPEAR_KEY);
    Transform* p = knobParent.Get();
    if (!p) return;
    p->gameObject()->SetActive(true);
    Engine::Tweens::Scale(p, 1, KNOB_POP).SetEase(Engine::EEase::OutBack);
}

void VirusStage03::StartGauid() {
    Transform* knob = Knob();
    if (!knob) return;
    sequenceGuide = Engine::Tweens::NewSequence().SetTarget(this);
    sequenceGuide.InsertCallback(0, Action<>(this, [] { Play(KNOB_GUIDE_KEY); }));
    // Four legs of 0.3 s go out, back, out and back, so the knob ends at the angle it had. Being
    // relative, the wiggle works from any turn reached: a knob at -20 swings to -35 and returns.
    sequenceGuide.Insert(0, Engine::Tweens::LocalRotateZ(knob, KNOB_WIGGLE, KNOB_WIGGLE_LEG)
                                .SetRelative()
                                .SetLoops(4, Engine::ELoopType::Yoyo));
    sequenceGuide.SetDelay(ToolPattern::GUIDE_WAIT).SetLoops(-1);
}

void VirusStage03::StopGauid() {
    // Rewound before it is killed, or a press in mid-wiggle would leave the knob tilted.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

Vector3 VirusStage03::KnobToPointer() const {
    Transform* knob = Knob();
    if (!knob) return Vector3::zero;
    Vector3 d = Common::GetMouseWorldPosition(cam.Get()) - knob->position();
    d.z = 0;
    // OnDragKnob takes the dot product of two of these as a cosine, which needs unit length. It
    // also makes the pointer's distance from the knob irrelevant.
    return d.normalized();
}

void VirusStage03::OnClickKnob(GameObject*) {
    isTouch = true;
    StopGauid();
    tempVec = KnobToPointer();
    if (Transform* layers = Layers(); layers && layers->childCount() > 0) dishPos[0] = layers->GetChild(0)->position();
}

void VirusStage03::OnDragKnob(GameObject* sender) {
    if (!isTouch) return;
    const Vector3 v = KnobToPointer();
    // Only a clockwise move turns the knob; any other ends the turn until the next press.
    if (Vector3::Cross(tempVec, v).z >= 0) {
        isTouch = false;
        return;
    }
    const float a = Engine::Mathf::Acos(Vector3::Dot(tempVec, v)) * Engine::Mathf::Rad2Deg;
    // A jerk returns before tempVec is updated, so the next move is measured from the last counted
    // direction. The negated test also drops a NaN, which an arc cosine can give when rounding
    // lifts the dot product above 1.
    if (!(a < JERK)) return;
    sumAngle = Engine::Mathf::Clamp(sumAngle + a, 0.0f, 360.0f);
    if (sender) sender->transform()->SetLocalEulerAngles(Vector3(0, 0, -sumAngle));
    const float t = sumAngle / 360;
    // Runs from 0.6 to 1 along with the turn; half a turn gives 0.8.
    SetRawAlpha(t * (1 - BLURRED_ALPHA) + BLURRED_ALPHA);
    if (Transform* layers = Layers())
        for (int i = 0; i < layers->childCount() && i < 2; ++i)
            layers->GetChild(i)->SetPosition(Vector3::Lerp(dishPos[i], Vector3::zero, t));
    Play(KNOB_KEY);
    // Compared with 359 and not 360, since the sum of many float angles may stop just short of the
    // full turn.
    if (sumAngle > 359) Focused();
    tempVec = v;
}

void VirusStage03::Focused() {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(FOCUS_EFFECT, Vector3::zero, -1);
    Play(FOCUSED_KEY);
    if (Transform* knob = Knob()) Common::SetUserTouch(knob->gameObject(), false);
    if (Transform* slots = bacteriaParent.Get())
        for (int i = 0; i < slots->childCount(); ++i)
            if (Transform* virus = Virus(i))
                if (auto* sk = virus->gameObject()->GetComponent<Engine::SkeletonAnimation>())
                    sk->skeleton().color.a = 1;
    if (Transform* layers = Layers())
        for (Transform* layer : layers->children()) layer->SetPosition(Vector3::zero);
    Common::DelayCallback(FOCUSED_AFTER, Action<>(this, [this] {
                              // The inner callback runs later, during the fade, so it carries its
                              // own reference to the view and reads nothing from the stage.
                              Engine::Ref<GameObject> view = renderTexture;
                              if (StageManager* manager = StageManager::Instance())
                                  manager->SetStageWithFade(NEXT_STAGE, Action<>(this, [view] {
                                                                if (view) view->SetActive(false);
                                                            }));
                          }));
}

void VirusStage03::OnReleaseKnob(GameObject*) {
    // An unfinished turn is kept, and the guide's wait starts over.
    if (sumAngle < 360) StartGauid();
}

void VirusStage03::SetRawAlpha(float value) {
    // Stored even without an image, because the fades in SetBacteria read their current value from
    // here.
    rawAlpha.a = value;
    if (Engine::RawImage* image = rawImage.Get()) image->color = rawAlpha;
}

void VirusStage03::RegisterType(Engine::TypeRegistry& registry) {
    // Scene data and events refer to fields and handlers by these strings, so a renamed one has to
    // be changed there too.
    registry.Register<VirusStage03>("VirusStage03")
        .Base<BaseLifeCycle>()
        .Field("cam", &VirusStage03::cam)
        .Field("renderTexture", &VirusStage03::renderTexture)
        .Field("bacteria", &VirusStage03::bacteria)
        .Field("bacteriaParent", &VirusStage03::bacteriaParent)
        .Field("iconParent", &VirusStage03::iconParent)
        .Field("knobParent", &VirusStage03::knobParent)
        .Field("dish", &VirusStage03::dish)
        .Field("rawImage", &VirusStage03::rawImage)
        .Field("bacteriaCount", &VirusStage03::bacteriaCount)
        .Field("speed", &VirusStage03::speed)
        .Method<Engine::GameObject*>("OnClick", &VirusStage03::OnClick)
        .Method<Engine::GameObject*>("OnRelease", &VirusStage03::OnRelease)
        .Method<Engine::GameObject*>("OnClickKnob", &VirusStage03::OnClickKnob)
        .Method<Engine::GameObject*>("OnDragKnob", &VirusStage03::OnDragKnob)
        .Method<Engine::GameObject*>("OnReleaseKnob", &VirusStage03::OnReleaseKnob);
}
