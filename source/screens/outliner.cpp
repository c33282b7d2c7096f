// The outliner's window, its sections and the configuration list.

#include "screens/outliner.h"

#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "core/list.h"
#include "country/country.h"
#include "platform/exception.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "rules/game_settings.h"
#include "screens/outliner_collection.h"
#include "screens/outliner_combat_members.h"
#include "screens/outliner_member.h"
#include "screens/outliner_objective_members.h"
#include "screens/outliner_unit_members.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <algorithm>

namespace
{
// Fills and sizes the outliner's list from the game state and keeps the chosen sections in step
// with the settings. Refresh drives the work: it polls the toggles into the wanted flags, compares
// a fresh collection with the existing rows, and then either makes the rows anew or updates the
// shown ones in place. The shown flags take over the wanted ones only at the end of that pass, so
// a changed choice usually alters the rows one refresh later. The sections own the rows and the
// list box only borrows them, so rows must leave the list before they are deleted.
struct SViewToggle
{
    const char* m_Name;
    int m_Section;
};
// The section number is also the index into m_Toggles, so each number here has to lie below
// TOGGLE_COUNT.
constexpr SViewToggle VIEW_TOGGLES[] = {
    {"outliner_view_landcombat", OUTLINER_LAND_COMBATS}, {"outliner_view_navalcombat", OUTLINER_NAVAL_COMBATS},
    {"outliner_view_aircombat", OUTLINER_AIR_COMBATS},   {"outliner_view_landunits", OUTLINER_ARMIES},
    {"outliner_view_navalunits", OUTLINER_NAVIES},       {"outliner_view_airunits", OUTLINER_AIR_UNITS},
    {"outliner_view_ao", OUTLINER_ALLIED_OBJECTIVES},    {"outliner_view_bombonus", OUTLINER_WE_BOMB},
    {"outliner_view_bombonthem", OUTLINER_BOMB_ON_US},
};
// The order in which the toggles are set and polled.
constexpr int TOGGLE_ORDER[] = {4, 6, 5, 1, 3, 2, 8, 9, 7};

// Leaves out the open mark, which shares the settings' list with the section numbers but is no
// section to show.
bool IsSectionNumber(int number)
{
    return number >= OUTLINER_LAND_COMBATS && number <= OUTLINER_BOMB_ON_US;
}

bool Holds(const CList<int>& list, int number)
{
    return list.Contains(number);
}

// A tag with index 0 means no country; callers then get null and work with an empty collection.
const CCountry* PlayerCountry()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

// Each number 1 to 10 once, in the order first listed; other numbers stay
// as they are, ignored.
void KeepFirstOfEach(CList<int>& list)
{
    std::vector<int> kept;
    bool changed = false;
    for (const int number : list)
    {
        // Only known numbers are tested for repeats, so 1, 3, 1, 42, 10, 42 becomes 1, 3, 42, 10,
        // 42. A list with nothing to drop is not rewritten.
        const bool known = number >= OUTLINER_LAND_COMBATS && number <= OUTLINER_OPEN_MARK;
        if (known && std::find(kept.begin(), kept.end(), number) != kept.end())
        {
            changed = true;
            continue;
        }
        kept.push_back(number);
    }
    if (!changed)
        return;
    list.RemoveAll();
    for (const int number : kept)
        list.AddTail(number);
}

const std::vector<const CCombat*>& BattlesOf(const COutLinerCollection& collection, int number)
{
    switch (number)
    {
    case OUTLINER_LAND_COMBATS:
        return collection.m_LandBattles;
    case OUTLINER_NAVAL_COMBATS:
        return collection.m_NavalBattles;
    case OUTLINER_AIR_COMBATS:
        return collection.m_AirBattles;
    case OUTLINER_WE_BOMB:
        return collection.m_OurRaids;
    // Any other number also ends here, so callers must pass a battle or raid section.
    default:
        return collection.m_RaidsOnUs;
    }
}

const std::vector<const CUnit*>& UnitsOf(const COutLinerCollection& collection, int number)
{
    switch (number)
    {
    case OUTLINER_ARMIES:
        return collection.m_Armies;
    case OUTLINER_NAVIES:
        return collection.m_Fleets;
    default:
        return collection.m_AirUnits;
    }
}

bool IsUnitSection(int number)
{
    return number == OUTLINER_ARMIES || number == OUTLINER_NAVIES || number == OUTLINER_AIR_UNITS;
}

// What the section's rows are compared with: the objects found for it.
std::vector<const void*> FoundObjects(const COutLinerCollection& collection, int number)
{
    std::vector<const void*> found;
    // Whatever is not a unit section is looked up among the battles. NeedsRebuild therefore deals
    // with the allied objectives before it calls this; otherwise they would be compared with the
    // raids.
    if (IsUnitSection(number))
        for (const CUnit* unit : UnitsOf(collection, number))
            found.push_back(unit);
    else
        for (const CCombat* battle : BattlesOf(collection, number))
            found.push_back(battle);
    return found;
}

// Has to count the same two lists that MakeRows turns into rows. If the two differed, the section
// would ask for a rebuild on every refresh.
int CountObjectives()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const int player = state.GetLocalTag().GetIndex();
    const CAlliedObjectives& objectives = state.GetAlliedObjectives();
    return static_cast<int>(objectives.GetAlliedObjectivesReceived(player).size() +
                            objectives.GetAlliedObjectivesSet(player).size());
}

