// The shell's screenshots on a recording device whose presented frame the
// test gives: the first free number, the cool-down between two requests,
// every name taken, a frame that cannot be read back; and the request's
// cool-down alone.

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "application/picture_request.h"
#include "application/screenshot.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "platform/log.h"
#include "support/read_file.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Exercises a screenshot request first by itself, then through a real shell whose graphics object
// draws on a recording device. The fixture mounts a temporary folder for writing and collects the
// log, so results are read from the files on disk, the logged lines and the state of the request.
// Present hands the device a known picture and RequestedFrame plays one frame in which a
// screenshot is asked for. Tests share nothing: the device, shell, folder and log are built anew
// for each one.
constexpr int SHOT_WIDTH = 6;
constexpr int SHOT_HEIGHT = 3;

// A picture of the frame's size, every pixel its own.
std::vector<std::uint8_t> MakeShotPixels(std::uint8_t seed)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(SHOT_WIDTH) * SHOT_HEIGHT * 4);
    // The bytes count up in steps of 7 and wrap at 256: seed 11 gives 11, 18, 25 and so on,
    // reaching 0 at index 35. As 7 is odd, no value repeats within the 72 bytes, so a swapped row
    // or channel shows up in a comparison.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    return pixels;
}

TEST(PictureRequest, NewRequestsAreDroppedForTenFramesAfterAnExport)
{
    CPictureRequest request;
    EXPECT_FALSE(request.IsDue()) << "nothing asked";
    request.Request();
    ASSERT_TRUE(request.IsDue());
    request.Done();
    EXPECT_FALSE(request.IsRequested());
    // One frame is already taken off when the export is done, so the loop below needs one pass
    // fewer than COOL_DOWN_FRAMES to reach zero.
    EXPECT_EQ(request.GetCoolDown(), CPictureRequest::COOL_DOWN_FRAMES - 1);
    for (int frame = 1; frame < CPictureRequest::COOL_DOWN_FRAMES; ++frame)
    {
        request.Request();
        EXPECT_FALSE(request.IsDue()) << frame;
        // A request made during the cool-down is forgotten, not kept for later; otherwise a
        // picture would follow by itself once the count ran out.
        EXPECT_FALSE(request.IsRequested()) << frame;
    }
    EXPECT_EQ(request.GetCoolDown(), 0);
    request.Request();
    EXPECT_TRUE(request.IsDue()) << "the tenth frame after the export";
    request.Drop();
    EXPECT_FALSE(request.IsRequested());
    EXPECT_EQ(request.GetCoolDown(), 0) << "a dropped request starts no cool-down";
}

class InGameScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_User.IsMade());
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.GetPath().string()));
        m_Settings.SetFullScreen(false);
        // The factory forces the back buffer to 6 by 3 whatever size was asked for, so the pixel
        // arrays of MakeShotPixels fit it. The raw pointer is taken before the device is moved out
        // and is valid only as long as m_Graphics lives.
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SHOT_WIDTH;
            made.m_BackBufferHeight = SHOT_HEIGHT;
            auto device = std::make_unique<CRecordingDevice>(made);
            m_Device = device.get();
            return std::unique_ptr<CDevice>(std::move(device));
        });
        ASSERT_NE(m_Device, nullptr);
        m_Shell = std::make_unique<CInGameIdler>(m_Graphics.get(), nullptr, nullptr, false, SConnectRequest());
        // Set last, so that lines logged while the graphics and the shell are built do not count
        // in the tests.
        SetLogger(new CRecordingLogger(&m_Lines));
    }
    void TearDown() override
    {
        // Taken down in reverse: the logger that writes to m_Lines goes first, then the shell,
        // which was given the graphics pointer, then the graphics, and the file system last.
        ResetLogging();
        m_Shell.reset();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
    }

    // The picture is drawn and presented.
    void Present(const std::vector<std::uint8_t>& pixels)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(m_Device->SetBackBufferPixels(pixels));
        ASSERT_EQ(m_Device->Present(), DEVICE_OK);
    }
    void RequestedFrame()
    {
        m_Shell->RequestScreenshot();
        m_Shell->UpdateScreenshot();
    }
    std::filesystem::path Shot(int number) const
    {
        return m_User.GetPath() / "Screenshots" / ("Kvnr_" + std::to_string(number) + ".bmp");
    }
    void Touch(int number) const
    {
        // An output stream creates no folders, so the folder has to exist before the file is
        // opened.
        std::filesystem::create_directories(Shot(number).parent_path());
        std::ofstream(Shot(number)) << "taken";
    }
    std::vector<std::string> LinesOf(unsigned category) const
    {
        std::vector<std::string> texts;
        for (const SLoggedLine& line : m_Lines)
            if (line.m_Category == category)
                texts.push_back(line.m_Text);
        return texts;
    }

    CTempFolder m_User{"screenshot_user"};
    CGraphicsSettings m_Settings{SHOT_WIDTH, SHOT_HEIGHT};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::vector<SLoggedLine> m_Lines;
};

