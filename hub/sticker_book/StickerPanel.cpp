/*
 * Turns touches on the strip, its slots and the stickers into scrolling, pulling out, sticking and
 * flying back. Start hands this class's handlers to the strip's input, the board and the slots;
 * the handlers mostly set flags and offsets, and Update moves things by them each frame. A press
 * on the strip begins a scroll and a short timer together, and the timer turns the press into a
 * pick unless the strip has moved too far by then. Pulled-out and moved stickers both end in Drop,
 * which chooses where they go. While the opening slide or a flight back to a slot runs, flags hold
 * off new strip presses until the tween's callback clears them.
 */
#include "hub/sticker_book/StickerPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hub/sticker_book/CustomSort.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookSounds.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Vector2;
using Engine::Vector3;
using Input::InputManager;
using Input::UserInput;
using State = StickerBookEnum::StickerState;

namespace {

// Callers that run each frame take an exact zero as no position and leave things where they are.
Vector3 Pointer() { return InputManager::Instance()->GetInputWorldPosition(); }

// The pulse of a sticker put down, stopped when it is picked up again.
Engine::TweenId PulseId(const Sticker* sticker) { return Engine::TweenId(sticker->gameObject()->GetInstanceID()); }

}  // namespace

void StickerPanel::Awake() { _userInput = GetComponent<UserInput>(); }

// The strip, the board and the contents are each optional, and a missing one is passed over.
// Stickers already on the board get the same two handlers that GenerateSticker gives to new ones.
void StickerPanel::Start() {
    if (UserInput* strip = _userInput.Get()) {
        strip->useClick = true;
        strip->useDrag = true;
        strip->onPress.AddListener(Engine::Action<UserInput*>(this, &StickerPanel::OnPress));
        strip->onDrag.AddListener(Engine::Action<UserInput*>(this, &StickerPanel::OnDrag));
        strip->onRelease.AddListener(Engine::Action<UserInput*>(this, &StickerPanel::OnRelease));
    }
    if (StickerBoard* map = board.Get())
        map->UpdateMapDataBy(mapId, Engine::Action<Sticker*>(this, &StickerPanel::OnPressSticker),
                             Engine::Action<Sticker*>(this, &StickerPanel::OnReleaseSticker));
    if (StickerContents* strip = contents.Get())
        strip->Init(Engine::Action<StickerSlot*>(this, &StickerPanel::OnPressSlot),
                    Engine::Action<StickerSlot*>(this, &StickerPanel::OnReleaseSlot));
}

void StickerPanel::Update() {
    // The opening slide's tween moves the strip itself, so nothing else may set its position
    // meanwhile.
    if (_playedSlideTween) return;
    UpdateScrollInput();
    UpdateStickerInput();
}

Engine::Transform* StickerPanel::Strip() const {
    StickerContents* strip = contents.Get();
    return strip ? strip->transform() : nullptr;
}

// Scrolling and sliding both move the strip through here, so that the contents hear of each new x.
void StickerPanel::SetStripX(float x) {
    Engine::Transform* strip = Strip();
    if (!strip) return;
    Vector3 p = strip->position();
    p.x = x;
    strip->SetPosition(p);
    contents->UpdateByPos(x);
}

void StickerPanel::UpdateScrollInput() {
    Engine::Transform* strip = Strip();
    if (!strip) return;
    if (_canScroll) {
        const Vector3 p = Pointer();
        if (p == Vector3::zero) return;
        // The offset taken at the press keeps the grabbed point under the finger: with the strip
        // at 5 and the finger at 3 it is 2, and a finger moved to 4 puts the strip at 6.
        _curX = p.x + _scrollOffset.x;
        // The speed comes from the last frame's step alone and is not divided by the frame time: a
        // step of 0.05 at a scale of 100 gives 5.
        _speed = (_curX - _prevX) * slideVelScale;
        _prevX = _curX;
        SetStripX(_curX);
    } else if (_canSlide) {
        const float dt = Engine::Time::deltaTime();
        // Slows the strip against the direction fixed at release. A speed of 5 with a dragScale of
        // 100 is used up in about 0.05 seconds.
        _speed += (_sliderDirRight ? -dragScale : dragScale) * dt;
        SetStripX(strip->position().x + _speed * dt);
        // Tested on one side only, so a frame that carries the speed past zero also ends the slide
        // instead of speeding up the other way.
        if ((_sliderDirRight && _speed < 0.1f) || (!_sliderDirRight && _speed > -0.1f)) {
            _canSlide = false;
            _speed = 0;
            _prevX = strip->position().x;
        }
    }
}

