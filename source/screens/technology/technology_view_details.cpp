// The technology screen's details panel: a technology's picture, names,
// completion category, bonus categories, difficulty, year, state,
// description and effects, the button that starts or stops its research,
// and the panel's tooltips with the days the research would take.

#include "screens/technology/technology_view.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_elements.h"
#include "screens/technology/technology_figures.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

namespace
{
// Fills the details panel from one technology and the player's country, and answers hover queries
// on it. ShowTechnologyDetails remembers the technology in m_ShownTechnology, sets m_DetailsOpen
// and hides the categories while the panel is up. UpdateStartButton then keeps the start button in
// step with the queue for as long as the panel is open. Pressing the button hands the remembered
// technology to ToggleResearch and closes the panel. GetDetailsTooltip works its texts out at the
// moment of the query, from the same remembered technology.
constexpr const char* PICTURE_PREFIX = "gfx/pictures/tech/";
constexpr const char* NO_IMAGE_SPRITE = "GFX_no_tech_image";
constexpr const char* DETAIL_ROW = "detail_entry";
// Counted in bytes: empty lines and lines of a single character are left out of the effects list.
constexpr std::size_t SHORTEST_EFFECT_LINE = 2;

// Only a key of one path component names a picture: a key with a
// separator or a dot step would reach outside the pictures' folder.
std::string TechnologyPicturePath(const std::string& key)
{
    if (key.empty() || key == "." || key == ".." || key.find_first_of("/\\:") != std::string::npos)
        return std::string();
    // A key "radar" becomes "gfx/pictures/tech/radar.tga".
    const std::string path = PICTURE_PREFIX + key + ".tga";
    std::int64_t length = 0;
    std::int64_t modified = 0;
    // The length and time are asked for only because the call returns them; what counts is whether
    // the file exists. An empty result tells the caller to use the fallback sprite.
    return CVirtualFileSystem::GetFileFacts(path, length, modified) ? path : std::string();
}

// Multiplies two fixed-point raws in thousandths, so one factor of 1000 is divided out again: a
// factor of 1500 and a weight of 500 give 750, that is 0.75. The product is formed in 64 bits
// because two 32-bit raws can overflow before the division. The bonus must have a category, which
// the caller checks first.
std::int32_t BonusOf(const CTechnologyStatus& status, const CResearchBonus& bonus)
{
    return static_cast<std::int32_t>(std::int64_t{status.GetPracticalFactor(*bonus._pCategory).GetRaw()} *
                                     bonus._vWeight.GetRaw() / 1000);
}

// The later of the game's end year and the latest technology year, so an end in 1948 with
// technologies up to 1964 gives 1964. The research estimate in the tooltip takes it as its last
// year.
int LastResearchYear()
{
    const int end = CDefines::GetInstance().GetEndDate().GetYear();
    const int latest = GetTechnologies().GetLatestTechYear();
    return std::max(end, latest);
}
} // namespace

