// SPDX-License-Identifier: MIT
// The program as a screen reader meets it: on a session bus of the tests'
// own with the screen reader's switch on, read and driven through Debian's
// AT-SPI client library (atspi-client), as Orca reads and drives it.
#include "MorvaneTest.h"
#include "ScenePicture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace scene;

struct Answer {
    int status = -1;
    std::string output;
};

// Runs a command line, standard error into the answer too.
Answer Run(const std::string& command)
{
    Answer answer;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return answer;
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        answer.output.append(buffer, read);
    const int status = pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

Answer Client(const std::string& arguments) { return Run(std::string(ATSPI_CLIENT) + " " + arguments); }

// A session bus with the switch that Orca sets: a toolkit that finds it on
// starts its bridge and joins the accessibility bus, which at-spi2-core's
// launcher starts for the first client that asks. When the session bus
// ends with the tests, the launcher and its bus go too.
class AccessibilityBus : public testing::Environment {
public:
    void SetUp() override
    {
        directory_ = testing::TempDir() + "morvane-bus-" + std::to_string(getpid());
        fs::create_directories(directory_);
        const std::string address = "unix:path=" + directory_ + "/bus";
        daemon_ = std::make_unique<Process>("/usr/bin/dbus-daemon",
                                            std::vector<std::string>{"--session", "--nofork", "--address=" + address});
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(directory_ + "/bus"); })) << "the session bus did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        const Answer enabled = Run("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                   "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                                   "string:ScreenReaderEnabled variant:boolean:true");
        ASSERT_EQ(enabled.status, 0) << "the accessibility bus did not start: " << enabled.output;
    }

    void TearDown() override
    {
        daemon_.reset();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        fs::remove_all(directory_);
    }

private:
    std::string directory_;
    std::unique_ptr<Process> daemon_;
};

[[maybe_unused]] testing::Environment* const accessibilityBus = testing::AddGlobalTestEnvironment(new AccessibilityBus);

struct Node {
    int depth = 0;
    std::string role, name;
    std::string states, actions, description;
};

std::string Unquoted(const std::string& json)
{
    std::string text;
    for (std::size_t i = 0; i < json.size(); ++i)
        text += json[i] == '\\' && i + 1 < json.size() ? json[++i] : json[i];
    return text;
}

// The client's lines: depth in spaces, role, "name", [states], (actions),
// description "text".
std::vector<Node> Parse(const std::string& tree)
{
    static const std::regex line(R"re(( *)(.+?) "((?:[^"\\]|\\.)*)" \[([^\]]*)\])re"
                                 R"re((?: \(([^)]*)\))?(?: description "((?:[^"\\]|\\.)*)")?)re");
    std::vector<Node> nodes;
    std::istringstream lines(tree);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            nodes.push_back({int(match.length(1)), match[2], Unquoted(match[3]), " " + match[4].str() + " ", match[5],
                             Unquoted(match[6])});
    }
    return nodes;
}

// What a screen reader speaks of the tree: the named nodes, each under its
// nearest named ancestor (unnamed fillers and the hidden scroll bars are
// passed over, and the picture's parts, which have tests of their own),
// with the states and the action that matter here. The
// application's own description is the path of its binary: left out.
std::string Spoken(const std::vector<Node>& nodes)
{
    std::string spoken;
    std::vector<int> ancestors;
    int pictureDepth = -1;
    for (const Node& node : nodes) {
        if (pictureDepth >= 0 && node.depth > pictureDepth)
            continue;
        pictureDepth = node.role == "image" && node.name == "Picture" ? node.depth : -1;
        if (node.name.empty())
            continue;
        while (!ancestors.empty() && ancestors.back() >= node.depth)
            ancestors.pop_back();
        spoken += std::string(ancestors.size(), ' ') + node.role + " \"" + node.name + "\"";
        for (const char* state : {"active", "enabled", "focused"})
            if (node.states.find(" " + std::string(state) + " ") != std::string::npos)
                spoken += std::string(" ") + state;
        if (node.actions.find("Press") != std::string::npos)
            spoken += " (Press)";
        if (!ancestors.empty() && !node.description.empty())
            spoken += " description \"" + node.description + "\"";
        spoken += "\n";
        ancestors.push_back(node.depth);
    }
    return spoken;
}

// The tree with the control panel active and "Draw" focused, as at start,
// or with the drawing window active and the focus on its picture.
enum class Active { ControlPanel, DrawingWindow };

std::string ExpectedTree(const std::string& pictureText, Active active = Active::ControlPanel)
{
    const bool drawing = active == Active::DrawingWindow;
    return std::string("application \"morvane\" enabled\n") + " frame \"Morvane\"" + (drawing ? " active" : "") +
           " enabled\n" + "  image \"Picture\" enabled" + (drawing ? " focused" : "") + " description \"" +
           pictureText + "\"\n" + " frame \"Control Panel\"" + (drawing ? "" : " active") + " enabled\n" +
           "  push button \"Draw\" enabled" + (drawing ? "" : " focused") + " (Press)\n" +
           "  push button \"Exit\" enabled (Press)\n";
}

// The descriptions of the program's notifications, which a screen reader
// speaks when they show: unnamed, so Spoken() passes over them.
std::vector<std::string> Notifications(const std::vector<Node>& nodes)
{
    std::vector<std::string> descriptions;
    for (const Node& node : nodes)
        if (node.role == "notification")
            descriptions.push_back(node.description);
    return descriptions;
}

class AccessibilityTest : public MorvaneTest {
protected:
    // Waits for the tree that a screen reader would speak; the raw one
    // goes into the failure message.
    void ExpectTree(const std::string& expected)
    {
        Answer tree;
        WaitUntil([&] {
            tree = Client("tree " + std::to_string(morvane->Pid()));
            return Spoken(Parse(tree.output)) == expected;
        });
        ASSERT_EQ(Spoken(Parse(tree.output)), expected) << "the client read:\n" << tree.output;
    }

    void Press(const std::string& button)
    {
        const Answer done = Client("do " + std::to_string(morvane->Pid()) + " " + button + " Press");
        EXPECT_EQ(done.status, 0) << done.output;
    }
};

TEST_F(AccessibilityTest, DrawPressedThroughTheBridgeDrawsTheSceneAndDescribesIt)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText)));

    ASSERT_NO_FATAL_FAILURE(Press("Draw"));
    const std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(ScenePictureText)));

    ASSERT_NO_FATAL_FAILURE(Press("Exit"));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// Activated, the drawing window has the focus on its picture, which is drawn
