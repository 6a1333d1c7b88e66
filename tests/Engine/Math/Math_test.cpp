/*
 * Checks with a table of angles in degrees that 180 and above lose 360, so 270 gives -90, while
 * smaller ones stay.
 */
#include <gtest/gtest.h>

#include "Engine/Math/Math.h"

TEST(Math, ResetAngleFoldsZeroToThreeSixtyIntoPlusMinusOneEighty) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{180.0f, -180.0f}, {179.9f, 179.9f}, {-10.0f, -10.0f}, {270.0f, -90.0f}, {0.0f, 0.0f},
                          {359.0f, -1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Engine::Math::Math::ResetAngle(c.in), c.out) << c.in;
}
