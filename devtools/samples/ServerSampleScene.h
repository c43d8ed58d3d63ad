#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Server {

// The service client's sample: asks the maker's service for its start-up data and logs whether
// it came, with the client's own request log on. A routine can page through the maker's apps.
class SampleScene : public Engine::Behaviour {
public:
    int32_t reqCount = 0;

    void Start() override;
    // Asks for page after page of the maker's apps until the last; logs how many pages it took.
    Engine::Routine CMoreAppAutoLastKeyRequestTest(int32_t appCount);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::string _lastKey;
    bool _answered = false;
    bool _failed = false;
};

}  // namespace Tovix::Module::Server
