/*
 * Checks the recording device by itself, without a graphics object: which calls reach its back
 * end, which draws and creations it refuses, and how loss, reset and presenting follow each other.
 * Each test makes its own device, so no state passes between them. Results are read from the
 * return codes, the call counters and the text records the device keeps.
 */
#include "graphics/device/recording_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(Device, RepeatedStatesReachNoBackEnd)
{
    CRecordingDevice device;
    // Counts from here, so calls made while the device was set up do not matter.
    device.ResetCounters();
    for (int i = 0; i < 10; ++i)
    {
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        device.SetTextureStageState(0, TSS_COLOROP, TOP_ADD);
        device.SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
        device.SetTransform(TS_WORLD, MatrixTranslation(1, 2, 3));
        device.SetFVF(FVF_XYZ);
    }
    // Fifty calls were made, but nine of the ten rounds repeat values already set, so only the
    // first round's five go through.
    EXPECT_EQ(device.GetBackEndStateCalls(), 5);
    EXPECT_EQ(device.GetRecords().size(), 5u);
    // Out-of-range states and stages are ignored.
    device.SetTextureStageState(MAX_TEXTURE_STAGES, TSS_COLOROP, TOP_ADD);
    device.SetRenderState(static_cast<ERenderState>(RS_COUNT), 1);
    EXPECT_EQ(device.GetBackEndStateCalls(), 5);
}

TEST(Device, AReleasedResourceIsUnboundAndDrawsAreChecked)
{
    CRecordingDevice device;
    CVertexBuffer* buffer = nullptr;
    // 36 bytes at a stride of 12 hold three vertices, one triangle. Two triangles would need 72
    // bytes, so that draw fails, and so does a draw of none.
    ASSERT_EQ(device.CreateVertexBuffer(36, USAGE_WRITEONLY, FVF_XYZ, POOL_MANAGED, buffer), DEVICE_OK);
    device.SetStreamSource(0, buffer, 0, 12);
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 1), DEVICE_OK);
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 2), DEVICE_INVALID_CALL) << "past the buffer's end";
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 0), DEVICE_INVALID_CALL);
    buffer->Release();
    // Releasing the buffer also clears the stream it was bound to, so the device is not left with
    // a dangling pointer, and the draw that worked before is now refused.
    EXPECT_EQ(device.GetStreamSource(0).m_Buffer, nullptr);
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 1), DEVICE_INVALID_CALL);
    CBaseTexture* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(4, 4, 0, 0, FMT_A8R8G8B8, POOL_MANAGED, texture), DEVICE_OK);
    // A level count of 0 asks for the full chain: 4x4, 2x2 and 1x1 make three.
    EXPECT_EQ(texture->GetLevelCount(), 3);
    device.SetTexture(2, texture);
    texture->Release();
    EXPECT_EQ(device.GetTexture(2), nullptr);
    EXPECT_EQ(device.CreateTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture), DEVICE_INVALID_CALL);
    EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, FMT_DXT1, POOL_MANAGED, texture), DEVICE_INVALID_CALL);
}

TEST(Device, LostFramesThenNotResetAndResetWaitsForTheDefaultPool)
{
    CRecordingDevice device;
    CVertexBuffer* dynamic = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(12, USAGE_DYNAMIC, FVF_XYZ, POOL_DEFAULT, dynamic), DEVICE_OK);
    device.SimulateLoss(2);
    EXPECT_EQ(device.TestCooperativeLevel(), DEVICE_LOST);
    EXPECT_EQ(device.Present(), DEVICE_LOST);
    EXPECT_EQ(device.Present(), DEVICE_LOST);
    // Only when the simulated loss has run out does the answer change from lost to not reset, the
    // state in which a reset can work.
    EXPECT_EQ(device.TestCooperativeLevel(), DEVICE_NOT_RESET);
    EXPECT_EQ(device.Reset(device.GetPresentParameters()), DEVICE_INVALID_CALL) << "a default-pool buffer lives";
    dynamic->Release();
    // The same parameters as in the refused call: the living buffer was the only obstacle.
    EXPECT_EQ(device.Reset(device.GetPresentParameters()), DEVICE_OK);
    EXPECT_EQ(device.TestCooperativeLevel(), DEVICE_OK);
    device.ClearRecords();
    EXPECT_EQ(device.Present(), DEVICE_OK);
    EXPECT_EQ(device.GetRecords(), (std::vector<std::string>{"PRESENT"}));
}

TEST(Device, CallsNotKeptAsTextAreStillCountedAndAResetStillFails)
{
    CRecordingDevice device;
    device.SetKeepRecords(false);
    // The test uses the difference, so the count need not start at zero.
    const long long before = device.GetCallCount();
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetTransform(TS_WORLD, MatrixTranslation(1, 2, 3));
    EXPECT_TRUE(device.GetRecords().empty());
    EXPECT_EQ(device.GetCallCount() - before, 2);
    device.SetResetFails(true);
    EXPECT_NE(device.Reset(CRecordingDevice::DefaultParameters()), DEVICE_OK);
    device.SetKeepRecords(true);
    // A value other than the 1 set above, since repeating a state would leave no record.
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    EXPECT_EQ(device.GetRecords().size(), 1u);
}

namespace
{
// Six by three pixels, every channel its own.
std::vector<std::uint8_t> PresentedTestPixels(std::uint8_t seed)
{
    std::vector<std::uint8_t> pixels(6 * 3 * 4);
    // The sum wraps at 256: with seed 5, byte 36 is 257 and becomes 1. As 7 is odd, values repeat
    // only after 256 steps, so all 72 bytes differ and a swapped row or channel would show.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    return pixels;
}
} // namespace

// A reset forgets the presented frame: the new back buffer has shown nothing.
TEST(Device, ThePresentedFrameIsTheLastPresentsUntilAReset)
{
    SPresentParameters parameters = CRecordingDevice::DefaultParameters();
    parameters.m_BackBufferWidth = 6;
    parameters.m_BackBufferHeight = 3;
    CRecordingDevice device(parameters);
    std::vector<std::uint8_t> read;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(device.ReadPresentedFrame(read, width, height));
    // Four bytes are one pixel; the 6 by 3 back buffer needs 72.
    EXPECT_FALSE(device.SetBackBufferPixels(std::vector<std::uint8_t>(4, 0))) << "not the back buffer's size";
    ASSERT_TRUE(device.SetBackBufferPixels(PresentedTestPixels(5)));
    EXPECT_FALSE(device.ReadPresentedFrame(read, width, height)) << "drawn, not presented";
    device.Present();
    // Drawn after the Present, so the read below must still give the pixels of seed 5.
    ASSERT_TRUE(device.SetBackBufferPixels(PresentedTestPixels(6)));
    ASSERT_TRUE(device.ReadPresentedFrame(read, width, height));
    EXPECT_EQ(read, PresentedTestPixels(5));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 3);
    ASSERT_EQ(device.Reset(parameters), DEVICE_OK);
    EXPECT_FALSE(device.ReadPresentedFrame(read, width, height));
}
