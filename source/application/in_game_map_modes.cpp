// The in-game shell's side of the map modes: its operations hand over to its
// CMapModeSwitch, and the frame's refresh step passes on the frame's province
// refresh requests.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "input/keyboard.h"
#include "input/window_message.h"

int CInGameIdler::GetMapMode() const
{
    return m_MapModes->GetMode();
}

void CInGameIdler::RunMapModeHandler(int mode)
{
    m_MapModes->RunHandler(mode);
}

void CInGameIdler::SetMapMode(int mode)
{
    m_MapModes->SetMapMode(mode);
}

void CInGameIdler::PushMapMode()
{
    m_MapModes->PushMapMode();
}

void CInGameIdler::PopMapMode()
{
    m_MapModes->PopMapMode();
}

void CInGameIdler::SetTargetObject(const CReferenceObject* object)
{
    m_MapModes->SetTargetObject(object);
}

CReferenceObject* CInGameIdler::GetTargetObject() const
{
    return m_MapModes->GetTargetObject();
}

void CInGameIdler::SetMapModeFifteen()
{
    m_MapModes->SetMapModeFifteen();
}

void CInGameIdler::SetMapModeForObject(const CUnit* unit)
{
    m_MapModes->SetMapModeForObject(unit);
}

void CInGameIdler::SetMapModeForSelection(bool on)
{
    m_MapModes->SetMapModeForSelection(on);
}

void CInGameIdler::MarkTheatreEditingStartedByAlt()
{
    m_MapModes->MarkStartedByAlt();
}

void CInGameIdler::AddTheatreProvince(int provinceId)
{
    m_MapModes->AddTheatreProvince(provinceId);
}

void CInGameIdler::RefreshTheatreMapMode()
{
    m_MapModes->RefreshTheatreMapMode();
}

void CInGameIdler::RequestMapModeRefresh(int mode)
{
    m_MapModes->RequestRefresh(mode);
}

// The flags and the queue are emptied once a step has used them.
void CInGameIdler::RefreshMapModes()
{
    const std::uint32_t flags = GetRefreshFlags();
    m_MapModes->RefreshMapModes(flags, GetRefreshQueue());
    if (flags != 0)
        ClearProvinceRefreshes();
}

CWindow* CInGameIdler::FindMapModeButtonWindow() const
{
    return m_Screen != nullptr ? m_Screen->GetMenuBar() : nullptr;
}

bool CInGameIdler::IsAltKeyDown() const
{
    const CKeyboard* keyboard = GetKeyboard();
    return keyboard != nullptr && keyboard->IsDown(VK_MENU);
}
