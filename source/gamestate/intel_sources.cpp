#include "gamestate/intel_sources.h"

#include "map/province.h"
#include "map/province_template.h"

namespace
{
// The neighbours that are provinces of the game, as the adjacencies list them.
template <class TVisit>
void ForEachNeighbour(const std::vector<CProvince*>& provinces, const CProvinceTemplate& definition, const TVisit& visit)
{
    for (const SAdjacency& adjacency : definition.GetAdjacencies())
    {
        const int id = adjacency.m_Neighbour;
        // Negative ids, ids past the end and empty slots are skipped. Both passes of Build rely on
        // this same filter, so the counts match the entries filled in.
        if (id >= 0 && static_cast<std::size_t>(id) < provinces.size() && provinces[static_cast<std::size_t>(id)] != nullptr)
            visit(static_cast<std::size_t>(id));
    }
}
} // namespace

CIntelSources::SLandEntry CIntelSources::MakeLandEntry(const CProvinceTemplate* landTemplate)
{
    return landTemplate != nullptr ? SLandEntry{landTemplate, landTemplate->GetAdjacencies().size()} : SLandEntry{};
}

void CIntelSources::Update(const std::vector<CProvince*>& provinces, const std::vector<SLandEntry>& land)
{
    // Without m_Built, empty first input would equal the empty copies and m_Starts would never be
    // set up.
    if (m_Built && provinces == m_BuiltProvinces && land == m_BuiltLand)
        return;
    Build(provinces, land);
    m_BuiltProvinces = provinces;
    m_BuiltLand = land;
    m_Built = true;
}

void CIntelSources::Build(const std::vector<CProvince*>& provinces, const std::vector<SLandEntry>& land)
{
    const std::size_t count = provinces.size();
    m_Starts.assign(count + 1, 0);
    for (std::size_t i = 0; i < count && i < land.size(); ++i)
        if (land[i].m_Template != nullptr)
            ForEachNeighbour(provinces, *land[i].m_Template, [this](std::size_t target) { ++m_Starts[target + 1]; });
    // Counts sit one place up, so summing turns them into start offsets: counts 2, 0, 1 become
    // starts 0, 2, 2, 3.
    for (std::size_t i = 0; i < count; ++i)
        m_Starts[i + 1] += m_Starts[i];
    m_Sources.resize(static_cast<std::size_t>(m_Starts[count]));
    // A separate write position per province, because advancing m_Starts itself would destroy the
    // slice bounds.
    m_Fill.assign(m_Starts.begin(), m_Starts.end() - 1);
    for (std::size_t i = 0; i < count && i < land.size(); ++i)
        if (land[i].m_Template != nullptr)
            ForEachNeighbour(provinces, *land[i].m_Template, [this, i](std::size_t target) {
                m_Sources[static_cast<std::size_t>(m_Fill[target]++)] = static_cast<int>(i);
            });
}
