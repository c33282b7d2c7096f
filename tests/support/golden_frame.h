#pragma once
// What the tests that draw frames in a real window share: the window, the
// generated files they draw from mounted as the virtual file system, and the
// comparison of a frame with its golden picture.
// KORVANE_SCREENSHOT_DIR gets a copy of every frame compared; with
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics_settings.h"
#include "platform/sdl_window.h"
#include "support/display_retry.h"
#include "support/read_file.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/sound_writer.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_GOLDEN_FRAME_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_GOLDEN_FRAME_LEAK_CHECKS 1
#endif
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace golden_frame
{
// The whole file; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    const std::string bytes = ReadFile(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Writes the file, making its missing folders.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// KORVANE_SCREENSHOT_DIR; null when it is not set.
inline const char* ScreenshotFolder()
{
    const char* folder = std::getenv("KORVANE_SCREENSHOT_DIR");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

// The pixels as a PNG file of the name in the screenshot folder, when there is one.
inline void SaveScreenshot(const std::string& fileName, const std::vector<std::uint8_t>& pixels, int width, int height)
{
    if (const char* folder = ScreenshotFolder())
        WriteBytes(std::filesystem::path(folder) / fileName, CTextureCodecs::WritePng(pixels.data(), width, height));
}

// The frame's picture copied to the screenshot folder and, under
// KORVANE_WRITE_GOLDEN, written over the golden picture.
inline void SaveFrame(const std::filesystem::path& golden, const std::vector<std::uint8_t>& png)
{
    if (const char* folder = ScreenshotFolder())
        WriteBytes(std::filesystem::path(folder) / golden.filename(), png);
    if (std::getenv("KORVANE_WRITE_GOLDEN") != nullptr)
        WriteBytes(golden, png);
}

// The pixels of a PNG file; false when it is missing or no PNG.
inline bool ReadPngFile(const std::filesystem::path& path, std::vector<std::uint8_t>& pixels, int& width,
                        int& height)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return CTextureCodecs::ReadPng(bytes.data(), bytes.size(), pixels, width, height);
}

// The rectangle of a frame of four bytes a pixel, row by row.
inline std::vector<std::uint8_t> Crop(const std::vector<std::uint8_t>& frame, int frameWidth, int left, int top,
                                      int width, int height)
{
    std::vector<std::uint8_t> area;
    for (int y = top; y < top + height; ++y)
    {
        const auto row = frame.begin() + (static_cast<std::ptrdiff_t>(y) * frameWidth + left) * 4;
        area.insert(area.end(), row, row + static_cast<std::ptrdiff_t>(width) * 4);
    }
    return area;
}

// A window of the size whose messages nothing handles. Where none can be
// made (no display) it is not made, and the reason says why.
class CFrameWindow
{
public:
    CFrameWindow(const std::string& title, int width, int height)
    {
        try
        {
            m_Window = display_retry::MakeWindowRetrying(
                [&] { return std::make_unique<CSdlWindow>(SWindowCreation{title, width, height, false}, m_Handler); });
        }
        catch (const CWindowException& e)
        {
            m_Reason = e.GetDescription();
        }
    }

    bool IsMade() const { return m_Window != nullptr; }
    const std::string& GetReason() const { return m_Reason; }
    SDL_Window* GetSdlWindow() const { return m_Window->GetSdlWindow(); }

private:
    class CNullHandler : public CWindowMessageHandler
    {
    public:
        std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
        std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
    };

    CNullHandler m_Handler;
    std::string m_Reason;
    std::unique_ptr<CSdlWindow> m_Window;
};

// Mesa's drawing code keeps small blocks that it never frees; they are not
// ours to report. While one of these lives, the leak checks leave out what
// the thread allocates.
class CMesaLeaksIgnored
{
public:
    CMesaLeaksIgnored() {}
    ~CMesaLeaksIgnored() {}

private:
#ifdef KORVANE_GOLDEN_FRAME_LEAK_CHECKS
    __lsan::ScopedDisabler m_Disabler;
#endif
};

// Settings for a window of the size rather than the full screen, without
// waiting for the vertical sync.
inline CGraphicsSettings WindowedSettings(int width, int height)
{
    CGraphicsSettings settings(width, height);
    settings.SetFullScreen(false);
    settings.SetVerticalSync(false);
    return settings;
}

// The files written under "base" in a temporary folder of the prefix, with an
// empty "user" folder beside it as the edition folder, and mounted as the
// virtual file system for the object's life.
class CMountedFiles
{
public:
    CMountedFiles(const std::string& prefix, const std::vector<SGeneratedFile>& files) : m_Folder(prefix)
    {
        if (!m_Folder.IsMade())
        {
            ADD_FAILURE() << "No temporary folder for " << prefix;
            return;
        }
        for (const SGeneratedFile& file : files)
            WriteBytes(m_Folder.GetPath() / "base" / file.m_Path, file.m_Bytes);
        std::filesystem::create_directories(GetUserFolder());
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder.GetPath() / "base").string(), GetUserFolder().string());
    }
    ~CMountedFiles() { CVirtualFileSystem::Shutdown(); }

    CMountedFiles(const CMountedFiles&) = delete;
    CMountedFiles& operator=(const CMountedFiles&) = delete;

    // The user folder becomes the write folder too.
    void MountWriteFolder() const { CVirtualFileSystem::MountWriteFolder(GetUserFolder().string()); }
    std::filesystem::path GetUserFolder() const { return m_Folder.GetPath() / "user"; }

