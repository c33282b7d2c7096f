// The technology screen in the staged setup's technology stage: the four
// buttons that buy a level, sell one, go back to the stage's start level and
// clear everything staged, their tooltips with the cost in points, and the
// research "start" button hidden meanwhile. Every change is a command.

#include "screens/technology/technology_view.h"

#include "application/in_game_idler.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "net/session.h"
#include "screens/stagedsetup/staged_setup_cost_text.h"
#include "screens/stagedsetup/staged_setup_layout.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_elements.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>
#include <string>

namespace
{

// Lets the player edit the shown technology's staged level with four observed buttons, weighing
// research days directly against remaining points, one for one. CreateStagedButtons makes the
// buttons hidden while the manager is active, and UpdateStagedButtons then decides which are shown
// and enabled. The click handlers read the level, queue and points from the country and the
// manager, then hand what they decide to PostStaged. The button members are shared by all of this
// and may be null, when the stage is inactive or the interface lacks a type, so their users test
// them first.
CStagedSetupManager& Manager()
{
    return CStagedSetupManager::GetInstance();
}

// The days of the next level at one leadership point, counting the
// progress made; -1 when research makes none.
int NextLevelDays(const CCountry& country, const CTechnology& technology)
{
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    return status.GetDaysToComplete(technology, status.GetLevel(technology) + 1, CFixedPoint(1), false);
}

// A level of no progress is never within the points.
bool IsAffordable(int days)
{
    return days >= 0 && Manager().GetRemainingPoints(CStagedSetupManager::STAGE_TECHNOLOGY) >= days;
}

// Does nothing for a null button or one already in the wanted state, so repeated updates make no
// needless Show or Hide calls.
void SetButtonShown(CButton* button, bool shown)
{
    if (button == nullptr || button->IsVisible() == shown)
        return;
    if (shown)
        button->Show();
    else
        button->Hide();
}

} // namespace

// Calling it again replaces the buttons: the old ones are destroyed first, and with an inactive
// manager the members then stay null.
void CTechnologyView::CreateStagedButtons()
{
    DestroyStagedButtons();
    if (!Manager().IsActive())
        return;
    const SGuiPoint offset = GetStagedLayoutBase(GetShell().GetGraphics());
    m_StagedPlus = CreateStagedButton(STAGED_PLUS_TYPE, m_StagedPlusGlue, offset);
    m_StagedMinus = CreateStagedButton(STAGED_MINUS_TYPE, m_StagedMinusGlue, offset);
    m_StagedReset = CreateStagedButton(STAGED_RESET_TYPE, m_StagedResetGlue, offset);
    m_StagedClearAll = CreateStagedButton(STAGED_CLEAR_ALL_TYPE, m_StagedClearAllGlue, offset);
}

// Looks the type up before creating it, so a missing type gives null. The caller must store the
// result in the member that DestroyStagedButtons pairs with the same glue, or the wrong observer
// would be removed later.
CButton* CTechnologyView::CreateStagedButton(const char* type, CButtonObserverGlue<CTechnologyView>& glue,
                                             SGuiPoint offset)
{
    CGui* gui = GetShell().GetGui();
    if (gui == nullptr || gui->FindType(type) == nullptr)
        return nullptr;
    CLabelledButton* button = gui->CreateTypeButton(type);
    if (button == nullptr)
        return nullptr;
    button->AddObserver(&glue);
    const SGuiPoint own = button->GetLayoutPosition();
    // The type's own position counts from the staged layout's base, so the base is added: x 40
    // with an offset of 100 gives 140. The sum is an int, which the braces would not narrow to 16
    // bits without the cast.
    button->SetLayoutPosition(
        {static_cast<std::int16_t>(own.m_X + offset.m_X), static_cast<std::int16_t>(own.m_Y + offset.m_Y)});
    button->SetTooltipScope(TOOLTIP_SCOPE);
    button->Enable();
    // Stays hidden until UpdateStagedButtons has looked at the details panel.
    button->Hide();
    return button;
}

