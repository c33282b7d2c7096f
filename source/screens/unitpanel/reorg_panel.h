#pragma once
// Two units of one province side by side, each with its sub-units; a row's
// transfer button moves its sub-unit to the other side by a command. For
// fleets each side also shows its positioning penalty and its mix of
// capital ships, other ships and transports. Closing disbands a side left
// without sub-units, by a command that holds only while the unit is still
// empty when it runs.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/ref.h"

#include <cstdint>
#include <string>

class CGuiObject;
class CInGameIdler;
class CListBox;
class CSubUnit;
class CUnit;
class CWindow;

class CReorgEntry final : public CStandardlistboxItem
{
public:
    CReorgEntry(CInGameIdler& shell, CSubUnit& subUnit, CUnit& target, const char* windowType);
    ~CReorgEntry() override;

    void OnTransfer();
    bool Shows(const CSubUnit& subUnit, const CUnit& target) const;
    CSubUnit* GetSubUnit() const;

private:
    CInGameIdler& m_Shell;
    mutable CRef<CSubUnit> m_SubUnit;
    mutable CRef<CUnit> m_Target;
    CButtonObserverGlue<CReorgEntry> m_TransferGlue;
};

class CReorgPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "reorg_window";
    // Rows appended in one pass at most; the next update appends the rest.
    static constexpr int MAX_APPENDED_ROWS = 128;

    explicit CReorgPanel(CInGameIdler& shell);
    ~CReorgPanel();
    CReorgPanel(const CReorgPanel&) = delete;
    CReorgPanel& operator=(const CReorgPanel&) = delete;

    // The two units the window shows from its next rebuild on.
    void SetUnits(CUnit& left, CUnit& right);
    void RequestRebuild() { m_RebuildRequested = true; }
    // False when the window must close: a unit is gone or the two stand
    // apart.
    bool Update();
    void Rebuild();
    void Close();
    void OnCloseButton();
    STooltip GetTooltip(const CGuiObject* element) const;

    bool IsShown() const { return m_Shown; }
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList(bool right) const;
    CUnit* GetUnit(bool right) const;

    // "§G2§! / §G3§! / §G1§!": capital ships, other surface ships and
    // transports; submarines and sub-units of other arms are not counted.
    static std::string GetShipsRatio(const CUnit& unit);
    // The positioning penalty in percent, green without one, red with one.
    static std::string GetPositioningValue(std::int32_t penaltyRaw);

private:
    void FillList(CListBox& list, CUnit& unit, CUnit& target, const char* rowType);
    void SetSideTexts(bool right, const CUnit& unit);
    void ShowElement(const char* name, bool shown) const;
    void SetText(const char* name, const std::string& text) const;
    bool HasNavy() const;

    CInGameIdler& m_Shell;
    CWindow* m_Window = nullptr;
    mutable CRef<CUnit> m_Left;
    mutable CRef<CUnit> m_Right;
    CButtonObserverGlue<CReorgPanel> m_CloseGlue;
    bool m_Shown = false;
    bool m_RebuildRequested = true;
};
