// The country's production queue and deployment list: adding and removing,
// what they count towards the building and unit limits, their saved blocks
// and the checks that keep a saved construction's identities its own.

#include "country/country.h"

#include "country/country_database.h"
#include "country/distribute_production.h"
#include "map/building.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
// Together with CIdRegistry::HIGHEST_ID_COUNT this bounds the run-time types that IsReservableType
// accepts: this value is the first one accepted, and this value plus the count is the first one
// refused.
constexpr std::uint32_t FIRST_RUN_TIME_TYPE = 4712;
// A save may not reserve more than this many identities in one range: the
// check walks every one of them.
constexpr std::int64_t MAX_RESERVED_IDS = 1000000;

// The upper bound is exclusive. Any type other than CUnit::ID_TYPE that falls outside the range
// makes CheckReservedIds refuse the construction before it looks at the identities themselves.
bool IsReservableType(std::uint32_t type)
{
    return type == CUnit::ID_TYPE ||
           (type >= FIRST_RUN_TIME_TYPE && type < FIRST_RUN_TIME_TYPE + CIdRegistry::HIGHEST_ID_COUNT);
}

// Both ends of a range belong to it, hence the two <= tests: 1 to 5 overlaps 5 to 9, while 1 to 5
// and 6 to 9 do not. Ranges of different types never clash.
bool Overlap(const SReservedIds& a, const SReservedIds& b)
{
    return a.m_Type == b.m_Type && a.m_First <= b.m_Last && b.m_First <= a.m_Last;
}

// Finds the item by address, not by value, and returns false when the list does not hold it. On
// true the item has been destroyed, so the caller's reference to it is dead.
template <class T>
bool RemoveFrom(std::vector<std::unique_ptr<T>>& list, const T& item)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&item](const std::unique_ptr<T>& held) { return held.get() == &item; });
    if (found == list.end())
        return false;
    // Out of the list before it goes, so that its destruction never finds
    // itself still listed.
    std::unique_ptr<T> taken = std::move(*found);
    // Erasing closes the gap and keeps the order of the rest, which for constructions is the order
    // of the queue.
    list.erase(found);
    return true;
}
} // namespace

// Takes ownership and appends to the end of the queue. The pointer must not be null, as it is
// dereferenced at once. Location, refresh and country are set before the test for a duplicate, so
// adding a listed construction again still clears its location.
CConstruction& CCountry::AddConstruction(std::unique_ptr<CConstruction> construction)
{
    CConstruction& added = *construction;
    added.SetLocation(nullptr);
    added.Refresh();
    added.SetCountry(m_Tag);
    const bool listed = std::any_of(m_Constructions.begin(), m_Constructions.end(),
                                    [&added](const auto& held) { return held.get() == &added; });
    if (listed)
    {
        // The list owns it already: the handle given is let go, not deleted,
        // and the need stands as it was.
        static_cast<void>(construction.release());
        return added;
    }
    m_Constructions.push_back(std::move(construction));
    RecountProductionNeed();
    return added;
}

// Has the production slider work out its need afresh. It must run again whenever a listed
// construction's cost changes, as ReadConstruction does once the block is in.
void CCountry::RecountProductionNeed()
{
    // The cast is unchecked: it relies on the slider at this index being a CDistributeProduction.
    static_cast<CDistributeProduction&>(GetProductionSlider(PRODUCTION_SLIDER_PRODUCTION)).CalculateNeed();
}

bool CCountry::RemoveConstruction(const CConstruction& construction)
{
    return RemoveFrom(m_Constructions, construction);
}

// A direction of -1 or 1 swaps with the neighbour, and does nothing at that end of the queue.
// Anything beyond goes all the way: in A, B, C, D, moving C by -2 gives C, A, B, D, and moving B
// by 2 gives A, C, D, B.
void CCountry::MoveConstruction(const CConstruction& construction, int direction)
{
    const auto found = std::find_if(m_Constructions.begin(), m_Constructions.end(),
                                    [&construction](const auto& held) { return held.get() == &construction; });
    if (found == m_Constructions.end() || direction == 0)
        return;
    // A rotation rather than a swap, so that the constructions passed over each shift by one place
    // and keep their order among themselves.
    if (direction < -1)
        std::rotate(m_Constructions.begin(), found, found + 1);
    else if (direction == -1 && found != m_Constructions.begin())
        std::iter_swap(found, found - 1);
    else if (direction == 1 && found + 1 != m_Constructions.end())
        std::iter_swap(found, found + 1);
    else if (direction > 1)
        std::rotate(found, found + 1, m_Constructions.end());
}

