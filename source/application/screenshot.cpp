// The screenshot: read back from the device, encoded by the graphics layer's
// BMP writer, written through a temporary file.

#include "application/screenshot.h"

#include "application/picture_request.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/atomic_file.h"
#include "vfs/virtual_file_system.h"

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

SScreenshotAttempt CScreenshot::TakeWhenDue(CPictureRequest& request, CDevice* device, const char* logSource)
{
    if (!request.IsDue())
        return {};
    const std::string name = CPictureRequest::FindFreeName(NAME_PREFIX);
    if (name.empty())
    {
        CreateLogStream(logSource, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "Picture not written: every name from " << NAME_PREFIX << "1.bmp to " << NAME_PREFIX
            << CPictureRequest::MAX_NUMBER << ".bmp is taken" << std::endl;
        request.Drop();
        return {};
    }
    const std::string target = CVirtualFileSystem::GetWriteFolder() + "/" + name;
    const SPictureResult result = Write(device, name);
    if (result.m_Written)
        CreateLogStream(logSource, __LINE__, LOG_CATEGORY_KERNEL_RELEASE) << "Screenshot taken: " << target
                                                                          << std::endl;
    else
    {
        CreateLogStream(logSource, __LINE__, LOG_CATEGORY_KERNEL_RELEASE)
            << "Failed taking screenshot: " << result.m_Error << std::endl;
        CreateLogStream(logSource, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "Screenshot error.  " << result.m_Step << result.m_Error << std::endl;
    }
    request.Done();
    return {true, result.m_Written};
}
