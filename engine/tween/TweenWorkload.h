/*
 * Puts a fixed, repeatable load on the tween system: Build makes endless tweens on fresh objects,
 * then endless sequences, and picks each one's kind, ease and length from the loop index, so two
 * runs get the same mix. The closures keep pointers into values and to the workload itself, so the
 * object must stay in place and outlive the tweens. As frames run, the three counters record the
 * callbacks that fired.
 */
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Engine::Testing {

// The launch capacity filled with the kinds of tween the game runs: endless moves, pulses, turns,
// bobs and fades on transforms and values, and looping touch-guide sequences with their waits,
// nested pulses and callbacks. Shared by the allocation test and the benchmark.
class TweenWorkload {
public:
    static constexpr int TWEENS = 1250;
    static constexpr int SEQUENCES = 312;

    void Build() {
        Tweens::SetCapacity(TWEENS, SEQUENCES);
        // Sized once before the loop because the default case keeps a pointer to its own element;
        // resizing later could move the floats and leave those pointers dangling.
        values.assign(TWEENS, 0.0f);
        const AnimationCurve curve{Keyframe(0, 0, 0, 2), Keyframe(0.6f, 1.2f, 0, 0), Keyframe(1, 1, 0, 0)};
        const EEase eases[] = {EEase::OutQuad, EEase::InOutSine, EEase::Linear, EEase::OutBack, EEase::InOutQuad};
        for (int i = 0; i < TWEENS; ++i) {
            Transform* t = GameObject::Create("tweened")->transform();
            // Spreads lengths from 0.3 s to 0.79 s so that loops end on different frames: i = 57
            // gives 0.3 + 0.01 x 7 = 0.37 s.
            const double duration = 0.3 + 0.01 * (i % 50);
            Tween tween;
            switch (i % 6) {
                case 0:
                    tween = Tweens::LocalMove(t, Vector3(3, 2, 0), duration);
                    break;
                case 1:
                    tween = Tweens::LocalMoveY(t, 0.2f, duration).SetRelative();
                    break;
                case 2:
                    tween = Tweens::Scale(t, 1.1f, duration);
                    break;
                case 3:
                    tween = Tweens::LocalRotateZ(t, 30.0f, duration);
                    break;
                case 4:
                    tween = Tweens::LocalJump(t, Vector3(2, 0, 0), 1.0f, 2, duration);
                    break;
                default: {
                    float* v = &values[static_cast<size_t>(i)];
                    tween = Tweens::To(
                        t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration);
                    tween.OnUpdate(Action<>::Unowned([this] { ++updates; }));
                    break;
                }
            }
            // Parity also splits the kinds: cases 0, 2 and 4 restart, while 1, 3 and the default
            // yoyo.
            tween.SetLoops(-1, i % 2 ? ELoopType::Yoyo : ELoopType::Restart);
            if (i % 7 == 0) {
                tween.SetEase(curve);
            } else {
                tween.SetEase(eases[i % 5]);
            }
            if (i % 3 == 0) tween.OnStepComplete(Action<>::Unowned([this] { ++steps; }));
        }
        for (int i = 0; i < SEQUENCES; ++i) {
            Transform* t = GameObject::Create("guided")->transform();
            Sequence s = Tweens::NewSequence();
            s.AppendCallback(Action<>::Unowned([this] { ++callbacks; }));
            // Four legs of 0.2 s here and two of 0.4 s below both last 0.8 s, and an even number
            // of yoyo legs brings scale and position back to where they began.
            s.Insert(0, Tweens::Scale(t, 1.1f, 0.2).SetEase(EEase::Linear).SetLoops(4, ELoopType::Yoyo));
            s.Join(Tweens::LocalMoveX(t, 0.1f, 0.4).SetRelative().SetLoops(2, ELoopType::Yoyo));
            s.AppendCallback(Action<>::Unowned([this] { ++callbacks; }));
            // Waits 0 to 0.4 s, so one sequence in five appends a wait of no length.
            s.AppendInterval(0.1 * (i % 5));
            s.SetDelay(0.2 + 0.01 * (i % 20)).SetLoops(-1);
        }
    }

    std::vector<float> values;
    long updates = 0;
    long steps = 0;
    long callbacks = 0;
};

}  // namespace Engine::Testing
