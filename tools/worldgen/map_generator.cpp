// Generation of a sample world's map. Every step draws from one generator
// seeded from the world's seed, or hashes pixel coordinates with a seed drawn
// from it, and visits pixels and provinces in a fixed order, so that the same
// seed and size always give the same map.

#include "worldgen/map_generator.h"

#include "worldgen/map_surf_writer.h"

#include "maths/mersenne_twister.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct SParameters
{
    int m_Width;
    int m_Height;
    int m_NoiseShift;    // log2 of the coarsest noise cell; the width is a multiple of it
    int m_NoiseOctaves;
    double m_LandShare;
    int m_LandProvinces;  // aimed at; splitting and merging move the count a little
    int m_SeaProvinces;
    int m_MinIsland;      // smaller land masses sink
    int m_MinLake;        // smaller waters fill up
    int m_Continents;
    int m_LandRegionSize;
    int m_SeaRegionSize;
    int m_StraitReach;    // widest strait in pixels
    int m_Straits;
    int m_RiverCrossings;
    int m_Impassable;
    int m_PressureZones;
    double m_RiverDrainage;  // land cells that drain through a river pixel
    // The width in pixels of the sea channels cut from north to south at the
    // seam and at a third of the width, which part an island from the
    // mainland; 0 for none.
    int m_Channel;
};

SParameters GetParameters(EWorldSize size)
{
    switch (size)
    {
    case EWorldSize::TINY:
        return {128, 64, 5, 4, 0.40, 8, 4, 16, 24, 2, 3, 2, 24, 2, 2, 0, 1, 0.4, 0};
    case EWorldSize::ISLANDS:
        return {128, 64, 5, 4, 0.45, 10, 6, 120, 24, 2, 3, 2, 24, 0, 2, 0, 1, 0.4, 10};
    case EWorldSize::LARGE:
        return {4096, 2048, 10, 8, 0.35, 11000, 2900, 16, 40, 7, 10, 8, 14, 60, 100, 10, 20, 1.2, 0};
    case EWorldSize::DEFAULT:
    default:
        return {1024, 512, 8, 6, 0.36, 260, 120, 24, 60, 5, 8, 6, 14, 8, 12, 2, 6, 1.2, 0};
    }
}

class CMapRandom
{
public:
    explicit CMapRandom(std::uint32_t seed) { m_Twister.Seed(static_cast<std::int32_t>(seed)); }
    std::uint32_t Next() { return static_cast<std::uint32_t>(m_Twister.Next()); }
    // 0 to count - 1; 0 for an empty range.
    int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }

private:
    CMersenneTwister m_Twister;
};

// ---------------------------------------------------------------- noise

std::uint32_t NoiseHash(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(std::uint32_t seed, std::uint32_t ix, std::uint32_t iy)
{
    return static_cast<float>(NoiseHash(seed ^ NoiseHash(ix * 0x9E3779B1u + NoiseHash(iy + 0x632BE5ABu))) >> 8) * (1.0f / 16777216.0f);
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise summed over octaves, from square cells of 2^shift pixels down,
// each octave half the cell and half the weight of the one before; 0 to 1.
// The lattice repeats every image width east-west, so the world wraps without
// a seam; its values are hashed once per octave into tables.
class CFractalNoise
{
public:
    CFractalNoise(std::uint32_t seed, int shift, int octaves, int width, int height)
    {
        float weight = 1.0f;
        for (int octave = 0; octave < octaves && shift - octave >= 0; ++octave)
        {
            SOctave layer;
            layer.m_Shift = shift - octave;
            layer.m_Across = width >> layer.m_Shift;
            layer.m_Rows = ((height - 1) >> layer.m_Shift) + 2;
            layer.m_Weight = weight;
            layer.m_Values.resize(static_cast<std::size_t>(layer.m_Across) * static_cast<std::size_t>(layer.m_Rows));
            const std::uint32_t octaveSeed = seed + static_cast<std::uint32_t>(octave) * 0x51ED27u;
            for (int iy = 0; iy < layer.m_Rows; ++iy)
                for (int ix = 0; ix < layer.m_Across; ++ix)
                    layer.m_Values[static_cast<std::size_t>(iy) * static_cast<std::size_t>(layer.m_Across) +
                                   static_cast<std::size_t>(ix)] =
                        Lattice(octaveSeed, static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy));
            m_Total += weight;
            weight *= 0.5f;
            m_Octaves.push_back(std::move(layer));
        }
    }

    float Sample(int x, int y) const
    {
        float sum = 0.0f;
        for (const SOctave& layer : m_Octaves)
        {
            const int cell = 1 << layer.m_Shift;
            const int ix = x >> layer.m_Shift;
            const int iy = y >> layer.m_Shift;
            const float fx = Smooth((static_cast<float>(x & (cell - 1)) + 0.5f) / static_cast<float>(cell));
            const float fy = Smooth((static_cast<float>(y & (cell - 1)) + 0.5f) / static_cast<float>(cell));
            const std::size_t across = static_cast<std::size_t>(layer.m_Across);
            const std::size_t x0 = static_cast<std::size_t>(ix % layer.m_Across);
            const std::size_t x1 = static_cast<std::size_t>((ix + 1) % layer.m_Across);
            const float* row0 = layer.m_Values.data() + static_cast<std::size_t>(iy) * across;
            const float* row1 = row0 + across;
            const float top = row0[x0] + (row0[x1] - row0[x0]) * fx;
            const float bottom = row1[x0] + (row1[x1] - row1[x0]) * fx;
            sum += layer.m_Weight * (top + (bottom - top) * fy);
        }
        return m_Total > 0.0f ? sum / m_Total : 0.0f;
    }

private:
    struct SOctave
    {
        int m_Shift = 0;
        int m_Across = 1;
        int m_Rows = 1;
        float m_Weight = 1.0f;
        std::vector<float> m_Values;
    };
    std::vector<SOctave> m_Octaves;
    float m_Total = 0.0f;
};

// The largest shift whose cell is at most `pixels` wide and divides the width.
int ShiftFor(int pixels, int width)
{
    int shift = 0;
    while ((2 << shift) <= pixels && width % (2 << shift) == 0)
        ++shift;
    return shift;
}

// Replaces every value by its rank among the values (0 to 1), so that
// thresholds on it are shares of the pixels.
void Equalise(std::vector<float>& values, const std::vector<std::uint8_t>& mask, std::uint8_t wanted)
{
    constexpr int BINS = 4096;
    std::vector<std::int64_t> histogram(BINS + 1, 0);
    std::int64_t count = 0;
    const auto bin = [](float v) { return std::clamp(static_cast<int>(v * BINS), 0, BINS - 1); };
    for (std::size_t i = 0; i < values.size(); ++i)
        if (mask[i] == wanted)
        {
            ++histogram[static_cast<std::size_t>(bin(values[i])) + 1];
            ++count;
        }
    for (int b = 1; b <= BINS; ++b)
        histogram[static_cast<std::size_t>(b)] += histogram[static_cast<std::size_t>(b) - 1];
    if (count == 0)
        return;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (mask[i] == wanted)
            values[i] = static_cast<float>(histogram[static_cast<std::size_t>(bin(values[i]))]) /
                        static_cast<float>(count);
}

// ---------------------------------------------------------------- pixels

// Steps to the four neighbours of a pixel: east, south, west, north.
const int DX[4] = {1, 0, -1, 0};
const int DY[4] = {0, 1, 0, -1};

struct SGrid
{
    int m_Width;
    int m_Height;

    std::size_t Size() const { return static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height); }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x);
    }
    int X(std::size_t index) const { return static_cast<int>(index % static_cast<std::size_t>(m_Width)); }
    int Y(std::size_t index) const { return static_cast<int>(index / static_cast<std::size_t>(m_Width)); }
    int WrapX(int x) const { return x < 0 ? x + m_Width : (x >= m_Width ? x - m_Width : x); }

    // The four neighbours of a pixel in step order; east and west wrap around,
    // north and south end at the poles. Returns how many there are.
    int WrappedNeighbours(std::size_t pixel, std::size_t (&out)[4]) const
    {
        const int x = X(pixel);
        const int y = Y(pixel);
        int count = 0;
        for (int d = 0; d < 4; ++d)
        {
            const int ny = y + DY[d];
            if (ny >= 0 && ny < m_Height)
                out[count++] = Index(WrapX(x + DX[d]), ny);
        }
        return count;
    }

    // The same without the wrap: every edge of the image ends the neighbours.
    int BoundedNeighbours(std::size_t pixel, std::size_t (&out)[4]) const
    {
        const int x = X(pixel);
        const int y = Y(pixel);
        int count = 0;
        for (int d = 0; d < 4; ++d)
        {
            const int nx = x + DX[d];
            const int ny = y + DY[d];
            if (nx >= 0 && nx < m_Width && ny >= 0 && ny < m_Height)
                out[count++] = Index(nx, ny);
        }
        return count;
    }
};

// Labels the 4-connected components of the pixels of one class (east-west
// wrap); -1 elsewhere. Returns the pixel count of each component.
std::vector<int> LabelComponents(const SGrid& grid, const std::vector<std::uint8_t>& cls, std::uint8_t value,
                                 std::vector<std::int32_t>& labels)
{
    labels.assign(grid.Size(), -1);
    std::vector<int> sizes;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < grid.Size(); ++start)
    {
        if (cls[start] != value || labels[start] != -1)
            continue;
        const auto label = static_cast<std::int32_t>(sizes.size());
        int size = 0;
        labels[start] = label;
        stack.push_back(start);
        while (!stack.empty())
        {
            const std::size_t pixel = stack.back();
            stack.pop_back();
            ++size;
            std::size_t around[4];
            const int neighbours = grid.WrappedNeighbours(pixel, around);
            for (int n = 0; n < neighbours; ++n)
            {
                const std::size_t next = around[n];
                if (cls[next] == value && labels[next] == -1)
                {
                    labels[next] = label;
                    stack.push_back(next);
                }
            }
        }
        sizes.push_back(size);
    }
    return sizes;
}

struct SSeedPixel
{
    int m_X;
    int m_Y;
    std::int32_t m_Owner;
    float m_Warp;  // how far the distances of this seed are bent, in pixels
};

struct SGrowEntry
{
    std::int32_t m_Pixel;
    std::int32_t m_Seed;
};

