// The renderer's cache of the map: river points and corner codes, read from
// cache/map.bin when it is newer than the map's files, built otherwise.

#include "map/orv_map_cache.h"

#include "map/binary_io.h"
#include "map/map.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/bitmap.h"
#include "vfs/virtual_file_system.h"

#include <cstring>

namespace
{
// Borrowed pointer to the cache constructed last; null before the first one and after that one is
// destroyed.
COrvMapCache* g_MapCache = nullptr;

// "MAP_CACHE", three zero bytes, then the versions 2 and 3.
const std::uint8_t CACHE_HEADER[COrvMapCache::HEADER_SIZE] = {'M', 'A', 'P', '_', 'C', 'A', 'C', 'H', 'E', 0,
                                                              0,   0,   2,   0,   0,   0,   3,   0,   0,   0};
} // namespace

COrvMapCache::COrvMapCache(const CMap& map)
    : m_Map(map), m_GridWidth(map.GetWidth() + 1), m_GridHeight(map.GetHeight() + 1), m_Path(CMap::GetMapCachePath())
{
    // Either path leaves both the river points and the grid filled. IsValid looks only at file
    // times, and Read then checks the contents; if either refuses, the data is built from the map,
    // which must therefore be loaded already.
    if (IsValid() && Read())
        m_Read = true;
    else
    {
        Build();
        Write();
    }
    // Set last, so GetInstance never returns a cache that is still being filled, and a constructor
    // that throws leaves the earlier pointer in place.
    g_MapCache = this;
}

COrvMapCache::~COrvMapCache()
{
    // A newer cache may have registered itself in the meantime; destroying the older one must not
    // unregister it.
    if (g_MapCache == this)
        g_MapCache = nullptr;
}

COrvMapCache* COrvMapCache::GetInstance()
{
    return g_MapCache;
}

std::uint8_t COrvMapCache::GetCode(int x, int y) const
{
    // The grid has one column and one row more than the map, so x = map width and y = map height
    // are still valid here.
    if (x < 0 || y < 0 || x >= m_GridWidth || y >= m_GridHeight)
        return 0;
    return m_Grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_GridWidth) + static_cast<std::size_t>(x)];
}

bool COrvMapCache::IsValid() const
{
    const std::int64_t cacheTime = CVirtualFileSystem::GetModificationTime(m_Path);
    // A negative time means there is no usable cache file.
    if (cacheTime < 0)
        return false;
    // The river points come from the rivers bitmap, so it counts among the
    // sources with the files the grid is made from.
    const CMap::EMapFile sources[] = {
        CMap::FILE_POSITIONS,   CMap::FILE_PROVINCES,          CMap::FILE_TERRAIN,
        CMap::FILE_DEFINITIONS, CMap::FILE_ADJACENCIES,        CMap::FILE_TERRAIN_DEFINITION,
        CMap::FILE_CONTINENT,   CMap::FILE_REGION,             CMap::FILE_COASTLINES,
        CMap::FILE_RIVERS,
    };
    for (const CMap::EMapFile source : sources)
    {
        const std::int64_t sourceTime = CVirtualFileSystem::GetModificationTime(m_Map.GetFilePath(source));
        // Equal times count as up to date. A source whose time cannot be had makes the cache
        // invalid, since nothing then shows that it is current.
        if (sourceTime < 0 || sourceTime > cacheTime)
            return false;
    }
    return true;
}

