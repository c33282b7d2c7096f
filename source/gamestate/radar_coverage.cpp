// The radar coverage of the intelligence update: per country with radar
// stations, the provinces that one of its stations covers.

#include "gamestate/radar_coverage.h"

#include "country/country.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// A station covers p when (dx² + dy²) x 16 < R², with R from this factor.
constexpr std::int64_t RADAR_RADIUS_FACTOR = 250000;
// The factor of 16 sits on the squared distance, so the effective reach is a quarter of R and the
// test needs no division or root.
constexpr std::int64_t RADAR_DISTANCE_SCALE = 16;
// The grid's cells hold about this many provinces each.
constexpr double PROVINCES_PER_CELL = 4.0;
constexpr int BITS_PER_WORD = 64;
// A world of fewer provinces than this is covered in one chunk, without
// waking the workers.
constexpr std::size_t PARALLEL_LEAST_PROVINCES = 2048;
// A range of up to 16 words, that is 1024 provinces, is not split further.
constexpr std::size_t TRANSPOSE_GRAIN_WORDS = 16;
} // namespace

// The divisions truncate one after another, so small inputs give 0. Level 3 with a range factor of
// 25000 gives 75, then 18750000, then 18750, then 18. A product below 4 after the first division
// gives radius 0, and negative results are raised to 0.
std::int64_t CRadarCoverage::GetRadius(std::int64_t stationLevel, std::int64_t rangeFactor)
{
    return std::max<std::int64_t>(RADAR_RADIUS_FACTOR * (stationLevel * rangeFactor / 1000) / 1000 / 1000, 0);
}

bool CRadarCoverage::Covers(const CProvinceTemplate& here, const CProvinceTemplate& there, std::int64_t radius,
                            std::int64_t mapWidth)
{
    return Covers(here.GetCentreX(), here.GetCentreY(), there.GetCentreX(), there.GetCentreY(), radius, mapWidth);
}

bool CRadarCoverage::Covers(std::int64_t hereX, std::int64_t hereY, std::int64_t thereX, std::int64_t thereY,
                            std::int64_t radius, std::int64_t mapWidth)
{
    // Only x wraps. On a width of 1000, centres at 990 and 10 are 980 apart directly and 20 apart
    // across the edge, so 20 is used.
    std::int64_t dx = std::abs(hereX - thereX);
    // A dx larger than the width is left as it is, because width - dx would be negative and would
    // win the minimum.
    if (mapWidth > 0 && dx <= mapWidth)
        dx = std::min(dx, mapWidth - dx);
    const std::int64_t dy = hereY - thereY;
    // The comparison is strict, so a radius of 0 covers nothing, not even the station's own
    // province. With radius 50, a distance of 12 is covered (2304 < 2500) and 13 is not (2704).
    return (dx * dx + dy * dy) * RADAR_DISTANCE_SCALE < radius * radius;
}