// Without a panel or a country it returns before touching any state, so the previous view stays as
// it was. Called again while open, it refills everything for the new technology. Only the address
// of the technology is kept, so the object must outlive its use by the panel.
void CTechnologyView::ShowTechnologyDetails(const CTechnology& technology)
{
    CWindow* details = FindPanel(DETAILS);
    const CCountry* country = GetCountry();
    if (details == nullptr || country == nullptr)
        return;
    using namespace technology_elements;
    m_DetailsOpen = true;
    // The categories and the details take turns; OnCloseDetails makes the opposite switch.
    SetShown(GetWindow(), CATEGORIES, false);
    details->Show();
    m_ShownTechnology = &technology;
    CInGameIdler& shell = GetShell();
    if (CIcon* photo = details->FindIcon("photo"))
    {
        const std::string path = TechnologyPicturePath(technology.GetKey());
        CGraphics* graphics = shell.GetGraphics();
        C2dObject* picture =
            !path.empty() && graphics != nullptr ? graphics->CreateAnimated2dObject(NO_IMAGE_SPRITE, path, nullptr) : nullptr;
        // One of the two replacements always runs, so the picture of a technology shown earlier
        // can't remain when this one has no file or there are no graphics.
        if (picture != nullptr)
            photo->ReplaceObject(picture);
        else
            photo->ReplaceSprite(NO_IMAGE_SPRITE);
        photo->Show();
    }
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    const int level = status.GetLevel(technology);
    const bool single = technology.IsOneLevelOnly();
    const int next = level + 1;
    // A one-level technology is described at level 1 even when it is already researched and next
    // would be 2. Others describe the level to come: at level 3 the texts are those of level 4.
    const int described = single ? 1 : next;
    SetText(details, "name", technology.GetName());
    SetText(details, "name_expl", technology.GetName() + " (" + std::to_string(described) + ")");
    ShowSprite(details, "icon_finish_type", "icon_" + technology.GetOnCompletion().GetKey(), false);
    SetShown(details, "icon_finish_type", true);
    if (CListBox* bonuses = details->FindListBox("input_box"))
    {
        bonuses->DeleteAllRows();
        // Bonuses without a category are passed over, since both the bonus and the ability are
        // looked up through the category pointer.
        for (const CResearchBonus& bonus : technology.GetResearchBonus())
            if (bonus._pCategory != nullptr)
                bonuses->AddRow(new CEntryForTechCategory(shell, *bonus._pCategory, BonusOf(status, bonus),
                                                          country->GetAbility(*bonus._pCategory).GetRaw(),
                                                          bonus._vWeight.GetRaw(), false),
                                true);
        bonuses->Show();
    }
    // Only a one-level technology can count as finished. One with several levels keeps showing the
    // difficulty and year of its next level however high it stands.
    const bool finished = single && level >= 1;
    SetShown(details, "tech_status_finnished", finished);
    SetText(details, "difficulty", finished ? "" : technology_figures::FormatDifficulty(technology.GetDifficulty()));
    SetText(details, "year", finished ? "" : std::to_string(technology.GetLevelYear(next)));
    SetShown(details, "tech_status_researching", IsQueued(*country, technology));
    const CCountryTag tag = shell.GetPlayerTag();
    SetText(details, "desc", technology.GetDescription(described, tag));
    std::string effects;
    technology.GetTooltip(effects, described, nullptr, tag);
    if (CListBox* list = details->FindListBox("effects"))
    {
        list->DeleteAllRows();
        // The first row is made before the loop and left blank, so the list has a row even when
        // there are no effects.
        auto* row = new CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), DETAIL_ROW);
        SetText(row->GetWindow(), "text", "");
        list->AddRow(row, false);
        bool filled = false;
        for (const std::string& line : SplitString(effects, '\n'))
        {
            if (line.size() < SHORTEST_EFFECT_LINE)
                continue;
            // The first accepted line goes into the row that already exists, and later lines add
            // their own. "A", an empty line and "B" therefore give two rows, with no gap between
            // them.
            if (filled)
            {
                row = new CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), DETAIL_ROW);
                list->AddRow(row, false);
            }
            SetText(row->GetWindow(), "text", line);
            filled = true;
        }
        // Laid out once, after the last row is in.
        list->Relayout();
    }
}

// The panel closes whatever ToggleResearch decided, also when it changed nothing.
void CTechnologyView::OnStartButton()
{
    ToggleResearch(m_ShownTechnology);
    OnCloseDetails();
}

// m_ShownTechnology and m_StartLabel are left alone: the first still names the last technology
// shown, the second still matches the text on the button.
void CTechnologyView::OnCloseDetails()
{
    m_DetailsOpen = false;
    technology_elements::SetShown(GetWindow(), CATEGORIES, true);
    technology_elements::SetShown(GetWindow(), DETAILS, false);
}

