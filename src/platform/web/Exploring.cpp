// SPDX-License-Identifier: MIT
// The picture's parts as a tree of the page beside the picture (parts.js),
// each part an element over its box; the page hands the keys back here.
#include "platform/Forms.h"

#include "platform/web/Toolkit.h"

#include <emscripten.h>

#include <vector>

namespace {

// clang-format off
EM_JS(void, morvane_clear_parts, (int image), { Module.desktop.parts(image).clear(); });
EM_JS(void, morvane_add_part, (int image, int parent, const char* name, const char* facts, int left, int top,
                               int right, int bottom), {
    Module.desktop.parts(image).add(parent, UTF8ToString(name), UTF8ToString(facts), {left, top, right, bottom});
});
EM_JS(void, morvane_show_part, (int image, int part), { Module.desktop.parts(image).show(part); });
// clang-format on

// Each part in the page's order, before the parts inside it.
template <class Visit>
void EachPart(const TPictureParts& parts, TPartPath& path, const Visit& visit)
{
    for (std::size_t at = 0; at < parts.size(); ++at) {
        path.push_back(at);
        visit(parts[at], path);
        EachPart(parts[at].Children, path, visit);
        path.pop_back();
    }
}

// The page numbers the parts in the order of EachPart; -1 is the whole
// picture, and so is a number of no part.
int PageNumber(const TPictureParts& parts, const TPartPath& part)
{
    int number = -1;
    int count = 0;
    TPartPath path;
    EachPart(parts, path, [&](const TPicturePart&, const TPartPath& at) {
        if (at == part)
            number = count;
        ++count;
    });
    return number;
}

TPartPath PathOf(const TPictureParts& parts, int number)
{
    TPartPath found;
    int count = 0;
    TPartPath path;
    EachPart(parts, path, [&](const TPicturePart&, const TPartPath& at) {
        if (count++ == number)
            found = at;
    });
    return found;
}

}  // namespace

// The page calls these with the keys pressed on the picture or its parts,
// and with a part that a screen reader moved the focus to.
extern "C" {

EMSCRIPTEN_KEEPALIVE int morvane_explore_key(TImage* image, int key)
{
    if (key < int(TPartKey::Next) || key > int(TPartKey::Whole))
        return 0;
    return image->ExploreKey(static_cast<TPartKey>(key)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void morvane_choose_part(TImage* image, int number)
{
    image->ChoosePart(PathOf(image->Parts(), number));
}
}

void TImage::PublishParts()
{
    const int image = Toolkit::Element(*this);
    morvane_clear_parts(image);
    // The page's number of the part at each depth of the path so far.
    std::vector<int> numbers;
    int count = 0;
    TPartPath path;
    EachPart(parts_, path, [&](const TPicturePart& part, const TPartPath& at) {
        numbers.resize(at.size());
        const int parent = at.size() > 1 ? numbers[at.size() - 2] : -1;
        morvane_add_part(image, parent, PartAccessibleName(parts_, at).c_str(), part.Facts.c_str(), part.Box.Left,
                         part.Box.Top, part.Box.Right, part.Box.Bottom);
        numbers.back() = count++;
    });
    ShowCurrentPart();
}

void TImage::ShowCurrentPart() { morvane_show_part(Toolkit::Element(*this), PageNumber(parts_, currentPart_)); }