// exactly as without it: nothing shows the focus.
TEST_F(AccessibilityTest, TheDrawingWindowActivatedFocusesThePictureAndDrawsNothingForIt)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText)));

    x.Activate(drawing);
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText, Active::DrawingWindow)));
    const std::optional<Pixels> white = Picture();
    ASSERT_TRUE(white);
    EXPECT_EQ(NonWhite(*white), "") << "with the focus on the white picture";

    ASSERT_NO_FATAL_FAILURE(Press("Draw"));
    const std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "after Draw, with the focus on the picture:\n" << Joined(problems);
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(ScenePictureText, Active::DrawingWindow)));

    x.Activate(panel);
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(ScenePictureText)));
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// Draw leaves the focus on itself and announces the new description in a
// notification of the drawing window, one for the two Draws' same text.
TEST_F(AccessibilityTest, DrawAnnouncesTheDescriptionWhileTheFocusStaysOnDraw)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText)));
    EXPECT_EQ(Notifications(Parse(Client("tree " + std::to_string(morvane->Pid())).output)), std::vector<std::string>{})
        << "before any Draw";

    for (int axisWidth : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
        const std::vector<std::string> problems = AwaitScene(axisWidth);
        EXPECT_TRUE(problems.empty()) << "after Draw " << axisWidth << ":\n" << Joined(problems);
        ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(ScenePictureText)));
        const Answer tree = Client("tree " + std::to_string(morvane->Pid()));
        EXPECT_EQ(Notifications(Parse(tree.output)), std::vector<std::string>{ScenePictureText})
            << "after Draw " << axisWidth << ", the client read:\n"
            << tree.output;
    }

    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// Each Draw shows its notification once, though the picture's description
// changes several times while the scene is drawn; the second Draw shows the
// same text again.
TEST_F(AccessibilityTest, EachDrawShowsItsNotificationOnce)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText)));
    for (int draw = 1; draw <= 2; ++draw) {
        const Answer shown = Client("shown " + std::to_string(morvane->Pid()) + " Draw Press");
        EXPECT_EQ(shown.output, "\"" + std::string(ScenePictureText) + "\"\n") << "Draw " << draw;
    }
    ASSERT_NO_FATAL_FAILURE(Press("Exit"));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// A part as the client places it: its depth below the picture, its role,
