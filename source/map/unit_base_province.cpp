// The air base and the naval base of a province.

#include "map/unit_base_province.h"

#include "units/unit.h"
#include "units/unit_services.h"

#include <vector>

CUnitBaseProvince::~CUnitBaseProvince() = default;

void CUnitBaseProvince::OnSelected(CSelection& selection)
{
    CSelectionList::RemoveFromSelection(selection, *this);
    CList<CUnit*>& units = GetUnits();
    units.PurgeRemoved();
    if (units.GetSize() == 0)
        return;
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    const auto isPlayers = [&player](const CUnit* unit) { return player.IsValid() && unit->GetOwner() == player; };
    if (units.GetSize() == 1)
    {
        if (isPlayers(*units.begin()))
            CSelectionList::AddUnit(selection, **units.begin());
        return;
    }
    // The first unit goes to the tail, then every foreign one, in order.
    // The moved units come again behind the walk: only the units that were
    // there when it began are walked.
    const std::vector<CUnit*> order(units.begin(), units.end());
    std::vector<CUnit*> players(order.begin() + 1, order.end());
    std::vector<CUnit*> foreign;
    std::erase_if(players, [&](CUnit* unit) {
        if (isPlayers(unit))
            return false;
        foreign.push_back(unit);
        return true;
    });
    if (!isPlayers(order.front()))
        foreign.push_back(order.front());
    else
        players.push_back(order.front());
    units.RemoveAll();
    for (CUnit* unit : players)
        units.AddTail(unit);
    for (CUnit* unit : foreign)
        units.AddTail(unit);
    if (isPlayers(*units.begin()))
        CSelectionList::AddUnit(selection, **units.begin());
}
