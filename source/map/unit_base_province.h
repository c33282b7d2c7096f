#pragma once
// The air base and the naval base of a province: the units based there, and
// the base as a thing the player can click on the map, which steps through
// the player's units based there.

#include "map/selectable.h"
#include "units/unit_base.h"

class CUnitBaseProvince : public CUnitBase, public CSelectable
{
public:
    explicit CUnitBaseProvince(CProvince& province) : m_Province(&province) {}
    ~CUnitBaseProvince() override;

    CProvince* GetProvince() const override { return m_Province; }
    bool IsCarrier() const override { return false; }

    int GetSelectableType() const override { return TYPE_UNIT_BASE; }
    bool CanBeSelected() const override { return true; }
    // The base gives its place in the selection to one of the player's
    // units based there; an empty base only leaves the selection.
    void OnSelected(CSelection& selection) override;
    void OnDeselected() override {}
    void Notify(int, int) override {}
    std::string GetName() const override { return std::string(); }

private:
    CProvince* m_Province;
};
