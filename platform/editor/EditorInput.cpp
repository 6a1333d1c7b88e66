/*
 * Turns SDL's events and polled state into per-frame input for the editor and feeds the same state
 * to Dear ImGui. Between frames the event watch adds wheel notches and typed text to pending
 * members; BeginFrame takes those over, copies the key table and reads the mouse. The queries then
 * compare this frame's table with the previous one, so BeginFrame has to run exactly once per
 * pass, before they are asked.
 */
#include "platform/editor/EditorInput.h"

#include <SDL.h>
#include <imgui.h>

#include <cstring>

namespace platform::editor {

EditorInput::EditorInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&EditorInput::Watch), this);
        watching_ = true;
    }
}

EditorInput::~EditorInput() {
    // SDL removes a watch by its function and user data together, so both must match what the
    // constructor passed, or SDL would keep calling into a destroyed object.
    if (watching_) SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&EditorInput::Watch), this);
}

// Several events can arrive between two frames, so both members accumulate instead of keeping the
// last one.
int EditorInput::Watch(void* self, void* event) {
    auto* in = static_cast<EditorInput*>(self);
    const auto* e = static_cast<const SDL_Event*>(event);
    if (e->type == SDL_MOUSEWHEEL) in->pendingWheel_ += static_cast<float>(e->wheel.y);
    if (e->type == SDL_TEXTINPUT) in->pendingText_ += e->text.text;
    return 1;
}

void EditorInput::BeginFrame() {
    // The old table must be saved before now_ is cleared, as Pressed needs both.
    std::memcpy(prev_, now_, sizeof now_);
    std::memset(now_, 0, sizeof now_);
    wheel_ = pendingWheel_;
    pendingWheel_ = 0.0f;
    right_ = middle_ = false;
    ImGuiIO& io = ImGui::GetIO();
    if (watching_) {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int i = 0; i < count && i < 512; ++i) now_[i] = keys[i] != 0;
        int x = 0, y = 0;
        const Uint32 buttons = SDL_GetMouseState(&x, &y);
        right_ = buttons & SDL_BUTTON(SDL_BUTTON_RIGHT);
        middle_ = buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE);
        // Window points to drawable pixels (high-density screens).
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        int ww = 1, wh = 1, dw = 1, dh = 1;
        if (w) {
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
        }
        // On a window of 1280 points with 2560 drawable pixels, x = 100 becomes 200.
        mouse_ = {static_cast<float>(x) * dw / std::max(1, ww), static_cast<float>(y) * dh / std::max(1, wh)};
        // Text fields of the GUI: keys, modifiers and typed characters.
        static const int map[][2] = {
            {ImGuiKey_Tab, SDL_SCANCODE_TAB},          {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
            {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
            {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_Home, SDL_SCANCODE_HOME},
            {ImGuiKey_End, SDL_SCANCODE_END},          {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
            {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE}, {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
            {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},    {ImGuiKey_A, SDL_SCANCODE_A},
            {ImGuiKey_C, SDL_SCANCODE_C},              {ImGuiKey_V, SDL_SCANCODE_V},
            {ImGuiKey_X, SDL_SCANCODE_X},              {ImGuiKey_Z, SDL_SCANCODE_Z},
        };
        for (const auto& m : map) {
            io.KeyMap[m[0]] = m[1];
            io.KeysDown[m[1]] = now_[m[1]];
        }
        const SDL_Keymod mod = SDL_GetModState();
        io.KeyCtrl = mod & KMOD_CTRL;
        io.KeyShift = mod & KMOD_SHIFT;
        io.KeyAlt = mod & KMOD_ALT;
        // Set between frames, the merged flags must agree with the booleans.
        io.KeyMods = (io.KeyCtrl ? ImGuiKeyModFlags_Ctrl : 0) | (io.KeyShift ? ImGuiKeyModFlags_Shift : 0) |
                     (io.KeyAlt ? ImGuiKeyModFlags_Alt : 0) | (io.KeySuper ? ImGuiKeyModFlags_Super : 0);
        // Handed over once, then cleared below, so a character is not typed again in the next
        // frame.
        if (!pendingText_.empty()) io.AddInputCharactersUTF8(pendingText_.c_str());
        // The window host starts text input only for its own fields.
        if (io.WantTextInput && !SDL_IsTextInputActive()) SDL_StartTextInput();
    }
    pendingText_.clear();
}

bool EditorInput::Down(int s) const { return s >= 0 && s < 512 && now_[s]; }
// A held key is also in prev_ from the second frame on, so this is true for one frame only.
bool EditorInput::Pressed(int s) const { return s >= 0 && s < 512 && now_[s] && !prev_[s]; }
bool EditorInput::Ctrl() const { return Down(SDL_SCANCODE_LCTRL) || Down(SDL_SCANCODE_RCTRL); }
bool EditorInput::Shift() const { return Down(SDL_SCANCODE_LSHIFT) || Down(SDL_SCANCODE_RSHIFT); }

}  // namespace platform::editor
