// Province positions: defaults from the bounding box, the positions file,
// ports from naval base positions and the naval indices.

#include "map/province_position.h"

#include "files/settings_values.h"
#include "map/building.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
// Positions kept in the file with one decimal.
float RoundToTenth(float value)
{
    // Adding a half before the floor rounds to the nearest tenth, halves upwards: 12.34 becomes
    // 123.9, then 123, then 12.3, while -0.25 becomes -0.2.
    return std::floor(value * 10.0f + 0.5f) / 10.0f;
}

void RoundToTenth(CMapPoint& point)
{
    point.Set(RoundToTenth(point.GetX()), RoundToTenth(point.GetY()));
}

// The id at a pixel given in 64 bits: 0 beyond the int range.
int ProvinceAt(const CProvincePositionMap& map, long long x, long long y)
{
    // The test has to come before the casts: narrowing a value beyond int could otherwise land on
    // a pixel that exists.
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
        return 0;
    return map.GetProvinceAtPixel(static_cast<int>(x), static_cast<int>(y));
}

// The province id a key of the positions file names; 0 for no number.
long ParseProvinceKey(std::string_view text)
{
    // strtol needs a terminating null, which a string_view does not promise, hence the copy.
    const std::string key(text);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would reject a good key.
    errno = 0;
    const long id = std::strtol(key.c_str(), &end, 10);
    // Rejects text without digits, trailing characters such as "12a", and overflow. A signed "-5"
    // still parses and is turned away by the caller's range test.
    if (end == key.c_str() || *end != '\0' || errno == ERANGE)
        return 0;
    return id;
}

// { x = .. y = .. } with integer members; a missing one is 0.
void ReadUnitBlock(CReader& reader, int& x, int& y)
{
    // Set before the block test, so the caller has defined values even when the entry is
    // malformed.
    x = 0;
    y = 0;
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return;
    }
    while (NextBlockMember(reader))
    {
        if (reader.GetKey() == TOKEN_x)
            reader.ReadInt(x);
        else if (reader.GetKey() == TOKEN_y)
            reader.ReadInt(y);
        else
            reader.ReportUnexpected();
    }
}

// Reads the positions file into the map in one pass. It hands out naval indices to ports as they
// appear, and once the file is done to the open sea provinces, so both kinds share one run of
// numbers with the ports first. The reader and the map are held by reference and must outlive it.
class CPositionReader
{
public:
    CPositionReader(CReader& reader, CProvincePositionMap& map) : m_Reader(reader), m_Map(map) {}

