/*
 * Checks how graphics settings are built, read, written and fitted to the display. Text goes
 * through in-memory readers and writers, and a fake probe answers in place of real hardware. Many
 * results are judged by their log lines as well as by their values; the log is kept for the whole
 * test, so counts add up over its steps. The multisample table is static and outlives a settings
 * object, which is why the tests that run detection reset it.
 */
#include "graphics/graphics_settings.h"
#include "persistence/keywords.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace script_test;

namespace
{
class GraphicsSettingsTest : public LoggedTest
{
protected:
    // Feeds the text to an existing object, so a test can read several texts one after another
    // into the same settings.
    static void ReadText(const std::string& text, CGraphicsSettings& settings)
    {
        auto reader = MakeTextReader(text);
        settings.Read(*reader);
    }

    // Writes the members into memory as text, which lets a test search for a key without a file.
    static std::string WriteText(const CGraphicsSettings& settings)
    {
        return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { settings.WriteMembers(writer); });
    }

    // Matches the whole category value and returns the texts in the order they were logged.
    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLogged& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
};
} // namespace

// The constructor and the reader apply the same lower limits, width and height apart. Each logs
// two lines here, which makes four by the end because the log is not cleared in between.
TEST_F(GraphicsSettingsTest, SmallDesktopsAndSizesAreRaisedWithALogLine)
{
    const CGraphicsSettings settings(800, 600);
    EXPECT_EQ(settings.GetWidth(), 1024);
    EXPECT_EQ(settings.GetHeight(), 768);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR),
              (std::vector<std::string>{"Resolution width to low. Setting it to 1024.\n",
                                        "Resolution height to low. Setting it to 768.\n"}));
    EXPECT_EQ(settings.GetRefreshRate(), 60);
    EXPECT_TRUE(settings.IsFullScreen());
    EXPECT_EQ(settings.GetShadowSize(), 2048);
    EXPECT_EQ(settings.GetGamma(), 50.0f);
    EXPECT_TRUE(settings.IsVerticalSync());

    CGraphicsSettings read(1920, 1080);
    ReadText("size = { x = 800 y = 600 }", read);
    EXPECT_EQ(read.GetWidth(), 1024);
    EXPECT_EQ(read.GetHeight(), 768);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 4u);
}

// Positive values go up to the next power of two, not to the nearest: 3000 is closer to 2048 yet
// becomes 4096. Zero and negative values become 256, and 4096 is the top, so the largest int must
// not overflow on the way. A small positive value is not lifted to 256: 3 becomes 4.
TEST_F(GraphicsSettingsTest, ShadowSizeBecomesAPowerOfTwoInRange)
{
    const struct
    {
        int value;
        int expected;
    } cases[] = {{3000, 4096}, {0, 256}, {-5, 256}, {1000, 1024}, {4096, 4096}, {2147483647, 4096}, {3, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CGraphicsSettings::NormaliseShadowSize(c.value), c.expected) << c.value;
}

TEST_F(GraphicsSettingsTest, OptionalKeysAreLeftOutWhenAtTheirUsualValues)
{
    CGraphicsSettings settings(1024, 768);
    std::string text = WriteText(settings);
    EXPECT_EQ(text.find("adapter"), std::string::npos);
    EXPECT_EQ(text.find("vsync"), std::string::npos);
    EXPECT_EQ(text.find("debugmonitor"), std::string::npos);

    // With the adapter at its usual value the flag is written; once adapter 2 is set below, the
    // adapter key takes its place although the flag is still on.
    settings.SetDebugMonitor(true);
    EXPECT_NE(WriteText(settings).find("debugmonitor=yes"), std::string::npos);
    // A debug monitor next to another adapter is not written.
    settings.SetAdapter(2);
    settings.SetVerticalSync(false);
    text = WriteText(settings);
    EXPECT_NE(text.find("adapter=2"), std::string::npos);
    EXPECT_NE(text.find("vsync=no"), std::string::npos);
    EXPECT_EQ(text.find("debugmonitor"), std::string::npos);
}

// Keys from older settings are accepted without an error and have no effect: the text asks for 2
// samples and filtering 8, and both getters still say 0. The adapter shows that hexadecimal
// numbers are read.
TEST_F(GraphicsSettingsTest, OldKeysAreDroppedAndUnknownKeysReported)
{
    CGraphicsSettings settings(1024, 768);
    ReadText("firstRun = yes anti_alias_geometry = no dynamic_lights = yes userAnisotropy = 4 "
             "multisampling = 2 anisotropicFiltering = 8 adapter = 0x1",
             settings);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    EXPECT_EQ(settings.GetAdapter(), 1);
    EXPECT_EQ(settings.GetMultiSampling(), 0);
    EXPECT_EQ(settings.GetAnisotropicFiltering(), 0);

    ReadText("shadows = yes brightness = 3 adapter = one", settings);
    EXPECT_TRUE(settings.HasShadows());
    const std::vector<std::string> errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    // The unknown key and the malformed number come from one reading and arrive together in a
    // single log entry, so the test looks for both texts inside it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unexpected token: brightness"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Malformed token: one"), std::string::npos) << errors[0];
}

// One adapter number is too high and the other negative. Both become 0, and each correction logs
// its own line, so the line is counted twice.
TEST_F(GraphicsSettingsTest, DetectionCorrectsAnAdapterThatNamesNoDisplay)
{
    for (const int adapter : {5, -1})
    {
        CGraphicsSettings settings(1024, 768);
        settings.SetAdapter(adapter);
        settings.DetectAdapter();
        EXPECT_EQ(settings.GetAdapter(), 0) << adapter;
        EXPECT_EQ(settings.GetVideoMemory(), CGraphicsSettings::DETECTED_VIDEO_MEMORY);
    }
    const std::vector<std::string> lines = Lines(LOG_CATEGORY_KERNEL_RELEASE);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0.\n"),
              2);
}

