/*
 * Plays a cure's greeting and its farewell from one object, with `state` choosing the group, the
 * list entries and the desk's place. The opening is a chain of callbacks: the end of the greeting
 * starts the patient's speech, the speech's length times the return to idle, and one more delay
 * asks for stage 1. The ending pays first, then lets the farewell line end before the doctor's
 * goodbye and the move to the lobby. Both build their sound keys from `stageName` and the names
 * the opening put in Common.
 */
#include "stage/opening/HospitalOP.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/opening/CureEnding.h"
#include "stage/opening/FigureRows.h"
#include "stage/tools/PatientSpeech.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::Format;
using Engine::Vector3;

void HospitalOP::Init(int32_t index, Action<> callback) {
    Common::SetStageName(stageName);
    OpeningStage::Init(index, std::move(callback));
}

void HospitalOP::SetUp() {
    // Only PatientSpeaks grows the bubble, so in the ending it stays at zero and out of sight.
    if (talkParent) talkParent->SetLocalScale(Vector3::zero);
    for (size_t m = 0; m < opAndEd.size(); ++m)
        if (opAndEd[m]) opAndEd[m]->gameObject()->SetActive(static_cast<int32_t>(m) == state);
    const Engine::Transform* group = FigureRows::At(opAndEd, state);
    FigureRows::ShowOnly(backgroundParent.Get(), docIndex);
    FigureRows::ShowOnly(FigureRows::Child(group, 0), docIndex);
    FigureRows::ShowOnly(FigureRows::Child(group, 1), patiIndex);
    FigureRows::ShowOnly(FigureRows::Child(FigureRows::Child(group, 2), 0), patiIndex);
    FigureRows::ShowOnly(FigureRows::Child(talkParent.Get(), 0), patiIndex);
}

void HospitalOP::TakeSkeletons() {
    // The ending keeps the names the opening took, also after a skip.
    if (state == 0) {
        Common::docName = FigureRows::NameAt(FigureRows::At(doctorParent, 0), docIndex);
        Common::patiName = FigureRows::NameAt(FigureRows::At(patientParent, 0), patiIndex);
    }
    // Slot 0 is the doctor and slot 1 the patient, here and in the code below.
    skeletons[0] = FigureRows::SkeletonAt(FigureRows::At(doctorParent, state), docIndex);
    skeletons[1] = FigureRows::SkeletonAt(FigureRows::At(patientParent, state), patiIndex);
}

void HospitalOP::Opening() {
    aniName = stageName == THINKING_STAGE ? "common01_op/idle_2" : "common01_op/idle";
    if (desk) desk->SetLocalPosition(Vector3(OPENING_DESK_X, DESK_Y, 0));
    Loop(skeletons[1].Get(), Format("common01_op_{0}/idle", stageName));
    Loop(skeletons[0].Get(), "common01_op/talk");
    // Opening returns at once; PatientSpeaks runs when the greeting is over.
    Common::PlaySound(ToolPattern::NarrationKey(GREETING_LINE), 0, Action<>(this, [this] { PatientSpeaks(); }));
}

void HospitalOP::PatientSpeaks() {
    Engine::SkeletonAnimation* patient = skeletons[1].Get();
    Play(Format("{0}_open_{1}_agree", stageName, Common::docName));
    // Stays 0 when the patient has no PatientSpeech, so the stage still moves on to the fade.
    float length = 0;
    if (auto* speech = patient ? patient->gameObject()->GetComponent<PatientSpeech>() : nullptr) {
        speech->SpeechKey();
        length = speech->GetLength();
    }
    Play(stageName + "_open_speech");
    Loop(patient, Format("common01_op_{0}/talk", stageName));
    if (Engine::Transform* bubble = talkParent.Get()) {
        Engine::Tweens::Scale(bubble, 1, BUBBLE_GROW).SetEase(Engine::EEase::OutBack);
        // Endless: 2 s to the lower height and 2 s back.
        Engine::Tweens::LocalMoveY(bubble, BUBBLE_BOB_Y, BUBBLE_BOB)
            .SetEase(Engine::EEase::InOutQuad)
            .SetLoops(-1, Engine::ELoopType::Yoyo);
    }
    // A patient beyond the end of `talkIndex` gets the plain "idle".
    const bool twoPart = patiIndex >= 0 && patiIndex < static_cast<int32_t>(talkIndex.size()) && talkIndex[patiIndex];
    Common::SetSkeletonAnimation(FigureRows::SkeletonAt(FigureRows::Child(talkParent.Get(), 0), patiIndex),
                                 twoPart ? "idle_1-idle_2" : "idle", true, false);
    Common::SetAnimation(skeletons[0].Get(), aniName, true);
    // The delays are nested, so they add up: after a speech of 3 s the patient idles at 3 s and
    // the fade is asked for at 4 s.
    Common::DelayCallback(length, Action<>(this, [this] {
                              Loop(skeletons[1].Get(), Format("common01_op_{0}/idle", stageName));
                              Common::DelayCallback(FADE_DELAY, Action<>(this, [] {
                                                        if (StageManager* manager = StageManager::Instance())
                                                            manager->SetStageWithFade(1);
                                                    }));
                          }));
}

void HospitalOP::Ending() {
    CureEnding::Pay(CureEnding::HOSPITAL_EXP);
    if (desk) desk->SetLocalPosition(Vector3(ENDING_DESK_X, DESK_Y, 0));
    // For "cold" and "bell" this is "cold_end_bell", played alongside the farewell line; the
    // doctor's "cold_end_pemo" follows in the callback.
    Play(Format("{0}_end_{1}", stageName, Common::patiName));
    Loop(skeletons[1].Get(), Format("common01_ed_{0}/ending", stageName));
    Loop(skeletons[0].Get(), "common01_ed/talk");
    Common::PlaySound(ToolPattern::NarrationKey(FAREWELL_LINE), 0, Action<>(this, [this] {
                          Play(Format("{0}_end_{1}", stageName, Common::docName));
                          Loop(skeletons[0].Get(), "common01_ed/ending");
                          CureEnding::LeaveForLobby(this);
                      }));
    CureEnding::Celebrate();
}

void HospitalOP::RegisterType(Engine::TypeRegistry& registry) {
    // `aniName` is not registered, as Opening works it out from `stageName` each time.
    registry.Register<HospitalOP>("HospitalOP")
        .Base<BaseLifeCycle>()
        .Field("backgroundParent", &HospitalOP::backgroundParent)
        .Field("patientParent", &HospitalOP::patientParent)
        .Field("doctorParent", &HospitalOP::doctorParent)
        .Field("opAndEd", &HospitalOP::opAndEd)
        .Field("talkParent", &HospitalOP::talkParent)
        .Field("desk", &HospitalOP::desk)
        .Field("talkIndex", &HospitalOP::talkIndex)
        .Field("stageName", &HospitalOP::stageName);
}
