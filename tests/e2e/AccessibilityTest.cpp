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
#include <regex>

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
// passed over), with the states and the action that matter here. The
// application's own description is the path of its binary: left out.
std::string Spoken(const std::vector<Node>& nodes)
{
    std::string spoken;
    std::vector<int> ancestors;
    for (const Node& node : nodes) {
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