TEST_F(GraphicsSettingsTest, DisplayModesGatherTheirRates)
{
    CGraphicsSettings settings(1024, 768);
    // The order of arguments is width, rate, height. Calls with the same size join one mode, and a
    // repeated rate is kept, as the list 60, 75, 60 shows.
    settings.AddDisplayMode(1920, 60, 1080);
    settings.AddDisplayMode(1280, 60, 1024);
    settings.AddDisplayMode(1920, 75, 1080);
    settings.AddDisplayMode(1920, 60, 1080);
    ASSERT_EQ(settings.GetDisplayModes().size(), 2u);
    EXPECT_EQ(settings.GetDisplayModes()[0].m_RefreshRates, (std::vector<int>{60, 75, 60}));
    EXPECT_EQ(settings.GetDisplayModes()[1].m_Height, 1024);
}

namespace
{
// A probe with set answers.
class CFakeAdapterProbe : public CAdapterProbe
{
public:
    std::vector<std::string> GetAdapterNames() override { return m_Names; }
    bool CreateTestContext(int adapter, SAdapterReport& report) override
    {
        m_Tested = adapter;
        // The report is filled in even when the context is said to fail; the return value alone
        // tells the two apart.
        report = m_Report;
        return m_Works;
    }
    std::vector<SMode> GetDisplayModes(int) override { return m_Modes; }

    std::vector<std::string> m_Names{"Screen 0"};
    SAdapterReport m_Report;
    bool m_Works = true;
    // Stays at -1 until a context is asked for, and then names the adapter that was tried.
    int m_Tested = -1;
    std::vector<SMode> m_Modes;
};
} // namespace

TEST_F(GraphicsSettingsTest, DetectionFillsTheMultisampleTableAndLowersTheSetting)
{
    // Entries left by an earlier test would count as supported levels, so the static table starts
    // clean.
    CGraphicsSettings::ResetMultiSampleTable();
    CFakeAdapterProbe probe;
    probe.m_Report.m_SampleCounts = {2, 4};
    probe.m_Report.m_MaxAnisotropy = 8;
    probe.m_Report.m_VertexShaderVersion = 0x300;
    probe.m_Report.m_PixelShaderVersion = 0x300;
    probe.m_Report.m_TransformAndLighting = true;
    probe.m_Report.m_Renderer = "llvmpipe";
    CGraphicsSettings settings(1024, 768);
    // Both settings are above what the probe reports, so detection has to lower them: filtering
    // goes from 16 to the maximum of 8.
    settings.SetMultiSampling(8);
    settings.SetAnisotropicFiltering(16);
    ASSERT_TRUE(settings.RunDetection(probe));
    EXPECT_EQ(settings.GetMultiSampling(), 2) << "8 is missing: 2, and 4 is not below it";
    EXPECT_TRUE(CGraphicsSettings::IsMultiSampleSupported(4));
    EXPECT_FALSE(CGraphicsSettings::IsMultiSampleSupported(8));
    EXPECT_EQ(settings.GetVertexProcessing(), CGraphicsSettings::HARDWARE_VERTEX_PROCESSING);
    EXPECT_EQ(settings.GetAnisotropicFiltering(), 8);
    EXPECT_TRUE(settings.HasInstancing());
    const std::vector<std::string> lines = Lines(LOG_CATEGORY_KERNEL_RELEASE);
    // The lines are looked for one by one, so neither their order nor other lines between them
    // matter. The shader version 0x300 is logged as 3.0, major number in the high byte.
    for (const char* line : {"Checking for multi-sampling support:\n", "\t2 samples supported.\n",
                             "\t8 samples NOT supported, yet set as option. Changing to 2 samples.\n",
                             "Using Adapter [0]:\n",
                             "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING].\n",
                             "Graphics device: llvmpipe\n", "Video memory amount: 0MB\n", "Support for T&L found.\n",
                             "\tMax Anisotropic filtering: 8\n", "Pixel Shader version: 3.0\n"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    CGraphicsSettings::ResetMultiSampleTable();
}

// Detection returns false when the test context cannot be made, and the log then carries a hint
// about the adapter key. Two names are given so that adapter 1 exists for the debug monitor.
TEST_F(GraphicsSettingsTest, DetectionWithoutAContextFailsWithItsLines)
{
    CFakeAdapterProbe probe;
    probe.m_Works = false;
    probe.m_Names = {"Screen 0", "Screen 1"};
    CGraphicsSettings settings(1024, 768);
    settings.SetDebugMonitor(true);
    EXPECT_FALSE(settings.RunDetection(probe));
    EXPECT_EQ(probe.m_Tested, 1) << "the debug monitor tests adapter 1";
    const std::vector<std::string> lines = Lines(LOG_CATEGORY_KERNEL_RELEASE);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to create a device.\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "This might be because you have more than one screen/graphics card.\nYou could try to write "
                        "adapter=1 in the settings.txt file.\n"),
              lines.end());
    CGraphicsSettings::ResetMultiSampleTable();
}

