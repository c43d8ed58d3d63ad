/*
 * Joins the engine's modules to the resources layer. InstallContent registers the codecs, loaders,
 * asset checks and reset hook a single time, guarded by a static flag, and on every call points
 * skeletons and fonts at the assets folder. RegisterContentTypes is separate and has no such
 * guard: it adds the component types to whichever registry it is given.
 */
#include "engine/content/Content.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/ClipManifest.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/Font.h"
#include "engine/content/LookPainter.h"
#include "engine/content/ModuleCodecs.h"
#include "engine/content/PictureResources.h"
#include "engine/content/PlaceholderTable.h"
#include "engine/content/RenderResources.h"
#include "engine/content/SkeletonGraphicLook.h"
#include "engine/content/SkeletonResources.h"
#include "engine/content/SoundResources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/PathModule.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/render/RenderModule.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UISceneFiles.h"

namespace Engine {

void InstallContent() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        RegisterCoreCodecs();
        RegisterRenderCodecs();
        RegisterParticleCodecs();
        RegisterPhysics2DCodecs();
        RegisterAudioCodecs();
        RegisterSkeletonCodecs();
        RegisterUISceneFiles();

        RegisterPictureResources();
        RegisterSoundResources();
        RegisterSkeletonResources();
        RegisterFontResources();
        RegisterRenderResources();
        RegisterContentChecks();

        // Registered inside the guarded block, so one reset runs it once however often
        // InstallContent was called. It only forgets; the clip manifest, for one, is read again
        // when it is next needed.
        RegisterReset("content", [] {
            PlaceholderTable::Reset();
            ClipManifest::Reset();
            ForgetFontNames();
            LookPainter::Reset();
            ForgetRegionPictures();
        });
    }
    // Kept outside the guard because the folder can change between calls, as when a test calls
    // UseAssets again after its setup.
    UseAssetsFolderForSkeletons();
    UseAssetsFolderForFonts();
}

void RegisterContentTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysics2DTypes(registry);
    RegisterPathTypes(registry);
    RegisterAudioTypes(registry);
    RegisterSkeletonTypes(registry);
    RegisterUITypes(registry);
    SkeletonGraphicLook::RegisterType(registry);
}

}  // namespace Engine
