#pragma once
// The primary pointer (mouse button 0 or the first finger) for this frame.
// Positions are in pixels with the origin at the bottom left, y up.

#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class PointerAction { Press, Move, Release };

struct PointerEvent {
    PointerAction action;
    glm::vec2 position;
};

class Pointer {
public:
    bool PressedThisFrame() const { return pressed_; }
    bool Held() const { return held_; }
    bool ReleasedThisFrame() const { return released_; }
    glm::vec2 Position() const { return position_; }
    // Pointer position for top-left-origin consumers (the immediate-mode GUI).
    glm::vec2 PositionTopLeft(float screenHeight) const { return {position_.x, screenHeight - position_.y}; }

    // Input sources queue what happened since the last frame...
    void Queue(const PointerEvent& e) { queued_.push_back(e); }
    // What was queued for the coming frame (a recorder reads it).
    const std::vector<PointerEvent>& Queued() const { return queued_; }
    // ...and the runtime folds it into this frame's state (frame step 2).
    void BeginFrame();

private:
    std::vector<PointerEvent> queued_;
    glm::vec2 position_{0.0f};
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
};

}  // namespace platform
