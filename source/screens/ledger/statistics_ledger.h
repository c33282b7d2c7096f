#pragma once
// CStatisticsLedger: the full-screen window of 26 pages of statistics about
// the player's country and the world. The next and previous buttons step
// through the pages (wrapping), four tabs jump to the first page of a
// section, and the close button hands the page back to the shell, which
// deletes the ledger at the end of its frame. Every page is built afresh
// from the running game whenever it is shown; only its sort order survives,
// kept by the game state for the page.

#include "gui/observers.h"
#include "screens/ledger/graphical_table_ledger.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class C3dObjectGroup;
class CColor;
class CGraphics;
class CGui;
class CInGameIdler;
class CLedgerCellSpec;
class CLedgerTableModel;
class CPieChartLedgerGraphical;
class CWindow;
struct SLedgerPieEntry;

class CStatisticsLedger : public TStatisticsLedger, public CWindowObserver
{
public:
    static constexpr int PAGE_COUNT = 26;
    static constexpr const char* WINDOW_TYPE = "ledger";
    static constexpr const char* TOP_COLOUR_TYPE = "topcolor_statistics";
    static constexpr const char* MENU_BACKGROUND = "bg_main_menus";
    static constexpr const char* SKIN_SPRITE = "GFX_country_bg";
    static constexpr int OVERVIEW_PAGE = 0;
    static constexpr int ECONOMY_PAGE = 6;
    static constexpr int MISC_PAGE = 12;
    static constexpr int MILITARY_PAGE = 13;
    static constexpr int PALETTE_SIZE = 16;
    static constexpr int FIRST_COMMANDERS_PAGE = 19;
    static constexpr int LAST_COMMANDERS_PAGE = 21;

    // Builds the window under the parent and shows the page; a page outside
    // 0 to 25 shows page 0.
    CStatisticsLedger(CInGameIdler& shell, CGui* gui, CGraphics* graphics, C3dObjectGroup* parent, int page,
                      const std::string& topColourType);
    ~CStatisticsLedger() override;
    CStatisticsLedger(const CStatisticsLedger&) = delete;
    CStatisticsLedger& operator=(const CStatisticsLedger&) = delete;

    void Show();
    // The page built again, with its scroll position and sort order.
    void Refresh();
    void ShowPage(int page);
    void RemovePageWidgets();

    void OnNextPage();
    void OnPreviousPage();
    void OnClose();
    void OnPreviousGraph();
    void OnNextGraph();
    void OnOverviewTab();
    void OnEconomyTab();
    void OnMiscTab();
    void OnMilitaryTab();

    // The wheel over the window scrolls the table.
    void OnWheel(float delta) override;
    void OnCellClicked(CTableLedgerItem cell) override;
    void RaiseButtons() override;
    int GetPage() const override { return m_Page; }

    // The page's remembered sort, else the default heading ascending.
    void ApplySavedSort(CLedgerTableModel& table, const std::string& defaultHeading) const;
    // Five columns of the widths of "ledger_<page><i>", else the defaults.
    void BuildLedgerColumnRects(std::vector<SLedgerRect>& rects, const std::string& pageName) const;
    void ApplyCountrySkin();

    void BuildNationalStatisticsPage();
    void BuildProvincesPage();
    void BuildAllArmiesPage();
    void BuildAllNaviesPage();
    void BuildAllAirPage();
    void BuildSunkShipsPage();
    void BuildTerritorialPage();
    void BuildBuildingsPage();
    void BuildResourceFlowPage();
    // The resources from the first valid one past `first` skipped, at most
    // last - first of them (-1: all the rest); the part number goes into the
    // title.
    void BuildStrategicResourcesPage(int part, int first, int last);
    void BuildConvoysPage();
    void BuildPoliticiansPage();
    // One row of the flow page: the localised row key, then the player's
    // goods block of that index, each amount in thousandths.
    static void AddGoodsRow(const std::string& rowKey, CLedgerTableModel& table, int goodsBlock,
                            std::vector<CLedgerCellSpec>& columns);
    void BuildBrigadeListPage();
    void BuildShipListPage();
    void BuildPlaneListPage();
    void BuildBrigadeStatsPage();
    void BuildShipStatsPage();
    void BuildPlaneStatsPage();
    void BuildLandCommandersPage();
    void BuildSeaCommandersPage();
    void BuildAirCommandersPage();
    void BuildAllForcesPiePage();
    void BuildLandForcesPiePage();
    void BuildAirForcesPiePage();
    void BuildNavalForcesPiePage();

    static constexpr int PIE_COUNT = 4;
    // The pie pages' charts, pie 1 first; none on a table page.
    const std::array<CPieChartLedgerGraphical*, PIE_COUNT>& GetPieCharts() const { return m_PieCharts; }

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetTopColourWindow() const { return m_TopColourWindow; }
    CGraphicalTableLedger* GetTable() const { return m_Table; }
    CLedgerTableModel* GetTableData() const { return m_TableData.get(); }
    const std::vector<CColor>& GetPalette() const;
    // The title key of each page, in page order.
    static const std::array<const char*, PAGE_COUNT>& GetPageTitleKeys();
    // The tooltip of an element while the ledger is open: a cell text's own
    // tooltip, else the ledger's element tooltips.
    bool FindCellTooltip(const CGuiObject* element, std::string& tooltip) const;

private:
    void BindButtons();
    void UnbindButtons();
    void ShowTable();
    void HideGraphArea();
    void SetTitle(const char* key);
    void SetTitleText(const std::string& title);
    // The x of "ledger_UL", 0 without it.
    int GetUpperLeftX() const;
    void SetPageNumber();
    void ShowOverlay(bool shown);
    // The origin moves left by the shift.
    void PlaceTable(std::vector<SLedgerRect> headerRects, int shiftLeft = 0);
    // The player's country and those at its side, with a count per
    // buildable type of the kind.
    void BuildForcePage(int kind);
    void ShowPageAndTable(int page);
    void BuildUnitListPage(int kind);
    void BuildUnitStatsPage(int kind);
    void BuildCommandersPage(int leaderType);
    void BuildUnitTypePiePage(int kind);
    // The pies of a page from the four entry lists, placed by the pie
    // position types, each headed; pie 1 shows at once, the rest after the
    // graph area is hidden.
    void BuildPies(const std::array<std::vector<SLedgerPieEntry>, PIE_COUNT>& entries);
    void ReleasePies();

    CInGameIdler& m_Shell;
    CGui* m_Gui;
    CGraphics* m_Graphics;
    C3dObjectGroup* m_Parent;
    int m_Page = 0;
    CWindow* m_Window = nullptr;
    CWindow* m_TopColourWindow = nullptr;
    CGraphicalTableLedger* m_Table = nullptr;
    std::unique_ptr<CLedgerTableModel> m_TableData;
    std::array<CPieChartLedgerGraphical*, PIE_COUNT> m_PieCharts = {};
    struct SGlue
    {
        const char* m_Button;
        bool m_InGraphArea;
        std::unique_ptr<CButtonObserverGlue<CStatisticsLedger>> m_Glue;
        CGuiObject* m_BoundTo = nullptr;
    };
    std::vector<SGlue> m_Glues;
};
