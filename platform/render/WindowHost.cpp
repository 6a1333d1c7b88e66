// The windowed frame loop: an SDL window with a GL context, the primary
// pointer from the mouse (button 0) or the first finger, the renderer's and
// the GUI's GPU backends, and --screenshot. Registered as the application's
// window host when this library is linked in.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/PointerRecorder.h"
#include "platform/core/Runtime.h"
#include "platform/core/ScriptedPointer.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/gui/GuiSystem.h"
#include "platform/render/ui/UiSystem.h"

namespace platform {

namespace {

// Owns the window and its context. OpenWindow may fail with only part of it filled in, so the
// destructor checks each handle.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    ~SdlWindow() {
        // The context goes first, while the window it was created for still exists.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The video subsystem stays up until exit: quitting it unloads the GL
        // driver, whose own leftovers would then read as leaks.
    }
};

// Fills w and returns true, or returns false with SDL's message in error; whatever was created by
// then is left for w's destructor.
bool OpenWindow(SdlWindow& w, const ProjectSettings& s, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as finger events only
    // Depth and double buffering are set before the window is created, because SDL chooses the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.windowWidth,
                                s.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        error = SDL_GetError();
        return false;
    }
    // Desktop GL 3.3 core first, then OpenGL ES 3.0 (phones).
    const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    // The attributes apply to the next context created, so one window serves both attempts. If
    // both fail, error holds the message SDL has after the last one.
    for (const auto& p : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) {
            w.gles = p[0] == SDL_GL_CONTEXT_PROFILE_ES;
            return true;
        }
    }
    error = SDL_GetError();
    return false;
}

// Turns mouse and touch events into one pointer. While a finger is down it owns the pointer, and
// mouse events and other fingers are ignored.
class PointerSource {
public:
    explicit PointerSource(SDL_Window* window) : window_(window) {}

