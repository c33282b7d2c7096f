// The instance pointer of the open lobby chat, and the current channel.

#include "net/lobby_chat.h"

namespace
{
CLobbyChat* s_Chat = nullptr;
}

CLobbyChat::~CLobbyChat()
{
    if (s_Chat == this)
        s_Chat = nullptr;
}

CLobbyChat* CLobbyChat::GetInstance()
{
    return s_Chat;
}

void CLobbyChat::SetInstance(CLobbyChat* chat)
{
    s_Chat = chat;
}

const CLobbyChat::SChannel* CLobbyChat::GetCurrentChannel(const std::vector<SChannel>& channels, int currentId)
{
    for (const SChannel& channel : channels)
        if (channel.m_Id == currentId)
            return &channel;
    return channels.empty() ? nullptr : &channels.front();
}
