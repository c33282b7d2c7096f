// Coast pieces and wave pixels: the classification of a land pixel by the
// water around it, the jittered fans of the pieces and the triangles that
// link neighbouring pieces.

#include "maprender/coast_pieces.h"

#include "graphics/device/d3d_maths.h"
#include "graphics/gradient_noise.h"

#include <array>
#include <cmath>

namespace
{
// Turns land pixels into wave pixels and coast pieces, and the pieces into one triangle mesh.
// ClassifyCoastPixel looks at the water around a pixel, appends its waves and queues its pieces in
// a list that caps the vertex total. BuildCoastMesh then lays out every queued piece relative to a
// centre, with shorelines displaced by fractal noise, and stores link points and vertex numbers in
// the piece. Only after that can its second pass join each piece to the nearest neighbour.
struct SOffset
{
    int m_DX;
    int m_DY;
};

// The neighbours N0 to N7 of a pixel.
constexpr std::array<SOffset, 8> NEIGHBOURS = {{
    {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1},
}};

// The base points of each piece type, as pixels relative to the land pixel;
// a base point stands for its pixel's corner towards +x and +y. Edge pieces
// have no third and fourth point, corner pieces no third.
struct SPieceShape
{
    SOffset m_A;
    SOffset m_B;
    SOffset m_C;
    SOffset m_D;
};
// The row number is the piece type, so the types given out by ClassifyCoastPixel depend on this
// order. It uses 1 to 15; row 0 is a blank that keeps the numbering. The order of the first two
// points matters too, because BuildFanPiece derives the seaward side from it.
constexpr std::array<SPieceShape, 16> PIECE_SHAPES = {{
    {},
    {{0, -1}, {0, 0}, {}, {}},
    {{-1, 0}, {-1, -1}, {}, {}},
    {{0, 0}, {-1, 0}, {}, {}},
    {{-1, -1}, {0, -1}, {}, {}},
    {{1, -1}, {0, 0}, {}, {0, -1}},
    {{-1, 0}, {-2, -1}, {}, {-1, -1}},
    {{-1, -2}, {0, -1}, {}, {-1, -1}},
    {{-2, 0}, {-1, -1}, {}, {-1, 0}},
    {{-1, -1}, {0, -2}, {}, {0, -1}},
    {{-1, -2}, {0, -1}, {}, {-1, -1}},
    {{0, 0}, {-1, 1}, {}, {-1, 0}},
    {{1, 0}, {1, -1}, {0, 0}, {0, -1}},
    {{-2, -1}, {-2, 0}, {-1, -1}, {-1, 0}},
    {{-1, 1}, {0, 1}, {-1, 0}, {0, 0}},
    {{0, -2}, {-1, -2}, {0, -1}, {-1, -1}},
}};
constexpr int LAST_EDGE_TYPE = 4;
// These counts must match what the builders push. A fan has 7 vertices and 5 triangles, an end
// piece 8 vertices and 6 triangles; one link triangle each brings the indices to 6 * 3 = 18 and 7
// * 3 = 21.
constexpr int EDGE_VERTICES = 7;
constexpr int END_VERTICES = 8;
constexpr int EDGE_INDICES = 18;
constexpr int END_INDICES = 21;
constexpr float THIRD = 0.33333334f;
constexpr float LINK_DISTANCE = 2.0f;
constexpr float LINK_TARGET_DISTANCE = 1.0f;

// The water neighbours of one land pixel, by neighbour number.
using TWaterRing = std::array<bool, 8>;

TWaterRing ReadWaterRing(const SCoastRaster& raster, int x, int y)
{
    TWaterRing ring{};
    for (std::size_t k = 0; k < NEIGHBOURS.size(); ++k)
        ring[k] = raster.m_IsWater(x + NEIGHBOURS[k].m_DX, y + NEIGHBOURS[k].m_DY);
    return ring;
}

// With a width of 10 this leaves x from 1 to 8, so all eight direct neighbours of an accepted
// pixel lie on the raster.
bool OnOuterRing(const SCoastRaster& raster, int x, int y)
{
    return x < 1 || x >= raster.m_Width - 1 || y < 1 || y >= raster.m_Height - 1;
}

// An edge neighbour of the wave table: its two diagonals and two sides, the
// type of each row of the table, and how its segment is laid.
struct SEdgeWave
{
    int m_Neighbour;
    int m_FirstDiagonal;
    int m_SecondDiagonal;
    int m_FirstSide;
    int m_SecondSide;
    // dry-dry, dry-water, water-dry, water-water with sides dry, only the
    // second side water, only the first side water, both sides water.
    std::array<int, 7> m_Types;
    // When true, the segment runs along x at a fixed y of m_Edge; otherwise it runs along y at a
    // fixed x. The sign of m_Edge follows the neighbour's direction, as with +0.5 for neighbour 1
    // at dy = 1.
    bool m_Horizontal;
    float m_Edge;
};
constexpr std::array<SEdgeWave, 4> EDGE_WAVES = {{
    {1, 0, 2, 3, 4, {8, 12, 13, 7, 11, 10, 9}, true, 0.5f},
    {6, 5, 7, 3, 4, {1, 5, 6, 0, 4, 3, 2}, true, -0.5f},
    {4, 7, 2, 6, 1, {15, 20, 19, 14, 17, 18, 16}, false, 0.5f},
    {3, 5, 0, 6, 1, {22, 27, 26, 21, 24, 25, 23}, false, -0.5f},
}};

struct SDiagonalWave
{
    int m_Neighbour;
    std::array<int, 2> m_Orthogonals;
    std::array<int, 2> m_First;
    std::array<int, 2> m_Second;
    // The first of six consecutive types, up to base + 5. The bases 28, 34, 40 and 46 therefore
    // lie 6 apart and follow the edge types, which end at 27.
    int m_BaseType;
    SCoastPoint m_Corner;
};
constexpr std::array<SDiagonalWave, 4> DIAGONAL_WAVES = {{
    {5, {6, 3}, {0, 1}, {7, 4}, 34, {-0.5f, -0.5f}},
    {7, {6, 4}, {1, 2}, {5, 3}, 28, {0.5f, -0.5f}},
    {0, {1, 3}, {4, 2}, {5, 6}, 46, {-0.5f, 0.5f}},
    {2, {1, 4}, {3, 0}, {6, 7}, 40, {0.5f, 0.5f}},
}};

void AddEdgeWave(const SEdgeWave& edge, const TWaterRing& ring, int x, int y, std::vector<CWavePixel>& waves)
{
    const bool first = ring[static_cast<std::size_t>(edge.m_FirstDiagonal)];
    const bool second = ring[static_cast<std::size_t>(edge.m_SecondDiagonal)];
    const bool firstSide = ring[static_cast<std::size_t>(edge.m_FirstSide)];
    const bool secondSide = ring[static_cast<std::size_t>(edge.m_SecondSide)];
    // Row -1 means no wave: one diagonal is water and so is the side next to it. For neighbour 1
    // with only diagonal 2 wet, a dry side 4 gives row 1 and type 12, while a wet side 4 gives
    // nothing.
    int row = -1;
    if (!first && !second)
        row = 0;
    else if (!first)
        row = secondSide ? -1 : 1;
    else if (!second)
        row = firstSide ? -1 : 2;
    else
        row = !firstSide && !secondSide ? 3 : (!firstSide ? 4 : (!secondSide ? 5 : 6));
    if (row < 0)
        return;
    const SOffset at = NEIGHBOURS[static_cast<std::size_t>(edge.m_Neighbour)];
    CWavePixel wave;
    wave.m_X = x + at.m_DX;
    wave.m_Y = y + at.m_DY;
    wave.m_Type = edge.m_Types[static_cast<std::size_t>(row)];
    if (edge.m_Horizontal)
    {
        wave.m_AY = wave.m_BY = edge.m_Edge;
        // An end reaches out to 0.5 only where the side beside it is water. With both sides dry
        // the two ends coincide at 0 and the segment is a single point.
        wave.m_AX = firstSide ? -0.5f : 0.0f;
        wave.m_BX = secondSide ? 0.5f : 0.0f;
    }
    else
    {
        wave.m_AX = wave.m_BX = edge.m_Edge;
        // The ends swap sides compared with the horizontal case. Here the second side is neighbour
        // 1 at +y and the first is neighbour 6 at -y, so A is the +y end, while a horizontal
        // segment has A at -x.
        wave.m_AY = secondSide ? 0.5f : 0.0f;
        wave.m_BY = firstSide ? -0.5f : 0.0f;
    }
    waves.push_back(wave);
}

void AddDiagonalWave(const SDiagonalWave& diagonal, const TWaterRing& ring, int x, int y,
                     std::vector<CWavePixel>& waves)
{
    const auto wet = [&ring](int k) { return ring[static_cast<std::size_t>(k)]; };
    const bool a = wet(diagonal.m_Orthogonals[0]);
    const bool b = wet(diagonal.m_Orthogonals[1]);
    const SOffset at = NEIGHBOURS[static_cast<std::size_t>(diagonal.m_Neighbour)];
    const auto add = [&](int type) {
        // Both ends are the same corner, so a diagonal wave is a point and not a stretch of shore.
        waves.push_back({x + at.m_DX, y + at.m_DY, type, diagonal.m_Corner.m_X, diagonal.m_Corner.m_Y,
                         diagonal.m_Corner.m_X, diagonal.m_Corner.m_Y});
    };
    const int base = diagonal.m_BaseType;
    if (!a && !b)
    {
        add(base + 5);
        return;
    }
    // Exactly one wet orthogonal neighbour adds no diagonal wave.
    if (a != b)
        return;
    // Each pair counts only when both its pixels are water. For neighbour 5 with base 34, both
    // pairs wet give types 35 and 37, only the first 35 and 38, only the second 36 and 37, and
    // neither gives 34 alone.
    const bool first = wet(diagonal.m_First[0]) && wet(diagonal.m_First[1]);
    const bool second = wet(diagonal.m_Second[0]) && wet(diagonal.m_Second[1]);
    if (first && second)
    {
        add(base + 1);
        add(base + 3);
    }
    else if (first)
    {
        add(base + 1);
        add(base + 4);
    }
    else if (second)
    {
        add(base + 2);
        add(base + 3);
    }
    else
        add(base);
}

SCoastPoint BasePoint(const CCoastPiece& piece, SOffset offset, int centreX, int centreY)
{
    // The subtraction is done in integers, so large map coordinates lose no precision. A piece at
    // (100, 40) with centre (96, 32) and offset (-1, 0) gives (3.5, 8.5).
    return {static_cast<float>(piece.m_X + offset.m_DX - centreX) + 0.5f,
            static_cast<float>(piece.m_Y + offset.m_DY - centreY) + 0.5f};
}

SCoastPoint Add(SCoastPoint a, SCoastPoint b, float scale)
{
    return {a.m_X + b.m_X * scale, a.m_Y + b.m_Y * scale};
}

// The unit direction from a to b; (0, 0) when the two points are one.
SCoastPoint Direction(SCoastPoint a, SCoastPoint b)
{
    const float dx = b.m_X - a.m_X;
    const float dy = b.m_Y - a.m_Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is caught along with 0.
    if (!(length > 0.0f))
        return {};
    return {dx / length, dy / length};
}

float Distance(SCoastPoint a, SCoastPoint b)
{
    const float dx = b.m_X - a.m_X;
    const float dy = b.m_Y - a.m_Y;
    return std::sqrt(dx * dx + dy * dy);
}

std::uint32_t CoastColour(int provinceId)
{
    // Id 1000 is 3 * 256 + 232 and gives 0x00E80300; the highest and lowest bytes stay 0.
    return static_cast<std::uint32_t>(provinceId % 256) << 16 | static_cast<std::uint32_t>((provinceId / 256) & 0xFF)
                                                                    << 8;
}

// Vertex numbers are cut to 16 bits here without a check. What bounds them is the vertex cap in
// AddCoastPiece, so pieces should enter the mesh only through that list.
void AddTriangle(SCoastMesh& mesh, int a, int b, int c)
{
    mesh.m_Indices.push_back(static_cast<std::uint16_t>(a));
    mesh.m_Indices.push_back(static_cast<std::uint16_t>(b));
    mesh.m_Indices.push_back(static_cast<std::uint16_t>(c));
}

void BuildFanPiece(CCoastPiece& piece, const SPieceShape& shape, int c, int centreX, int centreY,
                   CFractalNoise& noise, SCoastMesh& mesh)
{
    const SCoastPoint a = BasePoint(piece, shape.m_A, centreX, centreY);
    const SCoastPoint b = BasePoint(piece, shape.m_B, centreX, centreY);
    const SCoastPoint d = Direction(a, b);
    // The hub of the fan. An edge piece is one unit long, so half a unit from a is its midpoint; a
    // corner piece uses its fourth base point.
    const SCoastPoint r = piece.m_Type <= LAST_EDGE_TYPE ? Add(a, d, 0.5f) : BasePoint(piece, shape.m_D, centreX, centreY);
    // The direction turned by a right angle, towards the water. For type 1, a to b runs along +y,
    // so push is (1, 0), where its water neighbours lie; swapping a and b would push the shore
    // inland.
    const SCoastPoint push{d.m_Y, -d.m_X};
    std::array<SCoastPoint, 4> q{};
    for (std::size_t k = 0; k < q.size(); ++k)
    {
        // The four points span one unit from a. On an edge piece the last one starts at b; on a
        // corner piece, whose base line is about 1.41 long, it stops short of b.
        q[k] = Add(a, d, static_cast<float>(k) * THIRD);
        q[k] = Add(q[k], push, noise.CoastJitter(q[k]));
    }
    const std::uint32_t colour = CoastColour(piece.m_ProvinceId);
    // This order fixes the numbers used below: c is a, c + 1 is b, c + 2 is the hub and c + 3 to c
    // + 6 are the displaced shore points.
    for (const SCoastPoint& point : {a, b, r, q[0], q[1], q[2], q[3]})
        mesh.m_Vertices.push_back({point.m_X, point.m_Y, colour});
    AddTriangle(mesh, c + 2, c, c + 3);
    AddTriangle(mesh, c + 3, c + 4, c + 2);
    AddTriangle(mesh, c + 4, c + 5, c + 2);
    AddTriangle(mesh, c + 5, c + 6, c + 2);
    AddTriangle(mesh, c + 6, c + 1, c + 2);
    // The link triangle will start at a and its first shore point, and other pieces may attach to
    // the last one. The end point used for matching is the hub, not b.
    piece.m_LinkStart = c;
    piece.m_LinkAnchor = c + 3;
    piece.m_LinkTarget = c + 6;
    piece.m_AnchorPoint = q[0];
    piece.m_TargetPoint = q[3];
    piece.m_StartPoint = a;
    piece.m_EndPoint = r;
}

void BuildEndPiece(CCoastPiece& piece, const SPieceShape& shape, int c, int centreX, int centreY,
                   CFractalNoise& noise, SCoastMesh& mesh)
{
    const SCoastPoint a = BasePoint(piece, shape.m_A, centreX, centreY);
    const SCoastPoint b = BasePoint(piece, shape.m_B, centreX, centreY);
    const SCoastPoint pc = BasePoint(piece, shape.m_C, centreX, centreY);
    const SCoastPoint pd = BasePoint(piece, shape.m_D, centreX, centreY);
    const SCoastPoint d1 = Direction(a, b);
    const SCoastPoint d2 = Direction(a, pc);
    // The two outer corners move towards each other along a to b. Each moves at most 0.5 on a side
    // one unit long, so they can meet in the middle but not cross.
    const SCoastPoint u = Add(a, d1, noise.CoastJitter(a));
    const SCoastPoint v = Add(b, d1, -noise.CoastJitter(b));
    // The second displacement goes from a towards pc, that is back to the land pixel. It serves v
    // as well, because b to pd runs parallel to a to pc in types 12 to 15.
    const SCoastPoint u2 = Add(u, d2, noise.CoastJitter(u));
    const SCoastPoint v2 = Add(v, d2, noise.CoastJitter(v));
    const std::uint32_t colour = CoastColour(piece.m_ProvinceId);
    for (const SCoastPoint& point : {a, b, pc, pd, u, v, u2, v2})
        mesh.m_Vertices.push_back({point.m_X, point.m_Y, colour});
    AddTriangle(mesh, c, c + 4, c + 2);
    AddTriangle(mesh, c + 4, c + 2, c + 6);
    AddTriangle(mesh, c + 6, c + 2, c + 7);
    AddTriangle(mesh, c + 7, c + 2, c + 3);
    AddTriangle(mesh, c + 5, c + 7, c + 3);
    AddTriangle(mesh, c + 1, c + 5, c + 3);
    // Links run the other way round than in a fan: they start at b and v, and a neighbour attaches
    // to u.
    piece.m_LinkStart = c + 1;
    piece.m_LinkAnchor = c + 5;
    piece.m_LinkTarget = c + 4;
    piece.m_AnchorPoint = v;
    piece.m_TargetPoint = u;
    piece.m_StartPoint = b;
    piece.m_EndPoint = a;
}
} // namespace

