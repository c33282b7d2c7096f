// The cells of a build record: a cell quad per cell in its province's slot,
// a border-strip quad where the cell touches another province of its kind,
// and the province corners, where three land provinces meet.

#include "maprender/province_manager.h"

#include "map/map.h"
#include "map/province_template.h"
#include "platform/log.h"

#include <algorithm>
#include <array>

namespace
{
struct SCellCorner
{
    float m_DX;
    float m_DY;
    float m_U;
    float m_V;
};
// The corners of a pixel: upper left, upper right, lower left, lower right;
// u is 0 on the left side, v 0 on the lower side.
constexpr SCellCorner CORNER_A = {-0.5f, -0.5f, 0.0f, 1.0f};
constexpr SCellCorner CORNER_B = {0.5f, -0.5f, 1.0f, 1.0f};
constexpr SCellCorner CORNER_C = {-0.5f, 0.5f, 0.0f, 0.0f};
constexpr SCellCorner CORNER_D = {0.5f, 0.5f, 1.0f, 0.0f};
// The four vertices of each cell code; the triangles repeat one vertex.
constexpr std::array<std::array<SCellCorner, 4>, 5> CELL_CORNERS = {{
    {CORNER_A, CORNER_C, CORNER_D, CORNER_B},
    {CORNER_A, CORNER_C, CORNER_B, CORNER_B},
    {CORNER_A, CORNER_D, CORNER_B, CORNER_B},
    {CORNER_A, CORNER_C, CORNER_D, CORNER_D},
    {CORNER_C, CORNER_D, CORNER_B, CORNER_B},
}};
// The triangles (v, v+1, v+2) and (v+2, v+3, v) of a cell.
constexpr std::array<int, 6> CELL_TRIANGLES = {0, 1, 2, 2, 3, 0};

// The eight neighbours N0 to N7, and which of them are orthogonal.
struct SNeighbourOffset
{
    int m_DX;
    int m_DY;
    bool m_Orthogonal;
};
constexpr std::array<SNeighbourOffset, 8> CELL_NEIGHBOURS = {{
    {-1, 1, false}, {0, 1, true},  {1, 1, false},   {-1, 0, true},
    {1, 0, true},   {-1, -1, false}, {0, -1, true}, {1, -1, false},
}};
// The pairs of orthogonal neighbours that make a corner: (N1, N3), (N6, N3),
// (N1, N4), (N6, N4).
constexpr std::array<std::array<int, 2>, 4> CORNER_PAIRS = {{{1, 3}, {6, 3}, {1, 4}, {6, 4}}};

constexpr std::size_t MAX_INDEXED_VERTICES = 65536;

std::uint32_t BorderColour(const SBorderTexel& texel, int cellId)
{
    return static_cast<std::uint32_t>((texel.m_A * 8) & 0xFF) << 24 | static_cast<std::uint32_t>(cellId & 0xFF) << 16 |
           static_cast<std::uint32_t>((cellId >> 8) & 0xFF) << 8 | static_cast<std::uint32_t>((texel.m_R * 8) & 0xFF);
}
} // namespace

