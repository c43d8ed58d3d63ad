/*
 * Slides a plate in and out and lays thrown objects on its places, leaving the motion to
 * PropMotion and the tweens. ThrowObject aims the shared end point bezier[2], then starts the
 * turn, the flight and a delayed dip side by side without waiting for them.
 */
#include "stage/tools/Tray.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/tools/PropMotion.h"

using Engine::Action;
using Engine::Transform;

namespace {

constexpr float TURN = 0.5f;
// Just short of the default 0.5 s flight, so the plate gives way as the object lands. It is fixed
// and does not follow animationTime.
constexpr float DIP_AT = 0.48f;
constexpr float DIP = -0.3f;
constexpr float DIP_LEG = 0.2f;

}  // namespace

void Tray::MoveTray(bool value, Action<> callback) {
    PropMotion::Slide(*this, trayParent.Get(), trayPos, value, collider.Get(), SLIDE, std::move(callback));
}

// Neither early return calls the callback. A missing object or short path is silent; a bad place
// is logged.
void Tray::ThrowObject(Transform* tr, int index, Action<> callback) {
    if (!tr || bezier.size() < 3) return;
    Transform* places = obejctPosParent.Get();
    if (!places || index < 0 || index >= places->childCount()) {
        Engine::Debug::LogError("Tray: no place " + std::to_string(index) + " on " + gameObject()->name());
        return;
    }
    if (bezier[2]) bezier[2]->SetPosition(places->GetChild(index)->position());
    Engine::Tweens::RotateZ(tr, 90, TURN);
    PropMotion::Throw(*this, a, tr, bezier, animationTime, PLATE_SORTING, false, std::move(callback));
    Engine::Tweens::DelayedCall(DIP_AT, Action<>(this, [this] {
                                    // Checked again because the plate may be gone when the delay
                                    // ends. Two yoyo loops take it 0.3 down and back up, 0.2 s
                                    // each way, so it ends where it began.
                                    if (trayParent)
                                        Engine::Tweens::LocalMoveY(trayParent.Get(), DIP, DIP_LEG)
                                            .SetRelative()
                                            .SetEase(Engine::EEase::OutCubic)
                                            .SetLoops(2, Engine::ELoopType::Yoyo);
                                }));
}

bool Tray::ContainsCheck(const Engine::Vector3& pos) const { return collider && collider->bounds().Contains(pos); }

void Tray::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Tray>("Tray")
        .Base<ObjectCommonFunc>()
        .Field("tray", &Tray::tray)
        .Field("trayParent", &Tray::trayParent)
        .Field("bezier", &Tray::bezier)
        .Field("trayPos", &Tray::trayPos)
        .Field("obejctPosParent", &Tray::obejctPosParent)
        .Field("collider", &Tray::collider)
        .Field("obejctParent", &Tray::obejctParent)
        .Field("animationTime", &Tray::animationTime);
}
