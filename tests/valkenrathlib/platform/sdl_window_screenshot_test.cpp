// The window's back buffer read into a bitmap: needs a display (the CTest entry
// runs it under Xvfb with Mesa's software renderer) and skips without one. With
// KORVANE_SCREENSHOT_DIR set, the image is also copied there for a person to see.

#include "platform/sdl_window.h"
#include "support/display_retry.h"
#include "vfs/bitmap.h"
#include "vfs/disc_file.h"

#include <gtest/gtest.h>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_LEAK_CHECKS 1
#endif
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
class CQuietHandler : public CWindowMessageHandler
{
public:
    std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
};

struct SColour
{
    int m_Red;
    int m_Green;
    int m_Blue;
};

// Bitmaps keep blue, green, red; a float colour may land one step either way.
::testing::AssertionResult PixelIs(CBitmap& bitmap, int x, int y, SColour colour)
{
    const std::uint8_t* pixel = bitmap.GetPixel(x, y);
    if (!pixel)
        return ::testing::AssertionFailure() << "no pixel at " << x << "," << y;
    const int got[3] = {pixel[2], pixel[1], pixel[0]};
    const int want[3] = {colour.m_Red, colour.m_Green, colour.m_Blue};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 1)
            return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << got[0] << " " << got[1]
                                                 << " " << got[2] << ", not " << want[0] << " " << want[1] << " "
                                                 << want[2];
    return ::testing::AssertionSuccess();
}

class CTemporaryFolder
{
public:
    CTemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "screenshot_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~CTemporaryFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    const std::filesystem::path& GetPath() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

TEST(SdlWindowScreenshot, BackBufferReadsAsTheClearedColoursTopRowFirst)
{
    constexpr int WIDTH = 160;
    constexpr int HEIGHT = 120;
    CQuietHandler handler;
    SWindowCreation creation;
    creation.m_Name = "Screenshot";
    creation.m_Width = WIDTH;
    creation.m_Height = HEIGHT;
    std::unique_ptr<CSdlWindow> window;
    try
    {
        window = display_retry::MakeWindowRetrying([&] { return std::make_unique<CSdlWindow>(creation, handler); });
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    window->Show();

    // The whole window orange, then its bottom quarter teal through a scissor,
    // so that the rows show which way up the image came out.
    const SColour orange{255, 128, 64};
    const SColour teal{0, 128, 128};
    window->Clear(1.0f, 0.5f, 0.25f);
    {
#ifdef KORVANE_LEAK_CHECKS
        // Mesa clears part of a buffer by drawing, and its drawing code keeps two
        // small blocks that it never frees; they are not ours to report.
        __lsan::ScopedDisabler mesaDrawState;
#endif
        using EnableFunction = void (*)(unsigned);
        using ScissorFunction = void (*)(int, int, int, int);
        constexpr unsigned SCISSOR_TEST = 0x0C11;
        const auto enable = reinterpret_cast<EnableFunction>(SDL_GL_GetProcAddress("glEnable"));
        const auto disable = reinterpret_cast<EnableFunction>(SDL_GL_GetProcAddress("glDisable"));
        const auto scissor = reinterpret_cast<ScissorFunction>(SDL_GL_GetProcAddress("glScissor"));
        ASSERT_TRUE(enable && disable && scissor);
        enable(SCISSOR_TEST);
        scissor(0, 0, WIDTH, HEIGHT / 4);
        window->Clear(0.0f, 0.5f, 0.5f);
        disable(SCISSOR_TEST);
    }

    CBitmap screenshot;
    ASSERT_TRUE(window->ReadBackBuffer(screenshot));
    window->SwapBuffers();
    ASSERT_EQ(screenshot.GetWidth(), WIDTH);
    ASSERT_EQ(screenshot.GetHeight(), HEIGHT);
    EXPECT_EQ(screenshot.GetBitsPerPixel(), 24);
    EXPECT_TRUE(screenshot.IsTopDown());
    const struct
    {
        int x, y;
        SColour colour;
    } cases[] = {
        {0, 0, orange},
        {WIDTH - 1, 0, orange},
        {WIDTH / 2, HEIGHT / 2, orange},
        {0, HEIGHT - HEIGHT / 4 - 1, orange},
        {0, HEIGHT - HEIGHT / 4, teal},
        {WIDTH - 1, HEIGHT - 1, teal},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PixelIs(screenshot, c.x, c.y, c.colour));
    int wrong = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (!PixelIs(screenshot, x, y, y < HEIGHT - HEIGHT / 4 ? orange : teal))
                ++wrong;
    EXPECT_EQ(wrong, 0);

    // Saved and read back as a bitmap file.
    CTemporaryFolder folder;
    ASSERT_FALSE(folder.GetPath().empty());
    const std::filesystem::path file = folder.GetPath() / "screenshot.bmp";
    {
        CDiscFile out(file.string(), CStream::TYPE_BINARY);
        screenshot.Save(out);
    }
    EXPECT_EQ(std::filesystem::file_size(file), 54u + static_cast<std::uintmax_t>(WIDTH * 3) * HEIGHT);
    {
        CBufferedDiscFile in(file.string());
        CBitmap reread;
        ASSERT_TRUE(reread.Load(in, false));
        ASSERT_EQ(reread.GetWidth(), WIDTH);
        ASSERT_EQ(reread.GetHeight(), HEIGHT);
        ASSERT_EQ(reread.GetRowBytes(), screenshot.GetRowBytes());
        for (int y = 0; y < HEIGHT; ++y)
            EXPECT_TRUE(std::equal(screenshot.GetPixel(0, y), screenshot.GetPixel(0, y) + screenshot.GetRowBytes(),
                                   reread.GetPixel(0, y)))
                << "row " << y;
    }
    if (const char* copyTo = std::getenv("KORVANE_SCREENSHOT_DIR"); copyTo && *copyTo)
    {
        std::filesystem::create_directories(copyTo);
        std::filesystem::copy_file(file, std::filesystem::path(copyTo) / "sdl_window_screenshot.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
} // namespace
