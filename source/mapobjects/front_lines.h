#pragma once
// The geometry of front lines: walking an operations area along the land of
// other sides into lines of (own province, foreign province) pairs, joining
// lines that continue each other, and turning a line into a smoothed band of
// map-plane vertices. Everything here reads the map through CFrontMapView, so
// it runs on a hand-made graph as well as on the game's map.

#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <utility>
#include <vector>

// What the lines read of the map.
class CFrontMapView
{
public:
    virtual ~CFrontMapView() = default;
    // The neighbour ids of the province, in the order of its adjacency records.
    virtual const std::vector<int>& GetNeighbours(int province) const = 0;
    // Land of a side that the own country may face across a front.
    virtual bool IsForeign(int province) const = 0;
    // The province's integer map position.
    virtual SVector2 GetPosition(int province) const = 0;

    bool IsAdjacent(int province, int other) const;
};

// One walked line. starts[j] is the number of foreign provinces recorded
// before own province j was scanned; the last entry is the total. Own
// province j faces foreign provinces starts[j] .. starts[j + 1] - 1, and the
// one before them (the last of the province before it) where it touches it;
// with none of its own, the one after them where it touches it.
struct CFrontLine
{
    std::vector<int> m_Own;
    std::vector<std::int32_t> m_Starts;
    std::vector<int> m_Foreign;

    void Reverse();
    // Appends the other line's provinces and empties its own list.
    void Append(CFrontLine& other);
    void DropLastOwn();
    void DropLastForeign();
};

// One vertex of a band: the map-plane position and (u, v).
struct SFrontVertex
{
    float x, y;
    float u, v;
};
static_assert(sizeof(SFrontVertex) == 16, "front vertices are 16 bytes");

struct SFrontBand
{
    std::vector<SFrontVertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
};

// The area's ids that name a province (1 .. provinceCount - 1), each once, at
// most provinceCount of them; the number of ids left out goes to dropped.
std::vector<int> CleanFrontArea(const std::vector<int>& area, int provinceCount, int& dropped);
// The lines of the area: ids that repeat in the area count once.
std::vector<CFrontLine> BuildFrontLines(const CFrontMapView& map, const std::vector<int>& area);
// Joins lines that continue one another until a round joins nothing.
void MergeFrontLines(const CFrontMapView& map, std::vector<CFrontLine>& lines);
// Each own province with each foreign one it faces, in line order.
std::vector<std::pair<int, int>> GetFrontLinePairs(const CFrontMapView& map, const CFrontLine& line);
// The midpoints between each own province and the foreign ones it faces.
std::vector<SVector2> GetFrontLinePoints(const CFrontMapView& map, const CFrontLine& line);
// Two relaxation rounds, then one round of corner cutting.
std::vector<SVector2> SmoothFrontLine(std::vector<SVector2> points);
// The band 3 map units to each side of the points, cut into pieces that 16-bit
// indices reach (neighbouring pieces share their end points); none for fewer
// than two points.
std::vector<SFrontBand> BuildFrontBands(const std::vector<SVector2>& points);
// Points of one band at most.
inline constexpr int MAX_FRONT_BAND_POINTS = 32767;
inline constexpr float FRONT_HALF_WIDTH = 3.0f;
