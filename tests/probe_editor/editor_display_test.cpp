/*
 * Pins the slice and stack counts that a sphere's radius gives, one table row per radius.
 */
#include "probe_editor/editor_display.hpp"

#include <gtest/gtest.h>

TEST(SphereTessellation, GrowsWithTheRadiusTruncatingTowardZero)
{
    struct Case {
        float radius;
        int slices, stacks;
    };
    // The rows fit slices = 4 + whole radius and stacks = 4 + half of that, rounded down: 10.5
    // gives 14 and 9.
    const Case cases[] = {
        {5.0f, 9, 6}, {0.0f, 4, 4}, {0.99f, 4, 4}, {1.0f, 5, 4}, {1.99f, 5, 4},
        {2.0f, 6, 5}, {3.9f, 7, 5}, {4.0f, 8, 6}, {10.5f, 14, 9},
    };
    for (const Case& c : cases) {
        const SphereTessellation t = sphereTessellation(c.radius);
        EXPECT_EQ(t.slices, c.slices) << "radius " << c.radius;
        EXPECT_EQ(t.stacks, c.stacks) << "radius " << c.radius;
    }
}