// its name and its extents on the screen.
struct PlacedPart {
    int depth = 0;
    std::string role, name;
    Rect box;
};

std::optional<PlacedPart> ParsePart(const std::string& text)
{
    static const std::regex line(R"re(( *)(.+?) "((?:[^"\\]|\\.)*)" at (-?\d+) (-?\d+) (\d+) (\d+))re");
    std::smatch match;
    if (!std::regex_match(text, match, line))
        return std::nullopt;
    return PlacedPart{int(match.length(1)), match[2], Unquoted(match[3]),
                      Rect{std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[6]), std::stoi(match[7])}};
}

std::vector<PlacedPart> ParseParts(const std::string& lines)
{
    std::vector<PlacedPart> parts;
    std::istringstream in(lines);
    for (std::string text; std::getline(in, text);)
        if (const auto part = ParsePart(text))
            parts.push_back(*part);
    return parts;
}

// Each key the client pressed, and what took the focus: "nothing", or the
// node as the client places it.
std::vector<std::pair<std::string, std::string>> ParseFocused(const std::string& lines)
{
    std::vector<std::pair<std::string, std::string>> focused;
    std::istringstream in(lines);
    for (std::string text; std::getline(in, text);)
        if (const auto colon = text.find(": "); colon != std::string::npos)
            focused.emplace_back(text.substr(0, colon), text.substr(colon + 2));
    return focused;
}

// Where a part stands among its siblings, counted from 1, and how many
// they are: the parts are listed depth first.
std::pair<int, int> PlaceAmongSiblings(const std::vector<PlacedPart>& parts, std::size_t at)
{
    const int depth = parts[at].depth;
    int place = 1, count = 1;
    for (std::size_t i = at; i-- > 0 && parts[i].depth >= depth;)
        place += parts[i].depth == depth;
    for (std::size_t i = at + 1; i < parts.size() && parts[i].depth >= depth; ++i)
        count += parts[i].depth == depth;
    return {place, place + count - 1};
}

class ExploringTest : public AccessibilityTest {
protected:
    std::string Pid() const { return std::to_string(morvane->Pid()); }
    std::vector<PlacedPart> Parts() { return ParseParts(Client("parts " + Pid()).output); }
    // The top-level part whose name starts so.
    static std::size_t TopLevel(const std::vector<PlacedPart>& parts, const std::string& start)
    {
        std::size_t index = 0;
        for (const PlacedPart& part : parts) {
            if (part.depth != 0)
                continue;
            if (part.name.starts_with(start))
                return index;
            ++index;
        }
        ADD_FAILURE() << "no part " << start;
        return 0;
    }
    static std::string Placed(const PlacedPart& part)
    {
        return part.role + " \"" + part.name + "\" at " + std::to_string(part.box.x) + " " +
               std::to_string(part.box.y) + " " + std::to_string(part.box.width) + " " +
               std::to_string(part.box.height);
    }
    static const PlacedPart* Named(const std::vector<PlacedPart>& parts, const std::string& start, int depth)
    {
        for (const PlacedPart& part : parts)
            if (part.depth == depth && part.name.starts_with(start))
                return &part;
        return nullptr;
    }
};

// Each part is an image named with its place among its siblings; a
// triangle's box on screen holds every pixel of its colour.
TEST_F(ExploringTest, ThePicturesPartsAreImagesNamedWithTheirPlaceAndBoxedOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(EmptyPictureText)));
    EXPECT_EQ(Parts().size(), 0u) << "before the first Draw";

    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    const std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    const std::vector<PlacedPart> parts = Parts();
    ASSERT_GE(parts.size(), 3u);
    const std::optional<Rect> client = ClientArea(drawing);
    ASSERT_TRUE(client);
    const Rect picture{client->x, client->y, PictureSize, PictureSize};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PlacedPart& part = parts[i];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.role, "image");
        const auto [place, count] = PlaceAmongSiblings(parts, i);
        EXPECT_TRUE(part.name.ends_with(", " + std::to_string(place) + " of " + std::to_string(count)));
        EXPECT_TRUE(part.box.Overlaps(picture)) << part.box;
    }

    const std::optional<Pixels> shown = Picture();
    ASSERT_TRUE(shown);
    for (const auto& [name, colour] : {std::pair{"teal triangle", SourceEdge}, {"purple triangle", ImageEdge}}) {
        const PlacedPart* triangle = Named(parts, name, 0);
        ASSERT_TRUE(triangle) << name;
        int inside = 0;
        for (int row = 0; row < PictureSize; ++row)
            for (int column = 0; column < PictureSize; ++column) {
                if (shown->At(column, row) != colour)
                    continue;
                const int x = picture.x + column, y = picture.y + row;
                const Rect& box = triangle->box;
                ASSERT_TRUE(x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
                    << name << ": its pixel (" << column << ", " << row << ") outside its box " << box;
                ++inside;
            }
        EXPECT_GT(inside, 100) << name;
    }

    ASSERT_NO_FATAL_FAILURE(Press("Exit"));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// Each key moves the accessible focus once, to the part it leads to (the
// picture itself for Escape), and the screen marks that part's box; with
// no part chosen the picture shows as before.
TEST_F(ExploringTest, EachKeyFocusesThePartItLeadsToOnceAndTheScreenMarksIt)
{
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    const std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    const std::vector<PlacedPart> parts = Parts();
    x.Activate(drawing);
    ASSERT_NO_FATAL_FAILURE(ExpectTree(ExpectedTree(ScenePictureText, Active::DrawingWindow)));
    const std::optional<Pixels> unmarked = Picture();
    ASSERT_TRUE(unmarked);
    const std::optional<Rect> client = ClientArea(drawing);
    ASSERT_TRUE(client);

    std::vector<PlacedPart> topLevel;
    for (const PlacedPart& part : parts)
        if (part.depth == 0)
            topLevel.push_back(part);
    const std::size_t teal = TopLevel(parts, "teal triangle");
    std::vector<std::string> keys(teal + 1, "Down");
    std::vector<std::string> expected;
    for (std::size_t i = 0; i <= teal; ++i)
        expected.push_back(Placed(topLevel[i]));
    keys.push_back("Up");
    keys.push_back("Down");
    expected.push_back(Placed(topLevel[teal - 1]));
    expected.push_back(Placed(topLevel[teal]));

    std::string command = "keys " + Pid();
    for (const std::string& key : keys)
        command += " " + key;
    auto focused = ParseFocused(Client(command).output);
    ASSERT_EQ(focused.size(), keys.size()) << Client("parts " + Pid()).output;
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(focused[i].second, expected[i]) << "key " << i + 1 << ", " << keys[i];

    const Rect box = topLevel[teal].box;
    const int left = box.x - client->x, top = box.y - client->y;
    const std::optional<Pixels> marked = Picture();
    ASSERT_TRUE(marked);
    EXPECT_EQ(FirstDifference(WithMark(*unmarked, left, top, left + box.width, top + box.height), *marked), "")
        << "the mark around the teal triangle";

    const PlacedPart* corner = Named(parts, "corner (0, 0)", 1);
    const PlacedPart* image = Named(parts, "corner (6, 5)", 1);
    const PlacedPart* purple = Named(parts, "purple triangle", 0);
    ASSERT_TRUE(corner && image && purple);
    const std::string whole = "image \"Picture\" at " + std::to_string(client->x) + " " + std::to_string(client->y) +
                              " " + std::to_string(PictureSize) + " " + std::to_string(PictureSize);
    const std::pair<std::string, std::string> steps[] = {
        {"Right", Placed(*corner)}, {"m", Placed(*image)}, {"Left", Placed(*purple)},
        {"Escape", whole},          {"Escape", "nothing"},
    };
    command = "keys " + Pid();
    for (const auto& step : steps)
        command += " " + step.first;
    focused = ParseFocused(Client(command).output);
    ASSERT_EQ(focused.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(focused[i].second, steps[i].second) << steps[i].first;

    const std::optional<Pixels> after = Picture();
    ASSERT_TRUE(after);
    EXPECT_EQ(FirstDifference(*unmarked, *after), "") << "no part chosen";

    x.Activate(panel);
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

// Without a session bus the program joins no bus and says nothing about
// it, while a screen reader runs for others on the display.
class WithoutSessionBusTest : public AccessibilityTest {
protected:
    EnvironmentChanges Environment() const override
    {
        return {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}};
    }
};

TEST_F(WithoutSessionBusTest, DrawsAsBeforeAndIsNotOnTheBus)
{
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    const std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    const Answer applications = Client("applications");
    EXPECT_EQ(applications.status, 0) << applications.output;
    EXPECT_EQ(applications.output.find(std::to_string(morvane->Pid())), std::string::npos) << applications.output;

    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
}

}  // namespace
