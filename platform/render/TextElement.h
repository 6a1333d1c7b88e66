#pragma once
// What game code needs of a piece of text, wherever it is drawn: a label in
// the world (WorldText) or text on the UI canvas (UiText). Hold it as
// Ref<TextElement> to learn when the component behind it is gone.

#include <string>

#include <glm/glm.hpp>

namespace platform {

class TextElement {
public:
    virtual ~TextElement() = default;

    virtual const std::string& Text() const = 0;
    virtual void SetText(std::string text) = 0;
    // Linear RGBA in 0..1.
    virtual const glm::vec4& Color() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
    // Line height in the element's own units: world units for a world label,
    // canvas units for canvas text.
    virtual float FontSize() const = 0;
    virtual void SetFontSize(float size) = 0;
};

}  // namespace platform
