// The intelligence screen's target and home: the target's header, spy
// count and coup button, the mission lists, the two overall priorities and
// the figures of the player's spies at home.

#include "screens/espionage/espionage_view.h"

#include "application/in_game_idler.h"
#include "commands/covert_commands.h"
#include "commands/spy_commands.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/spy_presence.h"
#include "net/session.h"
#include "rules/modifier_key.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/spy_mission_entry.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

using espionage::CountryOf;

namespace
{
// Shows the chosen target and the player's own country, and posts the player's orders about them
// as commands. ShowTarget fills the whole panel for a new target: UpdateSpyBar does the count,
// missions and estimates, then the production section follows. The spy count, priority and covert
// points are read from the player's presence in the country concerned, and a missing presence
// counts as zero. Both countries share the code for missions and overall priority, which is told
// the window and the control by name.
constexpr int SPY_BAR_LAST_FRAME = 11;

const CSpyPresence* PresenceIn(const CCountry* owner, const CCountryTag& country)
{
    return owner != nullptr ? owner->GetSpyPresence(country.GetIndex()) : nullptr;
}

void SetInfoText(const CWindow* window, const char* name, const std::string& text)
{
    if (window != nullptr)
        SetElementText(*window, name, text);
}
} // namespace

// Counts whole spies only: a raw level of 5900 gives 5. UpdateSpyBar keeps this number in
// m_ShownSpyCount, so both speak of the same rounded count.
int CEspionageView::CurrentSpyCount() const
{
    const CSpyPresence* presence = PresenceIn(CountryOf(GetShell().GetPlayerTag()), m_Target);
    return presence != nullptr ? presence->GetLevel().GetRaw() / 1000 : 0;
}

void CEspionageView::ShowTarget()
{
    CWindow* info = GetTargetInfo();
    if (info == nullptr)
        return;
    // Index 0 means no target is chosen; the panel is hidden and its old contents are left alone.
    if (m_Target.GetIndex() == 0)
    {
        info->Hide();
        return;
    }
    if (IsOpen())
        info->Show();
    if (CIcon* flag = info->FindIcon("country_flag"))
        flag->SetCountryIndex(m_Target.GetIndex());
    SetInfoText(info, "label_nation", m_Target.GetName());
    if (CIcon* symbol = info->FindIcon("faction_symbol_icon"))
    {
        const CCountry* target = CountryOf(m_Target);
        if (target == nullptr || !target->GetFaction().IsValid())
            symbol->HideAndFlag();
        else
        {
            // An earlier target without a faction may have left the symbol hidden and flagged, so
            // the flag is cleared before the new emblem is set.
            symbol->ClearHiddenFlag();
            symbol->SetObjectParameter(target->GetFaction().GetIcon());
        }
    }
    UpdateSpyBar();
    // A newly shown target starts with its constructions, even if the cabinet was open for the
    // last one, as this call also resets m_ShowingMinisters.
    ShowProductionSection();
}

// The count, its strength, the priority, the missions, then the estimates.
void CEspionageView::UpdateSpyBar()
{
    CWindow* info = GetTargetInfo();
    const int spies = CurrentSpyCount();
    m_ShownSpyCount = spies;
    const CSpyPresence* presence = PresenceIn(CountryOf(GetShell().GetPlayerTag()), m_Target);
    // The number shown comes from the level, its colour from the effective level, so equal counts
    // can differ in colour.
    const int effective = presence != nullptr ? presence->GetEffectiveLevel().GetRaw() : 0;
    SetInfoText(info, "value_active_spies",
                espionage::SpyCountColour(effective) + std::to_string(spies) + espionage::WHITE);
    // Frames start at 1, so the count is moved up by one: no spies give frame 1, 5 give frame 6,
    // and 10 or more stay at frame 11.
    if (CIcon* bar = info != nullptr ? info->FindIcon("spy_bar") : nullptr)
        bar->SetObjectParameter(std::clamp(spies + 1, 1, SPY_BAR_LAST_FRAME));
    if (CIcon* priority = FindIconIn(TARGET_INFO, TARGET_PRIORITY))
        priority->SetObjectParameter(espionage::PriorityFrame(presence != nullptr ? presence->GetPriority() : 0));
    BuildMissions(TARGET_INFO, TARGET_MISSIONS, m_Target);
    ShowTargetFigures();
}

// The button's own disabled state, apart from the lock of the automation.
void CEspionageView::UpdateCoupButton() const
{
    CWindow* info = GetTargetInfo();
    const CCountry* player = CountryOf(GetShell().GetPlayerTag());
    const CCountry* target = CountryOf(m_Target);
    if (info == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(info->FindButton(COUP_BUTTON)))
    {
        const bool possible = player != nullptr && target != nullptr && espionage::CanAttemptCoup(*player, *target);
        // The button is touched only when its state has to change, so repeated calls with the same
        // answer do nothing to it.
        if (possible && button->IsDisabled())
            button->Enable();
        else if (!possible && !button->IsDisabled())
            button->Disable();
    }
    // The points are shown whether or not a coup is possible, with the fraction dropped: 7400
    // reads as 7.
    const CSpyPresence* presence = PresenceIn(player, m_Target);
    const int points = presence != nullptr ? presence->GetCovertPoints().GetRaw() : 0;
    SetInfoText(info, "covert_ops_value", std::to_string(points / 1000));
}

void CEspionageView::OnAttemptCoup()
{
    CSession* session = GetShell().GetSession();
    if (session == nullptr || m_Target.GetIndex() == 0)
        return;
    session->PostCommand(std::make_unique<CPerformCoupCommand>(m_Target, GetShell().GetPlayerTag()));
}

