#pragma once
// Easing functions over normalised time t in [0, 1].

#include <string_view>

namespace platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };

float Evaluate(Ease ease, float t);
// "Linear", "InQuad", ...; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace platform
