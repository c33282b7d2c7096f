// The politics screen's rows.

#include "screens/politics/politics_rows.h"

#include "application/in_game_idler.h"
#include "commands/government_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/law.h"
#include "institutions/occupation_policy.h"
#include "net/session.h"
#include "screens/politics/politics_dialogs.h"
#include "screens/politics/politics_elements.h"
#include "screens/politics/politics_figures.h"
#include "screens/politics/politics_view.h"
#include "screens/top_bar_figures.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <memory>

namespace
{

// Builds the list rows and turns a press on a row's button into a call on the view or a posted
// command. The base row finds the button, observes it through its glue and lets go of it before
// the window is destroyed; the derived rows fill in texts, indicators and flags when they are
// built. Policy and law conditions are evaluated in a scope made of the player and, for policies,
// the occupied country. Current entries are recognised by address, since laws and policies are
// shared definitions.
CEventScope ScopeOf(const CCountryTag& country, const CCountryTag& from)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(country);
    scope.SetFromCountry(from);
    return scope;
}

// A button, or an icon, which clicks like one and can show a flag.

void ShowFlag(CButton* button, const CCountryTag& country)
{
    // The cast gives null both for a missing element and for a plain button, and neither gets a
    // flag.
    if (auto* icon = dynamic_cast<CIcon*>(button))
        icon->SetCountryIndex(country.GetIndex());
}


STooltip FirstText(std::string text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(text);
    return tooltip;
}

const COccupationPolicy& PolicyTowards(const CCountry* player, const CCountryTag& target)
{
    // Without a player or a relation the null policy stands in, so callers can read a name or
    // compare addresses without a check.
    const CDiplomacyStatus* status = player != nullptr ? player->GetRelation(target.GetIndex()) : nullptr;
    return status != nullptr ? status->GetOccupationPolicy() : CNullOccupationPolicy::GetInstance();
}
} // namespace

CPoliticsRow::CPoliticsRow(CInGameIdler& shell, CPoliticsView& view, const char* windowType, const char* buttonName)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Shell(shell), m_View(view),
      m_Glue(this)
{
    // The glue calls OnButton, which forwards to the virtual Press, so one binding here serves all
    // the derived rows.
    m_Glue.m_OnClick = &CPoliticsRow::OnButton;
    m_Button = politics::FindClickable(m_Window, buttonName);
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(CPoliticsView::SCOPE);
}

CPoliticsRow::~CPoliticsRow()
{
    Detach();
}

void CPoliticsRow::DestroyWindow()
{
    // The button goes with the window, so the observer has to be removed while the button still
    // exists. Detach clears the pointer, which makes the later call from the destructor do
    // nothing.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CPoliticsRow::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

STooltip CPoliticsRow::GetTooltip(const CGuiObject*) const
{
    return STooltip();
}

void CPoliticsRow::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

void CPoliticsRow::HideIcon(const char* name) const
{
    if (CIcon* icon = m_Window != nullptr ? m_Window->FindIcon(name) : nullptr)
    {
        icon->Hide();
        icon->HideAndFlag();
    }
}

bool CPoliticsRow::IsElement(const CGuiObject* element, const char* name) const
{
    // Rows of one type share their element names, so the name alone would also match an element of
    // a neighbouring row.
    return element != nullptr && ContainsObject(element) && element->GetName() == name;
}

CLawEntry::CLawEntry(CInGameIdler& shell, CPoliticsView& view, const CLaw& law)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "select_button"), m_Law(law)
{
    SetText("which", law.GetName());
    SetText("category", law.GetGroup() != nullptr ? law.GetGroup()->GetName() : std::string());
}

void CLawEntry::Press()
{
    // A law without a group has no chooser to open, and the press does nothing.
    if (m_Law.GetGroup() != nullptr)
        GetView().OpenLawChooser(*m_Law.GetGroup());
}

STooltip CLawEntry::GetTooltip(const CGuiObject* element) const
{
    if (IsElement(element, "which") || IsElement(element, "select_button"))
        return FirstText(m_Law.GetTooltip());
    return STooltip();
}

CPossibleLawEntry::CPossibleLawEntry(CInGameIdler& shell, CPoliticsView& view, const CLaw& law)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "select_button"), m_Law(law)
{
    const CCountry* player = politics::PlayerCountry(shell);
    const std::int64_t cost = player != nullptr ? politics::LawCost(*player, law) : 0;
    const std::int64_t money = player != nullptr ? politics::AvailableMoney(*player) : 0;
    SetText("name", politics::FormatLawCostName(law.GetName(), cost, money));
    SetText("effect", law.GetTooltip());
    const bool current = IsCurrent();
    // The layout carries both indicators and the one that does not apply is hidden. This is
    // settled when the row is built, so showing another current law takes a new row.
    HideIcon(current ? "possible_indicator" : "current_indicator");
    const bool allowed = law.ValidFor(shell.GetPlayerTag());
    // Money equal to the cost is enough. Without a player both amounts are 0, so the money test
    // passes and the law's own validity decides.
    politics::SetButtonEnabled(GetButton(), allowed && money >= cost && !current);
}

