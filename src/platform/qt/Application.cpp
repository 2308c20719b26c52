// SPDX-License-Identifier: MIT
// The application object on QApplication, on X11 or offscreen.
#include "platform/Application.h"

#include "platform/qt/Toolkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

QApplication* qtApplication = nullptr;

[[noreturn]] void NoDisplay(const std::string& why)
{
    std::fprintf(stderr, "morvane: %s\n", why.c_str());
    std::exit(1);
}

std::string DisplayName() { return "\"" + qEnvironmentVariable("DISPLAY").toStdString() + "\""; }

// Where libdbus looks for the session bus: the variable, else the user's
// runtime directory.
bool HasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus"));
}

// The toolkit's environment, settled before it starts. The windows are
// placed and sized in screen pixels, so no scaling of any kind; and the
// program needs X11 to place them, so it chooses the platform itself. Only
// offscreen, which shows nothing anywhere, is kept.
void SettleToolkitEnvironment()
{
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                                "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DEVICE_PIXEL_RATIO"})
        qunsetenv(scaling);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            NoDisplay("needs an X display (XWayland on a Wayland desktop), and DISPLAY is not set");
    }
    // Without a session bus, showing a window would have the accessibility
    // bridge try to launch one, and wait for it.
    if (!HasSessionBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// xcb_connect waits for the server's answer without a limit, so it runs on
// a thread of its own; and libxcb writes a refusal's reason straight to
// standard error, so that goes into a pipe and becomes part of our line.
xcb_connection_t* ConnectToDisplay()
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        NoDisplay("cannot connect to the X display " + DisplayName() + ": " + std::strerror(errno));
    const int standardError = dup(STDERR_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[1]);

    auto connected = std::make_shared<std::promise<xcb_connection_t*>>();
    std::future<xcb_connection_t*> connection = connected->get_future();
    std::thread([connected] { connected->set_value(xcb_connect(nullptr, nullptr)); }).detach();
    const bool answered = connection.wait_for(std::chrono::seconds(5)) == std::future_status::ready;

    dup2(standardError, STDERR_FILENO);
    close(standardError);
    if (!answered)
        NoDisplay("the X display " + DisplayName() + " does not answer");
    xcb_connection_t* probe = connection.get();
    std::string reason(256, '\0');
    const ssize_t length = read(pipeEnds[0], reason.data(), reason.size());
    close(pipeEnds[0]);
    if (xcb_connection_has_error(probe)) {
        // The server's text ends in a newline, libxcb adds another and a NUL.
        reason.resize(std::size_t(std::max<ssize_t>(length, 0)));
        reason.erase(std::find_if(reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\0'; }),
                     reason.end());
        NoDisplay("cannot connect to the X display " + DisplayName() + (reason.empty() ? "" : ": " + reason));
    }
    return probe;
}

// At start-up the toolkit asks for the user's runtime directory, only to
// see whether it runs in a sandbox. Without XDG_RUNTIME_DIR it would warn
// and make one in the temporary directory. The program stores nothing, so
// while the toolkit starts, TMPDIR names a file, in which no directory can
// be made, and the toolkit's words about its paths are dropped.
class NoRuntimeDirectory {
public:
    NoRuntimeDirectory()
    {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        active_ = true;
        temporary_ = qgetenv("TMPDIR");
        hadTemporary_ = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", "/dev/null");
        previousHandler_ = qInstallMessageHandler(DropRuntimeDirectoryMessages);
    }

    ~NoRuntimeDirectory()
    {
        if (!active_)
            return;
        qInstallMessageHandler(previousHandler_);
        if (hadTemporary_)
            qputenv("TMPDIR", temporary_);
        else
            qunsetenv("TMPDIR");
    }

    NoRuntimeDirectory(const NoRuntimeDirectory&) = delete;
    NoRuntimeDirectory& operator=(const NoRuntimeDirectory&) = delete;

private:
    static void DropRuntimeDirectoryMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (!text.startsWith(QLatin1String("QStandardPaths: ")))
            previousHandler_(type, context, text);
    }

    static inline QtMessageHandler previousHandler_ = nullptr;
    bool active_ = false;
    bool hadTemporary_ = false;
    QByteArray temporary_;
};

// Qt 6.4's accessibility bridge holds each key until the screen reader has
// seen it, for at most 100 ms, and warns when the answer comes later, as
// Orca's often does: once for the timeout, and once more when the late
// answer finds no key waiting. The key is delivered all the same. Only
// those two warnings are dropped.
QtMessageHandler previousMessageHandler = nullptr;

void DropLateKeyAnswerWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool lateKeyAnswer = text.startsWith(QLatin1String("QSpiApplication::keyEventError ")) ||
                               text == QLatin1String(
                                           "QSpiApplication::notifyKeyboardListenerCallback with no queued key called");
    if (type != QtWarningMsg || !lateKeyAnswer)
        previousMessageHandler(type, context, text);
}

}  // namespace

void TApplication::Initialize()
{
    SettleToolkitEnvironment();
    // The toolkit aborts when it cannot reach the display, so a connection
    // of our own tells first. It stays open until the toolkit has its own:
    // closing the display's last connection would make the server reset,
    // and the toolkit would wait for that.
    xcb_connection_t* probe = qgetenv("QT_QPA_PLATFORM") == "xcb" ? ConnectToDisplay() : nullptr;

    // The program takes no command line: the toolkit gets only the name.
    static int argc = 1;
    static char name[] = "morvane";
    static char* argv[] = {name, nullptr};
    {
        const NoRuntimeDirectory noRuntimeDirectory;
        qtApplication = new QApplication(argc, argv);
    }
    previousMessageHandler = qInstallMessageHandler(DropLateKeyAnswerWarnings);
    // From a static library the icon's resource is linked only when named.
    Q_INIT_RESOURCE(morvane);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/morvane-32.png")));
    qtApplication->setQuitOnLastWindowClosed(false);
    if (probe)
        xcb_disconnect(probe);
}

void TApplication::DispatchMessages() { QApplication::exec(); }

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::HandleException(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromUtf8(error.what()),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void TApplication::EndProcess(int exitCode)
{
    // Inside the message loop the toolkit is still on the stack; it goes with the process.
    if (!running_) {
        delete qtApplication;
        qtApplication = nullptr;
    }
    std::exit(exitCode);
}
