// The intelligence screen's country rows.

#include "screens/espionage/espionage_country_item.h"

#include "application/in_game_idler.h"
#include "commands/spy_commands.h"
#include "country/country.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/spy_presence.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "screens/country_list_order.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/espionage_view.h"

#include <memory>
#include <string>

namespace
{
// Shows one country in the intelligence list with the player's spy figures there, and turns clicks
// into a choice of target or a priority command. The spy figures come from the presence that the
// player's country records for the row's country. The check box and the flag both lead to
// OnSelect, while left and right clicks on the priority icon lead to Step. The constructor
// attaches three observer glues, and Detach removes them before the window goes.
const CSpyPresence* PlayerPresenceIn(const CCountryTag& player, const CCountryTag& country)
{
    const CCountry* records = player.GetIndex() != 0 ? player.GetCountry() : nullptr;
    return records != nullptr ? records->GetSpyPresence(country.GetIndex()) : nullptr;
}
} // namespace

CEspionageCountryItem::CEspionageCountryItem(CInGameIdler& shell, const CCountryTag& country, CEspionageView& view)
    : CCountryListRow(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE, country), m_Shell(shell), m_View(view),
      m_BoxGlue(this), m_FlagGlue(this), m_PriorityGlue(this)
{
    m_BoxGlue.m_OnChanged = &CEspionageCountryItem::OnBoxChanged;
    m_FlagGlue.m_OnClick = &CEspionageCountryItem::OnSelect;
    m_PriorityGlue.m_OnClick = &CEspionageCountryItem::OnRaisePriority;
    m_PriorityGlue.m_OnRightClicked = &CEspionageCountryItem::OnLowerPriority;
    if (m_Window == nullptr)
        return;
    if (CCheckBox* box = GetCheckBox())
        box->AddObserver(&m_BoxGlue);
    m_Flag = m_Window->FindIcon(FLAG);
    if (m_Flag != nullptr)
    {
        m_Flag->AddObserver(&m_FlagGlue);
        m_Flag->SetCountryIndex(country.GetIndex());
    }
    SetElementText(*m_Window, NAME, country.GetName());
    m_Priority = m_Window->FindIcon(PRIORITY);
    if (m_Priority != nullptr)
        m_Priority->AddObserver(&m_PriorityGlue);
    ShowFigures(false);
}

CEspionageCountryItem::~CEspionageCountryItem()
{
    Detach();
}

void CEspionageCountryItem::DestroyWindow()
{
    // The glues are members of this row and the observed elements belong to its window, so the
    // link is cut while both still exist.
    Detach();
    CCountryListRow::DestroyWindow();
}

void CEspionageCountryItem::Detach()
{
    if (CCheckBox* box = GetCheckBox())
        box->RemoveObserver(&m_BoxGlue);
    if (m_Flag != nullptr)
        m_Flag->RemoveObserver(&m_FlagGlue);
    if (m_Priority != nullptr)
        m_Priority->RemoveObserver(&m_PriorityGlue);
    m_Flag = nullptr;
    m_Priority = nullptr;
}

// Built, the row shows whole spies; refreshed, the level with its decimals.
void CEspionageCountryItem::ShowFigures(bool exactLevel) const
{
    if (m_Window == nullptr)
        return;
    const CCountryTag player = m_Shell.GetPlayerTag();
    const CSpyPresence* presence = PlayerPresenceIn(player, GetCountry());
    // Without a presence the level, the covert points and the priority all count as 0, so the row
    // still shows figures.
    const int level = presence != nullptr ? presence->GetLevel().GetRaw() : 0;
    const int covert = presence != nullptr ? presence->GetCovertPoints().GetRaw() : 0;
    SetElementText(*m_Window, COVERT, std::to_string(covert / 1000));
    // A raw level of 2500 reads 2 in the whole form; the covert points above are cut in the same
    // way, 1999 reading 1.
    SetElementText(*m_Window, SPY_LEVEL, exactLevel ? FixedToStringTrimmed(level) : std::to_string(level / 1000));
    SetElementText(*m_Window, THREAT, ThousandthsToString(GetThreatTowards(player, GetCountry()), 1));
    if (m_Priority != nullptr)
        m_Priority->SetObjectParameter(espionage::PriorityFrame(presence != nullptr ? presence->GetPriority() : 0));
}

void CEspionageCountryItem::Refresh()
{
    // A row out of sight skips the texts and updates just its priority icon. Its texts stay as
    // last written until a refresh finds it shown.
    if (IsShown())
    {
        ShowFigures(true);
        return;
    }
    const CSpyPresence* presence = PlayerPresenceIn(m_Shell.GetPlayerTag(), GetCountry());
    if (m_Priority != nullptr)
        m_Priority->SetObjectParameter(espionage::PriorityFrame(presence != nullptr ? presence->GetPriority() : 0));
}

void CEspionageCountryItem::OnBoxChanged(CCheckBox*)
{
    OnSelect();
}

void CEspionageCountryItem::OnSelect()
{
    // The row is selected and marked before the view is told of the new target.
    Select();
    MarkChosen();
    m_View.SelectTarget(GetCountry());
}

void CEspionageCountryItem::OnRaisePriority()
{
    Step(true);
}

void CEspionageCountryItem::OnLowerPriority(CButton*)
{
    Step(false);
}

void CEspionageCountryItem::Step(bool raise)
{
    if (m_Priority == nullptr)
        return;
    const int frame = espionage::StepPriorityButton(*m_Priority, raise);
    // The command takes the priority, which is one less than the frame: frame 3 posts priority 2.
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CChangeSpyPriority>(m_Shell.GetPlayerTag(), GetCountry(), frame - 1));
    // The view is given the frame, not the priority, and is told at once, even when there is no
    // session to post to.
    m_View.SyncTargetPriority(GetCountry(), frame);
}
