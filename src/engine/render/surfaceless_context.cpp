/*
 * Opens an EGL display, creates an OpenGL ES 3 context that has no surface, and gives it a
 * framebuffer object with one colour renderbuffer to draw into. The constructor makes the context
 * current before it calls Resize, whose GL calls need one. The destructor runs backwards: GL
 * objects, then the context, then the display.
 */
#include "engine/render/surfaceless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/render/gl.h"

namespace Engine {

struct SurfacelessContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

[[noreturn]] void Fail(const char* what) {
    throw NotSupportedError(std::string("No OpenGL ES 3.0 without a window: ") + what);
}

EGLDisplay OpenDisplay() {
    // Without a display server this is Mesa's software rasteriser on no surface at all.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // A missing entry point and a refused platform both fall through to the default display.
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

SurfacelessContext::SurfacelessContext(int width, int height) : state(std::make_unique<State>()) {
    state->display = OpenDisplay();
    if (state->display == EGL_NO_DISPLAY) Fail("no EGL display");
    if (!eglInitialize(state->display, nullptr, nullptr)) Fail("EGL does not start");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("EGL has no OpenGL ES");

    // Surface type 0 asks for no kind of surface; left out, EGL would demand window support and
    // could reject every configuration here.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when nothing matches, so the count is checked too.
    if (!eglChooseConfig(state->display, configAttributes, &config, 1, &count) || count == 0) {
        eglTerminate(state->display);
        Fail("no configuration for OpenGL ES 3");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    state->context = eglCreateContext(state->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (state->context == EGL_NO_CONTEXT) {
        eglTerminate(state->display);
        Fail("no OpenGL ES 3 context");
    }
    MakeCurrent();
    Resize(width, height);
}

SurfacelessContext::~SurfacelessContext() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    // A context that is still current is only marked for destruction, so it is released first.
    eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(state->display, state->context);
    eglTerminate(state->display);
}

void SurfacelessContext::Resize(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) throw ArgumentError(fmt::format("A {}x{} screen", newWidth, newHeight));
    width = newWidth;
    height = newHeight;
    // The names are made once; later calls only replace the storage behind them.
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // There is no depth buffer, so the depth test always passes for what is drawn straight into
    // this framebuffer.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
}

void SurfacelessContext::MakeCurrent() {
    if (!eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, state->context)) {
        Fail("the context cannot be made current");
    }
}

}  // namespace Engine
