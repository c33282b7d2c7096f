// The statistics ledger's window: its buttons, the page dispatcher, the page
// frame the table pages share, the refresh, the country skin and the pie
// pages' palette.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "core/color.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/ledger_table_model.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "persistence/country_tag.h"
#include "screens/country_view.h"
#include "screens/ledger/ledger_pie_chart.h"
#include "screens/ledger/ledger_tooltips.h"
#include "vfs/virtual_file_system.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// Runs the ledger window from construction to destruction. Button clicks arrive through observer
// glues, and page changes go through ShowPageAndTable, where ShowPage discards the previous page's
// widgets and model before the new page's builder runs. A table page fills m_TableData, sorts it
// and calls PlaceTable, which gives the table a raw pointer to that model, so the table must
// always go before the model does. Refresh uses the same rebuild and carries the scroll position
// and sort order across it.
constexpr int COLUMN_COUNT = 5;
constexpr int HEADER_HEIGHT = 30;

// Ties a button's name to its handler. m_InGraphArea chooses where BindButtons searches: the graph
// area's own window when true, the ledger window otherwise.
struct SButtonBinding
{
    const char* m_Button;
    bool m_InGraphArea;
    void (CStatisticsLedger::*m_OnClick)();
};

// BindButtons walks this table, so a new button needs only a row here and a handler. The names are
// literals, which lets SGlue keep the bare pointer.
constexpr SButtonBinding BUTTONS[] = {
    {"next_button", false, &CStatisticsLedger::OnNextPage},
    {"previous_button", false, &CStatisticsLedger::OnPreviousPage},
    {"close_button", false, &CStatisticsLedger::OnClose},
    {"prev_graph_button", true, &CStatisticsLedger::OnPreviousGraph},
    {"next_graph_button", true, &CStatisticsLedger::OnNextGraph},
    {"ledger_overview", false, &CStatisticsLedger::OnOverviewTab},
    {"ledger_economy", false, &CStatisticsLedger::OnEconomyTab},
    {"ledger_misc", false, &CStatisticsLedger::OnMiscTab},
    {"ledger_military", false, &CStatisticsLedger::OnMilitaryTab},
};

// The two graph buttons are not listed, so RaiseButtons leaves their stacking alone.
constexpr const char* RAISED_BUTTONS[] = {"next_button",    "previous_button", "close_button", "ledger_overview",
                                          "ledger_economy", "ledger_misc",     "ledger_military"};

constexpr const char* BUTTON_LABEL_SUFFIX = "_label";
constexpr const char* GRAPH_AREA = "graph_background";
constexpr const char* NO_GRAPH_DATA = "no_graph_data";

// A missing gui, an unknown name and a type of another kind all end in the fallback, because
// dynamic_cast turns null into null.
int PositionX(const CGui* gui, const std::string& name, int fallback)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition().m_X : fallback;
}

CPoint<int> PositionOf(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : CPoint<int>();
}

// The second list of a page: the same columns, one row lower.
std::vector<SLedgerRect> TemplateRow(const std::vector<SLedgerRect>& headers)
{
    // Only left and right come from the header; top and bottom are fixed. A header of {0, 0, 150,
    // 30} gives {0, 35, 150, 65}, five units below the header's bottom edge.
    std::vector<SLedgerRect> row;
    row.reserve(headers.size());
    for (const SLedgerRect& header : headers)
        row.push_back({header.m_Left, 35, header.m_Right, 65});
    return row;
}
} // namespace

// The windows come first because binding the buttons, hiding the graph area and applying the skin
// all look up children of m_Window. A page such as -1 or 26 becomes 0. If a window cannot be
// created its pointer stays null, and the later steps test for that.
CStatisticsLedger::CStatisticsLedger(CInGameIdler& shell, CGui* gui, CGraphics* graphics, C3dObjectGroup* parent,
                                     int page, const std::string& topColourType)
    : m_Shell(shell), m_Gui(gui), m_Graphics(graphics), m_Parent(parent),
      m_Page(page >= 0 && page < PAGE_COUNT ? page : 0)
{
    if (m_Gui != nullptr && (m_TopColourWindow = m_Gui->CreateWindowIn(topColourType, m_Shell.GetRootWindow())) != nullptr)
        m_TopColourWindow->Show();
    if (m_Gui != nullptr)
        m_Window = m_Gui->CreateWindowIn(WINDOW_TYPE, m_Parent);
    if (m_Window != nullptr)
        m_Window->AddObserver(this);
    BindButtons();
    HideGraphArea();
    ApplyCountrySkin();
    ShowPageAndTable(m_Page);
}

