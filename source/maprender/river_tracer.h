#pragma once
// Rivers read from the rivers image: each river is traced from its source
// pixel along the river pixels, a width class per pixel, to the water, a dead
// end or a junction marker, and turned into one triangle strip (a ribbon that
// follows a cardinal spline through the points) with an optional quad at its
// mouth. The map is read through a small interface, so that the steps run on
// hand-drawn grids.

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

class CMersenneTwister;

// What the tracer and the ribbon read of the map.
class CRiverMapView
{
public:
    virtual ~CRiverMapView() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The rivers-image value; outside the map no river (255).
    virtual int GetRiverValue(int x, int y) const = 0;
    // Whether the terrain under the pixel is water.
    virtual bool IsWaterPixel(int x, int y) const = 0;
    // Whether the province under the pixel is a sea province; false without one.
    virtual bool IsSeaProvincePixel(int x, int y) const = 0;
};

struct SRiverPoint
{
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Flag = 0;

    bool operator==(const SRiverPoint&) const = default;
};

struct STracedRiver
{
    std::deque<SRiverPoint> m_Points;
    // -1 for none, else 0 to 10.
    int m_ExitType = -1;
};

// Rivers-image values.
namespace RiverValues
{
constexpr int SOURCE = 0;
constexpr int JUNCTION = 1;
constexpr int FIRST_RIVER = 2;
constexpr int FIRST_EXIT = 12;
constexpr int LAST_RIVER = 22;
} // namespace RiverValues

class CRiverTracer
{
public:
    explicit CRiverTracer(const CRiverMapView& map);

    // Every source in order; rivers of a single point are dropped.
    std::vector<STracedRiver> TraceRivers(const std::vector<std::pair<std::int32_t, std::int32_t>>& sources);
    // One river from its source. A trace that steps back onto a pixel it
    // holds, or runs longer than the map has pixels, stops there with one
    // log line naming the source.
    STracedRiver TraceRiver(int sourceX, int sourceY);

private:
    enum EMove
    {
        MOVE_NONE,
        MOVE_RIGHT,
        MOVE_LEFT,
        MOVE_DOWN,
        MOVE_UP
    };
    bool IsRiverPixel(int x, int y) const;
    bool TakeJunction(int x, int y);
    static std::int64_t Key(int x, int y);

    const CRiverMapView& m_Map;
    // Sources, stepped-on pixels and taken markers of every trace so far;
    // only junction markers are looked up in it.
    std::unordered_set<std::int64_t> m_Claimed;
};

// One vertex of a ribbon: position, texture coordinates 0 and 1.
struct SRiverVertex
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    float m_U0 = 0.0f;
    float m_V0 = 0.0f;
    float m_U1 = 0.0f;
    float m_V1 = 0.0f;
};
static_assert(sizeof(SRiverVertex) == 28, "river vertices are 28 bytes");

// Min x, min y, width and height in map pixels of a river's traced points.
struct SRiverBox
{
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;

    bool operator==(const SRiverBox&) const = default;
};

struct SRiverMesh
{
    std::vector<SRiverVertex> m_Ribbon;
    // Four strip vertices when the river has an exit type, else empty.
    std::vector<SRiverVertex> m_Exit;
    SRiverBox m_Box;
};

// The ribbon heights over land (or no province) and over sea.
inline constexpr float RIVER_LAND_HEIGHT = 0.42f;
inline constexpr float RIVER_SEA_HEIGHT = 0.40f;

// The ribbon, exit quad and box of a river of at least two points; one
// random draw per (segment, step) for the width jitter. exitStep is the
// width of one exit-texture column in texture coordinates.
SRiverMesh BuildRiverMesh(const STracedRiver& river, const CRiverMapView& map, CMersenneTwister& random,
                          float exitStep);