CProvince* HomeProvinceOf(const CUnit& unit)
{
    // A unit without a base, or whose base has no province, falls back to where it stands now.
    if (const CUnitBase* base = unit.GetBase(); base != nullptr && base->GetProvince() != nullptr)
        return base->GetProvince();
    return unit.GetLocation();
}
} // namespace

CConfigMember::CConfigMember(COutLiner& outliner, int number, bool checked)
    : CStandardlistboxItem(outliner.GetShell().GetGui(), outliner.GetShell().GetRootWindow(), WINDOW_TYPE),
      m_Glue(this), m_Number(number), m_Outliner(outliner)
{
    m_Glue.m_OnCheck = &CConfigMember::OnCheck;
    m_Glue.m_OnUncheck = &CConfigMember::OnUncheck;
    if (m_Window == nullptr)
        return;
    if (CCheckBox* box = GetCheckBox())
    {
        // The observer is attached before the first state is set, so that state is set silently: a
        // notification here would call back into SetSectionWanted while the outliner is still
        // being built.
        box->AddObserver(&m_Glue);
        if (checked)
            box->SetCheckedSilently();
        else
            box->ResetSilently();
    }
    if (CGuiTextBox* text = m_Window->FindTextBox("outliner_list_text"))
        text->SetText(GetOutLinerSectionName(number));
}

// The base class is still alive in this body, so the row's window can be searched for the box and
// the glue detached before it goes away with this object.
CConfigMember::~CConfigMember()
{
    if (CCheckBox* box = GetCheckBox())
        box->RemoveObserver(&m_Glue);
}

CCheckBox* CConfigMember::GetCheckBox() const
{
    return m_Window != nullptr ? m_Window->FindCheckBox("outliner_checkbox") : nullptr;
}

void CConfigMember::OnCheck()
{
    m_Outliner.SetSectionWanted(m_Number, true);
}

void CConfigMember::OnUncheck()
{
    m_Outliner.SetSectionWanted(m_Number, false);
}

// The division drops the remainder, so the height moves in whole steps: 768 gives 410 / 16 = 25
// steps, 400 less the margin, hence 352. A height of 0 gives -400, which is raised to 0.
int COutLiner::ComputeMaxListHeight(int screenHeight)
{
    const int height = (screenHeight - RESERVED_HEIGHT) / HEIGHT_STEP * HEIGHT_STEP - HEIGHT_MARGIN;
    return std::max(height, 0);
}