// Returns false on any mismatch, and the constructor then builds the data anew. The layout is the
// one Write produces: header, 4-byte point count, 8 bytes a point, one byte a grid corner,
// checksum.
bool COrvMapCache::Read()
{
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!MapBinary::ReadWholeFile(m_Path, bytes))
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    // This must come before the size checks: they expect the bytes to end with the grid, without
    // the checksum. The stamp has to be the one Write used.
    if (!MapBinary::CheckAndStripChecksum(m_Path, bytes, m_Map.GetStamp()))
        return false;
    // The length is tested first, so that the comparison and the count read below stay inside the
    // buffer.
    if (bytes.size() < HEADER_SIZE + 4 || std::memcmp(bytes.data(), CACHE_HEADER, HEADER_SIZE) != 0)
        return false;
    const std::int32_t count = MapBinary::GetInt32(&bytes[HEADER_SIZE]);
    const std::size_t gridSize = static_cast<std::size_t>(m_GridWidth) * static_cast<std::size_t>(m_GridHeight);
    const std::size_t pointsStart = HEADER_SIZE + 4;
    // Dividing first bounds the count before it is multiplied. The size must then fit exactly: a 4
    // x 3 map has 5 * 4 = 20 grid bytes, so with 2 points 16 + 20 = 36 bytes must follow the
    // count. A cache made for another map size normally fails here.
    if (count < 0 || (bytes.size() - pointsStart) / 8 < static_cast<std::size_t>(count) ||
        bytes.size() != pointsStart + static_cast<std::size_t>(count) * 8 + gridSize)
        return false;
    m_RiverPoints.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < m_RiverPoints.size(); ++i)
    {
        const std::int32_t x = MapBinary::GetInt32(&bytes[pointsStart + i * 8]);
        const std::int32_t y = MapBinary::GetInt32(&bytes[pointsStart + i * 8 + 4]);
        // Points are pixels, so they are held to the map's size and not to the larger grid. One
        // point outside rejects the whole file.
        if (x < 0 || y < 0 || x >= m_Map.GetWidth() || y >= m_Map.GetHeight())
        {
            m_RiverPoints.clear();
            return false;
        }
        m_RiverPoints[i] = {x, y};
    }
    const auto gridStart = static_cast<std::ptrdiff_t>(pointsStart + static_cast<std::size_t>(count) * 8);
    m_Grid.assign(bytes.begin() + gridStart, bytes.end());
    return true;
}

void COrvMapCache::Build()
{
    m_RiverPoints.clear();
    // Without a rivers image the point list stays empty and the grid is still built.
    if (const CBitmap* rivers = m_Map.GetRiversImage())
    {
        const std::uint8_t* pixels = rivers->GetPixels();
        const auto rowBytes = static_cast<std::size_t>(rivers->GetRowBytes());
        const auto pixelBytes = static_cast<std::size_t>(rivers->GetBytesPerPixel());
        for (int y = 0; y < rivers->GetHeight(); ++y)
            for (int x = 0; x < rivers->GetWidth(); ++x)
                if (pixels[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * pixelBytes] == 0)
                    m_RiverPoints.emplace_back(x, y);
    }
    m_Grid = BuildCornerCodes(m_Map.GetProvinceIdImage(), m_Map.GetWidth(), m_Map.GetHeight(), m_Map.GetSeaFlags());
}

void COrvMapCache::Write() const
{
    std::vector<std::uint8_t> bytes(CACHE_HEADER, CACHE_HEADER + HEADER_SIZE);
    bytes.reserve(HEADER_SIZE + 4 + m_RiverPoints.size() * 8 + m_Grid.size());
    MapBinary::PutInt32(bytes, static_cast<std::int32_t>(m_RiverPoints.size()));
    for (const auto& point : m_RiverPoints)
    {
        MapBinary::PutInt32(bytes, point.first);
        MapBinary::PutInt32(bytes, point.second);
    }
    bytes.insert(bytes.end(), m_Grid.begin(), m_Grid.end());
    // Appended last so that it covers everything before it; Read strips it again.
    MapBinary::AppendChecksum(bytes, m_Map.GetStamp());
    try
    {
        MapBinary::WriteWholeFile(m_Path, bytes.data(), bytes.size());
    }
    catch (const CFileException& exception)
    {
        // A failed write is only logged. The built data stays usable in memory.
        LOG(LOG_CATEGORY_ERROR) << "File exception:\n" << exception.GetDescription() << std::endl;
    }
}

