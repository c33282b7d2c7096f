// The diplomacy screen in the staged setup's diplomacy stage: the sliders
// of the player's neutrality and of its leaning towards each faction, the
// button that leaves or rejoins its faction, and the countries' intents the
// faction panel shows. Every change is a staged setup command.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "net/session.h"
#include "platform/clock.h"
#include "screens/stagedsetup/staged_setup_cost_text.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "screens/stagedsetup/staged_setup_layout.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
CStagedSetupManager& Manager()
{
    return CStagedSetupManager::GetInstance();
}

// The local player's entry while the mode runs; null otherwise.
CCgmDiplomacyEntry* FindPlayerEntry()
{
    // Testing the mode here lets callers make one null test that covers both a stage that is not
    // running and a country without an entry. They all answer a null by doing nothing or by
    // building nothing.
    if (!Manager().IsActive())
        return nullptr;
    return Manager().GetDiplomacyEntry(CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry());
}

// The points the country's template asks for leaving its faction.
int LeaveCost(const CCountryTag& tag)
{
    // A country without a template leaves for nothing: the cost is 0, so CanAffordLeaving accepts
    // it as long as the remaining points are not negative.
    const CCGMTemplate* setup = Manager().GetTemplate(tag.ToString());
    return setup != nullptr ? setup->GetDiplomacy().m_FactionLeaveCost : 0;
}

// The exact amount is enough: with a cost of 5, 5 remaining points pass and 4 do not. The button's
// state and the colouring of the cost in its tooltip both go through this test, so the two agree.
bool CanAffordLeaving(const CCountryTag& tag)
{
    return Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DIPLOMACY) >= LeaveCost(tag);
}

// Why the country cannot leave its faction: the keys of no faction and of
// the leader come unlocalised, the puppet's text ready.
std::string LeaveBlockedText(const CCountry& country)
{
    const std::string reason = country.GetLeaveFactionTooltip();
    // A valid faction led by someone else leaves the puppet's case, whose reason must not be
    // looked up again as a key.
    const bool held = country.GetFaction().IsValid() && !country.IsFactionLeader();
    return held ? reason : GetLocalisedText(reason);
}

STooltip MainTooltip(const std::string& key)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = GetLocalisedText(key);
    return tooltip;
}

// Touches the button only when its state really changes, since the refresh runs this again and
// again. IsDisabled() differing from enabled means the state already fits: with enabled true and
// IsDisabled() false the button is on, and nothing is done.
void SetButtonEnabled(CButton& button, bool enabled)
{
    if (button.IsDisabled() != enabled)
        return;
    if (enabled)
        button.Enable();
    else
        button.Disable();
}
} // namespace

SGuiPoint CDiplomacyView::GetStagedBase(int screenWidth, int screenHeight)
{
    return GetStagedLayoutBase(screenWidth, screenHeight);
}

void CDiplomacyView::BuildStagedSetupControls()
{
    // Clears an earlier build first. Without this a second call would append another set of
    // faction sliders and lose the pointer to the old button while m_LeaveGlue still observes it.
    DestroyStagedSetupControls();
    const CCgmDiplomacyEntry* entry = FindPlayerEntry();
    if (entry != nullptr)
    {
        const SGuiPoint base = GetStagedLayoutBase(GetShell().GetGraphics());
        // The saved neutrality is both the starting value and the value the slider resets to. The
        // refresh at the end then replaces the shown value with the country's current one.
        m_NeutralitySlider = CreateStagedSetupSlider(GetLocalisedText("neutrality"), entry->m_SavedNeutrality.GetRaw(),
                                                     true, "cgm_position_neutrality", base);
        // One slider for each faction that is not null, in the order of the game state's list.
        // RefreshStagedSetupControls pairs sliders and factions by this order alone, so a change
        // to the order or to the null test must be made in both places.
        for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
            if (faction != nullptr)
                m_FactionSliders.push_back(CreateStagedSetupSlider(GetLocalisedText(faction->GetTag()), 0, false,
                                                                   "cgm_position_" + faction->GetTag(), base));
        // The button is optional: without an interface or without its type the sliders still work,
        // and m_LeaveButton stays null, which the other methods test for.
        if (CGui* gui = GetShell().GetGui(); gui != nullptr && gui->FindType(LEAVE_BUTTON_TYPE) != nullptr)
            if (CLabelledButton* button = gui->CreateTypeButton(LEAVE_BUTTON_TYPE))
            {
                button->AddObserver(&m_LeaveGlue);
                // The type's own position is an offset from the staged layout's base, so the two
                // are added: a base of 100 and an offset of 20 put the button at 120.
                const SGuiPoint own = button->GetLayoutPosition();
                button->SetLayoutPosition(
                    {static_cast<std::int16_t>(base.m_X + own.m_X), static_cast<std::int16_t>(base.m_Y + own.m_Y)});
                button->Show();
                m_LeaveButton = button;
            }
    }
    // Starts clean, so that nothing flagged while the sliders were being built posts an alignment
    // command on the next update.
    m_FactionSliderMoved = false;
    // The new controls have no ranges, enabled states or button label yet; the refresh fills them
    // in.
    RefreshStagedSetupControls();
}