// The label changes only when the research state of the technology does.
void CTechnologyView::UpdateStartButton()
{
    const CCountry* country = GetCountry();
    CWindow* details = FindPanel(DETAILS);
    if (!m_DetailsOpen || m_ShownTechnology == nullptr || country == nullptr || details == nullptr)
        return;
    // Enabled anew on each update, so the button comes back once the technology can be researched;
    // the test at the end takes it away again if not.
    technology_elements::SetButtonEnabled(details, "start", true);
    const bool queued = IsQueued(*country, *m_ShownTechnology);
    // m_StartLabel is true while the button carries the start text. It describes the button, not
    // the technology, so it stays right when the panel moves from a queued technology to one that
    // isn't queued.
    if (queued && m_StartLabel)
    {
        technology_elements::SetText(details, "start", GetLocalisedText("cancel"));
        m_StartLabel = false;
    }
    else if (!queued && !m_StartLabel)
    {
        technology_elements::SetText(details, "start", GetLocalisedText("ITEM_RESEARCH_START"));
        m_StartLabel = true;
    }
    if (!m_ShownTechnology->CanResearch(GetShell().GetPlayerTag(), -1))
        technology_elements::SetButtonEnabled(details, "start", false);
}

STooltip CTechnologyView::GetDetailsTooltip(const CGuiObject& element) const
{
    STooltip tooltip;
    const CWindow* details = FindPanel(DETAILS);
    const CCountry* country = GetCountry();
    const CTechnology* technology = m_ShownTechnology;
    if (details == nullptr || country == nullptr || technology == nullptr)
        return tooltip;
    if (const CListBox* bonuses = details->FindListBox("input_box"))
        for (const CStandardlistboxItem* row : bonuses->GetOptions())
            if (const auto* icon = dynamic_cast<const CEntryForTechCategory*>(row); icon != nullptr && icon->IsTechIcon(&element))
            {
                // A bonus row's icon answers for itself, and both of its texts are appended to the
                // panel's tooltip.
                const STooltip own = icon->GetTooltip(&element);
                tooltip.m_Texts[0] += own.m_Texts[0];
                tooltip.m_Texts[1] += own.m_Texts[1];
            }
    const CCountryTag tag = GetShell().GetPlayerTag();
    using technology_elements::IsElement;
    if (IsElement(details, "start", &element))
    {
        // Being queued is tested first, then whether research is possible; only a technology that
        // fails both gets the list of requirements.
        if (IsQueued(*country, *technology))
            tooltip.m_Texts[0] = GetLocalisedText("TTE_ALREADY");
        else if (technology->CanResearch(tag, -1))
        {
            const CTechnologyStatus& status = country->GetTechnologyStatus();
            const int next = status.GetLevel(*technology) + 1;
            const COrvDate today = GetCurrentGameDate();
            // The estimate is for the next level, from its cost, the country's efficiency and
            // today's date. The penalty is passed as a function of the year because research may
            // run past the year's end, where another penalty can apply.
            const std::int64_t days = technology_figures::EstimateResearchDays(
                status.GetCost(*technology).GetRaw(), status.GetResearchEfficiency().GetRaw(), today.GetYear(),
                today.GetDayOfYear(), LastResearchYear(),
                [technology, next](int year) { return std::int64_t{GetYearPenalty(*technology, next, year).GetRaw()}; });
            CLocalisedText text("START_RESEARCH");
            text.SetParameter("DAYS", technology_figures::FormatEstimate(days));
            tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
        }
        else
        {
            // Needed by the call only; the tooltip uses the returned text.
            std::string reasons;
            tooltip.m_Texts[0] = technology->GetRequirementsText(tag, reasons);
        }
    }
    else if (IsElement(details, "icon_finish_type", &element))
    {
        CLocalisedText text("ICON_FINISH");
        text.SetParameter("NAME", technology->GetOnCompletion().GetName());
        tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
    }
    else if (IsElement(details, "difficulty", &element))
        tooltip.m_Texts[0] = GetLocalisedText("DIFFICULTY_TECH");
    return tooltip;
}
