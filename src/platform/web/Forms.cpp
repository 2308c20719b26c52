// SPDX-License-Identifier: MIT
// Forms and controls as elements of the page, which the desktop
// (desktop.js) draws and manages as a window manager does.
#include "platform/Forms.h"

#include "platform/web/Toolkit.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace {

// clang-format off
EM_JS(int, morvane_create_form, (TForm* form), { return Module.desktop.createForm(form); });
EM_JS(void, morvane_destroy, (int element), { Module.desktop.destroy(element); });
EM_JS(int, morvane_create_control, (int form, int parent, const char* kind, void* owner), {
    return Module.desktop.createControl(form, parent, UTF8ToString(kind), owner);
});
EM_JS(void, morvane_place_form, (int form, int left, int top, int width, int height), {
    Module.desktop.placeForm(form, left, top, width, height);
});
// A window's or a control's box.
EM_JS(int, morvane_left, (int element), { return Module.desktop.box(element).left; });
EM_JS(int, morvane_top, (int element), { return Module.desktop.box(element).top; });
EM_JS(int, morvane_width, (int element), { return Module.desktop.box(element).width; });
EM_JS(int, morvane_height, (int element), { return Module.desktop.box(element).height; });
// What a window's frame adds to its client area.
EM_JS(int, morvane_frame_width, (), { return Module.desktop.frameWidth(); });
EM_JS(int, morvane_frame_height, (), { return Module.desktop.frameHeight(); });
EM_JS(void, morvane_place_control, (int control, int left, int top, int width, int height), {
    Module.desktop.placeControl(control, left, top, width, height);
});
// A window's text is its caption.
EM_JS(void, morvane_set_text, (int element, const char* text), { Module.desktop.setText(element, UTF8ToString(text)); });
EM_JS(int, morvane_text_length, (int element), { return lengthBytesUTF8(Module.desktop.text(element)); });
EM_JS(void, morvane_copy_text, (int element, char* buffer, int size), {
    stringToUTF8(Module.desktop.text(element), buffer, size);
});
EM_JS(void, morvane_set_form_color, (int form, int red, int green, int blue), {
    Module.desktop.setFormColor(form, `rgb(${red}, ${green}, ${blue})`);
});
EM_JS(void, morvane_set_form_font, (int form, const char* family, int characterHeight), {
    Module.desktop.setFormFont(form, JSON.stringify(UTF8ToString(family)), characterHeight);
});
EM_JS(void, morvane_show_form, (int form), { Module.desktop.showForm(form); });
EM_JS(void, morvane_hide_form, (int form), { Module.desktop.hideForm(form); });
EM_JS(int, morvane_form_shown, (int form), { return Module.desktop.formShown(form) ? 1 : 0; });
EM_JS(void, morvane_set_tab_order, (int form, const int* controls, int count), {
    Module.desktop.setTabOrder(form, Array.from(HEAP32.subarray(controls >> 2, (controls >> 2) + count)));
});
EM_JS(void, morvane_set_accessible_text, (int control, const char* name, const char* description), {
    Module.desktop.setAccessibleText(control, UTF8ToString(name), UTF8ToString(description));
});
EM_JS(void, morvane_announce, (const char* text), { Module.desktop.announce(UTF8ToString(text)); });
// The bitmap's pixels are read when the frame is painted, not at each change
// (picture.js).
EM_JS(void, morvane_invalidate_image, (int image, TPicture* picture), {
    Module.desktop.invalidateImage(image, picture);
});
EM_JS(void, morvane_paint_now, (), { Module.desktop.paintNow(); });
// clang-format on

std::string TextOf(int element)
{
    // With room for the terminating NUL that the copy writes.
    std::vector<char> text(std::size_t(morvane_text_length(element)) + 1);
    morvane_copy_text(element, text.data(), int(text.size()));
    return std::string(text.data(), text.size() - 1);
}

// owner is what the element's events reach: the button that it clicks.
std::unique_ptr<ControlWidget> MakeControl(const char* kind, TForm& form, TPanel* parent, void* owner,
                                           bool takesFocus = false)
{
    const int element = morvane_create_control(Toolkit::Window(form), parent ? Toolkit::Element(*parent) : 0, kind,
                                               owner);
    return std::make_unique<ControlWidget>(ControlWidget{element, takesFocus});
}

}  // namespace

