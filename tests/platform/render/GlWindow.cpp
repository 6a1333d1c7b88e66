/*
 * Opens an SDL window with a GL context, builds the GL backend on it and reads rendered pixels
 * back. Open must succeed before Gpu or Read is used, since both dereference the backend it
 * creates. Whatever a failed Open had already created stays in the members for the destructor to
 * release.
 */
#include "GlWindow.h"

#include <SDL.h>

#include <cstdlib>

// SDL keeps a D-Bus connection for the screensaver until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// The GL driver's dynamic TLS can trip the runtime's __tls_get_addr
// interceptor and crash the leak checker at exit (see the game's
// app/sanitizer/LeakSuppressions.cpp).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace rendertest {

// Tears down in reverse order of creation; the null checks cover an Open that stopped halfway.
GlWindow::~GlWindow() {
    gpu_.reset();  // needs the context
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

bool GlWindow::Open(int width, int height, std::string& reason) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        reason = "no DISPLAY";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // SDL applies these attributes when the window is created, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                     SDL_WINDOW_OPENGL);
    if (!w) {
        reason = SDL_GetError();
        return false;
    }
    window_ = w;
    // Desktop core 3.3 is tried first, then ES 3.0 where that is refused.
    const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    bool gles = false;
    for (const auto& p : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
        // A successful call also makes the context current, which the backend needs for its GL
        // calls.
        if ((context_ = SDL_GL_CreateContext(w))) {
            gles = p[0] == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
    }
    if (!context_) {
        reason = SDL_GetError();
        return false;
    }
    gpu_ = platform::GlBackend::Create(gles, reason);
    width_ = width;
    height_ = height;
    return gpu_ != nullptr;
}

std::vector<uint8_t> GlWindow::Read() {
    std::vector<uint8_t> rgba;
    gpu_->ReadPixels(width_, height_, rgba);
    return rgba;
}

glm::ivec3 PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Four bytes per pixel: (270, 480) at width 540 starts at (480 * 540 + 270) * 4 = 1037880. x
    // and y must lie inside the image, as nothing here checks them.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

}  // namespace rendertest
