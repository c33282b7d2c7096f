#pragma once
// COrdersView: the order dialog the shell keeps open for one unit and one
// target province: the land, naval and air dialogs derive from it. The base
// keeps what the three share: the dialog window, its rows (one per order,
// a radio entry named by the order), the accept and cancel buttons, the date
// widgets and the day or night line. The orders a dialog makes for its rows
// are probes: never installed, never posted; "accept" posts one
// CSetOrderCommand per selected unit and the dialog changes nothing else.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/id.h"
#include "persistence/ref.h"
#include "rules/date.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCheckBox;
class CDateWidget;
class CGuiObject;
class CInGameIdler;
class COrder;
class CProvince;
class CProvinceBuilding;
class CRadioButtonGroup;
class CStandardlistboxItem;
class CUnit;
class CWindow;

// A row's name read back: the order type token (12 when the keyword is no
// keyword) and the identity of the order's target object (null for none).
struct SOrderEntry
{
    int m_Type = 0;
    CID m_Target;
};

// The order's type keyword, followed by "*type*id" of its target object
// when it has one.
std::string MakeOrderEntryName(const COrder& order);
SOrderEntry ParseOrderEntryName(std::string_view name);

// Whether the unit's owner may keep the unit in the province: its
// controller a friend of the owner.
bool MayBaseIn(const CUnit& unit, const CProvince& province);
// Whether the province's owner is at war with the unit's owner.
bool IsOwnerAtWarWith(const CUnit& unit, const CProvince& province);
// A fleet or air unit that carries at least one army.
bool CarriesUnits(const CUnit& unit);
// A base or installation of a level above 0.
bool HasBuildingLevel(const CProvinceBuilding* building);
bool IsNamedOneOf(const std::string& name, std::initializer_list<const char*> names);
// The text of a stance 0 to 2.
std::string StanceText(int stance);
// The value stepped by one within 0 to the maximum, wrapping at both ends.
int StepWrapped(int value, int step, int maximum);

class COrdersView
{
public:
    static constexpr int KIND_NAVAL = 0;
    static constexpr int KIND_AIR = 1;
    static constexpr int KIND_LAND = 2;
    // The token of a row name that is no keyword.
    static constexpr int UNKNOWN_ORDER_TOKEN = 12;

    virtual ~COrdersView();
    COrdersView(const COrdersView&) = delete;
    COrdersView& operator=(const COrdersView&) = delete;

    virtual int GetKind() const = 0;
    // The frame's refresh; false once accept or cancel closed the dialog.
    virtual bool Update() = 0;
    bool IsShown() const;
    // A map click that would have given the selected units a target.
    virtual void OnProvinceClicked(CProvince&, bool) {}
    virtual bool OwnsElement(const CGuiObject* element) const;
    virtual STooltip GetTooltip(const CGuiObject* element) const = 0;
    void OnCancel();

    CWindow* GetWindow() const { return m_Window; }
    CProvince& GetTargetProvince() const { return *m_Target; }
    // The selected row's name; empty without a selection.
    std::string GetSelectedName() const;
    // A row is selected and its check box takes clicks (the order is valid
    // for every selected unit).
    bool IsSelectionValid() const;
    CCheckBox* FindRowBox(const std::string& name) const;
    const std::vector<std::string>& GetRowNames() const { return m_RowNames; }
    const std::vector<std::unique_ptr<COrder>>& GetRowOrders() const { return m_Orders; }

protected:
    COrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target, const char* windowType);

    // The order's row, its check box named by the order and usable only
    // when valid; returns valid.
    bool AddRow(std::unique_ptr<COrder> order, bool valid);
    void SelectRow(const std::string& name);
    void ClearRows();
    // The name of the row that holds the element; empty when none does.
    std::string FindRowNameOf(const CGuiObject* element) const;
    virtual void OnRowChanged() {}

    void BindButton(const char* name, CButtonObserver& glue) const;
    // A date widget over a new "datewidget" window, placed at the position
    // type and added to the dialog window under the place's name.
    CDateWidget& AddDateWidget(const COrvDate& date, const char* positionType, const char* place);
    bool OwnsDateWidgetElement(const CGuiObject* element) const;

    // The day or night line for the target province at the date.
    void ShowDayTime(const COrvDate& date) const;
    bool IsNightAt(const COrvDate& date) const;
    static bool IsDayTimeElement(const std::string& name);
    STooltip DayTimeTooltip(const COrvDate& date) const;
    void EnableButton(const char* name, bool enabled) const;
    bool IsButtonEnabled(const char* name) const;
    void SetText(const char* name, const std::string& text) const;
    void SetIconFrame(const char* name, int frame) const;

    // The player's units of the selection, in selection order.
    std::vector<CUnit*> GetSelectedUnits() const;
    CUnit* GetUnit() const { return m_Unit.Get(); }
    // Shown, brought to the front and open.
    void Open();
    void Close() { m_Open = false; }
    bool IsOpen() const { return m_Open; }

    CInGameIdler& m_Shell;
    mutable CRef<CUnit> m_Unit;
    CProvince* m_Target;
    CWindow* m_Window = nullptr;

private:
    struct SDateWidget;

    void OnSelectionChanged() { OnRowChanged(); }

    bool m_Open = false;
    CRadioButtonGroup* m_Radio = nullptr;
    CRadioButtonGroupObserverGlue<COrdersView> m_RadioGlue;
    std::vector<std::unique_ptr<COrder>> m_Orders;
    std::vector<std::string> m_RowNames;
    std::vector<CStandardlistboxItem*> m_Rows;
    std::vector<std::unique_ptr<SDateWidget>> m_DateWidgets;
};
