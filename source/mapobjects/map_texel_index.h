#pragma once
// Which texels of the whole-map textures (the fog of war and the water
// pictures, MAP_TEXTURE_SIZE square) read the pixels of each province: the
// water pictures read one map pixel a texel, the fog the four about the
// texel's point, blended by the point's fractions. Built once for a map, it
// lets a refresh rewrite only the texels of the provinces that changed.

#include <cstdint>
#include <span>
#include <vector>

class CMap;

class CMapTexelIndex
{
public:
    static constexpr int SIZE = 1024;

    // Where a texel of the fog reads the map: its two columns and two rows
    // and the weights between them.
    struct SFogPoint
    {
        int m_Left;
        int m_Right;
        int m_Top;
        int m_Bottom;
        float m_FractionX;
        float m_FractionY;
    };

    // The map's texels again when it is not the one indexed (or its size
    // or province count changed): then true.
    bool Follow(const CMap& map);
    bool IsFor(const CMap& map) const;

    SFogPoint GetFogPoint(int x, int y) const;
    // The fog's columns and rows: column texel x reads map columns
    // left[x] and right[x]; the rows likewise.
    const std::vector<int>& GetLeftColumns() const { return m_Left; }
    const std::vector<int>& GetRightColumns() const { return m_Right; }
    const std::vector<float>& GetColumnFractions() const { return m_FractionX; }
    const std::vector<int>& GetTopRows() const { return m_Top; }
    const std::vector<int>& GetBottomRows() const { return m_Bottom; }
    const std::vector<float>& GetRowFractions() const { return m_FractionY; }
    // The map column and row the water pictures read for texel x or y.
    int GetWaterColumn(int x) const { return m_WaterColumn[static_cast<std::size_t>(x)]; }
    int GetWaterRow(int y) const { return m_WaterRow[static_cast<std::size_t>(y)]; }

    // The texels (y * SIZE + x), ascending, whose reads touch the province.
    std::span<const std::uint32_t> GetFogTexels(int id) const { return Slice(m_FogOffsets, m_FogTexels, id); }
    std::span<const std::uint32_t> GetWaterTexels(int id) const { return Slice(m_WaterOffsets, m_WaterTexels, id); }

private:
    static std::span<const std::uint32_t> Slice(const std::vector<std::uint32_t>& offsets,
                                                const std::vector<std::uint32_t>& texels, int id);
    void BuildGeometry(const CMap& map);
    void BuildLists(const CMap& map);

    const CMap* m_pMap = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Provinces = 0;
    std::vector<int> m_Left;
    std::vector<int> m_Right;
    std::vector<float> m_FractionX;
    std::vector<int> m_Top;
    std::vector<int> m_Bottom;
    std::vector<float> m_FractionY;
    std::vector<int> m_WaterColumn;
    std::vector<int> m_WaterRow;
    // Province id p's texels are texels[offsets[p] .. offsets[p + 1]).
    std::vector<std::uint32_t> m_FogOffsets;
    std::vector<std::uint32_t> m_FogTexels;
    std::vector<std::uint32_t> m_WaterOffsets;
    std::vector<std::uint32_t> m_WaterTexels;
};
