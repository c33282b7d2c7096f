// The technology tree's entries.

#include "screens/technology/tech_tree_entry.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "input/keyboard.h"
#include "institutions/technology_status.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/technology_elements.h"
#include "screens/technology/technology_figures.h"
#include "screens/technology/technology_view.h"
#include "stagedsetup/staged_setup_entries.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

namespace
{
// The four background buttons. Update hides these names and then shows the one ChooseBackground
// returned, so a name returned there but absent here would stay visible after the state changes.
// The spelling is what the lookup in the window uses.
constexpr const char* BACKGROUNDS[] = {"bg_finnished", "bg_endless", "bg_oneshot", "bg_cant"};
// The elements that count as the entry when the view looks for a tooltip. The bonus icons are not
// among them because they sit in list rows, which IsOwnElement asks separately.
constexpr const char* OWN_ELEMENTS[] = {"start",    "name",       "level",     "icon_finish_type", "progress",
                                        "bg_endless", "bg_oneshot", "bg_finnished", "bg_cant",          "difficulty"};
} // namespace

// A confirmation counts only while the setup is active. ChooseBackground and OnDoubleClick both
// ask this, so an entry looks locked exactly when its staged double click is ignored.
bool HasConfirmedStagedStage()
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.HasLocalPlayerConfirmed();
}

bool IsQueued(const CCountry& country, const CTechnology& technology)
{
    // Entries marked removed can still be in the queue and are passed over. Technologies are
    // compared by address, so the caller must pass the same object the queue points to, not a
    // copy.
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology == &technology)
            return true;
    return false;
}

int CountQueued(const CCountry& country)
{
    // Entries without a technology are skipped as well as removed ones, so the result can be lower
    // than the size of the queue.
    int count = 0;
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            ++count;
    return count;
}

// The callbacks are set before the glue is attached to the buttons. Without a GUI or a window the
// entry stays an empty shell. BindBackgrounds and FillBonusIcons do not test the window themselves
// and may run only after the check here.
CTechTreeEntry::CTechTreeEntry(CTechnologyView& view, CInGameIdler& shell, const CTechnology& technology)
    : m_Glue(this), m_Technology(technology), m_Shell(shell), m_View(view)
{
    m_Glue.m_OnClick = &CTechTreeEntry::OnClick;
    m_Glue.m_OnDoubleClick = &CTechTreeEntry::OnDoubleClick;
    if (CGui* gui = shell.GetGui())
        m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(CTechnologyView::TOOLTIP_SCOPE);
    BindBackgrounds(true);
    Update();
    // The sprite name is built from the completion's key: a key "x" gives "icon_x_small". If the
    // graphics do not know that sprite, the icon keeps the one from the layout.
    technology_elements::ShowSprite(m_Window, "icon_finish_type",
                                    "icon_" + technology.GetOnCompletion().GetKey() + "_small", true);
    FillBonusIcons();
    m_Window->Show();
    Update();
}

// The rows go first and the observers are detached while the window still exists. The glue is a
// member and ends with this entry, so a button that outlives it must no longer point to it.
CTechTreeEntry::~CTechTreeEntry()
{
    if (m_Window == nullptr)
        return;
    if (CListBox* bonuses = m_Window->FindListBox(BONUS_LIST))
        bonuses->DeleteAllRows();
    BindBackgrounds(false);
    m_Window->Destroy();
}

// One glue serves all four buttons, since any of them can be the visible one that is clicked.
// Attaching and detaching walk the same names, which keeps the two calls in balance.
void CTechTreeEntry::BindBackgrounds(bool attach)
{
    for (const char* name : BACKGROUNDS)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        {
            if (attach)
                button->AddObserver(&m_Glue);
            else
                button->RemoveObserver(&m_Glue);
        }
}