    // Window coordinates (top left, y down) to drawable pixels (bottom left, y up).
    glm::vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // The two sizes differ on high-DPI screens: with an 800x600 window and a 1600x1200
        // drawable, (100, 50) becomes (200, 1100). The max keeps a zero-sized window from dividing
        // by zero.
        const float sx = static_cast<float>(dw) / std::max(1, ww), sy = static_cast<float>(dh) / std::max(1, wh);
        return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
    }
    // SDL reports fingers as fractions of the window, y down: (0.25, 0.25) on a 1600x1200 drawable
    // becomes (400, 900).
    glm::vec2 FromFinger(float nx, float ny) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
    }

    void Handle(const SDL_Event& e, Pointer& p) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return;
                p.Queue({e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                         FromWindow(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
                p.Queue({PointerAction::Move, FromWindow(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                if (finger_) return;  // only the first finger is the pointer
                finger_ = true;
                fingerId_ = e.tfinger.fingerId;
                p.Queue({PointerAction::Press, FromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERMOTION:
                if (finger_ && e.tfinger.fingerId == fingerId_)
                    p.Queue({PointerAction::Move, FromFinger(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERUP:
                // Only the finger that pressed can release; after that the next finger to go down
                // becomes the pointer.
                if (finger_ && e.tfinger.fingerId == fingerId_) {
                    finger_ = false;
                    p.Queue({PointerAction::Release, FromFinger(e.tfinger.x, e.tfinger.y)});
                }
                break;
            default: break;
        }
    }

private:
    SDL_Window* window_;
    bool finger_ = false;
    SDL_FingerID fingerId_ = 0;
};

// Opens the window, builds the runtime, runs frames until a quit or the frame limit, then writes
// the requested output. w is declared before the runtime so that on early returns too the context
// outlives it.
int RunWindow(const ApplicationOptions& options, const ProjectSettings& settings) {
    SdlWindow w;
    std::string error;
    if (!OpenWindow(w, settings, error)) {
        std::fprintf(stderr, "hubrush: cannot open a window (%s); running headless instead.\n", error.c_str());
        ApplicationOptions h = options;
        h.headless = true;
        // A negative count means no limit, and without a window there is none to close, so the
        // fallback gets a finite run.
        if (h.frames < 0) h.frames = 600;
        return Application::RunHeadless(h);
    }
    // Screenshot runs do not wait for the display's refresh.
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);
    int dw = settings.windowWidth, dh = settings.windowHeight;
    // The runtime is given the size in drawable pixels, the same units PointerSource produces.
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);

    RuntimeOptions ro;
    ro.assetRoot = options.assetRoot;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.headless = false;
    ro.screenWidth = dw;
    ro.screenHeight = dh;
    auto runtime = std::make_unique<Runtime>(ro);
    Runtime& rt = *runtime;
    if (options.quiet) rt.GetLog().SetMinimumEchoLevel(LogLevel::Warning);
    rt.GetTime().SetFixedDeltaTime(settings.fixedDeltaTime);
    rt.GetDevice().SetScreenSize(dw, dh);

    auto gpu = GlBackend::Create(w.gles, error);
    if (!gpu) {
        std::fprintf(stderr, "hubrush: the GL context cannot draw (%s)\n", error.c_str());
        return 1;
    }
    rt.GetSubsystem<Renderer>().AttachGpu(std::move(gpu));
    rt.GetSubsystem<UiSystem>();
    rt.GetSubsystem<GuiSystem>().AttachGpu(w.gles);

    ScriptedPointer script;
    if (!options.pointerScript.empty()) script = ScriptedPointer::FromFile(options.pointerScript);
    // The runtime is handed a pointer to this local, which is why it is cleared before the
    // function ends.
    PointerRecorder recorder({dw, dh});
    if (!options.record.empty()) rt.SetPointerRecorder(&recorder);
    Application::RunRuntimeSetups(rt, options);
    rt.LoadSceneNow(options.scene.empty() ? settings.startScene : options.scene);

    PointerSource pointer(w.window);
    // Text input (and a phone's on-screen keyboard) only while a field has the focus.
    SDL_StopTextInput();
    bool typing = false;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    // Every exit from this loop is a break, so the state dump and the recording below are still
    // written.
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // This only raises a request; the remaining events are drained before the check
                // below ends the loop.
                case SDL_QUIT: rt.RequestQuit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GL_GetDrawableSize(w.window, &dw, &dh);
                        rt.GetDevice().SetScreenSize(dw, dh);
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        rt.SetAppPaused(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        rt.SetAppPaused(false);
                    }
                    break;
                case SDL_TEXTINPUT: rt.GetSubsystem<UiSystem>().TypeText(e.text.text); break;
                case SDL_KEYDOWN:
                    // Backspace and Return do not arrive as SDL_TEXTINPUT, so they are taken from
                    // key events; held keys repeat here too.
                    if (e.key.keysym.sym == SDLK_BACKSPACE) rt.GetSubsystem<UiSystem>().TypeBackspace();
                    if (e.key.keysym.sym == SDLK_RETURN) rt.GetSubsystem<UiSystem>().TypeEnter();
                    break;
                default: pointer.Handle(e, rt.GetPointer()); break;
            }
        }
        if (rt.QuitRequested()) break;
        // SDL is called only when the focus state changes, not every frame.
        if (const bool focused = rt.GetSubsystem<UiSystem>().Focused() != nullptr; focused != typing) {
            typing = focused;
            typing ? SDL_StartTextInput() : SDL_StopTextInput();
        }
        if (const auto& driver = Application::GetFrameDriver(); driver && !driver(rt)) break;
        // The script is fed after the window's events and before Step, under the number one past
        // the current frame count.
        script.Feed(rt.GetTime().FrameCount() + 1, rt.GetPointer());
        const auto now = std::chrono::steady_clock::now();
        // Real frame time, kept sane across stalls (debugger, window drag).
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
        last = now;
        // A screenshot run advances by the fixed frameTime, so its picture does not depend on how
        // fast the machine draws.
        rt.Step(options.screenshot.empty() ? dt : options.frameTime);
        // With frames at 10 this is true for frame 9. An unlimited run has no last frame and so
        // takes no screenshot.
        const bool lastFrame = options.frames >= 0 && frame + 1 == options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            std::vector<uint8_t> rgba;
            // Pixels are read before the swap, since the back buffer's contents are undefined
            // afterwards. A failed read skips the write.
            if (!rt.GetSubsystem<Renderer>().Gpu()->ReadPixels(dw, dh, rgba) ||
                !WritePng(options.screenshot, dw, dh, rgba)) {
                std::fprintf(stderr, "hubrush: cannot write the screenshot %s\n", options.screenshot.c_str());
                exitCode = 1;
            }
        }
        SDL_GL_SwapWindow(w.window);
        if (rt.QuitRequested()) break;
    }
    SDL_StopTextInput();
    if (!options.dumpState.empty()) Application::WriteStateDump(rt, options.dumpState);
    if (!options.record.empty() && !Application::SaveRecording(recorder, options.record)) exitCode = 1;
    rt.SetPointerRecorder(nullptr);
    runtime.reset();  // GPU objects go while the context is current
    return exitCode;
}

// The initialiser does the work: it registers RunWindow during static initialisation, and the
// value itself is not needed.
[[maybe_unused]] const bool s_registered = Application::RegisterWindowHost(RunWindow);

}  // namespace

}  // namespace platform