CList<int>& COutLiner::Settings()
{
    return CSettings::GetInstance().GetOutliner();
}

COutLiner::COutLiner(CInGameIdler& shell) : m_Shell(shell), m_CloseGlue(this)
{
    m_CloseGlue.m_OnClick = &COutLiner::OnConfigurationClose;
    CGui* gui = shell.GetGui();
    if (gui != nullptr)
    {
        m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
        if (m_Window != nullptr)
            m_Window->Hide();
    }
    // The graphics give the height if there are any, then the gui; with neither, the height is 0
    // and the list gets no room.
    const int screenHeight = shell.GetGraphics() != nullptr ? shell.GetGraphics()->GetScreenHeight()
                             : gui != nullptr               ? gui->GetScreenHeight()
                                                            : 0;
    m_MaxListHeight = ComputeMaxListHeight(screenHeight);
    // The vector is sized once and indexed directly by section number from here on, so it must be
    // filled before the settings are read.
    m_Sections.resize(SECTION_COUNT);
    for (int number = 0; number < SECTION_COUNT; ++number)
        m_Sections[static_cast<std::size_t>(number)].m_Number = number;
    if (gui != nullptr)
    {
        m_Configuration = gui->CreateWindowIn(CONFIGURATION_TYPE, shell.GetRootWindow());
        if (m_Configuration != nullptr)
            if (auto* close = dynamic_cast<CButton*>(m_Configuration->FindButton("close_button")))
                close->AddObserver(&m_CloseGlue);
        if (m_Window != nullptr)
        {
            // The bottom piece is made only when there is a main window to hang it on. It is both
            // an element of that window and a window of its own, which is why the destructor takes
            // it out before destroying either.
            m_Bottom = gui->CreateWindowIn(BOTTOM_TYPE, shell.GetRootWindow());
            m_Window->AddElement("bottom", m_Bottom);
        }
    }
    CList<int>& settings = Settings();
    // Cleans the settings' list itself, not a copy, before anything reads it.
    KeepFirstOfEach(settings);
    bool reopen = false;
    // Both flags are set at once, so sections chosen earlier count as shown from the start and
    // Open can list their battles straight away.
    for (const int number : settings)
    {
        if (number == OUTLINER_OPEN_MARK)
            reopen = true;
        else if (IsSectionNumber(number))
            m_Sections[static_cast<std::size_t>(number)].m_Shown =
                m_Sections[static_cast<std::size_t>(number)].m_Wanted = true;
    }
    if (m_Configuration != nullptr)
        if (CListBox* list = m_Configuration->FindListBox(CONFIGURATION_LIST))
        {
            for (int number = OUTLINER_LAND_COMBATS; number <= OUTLINER_BOMB_ON_US; ++number)
                list->AddRow(new CConfigMember(*this, number, Holds(settings, number)), false);
            list->Relayout();
        }
    LookUpToggles();
    // The boxes must match the settings before the first refresh, since PollToggles would read an
    // unchecked box of a shown section as the player's wish to drop it.
    CheckTogglesFromSettings();
    if (m_Configuration != nullptr)
        m_Configuration->Hide();
    // Comes last, because Open needs the sections, their flags and the greatest list height.
    if (reopen)
        Open();
}

// The list lets go of the rows before they are deleted; the rows' windows
// and the windows the outliner made go once each.
COutLiner::~COutLiner()
{
    if (m_Configuration != nullptr)
    {
        if (auto* close = dynamic_cast<CButton*>(m_Configuration->FindButton("close_button")))
            close->RemoveObserver(&m_CloseGlue);
        // The configuration rows go while the outliner and their windows still exist, as each one
        // detaches its glue from its check box.
        if (CListBox* list = m_Configuration->FindListBox(CONFIGURATION_LIST))
            list->DeleteAllRows();
        m_Configuration->Destroy();
    }
    // The list holds plain pointers to rows the sections own, so it is emptied before the sections
    // clear them.
    UnlinkRows();
    for (COutLinerSection& section : m_Sections)
        section.m_Rows.clear();
    if (m_Bottom != nullptr)
    {
        if (m_Window != nullptr)
            m_Window->RemoveElement(m_Bottom);
        m_Bottom->Destroy();
    }
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void COutLiner::UnlinkRows()
{
    if (CListBox* list = GetList())
        list->RemoveAllRows();
}

CListBox* COutLiner::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(LIST) : nullptr;
}

