#pragma once
// CGraphicalTableLedger: the widget that draws a ledger table: a header row
// of column titles (some with an icon) and as many rows of cells as fit into
// its area, with a scroll bar for the rest. A header click sorts the table
// and remembers the page's order; a row click is reported to the owner.
// TStatisticsLedger is what the widget asks of the window that owns it.

#include "gui/gui_object.h"
#include "gui/observers.h"
#include "gui/table_ledger_item.h"

#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CGraphics;
class CGuiTextBox;
class CLedgerTableModel;
class CScrollbar;
class CWindow;

// Left, top, right, bottom.
struct SLedgerRect
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Right = 0;
    int m_Bottom = 0;
};

class TStatisticsLedger
{
public:
    virtual ~TStatisticsLedger() = default;
    virtual void OnCellClicked(CTableLedgerItem cell) = 0;
    // The owner's buttons go in front of a table just built or shown.
    virtual void RaiseButtons() = 0;
    virtual std::string GetName() const { return std::string(); }
    // The page under which a sort order is remembered.
    virtual int GetPage() const = 0;
};

class CGraphicalTableLedger : public CGuiObject
{
public:
    static constexpr const char* NAME = "GraphicalTableLedger";
    static constexpr const char* HEADER_TEXT_TYPE = "TableHeaderText";
    static constexpr const char* ITEM_TEXT_TYPE = "TableItemText";
    static constexpr const char* FLAG_TYPE = "ledger_nation_flag";
    static constexpr const char* SCROLLBAR_TYPE = "standardlistbox_slider";
    static constexpr const char* SCROLLBAR_OFFSET = "ledger_scrollbar_offset";
    static constexpr const char* FLAG_SCOPE = "ledger_flags";
    static constexpr int ROW_STEP = 1000;

    // The rectangles are relative to the origin (x0, y0): one header
    // rectangle per column and one cell rectangle per column of the
    // template row. The manager owns the widget: Release, never delete.
    CGraphicalTableLedger(CLedgerTableModel* model, CGui* gui, CGraphics* graphics, CWindow* parent,
                          TStatisticsLedger* owner, std::vector<SLedgerRect> headerRects,
                          std::vector<SLedgerRect> cellRects, int width, int height, int x0, int y0);
    ~CGraphicalTableLedger() override;

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void Show() override;
    void Hide() override;
    void Kill() override { Release(); }
    // Takes the widget and its elements off the screen; the manager
    // deletes it at its next dispatch.
    void Release();
    // Mouse events count only once the widget is active.
    void Activate() { m_Active = true; }

    const std::vector<SLedgerRect>& GetCellRects() const { return m_CellRects; }
    const std::vector<SLedgerRect>& GetHeaderRects() const { return m_HeaderRects; }
    const std::vector<SLedgerRect>& GetHeaderHitRects() const { return m_HeaderHitRects; }
    CScrollbar* GetScrollbar() const { return m_Scrollbar; }
    int GetVisibleRows() const { return m_VisibleRows; }
    int GetRowHeight() const;
    const std::vector<CGuiTextBox*>& GetHeaderTexts() const { return m_HeaderTexts; }
    const std::vector<CGuiTextBox*>& GetCellTexts() const { return m_CellTexts; }
    const std::vector<CGuiObject*>& GetRowGraphics() const { return m_RowGraphics; }
    // The row click records: where a row takes clicks, and its cell.
    struct SRowClick
    {
        SLedgerRect m_Rect;
        CTableLedgerItem m_Cell;
    };
    const std::vector<SRowClick>& GetRowClicks() const { return m_RowClicks; }
    // The tooltip that the cell text element carries of its own; false for
    // an element of no cell or a cell without one.
    bool FindCellTooltip(const CGuiObject* element, std::string& tooltip) const;
    // The column's sort name: its heading, else its icon name; empty past
    // the last column.
    std::string GetColumnSortName(int column) const;
    bool IsReleased() const { return m_Released; }

    // The first row shown for a scroll value in thousandths: the rows
    // rounded to the nearest.
    static int FirstVisibleRow(std::int32_t thousandths);
    // Where each flag of a strip of count flags stands from the cell's left.
    static std::vector<int> FlagOffsets(int count, int flagWidth, const SLedgerRect& cell);

    // The scroll bar moved: the rows follow at the next update.
    void OnScroll();
    // The wheel's delta moves the bar a row a notch, within its range;
    // nothing while the bar is hidden. Whether it moved the bar.
    bool ScrollByWheel(int delta);

private:
    void BuildHeader();
    void BuildRows();
    void ClearRows();
    static int ColumnTextWidth(const SLedgerRect& rect, int before);
    bool BuildCell(const CTableLedgerItem& cell, const SLedgerRect& rect, int y, bool& clickRecorded);
    void BuildFlagStrip(const CTableLedgerItem& cell, const SLedgerRect& rect, int y);
    CGuiObject* MakeCellIcon(const CTableLedgerItem& cell, int x, int y);
    void MakeScrollbar();
    bool HandleHeaderClick(int x, int y);
    bool HandleRowClick(int x, int y);
    void ReleaseElements();

    CLedgerTableModel* m_Model;
    CGraphics* m_Graphics;
    CWindow* m_Parent;
    TStatisticsLedger* m_Owner;
    std::vector<SLedgerRect> m_HeaderRects;
    std::vector<SLedgerRect> m_HeaderHitRects;
    std::vector<SLedgerRect> m_CellRects;
    std::vector<CGuiTextBox*> m_HeaderTexts;
    std::vector<CGuiObject*> m_HeaderIcons;
    std::vector<CGuiTextBox*> m_CellTexts;
    std::vector<std::string> m_CellTooltips;
    std::vector<CGuiObject*> m_RowGraphics;
    std::vector<SRowClick> m_RowClicks;
    C2dObject* m_HitArea = nullptr;
    C2dObject* m_OuterArea = nullptr;
    CScrollbar* m_Scrollbar = nullptr;
    std::unique_ptr<CScrollbarObserverGlue<CGraphicalTableLedger>> m_ScrollGlue;
    int m_Width;
    int m_Height;
    int m_X0;
    int m_Y0;
    int m_VisibleRows = 0;
    int m_RefreshPending = 0;
    bool m_Active = false;
    bool m_Released = false;
};
