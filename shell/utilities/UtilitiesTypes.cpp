/*
 * Gives the type registry the name and base of each utility behaviour. Only the connectivity check
 * also registers a field, so a rename of that member must be followed here while its registered
 * name can stay.
 */
#include "shell/utilities/UtilitiesTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/CheckInternetConnect.h"
#include "shell/utilities/DataInitializer.h"
#include "shell/utilities/WebTextureCache.h"

void RegisterUtilitiesTypes(Engine::TypeRegistry& registry) {
    registry.Register<DataInitializer>("DataInitializer").Base<Engine::Behaviour>();
    registry.Register<CheckInternetConnect>("CheckInternetConnect")
        .Base<Engine::Behaviour>()
        .Field("onInternetConnectChecked", &CheckInternetConnect::onInternetConnectChecked);
    registry.Register<WebTextureCache>("WebTextureCache").Base<Engine::Behaviour>();
}
