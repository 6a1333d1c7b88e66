#pragma once
// Headless runtime over the test assets for the animation tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "support/TestRuntime.h"

namespace animtest {

class AnimationTest : public testsupport::RuntimeTest {
protected:
    // Frames of exactly dt seconds (binary fractions keep times exact).
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) rt->Step(dt);
    }
};

}  // namespace animtest
