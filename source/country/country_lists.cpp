// A country's derived lists in its saved block: every list as the running
// game built it, so that a game loaded within a day reads what the running
// one reads until the next day rebuilds them.

#include "country/country_lists.h"

#include "country/country.h"
#include "country/country_database.h"
#include "country/value_lists.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{
// Must equal the number of entries in Points, since the reader uses it as the bound when it stores
// the figures.
constexpr std::size_t POINT_COUNT = 5;

std::vector<int> Indices(const std::vector<CCountryTag>& tags)
{
    std::vector<int> indices;
    indices.reserve(tags.size());
    for (const CCountryTag& tag : tags)
        indices.push_back(tag.GetIndex());
    return indices;
}

// The list must hold no null, as each province is read without a check.
std::vector<int> Ids(const std::vector<CProvince*>& provinces)
{
    std::vector<int> ids;
    ids.reserve(provinces.size());
    for (const CProvince* province : provinces)
        ids.push_back(province->GetProvinceID());
    return ids;
}

// The five victory-point figures in their saved order.
template <class TLists>
auto Points(TLists& lists)
{
    // Pointers rather than values, so the writer reads and the reader stores through the same list
    // and the two cannot differ in order. A change of this order would put the figures of existing
    // saved games in the wrong fields.
    return std::array{&lists.m_OwnedPoints, &lists.m_OwnedCorePoints, &lists.m_ControlledCorePoints,
                      &lists.m_ControlledICShare, &lists.m_OccupiedCoreShare};
}

// A zero is left out because the reader starts from fresh lists, where the count is already 0.
void WriteCount(CWriter& writer, int key, int count)
{
    if (count == 0)
        return;
    writer.WriteInt(key, count);
    writer.WriteNewline();
}

// Leaves out zero for the same reason as WriteCount.
void WriteNonZero(CWriter& writer, int key, CFixedPoint value)
{
    if (value == CFixedPoint())
        return;
    writer.WriteFixedPoint(value, key);
    writer.WriteNewline();
}

// Holds references to the caller's lists and levels, so it must not outlive them;
// WriteCountryLists makes it for a single call.
class CListsWriter : public CPersistent
{
public:
    CListsWriter(const SCountryLists& lists, const std::vector<int>& levels) : m_Lists(lists), m_Levels(levels) {}

    void WriteMembers(CWriter& writer) const override
    {
        const SCountryLists& lists = m_Lists;
        WriteIntVector(writer, TOKEN_neighbour, Indices(lists.m_Neighbours));
        // Only a neighbour's share can be above 0: the shares go in the order
        // of the neighbours.
        std::vector<CFixedPoint> shares;
        // With neighbours 4 and 9 and shares of 0.300 and 0.700 at those indices, the saved list
        // is 0.300, 0.700. A neighbour beyond the end of the shares gets a zero instead of being
        // skipped, because Finish expects as many shares as neighbours.
        for (const CCountryTag& neighbour : lists.m_Neighbours)
        {
            const auto index = static_cast<std::size_t>(neighbour.GetIndex());
            shares.push_back(index < lists.m_BorderShares.size() ? lists.m_BorderShares[index] : CFixedPoint());
        }
        WriteFixedPointVector(TOKEN_border_shares, shares, writer);
        WriteIntVector(writer, TOKEN_controller_neighbours, Indices(lists.m_ControllerNeighbours));
        // The ally count, like the vassal count, is not written; Finish takes it from the length
        // of the list.
        WriteIntVector(writer, TOKEN_ally, Indices(lists.m_Allies));
        WriteIntVector(writer, TOKEN_war_partners, Indices(lists.m_WarPartners));
        WriteIntVector(writer, TOKEN_friends, Indices(lists.m_Friends));
        WriteIntVector(writer, TOKEN_strong_allies_at_war, Indices(lists.m_StrongAlliesAtWar));
        WriteIntVector(writer, TOKEN_guarantors, Indices(lists.m_Guarantors));
        WriteIntVector(writer, TOKEN_vassal, Indices(lists.m_Vassals));
        WriteIntVector(writer, TOKEN_spying_on_us, Indices(lists.m_SpyingOnUs));
        WriteIntVector(writer, TOKEN_air_bases, Ids(lists.m_AirBases));
        WriteIntVector(writer, TOKEN_naval_bases, Ids(lists.m_NavalBases));
        WriteIntVector(writer, TOKEN_underground_provinces, Ids(lists.m_UndergroundProvinces));
        WriteCount(writer, TOKEN_naval_base_count, lists.m_NavalBaseCount);
        WriteCount(writer, TOKEN_port, lists.m_PortCount);
        WriteCount(writer, TOKEN_revolt, lists.m_RevoltCount);
        // Either the whole array goes out or nothing, because the reader tells the counts apart by
        // position alone.
        if (std::any_of(lists.m_Battles.begin(), lists.m_Battles.end(), [](int count) { return count != 0; }))
            WriteIntVector(writer, TOKEN_battle, std::vector<int>(lists.m_Battles.begin(), lists.m_Battles.end()));
        std::vector<CFixedPoint> points;
        for (const CFixedPoint* point : Points(lists))
            points.push_back(*point);
        // One figure above or below zero is enough to write all five, as their places carry their
        // meaning.
        if (std::any_of(points.begin(), points.end(), [](CFixedPoint point) { return point != CFixedPoint(); }))
            WriteFixedPointVector(TOKEN_points, points, writer);
        // Of the goods pool only supplies and fuel are saved; the reader sets just these two.
        WriteNonZero(writer, TOKEN_supplies, lists.m_DailyNeed.Get(GOODS_SUPPLIES));
        WriteNonZero(writer, TOKEN_fuel, lists.m_DailyNeed.Get(GOODS_FUEL));
        if (std::any_of(m_Levels.begin(), m_Levels.end(), [](int level) { return level != 0; }))
            WriteIntVector(writer, TOKEN_core_building_levels, m_Levels);
    }

private:
    const SCountryLists& m_Lists;
    const std::vector<int>& m_Levels;
};

