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

#include <algorithm>
#include <map>
#include <optional>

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

// The mark around the current part: 2 px of black, which stands out at
// least 3:1 against white and each of the scene's colours.
constexpr int markWidth = 2;

std::optional<TPartKey> ExploringKey(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Down:
        return TPartKey::Next;
    case Qt::Key_Up:
        return TPartKey::Previous;
    case Qt::Key_Right:
        return TPartKey::Child;
    case Qt::Key_Left:
        return TPartKey::Parent;
    case Qt::Key_Home:
        return TPartKey::First;
    case Qt::Key_End:
        return TPartKey::Last;
    case Qt::Key_M:
        return TPartKey::Partner;
    case Qt::Key_Escape:
        return TPartKey::Whole;
    default:
        return std::nullopt;
    }
}

// The picture takes focus, by Tab or a click, so that a screen reader
// reads it when its window becomes active; nothing is drawn to show it but
// the mark of a part chosen by exploring's keys. Its parts' accessible
// objects have no QObject of their own: the widget keeps them, one a path,
// registered with Qt's accessibility while the tree has the path.
class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, TImage& image) : QWidget(parent), image_(image) { setFocusPolicy(Qt::StrongFocus); }

    ~ImageWidget() override
    {
        for (const auto& [path, id] : partIds_)
            QAccessible::deleteAccessibleInterface(id);
    }

    const TImage& Image() const { return image_; }

    // The same object for a path each time, as Qt's bridge and cache expect.
    QAccessibleInterface* PartInterface(const TPartPath& path) const;

    // The interfaces of paths the new tree lacks go; a tree of another shape
    // is told to the bridge, which reads the children again.
    void PartsChanged()
    {
        bool reshaped = image_.Parts().size() != publishedCount_;
        publishedCount_ = image_.Parts().size();
        for (auto it = partIds_.begin(); it != partIds_.end();) {
            if (PartAt(image_.Parts(), it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = partIds_.erase(it);
            reshaped = true;
        }
        update();
        if (reshaped) {
            QAccessibleEvent event(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
        }
    }

    // Qt's bridge ignores ActiveDescendantChanged: the part itself takes the
    // accessible focus, and the whole picture takes it back as it has it
    // when the focus arrives.
    void CurrentPartChanged()
    {
        update();
        if (!hasFocus())
            return;
        const TPartPath& current = image_.CurrentPart();
        if (current.empty()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleEvent event(PartInterface(current), QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (image_.Picture.HasBitmap())
            painter.drawImage(0, 0, Toolkit::Image(image_.Picture.Bitmap()));
        if (const TPicturePart* part = PartAt(image_.Parts(), image_.CurrentPart())) {
            const TBox& box = part->Box;
            const int width = box.Right - box.Left + 2 * markWidth;
            const int height = box.Bottom - box.Top;
            painter.fillRect(box.Left - markWidth, box.Top - markWidth, width, markWidth, Qt::black);
            painter.fillRect(box.Left - markWidth, box.Bottom, width, markWidth, Qt::black);
            painter.fillRect(box.Left - markWidth, box.Top, markWidth, height, Qt::black);
            painter.fillRect(box.Right, box.Top, markWidth, height, Qt::black);
        }
    }

    // Exploring's keys are the picture's own; any other goes on as before.
    void keyPressEvent(QKeyEvent* event) override
    {
        const std::optional<TPartKey> key = ExploringKey(*event);
        if (key && image_.ExploreKey(*key))
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }

private:
    TImage& image_;
    mutable std::map<TPartPath, QAccessible::Id> partIds_;
    std::size_t publishedCount_ = 0;
};

// A part of the picture, found by its path at each call, so that it reads
// whatever tree the picture has now.
class PartAccessible final : public QAccessibleInterface {
public:
    PartAccessible(const ImageWidget& image, TPartPath path) : image_(image), path_(std::move(path)) {}

    const TPartPath& Path() const { return path_; }

    bool isValid() const override { return Part() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return image_.window()->windowHandle(); }

    QAccessibleInterface* parent() const override
    {
        if (path_.size() == 1)
            return QAccessible::queryAccessibleInterface(const_cast<ImageWidget*>(&image_));
        return image_.PartInterface(TPartPath(path_.begin(), path_.end() - 1));
    }
    int childCount() const override { return Part() ? int(Part()->Children.size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        TPartPath child = path_;
        child.push_back(std::size_t(index));
        return image_.PartInterface(child);
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(PartAccessibleName(image_.Image().Parts(), path_));
        if (t == QAccessible::Description && Part())
            return QString::fromStdString(Part()->Facts);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The part's box, moved by the picture's place on screen.
    QRect rect() const override
    {
        if (!Part())
            return {};
        const TBox& box = Part()->Box;
        return {image_.mapToGlobal(QPoint(box.Left, box.Top)), QSize(box.Right - box.Left, box.Bottom - box.Top)};
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        const TPartPath& current = image_.Image().CurrentPart();
        state.focused = image_.hasFocus() && current == path_;
        if (Part() && !Part()->Children.empty()) {
            state.expandable = true;
            state.expanded = current.size() > path_.size() && std::equal(path_.begin(), path_.end(), current.begin());
        }
        return state;
    }

private:
    const TPicturePart* Part() const { return PartAt(image_.Image().Parts(), path_); }

    const ImageWidget& image_;
    TPartPath path_;
};

QAccessibleInterface* ImageWidget::PartInterface(const TPartPath& path) const
{
    auto found = partIds_.find(path);
    if (found == partIds_.end())
        found = partIds_.emplace(path, QAccessible::registerAccessibleInterface(new PartAccessible(*this, path))).first;
    return QAccessible::accessibleInterface(found->second);
}

// The index of a part among the children of the part at parent: -1 for
// anything else.
int IndexAmongChildren(const TPartPath& parent, const QAccessibleInterface* child)
{
    const auto* part = dynamic_cast<const PartAccessible*>(child);
    if (!part || part->Path().size() != parent.size() + 1 ||
        !std::equal(parent.begin(), parent.end(), part->Path().begin()))
        return -1;
    return int(part->Path().back());
}

int PartAccessible::indexOfChild(const QAccessibleInterface* child) const { return IndexAmongChildren(path_, child); }

// The picture, an image whose children are its top-level parts.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(ImageWidget* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    int childCount() const override { return int(Image().Image().Parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return Image().PartInterface({std::size_t(index)});
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexAmongChildren({}, child); }
    QAccessibleInterface* focusChild() const override
    {
        const TPartPath& current = Image().Image().CurrentPart();
        if (!Image().hasFocus() || current.empty())
            return nullptr;
        return Image().PartInterface(current);
    }

private:
    const ImageWidget& Image() const { return *static_cast<const ImageWidget*>(widget()); }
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
        return new PictureAccessible(image);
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

TImage::TImage(TForm& form, TPanel* parent) : TControl(Wrap(new ImageWidget(ParentWidget(form, parent), *this)))
{
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::ShowPicture() { Toolkit::Widget(*this)->update(); }

void TImage::PublishParts() { static_cast<ImageWidget*>(Toolkit::Widget(*this))->PartsChanged(); }

void TImage::ShowCurrentPart() { static_cast<ImageWidget*>(Toolkit::Widget(*this))->CurrentPartChanged(); }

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
