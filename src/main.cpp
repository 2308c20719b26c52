// SPDX-License-Identifier: MIT
#include "ControlPanel.h"
#include "platform/Application.h"

int main()
{
    Application.Initialize();
    Application.CreateForm(Control_Panel);
    Application.Run();
    // Destroys the forms, the last created first, then exits with code 0.
    Halt(0);
}