// Builds one slider, shown and placed, and hands its ownership to the caller. A resettable slider
// is the neutrality one and posts its own commands; the others merely report that they moved,
// because an alignment depends on all of them together.
std::unique_ptr<CCgmDiploSlider> CDiplomacyView::CreateStagedSetupSlider(const std::string& label, int value,
                                                                         bool resettable, const std::string& position,
                                                                         SGuiPoint base)
{
    auto slider = std::make_unique<CCgmDiploSlider>(GetShell(), m_SliderClocks ? m_SliderClocks() : nullptr);
    slider->SetTitle(label);
    // The starting value is set before a handler is attached, so it cannot come back as a change
    // made by the player and post a command.
    slider->SetValue(value, true);
    slider->SetResetValue(value);
    if (resettable)
    {
        // The handlers capture the view itself. This holds because the view's own members keep the
        // sliders, so a slider does not outlive the view it calls.
        slider->SetResetHandler([this](CCgmDiploSlider&) { OnNeutralityReset(); });
        slider->SetValueChangedHandler([this](int changed) { OnNeutralityChanged(changed); });
    }
    else
        slider->SetValueChangedHandler([this](int) { OnFactionSliderChanged(); });
    slider->SetPollingInterval(STAGED_POLLING_INTERVAL);
    slider->BringToFront();
    slider->Show();
    const CGui* gui = GetShell().GetGui();
    // The position type is looked up by name. The cast passes a null result through, and with no
    // such type, or no window, the slider is left where its own layout put it.
    const auto* place = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(position)) : nullptr;
    if (slider->GetWindow() != nullptr && place != nullptr)
        slider->GetWindow()->SetPosition({static_cast<std::int16_t>(base.m_X + place->GetPosition().m_X),
                                          static_cast<std::int16_t>(base.m_Y + place->GetPosition().m_Y)});
    return slider;
}

// Brings the controls in line with the game state: ranges, the neutrality value, what is enabled
// and the button's label. It may be called at any time, as it does nothing without an entry or a
// country and tests each control before using it.
void CDiplomacyView::RefreshStagedSetupControls()
{
    CCgmDiplomacyEntry* entry = FindPlayerEntry();
    const CCountry* country = entry != nullptr ? entry->m_Tag.GetCountry() : nullptr;
    if (country == nullptr)
        return;
    // Comes before the affordability test below, which reads the points remaining in this stage.
    Manager().UpdateDiplomacyPoints();
    const bool confirmed = Manager().HasLocalPlayerConfirmed();
    if (m_NeutralitySlider != nullptr)
    {
        // The range is set first, so that the value which follows is placed within the current
        // limits. That value comes from the country and not from the slider, so the slider shows
        // what the commands run so far have made of it.
        m_NeutralitySlider->SetRange(entry->m_NeutralityLow.GetRaw(), entry->m_NeutralityHigh.GetRaw());
        m_NeutralitySlider->SetValue(country->GetNeutrality().GetRaw(), true);
        if (confirmed)
            m_NeutralitySlider->Disable();
        else
            m_NeutralitySlider->Enable();
    }
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    const auto valid = static_cast<std::size_t>(
        std::count_if(factions.begin(), factions.end(), [](const CFaction* faction) { return faction != nullptr; }));
    // Sliders are matched to factions by position, so the counts have to agree. If the faction
    // list has changed since the build, the sliders are left as they are, and the index cannot run
    // past their end.
    if (m_FactionSliders.size() == valid)
    {
        // A member that stays cannot lean towards another faction.
        const bool staysInFaction = country->GetFaction().IsValid() && !entry->m_Leave;
        std::size_t index = 0;
        for (const CFaction* faction : factions)
        {
            if (faction == nullptr)
                continue;
            // The index advances only for factions that are not null. With the list A, null, B the
            // first slider belongs to A and the second to B.
            CCgmDiploSlider& slider = *m_FactionSliders[index++];
            const auto [low, high] = Manager().GetFactionRange(*entry, *faction);
            slider.SetRange(low.GetRaw(), high.GetRaw());
            if (staysInFaction || confirmed)
                slider.Disable();
            else
                slider.Enable();
        }
    }
    if (m_LeaveButton != nullptr)
    {
        // Points are asked for leaving, not for rejoining. With a cost of 5 and 3 points remaining
        // the button is off for a member that stays, but one already marked as leaving can still
        // take it back.
        const bool affordable = entry->m_Leave || CanAffordLeaving(entry->m_Tag);
        SetButtonEnabled(*m_LeaveButton, country->CanLeaveFaction() && !confirmed && affordable);
        // The label names what the next press will do, so it is the opposite of the present flag.
        if (auto* labelled = dynamic_cast<CLabelledButton*>(m_LeaveButton))
            labelled->SetLabel(GetLocalisedText(entry->m_Leave ? "REJOIN_FACTION" : "LEAVE_FACTION"), nullptr);
    }
    RefreshStatusPanel();
}