// Only a sticker pulled from a slot is moved here, and GetTempStickerPos keeps it within the
// movable area.
void StickerPanel::UpdateStickerInput() {
    Sticker* sticker = _tempSticker.Get();
    if (!_stickerCanFollowCursor || !sticker) return;
    const Vector3 p = Pointer();
    if (p == Vector3::zero) return;
    sticker->transform()->SetPosition(GetTempStickerPos(p + _stickerOffset));
}

void StickerPanel::AutoSliding() {
    Engine::Transform* strip = Strip();
    if (!strip) return;
    const StickerContents* c = contents.Get();
    // The slide is laid out around the start marker if there is one, otherwise around where the
    // strip stands.
    const float x = c->startPos ? c->startPos->position().x : strip->position().x;
    // Holds off Update and OnPress until the last callback, 1.2 + 1.6 + 1.0 = 3.8 seconds later.
    // The strip goes 2 units left, 4 right and 2 back to x.
    _playedSlideTween = true;
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::MoveX(strip, x - 2, 1.2).SetEase(Engine::EEase::Linear))
        .Append(Engine::Tweens::MoveX(strip, x + 2, 1.6).SetEase(Engine::EEase::Linear))
        .Append(Engine::Tweens::MoveX(strip, x, 1.0).SetEase(Engine::EEase::Linear))
        .AppendCallback(Engine::Action<>(this, [this] { _playedSlideTween = false; }));
}

// Forgets the handle as well, so that a second call has nothing to stop.
void StickerPanel::StopTouchTimer() {
    if (_touchTimer) StopCoroutine(_touchTimer);
    _touchTimer = {};
}

void StickerPanel::OnPress(UserInput*) {
    StopTouchTimer();
    Engine::Transform* strip = Strip();
    if (!interactable || _playedSlideTween || !strip) return;
    _isPressScroll = true;
    // The offset and the press position must be taken before the strip moves: the first keeps it
    // under the finger, the second is what OnDrag measures from.
    _scrollOffset = strip->position() - Pointer();
    _canScroll = true;
    _canSlide = false;
    _pressStripPos = strip->position();
    // A still press must not read a speed from before it.
    _prevX = _pressStripPos.x;
    // The timer runs alongside the scroll, so the strip already follows the finger while it is
    // undecided whether this is a pick.
    _touchTimer = StartCoroutine(CCheckTouchDuration());
}

// Measures how far the strip has moved, not the finger. Once the timer has ended there is nothing
// left to decide.
void StickerPanel::OnDrag(UserInput*) {
    Engine::Transform* strip = Strip();
    if (!_touchTimer.IsRunning() || !strip) return;
    // Moved further than a finger's wobble: a scroll, not a pick.
    if (Vector3::Distance(strip->position(), _pressStripPos) > DRAG_DISTANCE_LIMIT) StopTouchTimer();
}

void StickerPanel::OnRelease(UserInput*) {
    _scrollOffset = Vector3::zero;
    if (!interactable) return;
    StopTouchTimer();
    // Only a release that follows an accepted press starts a slide; a press refused in OnPress
    // leaves this flag unset.
    if (!_isPressScroll) return;
    _isPressScroll = false;
    OnScrollRelease();
    // A sticker pulled out by the timer is still held by the press on the strip, so this release
    // has to drop it. OnReleaseSlot clears the selected slot, which keeps a second release from
    // dropping it again.
    if (StickerSlot* slot = _selectedSlot.Get()) OnReleaseSlot(slot);
}

void StickerPanel::OnScrollRelease() {
    _canScroll = false;
    _canSlide = true;
    // The direction is fixed here for the whole slide. A speed of zero counts as leftward and ends
    // the slide on its first frame.
    _sliderDirRight = _speed > 0;
}

Engine::Routine StickerPanel::CCheckTouchDuration() {
    co_await Engine::WaitForSeconds(STICKER_SLOT_TOUCH_DURATION);
    StickerSlot* slot = GetCurPointSitckerSlot();
    // No sticker is pulled out while another flies back; the press then stays a scroll.
    if (slot && !_isRewind) {
        OnPressSlot(slot);
        // Lets go of the strip, so that from now on the finger moves only the sticker.
        OnScrollRelease();
    }
}

