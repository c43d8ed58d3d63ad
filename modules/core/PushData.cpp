/*
 * Turns one notification into a single JSON object by joining text piece by piece. Strings pass
 * through an escaper and floats through a finite check, so a quote or line break in a title cannot
 * end its string early.
 */
#include "modules/core/PushData.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Format.h"

namespace Tovix::Module::Core {

namespace {
std::string JsonText(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned, UTF-8 bytes from 0x80 up stay above the 0x20 test and are copied
    // unchanged; as negative signed chars they would be escaped as control codes.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(float v) {
    // JSON has no NaN or infinities; such a value cannot come from the service's numbers.
    if (!std::isfinite(v)) return "0";
    return Engine::ToString(v);
}
}  // namespace

PushData::PushData(std::string key_, std::string title_, std::string contents_, float duration_, float renewTime_,
                   bool isTest_)
    : key(std::move(key_)),
      title(std::move(title_)),
      contents(std::move(contents_)),
      duration(duration_),
      renewTime(renewTime_),
      isTest(isTest_) {}

std::string PushData::SaveToJson() const {
    return "{\"key\":" + JsonText(key) + ",\"title\":" + JsonText(title) + ",\"contents\":" + JsonText(contents) +
           ",\"duration\":" + JsonNumber(duration) + ",\"renewTime\":" + JsonNumber(renewTime) +
           ",\"isTest\":" + (isTest ? "true" : "false") + "}";
}

}  // namespace Tovix::Module::Core
