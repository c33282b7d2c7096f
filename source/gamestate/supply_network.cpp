// The supply network's distances and its daily flow of supplies and fuel.
// Every walk goes in a fixed order (ids, adjacency order, the sorted
// order), so that every machine moves the same goods.

#include "gamestate/supply_network.h"

#include "country/convoy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/chunked_pass.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/prefetch.h"
#include "rules/defines.h"

#include <tbb/blocked_range.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>

namespace
{
constexpr int SUPPLIES = 0;
constexpr int FUEL = 1;
constexpr int GOODS[] = {SUPPLIES, FUEL};
// A need below one unit is raised to one while the stock is this low.
constexpr std::int64_t LOW_STOCK = 5000;
// A province asks for at most two days of its need at once.
constexpr std::int64_t TRANSFER_CAP_DAYS = 2000;
constexpr std::int64_t INFRASTRUCTURE_SCALE = 4;
constexpr std::int64_t FULL_MULTIPLIER = 4000;
// A map of fewer provinces than this walks its sources on the calling thread.
constexpr std::size_t WALK_ON_WORKERS_LEAST_PROVINCES = 256;
// The units' needs are summed in about this many chunks of provinces, none
// smaller than the least chunk: a small map sums them on the calling thread.
constexpr unsigned GATHER_PARTS = 32;
constexpr unsigned GATHER_LEAST_CHUNK = 512;
// The provinces crowded with units lie side by side, so the units' needs are
// gathered in small chunks that the threads share out as they finish; a map
// no larger than the least chunk above gathers them on the calling thread.
constexpr unsigned GATHER_INPUTS_CHUNK = 64;
// The flow walks the provinces in no order of memory: the province this many
// steps ahead is asked for early.
constexpr std::size_t ORDER_AHEAD = 3;
// What the province asks at its capital's stock (the units' daily use), what
// the capital hands into the network and what comes back to it.
constexpr int ASKED_FOR = COUNTRY_GOODS_USED_TROOPS;
constexpr int GIVEN_OUT = COUNTRY_GOODS_INTO_NETWORK;
constexpr int RETURNED = COUNTRY_GOODS_BACK_TO_STOCKPILE;

std::int64_t Get(const CGoodsPool& pool, int good)
{
    return pool.Get(good).GetRaw();
}

void Add(CGoodsPool& pool, int good, std::int64_t amount)
{
    pool.Set(good, SaturatedRaw(Get(pool, good) + amount));
}

void AddToCountry(CCountry* country, int block, int good, std::int64_t amount)
{
    if (country != nullptr)
        Add(country->GetGoods(block), good, amount);
}

// The days of need a province keeps; at least one day.
std::int64_t PoolDays()
{
    return std::max<std::int64_t>(CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated(), 1);
}

// The surplus leaves the province for the receiver; when the receiver is
// its controller's capital, that country counts what came back.
void MoveSurplus(CProvince& province, CProvince& receiver, const std::int64_t (&surplus)[2], CCountry* capitalOwner)
{
    for (const int good : GOODS)
    {
        if (surplus[good] <= 0)
            continue;
        Add(province.GetPool(), good, -surplus[good]);
        Add(receiver.GetPool(), good, surplus[good]);
        AddToCountry(capitalOwner, RETURNED, good, surplus[good]);
    }
}

// What the convoys that come to the port from the capital's owner area
// carry back in a day: each its efficiency's share of the port's capacity,
// all of them together the port's capacity at most.
std::int64_t GetConvoyCapacityHome(CProvince& port, const CProvince& capital)
{
    const COwnerArea& home = capital.GetOwnerArea();
    const std::int64_t portCapacity = port.GetPortCapacity().GetRaw();
    if (!home.IsValid())
        return 0;
    std::int64_t capacity = 0;
    for (const CConvoy* convoy : port.GetConvoys())
    {
        const CProvince* start = convoy->GetStartProvince();
        if (convoy->GetEndProvinceId() != port.GetProvinceID() || start == nullptr || &start->GetOwnerArea() != &home)
            continue;
        capacity += portCapacity * convoy->GetEfficiency().GetRaw() / RAW_ONE;
        if (capacity >= portCapacity)
            return portCapacity;
    }
    return capacity;
}
} // namespace

int CSupplyNetwork::GetInfrastructureMultiplier(const CProvince& province)
{
    const std::int64_t factor = province.GetInfrastructure().GetRaw();
    return static_cast<int>(std::max(FULL_MULTIPLIER - factor * INFRASTRUCTURE_SCALE, RAW_ONE) / RAW_ONE);
}