void CProvinceManager::BuildProvinceCells(const CQuadBuildRecord& record, SQuadCellBuild& build)
{
    if (record.GetCellCount() == 0)
        return;
    SProvinceSlot& slot = FindProvinceSlot(record.m_ProvinceId);
    for (std::size_t i = 0; i < record.GetCellCount(); ++i)
    {
        // 16-bit indices reach 65536 vertices of a quad.
        if (build.m_CellVertices.size() + 4 > MAX_INDEXED_VERTICES ||
            build.m_BorderVertices.size() + 4 > MAX_INDEXED_VERTICES)
        {
            LOG(LOG_CATEGORY_ERROR) << "Province " << record.m_ProvinceId << " overflows the 65536 vertices of its quad; "
                                    << record.GetCellCount() - i << " of its cells are left out" << std::endl;
            return;
        }
        const SCellPixel pixel = record.m_Pixels[i];
        const SCellPixel offset = record.m_ColourOffsets[i];
        const int own = m_Map.GetProvinceAtPixel(pixel.m_X, pixel.m_Y);
        const int cellId = m_Map.GetProvinceAtPixel(pixel.m_X + offset.m_X, pixel.m_Y + offset.m_Y);
        std::array<int, 8> neighbours{};
        for (std::size_t k = 0; k < neighbours.size(); ++k)
            neighbours[k] = m_Map.GetProvinceAtPixel(pixel.m_X + CELL_NEIGHBOURS[k].m_DX,
                                                     pixel.m_Y + CELL_NEIGHBOURS[k].m_DY);

        // The border neighbour: another province of own's kind, an
        // orthogonal one before a diagonal one, the last orthogonal one.
        const bool ownSea = m_Map.IsSea(own);
        const auto qualifies = [&](int n) {
            return n != own && (ownSea ? m_Map.IsSea(n) : !m_Map.IsSea(n) && n != 0);
        };
        bool bordered = false;
        int chosen = 0;
        for (std::size_t k = 0; k < neighbours.size(); ++k)
            if (qualifies(neighbours[k]))
            {
                if (!bordered || CELL_NEIGHBOURS[k].m_Orthogonal)
                    chosen = neighbours[k];
                bordered = true;
            }

        bool corner = false;
        if (bordered)
            for (const auto& pair : CORNER_PAIRS)
            {
                const int a = neighbours[static_cast<std::size_t>(pair[0])];
                const int b = neighbours[static_cast<std::size_t>(pair[1])];
                corner = corner || (a != own && b != own && a != b && !m_Map.IsSea(a) && !m_Map.IsSea(b));
            }
        const int cornerIndex = corner ? AddCorner(own, pixel.m_X, pixel.m_Y) : 0;
        const int code = bordered ? ComputeBorderCode(own, corner, cornerIndex, chosen) : 0;

        const auto cellBase = static_cast<int>(build.m_CellVertices.size());
        const auto borderBase = static_cast<int>(build.m_BorderVertices.size());
        if (bordered)
            for (const int step : CELL_TRIANGLES)
                build.m_BorderIndices.push_back(static_cast<std::uint16_t>(borderBase + step));
        for (const int step : CELL_TRIANGLES)
            slot.m_Indices.push_back(static_cast<std::uint16_t>(cellBase + step));

        const SCellPosition local = record.m_LocalPositions[i];
        const float x = record.m_OffsetX + local.m_X;
        const float y = record.m_OffsetY + local.m_Y;
        const SBorderTexel texel =
            m_pBorderManager != nullptr ? m_pBorderManager->GetTexel(pixel.m_X, pixel.m_Y) : SBorderTexel{};
        const std::uint32_t colour = BorderColour(texel, cellId);
        const int cellCode = record.m_CellCodes[i];
        const auto& corners = CELL_CORNERS[static_cast<std::size_t>(cellCode >= 0 && cellCode <= 4 ? cellCode : 0)];
        for (const SCellCorner& vertex : corners)
        {
            build.m_CellVertices.push_back({x + vertex.m_DX, y + vertex.m_DY, static_cast<std::int16_t>(cellId % 256),
                                            static_cast<std::int16_t>(cellId / 256)});
            if (bordered)
                build.m_BorderVertices.push_back({x + vertex.m_DX, y + vertex.m_DY,
                                                  static_cast<std::int16_t>(code % BORDER_CODE_TABLE_WIDTH),
                                                  static_cast<std::int16_t>(code / BORDER_CODE_TABLE_WIDTH), colour,
                                                  vertex.m_U, vertex.m_V});
        }
    }
}

int CProvinceManager::AddCorner(int provinceId, int x, int y)
{
    if (provinceId < 0 || static_cast<std::size_t>(provinceId) >= m_CornerLists.size())
        return 0;
    std::vector<SCornerPoint>& list = m_CornerLists[static_cast<std::size_t>(provinceId)];
    const SCornerPoint point{x, y};
    std::size_t position = 0;
    while (position < list.size() && !(list[position] == point))
        ++position;
    if (position == list.size())
    {
        list.push_back(point);
        std::uint8_t& logged = m_CornerOverflowLogged[static_cast<std::size_t>(provinceId)];
        if (list.size() > MAX_CORNER_INDEX && logged == 0)
        {
            logged = 1;
            LOG(LOG_CATEGORY_ERROR) << "To many corners in province " << provinceId << std::endl;
        }
    }
    return std::min(static_cast<int>(position), MAX_CORNER_INDEX);
}

int CProvinceManager::ComputeBorderCode(int own, bool corner, int cornerIndex, int chosen)
{
    const CProvinceTemplate* provinceTemplate = m_Map.GetProvinceTemplate(own);
    int position = -1;
    if (corner)
        position = (provinceTemplate != nullptr ? static_cast<int>(provinceTemplate->GetAdjacencies().size()) : 0) +
                   cornerIndex;
    else if (provinceTemplate != nullptr)
        position = provinceTemplate->GetAdjacencyIndex(chosen);
    // The codes of a province stay in its own block of the border texture.
    constexpr int LAST_POSITION = BORDER_CODES_PER_PROVINCE - 1;
    if (position > LAST_POSITION)
    {
        position = LAST_POSITION;
        if (own >= 0 && static_cast<std::size_t>(own) < m_CodeOverflowLogged.size() &&
            m_CodeOverflowLogged[static_cast<std::size_t>(own)] == 0)
        {
            m_CodeOverflowLogged[static_cast<std::size_t>(own)] = 1;
            LOG(LOG_CATEGORY_ERROR) << "Province " << own << " has more borders and corners than its "
                                    << BORDER_CODES_PER_PROVINCE << " border codes; the further ones share the last"
                                    << std::endl;
        }
    }
    return own * BORDER_CODES_PER_PROVINCE + position;
}