    // Returns the next free naval index, after ports and seas have been numbered.
    int Read()
    {
        while (NextFileMember(m_Reader))
        {
            const long id = ParseProvinceKey(m_Reader.GetKeyText());
            // Valid ids run from 1 to GetMaxProvinces() - 1. Id 0 stands for a key that did not
            // parse, and the upper bound also makes the narrowing to int below harmless.
            if (id <= 0 || id >= m_Map.GetMaxProvinces())
            {
                LOG(LOG_CATEGORY_ERROR) << "Positions for '" << m_Reader.GetKeyText()
                                        << "', which is no province id, in file " << m_Reader.GetPath()
                                        << " near line " << m_Reader.GetLine() << std::endl;
                m_Reader.SkipValue();
                continue;
            }
            CProvincePosition* position = m_Map.GetProvincePosition(static_cast<int>(id));
            if (position == nullptr || !m_Reader.IsValueBlock())
            {
                // The value must be consumed before going on, or the loop would take its contents
                // for the next member.
                m_Reader.SkipValue();
                continue;
            }
            ReadProvince(static_cast<int>(id), *position);
            LogCollectedReaderErrors(m_Reader);
        }
        // The skipped entries above bypass the logging inside the loop, and the last step of the
        // loop can collect errors too, so what remains is logged here.
        LogCollectedReaderErrors(m_Reader);
        return AssignSeaNavalIndices(m_Map, m_NextNavalIndex);
    }

private:
    // Members take effect in file order. For a sea province both unit and text_position set the
    // unit position, so whichever comes later in the block wins.
    void ReadProvince(int id, CProvincePosition& position)
    {
        while (NextBlockMember(m_Reader))
        {
            switch (m_Reader.GetKey())
            {
            case TOKEN_unit:
            {
                int x = 0;
                int y = 0;
                ReadUnitBlock(m_Reader, x, y);
                // The break leaves the switch and not the loop: a rejected position keeps the old
                // one and the remaining members are still read.
                if (!AcceptPosition(id, static_cast<float>(x), static_cast<float>(y)))
                    break;
                position.SetUnitPosition(x, y, m_Map.GetMapHeight());
                // A position on the map but in another province is logged and kept.
                if (m_Map.GetProvinceAtPixel(x, y) != id)
                    LOG(LOG_CATEGORY_ERROR) << "Unit position outside province for #" << id << " "
                                            << m_Map.GetProvinceName(id) << std::endl;
                break;
            }
            case TOKEN_city: ReadPoint(id, position.GetCityPosition()); break;
            case TOKEN_text_position:
            {
                CMapPoint& text = position.GetTextPosition();
                // ReadPoint comes first in the test: a rejected text position then leaves the unit
                // position alone as well. On land the name and the units are placed independently.
                if (ReadPoint(id, text) && !m_Map.IsLand(id))
                {
                    // Units at sea stand where the sea zone's name is written.
                    const int x = TruncateCoordinate(text.GetX());
                    const int y = TruncateCoordinate(text.GetY());
                    position.SetUnitPosition(x, y, m_Map.GetMapHeight());
                    if (m_Map.GetProvinceAtPixel(x, y) != id)
                        LOG(LOG_CATEGORY_ERROR) << "Unit position outside province for seazone #" << id << " "
                                                << m_Map.GetProvinceName(id) << std::endl;
                }
                break;
            }
            case TOKEN_text_rotation:
            {
                float rotation = position.GetTextRotation();
                m_Reader.ReadFloat(rotation);
                position.SetTextRotation(rotation);
                break;
            }
            case TOKEN_text_scale:
            {
                float scale = position.GetTextScale();
                m_Reader.ReadFloat(scale);
                position.SetTextScale(scale);
                break;
            }
            case TOKEN_building_nudge: ReadBuildingMembers(id, position, false); break;
            case TOKEN_building_position: ReadBuildingMembers(id, position, true); break;
            default: m_Reader.SkipValue(); break;
            }
        }
    }

    // The members of building_position (points) or building_nudge (decimals),
    // keyed by building type names.
    void ReadBuildingMembers(int id, CProvincePosition& position, bool positions)
    {
        if (!m_Reader.IsValueBlock())
        {
            m_Reader.ReportMalformed();
            return;
        }
        const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
        while (NextBlockMember(m_Reader))
        {
            const CBuilding* building = buildings.FindByName(m_Reader.GetKeyText());
            const int index = building != nullptr && building->IsValid() ? building->GetIndex() : -1;
            // The two lists are sized by SetCentre, so that must have run first; with empty lists
            // no building name would be accepted.
            const std::size_t slots =
                positions ? position.GetBuildingPositions().size() : position.GetBuildingNudges().size();
            // Index 0 is refused along with unknown names, which give -1. With 10 slots, indices 1
            // to 9 are accepted; WriteMembers starts at 1 to match.
            if (index <= 0 || static_cast<std::size_t>(index) >= slots)
            {
                LOG(LOG_CATEGORY_ERROR) << "Province #" << id << " places '" << m_Reader.GetKeyText()
                                        << "', which is no building type, in file " << m_Reader.GetPath()
                                        << " near line " << m_Reader.GetLine() << std::endl;
                m_Reader.SkipValue();
                continue;
            }
            if (!positions)
            {
                m_Reader.ReadFloat(position.GetBuildingNudges()[static_cast<std::size_t>(index)]);
                continue;
            }
            CMapPoint& point = position.GetBuildingPositions()[static_cast<std::size_t>(index)];
            // The point is stored before the port is made from it, and a point outside the map
            // makes no port.
            if (ReadPoint(id, point) && building == &buildings.GetNavalBase())
                MakePort(id, position, point);
        }
    }