void CRadarCoverage::Build(const std::vector<CProvince*>& provinces, const std::vector<CCountry*>& countries,
                           std::int64_t rangeFactor, std::int64_t mapWidth, unsigned grain)
{
    m_RangeFactor = rangeFactor;
    m_MapWidth = mapWidth;
    m_RadarCountries.clear();
    // Slots number the radar countries densely in ascending country index, which is why visiting a
    // row's bits from low to high yields index order.
    m_SlotOfCountry.assign(countries.size(), -1);
    for (std::size_t index = 0; index < countries.size(); ++index)
        if (countries[index] != nullptr && !countries[index]->GetRadarProvinces().IsEmpty())
        {
            m_SlotOfCountry[index] = static_cast<int>(m_RadarCountries.size());
            m_RadarCountries.push_back(static_cast<int>(index));
        }
    const std::size_t words = (provinces.size() + BITS_PER_WORD - 1) / BITS_PER_WORD;
    // resize keeps the entries of earlier builds, which UpdateCountryCover may reuse. It has to
    // come before the pointers below are taken, since growing the vector can move its elements.
    m_Covers.resize(countries.size());
    m_Covered.clear();
    for (const int index : m_RadarCountries)
        m_Covered.push_back(&m_Covers[static_cast<std::size_t>(index)].m_Covered);
    m_ProvinceCount = provinces.size();
    m_SlotWords = (m_RadarCountries.size() + BITS_PER_WORD - 1) / BITS_PER_WORD;
    // The rows are zeroed on each build because TransposeWord only sets bits.
    m_Reaching.assign(m_ProvinceCount * m_SlotWords, 0);
    // By now the slots and rows are already reset, so queries after this return find no country.
    if (m_RadarCountries.empty())
        return;
    // The grid must be finished before the parallel pass, whose tasks all read it and its
    // generation.
    m_Grid.BuildIfChanged(provinces, mapWidth);
    // Each country writes only its own entry.
    const auto cover = [&](const tbb::blocked_range<unsigned>& range) {
        for (unsigned slot = range.begin(); slot != range.end(); ++slot)
        {
            const auto index = static_cast<std::size_t>(m_RadarCountries[slot]);
            UpdateCountryCover(*countries[index], m_Covers[index], words);
        }
    };
    const auto count = static_cast<unsigned>(m_RadarCountries.size());
    const bool small = provinces.size() < PARALLEL_LEAST_PROVINCES;
    // A grain equal to the count keeps the whole range in one chunk. blocked_range needs a
    // positive grain, hence the floor of 1; count itself is at least 1 here. The call returns only
    // when every country's set is complete, and the transposition below relies on that.
    tbb::parallel_for(tbb::blocked_range<unsigned>(0, count, small ? count : std::max(grain, 1u)), cover,
                      tbb::auto_partitioner());
    // Each word of provinces fills only its own provinces' rows.
    const auto transpose = [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t word = range.begin(); word != range.end(); ++word)
            TransposeWord(word);
    };
    const std::size_t wordGrain = small ? std::max<std::size_t>(words, 1) : TRANSPOSE_GRAIN_WORDS;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, words, wordGrain), transpose, tbb::auto_partitioner());
}

void CRadarCoverage::UpdateCountryCover(const CCountry& country, SCountryCover& cover, std::size_t words)
{
    std::vector<SStation> stations;
    // The raw level is stored, so even a change below one whole level makes the comparison fail
    // and the set is found again.
    for (const CProvince* station : country.GetRadarProvinces())
        stations.push_back({station, station->GetTemplate(), station->GetRadarLevel().GetRaw()});
    // The generation stands for the provinces, their centres and the map width. The station lists
    // are compared in order, so the same stations in another order also lead to a new search.
    if (cover.m_Found && cover.m_Generation == m_Grid.GetGeneration() && cover.m_RangeFactor == m_RangeFactor &&
        cover.m_Covered.size() == words && cover.m_Stations == stations)
        return;
    // The contents are replaced but the vector object stays in place, so the pointer to it in
    // m_Covered remains valid.
    cover.m_Covered.assign(words, 0);
    CoverFromStations(country, cover.m_Covered);
    cover.m_Found = true;
    cover.m_Generation = m_Grid.GetGeneration();
    cover.m_RangeFactor = m_RangeFactor;
    cover.m_Stations = std::move(stations);
}

void CRadarCoverage::TransposeWord(std::size_t word)
{
    // Each pass handles the lowest set bit and then clears it, so the cost follows the number of
    // covered provinces. Bit 5 of word 1 is province 69; for slot 70 it sets bit 6 in the second
    // word of that province's row.
    for (std::size_t slot = 0; slot < m_Covered.size(); ++slot)
        for (std::uint64_t bits = (*m_Covered[slot])[word]; bits != 0; bits &= bits - 1)
        {
            const std::size_t province = word * BITS_PER_WORD + static_cast<std::size_t>(__builtin_ctzll(bits));
            m_Reaching[province * m_SlotWords + slot / BITS_PER_WORD] |= std::uint64_t{1} << (slot % BITS_PER_WORD);
        }
}

bool CRadarCoverage::Reaches(int country, int province) const
{
    if (country < 0 || province < 0 || static_cast<std::size_t>(country) >= m_SlotOfCountry.size())
        return false;
    // A country without radar has slot -1 and reaches nothing.
    const int slot = m_SlotOfCountry[static_cast<std::size_t>(country)];
    if (slot < 0)
        return false;
    const std::vector<std::uint64_t>& covered = *m_Covered[static_cast<std::size_t>(slot)];
    const auto word = static_cast<std::size_t>(province / BITS_PER_WORD);
    // Ids past the last word give false, and so do the spare bits of the last word, which no
    // province ever sets.
    return word < covered.size() && ((covered[word] >> (province % BITS_PER_WORD)) & 1U) != 0;
}

