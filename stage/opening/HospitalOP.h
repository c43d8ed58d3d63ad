#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "stage/opening/OpeningStage.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The first and the last stage of every ordinary cure. As the opening (mode 0) the chosen doctor
// sits at the desk, the chosen patient says what is wrong and the scene fades to stage 1; as the
// ending (mode 1) the patient, dressed with the look the treatment left, thanks the doctor, the
// cure pays 5 and the scene goes back to the lobby. Each mode shows its own group: child 0 the
// doctors, child 1 the patients and child 0 of child 2 one more object per patient. It runs by
// itself; touches play no part.
class HospitalOP : public OpeningStage {
public:
    static constexpr int GREETING_LINE = 17;
    static constexpr int FAREWELL_LINE = 21;
    // The check-up's doctor thinks while the patient speaks.
    static constexpr const char* THINKING_STAGE = "health";
    static constexpr float OPENING_DESK_X = 5.41f;
    static constexpr float ENDING_DESK_X = 8;
    static constexpr float DESK_Y = -0.931f;
    static constexpr float BUBBLE_GROW = 1;
    static constexpr float BUBBLE_BOB_Y = -0.2f;
    static constexpr float BUBBLE_BOB = 2;
    static constexpr float FADE_DELAY = 1;

    // One background per doctor.
    Engine::Ref<Engine::Transform> backgroundParent;
    // Per mode, the parent of one skeleton per patient and of one per doctor.
    std::vector<Engine::Ref<Engine::Transform>> patientParent;
    std::vector<Engine::Ref<Engine::Transform>> doctorParent;
    // The objects of the opening (0) and of the ending (1).
    std::vector<Engine::Ref<Engine::Transform>> opAndEd;
    // The speech bubble; its child 0 holds one bubble skeleton per patient.
    Engine::Ref<Engine::Transform> talkParent;
    Engine::Ref<Engine::Transform> desk;
    // Per patient: the bubble plays its two-part animation.
    std::vector<bool> talkIndex{false, false};
    // Names the stage's sound keys and animations ("cold").
    std::string stageName;
    // The doctor's pose while the patient speaks.
    std::string aniName;

    using OpeningStage::Init;
    // Both modes name the stage first.
    void Init(int32_t index, Engine::Action<> callback) override;

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    void SetUp() override;
    void TakeSkeletons() override;
    void Opening() override;
    void Ending() override;

private:
    void PatientSpeaks();
};