    // Reads a point block into `point` when it lies on the map; a point
    // outside is logged and the previous value kept, so that no later walk
    // over the image starts from a position the data made up.
    bool ReadPoint(int id, CMapPoint& point)
    {
        // Read into a copy, because the caller passes a reference straight into the province's
        // stored data.
        CMapPoint read = point;
        m_Reader.ReadBlock(read);
        if (!AcceptPosition(id, read.GetX(), read.GetY()))
            return false;
        point = read;
        return true;
    }

    // The upper bounds are exclusive: on a map 100 pixels wide x = 99.9 passes and x = 100 fails,
    // since the last column is 99.
    bool AcceptPosition(int id, float x, float y) const
    {
        // Written so that NaN fails too.
        if (x >= 0.0f && y >= 0.0f && x < static_cast<float>(m_Map.GetMapWidth()) &&
            y < static_cast<float>(m_Map.GetMapHeight()))
            return true;
        LOG(LOG_CATEGORY_ERROR) << "Position (" << x << ", " << y << ") outside the map for #" << id << " "
                                << m_Map.GetProvinceName(id) << " in file " << m_Reader.GetPath() << " near line "
                                << m_Reader.GetLine() << ", ignored" << std::endl;
        return false;
    }

    // The port of province id from its naval base position: into the sea
    // province under it, or into the first sea province right of, below, left
    // of or above it when it lies on land; none into enclosed water.
    void MakePort(int id, CProvincePosition& position, const CMapPoint& point)
    {
        // Held in 64 bits so that the one-pixel steps below cannot overflow; ProvinceAt turns
        // anything beyond int into 0.
        const long long x = TruncateCoordinate(point.GetX());
        const long long y = TruncateCoordinate(point.GetY());
        int sea = ProvinceAt(m_Map, x, y);
        if (m_Map.GetProvincePosition(sea) == nullptr)
            return;
        if (sea != 0 && m_Map.IsLand(sea))
        {
            // For a base on land at (10, 20) the pixels tried are (11, 20), (10, 21), (9, 20) and
            // (10, 19). The search reaches one pixel, so a base further inland gets no port.
            const long long steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            for (const auto& step : steps)
            {
                const int next = ProvinceAt(m_Map, x + step[0], y + step[1]);
                if (next != 0 && m_Map.GetProvincePosition(next) != nullptr && !m_Map.IsLand(next))
                {
                    sea = next;
                    break;
                }
            }
        }
        // When no neighbour was sea, the id is still the land province found first and is refused
        // here. The search stops at the first water it meets, so enclosed water there means no
        // port even if a later neighbour is open sea. An earlier port of the province stays as it
        // was.
        if (sea == 0 || m_Map.IsLand(sea) || m_Map.IsEnclosedWater(sea))
            return;
        position.SetPortSeaZone(sea);
        m_Map.AttachPort(id, sea);
        // A province given a naval base again keeps its index, so that
        // repeated lines cannot grow the sea-distance table, whose size is
        // the square of the number of indices.
        if (position.GetNavalIndex() < 0)
            position.SetNavalIndex(m_NextNavalIndex++);
    }

    CReader& m_Reader;
    CProvincePositionMap& m_Map;
    // The next unused index; it grows by one for each province given a new one.
    int m_NextNavalIndex = 0;
};
} // namespace

CProvincePosition::CProvincePosition() = default;

