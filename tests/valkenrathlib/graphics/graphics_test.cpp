/*
 * Creates graphics objects through a factory that hands out recording devices, then checks what
 * was asked of the factory and what state the device ended up in. The settings are the input: a
 * test changes them first and calls Make afterwards, since the constructor reads them and creates
 * the device. The factory can be told to fail a number of times, which shows the fallback from
 * full screen. Requests, adapters and log lines gather in the fixture, so a test that makes
 * several graphics objects clears what it wants to count anew.
 */
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace graphics_test;

namespace
{
class GraphicsTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The table is static, so it is reset on both sides of a test: levels left by others would
        // change the device request, and levels set here would reach later tests.
        CGraphicsSettings::ResetMultiSampleTable();
        m_Settings.SetFullScreen(false);
    }
    void TearDown() override
    {
        CGraphicsSettings::ResetMultiSampleTable();
        GraphicsFileTest::TearDown();
    }

    // A graphics object on a recording device; the device and the
    // parameters of every creation are kept.
    std::unique_ptr<CGraphics> Make(int failures = 0)
    {
        return std::make_unique<CGraphics>(nullptr, m_Settings,
                                           [this, failures](const SPresentParameters& parameters, int adapter) {
                                               // Requests are noted before the outcome is decided,
                                               // so failed attempts are in the list as well.
                                               m_Requests.push_back(parameters);
                                               m_Adapters.push_back(adapter);
                                               std::unique_ptr<CDevice> device;
                                               // The first requests, as many as failures says, get
                                               // a null device. The count is the length of
                                               // m_Requests, so an uncleared list from an earlier
                                               // Make would use up the failures.
                                               if (static_cast<int>(m_Requests.size()) > failures)
                                               {
                                                   SPresentParameters made = parameters;
                                                   // A size of zero leaves the choice to the window.
                                                   // There is none here, so the factory fills in 1024
                                                   // by 768 for the device while the noted request
                                                   // keeps its zeros.
                                                   if (made.m_BackBufferWidth == 0)
                                                   {
                                                       made.m_BackBufferWidth = 1024;
                                                       made.m_BackBufferHeight = 768;
                                                   }
                                                   m_Recording = new CRecordingDevice(made);
                                                   // Ownership goes to the graphics object; m_Recording
                                                   // is a borrowed pointer to the newest device and is
                                                   // dead once that graphics object is gone.
                                                   device.reset(m_Recording);
                                               }
                                               return device;
                                           });
    }

    bool Logged(const std::string& text) const
    {
        // Compares whole lines, line break included, so a part of a message does not match.
        return std::any_of(m_Log.begin(), m_Log.end(), [&](const SLoggedLine& line) { return line.m_Text == text; });
    }

    CGraphicsSettings m_Settings{1024, 768};
    std::vector<SPresentParameters> m_Requests;
    std::vector<int> m_Adapters;
    CRecordingDevice* m_Recording = nullptr;
};
} // namespace

TEST_F(GraphicsTest, ConstructionShowsBlackAtOnce)
{
    const auto graphics = Make();
    ASSERT_TRUE(graphics->HasDevice());
    EXPECT_EQ(CGraphics::Get(), graphics.get());
    const std::vector<std::string>& records = m_Recording->GetRecords();
    // Calls before the first scene are skipped, but everything from there to the end is compared,
    // so nothing may follow the present.
    const auto begin = std::find(records.begin(), records.end(), "BEGINSCENE");
    ASSERT_NE(begin, records.end());
    EXPECT_EQ(std::vector<std::string>(begin, records.end()),
              (std::vector<std::string>{"BEGINSCENE", "CLEAR 7 0xFF000000 1 0", "ENDSCENE", "PRESENT"}));
    EXPECT_TRUE(Logged("Done creating device.\n\n"));
    EXPECT_TRUE(Logged("Creating device with: D3DCREATE_HARDWARE_VERTEXPROCESSING\n\tFullscreen=no\n\tResolution=1024x768\n"));
    // A windowed start leaves the size and the rate to the window.
    ASSERT_EQ(m_Requests.size(), 1u);
    EXPECT_TRUE(m_Requests[0].m_Windowed);
    EXPECT_EQ(m_Requests[0].m_BackBufferWidth, 0);
    EXPECT_EQ(m_Requests[0].m_FullScreenRefreshRate, 0);
    EXPECT_EQ(m_Requests[0].m_PresentationInterval, 1);
    EXPECT_EQ(graphics->GetRedBits(), 8);
    EXPECT_EQ(graphics->GetAlphaBits(), 0);
    EXPECT_EQ(graphics->GetBytesPerPixel(), 4);
}

