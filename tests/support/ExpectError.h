// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>

// Expects operation to raise Error, with exactly message.
template <class Error, class Operation>
void ExpectError(Operation operation, const std::string& message)
{
    try {
        operation();
        ADD_FAILURE() << "nothing raised; expected \"" << message << "\"";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), message);
    }
}
