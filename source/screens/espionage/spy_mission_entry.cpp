// The intelligence screen's mission rows.

#include "screens/espionage/spy_mission_entry.h"

#include "application/in_game_idler.h"
#include "commands/spy_commands.h"
#include "country/country.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/spy_presence.h"
#include "net/session.h"
#include "screens/espionage/espionage_figures.h"

#include <memory>

CSpyMissionEntry::CSpyMissionEntry(CInGameIdler& shell, int mission, const CCountryTag& country)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Mission(mission),
      m_Country(country), m_Glue(this)
{
    m_Glue.m_OnClick = &CSpyMissionEntry::OnRaisePriority;
    m_Glue.m_OnRightClicked = &CSpyMissionEntry::OnLowerPriority;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, TITLE, CSpyPresence::GetMissionTitle(mission));
    m_Priority = m_Window->FindIcon(PRIORITY);
    if (m_Priority != nullptr)
        m_Priority->AddObserver(&m_Glue);
}

CSpyMissionEntry::~CSpyMissionEntry()
{
    Detach();
}

void CSpyMissionEntry::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CSpyMissionEntry::Detach()
{
    if (m_Priority != nullptr)
        m_Priority->RemoveObserver(&m_Glue);
    m_Priority = nullptr;
}

void CSpyMissionEntry::Update()
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    const CCountry* country = player.GetIndex() != 0 ? player.GetCountry() : nullptr;
    const CSpyPresence* presence = country != nullptr ? country->GetSpyPresence(m_Country.GetIndex()) : nullptr;
    const int priority = presence != nullptr ? presence->GetMissionPriority(m_Mission) : 0;
    if (m_Priority != nullptr)
        m_Priority->SetObjectParameter(espionage::PriorityFrame(priority));
}

void CSpyMissionEntry::OnRaisePriority()
{
    Step(true);
}

void CSpyMissionEntry::OnLowerPriority(CButton*)
{
    Step(false);
}

void CSpyMissionEntry::Step(bool raise)
{
    if (m_Priority == nullptr)
        return;
    const int frame = espionage::StepPriorityButton(*m_Priority, raise);
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(
            std::make_unique<CChangeSpyMission>(m_Shell.GetPlayerTag(), m_Country, m_Mission, frame - 1));
}
