#pragma once
// Surface look of a mesh: a colour and whether it is see-through. Materials
// are data assets (assets/materials/<Name>.json, {"type": "Platform.Material",
// "color": [r, g, b, a], "transparent": false}) shared by every renderer that
// names them; changing one repaints them all.

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class Material : public Asset {
public:
    Material() = default;
    explicit Material(const glm::vec4& color, bool transparent = false) : color_(color), transparent_(transparent) {}

    static void Describe(TypeBuilder<Material>& t) {
        t.Field("color", &Material::color_).Field("transparent", &Material::transparent_);
    }

    // Linear RGBA in 0..1; alpha is used only when transparent.
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t) { transparent_ = t; }

private:
    glm::vec4 color_{1.0f};
    bool transparent_ = false;
};

}  // namespace platform
