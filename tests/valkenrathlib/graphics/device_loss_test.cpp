/*
 * Puts a recording device through simulated losses and resets and checks how the graphics object
 * answers from CheckDevice, RenderGui and Present. The types that CLossGraphics creates and the
 * buffer owners that tests register write each callback into one event list, so the order of
 * release and recreation can be compared as a whole. They reach that list through a global
 * pointer, which the fixture sets in SetUp and clears in TearDown. RunFrames stands in for the
 * frame loop, and its answers show on which frame the device was ready.
 */
#include "graphics/device/device.h"
#include "graphics/lost_device_interface.h"
#include "persistence/keywords.h"
#include "platform/application_services.h"
#include "platform/system.h"
#include "persistence/reader.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
// Null except between the fixture's SetUp and TearDown; the list it points to belongs to the
// running test.
std::vector<std::string>* g_LossEvents = nullptr;

void NoteLoss(const std::string& event)
{
    // Callbacks that arrive while no list is set are dropped.
    if (g_LossEvents)
        g_LossEvents->push_back(event);
}

class CLossSpriteType : public CSpriteType
{
public:
    using CSpriteType::CSpriteType;
    void OnDeviceLost() override
    {
        // Noted before the base handler runs, so the event's place in the list does not depend on
        // what the base does.
        NoteLoss("lost sprite " + GetName());
        CSpriteType::OnDeviceLost();
    }
    void OnDeviceReset() override
    {
        NoteLoss("reset sprite " + GetName());
        CSpriteType::OnDeviceReset();
    }
};

class CLoss3dType : public C3dObjectType
{
public:
    using C3dObjectType::C3dObjectType;
    // Only notes the call; unlike the sprite type, it does not go on to the base handler.
    void OnDeviceLost() override { NoteLoss("lost 3d " + GetName()); }
    void OnDeviceReset() override { NoteLoss("reset 3d " + GetName()); }
};

// An owner of a dynamic buffer, which lives in the default pool.
class CBufferOwner : public CLostDeviceInterface
{
public:
    // The buffer exists from construction on, so an owner counts against a reset even before its
    // first callback.
    CBufferOwner(CDevice& device, const std::string& name) : m_Device(device), m_Name(name) { Make(); }
    // Frees the buffer whatever m_ReleasesOnLoss says, but does not unregister: a test must do
    // that while the owner is still alive.
    ~CBufferOwner() override { Free(); }
    void OnDeviceLost() override
    {
        NoteLoss("lost " + m_Name);
        if (m_ReleasesOnLoss)
            Free();
    }
    void OnDeviceReset() override
    {
        NoteLoss("reset " + m_Name);
        Make();
    }
    void Make()
    {
        // A reset callback may find the buffer still held, as when m_ReleasesOnLoss is false;
        // creating another would lose the pointer to the first.
        if (m_Buffer == nullptr)
            m_Device.CreateVertexBuffer(64, USAGE_DYNAMIC | USAGE_WRITEONLY, FVF_XYZ, POOL_DEFAULT, m_Buffer);
    }
    void Free()
    {
        if (m_Buffer)
            m_Buffer->Release();
        // Null makes a second Free harmless and lets Make create the buffer again.
        m_Buffer = nullptr;
    }

    CDevice& m_Device;
    std::string m_Name;
    CVertexBuffer* m_Buffer = nullptr;
    // When false, OnDeviceLost notes the event but keeps the buffer, which blocks the device's
    // reset.
    bool m_ReleasesOnLoss = true;
};

class CLossGraphics : public CGraphics
{
public:
    using CGraphics::CGraphics;
    CObjectType* CreateType(CReader& reader, int token) override
    {
        // Swaps in the noting types for these two tokens, so definition files read by the fixture
        // need no special syntax; other tokens take the base's path.
        if (token == TOKEN_spriteType)
            return new CLossSpriteType(this);
        if (token == TOKEN_meshType)
            return new CLoss3dType(this);
        return CGraphics::CreateType(reader, token);
    }
};

class DeviceLossTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        g_LossEvents = &m_Events;
        WriteBase("gfx/button.tga", SolidTga(32, 16, 0xFF808080));
        ReadSprites("spriteType = { name = \"button\" textureFile = \"gfx/button.tga\" }\n");
        WriteBaseText("interface/meshes.gfx", "objectTypes = { meshType = { name = \"tank\" } }\n");
        // Gives the "tank" type, whose callbacks appear as "lost 3d tank" and "reset 3d tank".
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile("interface/meshes.gfx"));
        // A drawn sprite has its quad, a default-pool buffer.
        m_Sprite = m_Graphics->Create2dObject("button", nullptr, "");
        m_Sprite->Show();
        m_Graphics->RenderGui();
        // Without a live default-pool resource here, the reset tests could pass with nothing to
        // release.
        ASSERT_GT(m_Recording->GetDefaultPoolResourceCount(), 0);
    }

    void TearDown() override
    {
        // Cleared before the base tears down, so callbacks made during that are not recorded, and
        // the pointer never outlives m_Events.
        g_LossEvents = nullptr;
        SpriteGraphicsTest::TearDown();
    }

    std::unique_ptr<CGraphics> MakeGraphics() override
    {
        return std::make_unique<CLossGraphics>(nullptr, m_Settings, DeviceFactory());
    }

    // Runs frames as a mode does: the check, and when it passes the 2-D pass
    // and Present. The check's answers.
    std::vector<bool> RunFrames(int count)
    {
        std::vector<bool> answers;
        for (int i = 0; i < count; ++i)
        {
            const bool ready = m_Graphics->CheckDevice();
            answers.push_back(ready);
            // A frame that fails the check is neither drawn nor presented, but still has its
            // answer in the list.
            if (!ready)
                continue;
            m_Graphics->RenderGui();
            m_Graphics->Present();
        }
        return answers;
    }

    std::vector<std::string> m_Events;
    C2dObject* m_Sprite = nullptr;
};

TEST_F(DeviceLossTest, ResetFrameIsNotDrawnAndDrawingResumesAfterIt)
{
    m_Recording->ClearRecords();
    // Three lost frames and the one that resets give four false answers; of six frames, two are
    // left to draw, hence two PRESENT records below.
    m_Recording->SimulateLoss(3);
    // The first lost frame waits once; the resettable frame resets and draws nothing.
    EXPECT_EQ(RunFrames(6), (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(m_Sleeps, std::vector<int>{1000});
    EXPECT_TRUE(m_Graphics->IsDeviceReady());
    EXPECT_GT(m_Recording->GetRecordsStartingWith("RESET").size(), 0u);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("PRESENT").size(), 2u);
}

TEST_F(DeviceLossTest, LongLossWaitsOnlyOnce)
{
    m_Recording->SimulateLoss(50);
    // Fifty lost frames, one for the reset and nine ready ones: a wait on every lost frame would
    // show as fifty sleeps.
    RunFrames(60);
    EXPECT_EQ(m_Sleeps, std::vector<int>{1000});
    // The pause is the device's setting.
    m_Recording->SetLossPause(0);
    m_Recording->SimulateLoss(2);
    RunFrames(5);
    // Still the single sleep of the first loss: with a pause of 0 the second loss adds none.
    EXPECT_EQ(m_Sleeps.size(), 1u);
}

TEST_F(DeviceLossTest, LossReportedByPresentClearsTheReadyFlag)
{
    m_Recording->SimulateLoss(2);
    // Present itself meets the loss, before any CheckDevice has run.
    m_Graphics->Present();
    EXPECT_FALSE(m_Graphics->IsDeviceReady());
    // Already not ready: no wait.
    EXPECT_EQ(RunFrames(4), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(m_Sleeps.empty());
}

TEST_F(DeviceLossTest, ReleaseAndRecreateInOrder)
{
    CBufferOwner first(*m_Recording, "first");
    CBufferOwner second(*m_Recording, "second");
    m_Graphics->RegisterLostDeviceInterface(&first);
    m_Graphics->RegisterLostDeviceInterface(&second);
    m_Graphics->RegisterLostDeviceInterface(&second);
    // Registered twice and unregistered once, the second owner must still be called, and only once
    // per loss, as the expected list shows.
    m_Graphics->UnregisterLostDeviceInterface(&second);
    m_Events.clear();
    m_Recording->SimulateLoss(1);
    RunFrames(3);
    // Sprite types come first, then 3-D types, then registered interfaces in the order they were
    // registered. The reset keeps this order and does not reverse it.
    const std::vector<std::string> expected = {
        "lost sprite button", "lost 3d tank",  "lost first",  "lost second",
        "reset sprite button", "reset 3d tank", "reset first", "reset second",
    };
    EXPECT_EQ(m_Events, expected);
    const std::vector<std::string> lines = Lines(LOG_CATEGORY_KERNEL_RELEASE);
    const std::string report = "\n\tNeed to select debug runtime to be able to see used memory.\n";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Used video memory before alt tab: " + report), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Used video memory after alt tab: " + report), lines.end());
    // The owners are locals that die before the graphics object, so they have to leave its list
    // here; the second still has one registration left.
    m_Graphics->UnregisterLostDeviceInterface(&first);
    m_Graphics->UnregisterLostDeviceInterface(&second);
}

