#pragma once
// Lays out, ray-casts and draws the UI canvases, and (when the scene has a
// UiEventSystem) turns the primary pointer into pointer down / up / click
// events on UI elements. Runs in the rendering step after the 3D pass.
// Layout is also brought up to date on demand, so ray casts made earlier in
// a frame (input code) see the current rectangles.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/render/SpriteVertex.h"
#include "platform/render/ui/UiEvents.h"
#include "platform/render/ui/UiRayCaster.h"

namespace platform {

class Runtime;
class UiCanvas;
class UiGraphic;
class UiEventSystem;
class UiInputField;
class SceneObject;

class UiSystem : public Subsystem {
public:
    explicit UiSystem(Runtime& runtime);
    int Order() const override { return 200; }
    void OnRender() override;

    void Add(UiCanvas& c);
    void Remove(UiCanvas& c);

    // Re-lays out when anything moved since the last pass (or always with force).
    void UpdateLayout(bool force = false);
    // Hits of one canvas / of all canvases under a screen point, topmost first.
    void RaycastCanvas(const UiCanvas& canvas, glm::vec2 point, std::vector<UiRaycastResult>& out);
    void RaycastAll(glm::vec2 point, std::vector<UiRaycastResult>& out);
    // Delivers this frame's pointer state to the UI (OnRender does it).
    void ProcessPointer();
    // Triangles of all canvases, in draw order (screen pixels).
    const std::vector<SpriteVertex>& BuildGeometry();

    // Text typed while an input field has the focus.
    void TypeText(const std::string& utf8);
    void TypeBackspace();
    void TypeEnter();
    UiInputField* Focused() const { return focused_.Get(); }
    void SetFocus(UiInputField* field);

    size_t GraphicCount() const;

    // Enabled event systems, kept by the event systems themselves so that
    // finding the current one scans no scene while there is only one.
    void AddEventSystem(UiEventSystem& e);
    void RemoveEventSystem(UiEventSystem& e);
    UiEventSystem* FirstEventSystem() const;

private:
    struct CanvasEntry {
        Ref<UiCanvas> canvas;
        std::vector<Ref<UiGraphic>> graphics;  // draw order
    };
    void Visit(SceneObject& o, glm::vec2 parentMin, glm::vec2 parentSize, float scale, CanvasEntry& entry,
               bool root);
    template <class Handler>
    Component* FindHandler(SceneObject* o) const;

    Runtime& runtime_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Ref<UiEventSystem>> eventSystems_;
    uint64_t layoutGeneration_ = 0;
    uint64_t layoutFrame_ = ~0ull;
    glm::ivec2 layoutScreen_{0};
    std::vector<SpriteVertex> geometry_;
    std::vector<UiRaycastResult> scratch_;
    // Current press.
    Ref<SceneObject> pressTarget_;
    Ref<Object> pressHandler_;  // received the down (and gets the up)
    Ref<Object> clickHandler_;
    UiPointerEventData pressData_;
    Ref<UiInputField> focused_;
};

}  // namespace platform