// Teardown runs from the borrowers to the owners: the glues leave their buttons, the table goes
// before the model it points to, and the window that holds the buttons is destroyed last.
CStatisticsLedger::~CStatisticsLedger()
{
    if (m_TopColourWindow != nullptr)
    {
        m_TopColourWindow->Hide();
        m_TopColourWindow->Destroy();
    }
    UnbindButtons();
    RemovePageWidgets();
    m_TableData.reset();
    if (m_Window != nullptr)
    {
        m_Window->RemoveObserver(this);
        m_Window->Destroy();
    }
}

// The position in the array is the page number, so the order has to match the switch in ShowPage.
// A key too many does not compile, but one too few would leave a null pointer at the end without
// an error. Pages 9 and 10 share a key.
const std::array<const char*, CStatisticsLedger::PAGE_COUNT>& CStatisticsLedger::GetPageTitleKeys()
{
    static const std::array<const char*, PAGE_COUNT> keys = {
        "ELEDGER_NATIONAL_STATISTICS", "Nation Statistics",        "LEDGER_ALLARMIES_TITLE",
        "LEDGER_ALLNAVIES_TITLE",      "LEDGER_ALLAIR_TITLE",      "LEDGER_SUNK_SHIP",
        "LEDGER_TERRITORIAL_TITLE",    "LEDGER_BUILDING_TITLE",    "LEDGER_FLOW_TITLE",
        "PW_STRAT_RESOURCES",          "PW_STRAT_RESOURCES",       "LEDGER_CONVOYS_TITLE",
        "LEDGER_POLITICIANS_TITLE",    "LEDGER_BRIGADE_TITLE",     "LEDGER_SHIP_TITLE",
        "LEDGER_PLANE_TITLE",          "LEDGER_BRIGADE_STATS",     "LEDGER_SHIP_STATS",
        "LEDGER_PLANE_STATS",          "LEDGER_LAND_COMMMANDER",   "LEDGER_SEA_COMMMANDER",
        "LEDGER_AIR_COMMMANDER",       "LEDGER_PIE_ALL",           "LEDGER_PIE_LAND",
        "LEDGER_PIE_AIR",              "LEDGER_PIE_NAVAL",
    };
    return keys;
}

// Built on the first call and shared by every ledger, so the returned reference outlives any one
// window. Its length has to be kept equal to PALETTE_SIZE by hand.
const std::vector<CColor>& CStatisticsLedger::GetPalette() const
{
    static const std::vector<CColor> palette = {
        {1, 1, 1, 1},       {1, 0, 0, 1},     {1, 1, 0, 1},     {0, 1, 1, 1},       {1, 0.6f, 0, 1},   {1, 0, 1, 1},
        {1, 1, 0.5f, 1},    {0, 1, 0.5f, 1},  {0.5f, 0.5f, 1, 1}, {1, 0, 0.5f, 1},  {0.2f, 0.2f, 1, 1}, {1, 0, 0.2f, 1},
        {1, 0.2f, 0.2f, 1}, {0.6f, 0, 0.2f, 1}, {0, 0.5f, 0.5f, 1}, {1, 0, 0.2f, 1},
    };
    return palette;
}

// A glue is stored even when its button is not found; its m_BoundTo then stays null and
// UnbindButtons passes over it.
void CStatisticsLedger::BindButtons()
{
    CWindow* graphArea = m_Window != nullptr && m_Window->FindElement(GRAPH_AREA) != nullptr
                             ? m_Window->FindWindow(GRAPH_AREA)
                             : nullptr;
    for (const SButtonBinding& binding : BUTTONS)
    {
        SGlue glue{binding.m_Button, binding.m_InGraphArea,
                   std::make_unique<CButtonObserverGlue<CStatisticsLedger>>(this), nullptr};
        glue.m_Glue->m_OnClick = binding.m_OnClick;
        const CWindow* owner = binding.m_InGraphArea ? graphArea : m_Window;
        if (auto* button = owner != nullptr ? dynamic_cast<CButton*>(owner->FindButton(binding.m_Button)) : nullptr)
        {
            // The button receives the glue's raw address. Moving the SGlue into the vector, or the
            // vector growing later, moves only the unique_ptr and not the glue, so the address
            // stays valid.
            button->AddObserver(glue.m_Glue.get());
            glue.m_BoundTo = button;
        }
        m_Glues.push_back(std::move(glue));
    }
}

