/*
 * Three independent behaviours for trying out the engine. The click mover turns a screen press
 * into a ground point and hands out destinations; the click counter hooks a listener onto a button
 * and writes the total to a label and the log; the frame time display smooths in OnFrame what it
 * prints in OnGui.
 */
#include "platform/render/sandbox/SandboxComponents.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/gui/ScreenGui.h"
#include "platform/render/ui/UiButton.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

namespace platform {

void SandboxClickMover::OnFrame() {
    Runtime& rt = GetRuntime();
    const Pointer& p = rt.GetPointer();
    if (!p.PressedThisFrame()) return;
    std::vector<UiRaycastResult> hits;
    rt.GetSubsystem<UiSystem>().RaycastAll(p.Position(), hits);
    // A press on any UI element belongs to the UI, so it moves nobody.
    if (!hits.empty()) return;
    const Camera* cam = Camera::Main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(glm::vec3(p.Position(), 0.0f));
    // A ray almost parallel to the ground would make the division below blow up.
    if (std::abs(ray.direction.y) < 1e-5f) return;
    const float t = (groundHeight_ - ray.origin.y) / ray.direction.y;
    // A zero or negative distance means the plane is not in front of the ray. From height 10 with
    // direction y = -0.5, t is (0 - 10) / -0.5 = 20.
    if (t <= 0.0f) return;
    const glm::vec3 goal = ray.GetPoint(t);
    const auto agents = rt.FindAllComponents<NavAgent>();
    for (size_t i = 0; i < agents.size(); ++i) {
        const float a = 2.399963f * static_cast<float>(i);  // golden angle: an even spread
        // The square root keeps the density even as agents are added. With spread 1.2, agent 0
        // gets the goal itself and agent 4 a point 2.4 away.
        const float r = spread_ * std::sqrt(static_cast<float>(i));
        agents[i]->SetDestination(goal + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r));
    }
    ++moves_;
}

void SandboxClickCounter::Describe(TypeBuilder<SandboxClickCounter>& t) {
    t.Field("button", &SandboxClickCounter::button_).Field("label", &SandboxClickCounter::label_);
}

void SandboxClickCounter::OnStart() {
    // The listener is not removed, so it holds a Ref and checks it in case the button outlives
    // this counter.
    if (UiButton* b = button_.Get()) b->OnClick().AddListener([self = Ref<SandboxClickCounter>(this)] {
        if (SandboxClickCounter* c = self.Get()) c->Increment();
    });
}

void SandboxClickCounter::Increment() {
    ++count_;
    const std::string text = "Clicks: " + std::to_string(count_);
    if (UiText* l = label_.Get()) l->SetText(text);
    GetRuntime().GetLog().Info(text);
}

void SandboxFrameTime::OnFrame() {
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    // Each frame closes a tenth of the gap. Starting from zero, a steady 16 ms reads 1.6 ms after
    // one frame and about 10.4 ms after ten.
    smoothed_ += (dt - smoothed_) * 0.1f;
}

void SandboxFrameTime::OnGui() {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", smoothed_ * 1000.0f,
                  smoothed_ > 0.0f ? 1.0f / smoothed_ : 0.0f);
    const float h = static_cast<float>(GetRuntime().GetDevice().ScreenHeight());
    TextStyle style = ScreenGui::Styles().label;
    // Two percent of the height, cut to a whole number: 1080 gives 21. Below 50 pixels it becomes
    // 0, which selects the default size.
    style.fontSize = static_cast<int>(h * 2 / 100);
    style.textColor = {0.1f, 0.2f, 0.6f, 1.0f};
    ScreenGui::Label({8.0f, 8.0f, 400.0f, h * 0.05f}, text, style);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::SandboxClickMover, "Platform.SandboxClickMover")
PLATFORM_REGISTER_COMPONENT(platform::SandboxClickCounter, "Platform.SandboxClickCounter")
PLATFORM_REGISTER_COMPONENT(platform::SandboxFrameTime, "Platform.SandboxFrameTime")