int CSupplyNetwork::GetSupplyWeight(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr ? std::max(definition->GetSizeClass(), 1) : 1;
}

CProvince* CSupplyNetwork::GetProvince(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_Provinces->size() ? (*m_Provinces)[static_cast<std::size_t>(id)]
                                                                          : nullptr;
}

bool CSupplyNetwork::IsInPlay(const CProvince& province) const
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition == nullptr || definition->IsInPlay();
}

// Breadth-first from each source; a neighbour is improved only when the
// way through q is cheaper, so each province is queued once per
// improvement. A walk reads and writes only the provinces of its own
// source, so the sources' walks run in parallel and give what walks one
// after the other in id order would.
//
// Where every province stands at its id, the walks read what they ask of a
// neighbour (its source when in play, the cost of entering it) from a table
// filled in one pass beside the reset, and keep the distances and steps in
// tables written back in one pass after them: a walk touches no province
// record but for the adjacency lists of those it reaches.
void CSupplyNetwork::RecomputeDistances(const std::vector<CProvince*>& provinces)
{
    m_Provinces = &provinces;
    const auto count = static_cast<unsigned>(provinces.size());
    const unsigned grain = std::max(count / GATHER_PARTS, GATHER_LEAST_CHUNK);
    m_WalkNodes.resize(count);
    m_WalkDistances.resize(count);
    m_WalkSteps.resize(count);
    std::atomic<bool> byId{true};
    RunChunkedPass(count, grain, [this, &provinces, &byId](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (!PrepareWalkNode(provinces[i], i))
                byId.store(false, std::memory_order_relaxed);
    });
    if (!byId.load())
    {
        RecomputeDistancesInPlace(provinces);
        return;
    }
    m_SourceIds.clear();
    for (unsigned i = 0; i < count; ++i)
        if (m_WalkNodes[i].m_Source == static_cast<int>(i))
            m_SourceIds.push_back(i);
    // Each chunk of sources walks with a queue of its own. A source's walk
    // spans the map: on a small map all of them take less than waking the
    // workers.
    const auto sources = static_cast<unsigned>(m_SourceIds.size());
    RunChunkedPass(sources, provinces.size() < WALK_ON_WORKERS_LEAST_PROVINCES ? sources : 1u,
                   [this](const tbb::blocked_range<unsigned>& range) {
                       std::vector<unsigned> queue;
                       for (unsigned i = range.begin(); i != range.end(); ++i)
                           WalkTablesFromSource(m_SourceIds[i], queue);
                   });
    RunChunkedPass(count, grain, [this, &provinces](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (CProvince* province = provinces[i])
            {
                province->SetSupplyDistance(m_WalkDistances[i]);
                province->SetSupplyPassValue(m_WalkSteps[i]);
            }
    });
}

// Writes only entry index of the tables; false for a province away from its id.
bool CSupplyNetwork::PrepareWalkNode(const CProvince* province, unsigned index)
{
    SWalkNode& node = m_WalkNodes[index];
    node = SWalkNode();
    m_WalkDistances[index] = 0;
    m_WalkSteps[index] = 0;
    if (province == nullptr)
        return true;
    node.m_Template = province->GetTemplate();
    if (IsInPlay(*province))
    {
        node.m_Source = province->GetSupplySource();
        node.m_EntryCost = GetSupplyWeight(*province) * GetInfrastructureMultiplier(*province);
        m_WalkDistances[index] = node.m_Source != 0 ? UNREACHED : 0;
    }
    return province->GetProvinceID() == static_cast<int>(index);
}

void CSupplyNetwork::WalkTablesFromSource(unsigned source, std::vector<unsigned>& queue)
{
    const auto sourceId = static_cast<int>(source);
    const auto count = static_cast<unsigned>(m_WalkNodes.size());
    m_WalkDistances[source] = 0;
    queue.clear();
    queue.push_back(source);
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const unsigned q = queue[head];
        const CProvinceTemplate* definition = m_WalkNodes[q].m_Template;
        if (definition == nullptr)
            continue;
        for (const SAdjacency& adjacency : definition->GetAdjacencies())
        {
            const auto n = static_cast<unsigned>(adjacency.m_Neighbour);
            if (adjacency.m_Neighbour < 0 || n >= count || m_WalkNodes[n].m_Source != sourceId)
                continue;
            const std::int64_t cost = std::int64_t{m_WalkNodes[n].m_EntryCost} + m_WalkDistances[q];
            if (cost >= m_WalkDistances[n])
                continue;
            m_WalkDistances[n] = static_cast<int>(cost);
            m_WalkSteps[n] = m_WalkSteps[q] + 1;
            queue.push_back(n);
        }
    }
}

