// The request and cool-down of the shell's picture exports.

#include "application/picture_request.h"

#include "vfs/file.h"

// Gates picture requests by frames: a true IsDue leaves the request set, so the caller must end it
// with Done or Drop.
bool CPictureRequest::IsDue()
{
    if (m_Requested && m_CoolDown <= 0)
        return true;
    CountFrame();
    return false;
}

void CPictureRequest::Done()
{
    // Ten becomes nine at once, so the next nine IsDue calls return false.
    m_CoolDown = COOL_DOWN_FRAMES;
    CountFrame();
}

void CPictureRequest::CountFrame()
{
    m_Requested = false;
    if (m_CoolDown > 0)
        --m_CoolDown;
}

std::string CPictureRequest::FindFreeName(const std::string& prefix)
{
    for (int number = 1; number <= MAX_NUMBER; ++number)
    {
        std::string name = prefix + std::to_string(number) + ".bmp";
        if (!CFile::Exists(name))
            return name;
    }
    return std::string();
}
