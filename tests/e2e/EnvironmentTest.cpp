// SPDX-License-Identifier: MIT
// The program as a new user starts it on the desktops people run: settings
// that would scale its windows or move it off X11 change nothing, and a
// display it cannot use gets one line and exit code 1.
#include "MorvaneTest.h"
#include "ScenePicture.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace scene;

const std::string Unset = "\x01unset";

EnvironmentChanges Changes(const std::vector<std::pair<std::string, std::string>>& settings)
{
    EnvironmentChanges changes;
    for (const auto& [name, value] : settings)
        changes.emplace_back(name, value == Unset ? std::nullopt : std::optional<std::string>(value));
    return changes;
}

// Rows of the band that have a pixel the predicate picks: the ink's height.
template <class Picks>
int InkHeight(const Pixels& pixels, const Rect& band, Picks picks)
{
    int first = -1, last = -1;
    for (int row = band.y; row < band.y + band.height; ++row)
        for (int column = band.x; column < band.x + band.width; ++column)
            if (picks(pixels.At(column, row))) {
                first = first < 0 ? row : first;
                last = row;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

bool Dark(std::uint32_t colour)
{
    return (colour >> 16 & 0xFF) < 0x60 && (colour >> 8 & 0xFF) < 0x60 && (colour & 0xFF) < 0x60;
}

// The labels under the x axis, right of the y axis' labels, clear of the marks.
constexpr Rect XLabels{AxisColumn + 9, AxisRow + 4, PictureSize - AxisColumn - 9, PictureSize - AxisRow - 4};
// The "Draw" button in the panel's client area, and its caption inside the
// button's border.
constexpr Rect DrawButtonBox{DrawButtonCentre.column - 39, DrawButtonCentre.row - 16, 78, 33};
constexpr Rect DrawCaption{DrawButtonBox.x + 4, DrawButtonBox.y + 4, DrawButtonBox.width - 8, DrawButtonBox.height - 8};

// The canvas font is 8 points at the display's pixels per inch; the forms'
// font is 10 pixels high whatever the resolution.
constexpr int LabelHeightAt96 = 11;
constexpr int LabelHeightAt192 = 19;
constexpr int CaptionHeight = 8;

struct Desktop {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> arguments = {};
    // The display's X resources while the program starts.
    std::string resources = {};
    int labelHeight = LabelHeightAt96;
    int captionHeight = CaptionHeight;
    // Wine's screen resolution (LogPixels) while the program starts, if set.
    int wineLogPixels = 0;
};

const Desktop Desktops[] = {
    {"PlainX", {}},
    {"ScaleFactor", {{"QT_SCALE_FACTOR", "2"}}},
    {"ScreenScaleFactors", {{"QT_SCREEN_SCALE_FACTORS", "2"}}},
    {"NamedScreenScaleFactor", {{"QT_SCREEN_SCALE_FACTORS", "screen=1.5;"}}},
    {"EveryScalingSetting",
     {{"QT_ENABLE_HIGHDPI_SCALING", "1"},
      {"QT_AUTO_SCREEN_SCALE_FACTOR", "1"},
      {"QT_SCALE_FACTOR", "1.25"},
      {"QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough"},
      {"QT_DEVICE_PIXEL_RATIO", "2"}}},
    {"WaylandPlatform", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}},
    {"DesktopAt192PixelsPerInch", {}, {}, "Xft.dpi:\t192\n", LabelHeightAt192},
    {"FontResolution192", {{"QT_FONT_DPI", "192"}}, {}, {}, LabelHeightAt192},
    {"NoRuntimeDirectory", {{"XDG_RUNTIME_DIR", Unset}}},
    {"HomeUnset", {{"HOME", Unset}}},
    {"HomeMissing", {{"HOME", "/nonexistent"}}},
    {"UnknownArguments", {}, {"-platform", "wayland", "--reverse", "-geometry", "100x100+500+500", "--what"}},
};

// Under Wine: "MS Sans Serif" from Wine's fonts, a bitmap font, for both.
constexpr int WineLabelHeightAt96 = 12;
constexpr int WineLabelHeightAt192 = 16;
constexpr int WineCaptionHeight = 9;
// From 120 pixels per inch on, Wine's "MS Sans Serif" is another bitmap font
// (sseriff.fon, not sserife.fon): the same 10-pixel character height has
// taller ink.
constexpr int WineCaptionHeightAt192 = 10;

const Desktop WineDesktops[] = {
    {"Wine", {}, {}, {}, WineLabelHeightAt96, WineCaptionHeight},
    {"WineAt192PixelsPerInch", {}, {}, {}, WineLabelHeightAt192, WineCaptionHeightAt192, 192},
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.name; }

// Wine's screen resolution for the programs it starts from now on; 0 removes it.
void SetWineLogPixels(int value)
{
    EXPECT_TRUE(SetWineRegistryValue("HKCU\\Control Panel\\Desktop", "LogPixels",
                                     value ? std::optional<std::string>(std::to_string(value)) : std::nullopt,
                                     "REG_DWORD"))
        << "wine reg LogPixels " << value;
}

class DesktopTest : public MorvaneTest, public testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        // A temporary directory of its own, to see that nothing is made there.
        char name[] = "/tmp/morvane-tmpdir-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        temporary_ = name;
        ASSERT_TRUE(x.Ok());
        savedResources_ = x.Resources();
        x.SetResources(GetParam().resources);
        if (GetParam().wineLogPixels)
            SetWineLogPixels(GetParam().wineLogPixels);
        MorvaneTest::SetUp();
    }

    void TearDown() override
    {
        MorvaneTest::TearDown();
        if (GetParam().wineLogPixels)
            SetWineLogPixels(0);
        x.SetResources(savedResources_);
        fs::remove_all(temporary_);
    }

    EnvironmentChanges Environment() const override
    {
        EnvironmentChanges changes = Changes(GetParam().environment);
        // Wine finds its server through TMPDIR, and would start another one.
        if (FramesOnDisplay() == Frames::WindowManager)
            changes.emplace_back("TMPDIR", temporary_.string());
        return changes;
    }

    std::vector<std::string> Arguments() const override { return GetParam().arguments; }

    fs::path temporary_;
    std::string savedResources_;
};

