#pragma once

namespace Tovix::Module::Native {
// The main camera's orthographic size (half the visible height in world units), 0 without one.
float MainCameraOrthographicSize();
}
