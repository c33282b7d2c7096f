// A unit's order and what follows from it: replacing the order, whether the
// unit fights what it meets, leaving a naval battle, and its theatre.

#include "units/unit.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "units/traits.h"
#include "units/unit_owners.h"

#include <cstdint>

namespace
{
// A fleet ordered out of a naval battle waits this many hours, lengthened by
// its leaders' disengagement bonus.
constexpr std::int64_t NAVAL_DISENGAGE_HOURS = 5;

// A patrol's engagement settings.
constexpr int ENGAGE_ALWAYS = 0;
constexpr int ENGAGE_NEVER = 2;
} // namespace

void CUnit::SetOrder(std::unique_ptr<COrder> order)
{
    if (order == nullptr)
        order = COrder::Create(TOKEN_none, this, nullptr);
    // The null order stands in while the old one is deleted, so that nothing
    // reached from its destructor sees a dangling order.
    std::unique_ptr<COrder> old = std::move(m_Order);
    HoldOrder(COrder::Create(TOKEN_none, this, nullptr));
    old.reset();
    HoldOrder(std::move(order));
    m_Order->Start();
}

void CUnit::HoldOrder(std::unique_ptr<COrder> order)
{
    m_Order = std::move(order);
    m_OrderAssigned = m_Order != nullptr && m_Order->IsAssigned();
}

bool CUnit::WillEngage(const CUnit& enemy) const
{
    const int type = m_Order->GetType();
    if (IsNaval() && type == TOKEN_patrol)
    {
        const int setting = m_Order->GetPatrolEngagement();
        if (setting == ENGAGE_ALWAYS)
            return true;
        if (setting == ENGAGE_NEVER)
            return false;
        return enemy.GetCombatValue() < GetCombatValue();
    }
    return type != TOKEN_convoy_raid && type != TOKEN_transport;
}

bool CUnit::CanDisengage() const
{
    const std::int64_t factor = CFixedPoint::ONE + std::int64_t{GetCommandChainBonus(TRAIT_DISENGAGE_TIMER).GetRaw()};
    return m_Disengage >= factor * NAVAL_DISENGAGE_HOURS / CFixedPoint::ONE;
}

CTheatre* CUnit::GetTheatre() const
{
    // The hierarchy is a few levels deep; the bound only guards the walk.
    const CUnit* top = this;
    for (int step = 0; step < 64 && top->GetParent() != nullptr; ++step)
        top = top->GetParent();
    CCountry* owner = GetOwner().GetCountry();
    return owner != nullptr ? owner->GetAIStrategy().FindTheatreOfUnit(top->GetId()) : nullptr;
}
