/*
 * Writes the stored experience into a text once, at Start; a later change of the stored value is
 * not shown.
 */
#include "stage/opening/PaidExperience.h"

#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

void PaidExperience::Start() {
    // With the format "+{0}" and 30 stored, the text reads "+30".
    if (text) text->text = Engine::Format(format, Common::GetPrefsData(GameData::RESULT_EXP_KEY));
}

void PaidExperience::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PaidExperience>("PaidExperience")
        .Base<Engine::Behaviour>()
        .Field("text", &PaidExperience::text)
        .Field("format", &PaidExperience::format);
}
