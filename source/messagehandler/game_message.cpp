// The message poster the game uses until the message handler installs its own.

#include "messagehandler/game_message.h"

#include "platform/log.h"

#include <sstream>

namespace
{
// The pointer is created on first use, so a poster can be installed even during static
// initialisation.
CMessagePoster*& InstalledPoster()
{
    static CMessagePoster* poster = nullptr;
    return poster;
}
} // namespace

// With duplicate keys the first wins; a missing key reads the same as an empty value.
std::string SGameMessage::GetValue(const std::string& key) const
{
    for (const auto& value : m_Values)
        if (value.first == key)
            return value.second;
    return std::string();
}

CMessagePoster::~CMessagePoster() = default;

void CMessagePoster::Post(const SGameMessage& message)
{
    std::ostringstream line;
    line << "Message " << message.m_Type << ":";
    const char* separator = " ";
    for (const auto& value : message.m_Values)
    {
        line << separator << value.first << "=" << value.second;
        separator = ", ";
    }
    LOG(LOG_CATEGORY_GAME) << line.str() << std::endl;
}

// The poster is not owned and must outlive its use; null brings the logging fallback back.
void SetMessagePoster(CMessagePoster* poster)
{
    InstalledPoster() = poster;
}

CMessagePoster& GetMessagePoster()
{
    static CMessagePoster fallback;
    CMessagePoster* poster = InstalledPoster();
    return poster != nullptr ? *poster : fallback;
}