// Runs once, from the constructor. The speed and skill handed to the icons are those of that
// moment and Update does not touch them, so newer figures need a newly built entry.
void CTechTreeEntry::FillBonusIcons()
{
    CListBox* bonuses = m_Window->FindListBox(BONUS_LIST);
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (bonuses == nullptr || country == nullptr)
        return;
    bonuses->DeleteAllRows();
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    for (const CResearchBonus& bonus : m_Technology.GetResearchBonus())
    {
        if (bonus._pCategory == nullptr)
            continue;
        // Both factors are in thousandths, so one division by 1000 brings the product back to
        // thousandths: a practical factor of 1500 with a weight of 300 gives 450. The product is
        // formed in 64 bits before it is narrowed.
        const std::int32_t speed = static_cast<std::int32_t>(
            std::int64_t{status.GetPracticalFactor(*bonus._pCategory).GetRaw()} * bonus._vWeight.GetRaw() / 1000);
        auto* icon = new CEntryForTechCategory(m_Shell, *bonus._pCategory, speed,
                                               country->GetAbility(*bonus._pCategory).GetRaw(),
                                               bonus._vWeight.GetRaw(), true);
        if (CWindow* window = icon->GetWindow())
            window->SetTooltipScope(CTechnologyView::TOOLTIP_SCOPE);
        bonuses->AddRow(icon, true);
    }
}

// Once the local player has confirmed the staged setup's stage, no entry
// can change.
const char* CTechTreeEntry::ChooseBackground() const
{
    // Tested first, so after the confirmation even a finished technology shows as locked.
    if (HasConfirmedStagedStage())
        return "bg_cant";
    const CCountryTag tag = m_Shell.GetPlayerTag();
    const CCountry* country = tag.GetCountry();
    const bool allowed = m_Technology.CanResearch(tag, -1);
    // A technology with several levels has no finished background: at its top level it still shows
    // one of these two, depending on whether it can be researched.
    if (!m_Technology.IsOneLevelOnly())
        return allowed ? "bg_endless" : "bg_cant";
    const int level = country != nullptr ? country->GetTechnologyStatus().GetLevel(m_Technology) : 0;
    // The level decides before the permission does. A one-level technology already known therefore
    // shows as finished even when CanResearch refuses it. Without a country the level counts as 0.
    if (level < 1)
        return allowed ? "bg_oneshot" : "bg_cant";
    return "bg_finnished";
}

// The view calls this for each tree entry in its own update, so it only sets the state of elements
// that exist and creates nothing. Without a country the last shown state stays.
void CTechTreeEntry::Update()
{
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (m_Window == nullptr || country == nullptr)
        return;
    using namespace technology_elements;
    m_Background = ChooseBackground();
    // Hiding the whole set first leaves one background visible, whichever was shown before.
    for (const char* name : BACKGROUNDS)
        SetShown(m_Window, name, false);
    SetShown(m_Window, m_Background, true);
    SetShown(m_Window, "tech_status_researching", IsQueued(*country, m_Technology));
    const int level = country->GetTechnologyStatus().GetLevel(m_Technology);
    const int next = level + 1;
    const bool levels = !m_Technology.IsOneLevelOnly();
    std::string name = m_Technology.GetName();
    // A one-level technology keeps the bar at 0 even when finished, since its background already
    // tells the state.
    int progress = 0;
    if (levels)
    {
        // At level 3 of 10 the name gets ": 4 / 10", the level to be researched next, while the
        // bar stands at 30, the levels already reached. At level 10 the text for the maximum
        // replaces the numbers, because there is no level 11.
        const int maximum = m_Technology.GetMaxLevel();
        progress = technology_figures::GetLevelsPercent(level, maximum);
        name += ": " + (level < maximum ? std::to_string(next) + " / " + std::to_string(maximum)
                                        : GetLocalisedText("TECH_AT_MAX"));
    }
    if (CIcon* bar = m_Window->FindIcon("progress"))
        bar->SetState(progress);
    SetText(m_Window, "name", name);
    // A finished one-level technology has nothing left to date or rate. Its texts are set to empty
    // rather than skipped, which clears what an earlier update wrote.
    const bool dated = levels || level < 1;
    SetText(m_Window, "difficulty", dated ? technology_figures::FormatDifficulty(m_Technology.GetDifficulty()) : "");
    SetText(m_Window, "year", dated ? std::to_string(m_Technology.GetLevelYear(next)) : "");
}

// The view asks its entries in turn to find the one under the mouse. Elements are compared by
// address, so equal names in different entries do not get mixed up.
bool CTechTreeEntry::IsOwnElement(const CGuiObject* element) const
{
    if (m_Window == nullptr || element == nullptr)
        return false;
    for (const char* name : OWN_ELEMENTS)
        if (technology_elements::IsElement(m_Window, name, element))
            return true;
    // An icon in the list counts as part of the entry, so the view answers with the technology's
    // tooltip there too.
    if (const CListBox* bonuses = m_Window->FindListBox(BONUS_LIST))
        for (const CStandardlistboxItem* row : bonuses->GetOptions())
            if (const auto* icon = dynamic_cast<const CEntryForTechCategory*>(row); icon != nullptr && icon->IsTechIcon(element))
                return true;
    return false;
}

