// The map texel index: the whole-map textures' texels of each province.

#include "mapobjects/map_texel_index.h"

#include "map/map.h"

#include <algorithm>
#include <array>

namespace
{
// Map pixels per texel: a map 2560 pixels wide gives 2.5.
float MapScale(int pixels) { return static_cast<float>(pixels / static_cast<double>(CMapTexelIndex::SIZE)); }

// Truncates towards zero: texel 3 at scale 2.5 is 7.5 and reads pixel 7.
int ScaledPixel(int texel, float scale) { return static_cast<int>(static_cast<float>(texel * static_cast<double>(scale))); }

// Counting sort of (province, texel) pairs into per-province runs; the pairs
// come in texel order, so each run is ascending.
void FillRuns(const std::vector<std::pair<int, std::uint32_t>>& pairs, int provinces,
              std::vector<std::uint32_t>& offsets, std::vector<std::uint32_t>& texels)
{
    // Counts go one place above their id, so the running sum turns them into start positions. With
    // 4 provinces and pairs for ids 1, 3, 1 the counts are 0 0 2 0 1 0 and the sums 0 0 2 2 3 3:
    // id 1 owns [0, 2) and id 3 owns [2, 3).
    offsets.assign(static_cast<std::size_t>(provinces) + 2, 0);
    for (const auto& [id, texel] : pairs)
        ++offsets[static_cast<std::size_t>(id) + 1];
    for (std::size_t i = 1; i < offsets.size(); ++i)
        offsets[i] += offsets[i - 1];
    texels.resize(pairs.size());
    // A separate copy serves as the write cursors, since offsets must keep the run starts for
    // Slice.
    std::vector<std::uint32_t> next(offsets.begin(), offsets.end() - 1);
    for (const auto& [id, texel] : pairs)
        texels[next[static_cast<std::size_t>(id)]++] = texel;
}
} // namespace

// The map is recognised by address, size and province count; its pixels are not compared.
bool CMapTexelIndex::IsFor(const CMap& map) const
{
    return m_pMap == &map && m_Width == map.GetWidth() && m_Height == map.GetHeight() &&
           m_Provinces == map.GetMaxProvinces();
}

bool CMapTexelIndex::Follow(const CMap& map)
{
    if (IsFor(map))
        return false;
    // The order matters: BuildLists checks ids against m_Provinces and reads the column and row
    // tables that BuildGeometry fills.
    m_pMap = &map;
    m_Width = map.GetWidth();
    m_Height = map.GetHeight();
    m_Provinces = map.GetMaxProvinces();
    BuildGeometry(map);
    BuildLists(map);
    return true;
}

void CMapTexelIndex::BuildGeometry(const CMap& map)
{
    // At least 1, so that the clamp's upper bound limit - 1 never falls below 0.
    const int w = std::max(map.GetWidth(), 1);
    const int h = std::max(map.GetHeight(), 1);
    const float sx = MapScale(map.GetWidth());
    const float sy = MapScale(map.GetHeight());
    const auto axis = [](float scale, int limit, std::vector<int>& low, std::vector<int>& high,
                         std::vector<float>& fractions) {
        low.resize(SIZE);
        high.resize(SIZE);
        fractions.resize(SIZE);
        for (int t = 0; t < SIZE; ++t)
        {
            // At scale 2.5 texel 1 lies at 2.5: fraction 0.5, low 3, high 4. On a map 512 wide
            // texel 1023 lies at 511.5, and the clamp brings both low and high back to 511.
            const auto f = static_cast<float>(t * static_cast<double>(scale));
            fractions[t] = f - static_cast<float>(static_cast<int>(f));
            low[t] = std::clamp(static_cast<int>(f + 0.5), 0, limit - 1);
            high[t] = std::clamp(static_cast<int>(f + 1.5), 0, limit - 1);
        }
    };
    axis(sx, w, m_Left, m_Right, m_FractionX);
    axis(sy, h, m_Top, m_Bottom, m_FractionY);
    m_WaterColumn.resize(SIZE);
    m_WaterRow.resize(SIZE);
    for (int t = 0; t < SIZE; ++t)
    {
        // The water tables truncate where the fog tables round, so the two can read different
        // pixels for the same texel.
        m_WaterColumn[t] = ScaledPixel(t, sx);
        m_WaterRow[t] = ScaledPixel(t, sy);
    }
}

void CMapTexelIndex::BuildLists(const CMap& map)
{
    // Id 0 and ids outside the province range get no texels; this check also keeps FillRuns within
    // its offsets.
    const auto valid = [this](int id) { return id > 0 && id < m_Provinces; };
    std::vector<std::pair<int, std::uint32_t>> fog;
    std::vector<std::pair<int, std::uint32_t>> water;
    fog.reserve(static_cast<std::size_t>(SIZE) * SIZE);
    water.reserve(static_cast<std::size_t>(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            const auto texel = static_cast<std::uint32_t>(y * SIZE + x);
            const int waterId = map.GetProvinceAtPixel(m_WaterColumn[x], m_WaterRow[y]);
            if (valid(waterId))
                water.emplace_back(waterId, texel);
            std::array<int, 4> ids = {map.GetProvinceAtPixel(m_Left[x], m_Top[y]),
                                      map.GetProvinceAtPixel(m_Right[x], m_Top[y]),
                                      map.GetProvinceAtPixel(m_Left[x], m_Bottom[y]),
                                      map.GetProvinceAtPixel(m_Right[x], m_Bottom[y])};
            // Sorting puts equal ids side by side so that a province is listed once per texel: 7,
            // 3, 7, 0 becomes 0, 3, 7, 7 and adds the texel to 3 and to 7.
            std::sort(ids.begin(), ids.end());
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (valid(ids[i]) && (i == 0 || ids[i] != ids[i - 1]))
                    fog.emplace_back(ids[i], texel);
        }
    FillRuns(fog, m_Provinces, m_FogOffsets, m_FogTexels);
    FillRuns(water, m_Provinces, m_WaterOffsets, m_WaterTexels);
}

CMapTexelIndex::SFogPoint CMapTexelIndex::GetFogPoint(int x, int y) const
{
    // Both indices must lie in 0 to SIZE - 1, and Follow must have filled the tables first.
    return {m_Left[x], m_Right[x], m_Top[y], m_Bottom[y], m_FractionX[x], m_FractionY[y]};
}

std::span<const std::uint32_t> CMapTexelIndex::Slice(const std::vector<std::uint32_t>& offsets,
                                                     const std::vector<std::uint32_t>& texels, int id)
{
    // Before the first Follow the offsets are empty, so this test also gives an empty span then. A
    // returned span points into the index's own vectors and must not be kept across a rebuild.
    if (id < 0 || static_cast<std::size_t>(id) + 1 >= offsets.size())
        return {};
    return {texels.data() + offsets[static_cast<std::size_t>(id)],
            texels.data() + offsets[static_cast<std::size_t>(id) + 1]};
}
