// SPDX-License-Identifier: MIT
// Where exploring's keys lead in a small tree of parts, and the current part
// kept across new trees.
#include "SceneWindow.h"
#include "SmallTree.h"

#include <ostream>

namespace {

// Indexes the names by the key's value, so it holds only for the eight keys from Next to Whole;
// the unknown key tested later is never passed here.
const char* KeyName(TPartKey key)
{
    const char* names[] = {"Down", "Up", "Right", "Left", "Home", "End", "M", "Escape"};
    return names[int(key)];
}

// A path lists child indices from the top level, and an empty path is the whole picture. From the
// cases, SmallTree has four top-level parts, part 0 without children; a key that cannot move keeps
// the current path rather than wrapping.
TEST(Exploring, EachKeyLeadsToItsPart)
{
    using enum TPartKey;
    const struct {
        TPartPath from;
        TPartKey key;
        TPartPath to;
    } cases[] = {
        // From the whole picture, into the top level.
        {{}, Next, {0}},
        {{}, Child, {0}},
        {{}, First, {0}},
        {{}, Last, {3}},
        {{}, Previous, {}},
        {{}, Parent, {}},
        {{}, Partner, {}},
        {{}, Whole, {}},
        // Among siblings, no wrapping at either end.
        {{0}, Next, {1}},
        {{3}, Next, {3}},
        {{2}, Previous, {1}},
        {{0}, Previous, {0}},
        {{2, 3}, Next, {2, 3}},
        {{2, 0}, Previous, {2, 0}},
        {{2, 1}, First, {2, 0}},
        {{2, 1}, Last, {2, 3}},
        {{1}, Last, {3}},
        // Into a part and back out.
        {{1}, Child, {1, 0}},
        {{0}, Child, {0}},
        {{2, 0}, Child, {2, 0}},
        {{1, 2}, Parent, {1}},
        {{1}, Parent, {}},
        // To the partner: none, and one that leads nowhere, keep the part.
        {{2}, Partner, {3}},
        {{3}, Partner, {2}},
        {{2, 0}, Partner, {3, 1}},
        {{2, 1}, Partner, {3, 0}},
        {{3, 1}, Partner, {2, 0}},
        {{1, 0}, Partner, {1, 0}},
        {{2, 3}, Partner, {2, 3}},
        // Escape from anywhere.
        {{2, 3}, Whole, {}},
        {{0}, Whole, {}},
    };
    // Paths are compared as PathText so that a failure prints both paths readably.
    const TPictureParts parts = SmallTree();
    for (const auto& c : cases)
        EXPECT_EQ(PathText(PartAfterKey(parts, c.from, c.key)), PathText(c.to))
            << KeyName(c.key) << " from " << PathText(c.from);
}

TEST(Exploring, WithoutPartsEveryKeyLeadsNowhere)
{
    // With no parts and the whole picture current, every key from Next to Whole returns the empty
    // path.
    for (int key = int(TPartKey::Next); key <= int(TPartKey::Whole); ++key)
        EXPECT_EQ(PartAfterKey({}, {}, TPartKey(key)), TPartPath{}) << KeyName(TPartKey(key));
}

// A name is the part's own name followed by its place among its siblings, e.g. "scale note, 3 of
// 3". An empty name comes back for the whole picture, for a path past the last sibling such as
// {4}, and for one into a part without children such as {0, 0}.
TEST(Exploring, APartIsNamedWithItsPlaceAmongItsSiblings)
{
    const TPictureParts parts = SmallTree();
    const struct {
        TPartPath path;
        std::string name;
    } cases[] = {
        {{0}, "overview, 1 of 4"},
        {{3}, "purple triangle, 4 of 4"},
        {{2, 1}, "corner (4, 1), 2 of 4"},
        {{1, 2}, "scale note, 3 of 3"},
        // The whole picture keeps the control's own name.
        {{}, ""},
        {{4}, ""},
        {{0, 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartAccessibleName(parts, c.path), c.name) << PathText(c.path);
    EXPECT_EQ(PartAt(parts, {1, 1})->Name, "tick 2");
    // PartAt returns null for the whole picture and for a path that leads to no part.
    EXPECT_EQ(PartAt(parts, {}), nullptr);
    EXPECT_EQ(PartAt(parts, {1, 3}), nullptr);
}

using ExploringThePicture = SceneWindow;

TEST_F(ExploringThePicture, KeysMoveTheCurrentPart)
{
    TImage& image = *window.Image1;
    // Before any parts are set the key is still taken, and the current part stays the whole
    // picture.
    EXPECT_TRUE(image.ExploreKey(TPartKey::Next));
    EXPECT_EQ(image.CurrentPart(), TPartPath{});

    image.SetParts(SmallTree());
    EXPECT_EQ(image.CurrentPart(), TPartPath{});
    // Traced from the whole picture: Next three times gives {0}, {1}, {2}; Child gives {2, 0};
    // Partner gives {3, 1}.
    for (TPartKey key : {TPartKey::Next, TPartKey::Next, TPartKey::Next, TPartKey::Child, TPartKey::Partner})
        EXPECT_TRUE(image.ExploreKey(key));
    EXPECT_EQ(PathText(image.CurrentPart()), "{3,1}");
    EXPECT_TRUE(image.ExploreKey(TPartKey::Whole));
    EXPECT_EQ(image.CurrentPart(), TPartPath{});
    // Not one of exploring's keys: it goes on to the toolkit.
    EXPECT_FALSE(image.ExploreKey(TPartKey(99)));
}

TEST_F(ExploringThePicture, ANewTreeKeepsTheCurrentPartAsDeepAsItStillHasIt)
{
    TImage& image = *window.Image1;
    TPictureParts fewerCorners = SmallTree();
    fewerCorners[2].Children.pop_back();
    TPictureParts noTriangles = SmallTree();
    noTriangles.resize(2);
    const struct {
        const char* what;
        TPictureParts parts;
        TPartPath kept;
    } cases[] = {
        {"the same tree", SmallTree(), {2, 3}},
        {"no such side", fewerCorners, {2}},
        {"no triangles", noTriangles, {}},
        {"no parts", {}, {}},
    };
    for (const auto& c : cases) {
        // Whole first resets the path left by the previous case; Next three times, Child and Last
        // then reach {2, 3}.
        image.SetParts(SmallTree());
        for (TPartKey key :
             {TPartKey::Whole, TPartKey::Next, TPartKey::Next, TPartKey::Next, TPartKey::Child, TPartKey::Last})
            image.ExploreKey(key);
        ASSERT_EQ(PathText(image.CurrentPart()), "{2,3}");
        // The new tree keeps the longest leading part of the path that still exists: without part
        // 2's last child {2} remains, and with only two top-level parts nothing does.
        image.SetParts(c.parts);
        EXPECT_EQ(PathText(image.CurrentPart()), PathText(c.kept)) << c.what;
    }
}

}  // namespace
