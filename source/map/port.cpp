// The port of a coastal province.

#include "map/port.h"

#include "map/province.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <cstdint>
#include <vector>

CPort::~CPort() = default;

bool CPort::CanBeSelected() const
{
    return !IsEmpty() && GetHead()->GetValue()->CanBeSelected();
}

void CPort::OnSelected(CSelection& selection)
{
    CSelectionList::RemoveFromSelection(selection, *this);
    if (IsEmpty())
        return;
    if (GetSize() > 1)
    {
        // Each click steps on: the first ship goes to the end, and foreign
        // ships behind the local player's, so that a player's ship comes next.
        CUnit* first = GetHead()->GetValue();
        RemoveNode(GetHead());
        AddTail(first);
        const int local = GetProvinceGameView().GetLocalCountryIndex();
        const std::vector<CUnit*> ships(begin(), end());
        for (CUnit* ship : ships)
            if (local == 0 || ship->GetOwner().GetIndex() != local)
            {
                RemoveValue(ship);
                AddTail(ship);
            }
    }
    CSelectionList::AddUnit(selection, *GetHead()->GetValue());
}

std::string CPort::GetTooltipText(const CProvince& province) const
{
    std::string text = GetLocalisedText("PORT") + "\n";
    std::int32_t ships = 0;
    for (const CUnit* unit : *this)
        ships += unit->GetSubUnitCount();
    CLocalisedText info("UNITBASEPROVINCE_INFO");
    info.SetParameter("AMOUNT", ships);
    info.SetParameter("DAILY", ThousandthsToString(province.GetPortCapacity().GetRaw(), 2));
    text += "\n" + info.Format(GetCurrentTextFormat());
    return text;
}