StickerSlot* StickerPanel::GetCurPointSitckerSlot() const {
    const StickerContents* strip = contents.Get();
    if (!strip) return nullptr;
    const Vector3 p = Pointer();
    for (StickerSlot* slot : strip->GetSlotList()) {
        const Engine::BoxCollider2D* box = slot->Collider();
        if (!box || !box->bounds().Contains(p)) continue;
        // The first slot under the finger decides: if its state is not Basic the search ends with
        // nothing.
        return slot->state == State::Basic ? slot : nullptr;
    }
    return nullptr;
}

void StickerPanel::OnPressSlot(StickerSlot* stickerSlot) {
    if (!stickerSlot) return;
    StickerBookSounds::Play(StickerBookSounds::SELECT);
    stickerSlot->SetState(State::Used);
    _selectedSlot = stickerSlot;
    // Must come before GenerateSticker, which adds this offset to the pointer so that the sticker
    // appears exactly over its slot.
    _stickerOffset = stickerSlot->transform()->position() - Pointer();
    Sticker* sticker = GenerateSticker(stickerSlot->ResourceInfo(), sceneType);
    _tempSticker = sticker;
    if (!sticker) return;
    // The margins have to be this sticker's before it starts to follow the finger, as they limit
    // where it may go.
    InitTempStickerInput(sticker);
    _stickerCanFollowCursor = true;
}

// Works from the stored sticker and ignores its argument. Following stops first, so that Update
// does not pull against the tween Drop may start.
void StickerPanel::OnReleaseSlot(StickerSlot*) {
    _stickerCanFollowCursor = false;
    if (Sticker* sticker = _tempSticker.Get()) Drop(sticker);
    _tempSticker = nullptr;
    _selectedSlot = nullptr;
}

// Stopping the pulse halfway leaves the sticker swollen, so its size is set back. Otherwise the
// next pulse, which multiplies the current scale, would start from and return to the larger size.
void StickerPanel::OnPressSticker(Sticker* sticker) {
    Engine::Tweens::Kill(PulseId(sticker));
    sticker->transform()->SetLocalScale(Vector3(STICKER_SCALE, STICKER_SCALE, STICKER_SCALE));
}

void StickerPanel::OnReleaseSticker(Sticker* sticker) {
    // A tap turns the sticker and still goes on to Drop, so it is also attached again with a new
    // layer order.
    if (sticker->ReleasedInPlace(DRAG_DISTANCE_LIMIT)) sticker->SetMirrored(!sticker->IsMirrored());
    Drop(sticker);
}

// Compares bounding boxes, for which the two extreme corners are enough. A missing area or outline
// counts as outside, so in Drop such a sticker goes back to its slot.
bool StickerPanel::IsInside(Sticker* sticker, size_t index) const {
    if (index >= attachableCollider.size()) return false;
    const Engine::BoxCollider2D* area = attachableCollider[index].Get();
    const Engine::PolygonCollider2D* outline = sticker->Collider();
    if (!area || !outline) return false;
    const Engine::Bounds shape = outline->bounds();
    const Engine::Bounds box = area->bounds();
    return box.Contains(shape.min()) && box.Contains(shape.max());
}

void StickerPanel::Drop(Sticker* sticker) {
    // The callbacks run when a tween ends, so they hold a reference they can test, in case the
    // sticker is gone by then.
    Engine::Ref<Sticker> dropped(sticker);
    Engine::Action<> attach(this, [this, dropped] {
        if (dropped) AttachSticker(dropped.Get());
    });
    if (IsInside(sticker, 0)) {
        if (!IsExistUI(sticker)) {
            AttachSticker(sticker);
        } else {
            // After the jump the sticker is attached where it lands, without testing the areas
            // again.
            MoveToSatetyArea(sticker, attach);
        }
    } else if (IsInside(sticker, 1)) {
        MoveToSatetyArea(sticker, attach);
    } else {
        // The sticker leaves the board only once it has landed, so it stays attached during the
        // flight.
        RewindSticker(sticker, Engine::Action<>(this, [this, dropped] {
                          if (dropped && board) board->Dettach(dropped.Get());
                      }));
    }
}