CCoastPiece InitCoastPiece(int x, int y, int type, int provinceId)
{
    CCoastPiece piece;
    piece.m_X = x;
    piece.m_Y = y;
    piece.m_Type = type;
    piece.m_ProvinceId = provinceId;
    return piece;
}

bool CCoastPieceList::AddCoastPiece(const CCoastPiece& piece)
{
    const int vertices = piece.IsEndPiece() ? END_VERTICES : EDGE_VERTICES;
    // Tested before anything changes, so a refused piece leaves list and totals as they were. A
    // refusal is not final: a 7-vertex piece can still fit after an 8-vertex one did not.
    if (m_VertexTotal + vertices > MAX_VERTICES)
        return false;
    m_Pieces.push_back(piece);
    m_VertexTotal += vertices;
    m_IndexTotal += piece.IsEndPiece() ? END_INDICES : EDGE_INDICES;
    return true;
}

float CFractalNoise::Evaluate(const SVector3& point, double h, double lacunarity, double octaves)
{
    const int whole = static_cast<int>(octaves);
    // Filled only while empty, so the values of the first call stay in force and later calls with
    // another h or lacunarity reuse them. One entry more than the whole octaves is kept for the
    // fractional one. With h 0.3 and lacunarity 0.4 the weights grow, from 1 to about 1.32 and on.
    if (m_Amplitudes.empty())
        for (int i = 0; i <= whole; ++i)
            m_Amplitudes.push_back(std::pow(std::pow(lacunarity, i), -h));
    SVector3 p = point;
    double sum = 0.0;
    // The size test matters when a later call asks for more octaves than the table was made for.
    for (int i = 0; i < whole && static_cast<std::size_t>(i) < m_Amplitudes.size(); ++i)
    {
        sum += GradientNoise3(p) * m_Amplitudes[static_cast<std::size_t>(i)];
        p = p * static_cast<float>(lacunarity);
    }
    // With 5.0 octaves nothing is added here; 5.5 would add half of the sixth octave.
    const double fraction = octaves - whole;
    if (fraction > 0.0 && static_cast<std::size_t>(whole) < m_Amplitudes.size())
        sum += fraction * GradientNoise3(p) * m_Amplitudes[static_cast<std::size_t>(whole)];
    return static_cast<float>(sum);
}