// Provinces without a template take no part; a centre outside the map's
// width, or any centre on a map without a width, stays off the grid.
// The centres are the map's, fixed while it stays loaded.
void CRadarCoverage::CCentreGrid::BuildIfChanged(const std::vector<CProvince*>& provinces, std::int64_t mapWidth)
{
    const CMap* map = CMap::GetInstance();
    // Revision 0, also used when there is no map, never counts as unchanged, so the grid is then
    // rebuilt each time.
    const std::uint64_t centres = map != nullptr ? map->GetCentreRevision() : 0;
    if (centres != 0 && centres == m_BuiltCentres && mapWidth == m_MapWidth && provinces.data() == m_BuiltFor &&
        provinces.size() == m_BuiltCount)
        return;
    Build(provinces, mapWidth);
    // A new generation makes every country's stored set stale, because those sets were found on
    // the previous grid.
    ++m_Generation;
    m_BuiltFor = provinces.data();
    m_BuiltCount = provinces.size();
    m_BuiltCentres = centres;
}

void CRadarCoverage::CCentreGrid::Build(const std::vector<CProvince*>& provinces, std::int64_t mapWidth)
{
    m_MapWidth = mapWidth;
    m_OffGrid.clear();
    std::vector<SCentre> onGrid;
    std::int64_t minY = 0;
    std::int64_t maxY = 0;
    for (std::size_t id = 0; id < provinces.size(); ++id)
    {
        const CProvinceTemplate* definition = provinces[id] != nullptr ? provinces[id]->GetTemplate() : nullptr;
        if (definition == nullptr)
            continue;
        const SCentre centre{static_cast<int>(id), definition->GetCentreX(), definition->GetCentreY()};
        // A centre at exactly the map width is accepted, so x has width + 1 possible values; the
        // area and the column count below allow for that.
        if (mapWidth <= 0 || centre.m_X < 0 || centre.m_X > mapWidth)
        {
            m_OffGrid.push_back(centre);
            continue;
        }
        // The first centre sets both bounds, so the initial zeros do not stretch the grid.
        minY = onGrid.empty() ? centre.m_Y : std::min<std::int64_t>(minY, centre.m_Y);
        maxY = onGrid.empty() ? centre.m_Y : std::max<std::int64_t>(maxY, centre.m_Y);
        onGrid.push_back(centre);
    }
    m_MinY = minY;
    const double area = static_cast<double>(mapWidth + 1) * static_cast<double>(maxY - minY + 1);
    const double perProvince = onGrid.empty() ? 1.0 : area / static_cast<double>(onGrid.size());
    // With width 999, 500 rows of y and 2000 centres, each province has 250 units of area; four
    // make 1000, and the root truncates to a cell size of 31, giving 33 columns and 17 rows. The
    // minimum of 1 keeps later divisions valid.
    m_CellSize = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(perProvince * PROVINCES_PER_CELL)));
    m_Columns = onGrid.empty() ? 0 : static_cast<int>(mapWidth / m_CellSize + 1);
    m_Rows = onGrid.empty() ? 0 : static_cast<int>((maxY - minY) / m_CellSize + 1);
    const auto cells = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows);
    // A counting sort follows. Cell c owns m_Cells from m_CellStart[c] up to m_CellStart[c + 1],
    // and the extra last entry holds the total.
    m_CellStart.assign(cells + 1, 0);
    const auto cellOf = [&](const SCentre& centre) {
        return static_cast<std::size_t>(RowOf(centre.m_Y)) * static_cast<std::size_t>(m_Columns) +
               static_cast<std::size_t>(ColumnOf(centre.m_X));
    };
    // Counts go one place to the right, so the running sum turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5.
    for (const SCentre& centre : onGrid)
        ++m_CellStart[cellOf(centre) + 1];
    for (std::size_t cell = 0; cell < cells; ++cell)
        m_CellStart[cell + 1] += m_CellStart[cell];
    m_Cells.assign(onGrid.size(), SCentre{});
    std::vector<std::size_t> next(m_CellStart.begin(), m_CellStart.end() - 1);
    // onGrid is in id order and each cell fills from its start, which leaves the ids ascending
    // within a cell.
    for (const SCentre& centre : onGrid)
        m_Cells[next[cellOf(centre)]++] = centre;
}

int CRadarCoverage::CCentreGrid::ColumnOf(std::int64_t x) const
{
    // Clamping lets a search run past the grid's edges. It needs at least one column, so an empty
    // grid must not get here; ForEachNear returns before that.
    return static_cast<int>(std::clamp<std::int64_t>(x / m_CellSize, 0, m_Columns - 1));
}