// Number 0 has no toggle, and the result is also null for a box the window did not contain, so
// callers test it.
CCheckBox* COutLiner::GetToggle(int number) const
{
    return number > 0 && number < TOGGLE_COUNT ? m_Toggles[static_cast<std::size_t>(number)] : nullptr;
}

void COutLiner::LookUpToggles()
{
    if (m_Window == nullptr)
        return;
    for (const SViewToggle& toggle : VIEW_TOGGLES)
    {
        CCheckBox* box = m_Window->FindCheckBox(toggle.m_Name);
        m_Toggles[static_cast<std::size_t>(toggle.m_Section)] = box;
        if (box != nullptr)
            box->SetTooltipScope(COutLinerMember::TOOLTIP_SCOPE);
    }
}

void COutLiner::CheckTogglesFromSettings()
{
    const CList<int>& settings = Settings();
    for (const int number : TOGGLE_ORDER)
        if (CCheckBox* box = GetToggle(number))
        {
            if (Holds(settings, number))
                box->SetCheckedSilently();
            else
                box->ResetSilently();
        }
}

bool COutLiner::IsOpen() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void COutLiner::SetSectionWanted(int number, bool wanted)
{
    // Any index into the sections is accepted, not just those with a toggle.
    if (number < 0 || number >= SECTION_COUNT)
        return;
    m_Sections[static_cast<std::size_t>(number)].m_Wanted = wanted;
    CList<int>& settings = Settings();
    // PollToggles calls this on each refresh for every checked box; without the test the settings'
    // list would grow by one entry each time.
    if (wanted && !Holds(settings, number))
        settings.AddTail(number);
    else if (!wanted)
        settings.RemoveValue(number);
}

void COutLiner::OnConfigurationClose()
{
    if (m_Configuration != nullptr)
        m_Configuration->Hide();
    try
    {
        // Toggle changes reach the settings in memory at once, but this class writes them out only
        // here. Only a file error is swallowed; any other exception passes through.
        CSettings::GetInstance().Save();
    }
    catch (const CFileException&)
    {
        // The settings stay as they are in memory; the next save tries again.
    }
}

// The list must have been emptied first, or it would keep pointers to deleted rows.
void COutLiner::DeleteRows()
{
    for (int number = 0; number < OUTLINER_OPEN_MARK; ++number)
        m_Sections[static_cast<std::size_t>(number)].m_Rows.clear();
}

void COutLiner::DeleteTitles()
{
    m_Sections[OUTLINER_TITLES].m_Rows.clear();
}

// Titles exist only once Open has made them, so null is a normal answer and callers list the
// section without a title.
CTitleMember* COutLiner::FindTitle(int number) const
{
    for (const auto& row : m_Sections[OUTLINER_TITLES].m_Rows)
        if (auto* title = dynamic_cast<CTitleMember*>(row.get()); title != nullptr && title->GetNumber() == number)
            return title;
    return nullptr;
}

void COutLiner::Open()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    if (!Holds(Settings(), OUTLINER_OPEN_MARK))
        Settings().AddTail(OUTLINER_OPEN_MARK);
    // The old titles may still be in the list, so it is emptied before they are deleted.
    UnlinkRows();
    DeleteTitles();
    for (int number = 0; number < OUTLINER_OPEN_MARK; ++number)
        m_Sections[OUTLINER_TITLES].m_Rows.push_back(std::make_unique<CTitleMember>(m_Shell, number));
    if (const CCountry* country = PlayerCountry())
    {
        COutLinerCollection collection;
        // Only battles are gathered here. Units, raids and objectives come with the next refresh,
        // when NeedsRebuild finds a shown section's row count differing from what was collected.
        collection.CollectBattles(*country, true);
        // Rows are made for all three battle sections, wanted or not. Layout skips those not
        // shown, and their leftover rows make the next refresh rebuild.
        for (int number = OUTLINER_LAND_COMBATS; number <= OUTLINER_AIR_COMBATS; ++number)
            MakeRows(number, collection);
    }
    Layout();
}