void CSupplyNetwork::RecomputeDistancesInPlace(const std::vector<CProvince*>& provinces)
{
    m_Sources.clear();
    for (CProvince* province : provinces)
        if (province != nullptr)
        {
            const bool inPlay = IsInPlay(*province);
            province->SetSupplyPassValue(0);
            province->SetSupplyDistance(province->GetSupplySource() != 0 && inPlay ? UNREACHED : 0);
            if (inPlay && province->GetSupplySource() == province->GetProvinceID())
                m_Sources.push_back(province);
        }
    std::vector<int> queue;
    for (CProvince* source : m_Sources)
        WalkFromSource(*source, queue);
}

void CSupplyNetwork::WalkFromSource(CProvince& source, std::vector<int>& queue) const
{
    const int sourceId = source.GetProvinceID();
    source.SetSupplyDistance(0);
    queue.clear();
    queue.push_back(sourceId);
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const CProvince& q = *GetProvince(queue[head]);
        if (q.GetTemplate() == nullptr)
            continue;
        for (const SAdjacency& adjacency : q.GetTemplate()->GetAdjacencies())
        {
            CProvince* n = GetProvince(adjacency.m_Neighbour);
            if (n == nullptr || n->GetSupplySource() != sourceId || !IsInPlay(*n))
                continue;
            const std::int64_t cost =
                std::int64_t{GetSupplyWeight(*n)} * GetInfrastructureMultiplier(*n) + q.GetSupplyDistance();
            if (cost >= n->GetSupplyDistance())
                continue;
            n->SetSupplyDistance(static_cast<int>(cost));
            n->SetSupplyPassValue(q.GetSupplyPassValue() + 1);
            queue.push_back(n->GetProvinceID());
        }
    }
}

// Farthest first, ids breaking ties. Where every province stands at its id
// the sort runs on packed keys, larger distances first, then smaller ids,
// rather than on the records far apart in memory: the order is the same.
void CSupplyNetwork::SortFarthestFirst(const std::vector<CProvince*>& provinces)
{
    m_Order.clear();
    m_OrderKeys.clear();
    bool byId = true;
    for (std::size_t i = 0; i < provinces.size(); ++i)
        if (CProvince* province = provinces[i])
        {
            m_Order.push_back(province);
            byId = byId && static_cast<std::size_t>(province->GetProvinceID()) == i;
            // The sign bit flipped orders the distances as unsigned; the complement puts the largest first.
            const std::uint32_t distance = ~(static_cast<std::uint32_t>(province->GetSupplyDistance()) ^ 0x80000000U);
            m_OrderKeys.push_back(std::uint64_t{distance} << 32 | static_cast<std::uint32_t>(i));
        }
    if (!byId)
    {
        std::sort(m_Order.begin(), m_Order.end(), [](const CProvince* a, const CProvince* b) {
            if (a->GetSupplyDistance() != b->GetSupplyDistance())
                return a->GetSupplyDistance() > b->GetSupplyDistance();
            return a->GetProvinceID() < b->GetProvinceID();
        });
        return;
    }
    std::sort(m_OrderKeys.begin(), m_OrderKeys.end());
    for (std::size_t k = 0; k < m_OrderKeys.size(); ++k)
        m_Order[k] = provinces[static_cast<std::uint32_t>(m_OrderKeys[k])];
}

CProvince* CSupplyNetwork::RefreshOrder(const std::vector<CProvince*>& provinces)
{
    SortFarthestFirst(provinces);
    m_LargestDistance = m_Order.empty() ? 0 : m_Order.front()->GetSupplyDistance();
    if (m_LargestDistance <= MAX_DISTANCE)
        return nullptr;
    m_LargestDistance = MAX_DISTANCE;
    return m_Order.front();
}

CCountry* CSupplyNetwork::GetController(const CProvince& province) const
{
    const CCountryTag& tag = province.GetController();
    if (!tag.IsValid() || !CCountryDataBase::HasInstance())
        return nullptr;
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}

