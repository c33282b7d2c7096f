#pragma once
// Where things of a province are drawn and where its units stand: the centre
// and size class from its bounding box, the unit position, the city, the name
// text with its rotation and scale, one position and nudge per building type,
// and the port with its naval index. The province template holds one
// CProvincePosition; the map fills it from the bounding box and the
// positions file, whose naval base positions also make the ports.

#include "map/map_point.h"
#include "persistence/point.h"

#include <string>
#include <vector>

class CReader;
class CWriter;

class CProvincePosition
{
public:
    CProvincePosition();

    // The defaults from the bounding box (left, top, width, height): centre,
    // size class 1 to 4, reference point, unit position, high half, city and
    // text positions, and one building position (the centre) and nudge (0)
    // per building type. A centre with a 0 coordinate becomes (1, 1).
    void SetCentre(int left, int top, int width, int height, int mapHeight, int buildingTypeCount);
    // Makes pixels relative to the centre of the box (the centre before a 0
    // coordinate was raised to 1).
    void MakePixelsRelative(std::vector<CPoint<int>>& pixels) const;

    const CPoint<int>& GetCentre() const { return m_Centre; }
    int GetSizeClass() const { return m_SizeClass; }
    // The class as set, for a map built by hand.
    void SetSizeClass(int sizeClass) { m_SizeClass = sizeClass; }
    const CPoint<int>& GetReferencePoint() const { return m_ReferencePoint; }
    const CPoint<int>& GetUnitPosition() const { return m_UnitPosition; }
    // Sets the unit position and the high half (y at least half the map height).
    void SetUnitPosition(int x, int y, int mapHeight);
    bool IsInHighHalf() const { return m_HighHalf; }
    const CMapPoint& GetCityPosition() const { return m_CityPosition; }
    CMapPoint& GetCityPosition() { return m_CityPosition; }
    const CMapPoint& GetTextPosition() const { return m_TextPosition; }
    CMapPoint& GetTextPosition() { return m_TextPosition; }
    float GetTextRotation() const { return m_TextRotation; }
    void SetTextRotation(float rotation) { m_TextRotation = rotation; }
    float GetTextScale() const { return m_TextScale; }
    void SetTextScale(float scale) { m_TextScale = scale; }

    // One entry per building type, by the type's index; empty until SetCentre.
    const std::vector<CMapPoint>& GetBuildingPositions() const { return m_BuildingPositions; }
    std::vector<CMapPoint>& GetBuildingPositions() { return m_BuildingPositions; }
    const std::vector<float>& GetBuildingNudges() const { return m_BuildingNudges; }
    std::vector<float>& GetBuildingNudges() { return m_BuildingNudges; }
    // The entry of a building type index; the centre for an index without one.
    CMapPoint GetBuildingPosition(int buildingIndex) const;
    float GetBuildingNudge(int buildingIndex) const;
    // Positions of the naval base and air base types (the building database's slots).
    CMapPoint GetSpecialBuildingPosition() const;
    CMapPoint GetAirBasePosition() const;

    // The sea province the port opens to; 0 without a port.
    int GetPortSeaZone() const { return m_PortSeaZone; }
    void SetPortSeaZone(int seaZone) { m_PortSeaZone = seaZone; }
    // The index in the sea-distance table; -1 for none.
    int GetNavalIndex() const { return m_NavalIndex; }
    void SetNavalIndex(int index) { m_NavalIndex = index; }

    // The members of the positions record (without the header and braces):
    // what differs from the defaults, rounded to one decimal where the record
    // keeps one decimal (the rounded values are stored back). building
    // positions only for land provinces.
    void WriteMembers(CWriter& writer, bool land);

private:
    CPoint<int> m_Centre;
    CPoint<int> m_BoxCentre;
    int m_SizeClass = 1;
    CPoint<int> m_ReferencePoint;
    CPoint<int> m_UnitPosition;
    bool m_HighHalf = false;
    CMapPoint m_CityPosition;
    CMapPoint m_TextPosition;
    float m_TextRotation = 0.0f;
    float m_TextScale = 1.0f;
    std::vector<CMapPoint> m_BuildingPositions;
    std::vector<float> m_BuildingNudges;
    int m_PortSeaZone = 0;
    int m_NavalIndex = -1;
};

// What reading the positions file asks of the map.
class CProvincePositionMap
{
public:
    virtual ~CProvincePositionMap();

    virtual int GetMaxProvinces() const = 0;
    virtual int GetMapWidth() const = 0;
    virtual int GetMapHeight() const = 0;
    // The id at the pixel; 0 outside the image.
    virtual int GetProvinceAtPixel(int x, int y) const = 0;
    // The positions of a province id; null when the id has no template.
    virtual CProvincePosition* GetProvincePosition(int id) = 0;
    // Land: not a sea start.
    virtual bool IsLand(int id) const = 0;
    // A lake, or a sea province without a sea neighbour.
    virtual bool IsEnclosedWater(int id) const = 0;
    // For messages.
    virtual std::string GetProvinceName(int id) const = 0;
    // Gives the game province a port into the sea province.
    virtual void AttachPort(int province, int seaZone) = 0;
};

// Reads the positions file into the provinces: unit, city and text positions,
// text rotation and scale, building positions and nudges; a naval base
// position makes a port, and every port then every open sea province (from
// id 1, not enclosed water, without one yet) gets the next naval index.
// Returns the number of naval indices given. Ids outside 1 to max_provinces - 1
// are skipped; positions outside their province are logged and kept, positions
// outside the map are logged and ignored.
int ReadProvincePositions(CReader& reader, CProvincePositionMap& map);
// The naval indices of the open sea provinces without one, from nextIndex;
// returns the count afterwards. ReadProvincePositions ends with it.
int AssignSeaNavalIndices(CProvincePositionMap& map, int nextIndex);