// In the staged setup: the lowest level the stage allows, the shortcuts of
// the double click and the next level's cost.
STooltip CTechTreeEntry::GetTooltip() const
{
    // The first text describes the technology, the second is filled only in the staged setup with
    // the cost, and the third names what a double click does.
    STooltip tooltip;
    const CCountryTag tag = m_Shell.GetPlayerTag();
    const CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return tooltip;
    // The tooltip describes the level to come: with level 2 reached it says 3. A one-level
    // technology is described as level 1 even once it is known.
    const int level = m_Technology.IsOneLevelOnly() ? 1 : country->GetTechnologyStatus().GetLevel(m_Technology) + 1;
    const bool queued = IsQueued(*country, m_Technology);
    std::string text = m_Technology.GetName() + " (" + std::to_string(level) + ")\n\n";
    // A place in the queue is named as the reason before any unmet requirement is listed.
    if (!m_Technology.CanResearch(tag, -1))
    {
        std::string reasons;
        text += "\n" + (queued ? GetLocalisedText("TTE_ALREADY") : m_Technology.GetRequirementsText(tag, reasons));
    }
    text += m_Technology.GetDescription(level, tag);
    if (!CStagedSetupManager::GetInstance().IsActive())
    {
        tooltip.m_Texts[0] = text;
        tooltip.m_Texts[2] = GetLocalisedText(queued ? "TECH_DC_TO_STOP" : "TECH_DC_TO_START");
        return tooltip;
    }
    // A result of 0 means the stage sets no lower limit, and the line is left out.
    if (const int lowest = GetLowestStagedLevel(); lowest >= 1)
        text += "\n" + GetLocalisedTextWithParameter("LEVEL", "LOWEST_TECH_LEVEL", std::to_string(lowest));
    tooltip.m_Texts[0] = text;
    tooltip.m_Texts[1] = m_View.GetStagedCostText(m_Technology);
    tooltip.m_Texts[2] = GetLocalisedText("CGM_TOOLTIP_TECH_PLUS_SHORTCUT") + "\n" +
                         GetLocalisedText("CGM_TOOLTIP_TECH_MINUS_SHORTCUT") + "\n" +
                         GetLocalisedText("CGM_TOOLTIP_TECH_RESET_SHORTCUT");
    return tooltip;
}

// The technology's index is its slot in the minimum levels. The size check also covers a negative
// index, which becomes a very large number in the cast and ends as 0.
int CTechTreeEntry::GetLowestStagedLevel() const
{
    const CCgmTechnologyEntry* entry = CStagedSetupManager::GetInstance().GetTechnologyEntry(m_Shell.GetPlayerTag());
    const auto slot = static_cast<std::size_t>(m_Technology.GetIndex());
    return entry != nullptr && slot < entry->m_MinimumLevels.size() ? entry->m_MinimumLevels[slot] : 0;
}

void CTechTreeEntry::OnClick()
{
    m_View.ShowTechnologyDetails(m_Technology);
}

// In the staged setup a double click changes the staged level of the
// details panel's technology, which the click before it made this one:
// with Ctrl held back to the stage's start, with Shift one level less, else
// one more.
void CTechTreeEntry::OnDoubleClick()
{
    // Outside the staged setup the technology is passed along, so this path does not depend on
    // what the details panel shows. The staged calls further down take no technology and do depend
    // on it.
    if (!CStagedSetupManager::GetInstance().IsActive())
    {
        m_View.ToggleResearch(&m_Technology);
        return;
    }
    if (HasConfirmedStagedStage())
        return;
    // Without a keyboard no modifier counts as held and the level goes up by one. Ctrl is tested
    // before Shift, so holding both resets.
    const CKeyboard* keyboard = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetKeyboard() : nullptr;
    if (keyboard != nullptr && keyboard->IsControlDown())
        m_View.OnStagedReset();
    else if (keyboard != nullptr && keyboard->IsShiftDown())
        m_View.OnStagedMinus();
    else
        m_View.OnStagedPlus();
}