// Stage 0 modulates, and stages 1 to 3 are switched off although their arguments are set like
// those of stage 0.
TEST_F(GraphicsTest, DefaultStatesStateByState)
{
    const auto graphics = Make();
    CDevice& device = *graphics->GetDevice();
    EXPECT_EQ(device.GetRenderState(RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(device.GetRenderState(RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(device.GetRenderState(RS_CULLMODE), static_cast<std::uint32_t>(CULL_NONE));
    EXPECT_EQ(device.GetRenderState(RS_LIGHTING), 0u);
    EXPECT_EQ(device.GetRenderState(RS_DITHERENABLE), 0u);
    EXPECT_EQ(device.GetRenderState(RS_ALPHAREF), 8u);
    EXPECT_EQ(device.GetRenderState(RS_ALPHAFUNC), static_cast<std::uint32_t>(CMP_GREATEREQUAL));
    EXPECT_EQ(device.GetRenderState(RS_SRCBLEND), static_cast<std::uint32_t>(BLEND_ONE));
    EXPECT_EQ(device.GetRenderState(RS_DESTBLEND), static_cast<std::uint32_t>(BLEND_ZERO));
    EXPECT_EQ(device.GetRenderState(RS_FILLMODE), static_cast<std::uint32_t>(FILL_SOLID));
    EXPECT_EQ(device.GetMaterial().m_Diffuse, (SColorValue{1, 1, 1, 1}));
    EXPECT_EQ(device.GetMaterial().m_Emissive, (SColorValue{0, 0, 0, 1}));
    EXPECT_EQ(device.GetMaterial().m_Power, 1.0f);
    EXPECT_EQ(device.GetTextureStageState(0, TSS_COLOROP), static_cast<std::uint32_t>(TOP_MODULATE));
    EXPECT_EQ(device.GetTextureStageState(0, TSS_ALPHAOP), static_cast<std::uint32_t>(TOP_MODULATE));
    for (int stage = 0; stage < 4; ++stage)
    {
        EXPECT_EQ(device.GetTextureStageState(stage, TSS_COLORARG1), static_cast<std::uint32_t>(TA_TEXTURE));
        EXPECT_EQ(device.GetTextureStageState(stage, TSS_ALPHAARG2), static_cast<std::uint32_t>(TA_CURRENT));
        if (stage > 0)
        {
            EXPECT_EQ(device.GetTextureStageState(stage, TSS_COLOROP), static_cast<std::uint32_t>(TOP_DISABLE));
            EXPECT_EQ(device.GetTextureStageState(stage, TSS_ALPHAOP), static_cast<std::uint32_t>(TOP_DISABLE));
        }
    }
    // Set again they cost nothing; the wireframe flag changes one state.
    m_Recording->ClearRecords();
    graphics->SetDefaultStates();
    // Empty records mean that states which already have their value do not reach the device again,
    // so repeating the defaults is cheap.
    EXPECT_TRUE(m_Recording->GetRecords().empty());
    graphics->SetWireframe(true);
    graphics->SetDefaultStates();
    EXPECT_EQ(m_Recording->GetRecords(), (std::vector<std::string>{"RS FillMode 2"}));
}

// With a texture, stage 0 combines it with the current colour and stage 1 applies the tint, by
// product or by sum. Without one, stage 0 applies the tint itself, so the choice between modulate
// and add shows there, and stage 1 modulates in both cases.
TEST_F(GraphicsTest, TintStagesStateByState)
{
    const auto graphics = Make();
    CDevice& device = *graphics->GetDevice();
    struct SCase
    {
        bool m_Modulate;
        bool m_Textured;
        std::uint32_t m_Stage0ColourOp, m_Stage0Arg1, m_Stage0AlphaArg2, m_Stage1ColourOp;
    };
    const SCase cases[] = {
        {true, true, TOP_MODULATE, TA_TEXTURE, TA_TFACTOR, TOP_MODULATE},
        {false, true, TOP_MODULATE, TA_TEXTURE, TA_TFACTOR, TOP_ADD},
        {true, false, TOP_MODULATE, TA_CURRENT, TA_TFACTOR, TOP_MODULATE},
        {false, false, TOP_ADD, TA_CURRENT, TA_TFACTOR, TOP_MODULATE},
    };
    for (const SCase& c : cases)
    {
        // The tint travels in the texture factor as ARGB, here half-transparent red.
        graphics->BeginTint(0x80FF0000, c.m_Modulate, c.m_Textured);
        EXPECT_EQ(device.GetRenderState(RS_TEXTUREFACTOR), 0x80FF0000u);
        EXPECT_EQ(device.GetTextureStageState(0, TSS_COLOROP), c.m_Stage0ColourOp) << c.m_Modulate << c.m_Textured;
        EXPECT_EQ(device.GetTextureStageState(0, TSS_COLORARG1), c.m_Stage0Arg1) << c.m_Modulate << c.m_Textured;
        EXPECT_EQ(device.GetTextureStageState(0, TSS_ALPHAARG2), c.m_Stage0AlphaArg2);
        EXPECT_EQ(device.GetTextureStageState(1, TSS_COLOROP), c.m_Stage1ColourOp) << c.m_Modulate << c.m_Textured;
        EXPECT_EQ(device.GetTextureStageState(1, TSS_ALPHAOP), static_cast<std::uint32_t>(TOP_DISABLE));
        EXPECT_EQ(device.GetTextureStageState(2, TSS_COLOROP), static_cast<std::uint32_t>(TOP_DISABLE));
        // EndTint has to bring back the defaults, or the next thing drawn would be tinted too; the
        // checks run for each case because the device is shared.
        graphics->EndTint();
        EXPECT_EQ(device.GetRenderState(RS_TEXTUREFACTOR), 0xFFFFFFFFu);
        EXPECT_EQ(device.GetTextureStageState(0, TSS_COLOROP), static_cast<std::uint32_t>(TOP_MODULATE));
        EXPECT_EQ(device.GetTextureStageState(0, TSS_ALPHAARG2), static_cast<std::uint32_t>(TA_CURRENT));
        EXPECT_EQ(device.GetTextureStageState(1, TSS_COLOROP), static_cast<std::uint32_t>(TOP_DISABLE));
        EXPECT_EQ(device.GetTextureStageState(1, TSS_COLORARG2), static_cast<std::uint32_t>(TA_CURRENT));
    }
}

TEST_F(GraphicsTest, MultisamplingNeedsTheDetectedLevel)
{
    struct SCase
    {
        int m_Setting;
        std::vector<int> m_Supported;
        int m_Type;
    };
    // A level is used when the table marks it as supported. 4 with only 2 supported gives none and
    // does not fall back to 2; 24 is cut to 16; 0 and 1 mean no multisampling.
    const SCase cases[] = {
        {4, {2}, 0}, {24, {16}, 16}, {1, {2, 4}, 0}, {0, {2, 4}, 0}, {4, {2, 4}, 4},
    };
    for (const SCase& c : cases)
    {
        CGraphicsSettings::ResetMultiSampleTable();
        // The table starts at two samples, so level 2 is entry 0 and level 16 is entry 14.
        for (int samples : c.m_Supported)
            CGraphicsSettings::GetMultiSampleTable()[static_cast<std::size_t>(samples - 2)].m_Supported = true;
        m_Settings.SetMultiSampling(c.m_Setting);
        // The line of an earlier case would satisfy the check below, so the log is emptied for
        // each one.
        m_Log.clear();
        m_Requests.clear();
        const auto graphics = Make();
        ASSERT_EQ(m_Requests.size(), 1u);
        EXPECT_EQ(m_Requests[0].m_MultiSampleType, c.m_Type) << c.m_Setting;
        EXPECT_TRUE(Logged(c.m_Type == 0 ? "Not using multisampling.\n"
                                          : "Using multisampling: " + std::to_string(c.m_Type) + "\n"))
            << c.m_Setting;
    }
}

TEST_F(GraphicsTest, GammaIsClampedAndRampedInIntegers)
{
    struct SCase
    {
        float m_Setting;
        std::uint16_t m_At128;
        std::uint16_t m_At255;
    };
    // 0 gives 0.1 after clamping, 100 (2.0) gives 1.9, 50 is neutral.
    const SCase cases[] = {{0.0f, 3289, 6553}, {100.0f, 62502, 65535}, {50.0f, 32896, 65535}};
    for (const SCase& c : cases)
    {
        m_Settings.SetGamma(c.m_Setting);
        const auto graphics = Make();
        const SGammaRamp& ramp = graphics->GetDevice()->GetGammaRamp();
        EXPECT_EQ(ramp.m_Red[128], c.m_At128) << c.m_Setting;
        EXPECT_EQ(ramp.m_Blue[255], c.m_At255) << c.m_Setting;
        EXPECT_EQ(ramp.m_Green[0], 0);
    }
    // Comparisons with NaN are false, so a clamp written the wrong way round would let it through;
    // 6553 is 65535 times 0.1, cut off.
    EXPECT_EQ(CGraphics::MakeGammaRamp(std::nanf("")).m_Red[255], 6553) << "NaN counts as the lowest";
}

TEST_F(GraphicsTest, FullScreenFailureFallsBackToTheDesktopOnce)
{
    m_Settings.SetFullScreen(true);
    m_Settings.SetRefreshRate(75);
    m_Settings.AddDisplayMode(1024, 75, 768);
    m_Settings.AddDisplayMode(1024, 60, 768);
    // One failure: the full-screen request at 75 gets no device, and the second request, at the
    // desktop's size, succeeds.
    const auto graphics = Make(1);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_EQ(m_Requests.size(), 2u);
    EXPECT_FALSE(m_Requests[0].m_Windowed);
    EXPECT_EQ(m_Requests[0].m_FullScreenRefreshRate, 75);
    EXPECT_EQ(m_Requests[1].m_BackBufferWidth, 1024);
    EXPECT_EQ(m_Requests[1].m_FullScreenRefreshRate, 60) << "the lowest rate of the desktop's mode";
    EXPECT_TRUE(Logged("Failed!  Trying desktop resolution: 1024x768  and default refresh.\n"));
    // The fallback writes its rate back into the settings, so they describe the device that was
    // really made.
    EXPECT_EQ(m_Settings.GetRefreshRate(), 60);

    // The factory counts failures by the length of this list, and the check for a single request
    // below needs it empty as well.
    m_Requests.clear();
    m_Log.clear();
    m_Settings.SetFullScreen(false);
    // Five failures are more than would be asked for, so any retry would fail too and show up as a
    // second request. The object itself is still made, without a device, which callers have to
    // test with HasDevice.
    const auto none = Make(5);
    EXPECT_FALSE(none->HasDevice());
    EXPECT_EQ(m_Requests.size(), 1u) << "a windowed failure is not retried";
    EXPECT_TRUE(Logged("No graphics device could be created.\n"));
    EXPECT_FALSE(Logged("Done creating device.\n\n"));
}

// The debug monitor overrides the adapter of the settings, which was left alone here. Both the
// factory and the graphics object see 1.
TEST_F(GraphicsTest, TheDebugMonitorCreatesOnAdapterOne)
{
    m_Settings.SetDebugMonitor(true);
    const auto graphics = Make();
    EXPECT_EQ(m_Adapters, (std::vector<int>{1}));
    EXPECT_EQ(graphics->GetAdapter(), 1);
}
