/*
 * Hands the type registry to each class's own RegisterType, while Common takes part only through a
 * named reset function.
 */
#include "stage/common/CommonTypes.h"

#include "engine/core/FrameLoop.h"
#include "stage/common/CanvasBackButton.h"
#include "stage/common/Common.h"
#include "stage/common/Util.h"

void RegisterStageCommonTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterReset("stage.common.statics", &Common::ResetStatics);
    Util::RegisterType(registry);
    CanvasBackButton::RegisterType(registry);
}
