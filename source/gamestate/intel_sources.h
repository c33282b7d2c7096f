#pragma once
// For every province, the land provinces in play that list it as a
// neighbour, in index order: whom the province takes its neighbours'
// intelligence from. The map's adjacencies stay as loaded, so the index is
// made again only when the provinces, their templates, the length of their
// adjacency lists or those that are land in play change.

#include <cstddef>
#include <vector>

class CProvince;
class CProvinceTemplate;

class CIntelSources
{
public:
    // A province's part in the index: its template and the length of its
    // adjacency list when it is a land province in play, else nothing.
    struct SLandEntry
    {
        const CProvinceTemplate* m_Template = nullptr;
        std::size_t m_Adjacencies = 0;
        bool operator==(const SLandEntry&) const = default;
    };

    static SLandEntry MakeLandEntry(const CProvinceTemplate* landTemplate);
    // Provinces and land entries by id.
    void Update(const std::vector<CProvince*>& provinces, const std::vector<SLandEntry>& land);

    template <class TVisit>
    void ForEachSource(std::size_t province, const TVisit& visit) const
    {
        if (province + 1 >= m_Starts.size())
            return;
        for (int at = m_Starts[province]; at < m_Starts[province + 1]; ++at)
            visit(m_Sources[static_cast<std::size_t>(at)]);
    }

private:
    void Build(const std::vector<CProvince*>& provinces, const std::vector<SLandEntry>& land);

    std::vector<CProvince*> m_BuiltProvinces;
    std::vector<SLandEntry> m_BuiltLand;
    bool m_Built = false;
    std::vector<int> m_Starts;
    std::vector<int> m_Sources;
    std::vector<int> m_Fill;
};