// The shown and wanted flags stay as they are, so the next Open lists the same sections.
void COutLiner::Close()
{
    Settings().RemoveValue(OUTLINER_OPEN_MARK);
    if (m_Window != nullptr)
        m_Window->Hide();
    UnlinkRows();
    DeleteRows();
}

// Lists rows that already exist, unlike Rebuild, which makes them. A section that is not shown or
// has no rows gets no title either.
void COutLiner::Layout()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    list->RemoveAllRows();
    int total = 0;
    for (int number = 0; number <= OUTLINER_OPEN_MARK; ++number)
    {
        const COutLinerSection& section = m_Sections[static_cast<std::size_t>(number)];
        if (!section.m_Shown || section.m_Rows.empty())
            continue;
        // Titles count towards the height: a title of 20 and three rows of 30 would add 110 to the
        // total.
        if (CTitleMember* title = FindTitle(number))
        {
            list->AddRow(title, false);
            total += title->GetHeight();
        }
        for (const auto& row : section.m_Rows)
        {
            list->AddRow(row.get(), false);
            total += row->GetHeight();
        }
    }
    Size(total, true);
}

void COutLiner::PollToggles()
{
    for (const int number : TOGGLE_ORDER)
        if (const CCheckBox* box = GetToggle(number))
        {
            // A checked box sets the flag each time, while an unchecked one clears it only for a
            // section already shown. A section that is wanted but not yet shown keeps its flag.
            if (box->IsChecked())
                SetSectionWanted(number, true);
            else if (m_Sections[static_cast<std::size_t>(number)].m_Shown)
                SetSectionWanted(number, false);
        }
}

// Compares the rows with the flags of the last pass, not with the new wishes, and stops at the
// first difference. The request flag is used up here, so one request gives one rebuild.
bool COutLiner::NeedsRebuild(const COutLinerCollection& collection)
{
    bool rebuild = m_RebuildRequested;
    m_RebuildRequested = false;
    for (int number = OUTLINER_LAND_COMBATS; number <= OUTLINER_BOMB_ON_US && !rebuild; ++number)
    {
        const COutLinerSection& section = m_Sections[static_cast<std::size_t>(number)];
        if (!section.m_Shown)
        {
            // Rows left in a section no longer shown have to go, and this is how a switched-off
            // section disappears: its flag falls at the end of one refresh and its rows are found
            // here in the next.
            rebuild = !section.m_Rows.empty();
            continue;
        }
        if (number == OUTLINER_ALLIED_OBJECTIVES)
        {
            rebuild = static_cast<int>(section.m_Rows.size()) != CountObjectives();
            continue;
        }
        const std::vector<const void*> found = FoundObjects(collection, number);
        if (found.size() != section.m_Rows.size())
        {
            rebuild = true;
            continue;
        }
        // Objects are compared by address and position, so the same battles in another order also
        // cause a rebuild.
        for (std::size_t i = 0; i < found.size() && !rebuild; ++i)
            rebuild = section.m_Rows[i]->GetCurrentObject() != found[i];
    }
    return rebuild;
}