bool CPossibleLawEntry::IsCurrent() const
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    // The group's index picks the law the country has in that group, and the address tells whether
    // it is this one.
    return player != nullptr && m_Law.GetGroup() != nullptr && &player->GetLaw(m_Law.GetGroup()->GetIndex()) == &m_Law;
}

void CPossibleLawEntry::Press()
{
    GetView().AskLawChange(m_Law);
}

STooltip CPossibleLawEntry::GetTooltip(const CGuiObject* element) const
{
    if (!IsElement(element, "select_button"))
        return STooltip();
    if (IsCurrent())
        return FirstText(top_bar_figures::RenderText(CLocalisedText("POL_CURRENT_LAW")));
    const CCountry* player = politics::PlayerCountry(GetShell());
    const CEventScope scope = ScopeOf(GetShell().GetPlayerTag(), CCountryTag());
    // Lack of money is named only when the law's conditions hold. If they fail as well, the list
    // of conditions is shown instead, since money alone would not help.
    if (player != nullptr && m_Law.GetAllow().IsTrue(scope) &&
        politics::AvailableMoney(*player) < politics::LawCost(*player, m_Law))
        return FirstText(top_bar_figures::RenderText(CLocalisedText("CANNOT_AFFORD")));
    return FirstText(m_Law.GetAllow().GetListDescription(scope, false, 0));
}

CPolicyEntry::CPolicyEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "select_button"), m_Target(target)
{
    if (CIcon* flag = m_Window != nullptr ? m_Window->FindIcon("country_icon") : nullptr)
        flag->SetCountryIndex(target.GetIndex());
    SetText("country", target.GetName());
    Refresh();
}

void CPolicyEntry::Refresh()
{
    // The policy is looked up again at each call, so a changed policy appears once its command has
    // run.
    SetText("which", PolicyTowards(politics::PlayerCountry(GetShell()), m_Target).GetName());
}

void CPolicyEntry::Press()
{
    GetView().OpenPolicyChooser(m_Target);
}

STooltip CPolicyEntry::GetTooltip(const CGuiObject* element) const
{
    if (!IsElement(element, "which") && !IsElement(element, "select_button"))
        return STooltip();
    const COccupationPolicy& policy = PolicyTowards(politics::PlayerCountry(GetShell()), m_Target);
    STooltip tooltip = FirstText(policy.GetTooltip());
    // The second text is found by key: a policy with the key "x" takes its description from
    // "x_desc".
    tooltip.m_Texts[1] = GetLocalisedText(policy.GetKey() + "_desc");
    return tooltip;
}

CPossiblePolicyEntry::CPossiblePolicyEntry(CInGameIdler& shell, CPoliticsView& view, const COccupationPolicy& policy,
                                           const CCountryTag& target)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "select_button"), m_Policy(policy), m_Target(target)
{
    SetText("name", policy.GetName());
    SetText("effect", policy.GetTooltip());
    const bool current = &PolicyTowards(politics::PlayerCountry(shell), target) == &policy;
    HideIcon(current ? "possible_indicator" : "current_indicator");
    // Here the target is the scope's from country, so a condition can look at both sides. Being
    // the current policy changes the indicator but does not disable the button.
    politics::SetButtonEnabled(GetButton(), policy.GetAllow().IsTrue(ScopeOf(shell.GetPlayerTag(), target)));
}

void CPossiblePolicyEntry::Press()
{
    // The command carries a pointer to the policy, which must therefore be a lasting definition.
    // The chooser closes even when there is no session to post to.
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(
            std::make_unique<CChangeOccupationPolicyCommand>(GetShell().GetPlayerTag(), m_Target, &m_Policy));
    GetView().ClosePolicyChooser();
}

STooltip CPossiblePolicyEntry::GetTooltip(const CGuiObject* element) const
{
    if (!IsElement(element, "select_button"))
        return STooltip();
    return FirstText(m_Policy.GetAllow().GetListDescription(ScopeOf(GetShell().GetPlayerTag(), m_Target), false, 0));
}

CPuppetEntry::CPuppetEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "vassal_selection_button"), m_Target(target)
{
    SetText("name", target.GetName());
    ShowFlag(GetButton(), target);
    const CCountry* country = target.GetCountry();
    // A tag without a country gives an empty list, and the text is then the label alone.
    SetText("provinces", politics::PuppetProvinceText(
                             country != nullptr ? politics::PuppetProvinces(*country, shell.GetPlayerTag())
                                                : std::vector<const CProvince*>()));
}

void CPuppetEntry::Press()
{
    GetView().AskPuppetCreation(m_Target);
}

CLiberateEntry::CLiberateEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target)
    : CPoliticsRow(shell, view, WINDOW_TYPE, "selection_button"), m_Target(target)
{
    SetText("name", target.GetName());
    ShowFlag(GetButton(), target);
}

void CLiberateEntry::Press()
{
    // Nothing is posted here; the view opens a confirmation first.
    GetView().AskLiberation(m_Target);
}
