#pragma once
// Drives the pointer from a script: press, move and release at given frames.
// Script file (positions in pixels, origin bottom left, y up):
//   {"events": [{"frame": 10, "action": "press", "x": 270, "y": 300},
//               {"frame": 20, "action": "move", "x": 300, "y": 300},
//               {"frame": 30, "action": "release", "x": 300, "y": 300}]}
// Frames are whole numbers in 1..kMaxFrame; x and y lie within
// -kMaxCoordinate..kMaxCoordinate pixels (off-screen points are allowed).
// A recorded run adds what a replay needs to repeat it exactly:
//   "screen": [540, 960]            the screen size in pixels
//   "frameTimes": [0.0167, ...]     seconds of frame 1, 2, ... as played

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Pointer.h"

namespace platform {

class ScriptedPointer {
public:
    struct Event {
        uint64_t frame;
        PointerEvent event;
    };

    // About 46 hours at 60 frames per second.
    static constexpr uint64_t kMaxFrame = 10'000'000;
    static constexpr double kMaxCoordinate = 100'000.0;
    // A frame time the clock accepts, in seconds.
    static constexpr double kMinFrameTime = 0.0;
    static constexpr double kMaxFrameTime = 0.25;
    static constexpr int kMinScreenSize = 64;
    static constexpr int kMaxScreenSize = 8192;

    static ScriptedPointer FromFile(const std::string& path);
    static ScriptedPointer FromJsonText(const std::string& text, const std::string& displayName);

    void Press(uint64_t frame, glm::vec2 position) { Add(frame, PointerAction::Press, position); }
    void Move(uint64_t frame, glm::vec2 position) { Add(frame, PointerAction::Move, position); }
    void Release(uint64_t frame, glm::vec2 position) { Add(frame, PointerAction::Release, position); }
    void Add(uint64_t frame, PointerAction action, glm::vec2 position);

    // Queues the events of the given frame (frame numbers count from 1).
    void Feed(uint64_t frame, Pointer& pointer) const;
    const std::vector<Event>& Events() const { return events_; }
    uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    // Recorded seconds of the given frame (from 1), or fallback past the recording.
    float FrameTime(uint64_t frame, float fallback) const {
        return frame >= 1 && frame <= frameTimes_.size() ? frameTimes_[frame - 1] : fallback;
    }
    const std::vector<float>& FrameTimes() const { return frameTimes_; }
    void AppendFrameTime(float seconds) { frameTimes_.push_back(seconds); }
    // Recorded screen size in pixels; 0 x 0 when the script has none.
    glm::ivec2 Screen() const { return screen_; }
    void SetScreen(glm::ivec2 size) { screen_ = size; }

    // The script as a file in its own format (frame times and screen when set).
    nlohmann::json ToJson() const;

private:
    static ScriptedPointer FromJson(const nlohmann::json& j, const std::string& displayName);
    std::vector<Event> events_;  // sorted by frame, stable
    std::vector<float> frameTimes_;
    glm::ivec2 screen_{0, 0};
};

}  // namespace platform
