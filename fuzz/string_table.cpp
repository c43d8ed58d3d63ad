// String tables and other XML data of the language bundles.
#include "engine/net/XmlReader.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Fuzz::Text(data, size);
    Engine::XmlReader::ReadStringTable(text);
    Engine::XmlReader::Parse(text);
    return 0;
}
