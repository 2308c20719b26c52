// SPDX-License-Identifier: MIT
// What the drivers of every backend share.
#include "Driver.h"

#include <utility>

namespace driver {

void MessageBoxAnswer::Found(std::string text)
{
    text_ = std::move(text);
    answered_ = true;
    if (WhileShown)
        WhileShown();
}

}  // namespace driver
