// The province window's covert operation rows.

#include "screens/province_cov_ops_entry.h"

#include "application/in_game_idler.h"
#include "commands/covert_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/spy_presence.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "net/session.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <memory>

namespace
{
// Builds the list of covert operation rows for a province and lets each row send its mission.
// FillCovertOpsList creates a row per visible mission and updates it once; after that, Update
// keeps the button in step with CanSend, and OnSelect posts the command to the session.
// Visibility, the button's state and the tooltip are all worked out for the current player and the
// province id fixed when the row was made, so another province needs a refilled list. As the glue
// observes the button, DetachButton must run before the row or its window goes.
constexpr char COST_COLOUR_CODE = '\xA7';

// The player as the scope's country and from-country, on the province; its
// random state is its own.
CEventScope MakePlayerScope(const CInGameIdler& shell, int provinceId)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(shell.GetPlayerTag());
    scope.SetFromCountry(shell.GetPlayerTag());
    scope.SetProvince(provinceId);
    return scope;
}
} // namespace

// Registers the observer last and only if a button was found. Without a window or a button of the
// expected type, m_Button stays null and Update and DetachButton do nothing.
CCovOpsMissionEntry::CCovOpsMissionEntry(CInGameIdler& shell, C3dObjectGroup* parent,
                                         const CCovertOpsMission& mission, int provinceId)
    : CStandardlistboxItem(shell.GetGui(), parent, WINDOW_TYPE), m_Shell(shell), m_Mission(mission),
      m_ProvinceId(provinceId), m_Glue(this)
{
    m_Glue.m_OnClick = &CCovOpsMissionEntry::OnSelect;
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTON));
    if (m_Button != nullptr)
    {
        // The label is a text of its own laid over the button.
        SetElementText(*m_Window, std::string(BUTTON) + "_label", GetLocalisedText(mission.GetName()));
        m_Button->AddObserver(&m_Glue);
    }
}

CCovOpsMissionEntry::~CCovOpsMissionEntry()
{
    DetachButton();
}

// Detaches first, while the button still exists; the base call then takes the window down.
void CCovOpsMissionEntry::DestroyWindow()
{
    DetachButton();
    CStandardlistboxItem::DestroyWindow();
}

void CCovOpsMissionEntry::DetachButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    // With the pointer cleared, the destructor's later call finds nothing left to remove.
    m_Button = nullptr;
}

// The empty test comes first, so a mission without a condition is visible without a scope being
// built or the condition evaluated.
bool CCovOpsMissionEntry::IsVisibleFor(const CCovertOpsMission& mission, const CInGameIdler& shell, int provinceId)
{
    return mission.GetIsValid().IsEmpty() || mission.GetIsValid().IsTrue(MakePlayerScope(shell, provinceId));
}

// Visibility is tested again here, since the condition may have stopped holding after the list was
// filled; the row then stays but its button is disabled.
bool CCovOpsMissionEntry::CanSend() const
{
    return m_ProvinceId != 0 && IsVisibleFor(m_Mission, m_Shell, m_ProvinceId) &&
           m_Mission.CanSend(m_Shell.GetPlayerTag(), m_ProvinceId);
}

void CCovOpsMissionEntry::Update()
{
    if (m_Button == nullptr)
        return;
    if (CanSend())
    {
        if (m_Button->IsDisabled())
            m_Button->Enable();
    }
    else if (!m_Button->IsDisabled())
        m_Button->Disable();
}

void CCovOpsMissionEntry::OnSelect()
{
    CSession* session = m_Shell.GetSession();
    if (session == nullptr || m_ProvinceId == 0)
        return;
    session->PostCommand(std::make_unique<CSendCovertOpsMission>(m_Shell.GetPlayerTag(), m_ProvinceId, &m_Mission));
}

int CCovOpsMissionEntry::GetPlayerPoints() const
{
    const CProvince* province = FindGameStateProvince(m_ProvinceId);
    const CCountry* player = FindTagCountry(m_Shell.GetPlayerTag());
    if (province == nullptr || player == nullptr || !province->GetController().IsValid())
        return 0;
    // Points belong to the player's presence in the controlling country, not in the province, so
    // provinces under the same controller give the same number. They are stored in thousandths:
    // 4900 counts as 4.
    const CSpyPresence* presence = player->GetSpyPresence(province->GetController().GetIndex());
    return presence != nullptr ? static_cast<int>(presence->GetCovertPoints().GetRaw() / 1000) : 0;
}

STooltip CCovOpsMissionEntry::GetTooltip() const
{
    STooltip tooltip;
    tooltip.m_Texts[0] = GetLocalisedText(m_Mission.GetName() + "_desc");
    // A reference, so each part below is appended to the second text, while the first holds only
    // the description.
    std::string& text = tooltip.m_Texts[1];
    const int points = GetPlayerPoints();
    const int cost = m_Mission.GetCost();
    // Having exactly the cost is enough: 5 points against a cost of 5 shows the plain cost line, 4
    // points the lacking one.
    if (points < cost)
        text += LocalizeWithTwoParams("COV_OPS_COST_LACKING", "COST", std::to_string(cost), "CURRENT",
                                      std::to_string(points));
    else
        text += GetLocalisedText("COV_OPS_COST") + COST_COLOUR_CODE + "Y" + std::to_string(cost) + COST_COLOUR_CODE +
                "!\n";
    const CEventScope scope = MakePlayerScope(m_Shell, m_ProvinceId);
    // Reads the button's state as Update last left it, so the condition is listed only while the
    // row is disabled.
    if (m_Button != nullptr && m_Button->IsDisabled() && !m_Mission.GetIsSelectable().IsEmpty())
        text += m_Mission.GetIsSelectable().GetListDescription(scope, false, 0) + "\n";
    if (!m_Mission.GetEffect().IsEmpty())
        text += GetLocalisedText("COV_OPS_EXECUTE") + m_Mission.GetEffect().GetListDescription(scope, 0, "", 0) +
                "\n";
    return tooltip;
}

void FillCovertOpsList(CInGameIdler& shell, CListBox& list, const CProvince* province)
{
    // Runs before the province is checked, so a null province or id 0 leaves an empty list.
    list.DeleteAllRows();
    if (province != nullptr && province->GetProvinceID() != 0 && CCovertOpsMissionDataBase::HasInstance())
    {
        const int provinceId = province->GetProvinceID();
        for (const CCovertOpsMission* mission : CCovertOpsMissionDataBase::GetInstance().GetEntries())
            if (mission != nullptr && CCovOpsMissionEntry::IsVisibleFor(*mission, shell, provinceId))
                list.AddRow(new CCovOpsMissionEntry(shell, shell.GetRootWindow(), *mission, provinceId), false);
    }
    list.Relayout();
    // Sets each button's state now, so new rows are right before their own first Update. The cast
    // passes over rows of other types.
    for (CStandardlistboxItem* row : list.GetOptions())
        if (auto* entry = dynamic_cast<CCovOpsMissionEntry*>(row))
            entry->Update();
}
