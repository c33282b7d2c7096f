// Area meshes from cell runs: the run-to-quad step and the welding.
#include "mapobjects/cell_runs.h"

#include "platform/log.h"

#include <array>
#include <unordered_map>

namespace
{
// Turns rows of neighbouring cells into quads whose slanted or straight ends follow the cell
// flags, and welds their corners into an indexed triangle mesh. AddCellRuns splits the cell list
// into runs, ComputeRunEnd places the corners of both ends, and CRunMeshBuilder numbers the
// corners and writes two triangles per quad. An end depends only on its column, row, flags and
// offset, so two areas meeting at a column get the same edge there.
constexpr std::uint8_t FLAG_STRAIGHT = 2;
constexpr std::uint8_t FLAG_BOTTOM_BACK = 8;
constexpr std::uint8_t FLAG_TOP_FORWARD = 4;
constexpr std::uint8_t FLAG_TOP_BACK = 1;
constexpr std::uint8_t FLAG_NEXT_DECIDES = 0x20;

std::uint8_t ReadCellFlags(const SCellFlagMap& flags, int x, int y, CPoint<int> offset)
{
    // The sum is made in 64 bits so that a large offset cannot overflow an int. Cells outside the
    // map read as 0, which leaves an end straight.
    const std::int64_t fx = static_cast<std::int64_t>(x) + offset.m_X;
    const std::int64_t fy = static_cast<std::int64_t>(y) + offset.m_Y;
    if (flags.m_Data == nullptr || fx < 0 || fy < 0 || fx >= flags.m_Width || fy >= flags.m_Height)
        return 0;
    return flags.m_Data[fy * flags.m_Stride + fx];
}

// The bottom and top corner columns of one end of a run.
struct SRunEnd
{
    int m_Bottom;
    int m_Top;
};

// The end whose corners start at column and whose flags are those of cell (column, y).
SRunEnd ComputeRunEnd(const SCellFlagMap& flags, int column, int y, CPoint<int> offset)
{
    SRunEnd end{column, column};
    const std::uint8_t own = ReadCellFlags(flags, column, y, offset);
    if (own & FLAG_STRAIGHT)
        return end;
    // The order of the tests is the rule: the first matching flag decides and the others are
    // ignored. For column 6, FLAG_BOTTOM_BACK gives bottom 5 and top 6, even if FLAG_TOP_FORWARD
    // is set as well.
    if (own & FLAG_BOTTOM_BACK)
        end.m_Bottom = column - 1;
    else if (own & FLAG_TOP_FORWARD)
        end.m_Top = column + 1;
    else if (own & FLAG_TOP_BACK)
        end.m_Top = column - 1;
    else if (own & FLAG_NEXT_DECIDES)
    {
        const std::uint8_t next = ReadCellFlags(flags, column + 1, y, offset);
        if (next & FLAG_STRAIGHT)
            end.m_Bottom = column + 1;
        else if (next & FLAG_BOTTOM_BACK)
            ;
        else if (next & FLAG_TOP_FORWARD)
            end.m_Top = column + 1;
        else if (next & FLAG_TOP_BACK)
            end.m_Top = column - 1;
    }
    return end;
}

// Packs x into the upper half and y into the lower. The cast to 32 bits keeps a negative y from
// spreading its sign into the x half: (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t PositionKey(CPoint<int> position)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.m_X)) << 32) |
           static_cast<std::uint32_t>(position.m_Y);
}

// Welds while it appends: a vertex equal to one this call added before takes
// that one's number, so the numbers are those of first appearance.
class CRunMeshBuilder
{
public:
    CRunMeshBuilder(std::vector<CPoint<int>>& vertices, std::vector<std::uint16_t>& indices)
        : m_Vertices(vertices), m_Indices(indices)
    {
    }

