// The research queue's rows.

#include "screens/technology/current_research_entry.h"

#include "application/in_game_idler.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/roman_numerals.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/game_state_access.h"
#include "screens/named_button_binding.h"
#include "screens/technology/technology_elements.h"
#include "screens/technology/technology_figures.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "screens/top_bar_figures.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>
#include <utility>

namespace
{
// Button names with the keys of their texts. Refresh locks the buttons by this table and
// GetTooltip looks up their texts in it, so a new button needs a row here as well as in the
// constructor's handler table.
constexpr std::pair<const char*, const char*> BUTTON_KEYS[] = {{"tech_prio_maxup", "PEN_MAX_PRIO"},
                                                               {"tech_prio_up", "PEN_PRIO"},
                                                               {"tech_prio_down", "PEN_NON_PRIO"},
                                                               {"tech_prio_maxdown", "PEN_MAX_NON_PRIO"},
                                                               {"cancel", "TECH_SUSPEND"}};

// The efficiency's parts beside 1: what the technologies give, and what
// the modifiers give.
std::string DescribeEfficiency(const CCountry& country)
{
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    const std::int32_t fromTechnology = status.GetValue(TECH_RESEARCH_EFFICIENCY).GetRaw();
    // In thousandths, where 1000 is the plain 1: a total of 1150 with 100 from technologies leaves
    // 1150 - 1000 - 100 = 50 for the modifiers. The sum is done in 64 bits so that extreme raw
    // values cannot overflow.
    const std::int64_t fromModifiers =
        std::int64_t{status.GetResearchEfficiency().GetRaw()} - 1000 - std::int64_t{fromTechnology};
    // Empty when neither line would be shown, so GetTooltip can append the result without a test
    // of its own.
    if (fromTechnology <= 0 && fromModifiers == 0)
        return std::string();
    std::string text = "\n" + GetLocalisedText("MODIFIER_RESEARCH_EFFICIENCY") + ":\n";
    // A raw 100 is 0.1; times 100 it is 10000 thousandths, written as +10.00%. The product is
    // widened first and then cut back to 32 bits by saturation.
    if (fromTechnology > 0)
        text += GetLocalisedText("FROM_TECHNOLOGY") + ": " + technology_figures::GREEN + "+" +
                ThousandthsToString(top_bar_figures::SaturatedInt32(std::int64_t{fromTechnology} * 100), 2) + "%" +
                technology_figures::WHITE + "\n";
    if (fromModifiers != 0)
        text += technology_figures::FormatSpeed(top_bar_figures::SaturatedInt32(fromModifiers)) + "%";
    return text;
}
} // namespace

