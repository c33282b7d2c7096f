#pragma once
// CListBox: a vertical column of rows (CStandardlistboxItem), each a small
// window, inside a rectangle with an optional background and scroll bar. It
// owns its rows, keeps them in display order in a choice that tracks the
// selection, lays them out after every change, shows the rows that fit and
// scrolls with its bar and the mouse wheel. Row scrolling (the default)
// scrolls by whole rows of the first row's height; pixel scrolling scrolls a
// fraction of the content and keeps each row's own height.

#include "gui/choice.h"
#include "gui/gui_object.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <vector>

class C2dObject;
class CGraphics;
class CListBoxType;
class CScrollbar;
class CStandardlistboxItem;

class CListBox : public CGuiObject
{
public:
    using TRows = std::vector<CStandardlistboxItem*>;

    static constexpr float DEFAULT_DEPTH = 94.0f;

    CListBox(CGraphics* graphics, CGui* gui, const CListBoxType* type);
    // Deletes every row still held; the scroll bar stays with the manager.
    ~CListBox() override;

    void AddObserver(CChoiceObserver* observer) { m_Choice.AddObserver(observer); }
    void RemoveObserver(CChoiceObserver* observer) { m_Choice.RemoveObserver(observer); }

    // The list box owns the rows handed to it until RemoveRow or
    // RemoveAllRows gives them back.
    void AddRow(CStandardlistboxItem* row, bool relayout);
    void AddRowFront(CStandardlistboxItem* row, bool relayout);
    void InsertRowBefore(CStandardlistboxItem* row, CStandardlistboxItem* position);
    void InsertRowAfter(CStandardlistboxItem* row, CStandardlistboxItem* position);
    void RemoveRow(CStandardlistboxItem* row, bool relayout);
    void RemoveAllRows();
    void AddRows(const TRows& rows);
    void DeleteAllRows();
    // The row and every later one are deleted; 0 for a row not held.
    int DeleteRowsFrom(CStandardlistboxItem* row);
    int Count() const { return m_Choice.Count(); }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    const TRows& GetOptions() const { return m_Rows; }
    const TRows& GetSelected() { return m_Choice.GetSelected(); }
    // Throws CChoiceException as the choice does.
    void SetSingleChoice(bool single) { m_Choice.SetSingleChoice(single); }
    bool IsSingleChoice() const { return m_Choice.IsSingleChoice(); }
    CChoice& GetChoice() { return m_Choice; }

    void SetDepth(float depth);
    float GetDepth() const { return m_Depth; }
    // Adjusts the point by the orientation in the reference size.
    void SetPosition(SGuiPoint point);
    void CentreOn(SGuiPoint point);
    void Relayout();
    void ShowBackground();
    // The row limit of pixel scrolling; -1 for none.
    void SetRowLimit(int limit) { m_RowLimit = limit; }
    // False: the scroll bar stays shown also while every row fits.
    void SetScrollbarAutoHide(bool autoHide) { m_AutoHide = autoHide; }
    void ScrollToEnd();
    void RefreshRows();
    void RefreshShownRows();
    // The box's size in pixels; the bar takes the height and the rows are laid out again.
    void SetListSize(SGuiPoint size);
    // The height or the width alone, the other kept, through SetListSize;
    // clamped to 0 up to the largest point coordinate.
    void SetVisibleHeight(int height);
    void SetVisibleWidth(int width);
    SGuiPoint GetSize() const { return m_Size; }
    // The first visible row, or the fraction in pixel scrolling; -1 without a bar.
    float GetScrollPosition() const;
    void SetScrollPosition(float position);
    void SetPixelScrolling();
    bool IsPixelScrolling() const { return m_PixelScrolling; }
    int GetVisibleRowCount() const { return m_VisibleRowCount; }
    CScrollbar* GetScrollbar() const { return m_Scrollbar; }
    C2dObject* GetFrame() const { return m_Frame; }

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse*) override {}
    void SetValue(float value) override { SetDepth(value); }
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    void AttachToDrawList(CGraphicalObject* list) override;
    void Reattach() override;
    void Detach() override;
    void SetName(const std::string& name) override;
    bool SetModalChild(const std::string& name) override;
    bool IsSame(const CGuiObject* object) const override;
    void SetEnabled(bool enabled) override;
    void SetUserValue(int value) override { m_UserValue = value; }
    int GetUserValue() const override { return m_UserValue; }

private:
    void Take(CStandardlistboxItem* row);
    void Give(CStandardlistboxItem* row);
    void FitRowsToBar(int rowHeight);
    void SetRowRange();
    void DropRowsOverLimit();
    void RelayoutRows();
    void RelayoutPixels();
    void BarToFront();
    void SetBarValue(double value);
    int FirstRowHeight() const;

    CGraphics* m_Graphics;
    const CListBoxType* m_ListType;
    CChoice m_Choice;
    TRows m_Rows;
    TRows m_HiddenRows;
    float m_Depth = DEFAULT_DEPTH;
    C2dObject* m_Frame = nullptr;
    C2dObject* m_Background = nullptr;
    CScrollbar* m_Scrollbar = nullptr;
    std::unique_ptr<CScrollbarObserverGlue<CListBox>> m_ScrollGlue;
    SGuiPoint m_Position;
    SGuiPoint m_Size;
    int m_Spacing = 0;
    int m_Border = 0;
    int m_Orientation = 0;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    bool m_WindowRows = false;
    bool m_AutoHide = true;
    bool m_PixelScrolling = false;
    int m_ScrollRowCount = 0;
    int m_VisibleRowCount = 0;
    int m_RowLimit = -1;
    bool m_Enabled = true;
    int m_UserValue = 0;
};
