// The screenshot: read back from the device, encoded by the graphics layer's
// BMP writer, written through a temporary file.

#include "application/screenshot.h"

#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "platform/exception.h"
#include "vfs/atomic_file.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
SPictureResult ScreenshotFailure(const char* step, std::string error)
{
    SPictureResult result;
    result.m_Step = step;
    result.m_Error = std::move(error);
    return result;
}
} // namespace

SPictureResult CScreenshot::Write(CDevice* device, const std::string& name)
{
    if (device == nullptr)
        return ScreenshotFailure(NO_SURFACE_STEP, GetDeviceResultText(DEVICE_NOT_AVAILABLE));
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!device->ReadPresentedFrame(pixels, width, height))
        return ScreenshotFailure(READ_BACK_STEP, GetDeviceResultText(DEVICE_NOT_AVAILABLE));
    const std::vector<std::uint8_t> bytes = CTextureCodecs::WriteBmp(pixels.data(), width, height);
    if (bytes.empty())
        return ScreenshotFailure(SAVE_STEP, GetDeviceResultText(DEVICE_INVALID_DATA));
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, name);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    }
    catch (const CFileException& e)
    {
        return ScreenshotFailure(SAVE_STEP, e.GetDescription());
    }
    SPictureResult result;
    result.m_Written = true;
    return result;
}