const CProvince* CSupplyNetwork::GetControllerCapital(const CProvince& province) const
{
    const int index = province.GetController().GetIndex();
    if (index <= 0 || static_cast<std::size_t>(index) >= m_CapitalOfCountry.size())
        return nullptr;
    return GetProvince(m_CapitalOfCountry[static_cast<std::size_t>(index)]);
}

const CSupplyNetwork::SProvinceInputs& CSupplyNetwork::Inputs(const CProvince& province) const
{
    return m_Inputs[static_cast<std::size_t>(province.GetProvinceID())];
}

void CSupplyNetwork::GatherInputs(const std::vector<CProvince*>& provinces)
{
    m_Provinces = &provinces;
    m_PoolDays = PoolDays();
    m_Inputs.assign(provinces.size(), SProvinceInputs());
    // Each province reads its own units and writes only its own entry.
    const auto count = static_cast<unsigned>(provinces.size());
    RunChunkedPass(count, count <= GATHER_LEAST_CHUNK ? count : GATHER_INPUTS_CHUNK,
                   [this, &provinces](const tbb::blocked_range<unsigned>& range) {
                       for (unsigned i = range.begin(); i != range.end(); ++i)
                           if (const CProvince* province = provinces[i]; province != nullptr && IsInPlay(*province))
                               GatherProvinceInputs(*province);
                   });
    const int countries = CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountryCount() : 0;
    m_CapitalOfCountry.assign(static_cast<std::size_t>(std::max(countries, 0)), 0);
    for (int index = 1; index < countries; ++index)
        if (const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(index))
            if (const CProvince* capital = country->GetActingCapitalLocation())
                m_CapitalOfCountry[static_cast<std::size_t>(index)] = capital->GetProvinceID();
}

void CSupplyNetwork::GatherProvinceInputs(const CProvince& province)
{
    SProvinceInputs& inputs = m_Inputs[static_cast<std::size_t>(province.GetProvinceID())];
    CFixedPoint supply;
    CFixedPoint fuel;
    province.GetFriendlyUnitTotals(supply, fuel);
    inputs.m_Cost = province.GetSupplyThroughput().GetRaw();
    inputs.m_SupplyNeed = supply.GetRaw();
    inputs.m_FuelNeed = fuel.GetRaw();
    inputs.m_Handling = province.GetSupplyTax().GetRaw();
}

void CSupplyNetwork::TurnDayOver()
{
    for (CProvince* province : *m_Provinces)
    {
        if (province == nullptr || !IsInPlay(*province))
            continue;
        province->SwapDailyPools();
        province->GetDrawn().Clear();
        province->GetThroughput().Clear();
        province->GetSupplyRequirement().Clear();
    }
}

void CSupplyNetwork::Distribute(const std::vector<CProvince*>& provinces, bool freshInputs)
{
    if (freshInputs || m_Provinces != &provinces || m_Inputs.size() != provinces.size())
        GatherInputs(provinces);
    TurnDayOver();
    ListUpstream(provinces);
    const std::size_t count = m_Order.size();
    for (std::size_t k = 0; k < count; ++k)
    {
        if (k + ORDER_AHEAD < count)
            PrefetchBlock(m_Order[k + ORDER_AHEAD], sizeof(CProvince));
        if (IsInPlay(*m_Order[k]))
            Request(*m_Order[k]);
    }
    for (std::size_t k = count; k-- > 0;)
    {
        if (k >= ORDER_AHEAD)
            PrefetchBlock(m_Order[k - ORDER_AHEAD], sizeof(CProvince));
        ReturnSurplus(*m_Order[k]);
    }
}

template <class TVisit>
void CSupplyNetwork::VisitUpstream(const CProvince& province, const TVisit& visit) const
{
    if (province.GetTemplate() == nullptr)
        return;
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    {
        CProvince* neighbour = GetProvince(adjacency.m_Neighbour);
        if (neighbour != nullptr && IsInPlay(*neighbour) && neighbour->GetSupplySource() == province.GetSupplySource() &&
            neighbour->GetSupplyDistance() < province.GetSupplyDistance())
            visit(neighbour);
    }
}