float CFractalNoise::CoastJitter(const SCoastPoint& point)
{
    float jitter = std::fabs(Evaluate({point.m_X, point.m_Y, 0.0f}, 0.3, 0.4, 5.0));
    // Halving, not clamping, brings large values into range: 1.3 becomes 0.65 and then 0.325. The
    // result lies between 0 and 0.5, which BuildEndPiece relies on.
    while (jitter > 0.5f)
        jitter *= 0.5f;
    return jitter;
}

// Waves are placed on the water neighbours, not on the land pixel, so one land pixel can add
// several, and a water pixel can receive waves from more than one land pixel.
void AddWavePixels(const SCoastRaster& raster, int x, int y, std::vector<CWavePixel>& waves)
{
    if (OnOuterRing(raster, x, y))
        return;
    const TWaterRing ring = ReadWaterRing(raster, x, y);
    for (const SEdgeWave& edge : EDGE_WAVES)
        if (ring[static_cast<std::size_t>(edge.m_Neighbour)])
            AddEdgeWave(edge, ring, x, y, waves);
    for (const SDiagonalWave& diagonal : DIAGONAL_WAVES)
        if (ring[static_cast<std::size_t>(diagonal.m_Neighbour)])
            AddDiagonalWave(diagonal, ring, x, y, waves);
}

