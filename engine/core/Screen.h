#pragma once

namespace Engine {

// Size of the screen (the window's drawable area) in pixels; set by the platform.
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static void SetSize(int w, int h) {
        _width = w;
        _height = h;
    }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
};

}  // namespace Engine
