#pragma once
// A filled rectangle. The fill amount (0..1) draws only the left part of
// the rectangle (progress bars); ray casts use the whole rectangle.

#include "platform/render/ui/UiGraphic.h"

namespace platform {

class UiImage : public UiGraphic {
public:
    static void Describe(TypeBuilder<UiImage>& t) {
        t.Base<UiGraphic>().Field("fillAmount", &UiImage::fillAmount_);
    }

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float f);

    void AppendGeometry(std::vector<SpriteVertex>& out) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
