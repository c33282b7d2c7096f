// The session door.

#include "gamestate/session_door.h"


namespace
{
const ISessionHolder* s_SessionHolder = nullptr;
FSessionHolderLookUp s_LookUp = nullptr;
}

CSession* GetGameSession()
{
    // An installed holder decides alone: when its session is null the result is null, and the
    // look-up is not asked.
    if (s_SessionHolder != nullptr)
        return s_SessionHolder->GetSession();
    const ISessionHolder* found = s_LookUp != nullptr ? s_LookUp() : nullptr;
    return found != nullptr ? found->GetSession() : nullptr;
}

void SetSessionHolder(const ISessionHolder* holder)
{
    s_SessionHolder = holder;
}

const ISessionHolder* GetSessionHolder()
{
    return s_SessionHolder;
}

void SetSessionHolderLookUp(FSessionHolderLookUp lookUp)
{
    s_LookUp = lookUp;
}

// m_Previous must take the old holder before the body overwrites it.
CHeldSession::CHeldSession(CSession* session) : m_Session(session), m_Previous(s_SessionHolder)
{
    s_SessionHolder = this;
}

CHeldSession::~CHeldSession()
{
    // A holder installed later by someone else is left in place.
    if (s_SessionHolder == this)
        s_SessionHolder = m_Previous;
}