// The reference returned stays good while the list grows, since the list holds pointers and the
// deployment itself does not move. Unlike AddConstruction, this makes no test for a deployment
// that is already listed.
CDeployment& CCountry::AddDeployment(std::unique_ptr<CDeployment> deployment)
{
    m_Deployments.push_back(std::move(deployment));
    return *m_Deployments.back();
}

bool CCountry::RemoveDeployment(const CDeployment& deployment)
{
    return RemoveFrom(m_Deployments, deployment);
}

// Goes through the removal methods one item at a time, so that each destructor runs with its own
// object already off the list. Taking from the back means nothing has to shift.
void CCountry::DeleteConstructionsAndDeployments()
{
    while (!m_Constructions.empty())
        RemoveConstruction(*m_Constructions.back());
    while (!m_Deployments.empty())
        RemoveDeployment(*m_Deployments.back());
}

// Adds up the sizes of the queued constructions for this very building in this very province, both
// matched by address. A size below zero counts as zero, so it cannot cancel out other orders.
int CCountry::GetQueuedBuildingLevels(const CBuilding& building, const CProvince& province) const
{
    std::int64_t levels = 0;
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
    {
        const auto* queued = dynamic_cast<const CBuildingConstruction*>(construction.get());
        if (queued != nullptr && queued->GetBuilding() == &building && queued->GetLocation() == &province)
            levels += std::max(queued->GetSize(), 0);
    }
    // The sum is kept in 64 bits and capped here, so that large sizes cannot wrap round to a
    // negative count and slip under a limit.
    return static_cast<int>(std::min<std::int64_t>(levels, std::numeric_limits<std::int32_t>::max()));
}

