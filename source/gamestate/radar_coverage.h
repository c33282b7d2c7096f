#pragma once
// Which provinces the radar stations of each country reach, worked out once
// per intelligence update: a grid of the provinces' map centres answers each
// station's radius (the map's horizontal wrap respected), and one parallel
// pass per country fills that country's own set, so that the province pass
// asks only the countries whose radar reaches the province. A country whose
// stations, their levels, the range and the grid are those of the last
// build keeps the set it had.

#include <cstddef>
#include <cstdint>
#include <vector>

class CCountry;
class CProvince;
class CProvinceTemplate;

class CRadarCoverage
{
public:
    // A station's reach: the radius in whole map units of a station whose
    // radar building has the given whole level, and whether it covers a
    // province, the horizontal distance taken the shorter way round a map of
    // the width (no wrap when the width is 0).
    static std::int64_t GetRadius(std::int64_t stationLevel, std::int64_t rangeFactor);
    static bool Covers(const CProvinceTemplate& here, const CProvinceTemplate& there, std::int64_t radius,
                       std::int64_t mapWidth);
    static bool Covers(std::int64_t hereX, std::int64_t hereY, std::int64_t thereX, std::int64_t thereY,
                       std::int64_t radius, std::int64_t mapWidth);

    // Provinces by id, countries by index; every country with radar
    // stations gets the set of provinces that one of them covers.
    void Build(const std::vector<CProvince*>& provinces, const std::vector<CCountry*>& countries,
               std::int64_t rangeFactor, std::int64_t mapWidth, unsigned grain);
    // The countries with radar stations, in index order.
    const std::vector<int>& GetRadarCountries() const { return m_RadarCountries; }
    bool Reaches(int country, int province) const;
    // Calls visit(country) for every country whose radar reaches the
    // province, in index order.
    template <class TVisit>
    void ForEachCountryReaching(int province, const TVisit& visit) const
    {
        if (province < 0 || static_cast<std::size_t>(province) >= m_ProvinceCount)
            return;
        const std::size_t row = static_cast<std::size_t>(province) * m_SlotWords;
        for (std::size_t word = 0; word < m_SlotWords; ++word)
            for (std::uint64_t bits = m_Reaching[row + word]; bits != 0; bits &= bits - 1)
                visit(m_RadarCountries[word * SLOT_WORD_BITS + static_cast<std::size_t>(__builtin_ctzll(bits))]);
    }

private:
    static constexpr std::size_t SLOT_WORD_BITS = 64;

    // A province's id and map centre.
    struct SCentre
    {
        int m_Id = 0;
        int m_X = 0;
        int m_Y = 0;
    };

    // The province centres in square cells, each cell's ids in ascending
    // order; the centres are kept with the ids.
    class CCentreGrid
    {
    public:
        void Build(const std::vector<CProvince*>& provinces, std::int64_t mapWidth);
        // Builds unless the provinces, the width and the map's centres are
        // those of the last build.
        void BuildIfChanged(const std::vector<CProvince*>& provinces, std::int64_t mapWidth);
        // Counts the builds: the sets found on one grid stay valid while it does.
        std::uint64_t GetGeneration() const { return m_Generation; }
        // Calls visit(centre) for every province whose centre may lie within
        // reach (horizontally across the wrap) of (x, y): a superset of those
        // that do; the caller tests each. Provinces off the grid are always visited.
        template <class TVisit>
        void ForEachNear(std::int64_t x, std::int64_t y, std::int64_t reach, const TVisit& visit) const;

    private:
        template <class TVisit>
        void VisitCells(int fromColumn, int toColumn, int fromRow, int toRow, const TVisit& visit) const;
        template <class TVisit>
        void VisitSpan(std::int64_t fromX, std::int64_t toX, int fromRow, int toRow, const TVisit& visit) const;
        int ColumnOf(std::int64_t x) const;
        int RowOf(std::int64_t y) const;

        std::int64_t m_MapWidth = 0;
        std::uint64_t m_Generation = 0;
        const CProvince* const* m_BuiltFor = nullptr;
        std::size_t m_BuiltCount = 0;
        std::uint64_t m_BuiltCentres = 0;
        std::int64_t m_CellSize = 1;
        std::int64_t m_MinY = 0;
        int m_Columns = 0;
        int m_Rows = 0;
        std::vector<std::size_t> m_CellStart;
        std::vector<SCentre> m_Cells;
        std::vector<SCentre> m_OffGrid;
    };

    // A station as its cover depends on it.
    struct SStation
    {
        const CProvince* m_Province = nullptr;
        const CProvinceTemplate* m_Template = nullptr;
        std::int64_t m_Level = 0;
        bool operator==(const SStation&) const = default;
    };
    // A country's set and the stations and range it was found for.
    struct SCountryCover
    {
        bool m_Found = false;
        std::uint64_t m_Generation = 0;
        std::int64_t m_RangeFactor = 0;
        std::vector<SStation> m_Stations;
        std::vector<std::uint64_t> m_Covered;
    };

    // Finds the country's set again unless its stations and the range are
    // those it was found for; writes only the country's entry.
    void UpdateCountryCover(const CCountry& country, SCountryCover& cover, std::size_t words);
    void CoverFromStations(const CCountry& country, std::vector<std::uint64_t>& covered) const;
    // The 64 provinces of the word of the country sets, turned to their rows.
    void TransposeWord(std::size_t word);

    std::int64_t m_RangeFactor = 0;
    std::int64_t m_MapWidth = 0;
    CCentreGrid m_Grid;
    std::vector<int> m_RadarCountries;
    // Per country index, its slot in m_Covered, -1 without radar.
    std::vector<int> m_SlotOfCountry;
    // Per country index.
    std::vector<SCountryCover> m_Covers;
    // Per slot, the set of the country in it.
    std::vector<const std::vector<std::uint64_t>*> m_Covered;
    // Per province, a row of m_SlotWords words: bit s set when the country
    // in slot s reaches the province.
    std::size_t m_ProvinceCount = 0;
    std::size_t m_SlotWords = 0;
    std::vector<std::uint64_t> m_Reaching;
};
