#pragma once

#include <cstdint>
#include <string>

namespace Tovix::Module::Localize {

// Why the language bundle could not be had. The splash shows GetErrorStringOrEmpty() in its
// failure popup, or GetDefaultError() when no record came at all.
class bundleRequestError {
public:
    bundleRequestError() = default;
    explicit bundleRequestError(int32_t errorCode) : aosErrorInfo(errorCode) {}
    explicit bundleRequestError(std::string errorText) : iosErrorInfo(std::move(errorText)) {}
    virtual ~bundleRequestError() = default;

    // The header with nothing as the name and "unknown" as the message; records that know the
    // platform's error say more.
    virtual std::string GetErrorStringOrEmpty() const;
    static std::string GetDefaultError();

    std::string errorHeader = "Failed to Load Bundle ({0}) : {1}";
    int32_t aosErrorInfo = 0;
    std::string iosErrorInfo;
};

}  // namespace Tovix::Module::Localize
