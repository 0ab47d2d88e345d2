/*
 * Sets up an OpenGL ES 3.0 context through EGL with no surface, and a framebuffer of renderbuffers
 * that stands in for the screen. The constructor finds a display, makes a context and makes it
 * current before `Resize` may issue any GL call. On the way down the order is reversed: GL objects
 * go first, then the context.
 */
#include "engine/platform/headless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "engine/core/errors.h"

namespace Engine {

// Kept apart from the outer class so that a constructor that throws midway still cleans up: the
// outer destructor does not run then, but this member's does.
struct HeadlessContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    ~Egl() {
        if (context != EGL_NO_CONTEXT) {
            // A context that is still current would not really be destroyed until it is released.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display stays initialised, as EGL keeps one for the process anyway: terminating it unloads the
        // driver, whose lasting allocations would then look lost to a leak checker, and the next context would only
        // load it again.
    }
};

namespace {

// Must be called straight after the EGL call that failed, since `eglGetError` reports on the
// latest call only.
[[noreturn]] void Refuse(std::string_view what) {
    throw NotSupportedError(
        fmt::format("No OpenGL ES 3.0 without a display: {} (EGL error {:#x})", what, eglGetError()));
}

}  // namespace

HeadlessContext::HeadlessContext(Vector2 pixelSize) : egl(std::make_unique<Egl>()) {
    // Mesa's software rasteriser on no surface at all; failing that, whatever display EGL offers.
    egl->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl->display == EGL_NO_DISPLAY) egl->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (egl->display == EGL_NO_DISPLAY) Refuse("no EGL display");
    if (!eglInitialize(egl->display, nullptr, nullptr)) Refuse("EGL did not start");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) Refuse("EGL has no OpenGL ES");
    // The surface type has to be given as 0: left out, it defaults to window support, and
    // configurations without it would be passed over.
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // Finding no match still counts as success for EGL, hence the test of the number found.
    if (!eglChooseConfig(egl->display, wanted, &config, 1, &found) || found == 0) Refuse("no ES 3 configuration");
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, version);
    if (egl->context == EGL_NO_CONTEXT) Refuse("no ES 3 context");
    if (!eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context)) Refuse("context not current");
    wantsPicture = false;
    Resize(pixelSize);
}

// Members are destroyed after this body, so the context is still current while the GL objects are
// deleted.
HeadlessContext::~HeadlessContext() {
    glDeleteFramebuffers(1, &framebuffer);
    const GLuint buffers[] = {colour, depth};
    glDeleteRenderbuffers(2, buffers);
}

void HeadlessContext::Resize(Vector2 pixelSize) {
    const GLsizei width = static_cast<GLsizei>(pixelSize.x), height = static_cast<GLsizei>(pixelSize.y);
    // Sizes are cut to whole pixels before the test, so 0.5 counts as 0 and is refused, leaving
    // the old screen untouched.
    if (width <= 0 || height <= 0) throw OutOfRangeError(fmt::format("A screen of {}x{} pixels", width, height));
    size = pixelSize;
    // The names are made once. A later resize only gives them new storage, so the value of
    // `ScreenFramebuffer` stays the same.
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw NotSupportedError("No OpenGL ES 3.0 without a display: the screen's framebuffer is incomplete");
    }
    // A context made current without a surface starts with an empty viewport, so it must be set.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    // New storage has undefined contents; this makes the screen opaque black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace Engine