// Grows regions from the seeds over the unclaimed pixels (owner -1) of the
// seed's own area, by rising distance from the seed measured on coordinates
// bent by the warp fields: Voronoi-like cells with wavy borders, each
// 4-connected. Growth never steps across the east-west seam, so no region
// straddles the edges of the image. queuedBy keeps, for every pixel, the
// owner that queued it last, so that an owner queues a pixel once however
// many of its pixels touch it; owners are never grown twice.
void GrowRegions(const SGrid& grid, const std::vector<std::int32_t>& area, std::vector<std::int32_t>& owner,
                 const std::vector<SSeedPixel>& seeds, const std::vector<std::int8_t>& warpX,
                 const std::vector<std::int8_t>& warpY, std::vector<std::int32_t>& queuedBy)
{
    std::vector<float> seedX(seeds.size());
    std::vector<float> seedY(seeds.size());
    for (std::size_t s = 0; s < seeds.size(); ++s)
    {
        const float scale = seeds[s].m_Warp / 127.0f;
        const std::size_t seedPixel = grid.Index(seeds[s].m_X, seeds[s].m_Y);
        seedX[s] = static_cast<float>(seeds[s].m_X) + scale * warpX[seedPixel];
        seedY[s] = static_cast<float>(seeds[s].m_Y) + scale * warpY[seedPixel];
    }
    std::vector<std::vector<SGrowEntry>> buckets(256);
    const auto push = [&](std::size_t pixel, std::int32_t seed, std::size_t floorKey) {
        const auto s = static_cast<std::size_t>(seed);
        if (queuedBy[pixel] == seeds[s].m_Owner)
            return;
        queuedBy[pixel] = seeds[s].m_Owner;
        const float scale = seeds[s].m_Warp / 127.0f;
        const float dx = static_cast<float>(grid.X(pixel)) + scale * warpX[pixel] - seedX[s];
        const float dy = static_cast<float>(grid.Y(pixel)) + scale * warpY[pixel] - seedY[s];
        // The bent distance may fall along a path; the queue never goes back.
        const std::size_t key = std::max(static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy) * 2.0f), floorKey);
        if (key >= buckets.size())
            buckets.resize(key + 256);
        buckets[key].push_back({static_cast<std::int32_t>(pixel), seed});
    };
    for (std::size_t s = 0; s < seeds.size(); ++s)
    {
        const std::size_t pixel = grid.Index(seeds[s].m_X, seeds[s].m_Y);
        if (owner[pixel] == -1)
            push(pixel, static_cast<std::int32_t>(s), 0);
    }
    for (std::size_t key = 0; key < buckets.size(); ++key)
    {
        // Entries of the same key may be appended while the bucket is worked.
        for (std::size_t i = 0; i < buckets[key].size(); ++i)
        {
            const SGrowEntry entry = buckets[key][i];
            const auto pixel = static_cast<std::size_t>(entry.m_Pixel);
            if (owner[pixel] != -1)
                continue;
            const SSeedPixel& seed = seeds[static_cast<std::size_t>(entry.m_Seed)];
            owner[pixel] = seed.m_Owner;
            const std::int32_t seedArea = area[grid.Index(seed.m_X, seed.m_Y)];
            std::size_t around[4];
            const int neighbours = grid.BoundedNeighbours(pixel, around);
            for (int n = 0; n < neighbours; ++n)
            {
                const std::size_t next = around[n];
                if (owner[next] == -1 && area[next] == seedArea)
                    push(next, entry.m_Seed, key);
            }
        }
        std::vector<SGrowEntry>().swap(buckets[key]);
    }
}

// The pixels of every owner 0 .. count - 1 in scan order: pixels[offsets[o]]
// up to pixels[offsets[o + 1]].
void BuildPixelLists(const std::vector<std::int32_t>& owner, int count, std::vector<std::size_t>& offsets,
                     std::vector<std::int32_t>& pixels)
{
    offsets.assign(static_cast<std::size_t>(count) + 1, 0);
    for (const std::int32_t o : owner)
        if (o >= 0)
            ++offsets[static_cast<std::size_t>(o) + 1];
    for (std::size_t i = 1; i < offsets.size(); ++i)
        offsets[i] += offsets[i - 1];
    pixels.assign(offsets.back(), 0);
    std::vector<std::size_t> next(offsets.begin(), offsets.end() - 1);
    for (std::size_t i = 0; i < owner.size(); ++i)
        if (owner[i] >= 0)
            pixels[next[static_cast<std::size_t>(owner[i])]++] = static_cast<std::int32_t>(i);
}

// What each owner of a province image uses of its border codes (see
// MAX_BORDER_CODES): the owners touching it (east-west wrap, as the map finds
// adjacencies) and its corner pixels (no wrap, as the renderer looks them up).
// Only the owners of land count corners; water owners are those whose land
// flag is 0.
struct SBorderCodeUse
{
    std::vector<int> m_Neighbours;
    std::vector<int> m_Corners;

    int GetCodes(std::size_t owner) const { return m_Neighbours[owner] + m_Corners[owner]; }
    bool IsCrowded(std::size_t owner) const
    {
        return m_Corners[owner] > MAX_PROVINCE_CORNERS || GetCodes(owner) > MAX_BORDER_CODES;
    }
};

SBorderCodeUse CountBorderCodes(const SGrid& grid, const std::vector<std::int32_t>& owner,
                                const std::vector<std::uint8_t>& land)
{
    SBorderCodeUse use;
    use.m_Neighbours.assign(land.size(), 0);
    use.m_Corners.assign(land.size(), 0);
    std::vector<std::uint64_t> pairs;
    const auto pair = [&pairs](std::int32_t a, std::int32_t b) {
        if (a != b)
            pairs.push_back(static_cast<std::uint64_t>(std::min(a, b)) << 32 |
                            static_cast<std::uint64_t>(std::max(a, b)));
    };
    constexpr std::int32_t OUTSIDE = -2;
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= grid.m_Width || y >= grid.m_Height ? OUTSIDE : owner[grid.Index(x, y)];
    };
    const auto water = [&land](std::int32_t o) { return o >= 0 && land[static_cast<std::size_t>(o)] == 0; };
    for (int y = 0; y < grid.m_Height; ++y)
        for (int x = 0; x < grid.m_Width; ++x)
        {
            const std::int32_t own = owner[grid.Index(x, y)];
            pair(own, owner[grid.Index(grid.WrapX(x + 1), y)]);
            if (y + 1 < grid.m_Height)
                pair(own, owner[grid.Index(x, y + 1)]);
            if (water(own))
                continue;
            const std::int32_t vertical[2] = {at(x, y + 1), at(x, y - 1)};
            const std::int32_t horizontal[2] = {at(x - 1, y), at(x + 1, y)};
            bool corner = false;
            for (const std::int32_t a : vertical)
                for (const std::int32_t b : horizontal)
                    corner = corner || (a != own && b != own && a != b && !water(a) && !water(b));
            if (corner)
                ++use.m_Corners[static_cast<std::size_t>(own)];
        }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const std::uint64_t touching : pairs)
    {
        ++use.m_Neighbours[static_cast<std::size_t>(touching >> 32)];
        ++use.m_Neighbours[static_cast<std::size_t>(touching & 0xFFFFFFFFu)];
    }
    return use;
}

// ---------------------------------------------------------------- names

class CNameMaker
{
public:
    explicit CNameMaker(std::uint32_t seed) : m_Random(seed) {}

    // A new pronounceable ASCII name, capitalised, never given before.
    std::string Make()
    {
        static const char* const SYLLABLES[] = {
            "ar",  "bel", "cor", "dan", "el",  "fen", "gor", "hal", "is",  "jor", "kal", "lor",
            "mar", "nor", "ol",  "par", "qua", "ros", "sal", "tor", "ul",  "val", "wen", "xan",
            "yor", "zel", "bra", "cal", "dor", "est", "fal", "gar", "hen", "ith", "kor", "lin",
            "mor", "nes", "orn", "pel", "rin", "sor", "tal", "ven", "vor", "wyn", "ka",  "mi",
        };
        constexpr int COUNT = static_cast<int>(sizeof(SYLLABLES) / sizeof(SYLLABLES[0]));
        for (int attempt = 0;; ++attempt)
        {
            const int syllables = 2 + (m_Random.Below(10) < 3 ? 1 : 0) + (attempt > 50 ? 1 : 0);
            std::string name;
            for (int i = 0; i < syllables; ++i)
                name += SYLLABLES[m_Random.Below(COUNT)];
            if (attempt > 200)
                name += std::to_string(attempt);
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            if (m_Used.insert(name).second)
                return name;
        }
    }

private:
    CMapRandom m_Random;
    std::set<std::string> m_Used;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// ---------------------------------------------------------------- the generator

class CMapGenerator
{
public:
    CMapGenerator(std::uint32_t seed, EWorldSize size)
        : m_Parameters(GetParameters(size)), m_Grid{m_Parameters.m_Width, m_Parameters.m_Height}, m_Random(seed),
          m_Names(seed ^ 0xA5A5A5A5u)
    {
        m_Map.m_Size = size;
    }

    SWorldMap Generate()
    {
        m_Map.m_Width = m_Grid.m_Width;
        m_Map.m_Height = m_Grid.m_Height;
        MakeFields();
        ShapeLand();
        MakeProvinces();
        DescribeProvinces();
        PlaceUnits();
        PaintTerrain();
        ChooseProvinceTerrain();
        PaintRivers();
        PaintClimate();
        PlacePorts();
        FindCrossings();
        MakeContinents();
        MakeRegions();
        ChooseCanals();
        ChoosePressureZones();
        NameProvinces();
        return std::move(m_Map);
    }

private:
    // Height, moisture, temperature noise and the warp of province borders.
    void MakeFields()
    {
        const std::size_t size = m_Grid.Size();
        const std::uint32_t heightSeed = m_Random.Next();
        const std::uint32_t moistureSeed = m_Random.Next();
        const std::uint32_t temperatureSeed = m_Random.Next();
        const std::uint32_t warpSeedX = m_Random.Next();
        const std::uint32_t warpSeedY = m_Random.Next();
        m_Height.resize(size);
        m_Moisture.resize(size);
        m_Warmth.resize(size);
        m_WarpX.resize(size);
        m_WarpY.resize(size);
        const int shift = m_Parameters.m_NoiseShift;
        const int width = m_Grid.m_Width;
        // Borders bend on the scale of a land province.
        const double landCell = std::sqrt(static_cast<double>(size) * m_Parameters.m_LandShare /
                                          std::max(1, m_Parameters.m_LandProvinces));
        const int warpShift = ShiftFor(std::max(2, static_cast<int>(landCell)), width);
        const int height = m_Grid.m_Height;
        const CFractalNoise heightNoise(heightSeed, shift, m_Parameters.m_NoiseOctaves, width, height);
        const CFractalNoise moistureNoise(moistureSeed, shift - 1, 4, width, height);
        const CFractalNoise warmthNoise(temperatureSeed, shift - 1, 3, width, height);
        const CFractalNoise warpNoiseX(warpSeedX, warpShift, 2, width, height);
        const CFractalNoise warpNoiseY(warpSeedY, warpShift, 2, width, height);
        const auto warp = [](float value) {
            return static_cast<std::int8_t>(std::clamp((value - 0.5f) * 2.0f * 127.0f * 1.6f, -127.0f, 127.0f));
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::size_t i = m_Grid.Index(x, y);
                m_Height[i] = heightNoise.Sample(x, y);
                m_Moisture[i] = moistureNoise.Sample(x, y);
                m_Warmth[i] = warmthNoise.Sample(x, y);
                m_WarpX[i] = warp(warpNoiseX.Sample(x, y));
                m_WarpY[i] = warp(warpNoiseY.Sample(x, y));
            }
    }

    // Land is the highest share of the pixels; specks of land sink and small
    // ponds fill up. Land heights then become ranks from 0 (coast) to 1.
    void ShapeLand()
    {
        constexpr int BINS = 1 << 14;
        std::vector<std::int64_t> histogram(BINS, 0);
        const auto bin = [](float v) { return std::clamp(static_cast<int>(v * BINS), 0, BINS - 1); };
        for (const float h : m_Height)
            ++histogram[static_cast<std::size_t>(bin(h))];
        const auto landPixels = static_cast<std::int64_t>(static_cast<double>(m_Grid.Size()) * m_Parameters.m_LandShare);
        std::int64_t above = 0;
        int threshold = BINS - 1;
        while (threshold > 0 && above + histogram[static_cast<std::size_t>(threshold)] <= landPixels)
            above += histogram[static_cast<std::size_t>(threshold--)];
        m_Land.assign(m_Grid.Size(), 0);
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            m_Land[i] = bin(m_Height[i]) > threshold ? 1 : 0;
        m_SeaLevel = static_cast<float>(threshold + 1) / BINS;
        CutChannels();

        std::vector<std::int32_t> labels;
        std::vector<int> sizes = LabelComponents(m_Grid, m_Land, 1, labels);
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            if (labels[i] >= 0 && sizes[static_cast<std::size_t>(labels[i])] < m_Parameters.m_MinIsland)
                m_Land[i] = 0;
        sizes = LabelComponents(m_Grid, m_Land, 0, labels);
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            if (labels[i] >= 0 && sizes[static_cast<std::size_t>(labels[i])] < m_Parameters.m_MinLake)
                m_Land[i] = 1;

        m_Elevation = m_Height;
        Equalise(m_Elevation, m_Land, 1);
        Equalise(m_Moisture, m_Land, 1);
    }

