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
    static void ReadText(const std::string& text, CGraphicsSettings& settings)
    {
        auto reader = MakeTextReader(text);
        settings.Read(*reader);
    }

    static std::string WriteText(const CGraphicsSettings& settings)
    {
        return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { settings.WriteMembers(writer); });
    }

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
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unexpected token: brightness"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Malformed token: one"), std::string::npos) << errors[0];
}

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
    settings.AddDisplayMode(1920, 60, 1080);
    settings.AddDisplayMode(1280, 60, 1024);
    settings.AddDisplayMode(1920, 75, 1080);
    settings.AddDisplayMode(1920, 60, 1080);
    ASSERT_EQ(settings.GetDisplayModes().size(), 2u);
    EXPECT_EQ(settings.GetDisplayModes()[0].m_RefreshRates, (std::vector<int>{60, 75, 60}));
    EXPECT_EQ(settings.GetDisplayModes()[1].m_Height, 1024);
}