TEST_P(DesktopTest, KeepsTheDesignedGeometryAndDrawsThePictureAtItsPixels)
{
    ASSERT_NO_FATAL_FAILURE(ExpectDesignedGeometry());

    const auto panelPixels = CaptureClient(
        panel, Rect{0, 0, DrawButtonBox.x + DrawButtonBox.width, DrawButtonBox.y + DrawButtonBox.height});
    ASSERT_TRUE(panelPixels);
    EXPECT_EQ(InkHeight(*panelPixels, DrawCaption, Dark), GetParam().captionHeight) << "the caption of Draw";

    // Labels in a larger font, each on its white background, cover parts
    // of the axes: the whole scene is compared at 96 pixels per inch only.
    const int expectedLabelHeight = GetParam().labelHeight;
    const bool wholeScene = expectedLabelHeight == LabelHeightAt96 || expectedLabelHeight == WineLabelHeightAt96;
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    std::vector<std::string> problems{"nothing captured"};
    int labelHeight = 0;
    WaitUntil([&] {
        const std::optional<Pixels> picture = Picture();
        if (!picture)
            return false;
        problems = wholeScene ? SceneProblems(*picture, 1) : std::vector<std::string>{};
        labelHeight = InkHeight(*picture, XLabels, [](std::uint32_t colour) { return colour == Red; });
        return problems.empty() && labelHeight == expectedLabelHeight;
    });
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    EXPECT_EQ(labelHeight, expectedLabelHeight) << "the labels of the x axis";

    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    EXPECT_EQ(StandardError(), "");
    EXPECT_TRUE(fs::is_empty(temporary_)) << "made in TMPDIR: " << fs::directory_iterator(temporary_)->path();
}

