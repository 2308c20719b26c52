// SPDX-License-Identifier: MIT
// Test entry: the toolkit comes up once, before any test runs (with Qt on
// the offscreen platform, which the test environment selects).
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test binary, which is safe with the toolkit's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Application.Initialize();
    const int result = RUN_ALL_TESTS();
    Application.Shutdown();
    // ctest passes a suite on this line alone: one that ended early, even
    // with code 0 (an error in a handler that ended the program), fails.
    if (result == 0)
        std::puts(MORVANE_TESTS_RAN_TO_THE_END);
    return result;
}
