// The game's idler base and the look-up of the current view.

#include "application/orv_idler.h"

#include "net/session.h"
#include "platform/application.h"

namespace
{
COrvIdler* s_Installed = nullptr;
}

COrvIdler& COrvIdler::GetCurrent()
{
    if (s_Installed != nullptr)
        return *s_Installed;
    if (CApplication* application = CApplication::GetCurrent())
        if (auto* view = dynamic_cast<COrvIdler*>(application->GetCurrentIdler()))
            return *view;
    static COrvIdler nullView;
    return nullView;
}

void COrvIdler::SetCurrent(COrvIdler* view)
{
    s_Installed = view;
}

void COrvIdler::RequestPause(bool, const std::string&)
{
}

void COrvIdler::RequestLagPause()
{
}

void COrvIdler::RequestLowerSpeed()
{
}

void COrvIdler::StartGame()
{
}

void COrvIdler::LobbyStartGame()
{
}

void COrvIdler::SelectScenario(const CScenario&)
{
}

void COrvIdler::SelectBookmark(const CBookmark&)
{
}

void COrvIdler::ClearBookmark()
{
}

void COrvIdler::ReopenLobby()
{
}

void COrvIdler::Autosave(bool)
{
}

void COrvIdler::RefreshTopPanel()
{
}

void COrvIdler::OnHourPassed()
{
}

void COrvIdler::OnDayPassed()
{
}

void COrvIdler::OnMonthPassed()
{
}

void COrvIdler::OnYearPassed()
{
}

void COrvIdler::ShowInfoDialog(const std::string&, const std::string&, const std::string&)
{
}

bool COrvIdler::IsEventWindowOpen(const CEvent&) const
{
    return false;
}

bool COrvIdler::OpenEventWindow(const CEvent&, const CEventScope&)
{
    return false;
}

void COrvIdler::Update(bool)
{
}

void COrvIdler::Init(CMouse*, CKeyboard*)
{
}

void COrvIdler::Enter()
{
}

void COrvIdler::Leave()
{
}

bool COrvIdler::IsMultiplayer() const
{
    const CSession* session = GetSession();
    return session != nullptr && session->IsMultiplayer();
}

bool COrvIdler::IsHostLost() const
{
    const CSession* session = GetSession();
    return session != nullptr && session->WasHostLost();
}
