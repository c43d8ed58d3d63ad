/*
 * Supplies the fallback error texts; derived records override the first with details of their own.
 */
#include "modules/localize/bundleRequestError.h"

#include "engine/core/Format.h"

namespace Tovix::Module::Localize {

std::string bundleRequestError::GetErrorStringOrEmpty() const { return Engine::Format(errorHeader, "", "unknown"); }

std::string bundleRequestError::GetDefaultError() { return "Failed to Load Bundle"; }

}  // namespace Tovix::Module::Localize
