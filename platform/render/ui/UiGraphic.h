#pragma once
// Base of the UI elements that draw (images, text). A graphic sits in its
// object's UiRect and, when it is a ray-cast target, is what the graphic ray
// caster reports under the pointer. Later graphics (depth-first order of
// the canvas hierarchy) are drawn over earlier ones.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/SpriteVertex.h"

namespace platform {

class UiRect;

class UiGraphic : public Behaviour {
public:
    static void Describe(TypeBuilder<UiGraphic>& t) {
        t.Field("color", &UiGraphic::color_).Field("raycastTarget", &UiGraphic::raycastTarget_);
    }

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Multiplied into the colour when drawing (buttons tint their graphic).
    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& t) { tint_ = t; }

    UiRect* Rect() const;
    // Appends this graphic's triangles (screen pixels).
    virtual void AppendGeometry(std::vector<SpriteVertex>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    glm::vec4 DrawColor() const { return color_ * tint_; }

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace platform
