#pragma once
// The rows of the selected unit's panel. Every row owns one window made from
// a window type in the shell's root window, is refreshed from the game by the
// panel's list, answers the tooltips of its elements and may ask the panel to
// lay the list out again. The panel itself is the rows' host: it rebuilds its
// list on request and keeps the one upgrade selection a brigade row opens.

#include "gui/listbox_item.h"
#include "gui/tooltip.h"

#include <string>

class CButton;
class CCheckBox;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CSubUnitEntry;
class CWindow;

// What the rows need of the panel that lists them.
class CUnitPanelHost
{
public:
    virtual ~CUnitPanelHost() = default;
    // The whole list is made anew at the panel's next refresh.
    virtual void RequestRebuild() = 0;
    // Shows the targets the row's sub-unit may be upgraded to; a selection
    // another row holds is closed first.
    virtual void OpenUpgradeSelection(CSubUnitEntry& row) = 0;
    virtual void CloseUpgradeSelection() = 0;
    // The row the open selection belongs to; null when none is open.
    virtual const CSubUnitEntry* GetUpgradeSelectionOwner() const = 0;
    // The window the stance rows share for their choice lists (the panel's
    // "sup_stance_change_window"); null for none.
    virtual CWindow* GetStanceChangeWindow() const { return nullptr; }
};

class CUnitViewBaseEntry : public CStandardlistboxItem
{
public:
    CUnitViewBaseEntry(CInGameIdler& shell, const std::string& windowType);
    CUnitViewBaseEntry(const CUnitViewBaseEntry&) = delete;
    CUnitViewBaseEntry& operator=(const CUnitViewBaseEntry&) = delete;

    // Shown as a frame (Show) or with all its elements (ShowObject, as the
    // list shows its rows), the row is refreshed at once, so that what it
    // hides stays hidden.
    void Show() override;
    void ShowObject() override;
    // The panel lays its list out again when a row answers true.
    virtual bool NeedsLayout() const { return false; }
    virtual STooltip GetTooltip(const CGuiObject* element) const = 0;
    // The element is one of the row's own; the window test by default.
    virtual bool ContainsElement(const CGuiObject* element) const { return ContainsObject(element); }

protected:
    CInGameIdler& GetShell() const { return m_Shell; }
    // The row window's elements by name; null when absent.
    CButton* FindButton(const char* name) const;
    CIcon* FindIcon(const char* name) const;
    CCheckBox* FindCheckBox(const char* name) const;
    // The text of the text box or the label of that name, when there is one.
    void SetElementText(const char* name, const std::string& text) const;
    // The sprite frame (from 1) of the icon or button.
    void SetFrame(const char* name, int frame) const;
    // Enables or disables the button of that name.
    void EnableButton(const char* name, bool enabled) const;
    // Shows or plainly hides the element.
    void ShowElement(const char* name, bool shown) const;
    // Hides the element and keeps it hidden when the window is shown again.
    void HideKept(const char* name) const;
    // The element of that name is the given one.
    bool IsElement(const CGuiObject* element, const char* name) const;
    // Any element of the row window by name: buttons, texts, icons, check
    // boxes; null when absent.
    CGuiObject* FindNamed(const char* name) const;

private:
    CInGameIdler& m_Shell;
};

// The combat width band of a width in thousandths: 1 below 2.000, 2 below
// 4.000, 3 below 6.000, 4 below 8.000, else 5.
int GetCombatWidthFrame(int width);
// The first tooltip line of a combat width: the label, its figure with one
// decimal in yellow, then white and a line break.
std::string FormatCombatWidthLine(int width);
