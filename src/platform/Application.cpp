// SPDX-License-Identifier: MIT
// The application object's order of things, the same on every backend, and
// what the forms ask of it.
#include "platform/Application.h"

TApplication Application;

TApplication::TApplication()
{
    HandlerErrorReport = [](const std::exception& error) { Application.HandleException(error); };
}

void TForm::Close()
{
    if (Application.MainForm() == this)
        Application.Terminate();
    else
        SetVisible(false);
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->SetVisible(true);
    running_ = true;
    DispatchMessages();
    running_ = false;
}

void TApplication::Shutdown()
{
    for (const OwnedForm& owned : forms_)
        owned.form->Hide();
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.back().clearReference();
        forms_.pop_back();
    }
}

void Halt(int exitCode)
{
    Application.Shutdown();
    Application.EndProcess(exitCode);
}