// The observers have to be removed before clear() destroys the glues, or the buttons would keep
// pointers to freed objects. A second call finds an empty list and does nothing.
void CStatisticsLedger::UnbindButtons()
{
    for (SGlue& glue : m_Glues)
        if (auto* button = dynamic_cast<CButton*>(glue.m_BoundTo))
            button->RemoveObserver(glue.m_Glue.get());
    m_Glues.clear();
}

// Without a graph area the method returns before it looks for the no-data window.
void CStatisticsLedger::HideGraphArea()
{
    if (m_Window == nullptr || m_Window->FindElement(GRAPH_AREA) == nullptr)
        return;
    if (CWindow* area = m_Window->FindWindow(GRAPH_AREA))
        area->Hide();
    if (m_Window->FindElement(NO_GRAPH_DATA) != nullptr)
        if (CWindow* empty = m_Window->FindWindow(NO_GRAPH_DATA))
            empty->Hide();
}

void CStatisticsLedger::Show()
{
    if (m_Window != nullptr)
    {
        m_Window->Show();
        // This comes after the window is shown, so the no-data notice ends up hidden whatever
        // showing the parent does to its children.
        if (m_Window->FindElement(NO_GRAPH_DATA) != nullptr)
            if (CWindow* empty = m_Window->FindWindow(NO_GRAPH_DATA))
                empty->Hide();
    }
    // The page is built again and not just uncovered, so it shows the game as it is now.
    ShowPageAndTable(m_Page);
}

void CStatisticsLedger::ShowTable()
{
    if (m_Table != nullptr)
        m_Table->Show();
}

void CStatisticsLedger::ShowPageAndTable(int page)
{
    ShowPage(page);
    ShowTable();
}

void CStatisticsLedger::SetTitle(const char* key) { SetTitleText(RenderLedgerText(key)); }

void CStatisticsLedger::SetTitleText(const std::string& title)
{
    if (CGuiTextBox* header = m_Window != nullptr ? m_Window->FindTextBox("header") : nullptr)
        header->SetText(title);
}

void CStatisticsLedger::SetPageNumber()
{
    // Pages count from 0 inside and from 1 on screen: page 0 reads "1" and page 25 reads "26".
    if (CGuiTextBox* number = m_Window != nullptr ? m_Window->FindTextBox("page_number") : nullptr)
        number->SetText(std::to_string(m_Page + 1));
}

void CStatisticsLedger::ShowOverlay(bool shown)
{
    CIcon* overlay = m_Window != nullptr ? m_Window->FindIcon("ledger_overlay") : nullptr;
    if (overlay == nullptr)
        return;
    if (shown)
        overlay->Show();
    else
        overlay->Hide();
}

// A page without a builder stays empty under its title.
void CStatisticsLedger::ShowPage(int page)
{
    if (m_Window != nullptr)
        m_Window->BringToFront();
    // The range check comes before m_Page is used, since the title array, the switch and the saved
    // sort all go by it.
    m_Page = page >= 0 && page < PAGE_COUNT ? page : 0;
    SetPageNumber();
    // The table goes first because it holds a raw pointer to the model that the next line frees.
    RemovePageWidgets();
    m_TableData.reset();
    // The graph buttons turn the overlay off, so each page build turns it on again.
    ShowOverlay(true);
    if (m_Window != nullptr)
    {
        if (CGuiTextBox* autosend = m_Window->FindTextBox("textbox_autosend"))
            autosend->Hide();
        if (CCheckBox* autosend = m_Window->FindCheckBox("checkbox_autosend"))
            autosend->Hide();
    }
    // The title is set before the builder runs, so a builder that needs another title can replace
    // it.
    SetTitle(GetPageTitleKeys()[static_cast<std::size_t>(m_Page)]);
    switch (m_Page)
    {
    case 0: BuildNationalStatisticsPage(); break;
    case 1: BuildProvincesPage(); break;
    case 2: BuildAllArmiesPage(); break;
    case 3: BuildAllNaviesPage(); break;
    case 4: BuildAllAirPage(); break;
    case 5: BuildSunkShipsPage(); break;
    case 6: BuildTerritorialPage(); break;
    case 7: BuildBuildingsPage(); break;
    case 8: BuildResourceFlowPage(); break;
    // The two resource pages split one list: this one stops where page 10 starts, so the 9 in both
    // calls has to change together. The -1 on page 10 takes all the rest.
    case 9: BuildStrategicResourcesPage(1, 0, 9); break;
    case 10: BuildStrategicResourcesPage(2, 9, -1); break;
    case 11: BuildConvoysPage(); break;
    case 12: BuildPoliticiansPage(); break;
    case 13: BuildBrigadeListPage(); break;
    case 14: BuildShipListPage(); break;
    case 15: BuildPlaneListPage(); break;
    case 16: BuildBrigadeStatsPage(); break;
    case 17: BuildShipStatsPage(); break;
    case 18: BuildPlaneStatsPage(); break;
    case 19: BuildLandCommandersPage(); break;
    case 20: BuildSeaCommandersPage(); break;
    case 21: BuildAirCommandersPage(); break;
    case 22: BuildAllForcesPiePage(); break;
    case 23: BuildLandForcesPiePage(); break;
    case 24: BuildAirForcesPiePage(); break;
    case 25: BuildNavalForcesPiePage(); break;
    default: HideGraphArea(); break;
    }
}

