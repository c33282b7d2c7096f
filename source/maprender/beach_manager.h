#pragma once
// The beach manager: the wave pixels of every map quad, the water pixels
// along the shore on which surf is drawn. The quad mesh build hands them in
// while it classifies the coast, and the quad cache reader when it reads the
// quad records back.

#include <cstdint>
#include <vector>

// One wave pixel: the water pixel, its wave type (0 to 51) and the ends of
// its shore segment relative to the centre of the land pixel beside it.
struct CWavePixel
{
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Type = 0;
    float m_AX = 0.0f;
    float m_AY = 0.0f;
    float m_BX = 0.0f;
    float m_BY = 0.0f;

    bool operator==(const CWavePixel&) const = default;
};
static_assert(sizeof(CWavePixel) == 28, "wave pixels are stored as 28 bytes");

class CBeachManager
{
public:
    // A quad's wave list longer than this is logged.
    static constexpr int MAX_WAVE_PIXELS = 5000;

    explicit CBeachManager(int quadCount);

    // Appends a copy to the quad's list; a quad outside the grid is ignored.
    void AddWavePixel(int quad, const CWavePixel& wave);
    // Empties every quad's list (before the quad records are read back).
    void ClearWavePixels();
    // The quad's list; empty outside the grid.
    const std::vector<CWavePixel>& GetWavePixels(int quad) const;
    int GetQuadCount() const { return static_cast<int>(m_WavePixels.size()); }
    std::size_t GetLargestWaveList() const { return m_LargestWaveList; }

private:
    std::vector<std::vector<CWavePixel>> m_WavePixels;
    std::size_t m_LargestWaveList = 0;
};
