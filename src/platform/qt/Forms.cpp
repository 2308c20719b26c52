// SPDX-License-Identifier: MIT
// Forms and controls as Qt widgets.
#include "platform/Forms.h"

#include "platform/qt/Toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QWindow>

namespace {

void Fill(QWidget& widget, TColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// Enter clicks the focused button, as Space does.
class ButtonWidget final : public QPushButton {
public:
    ButtonWidget(QWidget* parent) : QPushButton(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QPushButton::keyPressEvent(event);
    }
};

// The picture takes focus, by Tab or a click, so that a screen reader
// reads it when its window becomes active; nothing is drawn to show it.
class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, TPicture& picture) : QWidget(parent), picture_(picture)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.HasBitmap())
            QPainter(this).drawImage(0, 0, Toolkit::Image(picture_.Bitmap()));
    }

private:
    TPicture& picture_;
};

// What a window announces. Orca 43 speaks an object without focus when a
// notification shows (object:state-changed:showing), which Qt 6.4's bridge
// sends for ObjectShow; an announcement event comes only with Qt 6.8. The
// widget itself is never shown, so nothing of it is seen or in the tab order.
class AnnouncementWidget final : public QWidget {
public:
    using QWidget::QWidget;

    void Announce(const QString& text)
    {
        setAccessibleDescription(text);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
};

// The form's client area: it grows to hold its controls, so that the
// window scrolls when it is smaller than they are.
class ClientArea final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return QWidget::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            FitControls();
        return QWidget::eventFilter(watched, event);
    }

private:
    void FitControls()
    {
        QSize extent;
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
        resize(extent);
    }
};

QWidget* ParentWidget(const TForm& form, const TPanel* parent)
{
    return parent ? Toolkit::Widget(*parent) : Toolkit::ClientArea(form);
}

std::unique_ptr<ControlWidget> Wrap(QWidget* widget) { return std::make_unique<ControlWidget>(ControlWidget{widget}); }

}  // namespace

// The top-level window of a form: its client area in a scroll area.
class FormWindow final : public QScrollArea {
public:
    explicit FormWindow(TForm& form) : form_(form)
    {
        setFrameShape(QFrame::NoFrame);
        // Tab cycles through the controls alone.
        setFocusPolicy(Qt::NoFocus);
        setWidget(new ClientArea);
        widget()->resize(0, 0);
    }

    // One announcer a window, beside its client area so that it takes no
    // room; made with the first announcement.
    void Announce(const QString& text)
    {
        if (!announcement_) {
            announcement_ = new AnnouncementWidget(this);
            announcement_->hide();
        }
        announcement_->Announce(text);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
            form_.FrameKnown();
        return QScrollArea::eventFilter(watched, event);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        form_.Close();
    }

private:
    TForm& form_;
    AnnouncementWidget* announcement_ = nullptr;
};

QWidget* Toolkit::Window(const TForm& form) { return form.window_.get(); }

QWidget* Toolkit::ClientArea(const TForm& form) { return form.window_->widget(); }

namespace {

// Qt would announce a form's window by its scroll area, and the picture as a
// plain widget; a screen reader wants a frame and an image.
QAccessibleInterface* AccessibleRole(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* image = dynamic_cast<ImageWidget*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto* announcement = dynamic_cast<AnnouncementWidget*>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    return nullptr;
}

}  // namespace

TControl::TControl(std::unique_ptr<ControlWidget> widget) : widget_(std::move(widget)) {}

TControl::~TControl() = default;

int TControl::Left() const { return widget_->widget->x(); }
int TControl::Top() const { return widget_->widget->y(); }
int TControl::Width() const { return widget_->widget->width(); }
int TControl::Height() const { return widget_->widget->height(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->widget->setGeometry(left, top, width, height);
}

void TControl::PublishAccessibleText()
{
    widget_->widget->setAccessibleName(QString::fromStdString(accessibleName_));
    widget_->widget->setAccessibleDescription(QString::fromStdString(accessibleDescription_));
}

void TControl::Announce(const std::string& text)
{
    static_cast<FormWindow*>(widget_->widget->window())->Announce(QString::fromStdString(text));
}

TButton::TButton(TForm& form, TPanel* parent) : TControl(Wrap(new ButtonWidget(ParentWidget(form, parent))))
{
    QObject::connect(static_cast<QPushButton*>(Toolkit::Widget(*this)), &QPushButton::clicked, [this] { Click(); });
}

std::string TButton::Caption() const { return static_cast<QPushButton*>(Toolkit::Widget(*this))->text().toStdString(); }

void TButton::SetCaption(const std::string& caption)
{
    static_cast<QPushButton*>(Toolkit::Widget(*this))->setText(QString::fromStdString(caption));
}

TPanel::TPanel(TForm& form, TPanel* parent) : TControl(Wrap(new QWidget(ParentWidget(form, parent)))) {}

TImage::TImage(TForm& form, TPanel* parent) : TControl(Wrap(new ImageWidget(ParentWidget(form, parent), Picture)))
{
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::ShowPicture() { Toolkit::Widget(*this)->update(); }

TForm::TForm() : window_(std::make_unique<FormWindow>(*this))
{
    [[maybe_unused]] static const bool rolesInstalled = (QAccessible::installFactory(AccessibleRole), true);
}

// The window and its widgets go before the controls that refer to them.
TForm::~TForm() { window_.reset(); }

int TForm::Left() const { return window_->frameGeometry().x(); }
int TForm::Top() const { return window_->frameGeometry().y(); }
int TForm::Width() const { return window_->frameGeometry().width(); }
int TForm::Height() const { return window_->frameGeometry().height(); }

// Nothing until the window manager has told the frame's extents.
TPoint TForm::FrameExtent() const
{
    const QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    return {frame.width(), frame.height()};
}

// Moving a top-level widget places its frame; its size is the client area's.
void TForm::PlaceFrame(int left, int top, int width, int height)
{
    const TPoint frame = FrameExtent();
    window_->move(left, top);
    window_->resize(width - frame.X, height - frame.Y);
}

std::string TForm::Caption() const { return window_->windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption)
{
    const QString title = QString::fromStdString(caption);
    if (window_->windowTitle() != title)
        window_->setWindowTitle(title);
}

bool TForm::Shown() const { return window_->isVisible(); }

void TForm::Hide() { window_->hide(); }

void TForm::SetColor(TColor color)
{
    Fill(*window_->viewport(), color);
    Fill(*window_->widget(), color);
}

void TForm::SetFont(const std::string& name, int characterHeight)
{
    QFont font;
    font.setFamilies({QString::fromStdString(name), "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(characterHeight);
    window_->setFont(font);
}

bool TControl::TakesFocus() const { return widget_->widget->focusPolicy() & Qt::TabFocus; }

void TForm::ApplyTabOrder()
{
    const std::vector<const TControl*> sorted = TabOrderControls();
    for (std::size_t i = 1; i < sorted.size(); ++i)
        QWidget::setTabOrder(Toolkit::Widget(*sorted[i - 1]), Toolkit::Widget(*sorted[i]));
    if (!sorted.empty())
        Toolkit::Widget(*sorted.front())->setFocus();
}

// Showing a form makes it the active window.
void TForm::Show()
{
    window_->show();
    if (framePending_)
        window_->windowHandle()->installEventFilter(window_.get());
    window_->raise();
    window_->activateWindow();
}
