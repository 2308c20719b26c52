// SPDX-License-Identifier: MIT
#pragma once
// Forms and the controls on them: push button, panel and image.

#include "platform/Exploring.h"
#include "platform/Graphics.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The toolkit's widget behind a control and a form's window, defined by
// each backend (platform/<backend>/): nothing above the layer sees into them.
struct ControlWidget;
class FormWindow;
class TForm;
class TPanel;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The standard report of an error that escaped an event handler. The
// application sets it (Application.cpp), so that the forms need not know the
// application; unset, the error goes on to the caller.
inline void (*HandlerErrorReport)(const std::exception& error) = nullptr;

// A control of a form; its widget belongs to the control's parent.
class TControl : public TObject {
public:
    void SetWidth(int width);
    void SetHeight(int height);

    // Where the control stands when Tab moves the focus through its form.
    int TabOrder = 0;

    // What assistive technology (a screen reader) announces for the control
    // besides its role: a button's caption is its name already.
    const std::string& AccessibleName() const { return accessibleName_; }
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleName(const std::string& name)
    {
        accessibleName_ = name;
        PublishAccessibleText();
    }
    void SetAccessibleDescription(const std::string& description)
    {
        accessibleDescription_ = description;
        PublishAccessibleText();
    }

private:
    friend class TForm;
    friend struct Toolkit;

    std::unique_ptr<ControlWidget> widget_;
    std::string accessibleName_;
    std::string accessibleDescription_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    ~TControl() override;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

protected:
    explicit TControl(std::unique_ptr<ControlWidget> widget);
    // Has a screen reader speak the text as a status message, leaving the
    // focus where it is.
    void Announce(const std::string& text);

private:
    // Whether Tab can move the focus to the control.
    bool TakesFocus() const;
    // Hands the name and the description to the toolkit's accessibility.
    void PublishAccessibleText();
};

class TButton : public TControl {
public:
    TNotifyEvent OnClick;
    // Runs OnClick; an error from it gets the standard error report.
    void Click();

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    // On the form, or inside parent when there is one.
    TButton(TForm& form, TPanel* parent);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
};

class TPanel : public TControl {
    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    TPanel(TForm& form, TPanel* parent);
};

class TPicture {
public:
    // The picture's bitmap; asking for it makes the picture hold one.
    TBitmap& Bitmap();
    bool HasBitmap() const { return bitmap_ != nullptr; }

    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> bitmap_;
};

// Shows the bitmap of its picture at its top-left corner.
class TImage : public TControl {
public:
    ~TImage() override;

    TPicture Picture;
    // Keeps the control the size of its picture.
    bool AutoSize = false;

    TCanvas& Canvas() { return Picture.Bitmap().Canvas; }

    // The picture's parts, for exploring it by keyboard and screen reader:
    // none before the first Draw. New parts keep the current part by its
    // place in the tree, as deep as the new tree still has it.
    void SetParts(TPictureParts parts);
    const TPictureParts& Parts() const { return parts_; }
    // Empty: the whole picture, no part chosen.
    const TPartPath& CurrentPart() const { return currentPart_; }
    // A key pressed while the picture has the focus; whether it was one of
    // exploring's keys.
    bool ExploreKey(TPartKey key);

private:
    friend class TButton;
    // Keeps the size when AutoSize and shows the new pixels; a change made
    // by a click is announced once the click is handled.
    void PictureChanged();
    // Each picture that the click changed says its description, once: what
    // a sighted user sees happen reaches a screen reader as a status message.
    static void AnnounceChangedPictures();

    TPictureParts parts_;
    TPartPath currentPart_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    TImage(TForm& form, TPanel* parent);

private:
    // Shows the picture's current pixels.
    void ShowPicture();
    // Hands the parts to the system's accessibility.
    void PublishParts();
    // Marks the current part over the picture, never in its bitmap, and
    // gives it the focus of the system's accessibility; with no part
    // chosen, the screen shows the picture alone.
    void ShowCurrentPart();
};

// A top-level window. Positions and sizes are screen pixels; Left, Top, Width
// and Height are the outer frame's, as the window manager draws it.
class TForm : public TObject {
public:
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // The client area with its scroll bars, as the frame leaves it.
    int ClientWidth() const;
    int ClientHeight() const;

    void SetLeft(int left);
    void SetTop(int top);
    void SetBounds(int left, int top, int width, int height);
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    bool Visible() const;
    void SetVisible(bool visible);

    // Runs once the design is loaded, before the form is first shown.
    TNotifyEvent OnCreate;

    // The main form ends the application; any other form is hidden.
    void Close();

protected:
    // A control of this form, on the form itself or inside a panel of it.
    template <class T>
    T* AddControl(TPanel* parent = nullptr)
    {
        auto control = std::make_unique<T>(*this, parent);
        T* added = control.get();
        controls_.push_back(std::move(control));
        return added;
    }

private:
    friend class TApplication;
    friend class FormWindow;
    friend struct Toolkit;

    // End of construction: OnCreate, then shown if the design says visible.
    void AfterConstruction();
    // The controls that take the focus, in tab order.
    std::vector<const TControl*> TabOrderControls() const;
    void TakeCurrentPlace();
    void FrameKnown();
    // Puts the frame where frameLeft_, frameTop_, width_, height_ and
    // sizeIsOuter_ say.
    void Place();

    bool loading_ = true;
    bool visibleWhenLoaded_ = false;
    // Placing the frame needs its extents, which the window manager tells
    // only once the window is on screen. Until then the place and size asked
    // for are kept here, applied as well as they can be, and applied again
    // when the window is first exposed.
    bool framePending_ = true;
    int frameLeft_ = 0;
    int frameTop_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool sizeIsOuter_ = false;

    std::vector<std::unique_ptr<TControl>> controls_;
    std::unique_ptr<FormWindow> window_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    ~TForm() override;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetColor(TColor color);
    // characterHeight is the height of the characters in pixels.
    void SetFont(const std::string& name, int characterHeight);

protected:
    TForm();

private:
    void Show();
    void Hide();
    bool Shown() const;
    void ApplyTabOrder();
    // What the frame adds to the client area, as far as it is known: its
    // width in X and its height in Y.
    TPoint FrameExtent() const;
    // Moves and sizes the outer frame.
    void PlaceFrame(int left, int top, int width, int height);
};