// Only appends, so a rebuild clears the old rows first. Numbers without rows of their own, such as
// 0, fall through to the default and add nothing.
void COutLiner::MakeRows(int number, const COutLinerCollection& collection)
{
    auto& rows = m_Sections[static_cast<std::size_t>(number)].m_Rows;
    switch (number)
    {
    case OUTLINER_LAND_COMBATS:
    case OUTLINER_NAVAL_COMBATS:
    case OUTLINER_AIR_COMBATS:
    case OUTLINER_WE_BOMB:
    case OUTLINER_BOMB_ON_US:
        for (const CCombat* found : BattlesOf(collection, number))
        {
            // The rows select and centre on the battle: they hold it as the
            // shell's selection does, never changing it themselves.
            CCombat& battle = const_cast<CCombat&>(*found);
            if (number == OUTLINER_LAND_COMBATS)
                rows.push_back(std::make_unique<CCombatMember>(m_Shell, battle));
            else if (number == OUTLINER_NAVAL_COMBATS)
                rows.push_back(std::make_unique<CNavalCombatMember>(m_Shell, battle));
            else if (number == OUTLINER_AIR_COMBATS)
                rows.push_back(std::make_unique<CAirCombatMember>(m_Shell, battle));
            else
                rows.push_back(std::make_unique<CBombCombatMember>(m_Shell, battle));
        }
        break;
    case OUTLINER_ARMIES:
    case OUTLINER_NAVIES:
    case OUTLINER_AIR_UNITS:
        for (const CUnit* found : UnitsOf(collection, number))
        {
            // The collection holds its units as const, while the rows are given a changeable one,
            // as with the battles above.
            CUnit& unit = const_cast<CUnit&>(*found);
            if (number == OUTLINER_ARMIES)
                rows.push_back(std::make_unique<CArmyMember>(m_Shell, unit));
            else if (number == OUTLINER_NAVIES)
                rows.push_back(std::make_unique<CNavyMember>(m_Shell, &unit, HomeProvinceOf(unit)));
            else
                rows.push_back(std::make_unique<CAirMember>(m_Shell, &unit, HomeProvinceOf(unit)));
        }
        break;
    case OUTLINER_ALLIED_OBJECTIVES:
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const int player = state.GetLocalTag().GetIndex();
        const CAlliedObjectives& objectives = state.GetAlliedObjectives();
        // Received objectives come before those the player set; the last argument tells the two
        // apart.
        for (const SAlliedObjective& objective : objectives.GetAlliedObjectivesReceived(player))
            rows.push_back(std::make_unique<CAlliedObjectiveMember>(m_Shell, objective.m_Province, true));
        for (const SAlliedObjective& objective : objectives.GetAlliedObjectivesSet(player))
            rows.push_back(std::make_unique<CAlliedObjectiveMember>(m_Shell, objective.m_Province, false));
        break;
    }
    default:
        break;
    }
}

// Goes by the wanted flags, so a newly chosen section gets its rows here even before it counts as
// shown. Returns the height of all it listed, which Refresh passes on to Size.
int COutLiner::Rebuild(const COutLinerCollection& collection)
{
    CListBox* list = GetList();
    // Emptying the list may lose the player's place, so the position is kept and put back after
    // the rows are in; -1 stands for no list. The list stays hidden until Refresh shows it.
    const float scroll = list != nullptr ? list->GetScrollPosition() : -1.0f;
    if (list != nullptr)
    {
        list->Hide();
        list->RemoveAllRows();
    }
    DeleteRows();
    int total = 0;
    for (int number = 0; number < OUTLINER_OPEN_MARK; ++number)
    {
        if (!m_Sections[static_cast<std::size_t>(number)].m_Wanted)
            continue;
        MakeRows(number, collection);
        std::vector<COutLinerMember*> rows;
        for (const auto& row : m_Sections[static_cast<std::size_t>(number)].m_Rows)
            rows.push_back(row.get());
        total += InsertSection(number, rows);
    }
    if (list != nullptr && scroll >= 0.0f)
        list->SetScrollPosition(scroll);
    ++m_Rebuilds;
    return total;
}

