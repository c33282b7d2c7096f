// A convoy's route: planning it again, listing it on its provinces, and
// the tests whether the route is blocked and whether it is served at all.

#include "country/convoy.h"

#include "country/country.h"
#include "map/convoy_list_edits.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"

// Plans a convoy's way between its two end provinces, keeps the provinces' convoy lists in step
// with it, and tests whether the way can be used. RebuildRoute takes the convoy off the provinces
// of the old m_Route before it clears that vector, because the removal walks those ids. Without
// both ends or a path between them the route stays empty. IsRouteValid judges the two ends first
// and leaves the walk over the route to IsRouteBlocked.
void CConvoy::RebuildRoute()
{
    for (const int id : m_Route)
        if (CProvince* province = FindProvince(id))
        {
            if (province->GetOwnerArea().IsValid())
                province->GetOwnerArea().RemoveConvoy(*this);
            province->RemoveConvoy(this);
        }
    m_Route.clear();
    CConvoyListEdits::NoteConvoys();
    const CProvince* start = GetStartProvince();
    const CProvince* end = GetEndProvince();
    std::vector<int> found;
    if (start == nullptr || end == nullptr || !FindRoute(*start, *end, found, m_Owner))
        return;
    m_Route.reserve(found.size() + 1);
    m_Route.push_back(m_Start);
    for (const int id : found)
    {
        m_Route.push_back(id);
        if (CProvince* province = FindProvince(id))
            province->AddConvoy(this);
    }
}

void CConvoy::ListOnRoute()
{
    for (const int id : m_Route)
        if (CProvince* province = FindProvince(id))
            province->AddConvoy(this);
}

void CConvoy::ListOnRouteInTurn()
{
    for (const int id : m_Route)
        if (CProvince* province = FindProvince(id))
            province->AddConvoyInTurn(this);
}

bool CConvoy::IsRouteBlocked() const
{
    const CCountry* owner = GetOwnerCountry();
    const CProvince* start = GetStartProvince();
    if (owner == nullptr)
        return true;
    // While this is null the passage test below is left out, and the sea provinces are judged by
    // entry alone.
    const CProvince* startSea = start != nullptr ? GetPortSeaProvince(*start) : nullptr;
    for (const int id : m_Route)
    {
        const CProvince* province = FindProvince(id);
        if (province == nullptr)
            return true;
        // Land on the route, such as a port at its end, is tested neither for entry nor for
        // passage.
        if (IsLandProvince(*province))
            continue;
        if (!owner->CanEnterProvince(*province, true))
            return true;
        if (startSea != nullptr && !CProvince::IsPassageOpen(*startSea, m_Owner, *province))
            return true;
    }
    return false;
}

bool CConvoy::IsRouteValid() const
{
    const CCountry* owner = GetOwnerCountry();
    const CProvince* start = GetStartProvince();
    const CProvince* end = GetEndProvince();
    if (owner == nullptr || start == nullptr || end == nullptr)
        return false;
    const CCountryTag& startController = start->GetController();
    const CCountryTag& endController = end->GetController();
    if (!startController.IsValid() || !endController.IsValid())
        return false;
    const bool special = m_LendLease || m_Trade;
    const COwnerArea& area = start->GetOwnerArea();
    // Goods other than supplies and fuel need no ship inside one owner area, nor does a lend-lease
    // or trade convoy. The areas are compared by address, so both ends must refer to the same
    // object.
    if ((special || (!ShipsSupplies() && !ShipsFuel())) && area.IsValid() && &area == &end->GetOwnerArea())
        return false;
    // Lend-lease and trade may end in foreign hands as long as neither controller is an enemy;
    // other convoys need both ends held by the owner or a puppet.
    if (special)
    {
        if (owner->IsEnemy(endController) || owner->IsEnemy(startController))
            return false;
    }
    else
    {
        if (!IsOwnerOrPuppet(startController) || !IsOwnerOrPuppet(endController))
            return false;
    }
    return !IsRouteBlocked();
}
