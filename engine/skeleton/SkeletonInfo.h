#pragma once

#include <ostream>

#include "engine/skeleton/SkeletonData.h"

namespace Engine {

// The developer tool's listing of a skeleton, one line per item:
//   skeleton NAME VERSION
//   bone NAME PARENT          ("-" for a root)
//   slot NAME BONE ATTACHMENT ("-" for none)
//   skin NAME ATTACHMENTS     (how many attachments it holds)
//   event NAME
//   animation NAME DURATION   (seconds)
//   unapplied CONSTRAINTS     (those the runtime does not apply, by kind and name; only when any)
void WriteSkeletonInfo(const SkeletonData& data, std::ostream& out);

}  // namespace Engine
