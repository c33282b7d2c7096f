// The computer opponent's path searches for a country rather than a unit.

#include "country/country.h"

#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/province_path_search.h"

namespace
{
// The land search passes a record into a province the country may enter
// while the country is not at war with the goal's owner, whatever the
// neighbour; the coastal search steps only out of land provinces.
class CCountryStepRule : public CProvinceStepRule
{
public:
    CCountryStepRule(const CCountry& country, bool fromLandOnly, bool open)
        : m_Country(country), m_FromLandOnly(fromLandOnly), m_Open(open)
    {
    }

    std::optional<std::int64_t> GetStepCost(const CProvince& current, const SAdjacency& record,
                                            const CProvince& neighbour) const override
    {
        if (!m_Open || record.m_Type == ADJACENCY_IMPASSABLE)
            return std::nullopt;
        if (m_FromLandOnly && (current.GetTemplate() == nullptr || !current.GetTemplate()->IsLand()))
            return std::nullopt;
        if (!m_Country.CanEnterProvince(neighbour, true))
            return std::nullopt;
        return record.m_Cost;
    }

private:
    const CCountry& m_Country;
    bool m_FromLandOnly;
    bool m_Open;
};

bool FindCountryPath(const CCountryTag& tag, const CProvince& start, const CProvince& goal, std::vector<int>& path,
                     bool coastal)
{
    const CCountry* country = tag.GetCountry();
    if (country == nullptr || !country->CanEnterProvince(goal, true))
        return false;
    const bool open = coastal || !country->IsEnemy(goal.GetOwner());
    return FindProvinceHeapPath(start, goal, CCountryStepRule(*country, coastal, open), path);
}
} // namespace

bool CCountry::FindLandPath(const CCountryTag& tag, const CProvince& start, const CProvince& goal,
                            std::vector<int>& path)
{
    return FindCountryPath(tag, start, goal, path, false);
}

bool CCountry::FindCoastalPath(const CCountryTag& tag, const CProvince& start, const CProvince& goal,
                               std::vector<int>& path)
{
    return FindCountryPath(tag, start, goal, path, true);
}