private:
    CTempFolder m_Folder;
};

// The frame against the golden picture of the name in the folder (with its GL
// version in "<name>.gl"): exactly when the GL version matches the golden
// picture's, within two steps a channel otherwise. A frame with animated
// models may differ in up to maxDiffering channels; one whose translucent
// windows show the running map behind them may differ by up to
// shadeSteps in every channel.
inline void CompareWithGolden(const std::string& folder, const std::string& name,
                              const std::vector<std::uint8_t>& pixels, int width, int height,
                              const std::string& glVersion, int maxDiffering = 0, int shadeSteps = 0)
{
    const std::filesystem::path golden = std::filesystem::path(folder) / (name + ".png");
    const std::filesystem::path goldenVersion = std::filesystem::path(folder) / (name + ".gl");
    const std::string versionLine = glVersion + "\n";
    SaveFrame(golden, CTextureCodecs::WritePng(pixels.data(), width, height));
    if (std::getenv("KORVANE_WRITE_GOLDEN") != nullptr)
        WriteBytes(goldenVersion, std::vector<std::uint8_t>(versionLine.begin(), versionLine.end()));
    std::vector<std::uint8_t> expected;
    int expectedWidth = 0;
    int expectedHeight = 0;
    ASSERT_TRUE(ReadPngFile(golden, expected, expectedWidth, expectedHeight)) << golden;
    ASSERT_EQ(expectedWidth, width) << name;
    ASSERT_EQ(expectedHeight, height) << name;
    const int tolerance = std::max(shadeSteps, ReadFile(goldenVersion) == versionLine ? 0 : 2);
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (std::abs(static_cast<int>(pixels[i]) - static_cast<int>(expected[i])) > tolerance)
            ++differing;
    EXPECT_LE(differing, maxDiffering) << name << ": channels differing by more than " << tolerance << " (GL "
                                       << glVersion << ")";
}
// The device's last frame, cropped to the rectangle (which must lie inside
// it), compared with its golden picture as CompareWithGolden compares.
inline void CompareFramePieceWithGolden(CDevice& device, const std::string& folder, const std::string& name,
                                        int left, int top, int width, int height, const std::string& glVersion,
                                        int maxDiffering = 0, int shadeSteps = 0)
{
    std::vector<std::uint8_t> pixels;
    int frameWidth = 0;
    int frameHeight = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, frameWidth, frameHeight));
    ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= frameWidth && top + height <= frameHeight)
        << name << ": " << left << " " << top << " " << width << "x" << height;
    CompareWithGolden(folder, name, Crop(pixels, frameWidth, left, top, width, height), width, height, glVersion,
                      maxDiffering, shadeSteps);
}

// A flat rectangle of one colour on y = 0, the texture stages set back to
// modulate after it.
inline void DrawFlatRectangle(CDevice& device, float minX, float minZ, float maxX, float maxZ, std::uint32_t colour)
{
    struct SVertex
    {
        float x, y, z;
    };
    const SVertex plane[] = {{minX, 0, minZ}, {maxX, 0, minZ}, {minX, 0, maxZ}, {maxX, 0, maxZ}};
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTexture(0, nullptr);
    device.SetRenderState(RS_TEXTUREFACTOR, colour);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    device.SetFVF(FVF_XYZ);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, plane, sizeof(SVertex));
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
}
} // namespace golden_frame
