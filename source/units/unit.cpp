// The unit counter shared by units and sub-units.

#include "units/unit.h"

#include <atomic>
#include <limits>

namespace
{
std::atomic<std::int32_t> s_Counter{1};
} // namespace

CUnit::~CUnit() = default;

std::int32_t CUnit::GetCounter()
{
    return s_Counter.load();
}

void CUnit::SetCounter(std::int32_t counter)
{
    s_Counter.store(counter);
}

CID CUnit::TakeNewId()
{
    std::int32_t number = s_Counter.load();
    while (number < std::numeric_limits<std::int32_t>::max() &&
           !s_Counter.compare_exchange_weak(number, number + 1))
    {
    }
    return CID(ID_TYPE, static_cast<std::uint32_t>(number));
}

void CUnit::RaiseCounter(const CID& id)
{
    if (id.GetType() != ID_TYPE || id.GetId() >= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    {
        if (id.GetType() == ID_TYPE)
            s_Counter.store(std::numeric_limits<std::int32_t>::max());
        return;
    }
    const std::int32_t next = static_cast<std::int32_t>(id.GetId()) + 1;
    std::int32_t current = s_Counter.load();
    while (current < next && !s_Counter.compare_exchange_weak(current, next))
    {
    }
}
