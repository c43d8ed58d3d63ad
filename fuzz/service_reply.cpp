// Replies of the maker's service, read into every reply record the client asks for and written
// back as the request log writes them.
#include <string>

#include "engine/net/Json.h"
#include "fuzz/FuzzSetup.h"
#include "shell/server/InitResponse.h"
#include "shell/server/MoreAppResponse.h"
#include "shell/server/ResponseBase.h"

namespace {
template <class T>
void ReadAndWrite(const std::string& text) {
    std::string error;
    if (auto reply = Engine::Json::Read<T>(text, &error)) Engine::Json::Write(*reply);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Fuzz::Text(data, size);
    using namespace Tovix::Module::Server;
    ReadAndWrite<InitResponse>(text);
    ReadAndWrite<MoreAppResponse>(text);
    ReadAndWrite<ReviewResponse>(text);
    ReadAndWrite<LogResponse>(text);
    return 0;
}
