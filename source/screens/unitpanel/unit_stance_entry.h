#pragma once
// The stance rows of an AI-commanded headquarters: its land, air and naval
// stance each on a button that opens, in the panel's shared stance window,
// a list of the arm's stances to choose from. A land choice goes to the
// unit's own agent, which hands it down; an air or naval choice is posted.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <memory>
#include <string>

class CUnit;
class CWindow;

enum class EStanceArm
{
    LAND,
    AIR,
    NAVAL,
};

namespace unit_rows
{
int GetStanceCount(EStanceArm arm);
std::string GetStanceName(EStanceArm arm, int stance);
std::string GetStanceDescription(EStanceArm arm, int stance);
} // namespace unit_rows

class CUnitStanceEntry;

// An open choice list: the shared window's list filled with the arm's
// choices, the window moved to the row and shown.
class CStanceChoicePopup
{
public:
    CStanceChoicePopup(CInGameIdler& shell, CUnitStanceEntry& row, CWindow& popup);
    CWindow& GetWindow() const { return m_Popup; }

private:
    CWindow& m_Popup;
};

class CUnitStanceEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_unit_stance";

    // The land row.
    CUnitStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup);
    ~CUnitStanceEntry() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    void OnStanceButton();
    void ChooseStance(int stance);
    void CloseChoices();

    EStanceArm GetArm() const { return m_Arm; }
    bool HasOpenChoices() const { return m_Choices != nullptr; }
    CUnit* GetUnit() const { return m_Unit.Get(); }

protected:
    CUnitStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup, EStanceArm arm);

private:
    int GetShownStance(const CUnit& unit) const;

    CButtonObserverGlue<CUnitStanceEntry> m_StanceGlue;
    mutable CRef<CUnit> m_Unit;
    CWindow* m_Popup;
    EStanceArm m_Arm;
    std::unique_ptr<CStanceChoicePopup> m_Choices;
};

class CUnitAirStanceEntry : public CUnitStanceEntry
{
public:
    CUnitAirStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup)
        : CUnitStanceEntry(shell, unit, popup, EStanceArm::AIR)
    {
    }
};

class CUnitNavalStanceEntry : public CUnitStanceEntry
{
public:
    CUnitNavalStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup)
        : CUnitStanceEntry(shell, unit, popup, EStanceArm::NAVAL)
    {
    }
};

// A choice of the list: one stance of the arm of the row that opened it.
class CStanceChangeEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_stance_change";

    CStanceChangeEntry(CInGameIdler& shell, int stance, CUnitStanceEntry& row);
    ~CStanceChangeEntry() override;

    void OnClick();
    int GetStance() const { return m_Stance; }
    CUnitStanceEntry& GetRow() const { return m_Row; }

private:
    CButtonObserverGlue<CStanceChangeEntry> m_ChoiceGlue;
    CUnitStanceEntry& m_Row;
    int m_Stance;
};

class CAirStanceChangeEntry : public CStanceChangeEntry
{
public:
    using CStanceChangeEntry::CStanceChangeEntry;
};

class CNavalStanceChangeEntry : public CStanceChangeEntry
{
public:
    using CStanceChangeEntry::CStanceChangeEntry;
};
