// The map's fleet basins: the parts of the map a fleet could ever sail
// between, whatever the controllers, wars and canals of the hour; and the
// seas shut in by land.

#include "map/map.h"

#include "map/adjacency.h"
#include "map/lowest_id_sets.h"
#include "map/map_province.h"
#include "map/province_template.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// The template of a game province of the id, or null.
const CProvinceTemplate* TemplateOf(const std::vector<CMapProvince*>& provinces, int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= provinces.size() || provinces[static_cast<std::size_t>(id)] == nullptr)
        return nullptr;
    return provinces[static_cast<std::size_t>(id)]->GetTemplate();
}

// A fleet steps between sea provinces, and between a land province and the
// sea its port opens on; never from land to land.
bool IsFleetStep(const CProvinceTemplate& from, int fromId, const CProvinceTemplate& to, int toId)
{
    if (from.IsLand() && to.IsLand())
        return false;
    if (to.IsLand())
        return to.GetPortSeaZone() == fromId;
    if (from.IsLand())
        return from.GetPortSeaZone() == toId;
    return true;
}

// The sets joined over every step a province lists, so that a step listed
// on one side only still joins them; each set's basin is its lowest id.
std::vector<int> MakeFleetBasins(const std::vector<CMapProvince*>& provinces)
{
    const int count = static_cast<int>(provinces.size());
    CLowestIdSets sets(provinces.size());
    for (int id = 0; id < count; ++id)
    {
        const CProvinceTemplate* from = TemplateOf(provinces, id);
        if (from == nullptr)
            continue;
        for (const SAdjacency& record : from->GetAdjacencies())
        {
            const CProvinceTemplate* to = TemplateOf(provinces, record.m_Neighbour);
            if (to == nullptr || !IsFleetStep(*from, id, *to, record.m_Neighbour))
                continue;
            sets.Join(id, record.m_Neighbour);
        }
    }
    std::vector<int> basins(provinces.size(), -1);
    for (int id = 0; id < count; ++id)
        if (TemplateOf(provinces, id) != nullptr)
            basins[static_cast<std::size_t>(id)] = sets.RootOf(id);
    return basins;
}

bool IsLandOrMissing(const std::vector<CMapProvince*>& provinces, int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= provinces.size())
        return true;
    const CMapProvince* province = provinces[static_cast<std::size_t>(id)];
    return province == nullptr || province->HasLandTemplate();
}

std::vector<std::uint8_t> MakeLandLockedSeas(const std::vector<CMapProvince*>& provinces)
{
    std::vector<std::uint8_t> locked(provinces.size(), 0);
    for (std::size_t id = 0; id < provinces.size(); ++id)
    {
        const CMapProvince* province = provinces[id];
        const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
        if (definition == nullptr || province->HasLandTemplate())
            continue;
        const std::vector<SAdjacency>& records = definition->GetAdjacencies();
        locked[id] = std::all_of(records.begin(), records.end(), [&provinces](const SAdjacency& record) {
            return IsLandOrMissing(provinces, record.m_Neighbour);
        });
    }
    return locked;
}
} // namespace

int CMap::GetFleetBasin(int id) const
{
    std::call_once(m_FleetBasinsMade, [this] { m_FleetBasins = MakeFleetBasins(m_Provinces); });
    if (id < 0 || static_cast<std::size_t>(id) >= m_FleetBasins.size())
        return -1;
    return m_FleetBasins[static_cast<std::size_t>(id)];
}

bool CMap::IsLandLockedSea(int id) const
{
    std::call_once(m_LandLockedSeasMade, [this] { m_LandLockedSeas = MakeLandLockedSeas(m_Provinces); });
    return id >= 0 && static_cast<std::size_t>(id) < m_LandLockedSeas.size() &&
           m_LandLockedSeas[static_cast<std::size_t>(id)] != 0;
}