INSTANTIATE_TEST_SUITE_P(Settings, DesktopTest, testing::ValuesIn(Desktops),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(WineSettings, DesktopTest, testing::ValuesIn(WineDesktops),
                         [](const auto& info) { return std::string(info.param.name); });

// A display number that no server uses: its socket name is free.
int FreeDisplayNumber(int from)
{
    for (int number = from;; ++number)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
            !fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            return number;
}

// Listens where an X server of that number would, takes the connection and
// never answers.
class SilentServer {
public:
    SilentServer()
    {
        number_ = FreeDisplayNumber(4400);
        path_ = "/tmp/.X11-unix/X" + std::to_string(number_);
        fs::create_directories("/tmp/.X11-unix");
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(socket_, 4) == 0;
    }
    ~SilentServer()
    {
        close(socket_);
        fs::remove(path_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Listening() const { return listening_; }
    std::string Display() const { return ":" + std::to_string(number_); }

private:
    int number_ = 0;
    std::string path_;
    int socket_ = -1;
    bool listening_ = false;
};

// An Xvfb that lets in only clients with its cookie.
class RefusingServer {
public:
    RefusingServer()
    {
        number_ = FreeDisplayNumber(4500);
        authority_ = testing::TempDir() + "morvane-xauth-" + std::to_string(getpid());
        WriteAuthority();
        xvfb_ = std::make_unique<Process>("/usr/bin/Xvfb",
                                          std::vector<std::string>{Display(), "-auth", authority_, "-nolisten", "tcp"},
                                          EnvironmentChanges{}, "/dev/null");
        up_ = WaitUntil([this] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(number_)); });
    }
    ~RefusingServer()
    {
        xvfb_.reset();
        fs::remove(authority_);
    }
    RefusingServer(const RefusingServer&) = delete;
    RefusingServer& operator=(const RefusingServer&) = delete;

    bool Up() const { return up_; }
    std::string Display() const { return ":" + std::to_string(number_); }

private:
    // One entry in the Xauthority format: family, address, display number,
    // protocol name and cookie, each but the first with a 16-bit length.
    void WriteAuthority()
    {
        std::string cookie(16, '\0');
        std::random_device random;
        for (char& byte : cookie)
            byte = char(random());
        std::ofstream file(authority_, std::ios::binary);
        auto counted = [&](const std::string& text) {
            file.put(char(text.size() >> 8)).put(char(text.size() & 0xFF)) << text;
        };
        file.put(char(0x01)).put(char(0x00));  // FamilyLocal
        counted("localhost");
        counted(std::to_string(number_));
        counted("MIT-MAGIC-COOKIE-1");
        counted(cookie);
    }

    int number_ = 0;
    std::string authority_;
    std::unique_ptr<Process> xvfb_;
    bool up_ = false;
};

enum class Server { None, Silent, Refusing };

struct Unusable {
    const char* name;
    Server server;
    std::vector<std::pair<std::string, std::string>> environment;
    // The line, with DISPLAY for %.
    std::string line;
};

const std::string NeedsX = "morvane: needs an X display (XWayland on a Wayland desktop), and DISPLAY is not set";

const Unusable UnusableDisplays[] = {
    {"WaylandSessionWithoutXWayland", Server::None, {{"DISPLAY", Unset}, {"WAYLAND_DISPLAY", "wayland-0"}}, NeedsX},
    {"WaylandPlatformWithoutDisplay", Server::None, {{"DISPLAY", Unset}, {"QT_QPA_PLATFORM", "wayland"}}, NeedsX},
    {"ServerThatNeverAnswers", Server::Silent, {}, "morvane: the X display \"%\" does not answer"},
    {"ServerThatRefusesAuthorisation",
     Server::Refusing,
     {{"XAUTHORITY", "/nonexistent"}},
     "morvane: cannot connect to the X display \"%\": Authorization required, but no authorization protocol "
     "specified"},
};

void PrintTo(const Unusable& unusable, std::ostream* out) { *out << unusable.name; }

class UnusableDisplayTest : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableDisplayTest, SaysSoInOneLineAndExitsWithCodeOne)
{
    const Unusable& row = GetParam();
    std::unique_ptr<SilentServer> silent;
    std::unique_ptr<RefusingServer> refusing;
    std::string display;
    if (row.server == Server::Silent) {
        silent = std::make_unique<SilentServer>();
        ASSERT_TRUE(silent->Listening());
        display = silent->Display();
    } else if (row.server == Server::Refusing) {
        refusing = std::make_unique<RefusingServer>();
        ASSERT_TRUE(refusing->Up()) << "Xvfb with an authorisation file did not start";
        display = refusing->Display();
    }
    EnvironmentChanges changes = Changes(row.environment);
    if (!display.empty())
        changes.emplace_back("DISPLAY", display);

    const std::string errorPath = testing::TempDir() + "morvane-unusable-" + std::to_string(getpid());
    Process morvane(MORVANE_BINARY, {}, changes, errorPath);
    ASSERT_TRUE(morvane.Started());
    EXPECT_EQ(morvane.WaitForEnd(std::chrono::seconds(10)), "exit code 1");

    std::string expected = row.line;
    if (const auto at = expected.find('%'); at != std::string::npos)
        expected.replace(at, 1, display);
    std::ifstream file(errorPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected + "\n");
    fs::remove(errorPath);
}

INSTANTIATE_TEST_SUITE_P(Situations, UnusableDisplayTest, testing::ValuesIn(UnusableDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