// Five probed modes become three: 800 by 600 is dropped, and the two rates of 1360 by 768 share
// one mode.
TEST_F(GraphicsSettingsTest, UsableResolutionsAndRefreshRates)
{
    CGraphicsSettings settings(1024, 768);
    CFakeAdapterProbe probe;
    probe.m_Modes = {{800, 600, 60}, {1280, 768, 60}, {1360, 768, 60}, {1360, 768, 75}, {1920, 1080, 60}};
    settings.EnumerateDisplayModes(probe);
    ASSERT_EQ(settings.GetDisplayModes().size(), 3u) << "800 x 600 is too small";
    EXPECT_EQ(Lines(LOG_CATEGORY_KERNEL_RELEASE)[0], "Usable res: 1280 768 60\n");

    struct SCase
    {
        bool m_FullScreen;
        int m_Width, m_Height, m_Rate;
        bool m_Lowest;
        int m_UsedWidth, m_UsedHeight, m_UsedRate;
    };
    // In full screen a near size is replaced by a listed one, and the rate moves to the closest it
    // offers: 72 is 3 from 75 and 12 from 60, while 67 is 7 from 60 and 8 from 75. Asking for the
    // lowest gives 60, and a rate of 0 stays 0. With nothing near, as for 1500 by 900, the answer
    // is 1024 by 768. A window keeps its size.
    const SCase cases[] = {
        {true, 1366, 768, 72, false, 1360, 768, 75},
        {true, 1366, 768, 67, false, 1360, 768, 60},
        {true, 1366, 768, 72, true, 1360, 768, 60},
        {true, 1920, 1200, 60, false, 1920, 1080, 60},
        {false, 1500, 900, 60, false, 1500, 900, 60},
        {true, 1500, 900, 60, false, 1024, 768, 60},
        {true, 1360, 768, 0, false, 1360, 768, 0},
    };
    for (const SCase& c : cases)
    {
        // FindUsableResolution changes the stored rate, and the settings object is shared by the
        // cases, so both values are set afresh.
        settings.SetFullScreen(c.m_FullScreen);
        settings.SetRefreshRate(c.m_Rate);
        int width = 0;
        int height = 0;
        settings.FindUsableResolution(c.m_Width, c.m_Height, c.m_Lowest, width, height);
        EXPECT_EQ(width, c.m_UsedWidth) << c.m_Width << "x" << c.m_Height;
        EXPECT_EQ(height, c.m_UsedHeight) << c.m_Width << "x" << c.m_Height;
        EXPECT_EQ(settings.GetRefreshRate(), c.m_UsedRate) << c.m_Width << "x" << c.m_Height << "@" << c.m_Rate;
    }
    const std::vector<std::string> errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    // Of the seven cases only 1500 by 900 in full screen finds no mode; the same size in a window
    // is not an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The resolution \"1500x900\" (or something similar) isn't supported by your screen. Please "
                         "change resolution in settings.txt.\n");

    // Choosing a rate: the lowest of the first mode of the stored height.
    settings.SetSize(1360, 768);
    // The first mode 768 high is 1280 by 768, whose single rate is 60.
    settings.SetRefreshRate(0);
    settings.ChooseRefreshRate();
    EXPECT_EQ(settings.GetRefreshRate(), 60);
    settings.SetSize(1024, 1000);
    settings.SetRefreshRate(0);
    settings.ChooseRefreshRate();
    EXPECT_EQ(settings.GetRefreshRate(), 0) << "no mode of that height";
}
