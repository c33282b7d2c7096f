// Regions of the map and their table.

#include "map/region.h"

#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "text/localised_text.h"

#include <cstdlib>
#include <memory>

namespace
{
// The display name of a province: its template's name, the text of "PROV<id>".
std::string GetProvinceDisplayName(int id)
{
    // Id 0 stands for no single province and uses the key "ANY_ALL"; id 7 uses "PROV7".
    return GetLocalisedText(id == 0 ? std::string("ANY_ALL") : "PROV" + std::to_string(id));
}
} // namespace

// The name is looked up from m_Key, not from the parameter, which has been moved from by then.
// This relies on m_Key being declared before m_Name.
CRegion::CRegion(std::string key, int provinceLimit)
    : m_Key(std::move(key)), m_Name(GetLocalisedText(m_Key)), m_ProvinceLimit(provinceLimit)
{
}

CRegion::~CRegion() = default;

void CRegion::Read(CReader& reader)
{
    ReadTokenList(reader, [&](int type, std::string_view text) {
        if (type == TOKEN_peace)
        {
            m_UseForPeace = true;
            return;
        }
        if (type == TOKEN_ai_prio)
        {
            m_AiPriority = true;
            return;
        }
        // strtol rather than atoi, so that a huge number cannot overflow.
        const long id = std::strtol(std::string(text).c_str(), nullptr, 10);
        // Text without leading digits converts to 0 and is dropped here as well. With a limit of
        // 100, ids 1 to 99 are kept.
        if (id <= 0 || id >= m_ProvinceLimit)
        {
            LOG(LOG_CATEGORY_ERROR) << "Region " << m_Key << " names '" << text
                                    << "', which is no province id, in file " << reader.GetPath() << " near line " << reader.GetLine() << std::endl;
            return;
        }
        push_back(static_cast<int>(id));
    });
    LogCollectedReaderErrors(reader);
}

std::string CRegion::GetName() const
{
    // A name equal to the key is taken as a missing text. The test for empty protects front().
    if (m_Name == m_Key && !empty())
        return GetLocalisedTextWithParameter("NAME", "REGION_NAME", GetProvinceDisplayName(front()));
    return m_Name;
}

CRegionTable::CRegionTable() = default;

CRegionTable::~CRegionTable()
{
    Clear();
}

void CRegionTable::Read(CReader& reader, int maxProvinces)
{
    std::string name;
    while (ReadNextNamedBlock(reader, name))
    {
        auto region = std::make_unique<CRegion>(name, maxProvinces);
        // Room is made first, so push_back cannot throw once the region has been released from its
        // unique_ptr.
        m_Regions.reserve(m_Regions.size() + 1);
        reader.ReadBlock(*region);
        m_Table.Add(region.get());
        m_Regions.push_back(region.release());
    }
}

void CRegionTable::Clear()
{
    // The table points at the same regions without owning them, so it is emptied before they are
    // deleted.
    m_Table.RemoveAll();
    for (CRegion* region : m_Regions)
        delete region;
    m_Regions.clear();
}

CRegion* CRegionTable::FindRegionByName(std::string_view name) const
{
    return m_Table.Find(name);
}

std::vector<std::vector<CRegion*>> CRegionTable::GetProvinceRegions(int provinceCount) const
{
    // A count of zero or less gives an empty result, and the range check below then skips every
    // id.
    std::vector<std::vector<CRegion*>> provinceRegions(provinceCount > 0 ? static_cast<std::size_t>(provinceCount) : 0);
    for (CRegion* region : m_Regions)
        for (const int id : *region)
        {
            // Regions were read against their own limit, which may exceed this count: with a count
            // of 10, id 12 is skipped.
            if (id < 0 || id >= provinceCount)
                continue;
            provinceRegions[static_cast<std::size_t>(id)].push_back(region);
        }
    return provinceRegions;
}