// Clearing the pointer lets this run twice in a row, and lets the other methods take a null
// m_Table to mean that no table is up. The model is left for the caller to reset afterwards.
void CStatisticsLedger::RemovePageWidgets()
{
    if (m_Table != nullptr)
        m_Table->Release();
    m_Table = nullptr;
    ReleasePies();
}

// Builders call this after their last AddRow, so the sort covers all the rows. An empty saved name
// means that no sort is remembered for the page.
void CStatisticsLedger::ApplySavedSort(CLedgerTableModel& table, const std::string& defaultHeading) const
{
    const CGameState& state = CCurrentGameState::Get();
    const std::string saved = state.GetLedgerSlotName(m_Page);
    if (!saved.empty())
        table.SortBy(saved, state.GetLedgerSlotFlag(m_Page));
    else
        table.SortBy(defaultHeading, true);
}

void CStatisticsLedger::BuildLedgerColumnRects(std::vector<SLedgerRect>& rects, const std::string& pageName) const
{
    const int titleWidth = PositionX(m_Gui, "ledger_default_title_col", 0);
    const int normalWidth = PositionX(m_Gui, "ledger_default_normal_col", 0);
    int left = 0;
    for (int column = 0; column < COLUMN_COUNT; ++column)
    {
        // The x of a position type serves as a width here. With defaults of 150 and 80 and no
        // types for the page, the columns run 0-150, 150-230, 230-310, 310-390 and 390-470. The
        // rects are appended, so the caller should pass an empty vector.
        const int width =
            PositionX(m_Gui, "ledger_" + pageName + std::to_string(column), column == 0 ? titleWidth : normalWidth);
        rects.push_back({left, 0, left + width, HEADER_HEIGHT});
        left += width;
    }
}

// The origin halves are integers truncated toward zero, as the page frame
// places every table.
void CStatisticsLedger::PlaceTable(std::vector<SLedgerRect> headerRects, int shiftLeft)
{
    const CPoint<int> upperLeft = PositionOf(m_Gui, "ledger_UL");
    const CPoint<int> lowerRight = PositionOf(m_Gui, "ledger_LR");
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    // On a 1025 by 768 screen with "ledger_UL" at (400, 300) the origin is (512 - 400, 384 - 300)
    // = (112, 84); a shift of 20 makes x 92.
    const int x0 = screenWidth / 2 - upperLeft.m_X - shiftLeft;
    const int y0 = screenHeight / 2 - upperLeft.m_Y;
    // The cell row has to be derived before headerRects is moved from below.
    std::vector<SLedgerRect> cellRects = TemplateRow(headerRects);
    // The table borrows the model, so m_TableData must exist by now. The old table must already be
    // released, since this assignment would lose its pointer.
    m_Table = new CGraphicalTableLedger(m_TableData.get(), m_Gui, m_Graphics, m_Window, this, std::move(headerRects),
                                        std::move(cellRects), lowerRight.m_X, lowerRight.m_Y, x0, y0);
    m_Table->Activate();
    HideGraphArea();
}

int CStatisticsLedger::GetUpperLeftX() const { return PositionOf(m_Gui, "ledger_UL").m_X; }

void CStatisticsLedger::OnNextPage() { ShowPageAndTable(m_Page + 1 < PAGE_COUNT ? m_Page + 1 : 0); }

// The wrap has to happen here: ShowPage would turn -1 into page 0, not into the last page.
void CStatisticsLedger::OnPreviousPage() { ShowPageAndTable(m_Page > 0 ? m_Page - 1 : PAGE_COUNT - 1); }

