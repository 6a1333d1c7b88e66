/*
 * Turns label, box and button calls into ImGui draw list entries. Each call first asks ActivePass
 * for a GuiSystem that is between begin and end, and does nothing without one. The overloads
 * without a style take the shared one from that system and forward to the styled overloads, where
 * the drawing happens. Text goes through TextRect for its position and is then clipped to the
 * caller's rectangle.
 */
#include "platform/render/gui/ScreenGui.h"

#include <imgui.h>

#include "platform/core/Runtime.h"
#include "platform/render/gui/GuiSystem.h"

namespace platform {

namespace {
GuiSystem* ActivePass() {
    Runtime* rt = Runtime::CurrentOrNull();
    GuiSystem* g = rt ? rt->FindSubsystem<GuiSystem>() : nullptr;
    return g && g->InPass() ? g : nullptr;
}
ImU32 ToColor(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
float FontPixels(const TextStyle& s) {
    return static_cast<float>(s.fontSize > 0 ? s.fontSize : ScreenGui::kDefaultFontSize);
}

void DrawText(const GuiRect& rect, const std::string& text, const TextStyle& style) {
    if (text.empty()) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const GuiRect t = ScreenGui::TextRect(rect, text, style);
    // Passing true intersects with the clip already in force, so text cannot escape an outer clip
    // either.
    dl->PushClipRect(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height), true);
    dl->AddText(ImGui::GetFont(), FontPixels(style), ImVec2(t.x, t.y), ToColor(style.textColor), text.c_str());
    dl->PopClipRect();
}
}  // namespace

// Places the measured text by the share of free space its anchor asks for. A 60 by 16 text centred
// in a 100 by 40 rectangle at (10, 20) lands at x = 10 + 40 * 0.5 = 30 and y = 20 + 24 * 0.5 = 32.
GuiRect ScreenGui::TextRect(const GuiRect& rect, const std::string& text, const TextStyle& style) {
    const float size = FontPixels(style);
    // With no context or font to measure with, the text counts as zero wide and one font size
    // high.
    ImVec2 extent(0, size);
    if (ImGui::GetCurrentContext() && ImGui::GetFont())
        extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    const glm::vec2 f = TextAnchorFraction(style.alignment);
    // Fractions are y-up; rows of the GUI go down.
    return {rect.x + (rect.width - extent.x) * f.x, rect.y + (rect.height - extent.y) * (1.0f - f.y), extent.x,
            extent.y};
}

GuiStyles& ScreenGui::Styles() {
    // Edits made here stay in this object and do not reach a runtime started later.
    static GuiStyles detached;  // used when no runtime runs
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSubsystem<GuiSystem>().Styles() : detached;
}

bool ScreenGui::InPass() { return ActivePass() != nullptr; }

void ScreenGui::Label(const GuiRect& rect, const GuiTextContent& content) {
    if (GuiSystem* g = ActivePass()) Label(rect, content, g->Styles().label);
}

void ScreenGui::Label(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style) {
    const std::string& text = content.text;
    if (ActivePass()) DrawText(rect, text, style);
}

void ScreenGui::Box(const GuiRect& rect, const GuiTextContent& content) {
    if (GuiSystem* g = ActivePass()) Box(rect, content, g->Styles().box);
}

void ScreenGui::Box(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style) {
    const std::string& text = content.text;
    if (!ActivePass()) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 a(rect.x, rect.y), b(rect.x + rect.width, rect.y + rect.height);
    dl->AddRectFilled(a, b, IM_COL32(25, 25, 30, 200), 4.0f);
    dl->AddRect(a, b, IM_COL32(255, 255, 255, 60), 4.0f);
    // The text area is inset by 4 pixels on each side: a box of 100 by 40 leaves 92 by 32.
    DrawText({rect.x + 4, rect.y + 4, rect.width - 8, rect.height - 8}, text, style);
}

bool ScreenGui::Button(const GuiRect& rect, const GuiTextContent& content) {
    GuiSystem* g = ActivePass();
    return g ? Button(rect, content, g->Styles().button) : false;
}

bool ScreenGui::Button(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style) {
    const std::string& text = content.text;
    GuiSystem* g = ActivePass();
    // ImGui asserts on an invisible button of zero size, so empty rectangles stop here and take no
    // id.
    if (!g || rect.width <= 0.0f || rect.height <= 0.0f) return false;
    // Ids follow call order and restart each pass. ImGui matches a press to its release by id, so
    // the buttons before this one must stay the same in between.
    ImGui::PushID(g->NextId());
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    const bool clicked = ImGui::InvisibleButton("##button", ImVec2(rect.width, rect.height));
    // A held button is usually hovered too, so active is tested first.
    const ImGuiCol colour = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                            : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                     : ImGuiCol_Button;
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                      ImGui::GetColorU32(colour), 4.0f);
    DrawText(rect, text, style);
    return clicked;
}

}  // namespace platform