// Works in two steps. ReadMember stores most members directly but sets the border shares and
// building levels aside; Finish places them once the neighbours are known. Finish must therefore
// run after the block is read.
class CListsReader : public CPersistent
{
public:
    CListsReader(SCountryLists& lists, std::vector<int>& levels) : m_Lists(lists), m_Levels(levels) {}

    // Returns false for a token that is not one of the block's members, without reading anything
    // for it.
    bool ReadMember(CReader& reader, int token) override
    {
        SCountryLists& lists = m_Lists;
        switch (token)
        {
        case TOKEN_neighbour: ReadTags(reader, lists.m_Neighbours); return true;
        case TOKEN_border_shares: ReadFixedPointList(reader, m_Shares); return true;
        case TOKEN_controller_neighbours: ReadTags(reader, lists.m_ControllerNeighbours); return true;
        case TOKEN_ally: ReadTags(reader, lists.m_Allies); return true;
        case TOKEN_war_partners: ReadTags(reader, lists.m_WarPartners); return true;
        case TOKEN_friends: ReadTags(reader, lists.m_Friends); return true;
        case TOKEN_strong_allies_at_war: ReadTags(reader, lists.m_StrongAlliesAtWar); return true;
        case TOKEN_guarantors: ReadTags(reader, lists.m_Guarantors); return true;
        case TOKEN_vassal: ReadTags(reader, lists.m_Vassals); return true;
        case TOKEN_spying_on_us: ReadTags(reader, lists.m_SpyingOnUs); return true;
        case TOKEN_air_bases: ReadProvinces(reader, lists.m_AirBases); return true;
        case TOKEN_naval_bases: ReadProvinces(reader, lists.m_NavalBases); return true;
        case TOKEN_underground_provinces: ReadProvinces(reader, lists.m_UndergroundProvinces); return true;
        case TOKEN_naval_base_count: ReadCount(reader, lists.m_NavalBaseCount); return true;
        case TOKEN_port: ReadCount(reader, lists.m_PortCount); return true;
        case TOKEN_revolt: ReadCount(reader, lists.m_RevoltCount); return true;
        case TOKEN_battle:
        {
            std::vector<int> counts;
            ReadIntVector(reader, counts);
            // Too many counts are reported and the surplus is dropped. Too few are accepted: with
            // two saved, the first two slots are filled and the rest keep their 0.
            if (counts.size() > lists.m_Battles.size())
                reader.ReportMalformed();
            std::copy_n(counts.begin(), std::min(counts.size(), lists.m_Battles.size()), lists.m_Battles.begin());
            return true;
        }
        case TOKEN_points:
        {
            std::vector<CFixedPoint> points;
            ReadFixedPointList(reader, points);
            // Handled like the battle counts: figures past the fifth are reported and ignored,
            // missing ones stay zero.
            if (points.size() > POINT_COUNT)
                reader.ReportMalformed();
            const auto targets = Points(lists);
            for (std::size_t i = 0; i < points.size() && i < POINT_COUNT; ++i)
                *targets[i] = points[i];
            return true;
        }
        case TOKEN_supplies: lists.m_DailyNeed.Set(GOODS_SUPPLIES, reader.ReadFixedPoint()); return true;
        case TOKEN_fuel: lists.m_DailyNeed.Set(GOODS_FUEL, reader.ReadFixedPoint()); return true;
        case TOKEN_core_building_levels: ReadIntVector(reader, m_ReadLevels); return true;
        default: return false;
        }
    }

