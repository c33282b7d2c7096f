#pragma once
// CLandOrdersView: the land units' order dialog: move, support attack or
// strategic redeployment of the selected armies to the target province,
// starting at a chosen date or, for a move, timed so that every selected
// unit arrives together; the line below tells whether it is day or night
// at the target at that date.

#include "screens/orders/orders_view.h"

#include <optional>

class CLandOrdersView : public COrdersView
{
public:
    static constexpr const char* WINDOW_TYPE = "land_unit_order";
    static constexpr const char* START_POSITION = "land_mission_timewidget_start";

    CLandOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target);
    ~CLandOrdersView() override;

    int GetKind() const override { return KIND_LAND; }
    bool Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    bool IsMoveOrderSelected() const;
    bool IsSynchronised() const { return m_Synchronised; }
    // The latest estimated arrival of the selected units that can move
    // there; none when no selected unit can.
    std::optional<COrvDate> GetSynchronisedArrival() const;
    void OnAccept();
    CDateWidget& GetDateWidget() const { return *m_DateWidget; }

private:
    // The order's row, usable when every selected unit may take it.
    bool AddOrderRow(std::unique_ptr<COrder> order);
    void UpdateSynchronisation();

    CButtonObserverGlue<CLandOrdersView> m_AcceptGlue;
    CButtonObserverGlue<CLandOrdersView> m_CancelGlue;
    CDateWidget* m_DateWidget = nullptr;
    bool m_Synchronised = false;
};

// When the unit would reach the province by its path if it set off now, by
// its speed there under the province's weather and terrain; none when it
// cannot move there (no speed).
std::optional<COrvDate> EstimateLandArrival(const CUnit& unit, const CProvince& target);