// The page calls these when the user clicks a button or a window's Close.
extern "C" {

EMSCRIPTEN_KEEPALIVE void morvane_button_click(TButton* button) { button->Click(); }

EMSCRIPTEN_KEEPALIVE void morvane_form_close(TForm* form) { form->Close(); }

// Where the picture's pixels are and their size; none without a bitmap.
EMSCRIPTEN_KEEPALIVE const BitmapPixels::Image* morvane_picture_image(TPicture* picture)
{
    return picture->HasBitmap() ? &Toolkit::Pixels(picture->Bitmap()).image : nullptr;
}
}

class FormWindow {
public:
    explicit FormWindow(TForm& form) : element(morvane_create_form(&form)) {}
    ~FormWindow() { morvane_destroy(element); }
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    const int element;
};

int Toolkit::Window(const TForm& form) { return form.window_->element; }

void Toolkit::PaintNow() { morvane_paint_now(); }

// The element went with its form's window.
TControl::TControl(std::unique_ptr<ControlWidget> widget) : widget_(std::move(widget)) {}

TControl::~TControl() = default;

int TControl::Left() const { return morvane_left(widget_->element); }
int TControl::Top() const { return morvane_top(widget_->element); }
int TControl::Width() const { return morvane_width(widget_->element); }
int TControl::Height() const { return morvane_height(widget_->element); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    morvane_place_control(widget_->element, left, top, width, height);
}

// The page's accessibility tree names the element by aria-label; a button's
// caption is its name already. The picture's description is text of the page.
void TControl::PublishAccessibleText()
{
    morvane_set_accessible_text(widget_->element, accessibleName_.c_str(), accessibleDescription_.c_str());
}

bool TControl::TakesFocus() const { return widget_->takesFocus; }

// A status message of the page's live region: the focus stays where it is.
void TControl::Announce(const std::string& text) { morvane_announce(text.c_str()); }

TButton::TButton(TForm& form, TPanel* parent) : TControl(MakeControl("button", form, parent, this, true)) {}

std::string TButton::Caption() const { return TextOf(Toolkit::Element(*this)); }

void TButton::SetCaption(const std::string& caption) { morvane_set_text(Toolkit::Element(*this), caption.c_str()); }

TPanel::TPanel(TForm& form, TPanel* parent) : TControl(MakeControl("panel", form, parent, this)) {}

// The picture takes the focus, so that a screen reader reaching its window
// reads it.
TImage::TImage(TForm& form, TPanel* parent) : TControl(MakeControl("image", form, parent, this, true))
{
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::ShowPicture() { morvane_invalidate_image(Toolkit::Element(*this), &Picture); }

// The page lays out the frame itself, so its size is known at once.
TForm::TForm() : window_(std::make_unique<FormWindow>(*this)) { FrameKnown(); }

TForm::~TForm() { window_.reset(); }

int TForm::Left() const { return morvane_left(window_->element); }
int TForm::Top() const { return morvane_top(window_->element); }
int TForm::Width() const { return morvane_width(window_->element); }
int TForm::Height() const { return morvane_height(window_->element); }

TPoint TForm::FrameExtent() const { return {morvane_frame_width(), morvane_frame_height()}; }

void TForm::PlaceFrame(int left, int top, int width, int height)
{
    morvane_place_form(window_->element, left, top, width, height);
}

std::string TForm::Caption() const { return TextOf(window_->element); }

void TForm::SetCaption(const std::string& caption) { morvane_set_text(window_->element, caption.c_str()); }

bool TForm::Shown() const { return morvane_form_shown(window_->element) != 0; }

void TForm::Hide() { morvane_hide_form(window_->element); }

void TForm::SetColor(TColor color)
{
    morvane_set_form_color(window_->element, int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void TForm::SetFont(const std::string& name, int characterHeight)
{
    morvane_set_form_font(window_->element, name.c_str(), characterHeight);
}

void TForm::ApplyTabOrder()
{
    std::vector<int> elements;
    for (const TControl* control : TabOrderControls())
        elements.push_back(Toolkit::Element(*control));
    morvane_set_tab_order(window_->element, elements.data(), int(elements.size()));
}

// Showing a form makes it the active window.
void TForm::Show() { morvane_show_form(window_->element); }
