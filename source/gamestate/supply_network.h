#pragma once
// The supply network laid over the provinces: each province in play draws
// from its supply source along the cheapest way through provinces of the
// same source. The network keeps the distances and step counts, the
// provinces sorted farthest first, and once a day moves supplies and fuel
// along them: requests travel towards the source one province at a time
// under each province's throughput cap and handling loss, and surpluses
// flow back.
//
// The supply distance a province holds is the network's alone: the
// weather's high-pressure walk keeps its own distances and never writes it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CCountry;
class CProvince;
class CProvinceTemplate;

class CSupplyNetwork
{
public:
    // A distance of this or more waits to be reached; the largest distance
    // kept is capped at MAX_DISTANCE.
    static constexpr int UNREACHED = 100000;
    static constexpr int MAX_DISTANCE = 500;

    // Every province's distance and steps (the province's pass value) from
    // its source: 0 at a source and for a province without one or out of
    // play, UNREACHED until reached. Provinces are indexed by id.
    void RecomputeDistances(const std::vector<CProvince*>& provinces);
    // The provinces sorted farthest first, ties by id; answers the province
    // that must choose its source again (the farthest, when its distance
    // passes MAX_DISTANCE), or null.
    CProvince* RefreshOrder(const std::vector<CProvince*>& provinces);
    // The day's flow over the order of the last refresh. Without fresh
    // inputs the units' needs, the costs and the capitals are those the last
    // flow gathered (gathered now when there was none).
    void Distribute(const std::vector<CProvince*>& provinces, bool freshInputs = true);

    const std::vector<CProvince*>& GetOrder() const { return m_Order; }
    int GetLargestDistance() const { return m_LargestDistance; }

    // The province's multiplier of its weight: 1 above half infrastructure,
    // 2 above a quarter, 3 at a quarter or below.
    static int GetInfrastructureMultiplier(const CProvince& province);
    // The cost of entering the province: its size class, at least 1.
    static int GetSupplyWeight(const CProvince& province);

private:
    struct SProvinceInputs
    {
        std::int64_t m_Cost = 0;
        std::int64_t m_SupplyNeed = 0;
        std::int64_t m_FuelNeed = 0;
        std::int64_t m_Handling = 0;
    };

    // What a walk reads of a province it may enter: its template, and when
    // in play its source and the cost of entering it.
    struct SWalkNode
    {
        const CProvinceTemplate* m_Template = nullptr;
        int m_Source = NO_WALK_SOURCE;
        int m_EntryCost = 0;
    };
    static constexpr int NO_WALK_SOURCE = -1;

    bool PrepareWalkNode(const CProvince* province, unsigned index);
    // One source's breadth-first walk over the provinces it supplies, on
    // the tables or on the provinces themselves.
    void WalkTablesFromSource(unsigned source, std::vector<unsigned>& queue);
    void WalkFromSource(CProvince& source, std::vector<int>& queue) const;
    void RecomputeDistancesInPlace(const std::vector<CProvince*>& provinces);
    void SortFarthestFirst(const std::vector<CProvince*>& provinces);
    void GatherInputs(const std::vector<CProvince*>& provinces);
    void GatherProvinceInputs(const CProvince& province);
    void TurnDayOver();
    void Request(CProvince& province);
    void AskUpstream(CProvince& province, std::int64_t handling, std::int64_t (&remaining)[2], int& asked);
    void PassOn(CProvince& province, std::int64_t (&remaining)[2], int asked);
    void RequestTheRest(CProvince& province, std::int64_t (&remaining)[2]);
    void ReturnSurplus(CProvince& province);
    // The neighbours of the province in adjacency order that are in play,
    // of its source and nearer to it.
    template <class TVisit>
    void VisitUpstream(const CProvince& province, const TVisit& visit) const;
    void ListUpstream(const std::vector<CProvince*>& provinces);
    std::span<CProvince* const> Upstream(const CProvince& province) const;
    CProvince* GetProvince(int id) const;
    bool IsInPlay(const CProvince& province) const;
    // The acting capital of the province's controller; null for none.
    const CProvince* GetControllerCapital(const CProvince& province) const;
    CCountry* GetController(const CProvince& province) const;
    const SProvinceInputs& Inputs(const CProvince& province) const;

    std::vector<CProvince*> m_Order;
    // The sort's packed keys, kept for their capacity.
    std::vector<std::uint64_t> m_OrderKeys;
    int m_LargestDistance = 0;
    // Reused buffers, so that neither the walk nor the daily flow allocates
    // once they have grown to the map's size.
    const std::vector<CProvince*>* m_Provinces = nullptr;
    std::vector<CProvince*> m_Sources;
    std::vector<SWalkNode> m_WalkNodes;
    std::vector<int> m_WalkDistances;
    std::vector<int> m_WalkSteps;
    std::vector<unsigned> m_SourceIds;
    std::vector<SProvinceInputs> m_Inputs;
    std::vector<int> m_CapitalOfCountry;
    // Every province's upstream neighbours, by id: those of province id are
    // m_UpstreamList[m_UpstreamStart[id]] up to m_UpstreamList[m_UpstreamStart[id + 1]].
    std::vector<std::size_t> m_UpstreamStart;
    std::vector<CProvince*> m_UpstreamList;
    std::int64_t m_PoolDays = 1;
};
