#pragma once

#include <cstdint>
#include <string>

#include "modules/localize/bundleRequestError.h"

namespace Tovix::Module::Localize {

// The outcome of an asset-pack download, by the store's error number; 0 (no error) reads empty.
class AosBundleLoadErrorInfo : public bundleRequestError {
public:
    explicit AosBundleLoadErrorInfo(int32_t errorCode) : bundleRequestError(errorCode) {}

    std::string GetErrorStringOrEmpty() const override;
};

}  // namespace Tovix::Module::Localize