// Builds the list from nothing, one row for each mission that GetListedMissions gives for this
// country and player. Each row is brought up to date before it joins the list, and the layout is
// done once at the end.
void CEspionageView::BuildMissions(const char* info, const char* list, const CCountryTag& country)
{
    CListBox* missions = FindListIn(info, list);
    if (missions == nullptr)
        return;
    missions->DeleteAllRows();
    for (int mission : espionage::GetListedMissions(country, GetShell().GetPlayerTag()))
    {
        auto* row = new CSpyMissionEntry(GetShell(), mission, country);
        row->Update();
        missions->AddRow(row, false);
        if (CWindow* window = row->GetWindow())
            window->SetTooltipScope(SCOPE);
    }
    missions->Relayout();
}

// Updates the rows in place while they belong to the country, and builds the list again only when
// it is empty or holds a row of another country or kind.
void CEspionageView::RefreshMissions(const char* info, const char* list, const CCountryTag& country)
{
    CListBox* missions = FindListIn(info, list);
    if (missions == nullptr)
        return;
    if (missions->GetOptions().empty())
    {
        BuildMissions(info, list, country);
        return;
    }
    for (CStandardlistboxItem* row : missions->GetOptions())
    {
        auto* entry = dynamic_cast<CSpyMissionEntry*>(row);
        if (entry == nullptr || entry->GetCountry().GetIndex() != country.GetIndex())
        {
            BuildMissions(info, list, country);
            // The return is needed: BuildMissions has just deleted the rows this loop is walking
            // through, so going on would use rows that no longer exist.
            return;
        }
        entry->Update();
    }
}

void CEspionageView::StepOverallPriority(const char* info, const char* button, bool raise)
{
    CIcon* priority = FindIconIn(info, button);
    if (priority == nullptr)
        return;
    // The button steps at once and the command follows with the frame it reached. Frames count
    // from 1 and priorities from 0, so frame 3 posts priority 2.
    const int frame = espionage::StepPriorityButton(*priority, raise);
    const CCountryTag player = GetShell().GetPlayerTag();
    // Compared as a string_view so that the text decides, not the address of the literal. The home
    // window stands for the player's own country, any other for the target.
    const CCountryTag target = std::string_view(info) == OWN_INFO ? player : m_Target;
    CSession* session = GetShell().GetSession();
    if (session != nullptr && target.GetIndex() != 0)
        session->PostCommand(std::make_unique<CChangeSpyPriority>(player, target, frame - 1));
}

// The chosen section's button shows frame 2, the other frame 1.
void CEspionageView::ShowSection(bool production) const
{
    if (CIcon* button = FindIconIn(SECTIONS, "button_viewproduction"))
        button->SetObjectParameter(production ? 2 : 1);
    if (CIcon* button = FindIconIn(SECTIONS, "button_viewministers"))
        button->SetObjectParameter(production ? 1 : 2);
}

void CEspionageView::ShowOwnCountry() const
{
    CWindow* own = GetOwnInfo();
    if (own == nullptr)
        return;
    const CCountryTag player = GetShell().GetPlayerTag();
    if (CIcon* flag = own->FindIcon("country_flag"))
        flag->SetCountryIndex(player.GetIndex());
    SetInfoText(own, "label_nation", player.GetIndex() != 0 ? player.GetName() : std::string());
}

void CEspionageView::UpdateHomeFigures()
{
    CWindow* own = GetOwnInfo();
    const CCountryTag playerTag = GetShell().GetPlayerTag();
    const CCountry* player = CountryOf(playerTag);
    if (own == nullptr || player == nullptr)
        return;
    // The player's spies at home are a presence like any other, found under the player's own
    // index. It may be missing, and the count and priority below then fall back to 0.
    const CSpyPresence* home = PresenceIn(player, playerTag);
    SetInfoText(own, "value_free_spies", std::to_string(player->GetSpies().GetRaw() / 1000));
    SetInfoText(own, "value_active_spies", std::to_string(home != nullptr ? home->GetLevel().GetRaw() / 1000 : 0));
    SetInfoText(own, "value_partisan_efficiency",
            espionage::PartisanEfficiencyText(
                player->GetCumulativeModifier().GetValue(MODIFIER_PARTISAN_EFFICIENCY).GetRaw()));
    SetInfoText(own, "value_spies_caught", std::to_string(player->GetSpiesCaught()));
    // Raw thousandths become units before the text is made: 45000 is shown as 45.
    SetInfoText(own, "value_our_neutrality",
            FloatToString(static_cast<float>(player->GetEffectiveNeutrality().GetRaw()) / 1000.0f, 0));
    SetInfoText(own, "value_active_foreign_spies", std::to_string(espionage::CountSpiesAbroad(*player)));
    if (CIcon* priority = own->FindIcon(OWN_PRIORITY))
        priority->SetObjectParameter(espionage::PriorityFrame(home != nullptr ? home->GetPriority() : 0));
    // Refreshed and not rebuilt, so the home mission rows normally stay in place while their
    // contents are brought up to date.
    RefreshMissions(OWN_INFO, OWN_MISSIONS, playerTag);
    if (CIcon* indicator = own->FindIcon("foreign_spy_actions_indicator"))
    {
        // The indicator is shown only while the screen is open; on a closed screen it is hidden
        // even if the player's country calls for it.
        if (espionage::IsForeignSpyIndicatorShown(*player) && IsOpen())
            indicator->Show();
        else
            indicator->Hide();
    }
}