void CStatisticsLedger::OnOverviewTab() { ShowPageAndTable(OVERVIEW_PAGE); }

void CStatisticsLedger::OnEconomyTab() { ShowPageAndTable(ECONOMY_PAGE); }

void CStatisticsLedger::OnMiscTab() { ShowPageAndTable(MISC_PAGE); }

void CStatisticsLedger::OnMilitaryTab() { ShowPageAndTable(MILITARY_PAGE); }

void CStatisticsLedger::OnPreviousGraph()
{
    // The page number stays the same. The overlay is hidden after the rebuild because ShowPage
    // switches it on.
    ShowPageAndTable(m_Page);
    ShowOverlay(false);
}

void CStatisticsLedger::OnNextGraph()
{
    ShowPageAndTable(m_Page);
    ShowOverlay(false);
}

// The click arrives through a glue this object owns, so the ledger must not be deleted inside the
// call; the shell is only told to close it.
void CStatisticsLedger::OnClose() { m_Shell.CloseStatisticsLedger(); }

void CStatisticsLedger::OnWheel(float delta)
{
    // The cast drops the fraction, so a delta between -1 and 1 scrolls by 0.
    if (m_Table != nullptr)
        m_Table->ScrollByWheel(static_cast<int>(delta));
}

void CStatisticsLedger::RaiseButtons()
{
    if (m_Window == nullptr)
        return;
    // A button's label (its "<name>_label" text) stays over the button.
    for (const char* name : RAISED_BUTTONS)
        if (m_Window->FindButton(name) != nullptr)
        {
            // The label is raised second, since the child raised last lies on top.
            m_Window->RaiseChild(name);
            m_Window->RaiseChild(std::string(name) + BUTTON_LABEL_SUFFIX);
        }
}

// Each check that fails leaves the icon with the picture it had. The tag is tested before it
// becomes part of a file name.
void CStatisticsLedger::ApplyCountrySkin()
{
    const CCountryTag tag = m_Shell.GetPlayerTag();
    if (!CInGameIdler::IsFileNameTag(tag) || m_Window == nullptr || m_Graphics == nullptr)
        return;
    const std::string path = std::string(CCountryView::SKIN_PREFIX) + tag.ToString() + ".dds";
    std::int64_t length = 0;
    std::int64_t modified = 0;
    CIcon* icon = m_Window->FindIcon(CCountryView::SKIN_ICON);
    // The length and time are not used; the call only tells whether the file is there.
    if (icon == nullptr || !CVirtualFileSystem::GetFileFacts(path, length, modified))
        return;
    C2dObject* picture = m_Graphics->CreateAnimated2dObject(SKIN_SPRITE, path, nullptr);
    if (picture == nullptr)
        return;
    icon->ReplaceObject(picture);
    if (m_Window->IsVisible())
        icon->Show();
}

// The scroll position and sort are read first, because the rebuild deletes the table and the model
// that hold them. The sort name is copied into a string for the same reason.
void CStatisticsLedger::Refresh()
{
    float position = 0.0f;
    if (m_Table != nullptr)
        position = m_Table->GetScrollbar() != nullptr ? m_Table->GetScrollbar()->GetScrollValue() : -1.0f;
    std::string sortName;
    bool ascending = true;
    if (m_TableData != nullptr)
    {
        sortName = m_TableData->GetSortColumnName();
        ascending = m_TableData->IsAscending();
    }
    const bool hadTable = m_TableData != nullptr;
    ShowPageAndTable(m_Page);
    if (m_Table != nullptr && m_Table->GetScrollbar() != nullptr && position != -1.0f)
    {
        CScrollbar* bar = m_Table->GetScrollbar();
        // The bar takes whole thousandths, and adding 0.0005 before the floor rounds to the
        // nearest one: 0.2499999 becomes 250, where a plain floor would give 249.
        bar->SetValue(static_cast<std::int32_t>(std::floor((position + 0.0005) * 1000)), false, true);
    }
    // The resource pages keep their row order until a header is clicked.
    if (m_TableData != nullptr && hadTable && !sortName.empty())
        m_TableData->SortBy(sortName, ascending);
}

// Without a table the result is false and the tooltip is left as it was.
bool CStatisticsLedger::FindCellTooltip(const CGuiObject* element, std::string& tooltip) const
{
    return m_Table != nullptr && m_Table->FindCellTooltip(element, tooltip);
}