void CTechnologyView::BringStagedButtonsToFront() const
{
    const CGraphics* graphics = GetShell().GetGraphics();
    if (graphics == nullptr)
        return;
    // The dynamic_cast gives null for a null member too, so missing buttons drop out here.
    for (CButton* button : {m_StagedPlus, m_StagedMinus, m_StagedReset, m_StagedClearAll})
        if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
            if (C2dObject* drawn = labelled->GetDrawingObject())
            {
                // Detached first, so that the object gives up its old place and joins the base
                // root anew, in the order of the list above.
                drawn->Detach();
                drawn->AttachTo(&graphics->GetBaseRoot());
            }
}

void CTechnologyView::DestroyStagedButtons()
{
    // Holds the addresses of the members, not their values, so that the loop can null each one
    // after killing its button. A second call then finds nothing to do.
    const std::pair<CButton**, CButtonObserverGlue<CTechnologyView>*> buttons[] = {
        {&m_StagedPlus, &m_StagedPlusGlue},
        {&m_StagedMinus, &m_StagedMinusGlue},
        {&m_StagedReset, &m_StagedResetGlue},
        {&m_StagedClearAll, &m_StagedClearAllGlue}};
    for (const auto& [button, glue] : buttons)
    {
        if (*button == nullptr)
            continue;
        (*button)->RemoveObserver(glue);
        (*button)->Hide();
        (*button)->Kill();
        *button = nullptr;
    }
}

void CTechnologyView::UpdateStagedButtons()
{
    const bool active = Manager().IsActive();
    // The start button is in the wrong state exactly when its visibility equals active: visible
    // during the stage or hidden outside it. This must run before the early return below, or the
    // button would not come back after the stage.
    if (CWindow* details = FindPanel(DETAILS))
        if (CGuiObject* start = details->FindButton("start"); start != nullptr && start->IsVisible() == active)
        {
            if (active)
                start->Hide();
            else
                start->Show();
        }
    if (!active || m_StagedPlus == nullptr || m_StagedMinus == nullptr || m_StagedReset == nullptr ||
        m_StagedClearAll == nullptr)
        return;
    const bool confirmed = Manager().HasLocalPlayerConfirmed();
    const CWindow* details = FindPanel(DETAILS);
    const bool detailsShown = details != nullptr && details->IsVisible();
    // These three act on the shown technology and so follow the details panel; clearing everything
    // needs no technology and is shown regardless. After the local player has confirmed, shown
    // buttons are disabled rather than hidden.
    for (CButton* button : {m_StagedPlus, m_StagedMinus, m_StagedReset})
    {
        SetButtonShown(button, detailsShown);
        if (detailsShown)
            technology_elements::SetButtonEnabled(button, !confirmed);
    }
    SetButtonShown(m_StagedClearAll, true);
    technology_elements::SetButtonEnabled(m_StagedClearAll, !confirmed);
}

void CTechnologyView::PostStaged(std::unique_ptr<CCommand> command) const
{
    // Without a session the command is destroyed unposted when the pointer goes out of scope.
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::move(command));
}

void CTechnologyView::OnStagedPlus()
{
    const CCountry* country = GetCountry();
    if (m_ShownTechnology == nullptr || country == nullptr)
        return;
    const CTechnology& technology = *m_ShownTechnology;
    const CCountryTag tag = country->GetTag();
    const int next = country->GetTechnologyStatus().GetLevel(technology) + 1;
    // Asks about the exact level to be bought; a refusal rules out both buying and queueing.
    if (!technology.CanResearch(tag, next))
        return;
    // With 120 days to the next level, 150 remaining points buy it at once, while 100 points put
    // the technology in the research queue instead. A result of -1 days also leads to the queue,
    // and a technology already queued gets no second command.
    if (IsAffordable(NextLevelDays(*country, technology)))
        PostStaged(std::make_unique<CCgmTechResearchChangeCommand>(tag, &technology, next));
    else if (!IsQueued(*country, technology))
        PostStaged(std::make_unique<CStartResearchCommand>(tag, &technology));
}