// The flow moves goods only, never a source or a distance: every
// province's upstream neighbours are found once, before it, in parallel.
// A first pass counts them, a second writes each province's run of the list.
void CSupplyNetwork::ListUpstream(const std::vector<CProvince*>& provinces)
{
    const auto count = static_cast<unsigned>(provinces.size());
    const unsigned grain = std::max(count / GATHER_PARTS, GATHER_LEAST_CHUNK);
    const auto forEachProvince = [&](const auto& step) {
        RunChunkedPass(count, grain, [&](const tbb::blocked_range<unsigned>& range) {
            for (unsigned i = range.begin(); i != range.end(); ++i)
                if (const CProvince* province = provinces[i])
                    step(*province, static_cast<std::size_t>(province->GetProvinceID()));
        });
    };
    m_UpstreamStart.assign(std::size_t{count} + 1, 0);
    forEachProvince([this](const CProvince& province, std::size_t id) {
        VisitUpstream(province, [this, id](CProvince*) { ++m_UpstreamStart[id + 1]; });
    });
    for (std::size_t id = 0; id < count; ++id)
        m_UpstreamStart[id + 1] += m_UpstreamStart[id];
    m_UpstreamList.resize(m_UpstreamStart.back());
    forEachProvince([this](const CProvince& province, std::size_t id) {
        std::size_t next = m_UpstreamStart[id];
        VisitUpstream(province, [this, &next](CProvince* neighbour) { m_UpstreamList[next++] = neighbour; });
    });
}

std::span<CProvince* const> CSupplyNetwork::Upstream(const CProvince& province) const
{
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    return std::span<CProvince* const>(m_UpstreamList).subspan(m_UpstreamStart[id], m_UpstreamStart[id + 1] - m_UpstreamStart[id]);
}

// Requests, farthest first: the province records its units' needs, asks
// for what its stock lacks, and asks its upstream neighbours, which serve
// it from their stock and carry on what they cannot serve.
void CSupplyNetwork::Request(CProvince& province)
{
    const CProvince* capital = GetControllerCapital(province);
    if (capital != &province)
    {
        const SProvinceInputs& inputs = Inputs(province);
        CCountry* controller = GetController(province);
        CGoodsPool& pool = province.GetPool();
        CGoodsPool& request = province.GetDrawn();
        const std::int64_t needs[2] = {inputs.m_SupplyNeed, inputs.m_FuelNeed};
        std::int64_t remaining[2] = {};
        for (const int good : GOODS)
        {
            std::int64_t need = needs[good];
            if (need > 0 && need < RAW_ONE && Get(pool, good) < LOW_STOCK)
                need = RAW_ONE;
            province.GetSupplyRequirement().Set(good, SaturatedRaw(need));
            const std::int64_t delivered = std::min<std::int64_t>(province.GetLocalSupplyDeliveries(good).GetRaw(), need);
            if (delivered > 0)
                AddToCountry(controller, ASKED_FOR, good, delivered);
            const std::int64_t shortfall = std::max<std::int64_t>(m_PoolDays * need - Get(pool, good) - delivered, 0);
            Add(request, good, std::min(shortfall, need * TRANSFER_CAP_DAYS / RAW_ONE));
            remaining[good] = Get(request, good);
            if (remaining[good] > 0)
                remaining[good] += inputs.m_Handling;
        }
        if (remaining[SUPPLIES] <= 0 && remaining[FUEL] <= 0)
            return;
        int asked = 0;
        AskUpstream(province, inputs.m_Handling, remaining, asked);
        if (asked > 0)
            PassOn(province, remaining, asked);
        RequestTheRest(province, remaining);
    }
    province.GetPoolCopy() = province.GetPool();
}

void CSupplyNetwork::AskUpstream(CProvince& province, std::int64_t handling, std::int64_t (&remaining)[2], int& asked)
{
    for (CProvince* upstream : Upstream(province))
    {
        ++asked;
        if (remaining[SUPPLIES] <= 0 && remaining[FUEL] <= 0)
            break;
        const std::int64_t cost = Inputs(*upstream).m_Cost;
        const bool isCapital = GetControllerCapital(*upstream) == upstream;
        CCountry* owner = isCapital ? GetController(*upstream) : nullptr;
        for (const int good : GOODS)
        {
            std::int64_t cap = std::min(cost, Get(upstream->GetPoolCopy(), good));
            const std::int64_t lastRequest = Get(upstream->GetLastDrawn(), good);
            const std::int64_t lastDelivery = Get(upstream->GetLastThroughput(), good);
            // Fuel is scaled only while the neighbour is asked for fuel today.
            const bool scale = good == SUPPLIES ? lastRequest > 0 : Get(upstream->GetDrawn(), FUEL) > 0;
            if (scale && lastDelivery > 0 && lastDelivery < lastRequest)
                cap = cap * std::min(remaining[good] * RAW_ONE / lastRequest, RAW_ONE) / RAW_ONE;
            cap = std::min(cap, Get(upstream->GetPool(), good));
            if (remaining[good] <= 0)
                continue;
            if (isCapital)
                AddToCountry(owner, ASKED_FOR, good, remaining[good] + handling);
            const std::int64_t gift = std::min(remaining[good], cap);
            if (gift <= 0)
                continue;
            if (isCapital)
                AddToCountry(owner, GIVEN_OUT, good, gift);
            Add(upstream->GetDrawn(), good, gift);
            Add(upstream->GetThroughput(), good, gift);
            Add(upstream->GetPool(), good, -gift);
            if (gift > handling)
                Add(province.GetPool(), good, gift - handling);
            remaining[good] -= gift;
        }
    }
}