    // Sea from north to south at the seam and at a third of the width: the
    // land west of the cut is parted from the land east of it.
    void CutChannels()
    {
        const int half = m_Parameters.m_Channel / 2;
        if (half <= 0)
            return;
        const int third = m_Grid.m_Width / 3;
        for (int y = 0; y < m_Grid.m_Height; ++y)
            for (int x = 0; x < m_Grid.m_Width; ++x)
            {
                const int fromSeam = std::min(x, m_Grid.m_Width - 1 - x);
                if (fromSeam < half || std::abs(x - third) < half)
                    m_Land[m_Grid.Index(x, y)] = 0;
            }
    }

    std::int64_t CountClass(std::uint8_t value) const
    {
        return std::count(m_Land.begin(), m_Land.end(), value);
    }

    // Provinces: seeds on a jittered grid per class, grown into cells; land
    // left without a seed gets its own; too large provinces are split,
    // slivers merged into a neighbour, and land provinces with more borders
    // and corners than their border codes loosened, or split again.
    void MakeProvinces()
    {
        const std::int64_t landPixels = CountClass(1);
        const std::int64_t seaPixels = CountClass(0);
        m_LandCell = std::max(4.0, std::sqrt(static_cast<double>(landPixels) / std::max(1, m_Parameters.m_LandProvinces)));
        m_SeaCell = std::max(4.0, std::sqrt(static_cast<double>(seaPixels) / std::max(1, m_Parameters.m_SeaProvinces)));
        m_SeaCell = std::min(m_SeaCell, 80.0);

        m_Area.assign(m_Land.begin(), m_Land.end());
        m_Owner.assign(m_Grid.Size(), -1);
        m_QueuedBy.assign(m_Grid.Size(), -1);
        std::vector<SSeedPixel> seeds;
        for (const std::uint8_t cls : {std::uint8_t{1}, std::uint8_t{0}})
        {
            const double cell = cls == 1 ? m_LandCell : m_SeaCell;
            const int cellsY = static_cast<int>(std::ceil(m_Grid.m_Height / cell));
            const int cellsX = static_cast<int>(std::ceil(m_Grid.m_Width / cell));
            for (int gy = 0; gy < cellsY; ++gy)
                for (int gx = 0; gx < cellsX; ++gx)
                {
                    const int x = static_cast<int>(gx * cell) + m_Random.Below(static_cast<int>(cell));
                    const int y = static_cast<int>(gy * cell) + m_Random.Below(static_cast<int>(cell));
                    if (x >= m_Grid.m_Width || y >= m_Grid.m_Height || m_Land[m_Grid.Index(x, y)] != cls)
                        continue;
                    AddSeed(seeds, x, y, cls);
                }
        }
        GrowRegions(m_Grid, m_Area, m_Owner, seeds, m_WarpX, m_WarpY, m_QueuedBy);
        // Land beyond the seam or without a seed: one province per piece, split below.
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            if (m_Owner[i] == -1)
            {
                std::vector<SSeedPixel> single;
                AddSeed(single, m_Grid.X(i), m_Grid.Y(i), m_Land[i]);
                GrowRegions(m_Grid, m_Area, m_Owner, single, m_WarpX, m_WarpY, m_QueuedBy);
            }
        // A part of a split province can again be too large; a few rounds
        // settle every province.
        for (int round = 0; round < 8; ++round)
            if (!SplitLargeProvinces())
                break;
        MergeSlivers();
        LoosenCrowdedProvinces();
        SplitCrowdedProvinces();
        Renumber();
    }

    void AddSeed(std::vector<SSeedPixel>& seeds, int x, int y, std::uint8_t cls)
    {
        const double cell = cls == 1 ? m_LandCell : m_SeaCell;
        seeds.push_back({x, y, static_cast<std::int32_t>(m_OwnerLand.size()), static_cast<float>(cell * 0.35)});
        m_OwnerLand.push_back(cls);
    }

    int ProvinceLimit(std::uint8_t cls) const
    {
        const double cell = cls == 1 ? m_LandCell : m_SeaCell;
        return std::min(MAX_PROVINCE_PIXELS - 1000, std::max(64, static_cast<int>(cell * cell * 2.5)));
    }

    // Splits every province above its class's limit into parts about one
    // cell large. True when any province was split.
    bool SplitLargeProvinces()
    {
        const int count = static_cast<int>(m_OwnerLand.size());
        std::vector<int> parts(static_cast<std::size_t>(count), 0);
        std::vector<int> sizes(static_cast<std::size_t>(count), 0);
        for (const std::int32_t o : m_Owner)
            if (o >= 0)
                ++sizes[static_cast<std::size_t>(o)];
        for (std::size_t o = 0; o < parts.size(); ++o)
        {
            const std::uint8_t cls = m_OwnerLand[o];
            const double cell = cls == 1 ? m_LandCell : m_SeaCell;
            if (sizes[o] > ProvinceLimit(cls))
                parts[o] = std::max(2, static_cast<int>(std::ceil(sizes[o] / (cell * cell))));
        }
        return SplitProvinces(parts, false);
    }

    // A land province whose neighbours and corners need more border codes
    // than it has often touches a neighbour along a few pixels only, where
    // four provinces nearly meet. The pixels on one side of that contact go
    // to a third province beside them that touches the crowded one already,
    // so that the crowded province loses a neighbour and its corners there
    // while the map keeps its provinces; one contact per crowded province
    // and round.
    void LoosenCrowdedProvinces()
    {
        constexpr int SHORT_CONTACT = 8;
        for (int round = 0; round < 4; ++round)
        {
            const SBorderCodeUse use = CountBorderCodes(m_Grid, m_Owner, m_OwnerLand);
            const int count = static_cast<int>(m_OwnerLand.size());
            std::vector<std::size_t> offsets;
            std::vector<std::int32_t> pixels;
            BuildPixelLists(m_Owner, count, offsets, pixels);
            bool loosened = false;
            for (int crowded = 0; crowded < count; ++crowded)
                if (m_OwnerLand[static_cast<std::size_t>(crowded)] == 1 &&
                    use.IsCrowded(static_cast<std::size_t>(crowded)))
                    loosened = DropShortestContact(crowded, offsets, pixels, SHORT_CONTACT) || loosened;
            if (!loosened)
                return;
        }
    }

    // Takes away the crowded province's shortest land contact of at most
    // maxContact pixels: the neighbour's pixels along it, or else the crowded
    // province's own, go to land provinces beside them that touch the crowded
    // one already. False when no such contact can be given away whole.
    bool DropShortestContact(int crowded, const std::vector<std::size_t>& offsets,
                             const std::vector<std::int32_t>& pixels, int maxContact)
    {
        // By neighbour: its pixels touching the crowded province, and the
        // crowded province's pixels touching it.
        std::map<std::int32_t, std::vector<std::size_t>> outer;
        std::map<std::int32_t, std::vector<std::size_t>> inner;
        const auto addOnce = [](std::vector<std::size_t>& list, std::size_t pixel) {
            if (std::find(list.begin(), list.end(), pixel) == list.end())
                list.push_back(pixel);
        };
        const auto index = static_cast<std::size_t>(crowded);
        for (std::size_t i = offsets[index]; i < offsets[index + 1]; ++i)
        {
            const auto pixel = static_cast<std::size_t>(pixels[i]);
            // The lists date from the round's start; a contact given away
            // earlier in the round may have taken the pixel.
            if (m_Owner[pixel] != crowded)
                continue;
            std::size_t around[4];
            const int neighbours = m_Grid.WrappedNeighbours(pixel, around);
            for (int n = 0; n < neighbours; ++n)
            {
                const std::int32_t other = m_Owner[around[n]];
                if (other == crowded || m_OwnerLand[static_cast<std::size_t>(other)] != 1)
                    continue;
                addOnce(outer[other], around[n]);
                addOnce(inner[other], pixel);
            }
        }
        std::vector<std::pair<std::size_t, std::int32_t>> order;
        for (const auto& [other, touching] : outer)
            if (static_cast<int>(touching.size()) <= maxContact)
                order.push_back({touching.size(), other});
        std::sort(order.begin(), order.end());
        for (const auto& [size, other] : order)
        {
            const std::size_t otherSize =
                offsets[static_cast<std::size_t>(other) + 1] - offsets[static_cast<std::size_t>(other)];
            if ((otherSize >= 4 * size && GiveAway(outer[other], other, crowded, outer)) ||
                GiveAway(inner[other], crowded, other, outer))
                return true;
        }
        return false;
    }

    // Gives every pixel of the list, which owner holds, to a land province
    // beside it other than owner and apart, one that touches the crowded
    // province (a key of touching). A pixel may go to the province that a
    // pixel given before it made its neighbour. All the pixels go, or none.
    bool GiveAway(const std::vector<std::size_t>& list, std::int32_t owner, std::int32_t apart,
                  const std::map<std::int32_t, std::vector<std::size_t>>& touching)
    {
        std::vector<std::size_t> left = list;
        std::vector<std::size_t> given;
        for (bool progress = true; progress && !left.empty();)
        {
            progress = false;
            for (auto pixel = left.begin(); pixel != left.end();)
            {
                const std::int32_t taker = FindTaker(*pixel, owner, apart, touching);
                if (taker < 0)
                {
                    ++pixel;
                    continue;
                }
                m_Owner[*pixel] = taker;
                given.push_back(*pixel);
                pixel = left.erase(pixel);
                progress = true;
            }
        }
        if (left.empty())
            return true;
        for (const std::size_t pixel : given)
            m_Owner[pixel] = owner;
        return false;
    }

    // A land province beside the pixel, neither owner nor apart, that is a
    // key of touching; -1 for none.
    std::int32_t FindTaker(std::size_t pixel, std::int32_t owner, std::int32_t apart,
                           const std::map<std::int32_t, std::vector<std::size_t>>& touching) const
    {
        std::size_t around[4];
        const int neighbours = m_Grid.WrappedNeighbours(pixel, around);
        for (int n = 0; n < neighbours; ++n)
        {
            const std::int32_t candidate = m_Owner[around[n]];
            if (candidate != owner && candidate != apart && m_OwnerLand[static_cast<std::size_t>(candidate)] == 1 &&
                touching.count(candidate) != 0)
                return candidate;
        }
        return -1;
    }

    // Halves every land province that is still crowded: its neighbours and
    // corners need more border codes than it has, or more corners than get
    // codes of their own, until none is. Each half keeps about half the neighbours
    // and corners; a neighbour at either end of the cut gains one of each,
    // which a later round halves in turn if need be.
    void SplitCrowdedProvinces()
    {
        for (int round = 0; round < 8; ++round)
        {
            const SBorderCodeUse use = CountBorderCodes(m_Grid, m_Owner, m_OwnerLand);
            std::vector<int> parts(m_OwnerLand.size(), 0);
            for (std::size_t o = 0; o < parts.size(); ++o)
                if (m_OwnerLand[o] == 1 && use.IsCrowded(o))
                    parts[o] = 2;
            if (!SplitProvinces(parts, true))
                return;
        }
    }

