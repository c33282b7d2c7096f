#pragma once
// The port of a coastal province: the harbour through which it opens to one
// sea province, and the ships lying in it, in arrival order (not owned). The
// map makes one for every land province whose naval base position lies on or
// beside open sea. Clicking a harbour steps through the player's ships in it.

#include "map/selectable.h"
#include "units/unit_list.h"

#include <string>

class CProvince;

class CPort : public CUnitList, public CSelectable
{
public:
    explicit CPort(int seaProvince) : m_SeaProvince(seaProvince) {}
    ~CPort() override;

    // The sea province that the port opens to.
    int GetSeaProvince() const { return m_SeaProvince; }

    int GetSelectableType() const override { return TYPE_PORT; }
    // An empty port cannot be selected; with ships it answers as its first
    // ship does, which the units bring.
    bool CanBeSelected() const override;
    // The port gives its place in the selection to one of its ships; an
    // empty port only leaves the selection.
    void OnSelected(CSelection& selection) override;
    void OnDeselected() override {}
    void Notify(int, int) override {}
    std::string GetName() const override { return "port"; }
    // The first text of the port's tooltip: "PORT" and, for the province's
    // naval base, the ships in port and the port's daily capacity. The first
    // ship's own tooltip replaces it once units have tooltips.
    std::string GetTooltipText(const CProvince& province) const;

private:
    int m_SeaProvince;
};
