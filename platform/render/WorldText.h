#pragma once
// A text label placed in the world. The text lies in its node's XY plane,
// centred on the node by default, and is drawn so that it reads left to
// right and upright from whichever side the camera sees it (a label turned
// to face the camera, or turned away from it, reads the same). With
// faceCamera it lies in the camera's own plane instead, whatever its node's
// rotation (labels on characters that turn as they walk). Size is the line
// height in world units; the outline is drawn around every glyph for
// readability.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderFields.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextElement.h"

namespace platform {

class WorldText : public Behaviour, public TextElement {
public:
    static void Describe(TypeBuilder<WorldText>& t) {
        t.Field("text", &WorldText::text_)
            .Field("size", &WorldText::size_)
            .Field("color", &WorldText::color_)
            .Field("outlineColor", &WorldText::outlineColor_)
            .Field("outlineWidth", &WorldText::outlineWidth_)
            .Field("alignment", &WorldText::alignment_)
            .Field("faceCamera", &WorldText::faceCamera_);
    }

    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }
    // Line height, world units.
    float Size() const { return size_; }
    void SetSize(float worldUnits) { size_ = worldUnits; }
    float FontSize() const override { return size_; }
    void SetFontSize(float worldUnits) override { size_ = worldUnits; }
    const glm::vec4& Color() const override { return color_; }
    void SetColor(const glm::vec4& c) override { color_ = c; }
    const glm::vec4& OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(const glm::vec4& c) { outlineColor_ = c; }
    // Fraction of the line height (0: no outline).
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = w; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool FaceCamera() const { return faceCamera_; }
    void SetFaceCamera(bool face) { faceCamera_ = face; }

    void OnEnable() override;
    void OnDisable() override;

    // Renderer bookkeeping: index in its list, -1 when not listed.
    int rendererIndex = -1;

private:
    std::string text_;
    float size_ = 0.5f;
    glm::vec4 color_{1.0f};
    glm::vec4 outlineColor_{0.05f, 0.05f, 0.1f, 1.0f};
    float outlineWidth_ = 0.06f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool faceCamera_ = false;
};

}  // namespace platform
