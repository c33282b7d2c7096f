#pragma once
// CNavalOrdersView: the fleets' order dialog: the naval orders for the
// target province, one convoy escort for each convoy of the player passing
// through it, the stance and priority, and why an order cannot be given.

#include "screens/orders/orders_view.h"

class CConvoy;

class CNavalOrdersView : public COrdersView
{
public:
    static constexpr const char* WINDOW_TYPE = "naval_unit_order";
    static constexpr int MAX_STANCE = 2;
    static constexpr int MAX_PRIORITY = 4;

    CNavalOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target);
    ~CNavalOrdersView() override;

    int GetKind() const override { return KIND_NAVAL; }
    bool Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    void OnAccept();
    void OnDecreaseStance() { SetStance(StepWrapped(m_Stance, -1, MAX_STANCE)); }
    void OnIncreaseStance() { SetStance(StepWrapped(m_Stance, 1, MAX_STANCE)); }
    void OnDecreasePriority() { SetPriority(StepWrapped(m_Priority, -1, MAX_PRIORITY)); }
    void OnIncreasePriority() { SetPriority(StepWrapped(m_Priority, 1, MAX_PRIORITY)); }
    int GetStance() const { return m_Stance; }
    int GetPriority() const { return m_Priority; }
    bool IsValidOrder(const std::string& keyword) const;
    const COrder* GetPreview() const { return m_Preview.get(); }

private:
    // An escort row names the convoy its orders follow.
    bool AddOrderRow(std::unique_ptr<COrder> order, CConvoy* convoy = nullptr);
    void AddEscortRows();
    void PreSelect(bool moveValid);
    void OnRowChanged() override;
    void SetStance(int stance);
    void SetPriority(int priority);
    // The order's description, and why it is out of range when it is.
    STooltip RowTooltip(const std::string& name) const;

    std::vector<CButtonObserverGlue<CNavalOrdersView>> m_Glues;
    std::vector<std::string> m_ValidOrders;
    std::unique_ptr<COrder> m_Preview;
    COrvDate m_Opened;
    int m_Stance = 0;
    int m_Priority = 0;
};
