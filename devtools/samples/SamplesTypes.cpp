/*
 * Gathers the registration of the sample components in one function, so that a caller with a
 * registry needs a single call.
 */
#include "devtools/samples/SamplesTypes.h"

#include "devtools/samples/BackKeySampleScene.h"
#include "devtools/samples/FocusTest1.h"
#include "devtools/samples/FocusTest2.h"
#include "devtools/samples/InputSampleScene.h"
#include "devtools/samples/LocalizeSampleScene.h"
#include "devtools/samples/NativeSampleScene.h"
#include "devtools/samples/PlayerPrefsEditorUtility.h"
#include "devtools/samples/PopupSampleScene.h"
#include "devtools/samples/SampleTest.h"
#include "devtools/samples/ServerSampleScene.h"
#include "devtools/samples/SoundSampleScene.h"

// A new sample component needs its include above and a line here. Several classes are called
// SampleScene and differ by namespace; some register under a prefixed name, such as
// Server.SampleScene, to stay apart.
void RegisterSamplesTypes(Engine::TypeRegistry& registry) {
    Tovix::Module::Popup::SampleScene::RegisterType(registry);
    Tovix::Module::ScreenEffect::SampleTest::RegisterType(registry);
    Tovix::Module::ScreenEffect::FocusTest1::RegisterType(registry);
    Tovix::Module::ScreenEffect::FocusTest2::RegisterType(registry);
    Tovix::Module::Sound::SampleScene::RegisterType(registry);
    Tovix::Module::Input::SampleScene::RegisterType(registry);
    Tovix::Module::Localize::SampleScene::RegisterType(registry);
    Tovix::Module::Core::BackKeySampleScene::RegisterType(registry);
    Tovix::Module::Server::SampleScene::RegisterType(registry);
    // The class of that name in the global namespace, not one of those above.
    SampleScene::RegisterType(registry);
    PlayerPrefsEditorUtility::RegisterType(registry);
}
