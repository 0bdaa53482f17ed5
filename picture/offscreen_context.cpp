#include "picture/offscreen_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

std::unique_ptr<OffscreenContext> OffscreenContext::open(int width, int height)
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return nullptr;
    std::unique_ptr<OffscreenContext> result(new OffscreenContext);
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE)
        return nullptr;
    result->display_ = display;
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE)
        return nullptr;
    // The drawing window's format: 8-bit RGB with a depth buffer.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,              EGL_DEPTH_SIZE,      24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) == EGL_FALSE || count == 0)
        return nullptr;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    result->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (result->surface_ == EGL_NO_SURFACE)
        return nullptr;
    result->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (result->context_ == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, result->surface_, result->surface_, result->context_) == EGL_FALSE)
        return nullptr;
    return result;
}

OffscreenContext::~OffscreenContext()
{
    if (display_ == nullptr)
        return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr && context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    if (surface_ != nullptr && surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
    eglTerminate(display_);
}
