#pragma once
// The renderer's cache of the map (cache/map.bin): the river points of the
// rivers image and the corner codes with which the renderer cuts the corners
// of coasts and borders. Made by the renderer's world build; read when it is
// newer than every source file and its checksum (over the map's stamp and
// the content) matches, built and written otherwise.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CMap;

class COrvMapCache
{
public:
    // The 20 bytes every cache file begins with.
    static constexpr std::size_t HEADER_SIZE = 20;
    // Low four bits of a grid byte: the corner cut at the pixel.
    static constexpr std::uint8_t CODE_LOWER_RIGHT = 1;
    static constexpr std::uint8_t CODE_UPPER_LEFT = 2;
    static constexpr std::uint8_t CODE_LOWER_LEFT = 4;
    static constexpr std::uint8_t CODE_UPPER_RIGHT = 8;
    // The left neighbour holds code 8 or 1; the right neighbour code 2 or 4.
    static constexpr std::uint8_t LEFT_NEIGHBOUR_CUT = 0x10;
    static constexpr std::uint8_t RIGHT_NEIGHBOUR_CUT = 0x20;

    // Reads cache/map.bin when it is valid, else builds the grid and the
    // river points from the map (its province-id image, sea flags and rivers
    // image) and writes the file. Becomes the last cache made.
    explicit COrvMapCache(const CMap& map);
    ~COrvMapCache();
    COrvMapCache(const COrvMapCache&) = delete;
    COrvMapCache& operator=(const COrvMapCache&) = delete;

    // The cache made last, null when none is alive.
    static COrvMapCache* GetInstance();

    const CMap& GetMap() const { return m_Map; }
    // (width + 1) x (height + 1) bytes, row by row from y = 0.
    const std::vector<std::uint8_t>& GetGrid() const { return m_Grid; }
    std::uint8_t GetCode(int x, int y) const;
    int GetGridWidth() const { return m_GridWidth; }
    int GetGridHeight() const { return m_GridHeight; }
    // Every pixel of the rivers image whose value is 0, row by row.
    const std::vector<std::pair<std::int32_t, std::int32_t>>& GetRiverPoints() const { return m_RiverPoints; }
    // The renderer empties them once it has built the rivers.
    void ClearRiverPoints() { m_RiverPoints.clear(); }
    const std::string& GetPath() const { return m_Path; }
    // Whether the grid and the points came from the file.
    bool WasRead() const { return m_Read; }

    // The corner codes of a province-id image (width x height ids, top row
    // first) with the sea flag of each id.
    static std::vector<std::uint8_t> BuildCornerCodes(const std::uint16_t* ids, int width, int height,
                                                      const std::vector<std::uint8_t>& seaFlags);

private:
    bool IsValid() const;
    bool Read();
    void Build();
    void Write() const;

    const CMap& m_Map;
    std::vector<std::uint8_t> m_Grid;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_RiverPoints;
    int m_GridWidth = 0;
    int m_GridHeight = 0;
    std::string m_Path;
    bool m_Read = false;
};
