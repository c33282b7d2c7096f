#pragma once
// The coastlines: the sea regions that count as one sea connection for
// strategic resources. Two countries are connected by sea when sea provinces
// next to each of them lie in one such region.

#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRegion;

class CCoastlines : public CPersistent
{
public:
    CCoastlines();
    ~CCoastlines() override;

    // Each region name followed by one space, as bare tokens.
    void WriteMembers(CWriter& writer) const override;
    // Each token of the block is a region name, until "}" or the end of the input.
    void Read(CReader& reader) override;

    // The regions whose names are listed, in the order of the map's regions,
    // each at most once. Logs a warning when fewer were found than names.
    void ResolveRegions(const std::vector<CRegion*>& regions);

    // For each coastline region k, out[k] = 1 when one of the provinces lies
    // in it; other entries keep what the caller set. out grows to the region
    // count when it is shorter.
    void MarkTouchedRegions(const std::vector<int>& provinces, std::vector<std::uint8_t>& out) const;

    const std::string& GetKey() const { return m_Key; }
    const std::vector<std::string>& GetRegionNames() const { return m_RegionNames; }
    const std::vector<const CRegion*>& GetRegions() const { return m_Regions; }

private:
    std::string m_Key;
    std::vector<std::string> m_RegionNames;
    std::vector<const CRegion*> m_Regions;
};

// The coastlines file: each `strategic_resource_coastlines` block makes
// coastlines over the regions (a later block replaces an earlier one); other
// keys are skipped. Null when the file has no such block.
std::unique_ptr<CCoastlines> ReadCoastlinesFile(CReader& reader, const std::vector<CRegion*>& regions);
