// SPDX-License-Identifier: MIT
// Test entry: the toolkit comes up once, before any test runs (with Qt on
// the offscreen platform, which the test environment selects).
#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test binary, which is safe with the toolkit's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Application.Initialize();
    const int result = RUN_ALL_TESTS();
    Application.Shutdown();
    return result;
}