TEST_F(DeviceLossTest, DefaultPoolBufferLeftAliveMakesTheResetFail)
{
    CBufferOwner careless(*m_Recording, "careless");
    careless.m_ReleasesOnLoss = false;
    m_Graphics->RegisterLostDeviceInterface(&careless);
    m_Recording->SimulateLoss(1);
    // The first frame is the lost one; the other three each try a reset that fails because of the
    // kept buffer.
    EXPECT_EQ(RunFrames(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(m_Graphics->IsDeviceReady());
    // Once the owner lets go, the next check resets.
    careless.m_ReleasesOnLoss = true;
    EXPECT_EQ(RunFrames(2), (std::vector<bool>{false, true}));
    m_Graphics->UnregisterLostDeviceInterface(&careless);
}

TEST_F(DeviceLossTest, WindowedResetKeepsTheSize)
{
    // A copy, so the reset below cannot change the values it is compared with.
    const SPresentParameters before = m_Graphics->GetPresentParameters();
    // In a window the 800 by 600 and the 75 are not taken over: the size stays and the refresh
    // rate becomes 0. The full-screen call below takes both.
    ASSERT_TRUE(m_Graphics->Reset(800, 600, 75, false));
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_BackBufferWidth, before.m_BackBufferWidth);
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_BackBufferHeight, before.m_BackBufferHeight);
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_FullScreenRefreshRate, 0);
    EXPECT_TRUE(m_Graphics->GetPresentParameters().m_Windowed);
    const std::vector<std::string> lines = Lines(LOG_CATEGORY_KERNEL_RELEASE);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reset occurred.\n"), lines.end());

    ASSERT_TRUE(m_Graphics->Reset(800, 600, 75, true));
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_BackBufferWidth, 800);
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_FullScreenRefreshRate, 75);

    // A failed reset is logged and leaves the resources released.
    m_Recording->SetResetFails(true);
    EXPECT_FALSE(m_Graphics->Reset(800, 600, 75, true));
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("Reset failed.  HRESULT: -1   ", 0), 0u) << errors.back();
    // The sprite let go of its quad's buffer before the reset was tried, and no reset callback
    // followed to make it again.
    EXPECT_EQ(Sprite("button")->GetQuad().GetVertexBuffer(), nullptr);
}
TEST_F(DeviceLossTest, FrameLoopSleepsWhileTheDeviceIsNotReady)
{
    CFrameServices services(*CSystem::GetInstance());
    EXPECT_FALSE(services.IsGraphicsDeviceLost());
    m_Recording->SimulateLoss(2);
    RunFrames(1);
    EXPECT_TRUE(services.IsGraphicsDeviceLost());
    // These three frames are the second lost one, the one that resets and a ready one, so the
    // answer changes back only at the end.
    RunFrames(3);
    EXPECT_FALSE(services.IsGraphicsDeviceLost());
}
} // namespace
