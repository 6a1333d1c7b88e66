#pragma once
// Scales a canvas with the screen: canvas units are reference pixels. The
// factor blends the width ratio and the height ratio geometrically:
//   factor = 2 ^ lerp(log2(W / refW), log2(H / refH), match)
// so match 0 keeps the reference width on screen, 1 the reference height.
// With scaleWithScreen false the factor is constantScale.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class UiScaler : public Behaviour {
public:
    static void Describe(TypeBuilder<UiScaler>& t) {
        t.Field("referenceResolution", &UiScaler::reference_)
            .Field("match", &UiScaler::match_)
            .Field("scaleWithScreen", &UiScaler::scaleWithScreen_)
            .Field("constantScale", &UiScaler::constantScale_);
    }

    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r);
    // Width-or-height match, 0..1.
    float Match() const { return match_; }
    void SetMatch(float m);
    float ScaleFactor(float screenWidth, float screenHeight) const;

private:
    glm::vec2 reference_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    bool scaleWithScreen_ = true;
    float constantScale_ = 1.0f;
};

}  // namespace platform
