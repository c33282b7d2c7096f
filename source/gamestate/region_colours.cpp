// Region and continent colours.

#include "gamestate/region_colours.h"

#include "map/continent.h"
#include "map/map.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"

// Reads a list of colours from a data file and deals it out to the map. ApplyRegionColours has the
// file read through ReadMember, which gathers the colours, and then passes them to
// AssignRegionColours.
bool CColourList::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_color)
    {
        reader.SkipValue();
        return true;
    }
    CColor colour;
    ReadColorBlock(reader, colour);
    m_Colours.push_back(colour);
    return true;
}

void AssignRegionColours(const std::vector<CColor>& colours, const std::vector<CRegion*>& regions,
                         const std::vector<CContinent*>& continents)
{
    // Also keeps the remainders below from dividing by zero.
    if (colours.empty())
        return;
    std::size_t cursor = 0;
    for (CRegion* region : regions)
    {
        if (region->GetSize() == 0)
            continue;
        region->SetColor(colours[cursor]);
        // With three colours, regions of sizes 4, 0, 2, 5 and 1 get colours 0, none, 1, 2 and 0.
        cursor = (cursor + 1) % colours.size();
    }
    cursor = 0;
    for (CContinent* continent : continents)
    {
        continent->SetColor(colours[cursor]);
        cursor = (cursor + 1) % colours.size();
    }
}

bool ApplyRegionColours(CMap& map)
{
    const std::string path = GetDataFilePath(DIRECTORY_INTERFACE, CColourList::FILE_NAME);
    CColourList list;
    // A failed read still counts if it gathered at least one colour. A file read well but without
    // colours returns true and changes nothing.
    if (!ReadPersistentFile(path, list) && list.GetColours().empty())
    {
        LOG(LOG_CATEGORY_ERROR) << "Region colours: \"" << path << "\" could not be read; the map keeps its colours."
                                << std::endl;
        return false;
    }
    AssignRegionColours(list.GetColours(), map.GetRegions(), map.GetContinents());
    return true;
}
