// SPDX-License-Identifier: MIT
// The application object in a page: the browser runs the message loop, the
// error report is a modal message of the page, and the end of the process
// is the end of the program's windows and module.
#include "platform/Application.h"

#include "platform/web/Toolkit.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

// clang-format off
EM_JS(int, morvane_page_ready, (), { return Module.desktop && Module.labelFont ? 1 : 0; });
EM_JS(void, morvane_attach, (), { Module.desktop.attach(Module); });
EM_JS(void, morvane_show_message, (const char* text), { Module.desktop.showMessage(UTF8ToString(text)); });
EM_JS(void, morvane_end, (int exitCode), { Module.desktop.end(exitCode); });
// clang-format on

}  // namespace

// The page hands the module its desktop and the label font.
void TApplication::Initialize()
{
    if (!morvane_page_ready()) {
        std::fprintf(stderr, "morvane: the page has not given the program its desktop and font\n");
        std::exit(1);
    }
    morvane_attach();
}

// The browser dispatches the page's events after main has given control
// back; the runtime stays, and the page calls the handlers from then on.
void TApplication::DispatchMessages() { emscripten_exit_with_live_runtime(); }

// The loop is the browser's and never returns to the entry, so the end of
// the loop is where the entry would halt.
void TApplication::Terminate()
{
    if (running_)
        Halt(0);
}

// Modal in the page; the program goes on while it is up, as the page does.
void TApplication::HandleException(const std::exception& error)
{
    morvane_show_message(error.what());
    if (Toolkit::MessageShown)
        Toolkit::MessageShown();
}

// The windows go and the page says the program has ended; then the module
// stops, with nothing of it left running.
void TApplication::EndProcess(int exitCode)
{
    morvane_end(exitCode);
    emscripten_force_exit(exitCode);
}