bool ClassifyCoastPixel(const SCoastRaster& raster, int x, int y, int provinceId, CCoastPieceList& pieces,
                        std::vector<CWavePixel>& waves)
{
    AddWavePixels(raster, x, y, waves);
    if (OnOuterRing(raster, x, y))
        return true;
    const auto w = [&](int dx, int dy) { return raster.m_IsWater(x + dx, y + dy); };
    bool fitted = true;
    // AddCoastPiece stands before the && so that it runs even after an earlier piece was refused.
    // The result is false if any piece did not fit, yet those that did fit stay in the list.
    const auto add = [&](int type) { fitted = pieces.AddCoastPiece(InitCoastPiece(x, y, type, provinceId)) && fitted; };

    // The four edge tests are independent: a side counts when all three pixels along it are water,
    // so a one-pixel island gets all four edge pieces.
    if (w(0, 1) && w(-1, 1) && w(1, 1))
        add(3);
    if (w(0, -1) && w(-1, -1) && w(1, -1))
        add(4);
    if (w(1, 0) && w(1, -1) && w(1, 1))
        add(1);
    if (w(-1, 0) && w(-1, -1) && w(-1, 1))
        add(2);

    // A wet side with both its diagonals dry gives an end piece. Any end piece rules out the
    // corner pieces further down, while edge pieces already added remain.
    bool ended = false;
    if (w(0, -1) && !w(-1, -1) && !w(1, -1))
    {
        add(15);
        ended = true;
    }
    if (w(0, 1) && !w(-1, 1) && !w(1, 1))
    {
        add(14);
        ended = true;
    }
    if (w(-1, 0) && !w(-1, 1) && !w(-1, -1))
    {
        add(13);
        ended = true;
    }
    if (w(1, 0) && !w(1, 1) && !w(1, -1))
    {
        add(12);
        return fitted;
    }
    if (ended)
        return fitted;

    // At most one of these four corner types is added, the earliest that matches; the three tests
    // after the chain stand on their own. Some tests look two pixels away, beyond the margin of
    // OnOuterRing: at x = 1 they ask for x = -1, so m_IsWater must accept such coordinates.
    if (w(-1, -1) && w(0, -1) && w(-1, 0) && !w(-1, 1) && w(-2, 0))
        add(8);
    else if (w(1, -1) && w(0, -1) && w(1, 0) && !w(-1, -1) && w(0, -2))
        add(7);
    else if (w(-1, 1) && w(-1, 0) && !w(-1, -1))
        add(6);
    else if (w(1, 1) && w(1, 0) && !w(1, -1))
        add(5);
    if (w(-1, -1) && w(0, -1) && !w(1, -1) && w(0, -2))
        add(9);
    if (w(1, -1) && w(0, -1) && !w(-1, -1) && w(0, -2))
        add(10);
    if (w(1, 1) && w(0, 1) && !w(-1, 1) && w(0, 2))
        add(11);
    return fitted;
}