CCurrentResearchEntry::CCurrentResearchEntry(CInGameIdler& shell, const CTechnology& technology,
                                             CTechnologyView& view)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Technology(technology),
      m_Shell(shell), m_View(view)
{
    // All three backgrounds lead to the details, since Refresh shows the one that fits the
    // research speed and the click has to work on whichever that is.
    const std::pair<const char*, void (CCurrentResearchEntry::*)()> buttons[] = {
        {BACKGROUNDS[0], &CCurrentResearchEntry::OnShowDetails},
        {BACKGROUNDS[1], &CCurrentResearchEntry::OnShowDetails},
        {BACKGROUNDS[2], &CCurrentResearchEntry::OnShowDetails},
        {"cancel", &CCurrentResearchEntry::OnCancel},
        {"tech_prio_maxup", &CCurrentResearchEntry::OnPriorityTop},
        {"tech_prio_up", &CCurrentResearchEntry::OnPriorityUp},
        {"tech_prio_down", &CCurrentResearchEntry::OnPriorityDown},
        {"tech_prio_maxdown", &CCurrentResearchEntry::OnPriorityBottom},
    };
    // Room for all the glues at once, so that adding one never moves those already stored. They
    // are attached by BindButtons after the loop, when the vector has its final size.
    m_Buttons.reserve(std::size(buttons));
    for (const auto& [name, onClick] : buttons)
    {
        m_Buttons.push_back({name, CButtonObserverGlue<CCurrentResearchEntry>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(CTechnologyView::TOOLTIP_SCOPE);
    BindButtons(true);
    Refresh();
}

CCurrentResearchEntry::~CCurrentResearchEntry()
{
    BindButtons(false);
}

void CCurrentResearchEntry::DestroyWindow()
{
    // The glues come off while the window they are attached to still exists. The destructor
    // detaches again, so BindButtons(false) has to bear being called twice.
    BindButtons(false);
    CStandardlistboxItem::DestroyWindow();
}

void CCurrentResearchEntry::BindButtons(bool attach)
{
    BindNamedButtons(m_Window, m_Buttons, attach);
}

// In the staged setup the buttons are locked once the local player has
// confirmed the stage; outside it their state is left alone.
void CCurrentResearchEntry::Refresh()
{
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    // Without a window or a player country the row keeps whatever it showed last.
    if (m_Window == nullptr || country == nullptr)
        return;
    using namespace technology_elements;
    if (CStagedSetupManager::GetInstance().IsActive())
        for (const auto& [name, key] : BUTTON_KEYS)
            SetButtonEnabled(m_Window, name, !HasConfirmedStagedStage());
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    // The level under research is the one after the level reached: a technology at level 2 shows
    // III here and 3 behind its name.
    const int next = status.GetLevel(m_Technology) + 1;
    const int days = status.GetDaysToComplete(m_Technology, -1, CFixedPoint::FromRaw(-1000), false);
    SetText(m_Window, "data", technology_figures::FormatCompletionDate(GetCurrentGameDate(), days));
    SetText(m_Window, "level", ToRomanNumerals(next));
    if (CIcon* bar = m_Window->FindIcon("progress"))
        bar->SetState(technology_figures::GetLevelPercent(status.GetProgress(m_Technology).GetRaw()));
    // A hidden row still gets its date, level and progress above; its name and background wait for
    // a Refresh made while it is visible.
    if (!m_Window->IsVisible())
        return;
    std::string name = m_Technology.GetName();
    // A technology with a single level is shown by its name alone, as a number would say nothing.
    if (!m_Technology.IsOneLevelOnly())
        name += ": " + std::to_string(next);
    SetText(m_Window, "name", name);
    const std::int32_t factor =
        technology_figures::GetResearchFactor(m_Technology, next, GetResearchYear(GetCurrentGameDate()));
    // An index into BACKGROUNDS: the loop shows that one and hides the other two, so a change of
    // speed leaves no old colour behind.
    const int shown = technology_figures::GetSpeedBackground(factor);
    for (int index = 0; index < 3; ++index)
        SetShown(m_Window, BACKGROUNDS[index], index == shown);
}

STooltip CCurrentResearchEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr || element == nullptr)
        return tooltip;
    bool named = false;
    // A button's own text takes the place of the technology's name and level; the efficiency and
    // the staged costs are added in either case.
    for (const auto& [name, key] : BUTTON_KEYS)
        if (technology_elements::IsElement(m_Window, name, element))
        {
            tooltip.m_Texts[0] = GetLocalisedText(key);
            named = true;
        }
    // For a technology with one level this is skipped, and away from the buttons the first text
    // then holds just the efficiency, if there is one.
    if (!named && !m_Technology.IsOneLevelOnly())
    {
        CLocalisedText text("TECH_TREE_INFO");
        text.SetParameter("NAME", m_Technology.GetName());
        text.SetParameter("LEVEL", static_cast<std::int32_t>(country->GetTechnologyStatus().GetLevel(m_Technology) + 1));
        tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
    }
    tooltip.m_Texts[0] += DescribeEfficiency(*country);
    if (CStagedSetupManager::GetInstance().IsActive())
        tooltip.m_Texts[1] += m_View.GetStagedCostText(m_Technology);
    return tooltip;
}

void CCurrentResearchEntry::OnShowDetails()
{
    // A technology without a valid folder leaves the view's folder as it is and only opens the
    // details.
    if (m_Technology.GetFolder().IsValid())
        m_View.SelectFolder(m_Technology.GetFolder());
    m_View.ShowTechnologyDetails(m_Technology);
}

// In the staged setup's technology stage a cancel also clears the progress.
void CCurrentResearchEntry::OnCancel()
{
    CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return;
    // The stop is posted before the progress command, both to the same session. Outside the
    // technology stage the stop is all that is posted.
    session->PostCommand(std::make_unique<CStopResearchCommand>(m_Shell.GetPlayerTag(), &m_Technology));
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (setup.IsActive() && setup.GetStage() == CStagedSetupManager::STAGE_TECHNOLOGY)
        session->PostCommand(
            std::make_unique<CCgmTechResearchSetProgressCommand>(m_Shell.GetPlayerTag(), &m_Technology, CFixedPoint64()));
}

// The sign of the step is the direction and its size the distance: -1 and 1 move one place up or
// down, -2 and 2 go to the top or bottom. The row changes nothing itself, and without a session a
// click has no effect.
void CCurrentResearchEntry::PostPriority(int step) const
{
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CChangeTechPriorityCommand>(m_Shell.GetPlayerTag(), &m_Technology, step));
}
