// SPDX-License-Identifier: MIT
#pragma once
// Answers the next message box while a test's code waits in it.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// Polls for the box from the message loop that the box itself runs. A box
// that has not come by the deadline is reported as missing; one that comes
// later is still answered, so that a slow machine gets a failure, not a hang.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        started_.start();
        QObject::connect(&poll_, &QTimer::timeout, [this, deadline] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                answered_ = true;
                if (WhileShown)
                    WhileShown();
                poll_.stop();
                box->accept();
            } else if (!late_ && started_.elapsed() > deadline.count()) {
                late_ = true;
                ADD_FAILURE() << "no message box within " << deadline.count() << " ms";
            }
        });
        poll_.start(10);
    }

    // Runs while the box is up, just before it is answered.
    std::function<void()> WhileShown;

    bool Answered() const { return answered_; }
    QString Text() const { return text_; }

private:
    QTimer poll_;
    QElapsedTimer started_;
    bool answered_ = false;
    bool late_ = false;
    QString text_;
};
