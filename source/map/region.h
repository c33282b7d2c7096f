#pragma once
// Regions: named sets of provinces from the map's region file, for war goals,
// peace terms, script effects over a region and the computer opponent. The
// map keeps them in a CRegionTable, in file order and by name.

#include "core/array.h"
#include "core/color.h"
#include "persistence/hash_table.h"
#include "persistence/persistent.h"

#include <string>
#include <string_view>
#include <vector>

class CRegion : public CPersistent, public CArray<int>
{
public:
    // provinceLimit: the map's max_provinces; ids from 1 to provinceLimit - 1
    // are provinces, others are logged and dropped when read.
    CRegion(std::string key, int provinceLimit);
    ~CRegion() override;

    // The block: the keywords `peace` and `ai_prio`, and province ids, until
    // "}" or the end of the input. A duplicate id stays.
    void Read(CReader& reader) override;

    // The localised text of the key; when the key has no text and the region
    // holds provinces, "REGION_NAME" with NAME set to its first province's name.
    virtual std::string GetName() const;

    const std::string& GetKey() const { return m_Key; }
    bool UseForPeace() const { return m_UseForPeace; }
    bool IsAiPriority() const { return m_AiPriority; }
    const CArray<int>& GetProvinceIter() const { return *this; }
    const CColor& GetColor() const { return m_Color; }
    // Handed out by the game state's set-up from the interface's colour list.
    void SetColor(const CColor& color) { m_Color = color; }

private:
    std::string m_Key;
    std::string m_Name;
    CColor m_Color;
    bool m_UseForPeace = false;
    bool m_AiPriority = false;
    int m_ProvinceLimit;
};

// Regions are found by their key.
struct CRegionKey
{
    static const std::string& Get(const CRegion& region) { return region.GetKey(); }
};

// The regions of the map, owned, in file order, with a table of 511 buckets
// by key.
class CRegionTable
{
public:
    CRegionTable();
    CRegionTable(const CRegionTable&) = delete;
    CRegionTable& operator=(const CRegionTable&) = delete;
    ~CRegionTable();

    // Each top-level key of the region file makes one region that reads its
    // block; appended and entered in the table. Members without a block are
    // logged and skipped.
    void Read(CReader& reader, int maxProvinces);
    void Clear();

    // The region of that key (the last one read when two share it); null when none.
    CRegion* FindRegionByName(std::string_view name) const;
    const std::vector<CRegion*>& GetRegions() const { return m_Regions; }
    int GetCount() const { return static_cast<int>(m_Regions.size()); }

    // For each province id below provinceCount, the regions that list it, in
    // file order, once per listing. The map hands these to its provinces.
    std::vector<std::vector<CRegion*>> GetProvinceRegions(int provinceCount) const;

private:
    std::vector<CRegion*> m_Regions;
    CHashTable<CRegion, CRegionKey> m_Table;
};
