#pragma once
// An OpenGL context that draws into a buffer of its own, with no window and no
// display: EGL on Mesa's surfaceless platform. Through the vendor-neutral GL
// library the program's OpenGL calls reach whichever context is current, this one
// or a window's, so the same drawing code serves both.

#include <memory>

class OffscreenContext {
public:
    // A compatibility-profile context drawing into width x height pixels, current
    // on return; null when the system offers none.
    static std::unique_ptr<OffscreenContext> open(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;  // EGLDisplay
    void* surface_ = nullptr;  // EGLSurface
    void* context_ = nullptr;  // EGLContext
};