// Resets the positions to defaults derived from the bounding box, so it belongs before the
// positions file is read: a later call would discard the unit, city, text and building values.
// Halves round down: left 10 and width 7 give a centre x of 13.
void CProvincePosition::SetCentre(int left, int top, int width, int height, int mapHeight, int buildingTypeCount)
{
    m_BoxCentre = CPoint<int>(left + width / 2, top + height / 2);
    // Summed in 64 bits against overflow. A sum of 29 gives class 1, 30 gives 2, 60 gives 3, and
    // 90 or more gives 4.
    const long long extent = static_cast<long long>(width) + height;
    m_SizeClass = extent < 30 ? 1 : extent < 60 ? 2 : extent < 90 ? 3 : 4;
    m_Centre = m_BoxCentre;
    // One zero coordinate is enough to move the centre to (1, 1). The box centre keeps the
    // computed value, which MakePixelsRelative relies on.
    if (m_Centre.m_X == 0 || m_Centre.m_Y == 0)
        m_Centre = CPoint<int>(1, 1);
    // Kept as the yardstick for WriteMembers, which leaves out values still equal to these
    // defaults.
    m_ReferencePoint = m_Centre;
    m_UnitPosition = m_Centre;
    m_HighHalf = m_Centre.m_Y >= mapHeight / 2;
    const float x = static_cast<float>(m_Centre.m_X);
    const float y = static_cast<float>(m_Centre.m_Y);
    m_CityPosition.Set(x, y);
    m_TextPosition.Set(x, y - 2.0f);
    // A negative count would turn into a huge size when converted, so it becomes 0.
    const std::size_t count = buildingTypeCount > 0 ? static_cast<std::size_t>(buildingTypeCount) : 0;
    m_BuildingPositions.assign(count, CMapPoint(x, y));
    m_BuildingNudges.assign(count, 0.0f);
}

// Offsets are taken from the true box centre, not the adjusted one: with a box centre of (10, 10),
// pixel (13, 8) becomes (3, -2).
void CProvincePosition::MakePixelsRelative(std::vector<CPoint<int>>& pixels) const
{
    for (CPoint<int>& pixel : pixels)
    {
        pixel.m_X -= m_BoxCentre.m_X;
        pixel.m_Y -= m_BoxCentre.m_Y;
    }
}

void CProvincePosition::SetUnitPosition(int x, int y, int mapHeight)
{
    m_UnitPosition = CPoint<int>(x, y);
    // Must follow each change of the unit position, as the flag describes its row and is not
    // worked out on reading.
    m_HighHalf = y >= mapHeight / 2;
}

// An index without a slot, negative ones included, falls back to the province centre.
CMapPoint CProvincePosition::GetBuildingPosition(int buildingIndex) const
{
    if (buildingIndex >= 0 && static_cast<std::size_t>(buildingIndex) < m_BuildingPositions.size())
        return m_BuildingPositions[static_cast<std::size_t>(buildingIndex)];
    return CMapPoint(static_cast<float>(m_Centre.m_X), static_cast<float>(m_Centre.m_Y));
}

float CProvincePosition::GetBuildingNudge(int buildingIndex) const
{
    if (buildingIndex >= 0 && static_cast<std::size_t>(buildingIndex) < m_BuildingNudges.size())
        return m_BuildingNudges[static_cast<std::size_t>(buildingIndex)];
    return 0.0f;
}

// This is the naval base's position, the same slot from which the reader makes the port.
CMapPoint CProvincePosition::GetSpecialBuildingPosition() const
{
    return GetBuildingPosition(CBuildingDataBase::GetInstance().GetNavalBase().GetIndex());
}

CMapPoint CProvincePosition::GetAirBasePosition() const
{
    return GetBuildingPosition(CBuildingDataBase::GetInstance().GetAirBase().GetIndex());
}

