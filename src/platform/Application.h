// SPDX-License-Identifier: MIT
#pragma once
// The application object: it owns the forms and runs the message loop.

#include "platform/Forms.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Runs the shutdown steps and ends the process at once with exitCode.
[[noreturn]] void Halt(int exitCode);

class TApplication {
public:
    // Sets the forms' report of an error in a handler to HandleException.
    TApplication();

    // Constructs a form into reference. The first form whose construction
    // completes becomes the main form. If construction throws, reference is
    // null again and the error goes on to the caller.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = nullptr;
        auto form = std::make_unique<T>();
        T* created = form.get();
        forms_.push_back({std::move(form), [&reference] { reference = nullptr; }});
        reference = created;
        created->AfterConstruction();
        if (!mainForm_)
            mainForm_ = created;
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    // Hides the windows and destroys the forms, the last created first.
    void Shutdown();

private:
    friend void Halt(int exitCode);

    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> clearReference;
    };

    bool running_ = false;
    TForm* mainForm_ = nullptr;
    std::vector<OwnedForm> forms_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    // Settles the toolkit's environment (no scaling, X11) and connects to
    // the display. Without a display that answers, the program says so in
    // one line on standard error and exits with code 1.
    void Initialize();
    // Ends the loop of Run.
    void Terminate();
    // The standard report of an error that escaped an event handler: a
    // message box with the error's message; then the program goes on.
    void HandleException(const std::exception& error);

private:
    // The loop itself, and the end of the process.
    void DispatchMessages();
    [[noreturn]] void EndProcess(int exitCode);
};

extern TApplication Application;
