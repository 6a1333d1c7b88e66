#pragma once
// A text label inside its rectangle: font size in canvas units (line
// height), colour and alignment. Lines break only at '\n'.

#include <string>

#include "platform/render/RenderFields.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/ui/UiGraphic.h"

namespace platform {

class UiText : public UiGraphic {
public:
    static void Describe(TypeBuilder<UiText>& t) {
        t.Base<UiGraphic>()
            .Field("text", &UiText::text_)
            .Field("fontSize", &UiText::fontSize_)
            .Field("alignment", &UiText::alignment_);
    }

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Width of the text in canvas units.
    float PreferredWidth() const;

    void AppendGeometry(std::vector<SpriteVertex>& out) const override;

private:
    std::string text_;
    float fontSize_ = 40.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace platform