// Returns null if the prefab gives no object with a Sticker on it. The scale is set before
// returning, because InitTempStickerInput multiplies its margins by it.
Sticker* StickerPanel::GenerateSticker(const StickerResourceData::Info& info, const std::string& scene) {
    const Vector3 at = Pointer() + _stickerOffset;
    Engine::GameObject* made = Engine::Instantiate(stickerPrf, at, Engine::Quaternion::identity());
    auto* sticker = made ? made->GetComponent<Sticker>() : nullptr;
    if (!sticker) return nullptr;
    sticker->Init(info, scene, Engine::Action<Sticker*>(this, &StickerPanel::OnPressSticker),
                  Engine::Action<Sticker*>(this, &StickerPanel::OnReleaseSticker), stickerMovableArea.Get());
    made->SetName(std::to_string(info.id));
    made->transform()->SetLocalScale(Vector3(STICKER_SCALE, STICKER_SCALE, STICKER_SCALE));
    return sticker;
}

void StickerPanel::AttachSticker(Sticker* sticker) {
    StickerBookSounds::Play(StickerBookSounds::PUT);
    Engine::Transform* t = sticker->transform();
    // Two loops there and back end at the starting size: 0.3 grows to 0.36 and shrinks again, 0.1
    // seconds each way. The id lets OnPressSticker stop it.
    Engine::Tweens::Scale(t, t->localScale() * TWEEN_STICKER_ATTACH_SCALE_VALUE, TWEEN_STICKER_ATTACH_DURATION)
        .SetLoops(2, Engine::ELoopType::Yoyo)
        .SetId(PulseId(sticker));
    StickerBoard* map = board.Get();
    if (!map) return;
    // Each attach asks for a new order, including one for a sticker that was only moved or tapped.
    sticker->SetLayer(map->GeneratelayerOrder());
    map->Attach(sticker);
    // New drawing orders: the touch targets are sorted again, so the top sticker takes the press.
    InputManager::Instance()->SortByZOrder();
    InputManager::Instance()->SortByComparison(CustomSort::Compare);
}

// Locks the board and the panel for the flight. Only `landed` lifts the locks, so the jump has to
// be started on every path and run to its end.
void StickerPanel::RewindSticker(Sticker* sticker, Engine::Action<> endCallback) {
    StickerBoard* map = board.Get();
    if (map) map->SetTouchable(false);
    interactable = false;
    _isRewind = true;
    StickerBookSounds::Play(StickerBookSounds::JUMP);
    StickerSlot* slot = contents ? contents->SetCenterSticker(sticker->Id()) : nullptr;
    Engine::Ref<StickerSlot> home(slot);
    // Touch is given back first, then the slot becomes Basic and can be picked from again, and the
    // caller's callback comes last.
    auto landed = Engine::Action<>(this, [this, home, endCallback] {
        if (board) board->SetTouchable(true);
        _isRewind = false;
        interactable = true;
        if (StickerSlot* s = home.Get()) {
            s->SetState(State::Basic);
            Engine::Transform* t = s->transform();
            Engine::Tweens::Scale(t, t->localScale() * TWEEN_STICKER_REWIND_SCALE_VALUE, TWEEN_STICKER_REWIND_DURATION)
                .SetLoops(2, Engine::ELoopType::Yoyo);
        }
        endCallback.Invoke();
    });
    // With no slot for this sticker it jumps to its own place, at distance 0 and height 0, so that
    // `landed` still runs.
    const Vector3 to = slot ? slot->transform()->position() : sticker->transform()->position();
    const float distance = Vector3::Distance(sticker->transform()->position(), to);
    // The height grows with the square root of the distance: 2 units give a height of 1, and 8
    // units a height of 2.
    Engine::Tweens::Jump(sticker->transform(), to, std::sqrt(distance / 2), 1, 0.5).OnComplete(landed);
}