int CRadarCoverage::CCentreGrid::RowOf(std::int64_t y) const
{
    return static_cast<int>(std::clamp<std::int64_t>((y - m_MinY) / m_CellSize, 0, m_Rows - 1));
}

template <class TVisit>
void CRadarCoverage::CCentreGrid::VisitCells(int fromColumn, int toColumn, int fromRow, int toRow,
                                             const TVisit& visit) const
{
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
        {
            const std::size_t cell =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) + static_cast<std::size_t>(column);
            for (std::size_t i = m_CellStart[cell]; i != m_CellStart[cell + 1]; ++i)
                visit(m_Cells[i]);
        }
}

template <class TVisit>
void CRadarCoverage::CCentreGrid::VisitSpan(std::int64_t fromX, std::int64_t toX, int fromRow, int toRow,
                                            const TVisit& visit) const
{
    if (fromX <= toX)
        VisitCells(ColumnOf(fromX), ColumnOf(toX), fromRow, toRow, visit);
}

// On the grid both centres lie within the map's width, so the distance the
// shorter way round is below the reach only for a centre in [x - reach,
// x + reach], or in the part of that span that wraps past either edge.
template <class TVisit>
void CRadarCoverage::CCentreGrid::ForEachNear(std::int64_t x, std::int64_t y, std::int64_t reach,
                                              const TVisit& visit) const
{
    for (const SCentre& centre : m_OffGrid)
        visit(centre);
    if (m_Columns == 0)
        return;
    // The span argument above holds only for x within the width, so a station outside it looks at
    // every cell.
    if (x < 0 || x > m_MapWidth)
    {
        VisitCells(0, m_Columns - 1, 0, m_Rows - 1, visit);
        return;
    }
    const std::int64_t maxY = m_MinY + std::int64_t{m_Rows} * m_CellSize - 1;
    // Without this check RowOf would clamp a far-off span to the border row and visit centres that
    // cannot match.
    if (y + reach < m_MinY || y - reach > maxY)
        return;
    const int fromRow = RowOf(y - reach);
    const int toRow = RowOf(y + reach);
    // The span then goes all the way round, so whole rows are visited once instead of overlapping
    // pieces.
    if (2 * reach >= m_MapWidth)
    {
        VisitCells(0, m_Columns - 1, fromRow, toRow, visit);
        return;
    }
    // With width 1000, x 30 and reach 100, this visits 0 to 130 and the wrapped part visits 930 to
    // 1000. At most one of the two wraps applies, as twice the reach is below the width here.
    VisitSpan(std::max<std::int64_t>(x - reach, 0), std::min(x + reach, m_MapWidth), fromRow, toRow, visit);
    if (x - reach < 0)
        VisitSpan(x - reach + m_MapWidth, m_MapWidth, fromRow, toRow, visit);
    if (x + reach > m_MapWidth)
        VisitSpan(0, x + reach - m_MapWidth, fromRow, toRow, visit);
}

// Adds the stations' areas to the set by OR, so overlaps and centres visited twice do no harm. The
// caller supplies a zeroed set with a bit for every province id, as the index is not checked here.
void CRadarCoverage::CoverFromStations(const CCountry& country, std::vector<std::uint64_t>& covered) const
{
    for (const CProvince* station : country.GetRadarProvinces())
    {
        const CProvinceTemplate* there = station->GetTemplate();
        if (there == nullptr)
            continue;
        // A station's level in whole levels of its radar building.
        const std::int64_t radius = GetRadius(station->GetRadarLevel().GetRaw() / 1000, m_RangeFactor);
        if (radius == 0)
            continue;
        // (dx² + dy²) x 16 < R² needs |dx| and |dy| below R / 4.
        const std::int64_t reach = radius / 4 + 1;
        const std::int64_t x = there->GetCentreX();
        const std::int64_t y = there->GetCentreY();
        // The grid only narrows the candidates; the exact test in Covers decides, including for
        // centres off the grid.
        m_Grid.ForEachNear(x, y, reach, [&](const SCentre& centre) {
            if (Covers(centre.m_X, centre.m_Y, x, y, radius, m_MapWidth))
                covered[static_cast<std::size_t>(centre.m_Id / BITS_PER_WORD)] |= std::uint64_t{1}
                                                                                   << (centre.m_Id % BITS_PER_WORD);
        });
    }
}
