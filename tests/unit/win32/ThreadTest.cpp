// SPDX-License-Identifier: MIT
// A thread that Windows starts has its x87 unit at 53 bits; the float mode
// is established on it before it computes in Extended.
#include "FloatMode.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

namespace {

struct Sum {
    double tiny;
    bool aboveOne = false;
};

DWORD WINAPI AddToOne(void* argument)
{
    EstablishFloatMode();
    auto& sum = *static_cast<Sum*>(argument);
    sum.aboveOne = Extended(1.0) + sum.tiny > Extended(1.0);
    return 0;
}

TEST(FloatMode, HoldsOnAThreadThatWindowsStarts)
{
    // Passed in at run time, so that the compiler cannot add it up itself.
    Sum sum{std::ldexp(1.0, -63)};
    HANDLE thread = CreateThread(nullptr, 0, AddToOne, &sum, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(sum.aboveOne) << "1 + 2^-63 gave 1: the thread computed with a 53-bit significand";
}

}  // namespace
