// The map's caches under cache/ of the map folder: the stamp that tells
// whether they are current, and the climate, adjacency and sea-distance
// caches. Every cache is written through a temporary file and a rename and
// ends in a checksum; a cache whose checksum does not match, that is short or
// that does not hold what its writer makes is rebuilt.

#include "map/map.h"

#include "files/version.h"
#include "map/binary_io.h"
#include "map/province_template.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

namespace
{
constexpr std::size_t ADJACENCY_RECORD_SIZE = 20;

void LogFileException(const CFileException& exception)
{
    LOG(LOG_CATEGORY_ERROR) << "File exception:\n" << exception.GetDescription() << std::endl;
}

// Reads a cache that is expected to be there: a missing or unreadable file is
// logged as a file exception, and the caller rebuilds what it holds.
bool ReadLoggedCache(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        CByteBuffer buffer;
        if (!file.ReadAll(buffer))
            return false;
        bytes = buffer.TakeBytes();
        return true;
    }
    catch (const CFileException& exception)
    {
        LogFileException(exception);
        return false;
    }
}
} // namespace

std::int32_t CMap::ComputeStamp() const
{
    // The climate and rivers bitmaps are stamped too: the climate cache is
    // made from the one, the crossings' river types from the other.
    const std::string* paths[] = {
        &m_DefaultMapPath,
        &m_FilePaths[FILE_POSITIONS],
        &m_FilePaths[FILE_TERRAIN_DEFINITION],
        &m_FilePaths[FILE_PROVINCES],
        &m_FilePaths[FILE_TERRAIN],
        &m_FilePaths[FILE_DEFINITIONS],
        &m_FilePaths[FILE_ADJACENCIES],
        &m_FilePaths[FILE_CLIMATE],
        &m_FilePaths[FILE_RIVERS],
    };
    std::uint32_t stamp = 0;
    for (const std::string* path : paths)
        stamp += GetFileChecksum(*path);
    return static_cast<std::int32_t>(stamp);
}

bool CMap::IsStale(std::int32_t stamp) const
{
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!MapBinary::ReadWholeFile(m_TimeCachePath, bytes))
            return true;
    }
    catch (const CFileException&)
    {
        return true;
    }
    return bytes.size() != 4 || MapBinary::GetInt32(bytes.data()) != stamp;
}

bool CMap::WriteTimeStamp() const
{
    std::vector<std::uint8_t> bytes;
    MapBinary::PutInt32(bytes, m_Stamp);
    try
    {
        MapBinary::WriteWholeFile(m_TimeCachePath, bytes.data(), bytes.size());
        return true;
    }
    catch (const CFileException& exception)
    {
        LogFileException(exception);
        return false;
    }
}

bool CMap::ReadClimateCache(std::vector<std::int32_t>& values) const
{
    if (m_Stale)
        return false;
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!MapBinary::ReadWholeFile(m_ClimateCachePath, bytes))
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    if (!MapBinary::CheckAndStripChecksum(m_ClimateCachePath, bytes, m_Stamp))
        return false;
    // A cache of another size was made for another map.
    if (bytes.size() != static_cast<std::size_t>(m_MaxProvinces) * 4)
        return false;
    values.resize(static_cast<std::size_t>(m_MaxProvinces));
    for (std::size_t id = 0; id < values.size(); ++id)
        values[id] = MapBinary::GetInt32(&bytes[id * 4]);
    return true;
}

void CMap::WriteClimateCache(const std::vector<std::int32_t>& values) const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * 4);
    for (const std::int32_t value : values)
        MapBinary::PutInt32(bytes, value);
    MapBinary::AppendChecksum(bytes, m_Stamp);
    MapBinary::WriteWholeFile(m_ClimateCachePath, bytes.data(), bytes.size());
}