void StickerPanel::MoveToSatetyArea(Sticker* sticker, Engine::Action<> cb) {
    StickerBookSounds::Play(StickerBookSounds::JUMP);
    Engine::Transform* t = sticker->transform();
    const Vector3 from = t->position();
    const Engine::BoxCollider2D* area = attachableCollider.empty() ? nullptr : attachableCollider[0].Get();
    const Vector3 centre = area ? area->transform()->position() : Vector3::zero;
    const Vector3 dir = (centre - from).normalized();
    // The length of the position itself, so the step grows with the distance from the world's
    // origin.
    const float d = from.magnitude();
    // Goes part of the way towards the centre, further in y than in x and with a slight lift. From
    // (0, -6) with the centre at (0, 0), d is 6 and the direction (0, 1), so y rises by 1.1 * 6 /
    // 3 = 2.2 to -3.8.
    const Vector3 to = from + Vector3(dir.x * d / 7, (dir.y + 0.1f) * d / 3, dir.z);
    Engine::Tweens::Jump(t, to, 1, 1, 0.4).OnComplete(std::move(cb));
}

bool StickerPanel::IsExistUI(Sticker* sticker) const {
    const Engine::PolygonCollider2D* outline = sticker->Collider();
    if (!outline) return false;
    for (const auto& spot : blockAreas) {
        const Engine::BoxCollider2D* box = spot.Get();
        if (!box) continue;
        const Vector3 p = box->transform()->position();
        // Only the middle point of each spot is tested, against the sticker's real outline: a
        // sticker over a spot's edge alone does not count.
        if (outline->OverlapPoint(Vector2(p.x, p.y))) return true;
    }
    return false;
}

Vector3 StickerPanel::GetTempStickerPos(const Vector3& to) const {
    const Engine::BoxCollider2D* area = stickerMovableArea.Get();
    if (!area) return to;
    const Vector3 p = area->transform()->position();
    const Vector2 c(p.x + area->offset.x, p.y + area->offset.y);
    const Vector2 h = area->size * 0.5f;
    Vector3 out = to;
    // The lower limit is never let above the upper one, which std::clamp requires. With a half
    // width of 5 and margins of 1, x stays within -4 and 4; with margins of 6 the limits would
    // cross at 1 and -1, and x is held at -1.
    out.x = std::clamp(out.x, std::min(c.x - h.x + _leftMargin, c.x + h.x - _rightMargin), c.x + h.x - _rightMargin);
    // For a sticker too tall for the area both limits cannot hold, and the bottom one, applied
    // last, wins.
    if (out.y > c.y + h.y - _topMargin) out.y = c.y + h.y - _topMargin;
    if (out.y < c.y - h.y + _bottomMargin) out.y = c.y - h.y + _bottomMargin;
    return out;
}

void StickerPanel::InitTempStickerInput(Sticker* sticker) {
    const Engine::PolygonCollider2D* outline = sticker->Collider();
    if (!outline) return;
    // Starts from the opposite extremes so that the first point sets all four values. If there is
    // no point at all, the minimum stays above the maximum, which is tested below.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    for (const auto& path : outline->paths)
        for (const Vector2& q : path) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
    if (minX > maxX) return;
    const float w = (maxX - minX) / 2;
    const float t = (maxY - minY) / 2;
    const Vector2 o = outline->offset;
    const Vector3 s = sticker->transform()->localScale();
    // The collider's offset moves the outline away from the sticker's position, so opposite
    // margins differ: a half width of 2, an offset of 0.5 and a scale of 0.3 give 0.45 on the left
    // and 0.75 on the right.
    _leftMargin = (w - o.x) * s.x;
    _rightMargin = (w + o.x) * s.x;
    _topMargin = (t + o.y) * s.y;
    _bottomMargin = (t - o.y) * s.y;
}

// Registers the public settings and references only; the touch state starts from its defaults in
// the header.
void StickerPanel::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StickerPanel>("StickerPanel")
        .Base<Engine::Behaviour>()
        .Field("board", &StickerPanel::board)
        .Field("contents", &StickerPanel::contents)
        .Field("stickerPrf", &StickerPanel::stickerPrf)
        .Field("attachableCollider", &StickerPanel::attachableCollider)
        .Field("stickerMovableArea", &StickerPanel::stickerMovableArea)
        .Field("blockAreas", &StickerPanel::blockAreas)
        .Field("mapId", &StickerPanel::mapId)
        .Field("dragScale", &StickerPanel::dragScale)
        .Field("slideVelScale", &StickerPanel::slideVelScale)
        .Field("sceneType", &StickerPanel::sceneType)
        .Field("interactable", &StickerPanel::interactable);
}

}  // namespace Tovix::Module::StickerBook::Scripts