std::vector<std::uint8_t> COrvMapCache::BuildCornerCodes(const std::uint16_t* ids, int width, int height,
                                                         const std::vector<std::uint8_t>& seaFlags)
{
    const std::size_t gridWidth = static_cast<std::size_t>(width) + 1;
    std::vector<std::uint8_t> grid(gridWidth * (static_cast<std::size_t>(height) + 1), 0);
    const auto at = [ids, width, height](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return ids[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    const auto sea = [&seaFlags](int id) {
        // An id beyond the end of the table counts as land.
        return static_cast<std::size_t>(id) < seaFlags.size() && seaFlags[static_cast<std::size_t>(id)] != 0;
    };
    const auto cell = [&grid, gridWidth](int x, int y) -> std::uint8_t& {
        return grid[static_cast<std::size_t>(y) * gridWidth + static_cast<std::size_t>(x)];
    };
    constexpr std::uint8_t UPPER_CUTS = CODE_UPPER_LEFT | CODE_UPPER_RIGHT;

    // Pass 1: corners cut where the pixel's upper neighbours belong to one
    // other province of the same kind.
    for (int y = 1; y <= height - 2; ++y)
        for (int x = 1; x <= width - 2; ++x)
        {
            const int c = at(x, y);
            const int u = at(x, y - 1);
            const int l = at(x - 1, y);
            // The pixels above, left and upper left must all be one province other than the
            // pixel's own. With 7 7 in the upper row and 7 5 in the lower, the 5 loses its upper
            // left corner. Land is never cut against sea here.
            if (u != 0 && c != l && l == at(x - 1, y - 1) && l == u && sea(c) == sea(u))
            {
                // Plain assignment loses nothing: the left neighbour could have marked this cell
                // only if it differed from the pixel above it, and the test just passed requires
                // them to be equal.
                cell(x, y) = CODE_UPPER_LEFT;
                cell(x - 1, y) |= RIGHT_NEIGHBOUR_CUT;
            }
            const int r = at(x + 1, y);
            if (u != 0 && c != u && u == at(x + 1, y - 1) && u == r && sea(c) == sea(u))
            {
                // The low four bits hold the cell's own cut and the high four are kept. When both
                // upper corners qualify, as for a 5 with 7 above and on both sides, the upper
                // right code replaces the upper left one.
                cell(x, y) = static_cast<std::uint8_t>((cell(x, y) & 0xF0) | CODE_UPPER_RIGHT);
                cell(x + 1, y) |= LEFT_NEIGHBOUR_CUT;
            }
        }

    // Pass 2: lower corners of land provinces against other land below.
    for (int y = 1; y <= height - 2; ++y)
        for (int x = 1; x <= width - 2; ++x)
        {
            const int c = at(x, y);
            if (c == 0 || sea(c))
                continue;
            const int u = at(x, y - 1);
            const int l = at(x - 1, y);
            const int r = at(x + 1, y);
            const int d = at(x, y + 1);
            // This needs the finished first pass, because it reads the cells below and beside. The
            // pixel must continue upward and to the right in its own province, with one other land
            // province left, below and lower left. It is left alone when the pixel below or the
            // left one already has an upper corner cut.
            if ((cell(x, y) & 0x0F) == 0 && c != l && l == at(x - 1, y + 1) && l == d && l != 0 && !sea(l) && u == c &&
                r == c && (cell(x, y + 1) & UPPER_CUTS) == 0 && (cell(x - 1, y) & UPPER_CUTS) == 0)
            {
                cell(x, y) = static_cast<std::uint8_t>((cell(x, y) & 0xF0) | CODE_LOWER_LEFT);
                cell(x - 1, y) |= RIGHT_NEIGHBOUR_CUT;
            }
            // The mirror image for the right side. The two cannot both apply, since the first
            // needs the right neighbour to be of the same province and this one needs it to
            // differ.
            if ((cell(x, y) & 0x0F) == 0 && c != r && r == at(x + 1, y + 1) && r == d && r != 0 && !sea(r) && u == c &&
                l == c && (cell(x, y + 1) & UPPER_CUTS) == 0 && (cell(x + 1, y) & UPPER_CUTS) == 0)
            {
                cell(x, y) = static_cast<std::uint8_t>((cell(x, y) & 0xF0) | CODE_LOWER_RIGHT);
                cell(x + 1, y) |= LEFT_NEIGHBOUR_CUT;
            }
        }
    // The extra last column and row are still 0, as both passes stop one pixel short of the map's
    // edge. A map under 3 pixels wide or high gets no cuts at all.
    return grid;
}
