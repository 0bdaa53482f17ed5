/*
 * Sets up an OpenGL context on an EGL pixel buffer and tears it down again. Opening goes through
 * display, config, surface and context in turn, and each handle is stored in the object once
 * obtained. When a later step fails, returning null destroys the half-built object, whose
 * destructor releases what was stored so far. The object must outlive the drawing, because
 * destroying it unbinds the context.
 */
#include "picture/offscreen_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <vector>

std::unique_ptr<OffscreenContext> OffscreenContext::open(int width, int height)
{
    // The function belongs to an EGL extension, so its address is looked up at run time. An
    // address alone does not prove that the platform is supported, hence the display check that
    // follows.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return nullptr;
    std::unique_ptr<OffscreenContext> result(new OffscreenContext);
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE)
        return nullptr;
    // Stored only once eglInitialize has succeeded, since the destructor takes a non-null display_
    // to mean that there is something to terminate.
    result->display_ = display;
    // eglCreateContext makes a context for the bound API, which is OpenGL ES by default.
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE)
        return nullptr;
    // The drawing window's format: exactly 8 bits per colour (EGL lists deeper colour
    // first, and a 10-bit buffer rounds differently), no alpha, one sample, and the
    // deepest depth buffer offered, as a window system picks for a window (EGL lists
    // the shallowest first): nearly coincident surfaces come out the same only with
    // the same depth precision.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,              EGL_DEPTH_SIZE,      1,
                                       EGL_SAMPLES,      0,              EGL_NONE};
    EGLint count = 0;
    // Without an output array the call only counts the matches, which sizes the vector for the
    // second call.
    if (eglChooseConfig(display, configAttributes, nullptr, 0, &count) == EGL_FALSE || count == 0)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(display, configAttributes, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(count));
    const auto attribute = [display](EGLConfig c, EGLint name) {
        EGLint value = 0;
        eglGetConfigAttrib(display, c, name, &value);
        return value;
    };
    // The sizes asked for are minimums, so 10-bit colour and configs with alpha match as well and
    // are dropped here.
    std::erase_if(configs, [&](EGLConfig c) {
        return attribute(c, EGL_RED_SIZE) != 8 || attribute(c, EGL_GREEN_SIZE) != 8 ||
               attribute(c, EGL_BLUE_SIZE) != 8 || attribute(c, EGL_ALPHA_SIZE) != 0;
    });
    if (configs.empty())
        return nullptr;
    // Equal depths keep the earlier config in EGL's order: depths 16, 24, 24 give the second.
    const EGLConfig config = *std::max_element(configs.begin(), configs.end(), [&](EGLConfig a, EGLConfig b) {
        return attribute(a, EGL_DEPTH_SIZE) < attribute(b, EGL_DEPTH_SIZE);
    });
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
    // EGL defers destroying a context or surface that is still current, so both are unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr && context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    if (surface_ != nullptr && surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
    eglTerminate(display_);
}
