// SPDX-License-Identifier: MIT
// What forms and controls do the same on every backend: the place asked
// for, the order of construction, clicks and the error report of handlers.
#include "platform/Forms.h"

#include <algorithm>
#include <utility>

namespace {

// How deep the clicks being handled are nested (an error report's message
// box runs the loop inside one), and the pictures they have changed.
int clicksRunning = 0;
std::vector<TImage*> changedPictures;

// Called from a handler's catch: with no report set, the error goes on.
void ReportHandlerError(const std::exception& error)
{
    if (!HandlerErrorReport)
        throw;
    HandlerErrorReport(error);
}

}  // namespace

void TButton::Click()
{
    if (!OnClick)
        return;
    ++clicksRunning;
    try {
        OnClick(this);
    } catch (const std::exception& error) {
        ReportHandlerError(error);
    }
    --clicksRunning;
    if (clicksRunning == 0)
        TImage::AnnounceChangedPictures();
}

TImage::~TImage() { std::erase(changedPictures, this); }

void TImage::PictureChanged()
{
    const TBitmap& bitmap = Picture.Bitmap();
    if (AutoSize && (bitmap.Width() != Width() || bitmap.Height() != Height()))
        SetBounds(Left(), Top(), bitmap.Width(), bitmap.Height());
    ShowPicture();
    if (clicksRunning > 0 && std::find(changedPictures.begin(), changedPictures.end(), this) == changedPictures.end())
        changedPictures.push_back(this);
}

void TImage::AnnounceChangedPictures()
{
    for (TImage* image : std::exchange(changedPictures, {}))
        image->Announce(image->AccessibleDescription());
}

namespace {

// What a listener and a sighted helper get of a part.
bool ReadsTheSame(const TPicturePart& a, const TPicturePart& b)
{
    return a.Name == b.Name && a.Facts == b.Facts && a.Box == b.Box;
}

bool IsExploringKey(TPartKey key)
{
    switch (key) {
    case TPartKey::Next:
    case TPartKey::Previous:
    case TPartKey::Child:
    case TPartKey::Parent:
    case TPartKey::First:
    case TPartKey::Last:
    case TPartKey::Partner:
    case TPartKey::Whole:
        return true;
    }
    return false;
}

}  // namespace

// A Draw rebuilds the parts: the current one is kept by its place, and is
// shown again only where it is gone or reads otherwise, so that drawing the
// same scene again says nothing new.
void TImage::SetParts(TPictureParts parts)
{
    TPicturePart before;
    if (const TPicturePart* current = PartAt(parts_, currentPart_)) {
        before.Name = current->Name;
        before.Facts = current->Facts;
        before.Box = current->Box;
    }
    const std::size_t depth = currentPart_.size();
    parts_ = std::move(parts);
    while (!currentPart_.empty() && !PartAt(parts_, currentPart_))
        currentPart_.pop_back();
    PublishParts();
    const TPicturePart* after = PartAt(parts_, currentPart_);
    if (currentPart_.size() != depth || (after && !ReadsTheSame(before, *after)))
        ShowCurrentPart();
}

bool TImage::ExploreKey(TPartKey key)
{
    if (!IsExploringKey(key))
        return false;
    const TPartPath next = PartAfterKey(parts_, currentPart_, key);
    if (next != currentPart_) {
        currentPart_ = next;
        ShowCurrentPart();
    }
    return true;
}

void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }

void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

TBitmap& TPicture::Bitmap()
{
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->OnChange = [this] {
            if (OnChange)
                OnChange();
        };
    }
    return *bitmap_;
}

void TForm::SetLeft(int left)
{
    TakeCurrentPlace();
    frameLeft_ = left;
    Place();
}

void TForm::SetTop(int top)
{
    TakeCurrentPlace();
    frameTop_ = top;
    Place();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    frameLeft_ = left;
    frameTop_ = top;
    width_ = width;
    height_ = height;
    sizeIsOuter_ = true;
    Place();
}

void TForm::SetClientWidth(int width)
{
    TakeCurrentPlace();
    width_ = width;
    sizeIsOuter_ = false;
    Place();
}

void TForm::SetClientHeight(int height)
{
    TakeCurrentPlace();
    height_ = height;
    sizeIsOuter_ = false;
    Place();
}

int TForm::ClientWidth() const { return Width() - FrameExtent().X; }

int TForm::ClientHeight() const { return Height() - FrameExtent().Y; }

void TForm::Place()
{
    const TPoint frame = sizeIsOuter_ ? TPoint{} : FrameExtent();
    PlaceFrame(frameLeft_, frameTop_, width_ + frame.X, height_ + frame.Y);
}

// Once the frame is known, the window is where it is, whoever moved it.
void TForm::TakeCurrentPlace()
{
    if (framePending_)
        return;
    frameLeft_ = Left();
    frameTop_ = Top();
    width_ = ClientWidth();
    height_ = ClientHeight();
    sizeIsOuter_ = false;
}

void TForm::FrameKnown()
{
    if (!framePending_)
        return;
    framePending_ = false;
    Place();
}

bool TForm::Visible() const { return loading_ ? visibleWhenLoaded_ : Shown(); }

void TForm::SetVisible(bool visible)
{
    if (loading_)
        visibleWhenLoaded_ = visible;
    else if (visible)
        Show();
    else
        Hide();
}

void TForm::AfterConstruction()
{
    loading_ = false;
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (const std::exception& error) {
            ReportHandlerError(error);
        }
    }
    ApplyTabOrder();
    if (visibleWhenLoaded_)
        Show();
}

std::vector<const TControl*> TForm::TabOrderControls() const
{
    std::vector<const TControl*> sorted;
    for (const auto& control : controls_)
        if (control->TakesFocus())
            sorted.push_back(control.get());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    return sorted;
}