// Puts rows after those of the same section already listed, or at the end of the list with the
// title first. An empty section adds neither rows nor title.
int COutLiner::InsertSection(int number, const std::vector<COutLinerMember*>& rows)
{
    CListBox* list = GetList();
    if (rows.empty() || list == nullptr)
        return 0;
    CTitleMember* title = FindTitle(number);
    int height = 0;
    auto append = [&](COutLinerMember* row)
    {
        list->AddRow(row, false);
        height += row->GetHeight();
    };
    bool titleListed = false;
    CStandardlistboxItem* after = nullptr;
    bool inRun = false;
    // Looks for the end of the section's run: after is the first row behind it. It stays null if
    // the section is not listed or its run ends the list, and both cases append below.
    for (CStandardlistboxItem* listed : list->GetOptions())
    {
        titleListed = titleListed || listed == title;
        const auto* member = dynamic_cast<const COutLinerMember*>(listed);
        const bool ofSection = member != nullptr && member->GetSection() == number;
        if (ofSection)
            inRun = true;
        else if (inRun)
        {
            after = listed;
            break;
        }
    }
    if (after != nullptr)
    {
        for (COutLinerMember* row : rows)
        {
            list->InsertRowBefore(row, after);
            height += row->GetHeight();
        }
        return height;
    }
    // A title already in the list is not added twice, nor is its height counted again.
    if (title != nullptr && !titleListed)
        append(title);
    for (COutLinerMember* row : rows)
        append(row);
    return height;
}

void COutLiner::Refresh()
{
    if (!IsOpen())
        return;
    PollToggles();
    CListBox* list = GetList();
    int total = 0;
    // The height of what is listed now, used if the rows stay; a rebuild replaces it with its own
    // sum.
    if (list != nullptr)
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const auto* member = dynamic_cast<const COutLinerMember*>(row))
                total += member->GetHeight();
    COutLinerCollection collection;
    if (const CCountry* country = PlayerCountry())
    {
        collection.CollectUnits(*country);
        collection.CollectBattles(*country, false);
    }
    const bool rebuilt = NeedsRebuild(collection);
    if (rebuilt)
        total = Rebuild(collection);
    else
        for (int number = 0; number < OUTLINER_OPEN_MARK; ++number)
        {
            const COutLinerSection& section = m_Sections[static_cast<std::size_t>(number)];
            if (section.m_Shown)
                for (const auto& row : section.m_Rows)
                    row->Update();
        }
    // Must follow NeedsRebuild and the updates, which both rely on the flags that match the
    // existing rows.
    for (COutLinerSection& section : m_Sections)
        section.m_Shown = section.m_Wanted;
    Size(total, rebuilt);
    if (list != nullptr && IsOpen() && (rebuilt || !list->IsVisible()))
        list->Show();
}

void COutLiner::Size(int total, bool rowsChanged)
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // Short lists shrink to their rows and long ones stop at the limit: with a limit of 352, rows
    // of 110 give 110 and rows of 500 give 352.
    const int height = total < m_MaxListHeight ? total : m_MaxListHeight;
    // The stored height starts at -1, which no real height equals, so the first call always lays
    // out.
    if (!rowsChanged && height == m_ShownHeight)
        return;
    m_ShownHeight = height;
    list->SetVisibleHeight(height);
    list->Relayout();
    if (m_Bottom != nullptr)
        m_Bottom->SetPosition({0, static_cast<std::int16_t>(list->GetLayoutPosition().m_Y + height)});
}

STooltip COutLiner::GetTooltip(const CGuiObject* element) const
{
    // Toggles are tried before rows. The null test matters because GetToggle also returns null for
    // a missing box, which would otherwise match a null element.
    for (int number = OUTLINER_LAND_COMBATS; number < TOGGLE_COUNT; ++number)
        if (element != nullptr && GetToggle(number) == element)
        {
            STooltip tooltip;
            tooltip.m_Texts[0] = GetOutLinerSectionName(number);
            return tooltip;
        }
    if (const CListBox* list = GetList())
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const auto* member = dynamic_cast<const COutLinerMember*>(row);
                member != nullptr && member->OwnsElement(element))
                return member->GetTooltip(element);
    return {};
}
