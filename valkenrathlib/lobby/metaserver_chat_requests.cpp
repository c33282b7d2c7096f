// What the lobby server does with a channel join and a chat line.

#include "lobby/lobby_requests.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_channel.h"

// Passes a channel join or a chat line on to the user whose session Admit grants. Without an
// application or an admitted user, both requests end with no effect.
void CJoinChannel::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    // A name that matches no channel is dropped here; no channel is made for it.
    if (CMetaserverChannel* channel = application->FindChannel(m_Channel))
        user->JoinChannel(*channel, m_ChannelPassword);
}

void CSendChatMessage::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    if (CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this))
        user->HandleChatLine(m_Text);
}
