/*
 * Each GuiSystem owns one ImGui context, while all of them share a font atlas. OnGuiBegin copies
 * screen size, time and pointer into that context and opens the full-screen window; ScreenGui
 * calls then add to it until OnGuiEnd closes, counts and, with a GPU, draws. Since ImGui keeps its
 * current context in a global, the methods here select their own before other ImGui calls.
 */
#include "platform/render/gui/GuiSystem.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
// One atlas for every context of the process: building it is the costly part.
ImFontAtlas& SharedAtlas() {
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();  // lives for the process, like the font file it holds
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        if (!a->AddFontFromFileTTF(HUBRUSH_DEFAULT_FONT, 32.0f, &cfg, a->GetGlyphRangesDefault()))
            a->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels is what builds the atlas. Without a GPU backend nothing else would
        // do so before NewFrame needs it.
        a->GetTexDataAsRGBA32(&pixels, &w, &h);
        return a;
    }();
    return *atlas;
}
}  // namespace

GuiSystem::GuiSystem(Runtime& runtime) : runtime_(runtime) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(&SharedAtlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Glyphs are baked at 32 pixels and shown at 16 by default, so the scale is 16 / 32 = 0.5.
    io.FontGlobalScale = static_cast<float>(ScreenGui::kDefaultFontSize) / 32.0f;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowPadding = ImVec2(0, 0);
    ImGui::GetStyle().WindowBorderSize = 0.0f;
    if (previous) ImGui::SetCurrentContext(previous);
}

GuiSystem::~GuiSystem() {
    ImGui::SetCurrentContext(context_);
    // The backend keeps its data in the context, so it must shut down before the context goes.
    if (gpu_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void GuiSystem::AttachGpu(bool gles) {
    ImGui::SetCurrentContext(context_);
    gpu_ = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330");
}

void GuiSystem::OnGuiBegin() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const Device& d = runtime_.GetDevice();
    const float h = static_cast<float>(d.ScreenHeight());
    io.DisplaySize = ImVec2(static_cast<float>(d.ScreenWidth()), h);
    // ImGui needs a positive time step, so a zero delta becomes 0.0001 s.
    io.DeltaTime = std::max(1e-4f, runtime_.GetTime().UnscaledDeltaTime());
    const Pointer& p = runtime_.GetPointer();
    const glm::vec2 pos = p.PositionTopLeft(h);
    io.MousePos = ImVec2(pos.x, pos.y);
    // A press and release in one frame still reads as a press this pass.
    io.MouseDown[0] = p.Held() || p.PressedThisFrame();
    // The backend's NewFrame must precede ImGui's own.
    if (gpu_) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    inPass_ = true;
    nextId_ = 0;
}

void GuiSystem::OnGuiEnd() {
    // An end without a begin is ignored, as ImGui's End needs a matching Begin.
    if (!inPass_) return;
    inPass_ = false;
    ImGui::SetCurrentContext(context_);
    ImGui::End();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    lastCommands_ = 0;
    for (int i = 0; data && i < data->CmdListsCount; ++i) lastCommands_ += data->CmdLists[i]->CmdBuffer.Size;
    if (gpu_ && data) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace platform

namespace {
[[maybe_unused]] const bool s_guiAtStartup = platform::Runtime::RegisterGlobalStartupHook(
    [](platform::Runtime& rt) { rt.GetSubsystem<platform::GuiSystem>(); });
}