void CTechnologyView::OnStagedMinus()
{
    const CCountry* country = GetCountry();
    if (m_ShownTechnology == nullptr || country == nullptr)
        return;
    const CTechnology& technology = *m_ShownTechnology;
    const CCountryTag tag = country->GetTag();
    // A queued technology is undone first: its research stops and its progress goes to zero, while
    // the level stays. Only a press that finds it unqueued takes a level away.
    if (IsQueued(*country, technology))
    {
        PostStaged(std::make_unique<CStopResearchCommand>(tag, &technology));
        PostStaged(std::make_unique<CCgmTechResearchSetProgressCommand>(tag, &technology, CFixedPoint64()));
        return;
    }
    const int level = country->GetTechnologyStatus().GetLevel(technology);
    if (level > 0)
        PostStaged(std::make_unique<CCgmTechResearchChangeCommand>(tag, &technology, level - 1));
}

void CTechnologyView::OnStagedReset()
{
    const CCountry* country = GetCountry();
    if (m_ShownTechnology == nullptr || country == nullptr)
        return;
    const CTechnology& technology = *m_ShownTechnology;
    const CCgmTechnologyEntry* entry = Manager().GetTechnologyEntry(country->GetTag());
    // A negative index becomes a huge unsigned value here, so the single size test below rejects
    // it too.
    const auto slot = static_cast<std::size_t>(technology.GetIndex());
    if (entry == nullptr || slot >= entry->m_SavedLevels.size())
        return;
    // Saved level 5 with current level 3 has to be affordable, saved 2 with current 4 is not
    // checked against the points, and equal levels post nothing.
    const int start = entry->m_SavedLevels[slot];
    const int current = country->GetTechnologyStatus().GetLevel(technology);
    if (start == current)
        return;
    // Back up costs the days between the levels; back down is always allowed.
    if (start > current &&
        Manager().GetRemainingPoints(CStagedSetupManager::STAGE_TECHNOLOGY) <
            Manager().GetResearchCost(*entry, technology, start, true))
        return;
    PostStaged(std::make_unique<CCgmTechResearchResetCommand>(country->GetTag(), &technology));
}

// Needs a country but no shown technology, unlike the other three handlers.
void CTechnologyView::OnStagedClearAll()
{
    if (const CCountry* country = GetCountry())
        PostStaged(std::make_unique<CCgmTechResearchClearAllCommand>(country->GetTag()));
}

std::string CTechnologyView::GetStagedCostText(const CTechnology& technology) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return std::string();
    const int days = NextLevelDays(*country, technology);
    // A next level without progress shows "?" and counts as unaffordable, because IsAffordable
    // rejects -1.
    return FormatStagedCostText(days >= 0 ? std::to_string(days) : std::string("?"), IsAffordable(days));
}

STooltip CTechnologyView::GetStagedTooltip(const CGuiObject& element) const
{
    STooltip tooltip;
    if (!Manager().IsActive())
        return tooltip;
    const std::pair<const CButton*, const char*> buttons[] = {{m_StagedClearAll, "CGM_TOOLTIP_CLEAR_ALL"},
                                                              {m_StagedPlus, "CGM_TOOLTIP_TECH_PLUS"},
                                                              {m_StagedMinus, "CGM_TOOLTIP_TECH_MINUS"},
                                                              {m_StagedReset, "CGM_TOOLTIP_TECH_RESET"}};
    // Buttons are matched by address; an element that is none of the four leaves the tooltip as
    // constructed.
    for (const auto& [button, key] : buttons)
        if (button != nullptr && button == &element)
        {
            tooltip.m_Texts[0] = GetLocalisedText(key);
            // Only the plus button gets a second text, the cost of the next level, and only while
            // a technology is shown.
            if (button == m_StagedPlus && m_ShownTechnology != nullptr)
                tooltip.m_Texts[1] = GetStagedCostText(*m_ShownTechnology);
            break;
        }
    return tooltip;
}
