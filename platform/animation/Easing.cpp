/*
 * Turns linear progress into eased progress and looks up an ease by its name. Each curve starts at
 * 0 and ends at 1, so a caller can blend between two values with the result. Evaluate does not
 * clamp t.
 */
#include "platform/animation/Easing.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::OutBack: {
            // Overshoots by about 10% before settling.
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            // At t = 0, u is -1 and the sum is 1 - c3 + c1 = 0, which is why c3 must stay c1 + 1.
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine: return -(std::cos(glm::pi<float>() * t) - 1.0f) / 2.0f;
    }
    // Reached just for a value outside the enumerators.
    return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
    struct Entry {
        const char* name;
        Ease ease;
    };
    static const Entry kNames[] = {{"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},
                                   {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                                   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                                   {"InOutCubic", Ease::InOutCubic}, {"OutBack", Ease::OutBack},
                                   {"InOutSine", Ease::InOutSine}};
    // The match is exact, including case, and out is left untouched when it fails. A new ease
    // needs an entry here as well as a case in Evaluate.
    for (const Entry& e : kNames)
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    return false;
}

}  // namespace platform
