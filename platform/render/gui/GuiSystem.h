#pragma once
// Runs the immediate-mode GUI pass of a runtime: feeds the primary pointer
// to Dear ImGui, opens a full-screen layer for ScreenGui calls, and draws it
// over the frame when a GPU is attached. Every runtime gets one at start-up.

#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/render/gui/ScreenGui.h"

struct ImGuiContext;

namespace platform {

class Runtime;

class GuiSystem : public Subsystem {
public:
    explicit GuiSystem(Runtime& runtime);
    ~GuiSystem() override;
    int Order() const override { return 300; }
    void OnGuiBegin() override;
    void OnGuiEnd() override;

    // Window host: draw with OpenGL (desktop 3.3 or ES 3.0).
    void AttachGpu(bool gles);
    bool InPass() const { return inPass_; }
    GuiStyles& Styles() { return styles_; }
    // Draw commands issued by the last pass (ImGui's count).
    int LastDrawCommands() const { return lastCommands_; }
    // Next widget id of this pass.
    int NextId() { return nextId_++; }

private:
    Runtime& runtime_;
    ImGuiContext* context_ = nullptr;
    GuiStyles styles_;
    bool gpu_ = false;
    bool inPass_ = false;
    int nextId_ = 0;
    int lastCommands_ = 0;
};

}  // namespace platform