    // False, adding nothing, when the quad's new vertices would not fit.
    bool AddQuad(const std::array<CPoint<int>, 4>& corners)
    {
        std::array<std::uint16_t, 4> numbers{};
        std::size_t added = 0;
        for (const CPoint<int>& corner : corners)
            if (m_Welded.find(PositionKey(corner)) == m_Welded.end())
                ++added;
        // The limit is tested before anything is written, so a refused quad leaves both lists as
        // they were.
        if (m_Vertices.size() + added > CELL_RUN_MAX_VERTICES)
            return false;
        for (std::size_t i = 0; i < corners.size(); ++i)
            numbers[i] = Weld(corners[i]);
        // Corners arrive as bottom left, bottom right, top left, top right. Both triangles share
        // the diagonal from 1 to 2 and wind the same way.
        AddTriangle(numbers[1], numbers[0], numbers[2]);
        AddTriangle(numbers[1], numbers[2], numbers[3]);
        return true;
    }

private:
    std::uint16_t Weld(CPoint<int> position)
    {
        // The number is the position in the caller's whole list, so indices stay right when the
        // list already holds vertices; those earlier ones are not welded to.
        const auto [entry, inserted] =
            m_Welded.try_emplace(PositionKey(position), static_cast<std::uint16_t>(m_Vertices.size()));
        if (inserted)
            m_Vertices.push_back(position);
        return entry->second;
    }

    // A triangle that welding collapsed covers nothing.
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c)
    {
        if (a == b || b == c || a == c)
            return;
        m_Indices.push_back(a);
        m_Indices.push_back(b);
        m_Indices.push_back(c);
    }

    std::vector<CPoint<int>>& m_Vertices;
    std::vector<std::uint16_t>& m_Indices;
    std::unordered_map<std::uint64_t, std::uint16_t> m_Welded;
};
}

bool AddCellRuns(const std::vector<CPoint<int>>& cells, std::int32_t tag, const SCellFlagMap& flags,
                 std::vector<CPoint<int>>& vertices, std::vector<std::uint16_t>& indices,
                 std::vector<std::int32_t>& tags, CPoint<int> origin, CPoint<int> cellOffset)
{
    CRunMeshBuilder builder(vertices, indices);
    bool fitted = true;
    for (std::size_t first = 0; first < cells.size() && fitted;)
    {
        // A run grows while the next cell is in the same row and one column further. Cells at x 4,
        // 5, 6 and 8 give two runs, so the list should be ordered by row and then by x to get long
        // ones.
        std::size_t last = first;
        while (last + 1 < cells.size() && cells[last + 1].m_Y == cells[first].m_Y &&
               cells[last + 1].m_X == cells[last].m_X + 1)
            ++last;
        const int y = cells[first].m_Y;
        // The left end is that of the cell before the run. A straight run from 4 to 6 gets the
        // columns 3 and 6, three cells wide.
        const SRunEnd left = ComputeRunEnd(flags, cells[first].m_X - 1, y, cellOffset);
        const SRunEnd right = ComputeRunEnd(flags, cells[last].m_X, y, cellOffset);
        // Row y spans y - 1 to y, so its top is the bottom of row y + 1 and equal corners weld
        // across rows.
        const int bottom = y - origin.m_Y - 1;
        const int top = y - origin.m_Y;
        fitted = builder.AddQuad({CPoint<int>(left.m_Bottom - origin.m_X, bottom),
                                  CPoint<int>(right.m_Bottom - origin.m_X, bottom),
                                  CPoint<int>(left.m_Top - origin.m_X, top),
                                  CPoint<int>(right.m_Top - origin.m_X, top)});
        first = last + 1;
    }
    // Runs even after a refused quad, so each vertex already added has its tag. Tags missing on
    // entry would be filled with this area's tag too.
    while (tags.size() < vertices.size())
        tags.push_back(tag);
    if (!fitted)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The mesh of area " << tag << " passes " << CELL_RUN_MAX_VERTICES
                                           << " vertices; its remaining cell runs were left out" << std::endl;
    return fitted;
}