// Counts brigades still being built and those waiting in unit deployments. A construction with two
// brigades of the type and a size of 3 adds 6; a deployed unit adds one for each matching subunit.
// Types are matched by key, not by address.
int CCountry::CountQueuedSubUnits(const CSubUnitDefinition& type) const
{
    std::int64_t count = 0;
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
        if (const CMilitaryConstruction* military = construction->GetMilitary())
            for (const auto& brigade : military->GetBrigades())
                if (brigade->GetType().GetKey() == type.GetKey())
                    count += std::max(military->GetSize(), 0);
    for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
        if (const auto* waiting = dynamic_cast<const CUnitDeployment*>(deployment.get());
            waiting != nullptr && waiting->GetUnit() != nullptr)
            for (const std::unique_ptr<CSubUnit>& subUnit : waiting->GetUnit()->GetSubUnits())
                count += subUnit->GetType().GetKey() == type.GetKey() ? 1 : 0;
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// Returns true when every identity the construction reserves is free, and otherwise fills reason
// for the caller's log line. The tests run from cheap to costly, and the later ones rely on the
// earlier: the walk over identities is short, and its cast harmless, only because the bounds were
// tested first.
bool CCountry::CheckReservedIds(const CConstruction& construction, std::string& reason) const
{
    std::vector<SReservedIds> ranges;
    construction.GetReservedIds(ranges);
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    for (std::size_t i = 0; i < ranges.size(); ++i)
    {
        const SReservedIds& range = ranges[i];
        if (!IsReservableType(range.m_Type))
        {
            reason = "reserves identities of type " + std::to_string(range.m_Type);
            return false;
        }
        // The order matters: once the first two tests have passed, the subtraction cannot
        // overflow. Both ends count, so 1 to 1000000 differs by 999999 and passes, while 1 to
        // 1000001 is refused.
        if (range.m_First < 1 || range.m_Last > std::numeric_limits<std::int32_t>::max() ||
            range.m_Last - range.m_First >= MAX_RESERVED_IDS)
        {
            reason = "reserves identities " + std::to_string(range.m_First) + " to " + std::to_string(range.m_Last);
            return false;
        }
        // Compares with the earlier ranges only, which still covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(range, ranges[j]))
            {
                reason = "reserves identity ranges that overlap";
                return false;
            }
        // The registry knows objects that exist. Identities merely reserved by another
        // construction are not looked for here but in the loop over owners below.
        for (std::int64_t id = range.m_First; id <= range.m_Last; ++id)
            if (registry.FindById(CID(range.m_Type, static_cast<std::uint32_t>(id))) != nullptr)
            {
                reason = "reserves identity " + std::to_string(id) + ", which is taken";
                return false;
            }
    }
    // This country goes in first and is skipped in the database walk, so its own queue is checked
    // exactly once, whether or not the database lists it.
    std::vector<const CCountry*> owners{this};
    const CCountryDataBase& countries = CCountryDataBase::GetInstance();
    for (int index = 0; index < countries.GetCountryCount(); ++index)
        if (const CCountry* country = countries.GetCountryByIndex(index); country != nullptr && country != this)
            owners.push_back(country);
    for (const CCountry* country : owners)
    {
        for (const std::unique_ptr<CConstruction>& other : country->m_Constructions)
        {
            // A military or building construction is already in the queue when ReadConstruction
            // checks it, and would otherwise clash with itself.
            if (other.get() == &construction)
                continue;
            std::vector<SReservedIds> held;
            other->GetReservedIds(held);
            for (const SReservedIds& mine : ranges)
                for (const SReservedIds& theirs : held)
                    if (Overlap(mine, theirs))
                    {
                        reason = "reserves identities another construction keeps";
                        return false;
                    }
        }
    }
    return true;
}

// Writes in queue order. ReadConstruction appends, so the order of production survives saving and
// loading. The keyword written is the token that picks the class on reading.
void CCountry::WriteConstructions(CWriter& writer) const
{
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
        writer.WriteObjectMember(construction->GetKeyword(), *construction);
}

void CCountry::WriteDeployments(CWriter& writer) const
{
    for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
        writer.WriteObjectMember(deployment->GetKeyword(), *deployment);
}

void CCountry::ReadConstruction(CReader& reader, int token)
{
    std::unique_ptr<CConstruction> made;
    if (token == TOKEN_military_construction)
        made = std::make_unique<CMilitaryConstruction>();
    else if (token == TOKEN_building_construction)
        made = std::make_unique<CBuildingConstruction>();
    else
        made = std::make_unique<CConvoyConstruction>();
    // The owning pointer may be moved into the list below, so the rest of the method works through
    // this plain one. It is valid until the construction is removed or refused.
    CConstruction* construction = made.get();
    // Building and military constructions join the list before their block
    // is read, so that the block's owner and names are this country's; a
    // convoy construction joins after.
    const bool first = token != TOKEN_convoy_construction;
    // Adding clears the location, so doing this after the read would wipe any location the block
    // had set.
    if (first)
        AddConstruction(std::move(made));
    reader.ReadBlock(*construction);
    std::string reason;
    bool kept = construction->IsComplete();
    // A refused construction is dropped without a further report here; one that is merely
    // incomplete is reported as malformed.
    if (!kept && !construction->IsRefused())
        reader.ReportMalformed();
    if (kept && !CheckReservedIds(*construction, reason))
    {
        LOG(LOG_CATEGORY_ERROR) << "Construction of " << m_Tag.ToString() << ": " << reason << " in "
                                << reader.GetPath() << " # " << reader.GetLine() << std::endl;
        reader.ReportMalformed();
        kept = false;
    }
    // A listed construction has to be taken out by hand. A convoy construction is still owned by
    // the local pointer and goes when the method returns.
    if (!kept)
    {
        if (first)
            RemoveConstruction(*construction);
        return;
    }
    if (!first)
        AddConstruction(std::move(made));
    // The block brought the daily IC.
    RecountProductionNeed();
}

// The deployment is given its country's tag when it is made, so it need not be listed before its
// block is read. An incomplete one never reaches the list and is destroyed on return.
void CCountry::ReadDeployment(CReader& reader, int token)
{
    std::unique_ptr<CDeployment> deployment;
    if (token == TOKEN_unit_deployment)
        deployment = std::make_unique<CUnitDeployment>(m_Tag);
    else
        deployment = std::make_unique<CBuildingDeployment>(m_Tag);
    reader.ReadBlock(*deployment);
    if (!deployment->IsComplete())
    {
        if (!deployment->IsRefused())
            reader.ReportMalformed();
        return;
    }
    AddDeployment(std::move(deployment));
}
