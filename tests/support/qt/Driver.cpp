// SPDX-License-Identifier: MIT
#include "Driver.h"
#include "LoopTimers.h"

#include "platform/qt/Toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace driver {

namespace {

// Return and Enter map to different Qt keys, the main keyboard's and the keypad's, so a test can
// tell them apart.
Qt::Key QtKey(Key key)
{
    switch (key) {
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::Return:
        return Qt::Key_Return;
    case Key::Enter:
        return Qt::Key_Enter;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Escape:
        return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

}  // namespace

void ProcessEvents() { QApplication::processEvents(); }

void Click(const TButton& button) { QTest::mouseClick(Toolkit::Widget(button), Qt::LeftButton); }

void PressKey(const TControl& control, Key key) { QTest::keyClick(Toolkit::Widget(control), QtKey(key)); }

void PressKey(Key key) { QTest::keyClick(QApplication::focusWidget(), QtKey(key)); }

// QTest polls with its own default timeout and returns false if the window never becomes active.
bool WaitUntilActive(const TForm& form) { return QTest::qWaitForWindowActive(Toolkit::Window(form)); }

bool HasFocus(const TControl& control) { return QApplication::focusWidget() == Toolkit::Widget(control); }

int VisibleWindowCount()
{
    int count = 0;
    // A visible widget adds 1 and a hidden one 0, so message boxes and dialogs count like forms.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible();
    return count;
}

bool IsOnScreen(const TForm& form) { return Toolkit::Window(form)->isVisible(); }

void CloseWindow(const TForm& form) { Toolkit::Window(form)->close(); }

// An icon made from a missing file is not null; its pixmap is.
bool HasIcon(const TForm& form) { return !Toolkit::Window(form)->windowIcon().pixmap(32).isNull(); }

Pixels Shown(const TForm& form, int width, int height)
{
    // grab renders the window as it now draws; QImage::pixel gives 0xAARRGGBB, and masking off
    // alpha leaves 0xRRGGBB as Pixels stores it.
    const QImage image = Toolkit::Window(form)->grab().toImage();
    Pixels shown{width, height, {}};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            shown.rgb.push_back(image.pixel(column, row) & 0xFFFFFF);
    return shown;
}

ScrollBars ScrollBarsShown(const TForm& form)
{
    const auto* window = qobject_cast<const QScrollArea*>(Toolkit::Window(form));
    return {window->horizontalScrollBar()->isVisible(), window->verticalScrollBar()->isVisible()};
}

int ColourBits(const TBitmap& bitmap) { return Toolkit::Image(bitmap).bitPlaneCount(); }

bool HasAlpha(const TBitmap& bitmap) { return Toolkit::Image(bitmap).hasAlphaChannel(); }

// The timers belong to their owner, which deletes them with it.
struct LoopTimers::Timers {
    // Single-shot timers given this owner as their context are dropped when it is destroyed, so a
    // pending step never runs after its LoopTimers.
    QObject owner;
};

LoopTimers::LoopTimers() : timers_(std::make_unique<Timers>()) {}

LoopTimers::~LoopTimers() = default;

void LoopTimers::After(std::chrono::milliseconds delay, std::function<void()> fired)
{
    QTimer::singleShot(delay, &timers_->owner, std::move(fired));
}

// Makes the exec that Application.Run waits in return.
void EndTheLoop() { QCoreApplication::exit(0); }

struct MessageBoxAnswer::Poll {
    QTimer timer;
    QElapsedTimer started;
    bool late = false;
};

MessageBoxAnswer::MessageBoxAnswer(std::chrono::milliseconds deadline) : poll_(std::make_unique<Poll>())
{
    poll_->started.start();
    // The connection and timer live in poll_, which dies with this object, so the lambda's this
    // cannot outlive it.
    QObject::connect(&poll_->timer, &QTimer::timeout, [this, deadline] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Found runs WhileShown while the box is still up; stopping the timer before accept
            // keeps a later tick from answering a second box.
            Found(box->text().toStdString());
            poll_->timer.stop();
            box->accept();
        } else if (!poll_->late && poll_->started.elapsed() > deadline.count()) {
            poll_->late = true;
            ADD_FAILURE() << "no message box within " << deadline.count() << " ms";
        }
    });
    // Ticks run only while an event loop turns, such as the one the box's own exec runs.
    poll_->timer.start(10);
}

MessageBoxAnswer::~MessageBoxAnswer() = default;

}  // namespace driver