// Writes what differs from the SetCentre defaults. It is not const: text, city and building points
// are rounded in place before writing, so memory afterwards holds the same tenths as the file.
void CProvincePosition::WriteMembers(CWriter& writer, bool land)
{
    const float referenceX = static_cast<float>(m_ReferencePoint.m_X);
    const float referenceY = static_cast<float>(m_ReferencePoint.m_Y);
    if (m_UnitPosition != m_ReferencePoint)
        writer.WriteObjectMember(TOKEN_unit, CMapPoint(static_cast<float>(m_UnitPosition.m_X),
                                                       static_cast<float>(m_UnitPosition.m_Y)));
    // The exact float comparison works because SetCentre computes the default with the same
    // expression, two pixels above the centre.
    if (m_TextPosition.GetX() != referenceX || m_TextPosition.GetY() != referenceY - 2.0f)
    {
        RoundToTenth(m_TextPosition);
        writer.WriteObjectMember(TOKEN_text_position, m_TextPosition);
    }
    if (m_TextRotation != 0.0f)
        WriteFloatMember(writer, TOKEN_text_rotation, m_TextRotation);
    if (m_TextScale != 1.0f)
        WriteFloatMember(writer, TOKEN_text_scale, m_TextScale);
    // Compared in whole pixels: with the reference at (100, 50), a city at (100.4, 50) counts as
    // unmoved and is not written.
    if (TruncateCoordinate(m_CityPosition.GetX()) != m_ReferencePoint.m_X ||
        TruncateCoordinate(m_CityPosition.GetY()) != m_ReferencePoint.m_Y)
    {
        RoundToTenth(m_CityPosition);
        writer.WriteObjectMember(TOKEN_city, m_CityPosition);
    }

    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Building points are written for land alone, while the nudges further down are written for
    // sea provinces too.
    if (land)
    {
        // Which positions go into the block, found first so that an empty
        // block is not written.
        std::vector<int> written;
        for (std::size_t index = 1; index < m_BuildingPositions.size(); ++index)
        {
            const CBuilding* building = buildings.GetAt(static_cast<int>(index));
            CMapPoint& point = m_BuildingPositions[index];
            if (building == nullptr || !building->IsOnMap() ||
                (point.GetX() == referenceX && point.GetY() == referenceY))
                continue;
            RoundToTenth(point);
            // Tested after rounding, so that a point such as (0.04, 0.04), which becomes (0, 0),
            // is left out.
            if (point.GetX() != 0.0f || point.GetY() != 0.0f)
                written.push_back(static_cast<int>(index));
        }
        if (!written.empty())
        {
            writer.WriteMemberName(TOKEN_building_position);
            writer.BeginBlock();
            // The first pass kept indices whose building exists, so GetAt needs no null test here.
            for (const int index : written)
                writer.WriteObjectMember(buildings.GetAt(index)->GetToken(),
                                         m_BuildingPositions[static_cast<std::size_t>(index)]);
            writer.EndBlock();
        }
    }
    // Slot 0 is never written, so a list of one entry has nothing to offer.
    if (m_BuildingNudges.size() > 1)
    {
        std::vector<int> written;
        for (std::size_t index = 1; index < m_BuildingNudges.size(); ++index)
            if (m_BuildingNudges[index] != 0.0f && buildings.GetAt(static_cast<int>(index)) != nullptr)
                written.push_back(static_cast<int>(index));
        if (!written.empty())
        {
            writer.WriteMemberName(TOKEN_building_nudge);
            writer.BeginBlock();
            for (const int index : written)
                WriteFloatMember(writer, buildings.GetAt(index)->GetToken(),
                                 m_BuildingNudges[static_cast<std::size_t>(index)]);
            writer.EndBlock();
        }
    }
}

CProvincePositionMap::~CProvincePositionMap() = default;

// The naval count starts at 0 on each call, so the map's provinces should not hold indices yet.
int ReadProvincePositions(CReader& reader, CProvincePositionMap& map)
{
    return CPositionReader(reader, map).Read();
}

// Numbers the open seas in ascending id order, passing over land, enclosed water and provinces
// already numbered. If ports took 0 to 2 and the open seas are 5 and 9, they get 3 and 4, and 5 is
// returned.
int AssignSeaNavalIndices(CProvincePositionMap& map, int nextIndex)
{
    for (int id = 1; id < map.GetMaxProvinces(); ++id)
    {
        CProvincePosition* position = map.GetProvincePosition(id);
        if (position != nullptr && !map.IsLand(id) && position->GetNavalIndex() < 0 && !map.IsEnclosedWater(id))
            position->SetNavalIndex(nextIndex++);
    }
    return nextIndex;
}