    // Splits each owner o into partCounts[o] provinces (fewer than 2 leave
    // it whole), grown anew from seeds spread by farthest-point choice,
    // starting in the middle of its pixel list or, fromTheEdge, at the pixel
    // farthest from there (so that two parts are halves). True when any
    // province was split.
    bool SplitProvinces(const std::vector<int>& partCounts, bool fromTheEdge)
    {
        const int count = static_cast<int>(m_OwnerLand.size());
        std::vector<std::size_t> offsets;
        std::vector<std::int32_t> pixels;
        BuildPixelLists(m_Owner, count, offsets, pixels);
        std::vector<SSeedPixel> seeds;
        for (int o = 0; o < count; ++o)
        {
            const std::size_t begin = offsets[static_cast<std::size_t>(o)];
            const std::size_t end = offsets[static_cast<std::size_t>(o) + 1];
            const int size = static_cast<int>(end - begin);
            const std::uint8_t cls = m_OwnerLand[static_cast<std::size_t>(o)];
            const int parts = partCounts[static_cast<std::size_t>(o)];
            if (parts < 2 || size < parts)
                continue;
            const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(size) / 1500);
            std::vector<std::int32_t> samples;
            for (std::size_t i = begin; i < end; i += step)
                samples.push_back(pixels[i]);
            std::vector<double> nearest(samples.size(), std::numeric_limits<double>::max());
            std::size_t chosen = samples.size() / 2;
            if (fromTheEdge)
                chosen = FarthestSample(samples, samples[chosen]);
            for (int part = 0; part < parts; ++part)
            {
                const int cx = m_Grid.X(static_cast<std::size_t>(samples[chosen]));
                const int cy = m_Grid.Y(static_cast<std::size_t>(samples[chosen]));
                AddSeed(seeds, cx, cy, cls);
                std::size_t farthest = 0;
                for (std::size_t s = 0; s < samples.size(); ++s)
                {
                    const double dx = m_Grid.X(static_cast<std::size_t>(samples[s])) - cx;
                    const double dy = m_Grid.Y(static_cast<std::size_t>(samples[s])) - cy;
                    nearest[s] = std::min(nearest[s], dx * dx + dy * dy);
                    if (nearest[s] > nearest[farthest])
                        farthest = s;
                }
                chosen = farthest;
            }
            // The pixels to share out: only unclaimed pixels are grown into,
            // so their area is all that marks them.
            for (std::size_t i = begin; i < end; ++i)
            {
                const auto pixel = static_cast<std::size_t>(pixels[i]);
                m_Owner[pixel] = -1;
                m_Area[pixel] = o;
            }
        }
        if (seeds.empty())
            return false;
        GrowRegions(m_Grid, m_Area, m_Owner, seeds, m_WarpX, m_WarpY, m_QueuedBy);
        return true;
    }

    std::size_t FarthestSample(const std::vector<std::int32_t>& samples, std::int32_t from) const
    {
        const int fromX = m_Grid.X(static_cast<std::size_t>(from));
        const int fromY = m_Grid.Y(static_cast<std::size_t>(from));
        std::size_t farthest = 0;
        std::int64_t best = -1;
        for (std::size_t s = 0; s < samples.size(); ++s)
        {
            const std::int64_t dx = m_Grid.X(static_cast<std::size_t>(samples[s])) - fromX;
            const std::int64_t dy = m_Grid.Y(static_cast<std::size_t>(samples[s])) - fromY;
            if (dx * dx + dy * dy > best)
            {
                best = dx * dx + dy * dy;
                farthest = s;
            }
        }
        return farthest;
    }

    std::int32_t Find(std::int32_t owner)
    {
        while (m_Alias[static_cast<std::size_t>(owner)] != owner)
            owner = m_Alias[static_cast<std::size_t>(owner)] = m_Alias[static_cast<std::size_t>(m_Alias[static_cast<std::size_t>(owner)])];
        return owner;
    }

    // A province of a few pixels joins the neighbour of its class that it
    // shares the longest border with.
    void MergeSlivers()
    {
        const int count = static_cast<int>(m_OwnerLand.size());
        std::vector<std::size_t> offsets;
        std::vector<std::int32_t> pixels;
        BuildPixelLists(m_Owner, count, offsets, pixels);
        m_Alias.resize(static_cast<std::size_t>(count));
        std::iota(m_Alias.begin(), m_Alias.end(), 0);
        std::vector<int> sizes(static_cast<std::size_t>(count));
        for (int o = 0; o < count; ++o)
            sizes[static_cast<std::size_t>(o)] =
                static_cast<int>(offsets[static_cast<std::size_t>(o) + 1] - offsets[static_cast<std::size_t>(o)]);
        std::vector<int> border(static_cast<std::size_t>(count), 0);
        std::vector<std::int32_t> touched;
        for (int o = 0; o < count; ++o)
        {
            const std::uint8_t cls = m_OwnerLand[static_cast<std::size_t>(o)];
            const double cell = cls == 1 ? m_LandCell : m_SeaCell;
            const int minimum = std::max(6, static_cast<int>(cell * cell / 6.0));
            if (Find(o) != o || sizes[static_cast<std::size_t>(o)] == 0 || sizes[static_cast<std::size_t>(o)] >= minimum)
                continue;
            touched.clear();
            for (std::size_t i = offsets[static_cast<std::size_t>(o)]; i < offsets[static_cast<std::size_t>(o) + 1]; ++i)
            {
                const auto pixel = static_cast<std::size_t>(pixels[i]);
                std::size_t around[4];
                const int neighbours = m_Grid.BoundedNeighbours(pixel, around);
                for (int n = 0; n < neighbours; ++n)
                {
                    const std::int32_t other = Find(m_Owner[around[n]]);
                    if (other == o || m_OwnerLand[static_cast<std::size_t>(other)] != cls)
                        continue;
                    if (border[static_cast<std::size_t>(other)]++ == 0)
                        touched.push_back(other);
                }
            }
            std::int32_t best = -1;
            for (const std::int32_t other : touched)
            {
                const bool fits = sizes[static_cast<std::size_t>(other)] + sizes[static_cast<std::size_t>(o)] <= ProvinceLimit(cls);
                if (fits && (best < 0 || border[static_cast<std::size_t>(other)] > border[static_cast<std::size_t>(best)] ||
                             (border[static_cast<std::size_t>(other)] == border[static_cast<std::size_t>(best)] && other < best)))
                    best = other;
            }
            for (const std::int32_t other : touched)
                border[static_cast<std::size_t>(other)] = 0;
            if (best < 0)
                continue;
            m_Alias[static_cast<std::size_t>(o)] = best;
            sizes[static_cast<std::size_t>(best)] += sizes[static_cast<std::size_t>(o)];
            sizes[static_cast<std::size_t>(o)] = 0;
        }
        for (std::int32_t& owner : m_Owner)
            owner = Find(owner);
    }