// Runs the sliders, turns their movement into at most one alignment command a pass, and keeps the
// staged background visible exactly while the mode runs.
void CDiplomacyView::UpdateStagedSetupControls()
{
    CIcon* background = GetWindow() != nullptr ? GetWindow()->FindIcon(STAGED_BACKGROUND) : nullptr;
    if (!Manager().IsActive())
    {
        if (background != nullptr && background->IsVisible())
            background->Hide();
        return;
    }
    // The sliders run before the flag is read, so a movement they report here can be sent in this
    // same pass.
    if (m_NeutralitySlider != nullptr)
        m_NeutralitySlider->Update();
    for (const std::unique_ptr<CCgmDiploSlider>& slider : m_FactionSliders)
        slider->Update();
    if (m_FactionSliderMoved)
    {
        // Cleared before the command is made, so each movement is handled once. It is cleared even
        // when the entry or the session is missing, in which case the movement is dropped.
        m_FactionSliderMoved = false;
        std::vector<CFixedPoint> weights;
        // Each slider gives one weight, in slider order. The bar's thousandths are divided by 100
        // as whole numbers, so 5000 gives a raw 50 and 5099 gives 50 too. A slider without a bar
        // counts as 0 rather than being skipped, which would shift the weights after it.
        for (const std::unique_ptr<CCgmDiploSlider>& slider : m_FactionSliders)
            weights.push_back(CFixedPoint::FromRaw(slider->GetBar() != nullptr ? slider->GetBar()->GetValueThousandths() / 100
                                                                                : 0));
        CCgmDiplomacyEntry* entry = FindPlayerEntry();
        CSession* session = GetShell().GetSession();
        if (entry != nullptr && session != nullptr)
        {
            const auto [x, y] = Manager().ComputeAlignmentPosition(*entry, weights);
            session->PostCommand(std::make_unique<CCgmAlignmentChangeCommand>(entry->m_Tag, x, y));
        }
    }
    if (background != nullptr && !background->IsVisible())
        background->Show();
}

// Can be called when nothing was built, or twice in a row: each control is tested first and its
// pointer or list is emptied afterwards.
void CDiplomacyView::DestroyStagedSetupControls()
{
    if (m_NeutralitySlider != nullptr)
        m_NeutralitySlider->Hide();
    m_NeutralitySlider.reset();
    for (const std::unique_ptr<CCgmDiploSlider>& slider : m_FactionSliders)
        slider->Hide();
    m_FactionSliders.clear();
    m_FactionSliderMoved = false;
    if (m_LeaveButton != nullptr)
    {
        // The observer goes first, so that the button cannot call back into the view while it is
        // being taken down. The pointer is then cleared, because the refresh and the tooltips take
        // a pointer that is not null for a live button.
        m_LeaveButton->RemoveObserver(&m_LeaveGlue);
        m_LeaveButton->Hide();
        m_LeaveButton->Kill();
        m_LeaveButton = nullptr;
    }
}

void CDiplomacyView::ResetFactionSliders()
{
    for (const std::unique_ptr<CCgmDiploSlider>& slider : m_FactionSliders)
        slider->SetValue(0, false);
}

// Posts the entry's saved neutrality and does not read the slider, so the result does not depend
// on where the bar stands.
void CDiplomacyView::OnNeutralityReset()
{
    const CCgmDiplomacyEntry* entry = FindPlayerEntry();
    CSession* session = GetShell().GetSession();
    if (entry != nullptr && session != nullptr)
        session->PostCommand(std::make_unique<CCgmNeutralityChangeCommand>(entry->m_Tag, entry->m_SavedNeutrality));
}

