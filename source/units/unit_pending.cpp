// Placeholders for the entry, hostility, order and message operations that
// the kinds' rules provide; replaced when they land.

#include "units/unit.h"

#include "country/country.h"
#include "map/province.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "units/unit_kinds.h"

bool CUnit::IsHostileTo(const CUnit& other) const
{
    const CCountry* owner = GetOwner().GetCountry();
    return owner != nullptr && owner->IsEnemy(other.GetOwner());
}

bool CUnit::CanEnter(const CProvince&) const
{
    return true;
}

bool CUnit::IsAmphibiousLanding(bool) const
{
    return false;
}

bool CUnit::IsOtherArmyHeadingTo(const CProvince&) const
{
    return false;
}

void CUnit::SetOrder(std::unique_ptr<COrder> order)
{
    m_Order = order != nullptr ? std::move(order) : COrder::Create(TOKEN_none, this, nullptr);
}

void CUnit::PostArrivalMessage() {}

void CNavy::UnloadExcess() {}
