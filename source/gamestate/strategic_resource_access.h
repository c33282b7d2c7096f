#pragma once
// Strategic resource access: which provinces hold each strategic resource,
// and how well each country can use the resources of the provinces that it
// or its partners control. Rebuilt on loads and starts, updated daily.

#include "maths/fixed_point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CProvince;

// What the access update asks of the countries and provinces; the game state
// answers it from its countries vector and the provinces. A world of many
// countries holding land is asked about distinct countries at once, on the
// worker threads: the answers only read, and a level is set only for the
// country it belongs to.
class CResourceAccessWorld
{
public:
    // The figures of a resource province that set its amount, as raw
    // thousandths.
    struct SProvinceFigures
    {
        CFixedPoint m_Infrastructure;
        CFixedPoint m_LocalInfrastructure;
        CFixedPoint m_GlobalInfrastructure;
        CFixedPoint m_Efficiency;
        // From the level of the province's building of the resource kind; 0: none.
        int m_Weight = 0;
    };

    virtual ~CResourceAccessWorld() = default;
    // The length of the countries vector, the null country included.
    virtual int GetCountryCount() const = 0;
    virtual bool OwnsProvinces(int country) const = 0;
    // Whether the country may draw on resources of provinces the controller holds.
    virtual bool CanUseStrategicResourcesOf(int country, int controller) const = 0;
    virtual SProvinceFigures GetFigures(const CProvince& province) const = 0;
    virtual std::int64_t GetAccessLevel(int country, int resource) const = 0;
    virtual void SetAccessLevel(int country, int resource, std::int64_t level) = 0;
};

class CStrategicResourceAccess
{
public:
    static constexpr std::int64_t MIN_INFRASTRUCTURE = 10;
    static constexpr std::int64_t MAX_INFRASTRUCTURE = 1000;

    // Empties every list and makes one empty list per resource of the
    // strategic resource database (entry 0, the null resource, stays empty).
    void Reset();
    // Lists, for every province in index order, those whose resource is a
    // real one under that resource's index.
    void RebuildStrategicResourceProvinces(const std::vector<CProvince*>& provinces);
    // Raises every country's access level for each resource to the amount of
    // each province it may draw on, and lists the provinces the local
    // country may draw on.
    void UpdateStrategicResourceAccess(CResourceAccessWorld& world, int localCountry);
    // Lists the provinces the local country may draw on, as the update does,
    // and leaves every level as it is.
    void ListLocalResourceProvinces(const CResourceAccessWorld& world, int localCountry);

    // The amount a province gives: -1 without weight, else the effective
    // infrastructure x 1000 / weight; then plus the efficiency, and 0 when
    // negative. 64-bit throughout.
    static std::int64_t GetProvinceAmount(const CResourceAccessWorld::SProvinceFigures& figures);

    int GetResourceCount() const { return static_cast<int>(m_ResourceProvinces.size()); }
    // Empty outside the resources.
    const std::vector<CProvince*>& GetResourceProvinces(int resource) const;
    // Every province of the lists once, in id order.
    const std::vector<CProvince*>& GetResourceProvincesById() const { return m_ById; }
    // Those of them whose map template is land, in id order: what the
    // computer's conquest goals walk, reading no template on the way.
    const std::vector<CProvince*>& GetLandResourceProvincesById() const { return m_LandById; }
    // Whether the province of the id is one of those.
    bool IsLandResourceProvince(int provinceId) const
    {
        return provinceId >= 0 && static_cast<std::size_t>(provinceId) < m_LandMarks.size() &&
               m_LandMarks[static_cast<std::size_t>(provinceId)] != 0;
    }
    const std::vector<CProvince*>& GetLocalResourceProvinces() const { return m_LocalProvinces; }

private:
    // The update's walk over every province a country may draw on; it raises
    // the levels only when given a world to raise them in.
    void VisitUsableProvinces(const CResourceAccessWorld& world, int localCountry, CResourceAccessWorld* raised);
    // One country's part of the walk, given the amounts in the walk's order.
    void VisitUsableProvincesOf(const CResourceAccessWorld& world, int country, bool local,
                                const std::vector<std::int64_t>& amounts, CResourceAccessWorld* raised);

    // A world of fewer countries holding land than this walks them on the
    // calling thread; a larger one in chunks of the smaller count, which the
    // threads share out as they finish.
    static constexpr unsigned LEAST_USERS_PER_CHUNK = 16;
    static constexpr unsigned USERS_PER_CHUNK = 2;

    std::vector<std::vector<CProvince*>> m_ResourceProvinces;
    std::vector<CProvince*> m_ById;
    std::vector<CProvince*> m_LandById;
    // By province id: 1 for the provinces of m_LandById.
    std::vector<char> m_LandMarks;
    std::vector<CProvince*> m_LocalProvinces;
};
