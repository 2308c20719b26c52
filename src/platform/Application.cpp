// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include "platform/Toolkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

TApplication Application;

namespace {

QApplication* qtApplication = nullptr;

[[noreturn]] void NoDisplay(const char* why)
{
    std::fprintf(stderr, "morvane: %s\n", why);
    std::exit(1);
}

// Where libdbus looks for the session bus: the variable, else the user's
// runtime directory.
bool HasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus"));
}

}  // namespace

void TApplication::Initialize()
{
    // The windows are placed and sized in screen pixels, whatever the resolution.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // X11 places windows where they are asked to go; on a Wayland
        // desktop XWayland does the same.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        else if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            NoDisplay("no display to show the windows on (DISPLAY is not set)");
    }
    // The toolkit aborts when it cannot reach the display, so a connection
    // of our own tells first. It stays open until the toolkit has its own:
    // closing the display's last connection would make the server reset,
    // and the toolkit would wait for that.
    xcb_connection_t* probe = nullptr;
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        probe = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(probe))
            NoDisplay(("cannot connect to the X display \"" + qgetenv("DISPLAY") + "\"").constData());
    }
    // Without a session bus, showing a window would have the accessibility
    // bridge try to launch one, and wait for it.
    if (!HasSessionBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    // The program takes no command line: the toolkit gets only the name.
    static int argc = 1;
    static char name[] = "morvane";
    static char* argv[] = {name, nullptr};
    qtApplication = new QApplication(argc, argv);
    // From a static library the icon's resource is linked only when named.
    Q_INIT_RESOURCE(morvane);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/morvane-32.png")));
    qtApplication->setQuitOnLastWindowClosed(false);
    if (probe)
        xcb_disconnect(probe);
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->SetVisible(true);
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::HandleException(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromUtf8(error.what()),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void TApplication::Shutdown()
{
    for (const OwnedForm& owned : forms_)
        Toolkit::Window(*owned.form)->hide();
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.back().clearReference();
        forms_.pop_back();
    }
}

void Halt(int exitCode)
{
    Application.Shutdown();
    // Inside the message loop the toolkit is still on the stack; it goes with the process.
    if (!Application.running_) {
        delete qtApplication;
        qtApplication = nullptr;
    }
    std::exit(exitCode);
}
