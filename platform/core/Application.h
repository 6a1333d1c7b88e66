#pragma once
// Runs the engine: headless at a fixed frame time, or in a window when a
// window host is linked in and a display is available.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class PointerRecorder;
class Runtime;

struct ApplicationOptions {
    bool headless = false;
    std::string scene;          // empty: the project's start scene
    int64_t frames = -1;        // -1: until quit (headless: required)
    uint64_t seed = 1;
    std::string dataDir;
    std::string assetRoot;
    std::string pointerScript;
    std::string screenshot;     // PNG of the last frame (window only)
    float frameTime = 1.0f / 60.0f;  // headless seconds per frame
    bool quiet = false;         // no log echo below warnings
    std::string dumpState;      // JSON of every live object's pose at exit
    std::string record;         // pointer script of this run's input, written at exit
};

// Project-wide settings read from assets/settings/Project.json.
struct ProjectSettings {
    std::string startScene = "Sandbox";
    // Seconds per physics step [Limit: kMinFixedDeltaTime..kMaxFixedDeltaTime].
    float fixedDeltaTime = 0.02f;
    std::string title = "Hub Rush";
    // Pixels [Limit: kMinWindowSize..kMaxWindowSize].
    int windowWidth = 540;
    int windowHeight = 960;
    // A shorter step would spend every frame on its step cap; a longer one
    // is longer than the longest frame the clock accepts.
    static constexpr double kMinFixedDeltaTime = 0.001;
    static constexpr double kMaxFixedDeltaTime = 0.25;
    static constexpr int kMinWindowSize = 64;
    static constexpr int kMaxWindowSize = 8192;
    static ProjectSettings Load(const std::string& assetRoot);
};

class Application {
public:
    // A window host runs the frame loop itself; returns the exit code.
    using WindowHost = std::function<int(const ApplicationOptions&, const ProjectSettings&)>;
    static bool RegisterWindowHost(WindowHost host);
    static bool HasWindowHost();
    static bool DisplayAvailable();

    // Called with the runtime before its first scene loads (game set-up).
    static bool RegisterRuntimeSetup(std::function<void(Runtime&, const ApplicationOptions&)> setup);
    static void RunRuntimeSetups(Runtime& runtime, const ApplicationOptions& options);

    // Called before each headless frame (bots, tools); returning false ends
    // the run. With a driver and no frame limit the run goes on until then.
    using FrameDriver = std::function<bool(Runtime&)>;
    static void SetFrameDriver(FrameDriver driver);
    static const FrameDriver& GetFrameDriver();

    // Chooses headless or windowed; returns the process exit code.
    static int Run(const ApplicationOptions& options);
    static int RunHeadless(const ApplicationOptions& options);

    // Writes every live object's name, activity and position as JSON (comparing runs).
    static void WriteStateDump(Runtime& runtime, const std::string& path);
    // Saves a run's recording; false and a message on standard error when it cannot.
    static bool SaveRecording(const PointerRecorder& recorder, const std::string& path);
};

}  // namespace platform
