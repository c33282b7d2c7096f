// The production minister.

#include "ai/ai_production_minister.h"

#include "ai/ai_minister_support.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "commands/queue_commands.h"
#include "country/convoy.h"
#include "country/country.h"
#include "rules/defines.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Once a day the tick refreshes the sub-unit counts and, when due, the desperation figure, then
// runs the production script. The counting methods sum over the country's constructions and
// convoys in 64 bits and clamp the result to an int. Prioritizing walks the build queue and posts
// a priority change for each item that passes the raise rules, which depend on the stored
// desperation for land units and on the transport shortage for convoys. Desperation is saved in
// thousandths.
constexpr const char* PRODUCTION_TICK_FUNCTION = "ProductionMinister_Tick";

int SaturateCount(std::int64_t count)
{
    // A plain cast could turn a huge sum negative; 3000000000 comes back as 2147483647 instead.
    return static_cast<int>(std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The days still to go at the construction's speed; false when it makes no
// progress at all (a status of 0 or below).
bool DaysLeft(const CConstruction& construction, std::int64_t& days)
{
    const std::int64_t status = construction.GetStatus().GetRaw();
    if (status <= 0)
        return false;
    const std::int64_t left = std::int64_t{construction.GetDuration().GetRaw()} - construction.GetProgress().GetRaw();
    // Raw over raw gives whole days, cut toward zero: 61000 left at a speed of 1500 gives 40.
    days = left / status;
    return true;
}
} // namespace

CAIProductionMinister::CAIProductionMinister(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}

void CAIProductionMinister::Activate()
{
    CAIAgent::Activate();
    SubscribeMinisterLists(*this);
    SetCountdown(1);
}

void CAIProductionMinister::Deactivate()
{
    // Undoes the activation in reverse order: the lists first, then the base agent.
    UnsubscribeMinisterLists(*this);
    CAIAgent::Deactivate();
}

void CAIProductionMinister::Tick()
{
    // Set before the checks, so a tick outside the minister's hour still leaves the next one due.
    SetCountdown(1);
    const CCountry* country = GetCountry();
    if (country == nullptr || !IsMinisterHour(GetCountryTag().GetIndex(), HOUR_OFFSET))
        return;
    if (GetOwner() != nullptr)
        GetOwner()->CountSubUnits();
    // A negative value forces a calculation whatever the day; otherwise the figure stays as it was
    // until the next day divisible by the interval. A raw 450 becomes 0.45.
    if (m_Desperation < 0.0f || GetMinisterDayOfMonth() % DESPERATION_DAYS == 0)
        m_Desperation = static_cast<float>(country->CalcDesperation().GetRaw()) / 1000.0f;
    CallMinisterScript(PRODUCTION_TICK_FUNCTION, *this);
}

int CAIProductionMinister::CountConvoysUnderConstruction(bool escorts) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    // The division drops any fraction, so a raw size of 5500 counts as 5 convoys per item.
    const std::int64_t perItem = CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
    std::int64_t count = 0;
    for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
    {
        const auto* convoy = dynamic_cast<const CConvoyConstruction*>(construction.get());
        // Transports and escorts share one construction type, and only this flag tells them apart.
        // Other constructions give null from the cast.
        if (convoy != nullptr && convoy->IsEscort() == escorts)
            count += std::int64_t{convoy->GetSize()} * perItem;
    }
    return SaturateCount(count);
}

int CAIProductionMinister::CountTransportsUnderConstruction() const
{
    return CountConvoysUnderConstruction(false);
}

int CAIProductionMinister::CountEscortsUnderConstruction() const
{
    return CountConvoysUnderConstruction(true);
}

int CAIProductionMinister::CountTotalDesiredEscorts() const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    std::int64_t count = 0;
    for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoys())
        count += convoy->GetDesiredEscorts();
    return SaturateCount(count);
}

bool CAIProductionMinister::ShouldRaise(const CCountry& country, const CConstruction& construction) const
{
    // A convoy is decided here alone and never reaches the military tests. Escorts are not raised;
    // transports are raised while the country has less than half of what it needs: 10 against 25
    // passes (20 < 25), 10 against 20 does not.
    if (const auto* convoy = dynamic_cast<const CConvoyConstruction*>(&construction))
        return !convoy->IsEscort() &&
               std::int64_t{country.GetTransports()} * 2 < country.GetNeededTransportsOfKeptConvoys();
    const CMilitaryConstruction* military = construction.GetMilitary();
    // Desperation must be strictly above the limit. The empty test has to come before the front
    // brigade is read, and that first brigade decides for the whole construction.
    if (military == nullptr || !(m_Desperation > RAISE_DESPERATION) || military->GetBrigades().empty() ||
        !military->GetBrigades().front()->GetType().IsLand())
        return false;
    std::int64_t days = 0;
    // The result is tested first because a stalled construction leaves the days at 0, which would
    // otherwise look like nearly finished.
    return DaysLeft(construction, days) && days < RAISE_DAYS_LEFT;
}

void CAIProductionMinister::PrioritizeBuildQueue()
{
    RequireScriptWrite(GetCountryTag().GetIndex(), "PrioritizeBuildQueue");
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
    {
        // Items already at or above the status limit are skipped before the costlier rules are
        // tried.
        if (construction->GetStatus().GetRaw() >= RAISE_STATUS_BELOW_RAW || !ShouldRaise(*country, *construction))
            continue;
        const CChangePriorityCommand command(GetCountryTag(), construction->GetId(), RAISE_PRIORITY);
        // Posted directly, not through the ministers' guarded helper, so a refused command raises
        // its exception to the caller and ends the loop.
        PostScriptCommand(&command);
    }
}

void CAIProductionMinister::SaveMinisterState(CAIMinisterState& state) const
{
    CAIAgent::SaveMinisterState(state);
    // Rounded to the nearest thousandth, since cutting could lose one when the float lies just
    // below it; 0.45 is stored as 450.
    state.m_Desperation = static_cast<int>(std::lround(m_Desperation * 1000.0f));
}

void CAIProductionMinister::RestoreMinisterState(const CAIMinisterState& state)
{
    CAIAgent::RestoreMinisterState(state);
    // As the minister figures it: thousandths over 1000.
    m_Desperation = static_cast<float>(state.m_Desperation) / 1000.0f;
}
