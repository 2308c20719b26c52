// SPDX-License-Identifier: MIT
// Where exploring's keys lead in a tree of parts, the same on every backend.
#include "platform/Exploring.h"

namespace {

// The parts a path's last step chooses among: the top level for a path of
// one step; nullptr where the path leads nowhere.
const TPictureParts* Siblings(const TPictureParts& parts, const TPartPath& path)
{
    if (path.empty())
        return nullptr;
    if (path.size() == 1)
        return &parts;
    const TPicturePart* parent = PartAt(parts, TPartPath(path.begin(), path.end() - 1));
    return parent ? &parent->Children : nullptr;
}

TPartPath WithLast(TPartPath path, std::size_t index)
{
    path.back() = index;
    return path;
}

}  // namespace

const TPicturePart* PartAt(const TPictureParts& parts, const TPartPath& path)
{
    const TPictureParts* level = &parts;
    const TPicturePart* part = nullptr;
    for (std::size_t index : path) {
        if (index >= level->size())
            return nullptr;
        part = &(*level)[index];
        level = &part->Children;
    }
    return part;
}

TPartPath PartAfterKey(const TPictureParts& parts, const TPartPath& current, TPartKey key)
{
    if (parts.empty())
        return current;
    if (key == TPartKey::Whole)
        return {};
    const TPicturePart* part = PartAt(parts, current);
    // From the whole picture, the keys that go into a list start at the top level.
    if (!part) {
        switch (key) {
        case TPartKey::Next:
        case TPartKey::Child:
        case TPartKey::First:
            return {0};
        case TPartKey::Last:
            return {parts.size() - 1};
        default:
            return current;
        }
    }
    const std::size_t index = current.back();
    const std::size_t count = Siblings(parts, current)->size();
    switch (key) {
    case TPartKey::Next:
        return index + 1 < count ? WithLast(current, index + 1) : current;
    case TPartKey::Previous:
        return index > 0 ? WithLast(current, index - 1) : current;
    case TPartKey::Child: {
        if (part->Children.empty())
            return current;
        TPartPath child = current;
        child.push_back(0);
        return child;
    }
    case TPartKey::Parent:
        return TPartPath(current.begin(), current.end() - 1);
    case TPartKey::First:
        return WithLast(current, 0);
    case TPartKey::Last:
        return WithLast(current, count - 1);
    case TPartKey::Partner:
        return PartAt(parts, part->Partner) ? part->Partner : current;
    case TPartKey::Whole:
        break;
    }
    return current;
}

std::string PartAccessibleName(const TPictureParts& parts, const TPartPath& path)
{
    const TPicturePart* part = PartAt(parts, path);
    if (!part)
        return {};
    return part->Name + ", " + std::to_string(path.back() + 1) + " of " + std::to_string(Siblings(parts, path)->size());
}
