// The order base and the factory that re-creates orders by their keyword.

#include "orders/order.h"

#include "persistence/keywords.h"

COrder::~COrder() = default;

std::unique_ptr<COrder> COrder::Create(int type, CUnit* unit, CProvince*)
{
    if (type == TOKEN_none)
        return std::make_unique<CNullOrder>(unit);
    return nullptr;
}

int CNullOrder::GetType() const
{
    return TOKEN_none;
}