bool CMap::ReadAdjacencyCache()
{
    std::vector<std::uint8_t> bytes;
    if (!ReadLoggedCache(m_AdjacencyCachePath, bytes) ||
        !MapBinary::CheckAndStripChecksum(m_AdjacencyCachePath, bytes, m_Stamp))
        return false;

    // Every record is checked before any is used: a damaged file leaves no
    // neighbour behind, and the adjacency is rebuilt from the image.
    const auto isProvince = [this](std::int32_t id) { return id >= 1 && id < m_MaxProvinces; };
    std::size_t position = 0;
    for (int id = 0; id < m_MaxProvinces; ++id)
    {
        if (bytes.size() - position < 4)
            return false;
        const std::int32_t count = MapBinary::GetInt32(&bytes[position]);
        position += 4;
        if (count < 0 || count > m_MaxProvinces ||
            (bytes.size() - position) / ADJACENCY_RECORD_SIZE < static_cast<std::size_t>(count))
            return false;
        for (std::int32_t i = 0; i < count; ++i, position += ADJACENCY_RECORD_SIZE)
        {
            const std::uint8_t* record = &bytes[position];
            const std::int32_t type = MapBinary::GetInt32(record);
            const std::int32_t through = MapBinary::GetInt32(record + 8);
            if (type < ADJACENCY_NONE || type > ADJACENCY_IMPASSABLE || !isProvince(MapBinary::GetInt32(record + 4)) ||
                (through != 0 && !isProvince(through)))
                return false;
        }
    }
    if (position != bytes.size())
        return false;

    position = 0;
    for (CProvinceTemplate* provinceTemplate : m_Templates)
    {
        const std::int32_t count = MapBinary::GetInt32(&bytes[position]);
        position += 4;
        for (std::int32_t i = 0; i < count; ++i, position += ADJACENCY_RECORD_SIZE)
        {
            const std::uint8_t* record = &bytes[position];
            SAdjacency adjacency;
            adjacency.m_Type = MapBinary::GetInt32(record);
            adjacency.m_Neighbour = MapBinary::GetInt32(record + 4);
            adjacency.m_Through = MapBinary::GetInt32(record + 8);
            adjacency.m_Cost = MapBinary::GetInt32(record + 12);
            adjacency.m_Angle = MapBinary::GetInt32(record + 16);
            provinceTemplate->AddAdjacency(adjacency);
        }
    }
    // Neighbours list each other; a cache where they do not was not made by
    // the map, and the sea distances rely on it.
    for (const CProvinceTemplate* provinceTemplate : m_Templates)
        for (const SAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            if (!m_Templates[static_cast<std::size_t>(adjacency.m_Neighbour)]->IsAdjacentTo(provinceTemplate->GetId()))
            {
                for (CProvinceTemplate* clear : m_Templates)
                    clear->GetAdjacencies().clear();
                return false;
            }
    // The strait flags come from the crossings, which the cache keeps.
    for (const CProvinceTemplate* provinceTemplate : m_Templates)
        for (const SAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            if (adjacency.m_Through != 0)
                m_Templates[static_cast<std::size_t>(adjacency.m_Through)]->SetStrait(true);
    return true;
}

void CMap::WriteAdjacencyCache() const
{
    std::vector<std::uint8_t> bytes;
    for (const CProvinceTemplate* provinceTemplate : m_Templates)
    {
        const std::vector<SAdjacency>& adjacencies = provinceTemplate->GetAdjacencies();
        MapBinary::PutInt32(bytes, static_cast<std::int32_t>(adjacencies.size()));
        for (const SAdjacency& adjacency : adjacencies)
        {
            MapBinary::PutInt32(bytes, adjacency.m_Type);
            MapBinary::PutInt32(bytes, adjacency.m_Neighbour);
            MapBinary::PutInt32(bytes, adjacency.m_Through);
            MapBinary::PutInt32(bytes, adjacency.m_Cost);
            MapBinary::PutInt32(bytes, adjacency.m_Angle);
        }
    }
    MapBinary::AppendChecksum(bytes, m_Stamp);
    try
    {
        MapBinary::WriteWholeFile(m_AdjacencyCachePath, bytes.data(), bytes.size());
    }
    catch (const CFileException& exception)
    {
        LogFileException(exception);
    }
}

bool CMap::ReadSeaDistanceCache()
{
    std::vector<std::uint8_t> bytes;
    if (!ReadLoggedCache(m_SeaDistanceCachePath, bytes) ||
        !MapBinary::CheckAndStripChecksum(m_SeaDistanceCachePath, bytes, m_Stamp))
        return false;
    const std::size_t n = static_cast<std::size_t>(m_NavalIndexCount);
    const std::size_t entries = n * (n + 1) / 2;
    if (bytes.size() != entries * 2)
        return false;
    m_SeaDistances.resize(entries);
    for (std::size_t i = 0; i < entries; ++i)
        m_SeaDistances[i] = MapBinary::GetUInt16(&bytes[i * 2]);
    return true;
}

void CMap::WriteSeaDistanceCache() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_SeaDistances.size() * 2);
    for (const std::uint16_t value : m_SeaDistances)
        MapBinary::PutUInt16(bytes, value);
    MapBinary::AppendChecksum(bytes, m_Stamp);
    try
    {
        MapBinary::WriteWholeFile(m_SeaDistanceCachePath, bytes.data(), bytes.size());
    }
    catch (const CFileException& exception)
    {
        LogFileException(exception);
    }
}
