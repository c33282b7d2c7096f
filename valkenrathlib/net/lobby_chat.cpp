// The instance pointer of the open lobby chat.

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