// The value is in the same raw units that the refresh takes from the entry's limits, so FromRaw
// restores it without scaling. A raw 7500 is 7.5.
void CDiplomacyView::OnNeutralityChanged(int value)
{
    const CCgmDiplomacyEntry* entry = FindPlayerEntry();
    CSession* session = GetShell().GetSession();
    if (entry != nullptr && session != nullptr)
        session->PostCommand(std::make_unique<CCgmNeutralityChangeCommand>(entry->m_Tag, CFixedPoint::FromRaw(value)));
}

// Each press posts the opposite of the flag as it stands: two presses before
// the first has run post the same flag twice, and every machine refuses the
// second.
void CDiplomacyView::OnLeaveFactionPressed()
{
    const CCgmDiplomacyEntry* entry = FindPlayerEntry();
    CSession* session = GetShell().GetSession();
    if (entry == nullptr || session == nullptr)
        return;
    session->PostCommand(std::make_unique<CCgmLeaveFactionCommand>(entry->m_Tag, !entry->m_Leave));
    // The leanings go back to 0 at once, for leaving and for rejoining alike, without waiting for
    // the posted command to run.
    ResetFactionSliders();
}

// Searches the pending members of each faction and returns the first faction that lists the
// country, or null if none does or the mode is not running. Countries are compared by index.
const CFaction* CDiplomacyView::GetStagedFactionIntent(const CCountryTag& tag) const
{
    if (!Manager().IsActive())
        return nullptr;
    for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
    {
        if (faction == nullptr || !faction->IsValid())
            continue;
        const std::vector<CCountryTag>& pending = Manager().GetPendingMembers(*faction);
        if (std::any_of(pending.begin(), pending.end(),
                        [&tag](const CCountryTag& member) { return member.GetIndex() == tag.GetIndex(); }))
            return faction;
    }
    return nullptr;
}

bool CDiplomacyView::IsLeavingFactionInStage(const CCountryTag& tag) const
{
    if (!Manager().IsActive())
        return false;
    // A human country decides for itself; any other follows its overlord, provided that one is
    // human. An unplayed puppet of a player who has chosen to leave counts as leaving, while an
    // unplayed country without an overlord does not. Only one step is taken upwards: an overlord
    // that is itself an unplayed puppet ends the search.
    CCountryTag decider = tag;
    if (!Manager().IsHumanCountry(decider))
    {
        const CCountry* country = tag.GetCountry();
        decider = country != nullptr ? country->GetOverlord() : CCountryTag();
        if (!decider.IsValid() || !Manager().IsHumanCountry(decider))
            return false;
    }
    const CCgmDiplomacyEntry* entry = Manager().GetDiplomacyEntry(decider);
    return entry != nullptr && entry->m_Leave;
}

// The staged controls explain themselves while the mode runs; without an
// entry the player's country counts as staying in its faction.
STooltip CDiplomacyView::GetStagedTooltip(const CGuiObject& element) const
{
    const CCountryTag& tag = GetShell().GetPlayerTag();
    const CCountry* country = tag.GetCountry();
    if (!Manager().IsActive() || country == nullptr)
        return STooltip();
    const CCgmDiplomacyEntry* entry = Manager().GetDiplomacyEntry(tag);
    const bool leaving = entry != nullptr && entry->m_Leave;
    if (m_NeutralitySlider != nullptr && m_NeutralitySlider->OwnsElement(&element))
        return MainTooltip("CGM_TOOLTIP_NEUTRALITY");
    if (m_LeaveButton != nullptr && m_LeaveButton == &element)
    {
        STooltip tooltip;
        // The reason that blocks leaving comes before the other two texts, since neither a rejoin
        // nor a cost means anything while the button cannot be used.
        if (!country->CanLeaveFaction())
            tooltip.m_Texts[0] = LeaveBlockedText(*country);
        else if (leaving)
            tooltip = MainTooltip("CGM_TOOLTIP_REJOIN_FACTION");
        else
        {
            tooltip = MainTooltip("CGM_TOOLTIP_LEAVE_FACTION");
            // The cost is the tooltip's second text and appears for leaving alone, since rejoining
            // asks for no points.
            tooltip.m_Texts[1] = FormatStagedCostText(std::to_string(LeaveCost(tag)), CanAffordLeaving(tag));
        }
        return tooltip;
    }
    // The condition mirrors the one by which the refresh disables these sliders, so a member that
    // stays is told why it cannot move them.
    for (const std::unique_ptr<CCgmDiploSlider>& slider : m_FactionSliders)
        if (slider->OwnsElement(&element))
            return MainTooltip(country->GetFaction().IsValid() && !leaving ? "CGM_TOOLTIP_ALREADY_IN_FACTION"
                                                                           : "CGM_TOOLTIP_FACTION_ALIGN");
    return STooltip();
}
