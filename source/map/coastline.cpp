// The coastlines: sea regions counted as one sea connection.

#include "map/coastline.h"

#include "map/map_point.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>

// Reads lists of sea region names, turns them into regions of the map and tells which of these
// regions a set of provinces touches. ReadCoastlinesFile drives it: ReadBlock collects the names,
// then ResolveRegions looks them up. Until that has run, MarkTouchedRegions has no regions to
// test. The regions are borrowed from the map's region table, so they must outlive the coastlines.
CCoastlines::CCoastlines() : m_Key("strategic_resource_coastlines")
{
}

CCoastlines::~CCoastlines() = default;

void CCoastlines::WriteMembers(CWriter& writer) const
{
    for (const std::string& name : m_RegionNames)
    {
        writer.WriteToken(CToken(name, TOKEN_STRING));
        writer.WriteToken(TOKEN_SPACE);
    }
}

void CCoastlines::Read(CReader& reader)
{
    // Names are appended without clearing the list first, which suits ReadCoastlinesFile, as it
    // makes a new object for each block.
    ReadTokenList(reader, [&](int, std::string_view text) { m_RegionNames.emplace_back(text); });
    LogCollectedReaderErrors(reader);
}

void CCoastlines::ResolveRegions(const std::vector<CRegion*>& regions)
{
    m_Regions.clear();
    if (m_RegionNames.empty())
        return;
    // Walking the map's regions rather than the names gives the map's order, and a name listed
    // twice still adds its region once.
    for (const CRegion* region : regions)
        if (std::find(m_RegionNames.begin(), m_RegionNames.end(), region->GetKey()) != m_RegionNames.end())
            m_Regions.push_back(region);
    if (m_Regions.size() < m_RegionNames.size())
        LOG(LOG_CATEGORY_ERROR) << "Warning: Couldn't find some of the coastlines in region definitions." << std::endl;
}

void CCoastlines::MarkTouchedRegions(const std::vector<int>& provinces, std::vector<std::uint8_t>& out) const
{
    if (out.size() < m_Regions.size())
        out.resize(m_Regions.size(), 0);
    // A sorted copy lets each region id be found by binary search and leaves the caller's list as
    // it was.
    std::vector<int> sorted(provinces);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < m_Regions.size(); ++k)
        for (const int id : *m_Regions[k])
            if (std::binary_search(sorted.begin(), sorted.end(), id))
            {
                out[k] = 1;
                break;
            }
}

std::unique_ptr<CCoastlines> ReadCoastlinesFile(CReader& reader, const std::vector<CRegion*>& regions)
{
    std::unique_ptr<CCoastlines> coastlines;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            break;
        // A stray "}" at the top level is taken here, so that reading goes on with the keys after
        // it.
        if (next == TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            continue;
        }
        if (!reader.NextMember())
            break;
        if (reader.GetKey() != TOKEN_strategic_resource_coastlines || !reader.IsValueBlock())
        {
            reader.SkipValue();
            continue;
        }
        auto read = std::make_unique<CCoastlines>();
        reader.ReadBlock(*read);
        read->ResolveRegions(regions);
        coastlines = std::move(read);
    }
    return coastlines;
}
