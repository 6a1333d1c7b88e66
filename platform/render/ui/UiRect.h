#pragma once
// The rectangle of a UI element, relative to its parent's rectangle (the
// canvas for top-level elements). Anchors are fractions of the parent
// (0,0 bottom left .. 1,1 top right); when both anchors meet, size is the
// element's size, otherwise it is added to the anchored span. Position is
// the offset of the pivot from the anchor point. All in canvas units; the
// canvas scaler turns them into screen pixels (origin bottom left, y up).

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

// x, y: bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const ScreenRect&) const = default;
};

class UiRect : public Behaviour {
public:
    static void Describe(TypeBuilder<UiRect>& t) {
        t.Field("anchorMin", &UiRect::anchorMin_)
            .Field("anchorMax", &UiRect::anchorMax_)
            .Field("pivot", &UiRect::pivot_)
            .Field("position", &UiRect::position_)
            .Field("size", &UiRect::size_);
    }

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 p);
    glm::vec2 Position() const { return position_; }
    void SetPosition(glm::vec2 p);
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 s);

    // Laid-out rectangle in screen pixels (as of the last layout pass).
    const ScreenRect& Screen() const { return screen_; }
    // The pivot in screen pixels; setting it moves the element there.
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(glm::vec2 pixels);
    // Screen pixels per canvas unit of this element's canvas.
    float ScaleFactor() const { return scale_; }

    void OnEnable() override { Touch(); }
    void OnDisable() override { Touch(); }

    // Bumped by every change that can move an element; layout re-runs when it moves.
    static uint64_t Generation() { return s_generation; }
    static void Touch() { ++s_generation; }

    // Layout pass only.
    void SetLaidOut(const ScreenRect& canvasUnits, float scale, glm::vec2 parentMin, glm::vec2 parentSize);
    // Rect in canvas units (bottom-left) as of the last layout.
    const ScreenRect& CanvasRect() const { return canvasRect_; }

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 position_{0.0f};
    glm::vec2 size_{100.0f};
    ScreenRect screen_;
    ScreenRect canvasRect_;
    glm::vec2 parentMin_{0.0f}, parentSize_{0.0f};
    float scale_ = 1.0f;
    static inline uint64_t s_generation = 1;
};

// Computes an element's rectangle inside a parent rectangle (canvas units).
ScreenRect LayoutRect(const UiRect& r, glm::vec2 parentMin, glm::vec2 parentSize);

}  // namespace platform