    // Ids: land provinces first, then water, each in bands from north to
    // south and west to east, so that neighbouring ids lie near each other.
    void Renumber()
    {
        const int count = static_cast<int>(m_OwnerLand.size());
        std::vector<double> sumX(static_cast<std::size_t>(count), 0.0);
        std::vector<double> sumY(static_cast<std::size_t>(count), 0.0);
        std::vector<int> sizes(static_cast<std::size_t>(count), 0);
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
        {
            const auto o = static_cast<std::size_t>(m_Owner[i]);
            sumX[o] += m_Grid.X(i);
            sumY[o] += m_Grid.Y(i);
            ++sizes[o];
        }
        struct SOrder
        {
            int m_Class;  // 0 land, 1 water
            int m_Band;
            double m_X;
            int m_Owner;
        };
        std::vector<SOrder> order;
        for (int o = 0; o < count; ++o)
        {
            const auto index = static_cast<std::size_t>(o);
            if (sizes[index] == 0)
                continue;
            const bool land = m_OwnerLand[index] == 1;
            const double band = (land ? m_LandCell : m_SeaCell) * 3.0;
            order.push_back({land ? 0 : 1, static_cast<int>(sumY[index] / sizes[index] / band), sumX[index] / sizes[index], o});
        }
        std::sort(order.begin(), order.end(), [](const SOrder& a, const SOrder& b) {
            if (a.m_Class != b.m_Class)
                return a.m_Class < b.m_Class;
            if (a.m_Band != b.m_Band)
                return a.m_Band < b.m_Band;
            if (a.m_X != b.m_X)
                return a.m_X < b.m_X;
            return a.m_Owner < b.m_Owner;
        });
        if (order.size() + 1 > 65535)
            throw std::runtime_error("too many provinces for 16-bit province ids");
        std::vector<int> idOf(static_cast<std::size_t>(count), 0);
        m_Map.m_Provinces.resize(order.size() + 1);
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            const int id = static_cast<int>(i) + 1;
            idOf[static_cast<std::size_t>(order[i].m_Owner)] = id;
            m_Map.m_Provinces[static_cast<std::size_t>(id)].m_Id = id;
            m_Map.m_Provinces[static_cast<std::size_t>(id)].m_Sea = order[i].m_Class == 1;
        }
        m_Map.m_ProvinceImage.resize(m_Grid.Size());
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            m_Map.m_ProvinceImage[i] = static_cast<std::uint16_t>(idOf[static_cast<std::size_t>(m_Owner[i])]);
        std::vector<std::int32_t>().swap(m_Owner);
        std::vector<std::int32_t>().swap(m_Area);
        std::vector<std::int32_t>().swap(m_QueuedBy);
        std::vector<std::int8_t>().swap(m_WarpX);
        std::vector<std::int8_t>().swap(m_WarpY);
    }

    SWorldProvince& Province(int id) { return m_Map.m_Provinces[static_cast<std::size_t>(id)]; }
    int Id(std::size_t pixel) const { return m_Map.m_ProvinceImage[pixel]; }
    int ProvinceCount() const { return static_cast<int>(m_Map.m_Provinces.size()); }

    // Bounds, pixel counts, neighbours (east-west wrap), enclosed waters and
    // the pixel lists of the provinces.
    void DescribeProvinces()
    {
        std::vector<std::uint64_t> pairs;
        for (int y = 0; y < m_Grid.m_Height; ++y)
            for (int x = 0; x < m_Grid.m_Width; ++x)
            {
                const int id = Id(m_Grid.Index(x, y));
                SWorldProvince& province = Province(id);
                if (province.m_PixelCount++ == 0)
                {
                    province.m_Left = province.m_Right = x;
                    province.m_Top = province.m_Bottom = y;
                }
                province.m_Left = std::min(province.m_Left, x);
                province.m_Right = std::max(province.m_Right, x);
                province.m_Bottom = std::max(province.m_Bottom, y);
                const int right = Id(m_Grid.Index(m_Grid.WrapX(x + 1), y));
                if (right != id)
                    pairs.push_back(static_cast<std::uint64_t>(std::min(id, right)) << 32 |
                                    static_cast<std::uint64_t>(std::max(id, right)));
                if (y + 1 < m_Grid.m_Height)
                {
                    const int below = Id(m_Grid.Index(x, y + 1));
                    if (below != id)
                        pairs.push_back(static_cast<std::uint64_t>(std::min(id, below)) << 32 |
                                        static_cast<std::uint64_t>(std::max(id, below)));
                }
            }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const std::uint64_t pair : pairs)
        {
            const int a = static_cast<int>(pair >> 32);
            const int b = static_cast<int>(pair & 0xFFFFFFFFu);
            Province(a).m_Neighbours.push_back(b);
            Province(b).m_Neighbours.push_back(a);
        }
        for (SWorldProvince& province : m_Map.m_Provinces)
        {
            std::sort(province.m_Neighbours.begin(), province.m_Neighbours.end());
            if (province.m_Id > 0 && province.m_Sea)
                province.m_Lake = std::none_of(province.m_Neighbours.begin(), province.m_Neighbours.end(),
                                               [this](int n) { return Province(n).m_Sea; });
            if (province.m_PixelCount > MAX_PROVINCE_PIXELS)
                throw std::logic_error("a province grew beyond the pixel limit");
        }
        std::vector<std::int32_t> owner(m_Map.m_ProvinceImage.begin(), m_Map.m_ProvinceImage.end());
        BuildPixelLists(owner, ProvinceCount(), m_Offsets, m_Pixels);
    }

    // Units stand, and names and cities are drawn, at the pixel of each
    // province farthest from its border (a chamfer distance).
    void PlaceUnits()
    {
        const int width = m_Grid.m_Width;
        const int height = m_Grid.m_Height;
        std::vector<std::uint16_t> distance(m_Grid.Size(), 0);
        constexpr std::uint16_t FAR_AWAY = 60000;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::size_t i = m_Grid.Index(x, y);
                const int id = Id(i);
                bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                for (int d = 0; d < 4 && !border; ++d)
                    border = Id(m_Grid.Index(x + DX[d], y + DY[d])) != id;
                distance[i] = border ? 0 : FAR_AWAY;
            }
        const auto relax = [&](std::size_t i, int x, int y, int step) {
            if (x < 0 || x >= width || y < 0 || y >= height)
                return;
            const int candidate = distance[m_Grid.Index(x, y)] + step;
            if (candidate < distance[i])
                distance[i] = static_cast<std::uint16_t>(candidate);
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::size_t i = m_Grid.Index(x, y);
                relax(i, x - 1, y, 3);
                relax(i, x, y - 1, 3);
                relax(i, x - 1, y - 1, 4);
                relax(i, x + 1, y - 1, 4);
            }
        for (int y = height - 1; y >= 0; --y)
            for (int x = width - 1; x >= 0; --x)
            {
                const std::size_t i = m_Grid.Index(x, y);
                relax(i, x + 1, y, 3);
                relax(i, x, y + 1, 3);
                relax(i, x + 1, y + 1, 4);
                relax(i, x - 1, y + 1, 4);
            }
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& province = Province(id);
            int best = -1;
            for (std::size_t k = m_Offsets[static_cast<std::size_t>(id)]; k < m_Offsets[static_cast<std::size_t>(id) + 1]; ++k)
            {
                const auto pixel = static_cast<std::size_t>(m_Pixels[k]);
                if (distance[pixel] > best)
                {
                    best = distance[pixel];
                    province.m_UnitX = m_Grid.X(pixel);
                    province.m_UnitY = m_Grid.Y(pixel);
                }
            }
        }
    }

    // The terrain of a land pixel from its height rank, its warmth (latitude,
    // height and noise) and its moisture rank.
    int LandTerrainAt(std::size_t i) const
    {
        const float elevation = m_Elevation[i];
        const float moisture = m_Moisture[i];
        const float half = static_cast<float>(m_Grid.m_Height) * 0.5f;
        const float latitude = std::fabs(static_cast<float>(m_Grid.Y(i)) + 0.5f - half) / half;
        const float warmth = 1.0f - 1.15f * latitude - 0.12f * elevation + (m_Warmth[i] - 0.5f) * 0.3f;
        if (elevation > 0.93f)
            return SAMPLE_TERRAIN_MOUNTAIN;
        if (warmth < 0.12f)
            return SAMPLE_TERRAIN_ARCTIC;
        if (elevation > 0.80f)
            return SAMPLE_TERRAIN_HILLS;
        if (warmth > 0.55f && moisture < 0.28f)
            return SAMPLE_TERRAIN_DESERT;
        if (warmth > 0.62f && moisture > 0.66f)
            return SAMPLE_TERRAIN_JUNGLE;
        if (moisture > 0.90f && elevation < 0.25f)
            return SAMPLE_TERRAIN_MARSH;
        if (moisture > 0.68f)
            return SAMPLE_TERRAIN_FOREST;
        if (moisture > 0.50f)
            return SAMPLE_TERRAIN_WOODS;
        return SAMPLE_TERRAIN_PLAINS;
    }

    // The terrain image: terrains of land pixels in patches of looks, deep
    // and shallow water, lakes, and a town around a few cities.
    void PaintTerrain()
    {
        // Looks change in patches a few pixels across.
        const CFractalNoise lookNoise(m_Random.Next(), ShiftFor(8, m_Grid.m_Width), 2, m_Grid.m_Width, m_Grid.m_Height);
        m_Map.m_TerrainImage.resize(m_Grid.Size());
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
        {
            const float shade = (lookNoise.Sample(m_Grid.X(i), m_Grid.Y(i)) - 0.25f) * 2.0f;
            const int look = std::clamp(static_cast<int>(shade * TERRAIN_IMAGE_VARIANTS), 0, TERRAIN_IMAGE_VARIANTS - 1);
            const SWorldProvince& province = m_Map.m_Provinces[Id(i)];
            int terrain;
            int variant = look;
            if (!province.m_Sea)
                terrain = LandTerrainAt(i);
            else if (province.m_Lake)
                terrain = SAMPLE_TERRAIN_LAKE;
            else
            {
                terrain = SAMPLE_TERRAIN_OCEAN;
                variant = m_Height[i] < m_SeaLevel - 0.06f ? 0 : 1 + look % 3;
            }
            m_Map.m_TerrainImage[i] = GetTerrainImageIndex(terrain, variant);
        }
        // About one land province in thirty is a city province, mostly town.
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            const SWorldProvince& province = Province(id);
            if (province.m_Sea || m_Random.Below(30) != 0)
                continue;
            const int radius = std::max(2, static_cast<int>(0.45 * std::sqrt(province.m_PixelCount)));
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    const int x = province.m_UnitX + dx;
                    const int y = province.m_UnitY + dy;
                    if (dx * dx + dy * dy > radius * radius || x < 0 || y < 0 || x >= m_Grid.m_Width ||
                        y >= m_Grid.m_Height || Id(m_Grid.Index(x, y)) != id)
                        continue;
                    m_Map.m_TerrainImage[m_Grid.Index(x, y)] = GetTerrainImageIndex(SAMPLE_TERRAIN_URBAN, dx + dy);
                }
        }
    }

    static int TerrainOfIndex(std::uint8_t index)
    {
        const int terrain = index / TERRAIN_IMAGE_VARIANTS;
        return terrain < SAMPLE_TERRAIN_COUNT ? terrain : -1;
    }

    static bool IsWaterTerrain(int terrain)
    {
        return terrain == SAMPLE_TERRAIN_OCEAN || terrain == SAMPLE_TERRAIN_LAKE;
    }

    // The terrain a province is given when the map is read: the one that
    // covers most of its own pixels in the 20 x 20 square around its name.
    void ChooseProvinceTerrain()
    {
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& province = Province(id);
            const auto at = [this](int x, int y) {
                return x < 0 || y < 0 || x >= m_Grid.m_Width || y >= m_Grid.m_Height
                           ? TerrainOfIndex(0)
                           : TerrainOfIndex(m_Map.m_TerrainImage[m_Grid.Index(x, y)]);
            };
            int terrain = at(province.m_UnitX, province.m_UnitY);
            if (!province.m_Sea)
            {
                int counts[SAMPLE_TERRAIN_COUNT] = {};
                bool any = false;
                for (int y = province.m_UnitY - 10; y < province.m_UnitY + 10; ++y)
                    for (int x = province.m_UnitX - 10; x < province.m_UnitX + 10; ++x)
                    {
                        if (x < 0 || y < 0 || x >= m_Grid.m_Width || y >= m_Grid.m_Height ||
                            Id(m_Grid.Index(x, y)) != id)
                            continue;
                        const int t = at(x, y);
                        if (t >= 0)
                        {
                            ++counts[t];
                            any = true;
                        }
                    }
                if (any)
                    terrain = static_cast<int>(std::max_element(counts, counts + SAMPLE_TERRAIN_COUNT) - counts);
                if (terrain < 0 || IsWaterTerrain(terrain))
                    terrain = SAMPLE_TERRAIN_PLAINS;
            }
            province.m_Terrain = terrain < 0 ? SAMPLE_TERRAIN_OCEAN : terrain;
        }
    }

    // Rivers: every land pixel drains to the neighbour from which a flood
    // rising from the sea (lowest land first) reached it, so that water runs
    // downhill and out of every hollow to the coast; a pixel through which
    // enough land drains is a river. Rivers thus join into trees that end at
    // the sea or a lake.
    void PaintRivers()
    {
        m_Map.m_RiverImage.assign(m_Grid.Size(), NO_RIVER_PIXEL);
        constexpr int LEVELS = 4096;
        const auto level = [](float height) { return std::clamp(static_cast<int>(height * LEVELS), 0, LEVELS - 1); };
        std::vector<std::int32_t> drain(m_Grid.Size(), -1);
        std::vector<std::vector<std::int32_t>> buckets(LEVELS);
        std::vector<std::int32_t> order;
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
        {
            if (m_Land[i] != 1)
                continue;
            std::size_t around[4];
            const int neighbours = m_Grid.WrappedNeighbours(i, around);
            for (int n = 0; n < neighbours; ++n)
            {
                const std::size_t next = around[n];
                if (m_Land[next] != 1)
                {
                    drain[i] = static_cast<std::int32_t>(next);
                    buckets[static_cast<std::size_t>(level(m_Height[i]))].push_back(static_cast<std::int32_t>(i));
                    break;
                }
            }
        }
        for (std::size_t key = 0; key < buckets.size(); ++key)
        {
            for (std::size_t k = 0; k < buckets[key].size(); ++k)
            {
                const auto pixel = static_cast<std::size_t>(buckets[key][k]);
                order.push_back(static_cast<std::int32_t>(pixel));
                std::size_t around[4];
                const int neighbours = m_Grid.WrappedNeighbours(pixel, around);
                for (int n = 0; n < neighbours; ++n)
                {
                    const std::size_t next = around[n];
                    if (m_Land[next] != 1 || drain[next] != -1)
                        continue;
                    drain[next] = static_cast<std::int32_t>(pixel);
                    // A hollow fills up to the level of its outlet.
                    const auto nextKey = std::max(key, static_cast<std::size_t>(level(m_Height[next])));
                    buckets[nextKey].push_back(static_cast<std::int32_t>(next));
                }
            }
            std::vector<std::int32_t>().swap(buckets[key]);
        }
        std::vector<std::int32_t> drainage(m_Grid.Size(), 0);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
        {
            const auto pixel = static_cast<std::size_t>(*it);
            ++drainage[pixel];
            const auto into = static_cast<std::size_t>(drain[pixel]);
            if (m_Land[into] == 1)
                drainage[into] += drainage[pixel];
        }
        const auto threshold = static_cast<std::int32_t>(m_LandCell * m_LandCell * m_Parameters.m_RiverDrainage);
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
            if (m_Land[i] == 1 && drainage[i] >= threshold)
                m_Map.m_RiverImage[i] = RIVER_PIXEL;
        EncodeRivers(drain, drainage, std::max<std::int32_t>(threshold, 1));
    }

    // The river pixels as drawn rivers: each river runs from its mouth (or
    // its junction with a larger river) up its largest branch to a source.
    // A river is drawn only as far up as it touches no other drawn river
    // (so that a trace from its source follows exactly its own pixels), a
    // joining river ends in a junction marker beside the larger one, and the
    // last pixels before the sea carry an exit type. Pixels no drawn river
    // takes are hidden.
    void EncodeRivers(const std::vector<std::int32_t>& drain, const std::vector<std::int32_t>& drainage,
                      std::int32_t threshold)
    {
        constexpr int SMALLEST_RIVER_CLASS = 3;
        std::vector<std::uint8_t>& image = m_Map.m_RiverImage;
        const std::size_t size = m_Grid.Size();
        std::vector<std::vector<std::int32_t>> upstream(size);
        std::vector<std::int32_t> mouths;
        for (std::size_t i = 0; i < size; ++i)
        {
            if (image[i] != RIVER_PIXEL)
                continue;
            const std::int32_t into = drain[i];
            if (into >= 0 && image[static_cast<std::size_t>(into)] == RIVER_PIXEL)
                upstream[static_cast<std::size_t>(into)].push_back(static_cast<std::int32_t>(i));
            else
                mouths.push_back(static_cast<std::int32_t>(i));
        }
        const auto larger = [&drainage](std::int32_t a, std::int32_t b) {
            return drainage[static_cast<std::size_t>(a)] != drainage[static_cast<std::size_t>(b)]
                       ? drainage[static_cast<std::size_t>(a)] > drainage[static_cast<std::size_t>(b)]
                       : a < b;
        };
        std::sort(mouths.begin(), mouths.end(), larger);
        struct SPath
        {
            std::vector<std::int32_t> m_Pixels;
            std::int32_t m_Parent;
        };
        std::vector<SPath> paths;
        std::vector<std::pair<std::int32_t, std::int32_t>> starts;
        for (const std::int32_t mouth : mouths)
            starts.emplace_back(mouth, -1);
        for (std::size_t k = 0; k < starts.size(); ++k)
        {
            SPath path{{starts[k].first}, starts[k].second};
            std::int32_t at = starts[k].first;
            while (true)
            {
                std::vector<std::int32_t>& branches = upstream[static_cast<std::size_t>(at)];
                if (branches.empty())
                    break;
                std::sort(branches.begin(), branches.end(), larger);
                for (std::size_t b = 1; b < branches.size(); ++b)
                    starts.emplace_back(branches[b], at);
                at = branches[0];
                path.m_Pixels.push_back(at);
            }
            paths.push_back(std::move(path));
        }

        std::vector<std::int32_t> owner(size, -1);
        std::vector<std::uint8_t> pathEnd(size, 0);
        const int width = m_Grid.m_Width;
        const int height = m_Grid.m_Height;
        const auto adjacent = [this](std::int32_t a, std::int32_t b) {
            const int dx = m_Grid.X(static_cast<std::size_t>(a)) - m_Grid.X(static_cast<std::size_t>(b));
            const int dy = m_Grid.Y(static_cast<std::size_t>(a)) - m_Grid.Y(static_cast<std::size_t>(b));
            return std::abs(dx) + std::abs(dy) == 1;
        };
        int exits = 0;
        for (std::size_t k = 0; k < paths.size(); ++k)
        {
            const SPath& path = paths[k];
            const std::int32_t parent = path.m_Parent;
            const bool junction = parent >= 0 && owner[static_cast<std::size_t>(parent)] >= 0 &&
                                  pathEnd[static_cast<std::size_t>(parent)] == 0 && adjacent(parent, path.m_Pixels[0]);
            std::size_t taken = 0;
            for (; taken < path.m_Pixels.size(); ++taken)
            {
                const std::int32_t p = path.m_Pixels[taken];
                if (taken > 0 && !adjacent(p, path.m_Pixels[taken - 1]))
                    break;
                const int x = m_Grid.X(static_cast<std::size_t>(p));
                const int y = m_Grid.Y(static_cast<std::size_t>(p));
                bool free = true;
                const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : around)
                {
                    const int nx = x + step[0];
                    const int ny = y + step[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const auto n = static_cast<std::int32_t>(ny * width + nx);
                    if (owner[static_cast<std::size_t>(n)] < 0)
                        continue;
                    const bool allowed = (taken > 0 && n == path.m_Pixels[taken - 1]) ||
                                         (taken == 0 && junction && n == parent);
                    if (!allowed)
                        free = false;
                }
                if (!free)
                    break;
                owner[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(k);
            }
            const std::size_t shortest = junction ? 4 : 3;
            if (taken < shortest)
            {
                for (std::size_t i = 0; i < taken; ++i)
                    owner[static_cast<std::size_t>(path.m_Pixels[i])] = -1;
                continue;
            }
            pathEnd[static_cast<std::size_t>(path.m_Pixels[0])] = 1;
            const bool mouth = parent < 0 && taken >= 6;
            const int exitType = mouth ? exits++ % SAMPLE_RIVER_EXIT_TYPES : -1;
            for (std::size_t i = 0; i < taken; ++i)
            {
                const auto p = static_cast<std::size_t>(path.m_Pixels[i]);
                // Even the smallest river is half a pixel wide.
                int widthClass = SMALLEST_RIVER_CLASS;
                for (std::int32_t flow = drainage[p] / threshold; flow > 1 && widthClass < 9; flow /= 2)
                    ++widthClass;
                std::uint8_t value = static_cast<std::uint8_t>(FIRST_RIVER_CODE + widthClass);
                if (i == 0 && junction)
                    value = JUNCTION_PIXEL;
                else if (mouth && i < 3)
                    value = static_cast<std::uint8_t>(FIRST_EXIT_CODE + exitType);
                if (i + 1 == taken)
                    value = RIVER_PIXEL;
                image[p] = value;
            }
        }
        for (std::size_t i = 0; i < size; ++i)
            if (image[i] == RIVER_PIXEL && owner[i] < 0)
                image[i] = HIDDEN_RIVER_PIXEL;
    }

    // The climate value falls from the equator to the poles and with height;
    // 100 leaves a terrain's temperature as it is.
    void PaintClimate()
    {
        m_Map.m_ClimateImage.resize(m_Grid.Size());
        const float half = static_cast<float>(m_Grid.m_Height) * 0.5f;
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
        {
            const float latitude = std::fabs(static_cast<float>(m_Grid.Y(i)) + 0.5f - half) / half;
            float value = NEUTRAL_CLIMATE + 75.0f * (1.0f - 2.0f * latitude) + (m_Warmth[i] - 0.5f) * 20.0f;
            if (m_Land[i] == 1)
                value -= 45.0f * m_Elevation[i] * m_Elevation[i];
            m_Map.m_ClimateImage[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    }

    // A port on the open sea for every land province that touches it: the
    // naval base stands on the pixel nearest the city whose first sea
    // neighbour, tested right, below, left and above as the map does, lies
    // in a sea province that is not enclosed by land.
    void PlacePorts()
    {
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& province = Province(id);
            if (province.m_Sea)
                continue;
            std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
            for (std::size_t k = m_Offsets[static_cast<std::size_t>(id)]; k < m_Offsets[static_cast<std::size_t>(id) + 1]; ++k)
            {
                const auto pixel = static_cast<std::size_t>(m_Pixels[k]);
                const int x = m_Grid.X(pixel);
                const int y = m_Grid.Y(pixel);
                if (x < 1 || y < 1 || x >= m_Grid.m_Width - 1 || y >= m_Grid.m_Height - 1)
                    continue;
                int sea = 0;
                for (int d = 0; d < 4 && sea == 0; ++d)
                {
                    const int other = Id(m_Grid.Index(x + DX[d], y + DY[d]));
                    if (Province(other).m_Sea)
                        sea = other;
                }
                if (sea == 0 || Province(sea).m_Lake)
                    continue;
                const std::int64_t dx = x - province.m_UnitX;
                const std::int64_t dy = y - province.m_UnitY;
                if (dx * dx + dy * dy < bestDistance)
                {
                    bestDistance = dx * dx + dy * dy;
                    province.m_HasPort = true;
                    province.m_NavalBaseX = x;
                    province.m_NavalBaseY = y;
                    province.m_PortSea = sea;
                }
            }
        }
    }

    int LandMassOf(int id) { return FindMass(m_Mass[static_cast<std::size_t>(id)]); }
    int FindMass(int mass)
    {
        while (m_MassAlias[static_cast<std::size_t>(mass)] != mass)
            mass = m_MassAlias[static_cast<std::size_t>(mass)] = m_MassAlias[static_cast<std::size_t>(m_MassAlias[static_cast<std::size_t>(mass)])];
        return mass;
    }

    // Land masses: land provinces joined by land borders (and, once chosen,
    // by straits).
    void FindLandMasses()
    {
        m_Mass.assign(static_cast<std::size_t>(ProvinceCount()), -1);
        int masses = 0;
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            if (Province(id).m_Sea || m_Mass[static_cast<std::size_t>(id)] >= 0)
                continue;
            std::vector<int> stack = {id};
            m_Mass[static_cast<std::size_t>(id)] = masses;
            while (!stack.empty())
            {
                const int current = stack.back();
                stack.pop_back();
                for (const int n : Province(current).m_Neighbours)
                    if (!Province(n).m_Sea && m_Mass[static_cast<std::size_t>(n)] < 0)
                    {
                        m_Mass[static_cast<std::size_t>(n)] = masses;
                        stack.push_back(n);
                    }
            }
            ++masses;
        }
        m_MassAlias.resize(static_cast<std::size_t>(masses));
        std::iota(m_MassAlias.begin(), m_MassAlias.end(), 0);
    }

    SBorderCodeUse CountProvinceBorderCodes() const
    {
        const std::vector<std::int32_t> owner(m_Map.m_ProvinceImage.begin(), m_Map.m_ProvinceImage.end());
        std::vector<std::uint8_t> land(m_Map.m_Provinces.size(), 0);
        for (const SWorldProvince& province : m_Map.m_Provinces)
            land[static_cast<std::size_t>(province.m_Id)] = province.m_Sea ? 0 : 1;
        return CountBorderCodes(m_Grid, owner, land);
    }

    bool AreNeighbours(int a, int b) const
    {
        const std::vector<int>& list = m_Map.m_Provinces[static_cast<std::size_t>(a)].m_Neighbours;
        return std::binary_search(list.begin(), list.end(), b);
    }

    // Straits join land provinces across a narrow sea that one sea province
    // fills, first between land masses not yet joined, then the narrowest of
    // the rest. Rivers that run along or across a border between two land
    // provinces mark that border, and a few borders high in the mountains
    // are impassable.
    void FindCrossings()
    {
        FindLandMasses();
        struct SStrait
        {
            int m_Length;
            int m_A;
            int m_B;
            int m_Sea;
        };
        std::vector<SStrait> candidates;
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            if (Province(id).m_Sea)
                continue;
            for (std::size_t k = m_Offsets[static_cast<std::size_t>(id)]; k < m_Offsets[static_cast<std::size_t>(id) + 1]; ++k)
            {
                const auto pixel = static_cast<std::size_t>(m_Pixels[k]);
                const int x = m_Grid.X(pixel);
                const int y = m_Grid.Y(pixel);
                for (int d = 0; d < 4; ++d)
                {
                    int sea = 0;
                    for (int step = 1; step <= 3 * m_Parameters.m_StraitReach; ++step)
                    {
                        const int ny = y + DY[d] * step;
                        if (ny < 0 || ny >= m_Grid.m_Height)
                            break;
                        const int other = Id(m_Grid.Index(m_Grid.WrapX(x + DX[d] * step), ny));
                        const SWorldProvince& found = Province(other);
                        if (found.m_Sea)
                        {
                            if (found.m_Lake || (sea != 0 && sea != other))
                                break;
                            sea = other;
                            continue;
                        }
                        if (sea != 0 && other != id && !AreNeighbours(id, other))
                            candidates.push_back({step, std::min(id, other), std::max(id, other), sea});
                        break;
                    }
                }
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const SStrait& a, const SStrait& b) {
            if (a.m_A != b.m_A)
                return a.m_A < b.m_A;
            if (a.m_B != b.m_B)
                return a.m_B < b.m_B;
            if (a.m_Length != b.m_Length)
                return a.m_Length < b.m_Length;
            return a.m_Sea < b.m_Sea;
        });
        // The narrowest crossing of each pair of provinces.
        candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                     [](const SStrait& a, const SStrait& b) { return a.m_A == b.m_A && a.m_B == b.m_B; }),
                         candidates.end());
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const SStrait& a, const SStrait& b) { return a.m_Length < b.m_Length; });
        // A strait is one more adjacency on each shore: a province whose
        // border codes are all taken gets none.
        const SBorderCodeUse codes = CountProvinceBorderCodes();
        const auto full = [&codes](int id) { return codes.GetCodes(static_cast<std::size_t>(id)) >= MAX_BORDER_CODES; };
        std::set<int> used;
        const auto take = [&](const SStrait& strait) {
            m_Map.m_Crossings.push_back({strait.m_A, strait.m_B, "sea", strait.m_Sea, "strait"});
            used.insert(strait.m_A);
            used.insert(strait.m_B);
            used.insert(strait.m_Sea);
            m_Straits.push_back({strait.m_A, strait.m_B, strait.m_Sea});
        };
        // Narrow straits up to the quota; a map without any gets one wider
        // strait, up to three times the width.
        const auto choose = [&](int longest, int quota) {
            for (const bool joining : {true, false})
                for (const SStrait& strait : candidates)
                {
                    if (static_cast<int>(m_Straits.size()) >= quota)
                        return;
                    if (strait.m_Length > longest || used.count(strait.m_A) != 0 || used.count(strait.m_B) != 0 ||
                        used.count(strait.m_Sea) != 0 || full(strait.m_A) || full(strait.m_B))
                        continue;
                    const int massA = LandMassOf(strait.m_A);
                    const int massB = LandMassOf(strait.m_B);
                    if (joining != (massA != massB))
                        continue;
                    if (joining)
                        m_MassAlias[static_cast<std::size_t>(massA)] = massB;
                    take(strait);
                }
        };
        choose(m_Parameters.m_StraitReach, m_Parameters.m_Straits);
        // A world of islands keeps its seas open.
        if (m_Straits.empty() && m_Parameters.m_Straits > 0)
            choose(3 * m_Parameters.m_StraitReach, 1);

        // Rivers on borders: the number of river pixels of one province next
        // to the other, counted per pair.
        std::vector<std::uint64_t> riverPairs;
        for (std::size_t i = 0; i < m_Grid.Size(); ++i)
        {
            if (m_Map.m_RiverImage[i] == NO_RIVER_PIXEL)
                continue;
            const int id = Id(i);
            std::size_t around[4];
            const int neighbours = m_Grid.WrappedNeighbours(i, around);
            for (int n = 0; n < neighbours; ++n)
            {
                const int other = Id(around[n]);
                if (other != id && !Province(other).m_Sea)
                    riverPairs.push_back(static_cast<std::uint64_t>(std::min(id, other)) << 32 |
                                         static_cast<std::uint64_t>(std::max(id, other)));
            }
        }
        std::sort(riverPairs.begin(), riverPairs.end());
        struct SRiver
        {
            int m_Count;
            int m_A;
            int m_B;
        };
        std::vector<SRiver> rivers;
        for (std::size_t i = 0; i < riverPairs.size();)
        {
            std::size_t j = i;
            while (j < riverPairs.size() && riverPairs[j] == riverPairs[i])
                ++j;
            rivers.push_back({static_cast<int>(j - i), static_cast<int>(riverPairs[i] >> 32),
                              static_cast<int>(riverPairs[i] & 0xFFFFFFFFu)});
            i = j;
        }
        std::stable_sort(rivers.begin(), rivers.end(), [](const SRiver& a, const SRiver& b) { return a.m_Count > b.m_Count; });
        std::set<std::uint64_t> riverBorders;
        for (const SRiver& r : rivers)
        {
            if (static_cast<int>(riverBorders.size()) >= m_Parameters.m_RiverCrossings || r.m_Count < 2)
                break;
            riverBorders.insert(static_cast<std::uint64_t>(r.m_A) << 32 | static_cast<std::uint64_t>(r.m_B));
            m_Map.m_Crossings.push_back({r.m_A, r.m_B, "river", 0, "river"});
        }

        // Impassable: two mountain provinces that both keep other land ways.
        std::set<int> blocked;
        int impassable = 0;
        for (int a = 1; a < ProvinceCount() && impassable < m_Parameters.m_Impassable; ++a)
        {
            const SWorldProvince& first = Province(a);
            if (first.m_Sea || first.m_Terrain != SAMPLE_TERRAIN_MOUNTAIN || blocked.count(a) != 0 || LandNeighbours(a) < 3)
                continue;
            for (const int b : first.m_Neighbours)
            {
                const SWorldProvince& second = Province(b);
                if (b < a || second.m_Sea || second.m_Terrain != SAMPLE_TERRAIN_MOUNTAIN || blocked.count(b) != 0 ||
                    LandNeighbours(b) < 3 || riverBorders.count(static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint64_t>(b)) != 0)
                    continue;
                m_Map.m_Crossings.push_back({a, b, "impassable", 0, "mountain pass"});
                blocked.insert(a);
                blocked.insert(b);
                ++impassable;
                break;
            }
        }
    }

    int LandNeighbours(int id) const
    {
        const std::vector<int>& list = m_Map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours;
        return static_cast<int>(std::count_if(list.begin(), list.end(), [this](int n) {
            return !m_Map.m_Provinces[static_cast<std::size_t>(n)].m_Sea;
        }));
    }

    // Distance between two provinces' unit positions, east-west wrapped.
    double Distance(int a, int b) const
    {
        const SWorldProvince& pa = m_Map.m_Provinces[static_cast<std::size_t>(a)];
        const SWorldProvince& pb = m_Map.m_Provinces[static_cast<std::size_t>(b)];
        double dx = std::abs(pa.m_UnitX - pb.m_UnitX);
        if (dx > m_Grid.m_Width / 2.0)
            dx = m_Grid.m_Width - dx;
        const double dy = pa.m_UnitY - pb.m_UnitY;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Land neighbours, straits included.
    std::vector<int> LandLinks(int id) const
    {
        std::vector<int> links;
        for (const int n : m_Map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours)
            if (!m_Map.m_Provinces[static_cast<std::size_t>(n)].m_Sea)
                links.push_back(n);
        for (const SStraitLink& strait : m_Straits)
        {
            if (strait.m_A == id)
                links.push_back(strait.m_B);
            else if (strait.m_B == id)
                links.push_back(strait.m_A);
        }
        return links;
    }

    // Continents: seeds spread far apart over the large land masses, grown
    // over land borders and straits; land they cannot reach joins the
    // continent of the nearest seed. Lakes are listed by the continent "lake".
    void MakeContinents()
    {
        std::vector<int> landIds;
        for (int id = 1; id < ProvinceCount(); ++id)
            if (!Province(id).m_Sea)
                landIds.push_back(id);
        if (landIds.empty())
            return;
        const int wanted = std::clamp(m_Parameters.m_Continents, 1, static_cast<int>(landIds.size()));
        // Land masses, straits included, with their province counts.
        std::vector<int> massSize(m_MassAlias.size(), 0);
        for (const int id : landIds)
            ++massSize[static_cast<std::size_t>(LandMassOf(id))];
        std::vector<int> seeds;
        std::vector<int> continentOf(static_cast<std::size_t>(ProvinceCount()), -1);
        const auto farthest = [&](const std::vector<int>& pool) {
            int best = -1;
            double bestDistance = -1.0;
            for (const int id : pool)
            {
                double nearest = std::numeric_limits<double>::max();
                for (const int seed : seeds)
                    nearest = std::min(nearest, Distance(id, seed));
                if (seeds.empty())
                    nearest = Province(id).m_PixelCount;
                if (nearest > bestDistance)
                {
                    bestDistance = nearest;
                    best = id;
                }
            }
            return best;
        };
        // Each land mass gets continents by its share of the land, the
        // largest at least one.
        std::vector<int> masses;
        for (std::size_t m = 0; m < massSize.size(); ++m)
            if (massSize[m] > 0)
                masses.push_back(static_cast<int>(m));
        std::stable_sort(masses.begin(), masses.end(),
                         [&](int a, int b) { return massSize[static_cast<std::size_t>(a)] > massSize[static_cast<std::size_t>(b)]; });
        for (const int mass : masses)
        {
            const double share = static_cast<double>(massSize[static_cast<std::size_t>(mass)]) / landIds.size();
            int count = static_cast<int>(std::lround(share * wanted));
            if (seeds.empty())
                count = std::max(count, 1);
            count = std::min(count, wanted - static_cast<int>(seeds.size()));
            std::vector<int> pool;
            for (const int id : landIds)
                if (LandMassOf(id) == mass)
                    pool.push_back(id);
            count = std::min(count, static_cast<int>(pool.size()));
            for (int i = 0; i < count; ++i)
                seeds.push_back(farthest(pool));
        }
        // Grow over the links, one step per continent in turn.
        std::deque<int> queue;
        for (std::size_t c = 0; c < seeds.size(); ++c)
        {
            continentOf[static_cast<std::size_t>(seeds[c])] = static_cast<int>(c);
            queue.push_back(seeds[c]);
        }
        while (!queue.empty())
        {
            const int current = queue.front();
            queue.pop_front();
            for (const int n : LandLinks(current))
                if (continentOf[static_cast<std::size_t>(n)] < 0)
                {
                    continentOf[static_cast<std::size_t>(n)] = continentOf[static_cast<std::size_t>(current)];
                    queue.push_back(n);
                }
        }
        for (const int id : landIds)
            if (continentOf[static_cast<std::size_t>(id)] < 0)
            {
                std::size_t nearest = 0;
                for (std::size_t c = 1; c < seeds.size(); ++c)
                    if (Distance(id, seeds[c]) < Distance(id, seeds[nearest]))
                        nearest = c;
                continentOf[static_cast<std::size_t>(id)] = static_cast<int>(nearest);
            }
        for (std::size_t c = 0; c < seeds.size(); ++c)
        {
            SWorldArea continent;
            continent.m_Name = m_Names.Make();
            continent.m_Key = Lower(continent.m_Name);
            m_Map.m_Continents.push_back(continent);
        }
        for (const int id : landIds)
        {
            const int c = continentOf[static_cast<std::size_t>(id)];
            Province(id).m_Continent = c;
            m_Map.m_Continents[static_cast<std::size_t>(c)].m_Provinces.push_back(id);
        }
        SWorldArea lakes;
        lakes.m_Key = "lake";
        lakes.m_Name = "Lakes";
        lakes.m_Sea = true;
        for (int id = 1; id < ProvinceCount(); ++id)
            if (Province(id).m_Lake)
                lakes.m_Provinces.push_back(id);
        if (!lakes.m_Provinces.empty())
            m_Map.m_Continents.push_back(lakes);
    }

    // Regions: neighbouring provinces gathered a handful at a time, land
    // within its continent and open sea within its waters; a lake belongs to
    // the region of its first land neighbour.
    void MakeRegions()
    {
        std::vector<int> regionOf(static_cast<std::size_t>(ProvinceCount()), -1);
        for (const bool sea : {false, true})
        {
            const int target = sea ? m_Parameters.m_SeaRegionSize : m_Parameters.m_LandRegionSize;
            const auto joins = [&](int from, int to) {
                const SWorldProvince& a = Province(from);
                const SWorldProvince& b = Province(to);
                return b.m_Sea == sea && !b.m_Lake && regionOf[static_cast<std::size_t>(to)] < 0 &&
                       a.m_Continent == b.m_Continent;
            };
            const std::size_t first = m_Map.m_Regions.size();
            for (int id = 1; id < ProvinceCount(); ++id)
            {
                const SWorldProvince& province = Province(id);
                if (province.m_Sea != sea || province.m_Lake || regionOf[static_cast<std::size_t>(id)] >= 0)
                    continue;
                const int region = static_cast<int>(m_Map.m_Regions.size());
                SWorldArea area;
                area.m_Sea = sea;
                std::deque<int> queue = {id};
                regionOf[static_cast<std::size_t>(id)] = region;
                while (!queue.empty() && static_cast<int>(area.m_Provinces.size()) < target)
                {
                    const int current = queue.front();
                    queue.pop_front();
                    area.m_Provinces.push_back(current);
                    const std::vector<int> links = sea ? Province(current).m_Neighbours : LandLinks(current);
                    for (const int n : links)
                        if (joins(current, n) &&
                            static_cast<int>(area.m_Provinces.size() + queue.size()) < target)
                        {
                            regionOf[static_cast<std::size_t>(n)] = region;
                            queue.push_back(n);
                        }
                }
                for (const int left : queue)
                    area.m_Provinces.push_back(left);
                m_Map.m_Regions.push_back(area);
            }
            // A region of one or two provinces joins the smallest neighbouring
            // region of its kind (and continent) when there is one.
            for (std::size_t r = first; r < m_Map.m_Regions.size(); ++r)
            {
                SWorldArea& small = m_Map.m_Regions[r];
                if (small.m_Provinces.empty() || static_cast<int>(small.m_Provinces.size()) * 3 > target)
                    continue;
                int best = -1;
                for (const int id : small.m_Provinces)
                    for (const int n : Province(id).m_Neighbours)
                    {
                        const int other = regionOf[static_cast<std::size_t>(n)];
                        if (other < 0 || other == static_cast<int>(r) || Province(n).m_Sea != sea ||
                            Province(n).m_Continent != Province(id).m_Continent ||
                            m_Map.m_Regions[static_cast<std::size_t>(other)].m_Provinces.empty())
                            continue;
                        if (best < 0 || m_Map.m_Regions[static_cast<std::size_t>(other)].m_Provinces.size() <
                                            m_Map.m_Regions[static_cast<std::size_t>(best)].m_Provinces.size())
                            best = other;
                    }
                if (best < 0)
                    continue;
                for (const int id : small.m_Provinces)
                {
                    regionOf[static_cast<std::size_t>(id)] = best;
                    m_Map.m_Regions[static_cast<std::size_t>(best)].m_Provinces.push_back(id);
                }
                small.m_Provinces.clear();
            }
        }
        // Drop the emptied regions and renumber.
        std::vector<SWorldArea> kept;
        std::vector<int> newIndex(m_Map.m_Regions.size(), -1);
        for (std::size_t r = 0; r < m_Map.m_Regions.size(); ++r)
            if (!m_Map.m_Regions[r].m_Provinces.empty())
            {
                newIndex[r] = static_cast<int>(kept.size());
                kept.push_back(std::move(m_Map.m_Regions[r]));
            }
        m_Map.m_Regions = std::move(kept);
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            const int old = regionOf[static_cast<std::size_t>(id)];
            Province(id).m_Region = old >= 0 ? newIndex[static_cast<std::size_t>(old)] : -1;
        }
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& lake = Province(id);
            if (!lake.m_Lake)
                continue;
            for (const int n : lake.m_Neighbours)
                if (!Province(n).m_Sea && Province(n).m_Region >= 0)
                {
                    lake.m_Region = Province(n).m_Region;
                    m_Map.m_Regions[static_cast<std::size_t>(lake.m_Region)].m_Provinces.push_back(id);
                    break;
                }
        }
        int landRegions = 0;
        for (SWorldArea& region : m_Map.m_Regions)
        {
            std::sort(region.m_Provinces.begin(), region.m_Provinces.end());
            const std::string name = m_Names.Make();
            if (region.m_Sea)
            {
                region.m_Name = name + " Sea";
                region.m_Key = Lower(name) + "_sea_region";
                m_Map.m_CoastlineRegions.push_back(region.m_Key);
            }
            else
            {
                region.m_Name = name;
                region.m_Key = Lower(name) + "_region";
                region.m_Peace = true;
                region.m_AiPriority = landRegions++ % 4 == 0;
            }
        }
    }

    // The canal and strait provinces of the defines: the sea provinces that
    // straits cross, each blocked by the first land province of its strait;
    // ports make up for missing straits. The sea regions of the Baltic, Black
    // Sea and Gibraltar straits take the names the game looks up.
    void ChooseCanals()
    {
        std::vector<std::pair<int, int>> pairs;
        for (const SStraitLink& strait : m_Straits)
            pairs.push_back({strait.m_Sea, strait.m_A});
        for (int id = 1; id < ProvinceCount() && pairs.size() < 5; ++id)
        {
            const SWorldProvince& province = Province(id);
            if (!province.m_HasPort)
                continue;
            const bool seen = std::any_of(pairs.begin(), pairs.end(),
                                          [&](const auto& p) { return p.first == province.m_PortSea; });
            if (!seen)
                pairs.push_back({province.m_PortSea, id});
        }
        if (pairs.empty())
            return;
        for (std::size_t i = 0; i < 5; ++i)
        {
            const std::pair<int, int>& pair = pairs[i % pairs.size()];
            m_Map.m_Canals[2 * i] = pair.first;
            m_Map.m_Canals[2 * i + 1] = pair.second;
        }
        // BALTIC, BLACKSEA, GIBRALTAR are canals 2, 3 and 4.
        const struct
        {
            std::size_t m_Canal;
            const char* m_Key;
            const char* m_Name;
        } seas[] = {
            {2, "baltic_sea_region", "Amber Sea"},
            {3, "black_sea_region", "Dark Sea"},
            {4, "mediterranean_region", "Middle Sea"},
        };
        std::set<int> renamed;
        for (const auto& sea : seas)
        {
            const int region = Province(m_Map.m_Canals[2 * sea.m_Canal]).m_Region;
            if (region < 0 || !renamed.insert(region).second)
                continue;
            SWorldArea& area = m_Map.m_Regions[static_cast<std::size_t>(region)];
            std::replace(m_Map.m_CoastlineRegions.begin(), m_Map.m_CoastlineRegions.end(), area.m_Key,
                         std::string(sea.m_Key));
            area.m_Key = sea.m_Key;
            area.m_Name = sea.m_Name;
        }
        // Straits that share a sea region still give every named sea: the
        // canal's sea province leaves its region for one of its own.
        for (const auto& sea : seas)
            if (std::none_of(m_Map.m_Regions.begin(), m_Map.m_Regions.end(),
                             [&](const SWorldArea& area) { return area.m_Key == sea.m_Key; }))
                SplitSeaRegion(m_Map.m_Canals[2 * sea.m_Canal], sea.m_Key, sea.m_Name);
    }

    // The sea province, with one sea neighbour of its region that is no
    // canal's sea when the region keeps a third province, becomes a region of
    // its own; nothing when its region would be emptied.
    void SplitSeaRegion(int seaId, const char* key, const char* name)
    {
        const int from = Province(seaId).m_Region;
        if (from < 0 || m_Map.m_Regions[static_cast<std::size_t>(from)].m_Provinces.size() < 2)
            return;
        std::vector<int> moved = {seaId};
        if (m_Map.m_Regions[static_cast<std::size_t>(from)].m_Provinces.size() >= 3)
            for (const int n : Province(seaId).m_Neighbours)
            {
                const bool canal = std::find(m_Map.m_Canals.begin(), m_Map.m_Canals.end(), n) != m_Map.m_Canals.end();
                if (Province(n).m_Sea && !Province(n).m_Lake && Province(n).m_Region == from && !canal)
                {
                    moved.push_back(n);
                    break;
                }
            }
        SWorldArea area;
        area.m_Key = key;
        area.m_Name = name;
        area.m_Sea = true;
        const int index = static_cast<int>(m_Map.m_Regions.size());
        std::vector<int>& kept = m_Map.m_Regions[static_cast<std::size_t>(from)].m_Provinces;
        for (const int id : moved)
        {
            kept.erase(std::remove(kept.begin(), kept.end(), id), kept.end());
            Province(id).m_Region = index;
            area.m_Provinces.push_back(id);
        }
        std::sort(area.m_Provinces.begin(), area.m_Provinces.end());
        m_Map.m_Regions.push_back(std::move(area));
        m_Map.m_CoastlineRegions.push_back(key);
    }

    // High pressure over the subtropical seas, low pressure over the seas of
    // the high latitudes, spread east to west.
    void ChoosePressureZones()
    {
        const auto pick = [&](double fromLatitude, double toLatitude, int count) {
            std::vector<int> candidates;
            std::vector<int> fallback;
            const double half = m_Grid.m_Height * 0.5;
            for (int id = 1; id < ProvinceCount(); ++id)
            {
                const SWorldProvince& province = Province(id);
                if (!province.m_Sea || province.m_Lake)
                    continue;
                const double latitude = std::fabs(province.m_UnitY + 0.5 - half) / half;
                fallback.push_back(id);
                if (latitude >= fromLatitude && latitude <= toLatitude)
                    candidates.push_back(id);
            }
            if (candidates.empty())
                candidates = fallback;
            std::stable_sort(candidates.begin(), candidates.end(),
                             [this](int a, int b) { return Province(a).m_UnitX < Province(b).m_UnitX; });
            std::vector<int> chosen;
            const int n = std::min(count, static_cast<int>(candidates.size()));
            for (int i = 0; i < n; ++i)
                chosen.push_back(candidates[static_cast<std::size_t>(i) * candidates.size() / static_cast<std::size_t>(n)]);
            return chosen;
        };
        m_Map.m_HighPressureZones = pick(0.2, 0.45, m_Parameters.m_PressureZones);
        // Seasons 1 to 5 are the bits 2 to 32: all year, or the cold half.
        const int masks[] = {62, 34, 62, 50};
        int i = 0;
        for (const int id : pick(0.5, 0.8, m_Parameters.m_PressureZones))
            m_Map.m_LowPressureZones.push_back({id, masks[i++ % 4]});
    }

    // Some land names carry an accented letter of the game's code page, so
    // that the names are searched with their accents folded: the first e,
    // a or o after the capital becomes e acute, a grave or o umlaut.
    static constexpr int ACCENTED_NAME_STEP = 5;
    static void AccentName(std::string& name)
    {
        const std::pair<char, char> accents[] = {{'e', '\xE9'}, {'a', '\xE0'}, {'o', '\xF6'}};
        for (const auto& [plain, accented] : accents)
            if (const std::size_t at = name.find(plain, 1); at != std::string::npos)
            {
                name[at] = accented;
                return;
            }
    }

    void NameProvinces()
    {
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& province = Province(id);
            province.m_Name = m_Names.Make();
            if (province.m_Sea && !province.m_Lake)
                province.m_Name = "Sea of " + province.m_Name;
            else if (province.m_Lake)
                province.m_Name = "Lake " + province.m_Name;
            else if (id % ACCENTED_NAME_STEP == 2)
                AccentName(province.m_Name);
        }
        // Colours: unique, never black or white, land and water apart in tone.
        std::set<std::uint32_t> used = {0x000000u, 0xFFFFFFu};
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            SWorldProvince& province = Province(id);
            for (;;)
            {
                std::uint32_t r = m_Random.Next() & 0xFF;
                std::uint32_t g = m_Random.Next() & 0xFF;
                std::uint32_t b = m_Random.Next() & 0xFF;
                if (province.m_Sea)
                {
                    r = r / 4;
                    g = 64 + g / 2;
                    b = 128 + b / 2;
                }
                const std::uint32_t colour = r << 16 | g << 8 | b;
                if (used.insert(colour).second)
                {
                    province.m_Colour = colour;
                    break;
                }
            }
        }
    }

    struct SStraitLink
    {
        int m_A;
        int m_B;
        int m_Sea;
    };

    SParameters m_Parameters;
    SGrid m_Grid;
    CMapRandom m_Random;
    CNameMaker m_Names;
    SWorldMap m_Map;

    std::vector<float> m_Height;
    std::vector<float> m_Elevation;  // land: rank of the height among land pixels
    std::vector<float> m_Moisture;   // land: rank among land pixels
    std::vector<float> m_Warmth;
    std::vector<std::int8_t> m_WarpX;
    std::vector<std::int8_t> m_WarpY;
    std::vector<std::uint8_t> m_Land;
    float m_SeaLevel = 0.5f;
    double m_LandCell = 16.0;
    double m_SeaCell = 32.0;

    std::vector<std::int32_t> m_Owner;
    std::vector<std::int32_t> m_Area;
    std::vector<std::int32_t> m_QueuedBy;
    std::vector<std::uint8_t> m_OwnerLand;
    std::vector<std::int32_t> m_Alias;

    std::vector<std::size_t> m_Offsets;
    std::vector<std::int32_t> m_Pixels;
    std::vector<int> m_Mass;
    std::vector<int> m_MassAlias;
    std::vector<SStraitLink> m_Straits;
};
} // namespace

bool ParseWorldSize(const std::string& text, EWorldSize& size)
{
    if (text == "tiny")
        size = EWorldSize::TINY;
    else if (text == "default")
        size = EWorldSize::DEFAULT;
    else if (text == "large")
        size = EWorldSize::LARGE;
    else if (text == "islands")
        size = EWorldSize::ISLANDS;
    else
        return false;
    return true;
}

const char* GetWorldSizeName(EWorldSize size)
{
    switch (size)
    {
    case EWorldSize::TINY:
        return "tiny";
    case EWorldSize::LARGE:
        return "large";
    case EWorldSize::ISLANDS:
        return "islands";
    case EWorldSize::DEFAULT:
    default:
        return "default";
    }
}

SWorldMap GenerateWorldMap(std::uint32_t seed, EWorldSize size)
{
    return CMapGenerator(seed, size).Generate();
}