    // The shares by country index and the levels by building type, once the
    // whole block is read; false when they do not fit.
    bool Finish(std::size_t countryCount, std::size_t buildingCount)
    {
        // Having no shares at all is accepted even with neighbours present; each share is then
        // zero.
        bool fits = m_Shares.empty() || m_Shares.size() == m_Lists.m_Neighbours.size();
        // Sized for the number of countries whatever was read, so that lookups by country index
        // find an entry even after malformed input.
        m_Lists.m_BorderShares.assign(countryCount, CFixedPoint());
        for (std::size_t i = 0; i < m_Shares.size() && i < m_Lists.m_Neighbours.size(); ++i)
        {
            // Turns the position in the neighbour list back into a country index: the second share
            // goes to the country of the second neighbour.
            const auto index = static_cast<std::size_t>(m_Lists.m_Neighbours[i].GetIndex());
            if (index < countryCount)
                m_Lists.m_BorderShares[index] = m_Shares[i];
            else
                fits = false;
        }
        m_Lists.m_AllyCount = static_cast<int>(m_Lists.m_Allies.size());
        m_Lists.m_VassalCount = static_cast<int>(m_Lists.m_Vassals.size());
        // Only a surplus of levels is a misfit. For five building types, saved levels of 2, 0, 1
        // become 2, 0, 1, 0, 0.
        fits = fits && m_ReadLevels.size() <= buildingCount;
        m_Levels.assign(buildingCount, 0);
        std::copy_n(m_ReadLevels.begin(), std::min(m_ReadLevels.size(), buildingCount), m_Levels.begin());
        return fits;
    }

private:
    // Appends to the list, so it counts on ReadCountryLists having emptied it. An index of 0 or
    // below, or one without a country, is reported and dropped while the others are kept. A
    // neighbour dropped this way also leaves the list shorter than its saved shares, which Finish
    // then answers with false.
    static void ReadTags(CReader& reader, std::vector<CCountryTag>& tags)
    {
        std::vector<int> indices;
        ReadIntVector(reader, indices);
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        for (const int index : indices)
        {
            const CCountry* country = index > 0 ? countries.GetCountryByIndex(index) : nullptr;
            if (country != nullptr)
                tags.push_back(country->GetTag());
            else
                reader.ReportMalformed();
        }
    }

    // Follows the same rule as ReadTags, so the list never holds a null. Without a map no id can
    // be resolved, and each one is reported.
    static void ReadProvinces(CReader& reader, std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        ReadIntVector(reader, ids);
        CMap* map = CMap::GetInstance();
        for (const int id : ids)
        {
            CProvince* province = id > 0 && map != nullptr ? map->GetProvince(id) : nullptr;
            if (province != nullptr)
                provinces.push_back(province);
            else
                reader.ReportMalformed();
        }
    }

    // A negative count is reported and stored as 0, so later code can rely on counts not being
    // negative.
    static void ReadCount(CReader& reader, int& count)
    {
        if (reader.ReadInt(count) && count < 0)
        {
            count = 0;
            reader.ReportMalformed();
        }
    }

    SCountryLists& m_Lists;
    std::vector<int>& m_Levels;
    // The shares in the order of the neighbours, kept until Finish spreads them by country index.
    std::vector<CFixedPoint> m_Shares;
    // The levels at whatever length was saved; the caller's vector is replaced only in Finish.
    std::vector<int> m_ReadLevels;
};
} // namespace

void WriteCountryLists(CWriter& writer, int key, const SCountryLists& lists,
                       const std::vector<int>& coreBuildingLevels)
{
    // The temporary writer lives until the call returns, which is as long as its references are
    // needed.
    writer.WriteObjectMember(key, CListsWriter(lists, coreBuildingLevels));
}

void ReadCountryLists(CReader& reader, SCountryLists& lists, std::vector<int>& coreBuildingLevels,
                      std::size_t countryCount, std::size_t buildingCount)
{
    // Clearing first matters twice: the list readers append, and members left out of the saved
    // block stand for zero or empty.
    lists = SCountryLists{};
    CListsReader block(lists, coreBuildingLevels);
    reader.ReadBlock(block);
    // Finish runs even when the block itself was malformed, since it also sizes the shares and the
    // levels.
    if (!block.Finish(countryCount, buildingCount))
        reader.ReportMalformed();
}