// The file is the frame presented last, not what is being drawn since.
TEST_F(InGameScreenshotTest, TheFirstFreeNumberGetsThePresentedFrame)
{
    // Numbers 1 and 3 are taken, which leaves a gap at 2: the search must stop at the gap and not
    // continue after the highest number.
    Touch(1);
    Touch(3);
    const std::vector<std::uint8_t> shown = MakeShotPixels(11);
    Present(shown);
    // Changes the back buffer without presenting it. If the screenshot read this buffer, the file
    // would hold the picture of seed 90 and not that of seed 11.
    ASSERT_TRUE(m_Device->SetBackBufferPixels(MakeShotPixels(90)));
    RequestedFrame();

    ASSERT_TRUE(std::filesystem::exists(Shot(2)));
    const std::vector<std::uint8_t> expected = CTextureCodecs::WriteBmp(shown.data(), SHOT_WIDTH, SHOT_HEIGHT);
    EXPECT_EQ(ReadFile(Shot(2)), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(ReadFile(Shot(3)), "taken");
    // Joined by hand with forward slashes because the logged text is compared letter by letter,
    // while a path object may use another separator.
    const std::string target = m_User.GetPath().string() + "/Screenshots/Kvnr_2.bmp";
    EXPECT_EQ(LinesOf(LOG_CATEGORY_KERNEL_RELEASE), std::vector<std::string>{"Screenshot taken: " + target + "\n"});
    EXPECT_TRUE(LinesOf(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    EXPECT_FALSE(std::filesystem::exists(Shot(2).string() + ".tmp"));
    EXPECT_TRUE(m_Shell->IsScreenshotNoticeRequested());
}

TEST_F(InGameScreenshotTest, RequestsOnConsecutiveFramesGiveOneFileUntilTheCoolDownIsOver)
{
    // Presented once only: the same shown frame serves both screenshots of this test.
    Present(MakeShotPixels(1));
    RequestedFrame();
    ASSERT_TRUE(std::filesystem::exists(Shot(1)));
    for (int frame = 1; frame < CPictureRequest::COOL_DOWN_FRAMES; ++frame)
    {
        RequestedFrame();
        EXPECT_FALSE(std::filesystem::exists(Shot(2))) << "frame " << frame << " after the screenshot";
        EXPECT_FALSE(m_Shell->IsScreenshotRequested()) << frame;
    }
    // With the cool-down used up by the refused frames above, this request is the first to be
    // honoured again and takes the next number.
    RequestedFrame();
    EXPECT_TRUE(std::filesystem::exists(Shot(2)));
    EXPECT_FALSE(std::filesystem::exists(Shot(3)));
}

// Every later frame would test 9999 names again: the request goes, with one
// line, and the cool-down stays as it was.
TEST_F(InGameScreenshotTest, EveryNameTakenIsLoggedOnceAndTheRequestDropped)
{
    for (int number = 1; number <= CPictureRequest::MAX_NUMBER; ++number)
        Touch(number);
    Present(MakeShotPixels(1));
    RequestedFrame();
    EXPECT_FALSE(m_Shell->IsScreenshotRequested());
    EXPECT_EQ(m_Shell->GetScreenshotRequest().GetCoolDown(), 0);
    EXPECT_FALSE(m_Shell->IsScreenshotNoticeRequested());
    EXPECT_EQ(LinesOf(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    // No new request is made here, so a second error line would mean the dropped request was still
    // alive.
    m_Shell->UpdateScreenshot();
    m_Shell->UpdateScreenshot();
    EXPECT_EQ(LinesOf(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Shot(CPictureRequest::MAX_NUMBER + 1)));
}

// Without a presented frame nothing is written; the failure is logged with
// its step and the cool-down runs as after a screenshot.
TEST_F(InGameScreenshotTest, AFrameThatCannotBeReadBackIsLoggedAndCoolsDown)
{
    RequestedFrame();
    EXPECT_FALSE(std::filesystem::exists(Shot(1)));
    const std::vector<std::string> errors = LinesOf(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with this prefix. The rest of the line is left open.
    EXPECT_EQ(errors[0].rfind(std::string("Screenshot error.  ") + CScreenshot::READ_BACK_STEP, 0), 0u) << errors[0];
    const std::vector<std::string> notes = LinesOf(LOG_CATEGORY_KERNEL_RELEASE);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("Failed taking screenshot: ", 0), 0u) << notes[0];
    EXPECT_EQ(m_Shell->GetScreenshotRequest().GetCoolDown(), CPictureRequest::COOL_DOWN_FRAMES - 1);
    EXPECT_TRUE(m_Shell->IsScreenshotNoticeRequested()) << "the notice follows every attempt";
}

} // namespace