// An even share of what is left goes to each upstream neighbour as its own
// request, each share no larger than the room the neighbour has left; the
// share carries on smaller after a neighbour with little room.
void CSupplyNetwork::PassOn(CProvince& province, std::int64_t (&remaining)[2], int asked)
{
    std::int64_t share[2] = {remaining[SUPPLIES] / asked, remaining[FUEL] / asked};
    for (CProvince* upstream : Upstream(province))
    {
        const std::int64_t cost = Inputs(*upstream).m_Cost;
        for (const int good : GOODS)
        {
            share[good] = std::min(share[good], cost - Get(upstream->GetDrawn(), good));
            if (share[good] > 0)
                Add(upstream->GetDrawn(), good, share[good]);
            remaining[good] -= share[good];
        }
    }
}

// What still remains is asked of the upstream neighbours in adjacency
// order, each up to its cap; they serve it when the pass reaches them.
void CSupplyNetwork::RequestTheRest(CProvince& province, std::int64_t (&remaining)[2])
{
    for (CProvince* neighbour : Upstream(province))
    {
        if (remaining[SUPPLIES] <= 0 && remaining[FUEL] <= 0)
            break;
        const std::int64_t cost = Inputs(*neighbour).m_Cost;
        for (const int good : GOODS)
        {
            const std::int64_t amount = std::min(cost, remaining[good]);
            if (amount > 0)
                Add(neighbour->GetDrawn(), good, amount);
            remaining[good] -= amount;
        }
    }
}

// Surplus, nearest first: a province holding more than it was asked for
// and keeps for its units pushes the rest one step towards its source; a
// source ships it to the capital by the convoys that end there.
void CSupplyNetwork::ReturnSurplus(CProvince& province)
{
    const CProvince* capital = GetControllerCapital(province);
    if (province.GetSupplyDistance() == 0 && capital == &province)
        return;
    const CGoodsPool& pool = province.GetPool();
    const CGoodsPool& request = province.GetDrawn();
    const auto starved = [&](int good) { return Get(request, good) > 0 && Get(request, good) > Get(pool, good); };
    if ((starved(SUPPLIES) && starved(FUEL)) || (Get(pool, SUPPLIES) <= 0 && Get(pool, FUEL) <= 0))
        return;
    const SProvinceInputs& inputs = Inputs(province);
    const std::int64_t needs[2] = {inputs.m_SupplyNeed, inputs.m_FuelNeed};
    std::int64_t surplus[2] = {};
    for (const int good : GOODS)
        surplus[good] = Get(pool, good) - Get(request, good) - m_PoolDays * needs[good];
    if (surplus[SUPPLIES] <= 0 && surplus[FUEL] <= 0)
        return;
    if (province.GetSupplyDistance() > 0)
    {
        const std::span<CProvince* const> upstream = Upstream(province);
        if (upstream.empty())
            return;
        CProvince& receiver = *upstream.front();
        const bool isCapital = GetControllerCapital(receiver) == &receiver;
        MoveSurplus(province, receiver, surplus, isCapital ? GetController(receiver) : nullptr);
        return;
    }
    // A source (or a province without one) ships to the capital.
    if (capital == nullptr)
        return;
    CProvince& home = *GetProvince(capital->GetProvinceID());
    const std::int64_t capacity = GetConvoyCapacityHome(province, home);
    for (std::int64_t& amount : surplus)
        amount = std::min(amount, capacity);
    MoveSurplus(province, home, surplus, GetController(province));
}
