// The in-game shell's operations that its windows will carry out.

#include "application/in_game_idler.h"

#include "institutions/faction.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "platform/log.h"

void CInGameIdler::AddMessageToLog(std::unique_ptr<CMessage>)
{
}

void CInGameIdler::ShowMapText(CProvince&, const std::string&)
{
}

void CInGameIdler::CenterMapOn(CProvince&)
{
}

void CInGameIdler::RefreshProvinceOnMap(CProvince& province)
{
    RequestProvinceRefresh(province.GetProvinceID(), REFRESH_DISPLAY_STATE);
}

void CInGameIdler::ClearSelection()
{
}

void CInGameIdler::SelectUnit(CUnit&)
{
}

void CInGameIdler::DeselectUnit(CUnit&)
{
}

void CInGameIdler::RefreshDiplomacyView(const CCountryTag&)
{
}

void CInGameIdler::PlayInterfaceSound(const std::string&)
{
}

bool CInGameIdler::GoToMessageSubject(CMessage&)
{
    return true;
}

bool CInGameIdler::GoToMessageProvince(CMessage& message)
{
    if (CProvince* province = message.FindLocation())
        CenterMapOn(*province);
    return true;
}

void CInGameIdler::ToggleCountryScreen(int)
{
}

void CInGameIdler::RelabelProvince(CProvince&)
{
}

void CInGameIdler::RefreshUndergroundMarker(CProvince&)
{
}

void CInGameIdler::RefreshCountryView(bool)
{
}

bool CInGameIdler::ToggleTechnologyScreen(CMessage&)
{
    ToggleCountryScreen(TECHNOLOGY_SCREEN);
    return true;
}

void CInGameIdler::AnnounceVictory(const CFaction& faction, bool partOfMap)
{
    if (!partOfMap)
    {
        if (m_VictoryOffered)
            return;
        m_VictoryOffered = true;
    }
    LOG(LOG_CATEGORY_GAME) << "Victory: faction " << faction.GetTag() << " (" << faction.GetName() << ") won"
                           << (partOfMap ? ", the game ends" : ", the victory dialog is offered") << std::endl;
}
