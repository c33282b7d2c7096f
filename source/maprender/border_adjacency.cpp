// cache/border_adj.bin: the corner lists of every province id between runs.
// Little-endian 32-bit integers: the number of lists, then each list's
// length and its (x, y) pixels.

#include "maprender/province_manager.h"

#include "map/binary_io.h"
#include "map/map.h"
#include "platform/exception.h"
#include "platform/log.h"

// Saves the corner lists of the provinces to one cache file and loads them back, so the writer and
// the reader must keep the same layout. WriteBorderAdjacency builds the whole file in memory and
// hands it over in one call. ReadBorderAdjacency parses into temporary lists and moves them into
// m_CornerLists only after the last check. Both catch a file error and answer with false.
std::string CProvinceManager::GetBorderAdjacencyPath()
{
    return CMap::ResolveMapPath(BORDER_ADJACENCY_NAME);
}

bool CProvinceManager::WriteBorderAdjacency() const
{
    std::vector<std::uint8_t> bytes;
    MapBinary::PutInt32(bytes, static_cast<std::int32_t>(m_CornerLists.size()));
    for (const std::vector<SCornerPoint>& list : m_CornerLists)
    {
        MapBinary::PutInt32(bytes, static_cast<std::int32_t>(list.size()));
        for (const SCornerPoint& point : list)
        {
            MapBinary::PutInt32(bytes, point.m_X);
            MapBinary::PutInt32(bytes, point.m_Y);
        }
    }
    const std::string path = GetBorderAdjacencyPath();
    try
    {
        MapBinary::WriteWholeFile(path, bytes.data(), bytes.size());
        return true;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " could not be written: " << exception.GetDescription()
                                << std::endl;
        return false;
    }
}

// False means that m_CornerLists is unchanged. A file that cannot be read, is empty or has a count
// of zero or less is refused without a log entry; the other refusals go through reject and are
// logged.
bool CProvinceManager::ReadBorderAdjacency()
{
    const std::string path = GetBorderAdjacencyPath();
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!MapBinary::ReadWholeFile(path, bytes))
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    // Everything is checked before any list changes: a file of another map,
    // or one cut short, leaves the lists as they are.
    const auto reject = [&path](const char* reason) {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " " << reason << "; it is rebuilt" << std::endl;
        return false;
    };
    if (bytes.size() < 4)
        return bytes.empty() ? false : reject("is cut short");
    const std::int32_t count = MapBinary::GetInt32(bytes.data());
    if (count <= 0)
        return false;
    if (count != m_Map.GetMaxProvinces())
        return reject("holds the corners of another number of provinces");
    std::vector<std::vector<SCornerPoint>> lists(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> given(static_cast<std::size_t>(count), 0);
    std::size_t position = 4;
    for (std::size_t id = 0; id < lists.size(); ++id)
    {
        // position never passes the size, because every advance was checked first, so this
        // unsigned subtraction cannot wrap.
        if (bytes.size() - position < 4)
            return reject("is cut short");
        const std::int32_t length = MapBinary::GetInt32(&bytes[position]);
        position += 4;
        // A corner takes 8 bytes. Dividing the bytes that are left, instead of multiplying the
        // length, cannot overflow: with 20 bytes left 20 / 8 = 2, so a length of 3 is refused
        // before the loop could read past the buffer.
        if (length < 0 || (bytes.size() - position) / 8 < static_cast<std::size_t>(length))
            return reject("holds a corner list longer than the file");
        given[id] = length > 0 ? 1 : 0;
        for (std::int32_t i = 0; i < length; ++i, position += 8)
        {
            const SCornerPoint point{MapBinary::GetInt32(&bytes[position]), MapBinary::GetInt32(&bytes[position + 4])};
            if (point.m_X < 0 || point.m_Y < 0 || point.m_X >= m_Map.GetWidth() || point.m_Y >= m_Map.GetHeight())
                return reject("holds a corner off the map");
            lists[id].push_back(point);
        }
    }
    if (position != bytes.size())
        return reject("holds more than its corner lists");
    m_CornerLists.resize(lists.size());
    // A list of length 0 keeps what it held.
    for (std::size_t id = 0; id < lists.size(); ++id)
        if (given[id] != 0)
            m_CornerLists[id] = std::move(lists[id]);
    return true;
}