int FindLinkedCoastPiece(const CCoastPieceList& pieces, const CCoastPiece& piece)
{
    int best = -1;
    float bestDistance = 1e17f;
    const std::vector<CCoastPiece>& all = pieces.GetPieces();
    for (std::size_t k = 0; k < all.size(); ++k)
    {
        const CCoastPiece& candidate = all[k];
        // Skips the piece itself. The type is compared too, because one pixel can hold several
        // pieces and these may link to each other.
        if (candidate.m_X == piece.m_X && candidate.m_Y == piece.m_Y && candidate.m_Type == piece.m_Type)
            continue;
        const float distance = Distance(candidate.m_EndPoint, piece.m_StartPoint);
        // The strict comparison lets the earlier piece in the list win a tie.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(k);
        }
    }
    return best >= 0 && bestDistance < LINK_DISTANCE ? best : -1;
}

SCoastMesh BuildCoastMesh(CCoastPieceList& pieces, int centreX, int centreY, CFractalNoise& noise)
{
    SCoastMesh mesh;
    mesh.m_Vertices.reserve(static_cast<std::size_t>(pieces.GetVertexTotal()));
    mesh.m_Indices.reserve(static_cast<std::size_t>(pieces.GetIndexTotal()));
    for (CCoastPiece& piece : pieces.GetPieces())
    {
        const int c = static_cast<int>(mesh.m_Vertices.size());
        // The type is used as an index unchecked, so it must lie between 0 and 15.
        const SPieceShape& shape = PIECE_SHAPES[static_cast<std::size_t>(piece.m_Type)];
        if (piece.IsEndPiece())
            BuildEndPiece(piece, shape, c, centreX, centreY, noise, mesh);
        else
            BuildFanPiece(piece, shape, c, centreX, centreY, noise, mesh);
    }
    // A separate pass is needed because a piece may link to one that comes later in the list,
    // whose points exist only once the loop above is done.
    const std::vector<CCoastPiece>& all = pieces.GetPieces();
    for (const CCoastPiece& piece : all)
    {
        const int linked = FindLinkedCoastPiece(pieces, piece);
        // Without a near enough neighbour the target stays the anchor, and the triangle has two
        // equal corners and no area. It is still added, so each piece uses the index count that
        // AddCoastPiece reserved for it.
        int target = piece.m_LinkAnchor;
        if (linked >= 0 &&
            Distance(all[static_cast<std::size_t>(linked)].m_TargetPoint, piece.m_AnchorPoint) < LINK_TARGET_DISTANCE)
            target = all[static_cast<std::size_t>(linked)].m_LinkTarget;
        AddTriangle(mesh, piece.m_LinkStart, piece.m_LinkAnchor, target);
    }
    return mesh;
}
