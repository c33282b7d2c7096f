// The in-game frame's picture exports: the screenshot (F11). It is carried
// out in the frame after its key, then rests for its cool-down; a request
// that cannot be carried out is logged once and dropped.

#include "application/in_game_idler.h"

#include "application/picture_request.h"
#include "application/screenshot.h"
#include "graphics/graphics.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <cctype>

namespace
{
void LogNoFreeName(const std::string& prefix)
{
    CreateLogStream(CInGameIdler::LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
        << "Picture not written: every name from " << prefix << "1.bmp to " << prefix << CPictureRequest::MAX_NUMBER
        << ".bmp is taken" << std::endl;
}
} // namespace

bool CInGameIdler::IsFileNameTag(const CCountryTag& tag)
{
    if (!tag.IsValid())
        return false;
    for (const char letter : tag.GetLetters())
        if (std::isalnum(static_cast<unsigned char>(letter)) == 0)
            return false;
    return true;
}

void CInGameIdler::UpdateScreenshot()
{
    if (!m_Screenshot.IsDue())
        return;
    const std::string name = CPictureRequest::FindFreeName(CScreenshot::NAME_PREFIX);
    if (name.empty())
    {
        LogNoFreeName(CScreenshot::NAME_PREFIX);
        m_Screenshot.Drop();
        return;
    }
    const std::string target = CVirtualFileSystem::GetWriteFolder() + "/" + name;
    const SPictureResult result =
        CScreenshot::Write(m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr, name);
    if (result.m_Written)
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE) << "Screenshot taken: " << target
                                                                           << std::endl;
    else
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE)
            << "Failed taking screenshot: " << result.m_Error << std::endl;
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "Screenshot error.  " << result.m_Step << result.m_Error << std::endl;
    }
    m_Screenshot.Done();
    ShowScreenshotNotice();
}
