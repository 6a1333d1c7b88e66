/*
 * Turns a press into walking goals for the navigation agents. OnFrame passes a series of early
 * exits, then intersects the pointer ray with a horizontal plane and gives each agent its own
 * offset around the hit point.
 */
#include "Examples/SandboxClickMover.h"

#include <cmath>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/UiSystem.h"

namespace Examples {

void SandboxClickMover::OnFrame() {
    platform::Runtime& rt = GetRuntime();
    const platform::Pointer& p = rt.GetPointer();
    if (!p.PressedThisFrame()) return;
    std::vector<platform::UiRaycastResult> hits;
    rt.GetSubsystem<platform::UiSystem>().RaycastAll(p.Position(), hits);
    // Anything of the UI under the pointer takes the press, so a button click does not also move
    // the agents.
    if (!hits.empty()) return;
    const platform::Camera* cam = platform::Camera::Main();
    if (!cam) return;
    const platform::Ray ray = cam->ScreenPointToRay(glm::vec3(p.Position(), 0.0f));
    // A nearly level ray would make the division below blow up.
    if (std::abs(ray.direction.y) < 1e-5f) return;
    // Solves origin.y + t * direction.y = groundHeight_: from height 10 with direction.y -0.5 and
    // ground 0, t is 20.
    const float t = (groundHeight_ - ray.origin.y) / ray.direction.y;
    // At zero or less the plane lies at or behind the ray's origin.
    if (t <= 0.0f) return;
    const glm::vec3 goal = ray.GetPoint(t);
    const auto agents = rt.FindAllComponents<platform::NavAgent>();
    for (size_t i = 0; i < agents.size(); ++i) {
        const float a = 2.399963f * static_cast<float>(i);  // golden angle: an even spread
        // The square root keeps the density even: with a spread of 1.2, agent 0 goes to the goal
        // itself, agent 1 stands 1.2 units away and agent 4 2.4.
        const float r = spread_ * std::sqrt(static_cast<float>(i));
        agents[i]->SetDestination(goal + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r));
    }
    ++moves_;
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::SandboxClickMover, "Examples.SandboxClickMover")
