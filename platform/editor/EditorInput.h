#pragma once
// Keyboard, wheel, right button and typed text for the editor, gathered from
// SDL while the window host runs its own event loop (an event watch sees
// every event), and fed to Dear ImGui so its text fields and keys work.
// Headless there are no events: everything reads as released.

#include <string>

#include <glm/glm.hpp>

namespace platform::editor {

class EditorInput {
public:
    EditorInput();
    ~EditorInput();
    EditorInput(const EditorInput&) = delete;
    EditorInput& operator=(const EditorInput&) = delete;

    // Call once per GUI pass before any widget: takes this frame's events.
    void BeginFrame();
    // SDL scancodes; Pressed is true in the frame the key went down.
    bool Down(int scancode) const;
    bool Pressed(int scancode) const;
    bool Ctrl() const;
    bool Shift() const;
    float Wheel() const { return wheel_; }  // notches this frame, up positive
    bool RightHeld() const { return right_; }
    bool MiddleHeld() const { return middle_; }
    // Pointer in pixels, top-left origin (the GUI's).
    glm::vec2 Mouse() const { return mouse_; }

private:
    static int Watch(void* self, void* event);
    bool prev_[512] = {};
    bool now_[512] = {};
    float wheel_ = 0.0f, pendingWheel_ = 0.0f;
    std::string pendingText_;
    bool right_ = false, middle_ = false;
    glm::vec2 mouse_{0.0f};
    bool watching_ = false;
};

}  // namespace platform::editor
