#pragma once
// The map side of a province: what the map files and the map's derived data
// say about it (name, geometry, neighbours, drawing positions, terrain and
// coastal flags), as opposed to its game state. The map makes one per
// province id and keeps it for its whole life. A template also writes its
// record of the map's positions file.

#include "map/adjacency.h"
#include "map/province_position.h"
#include "persistence/point.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>
#include <vector>

class CMap;
class CMapProvince;
class CTerrain;

class CProvinceTemplate : public CPersistent
{
public:
    // Provinces whose pixel lists are kept reserve room for this many points.
    static constexpr int RESERVED_PIXELS = 2000;
    static constexpr int RESERVED_ADJACENCIES = 10;

    // Every field at its default: text scale 1.0, naval index -1, the name of
    // "PROV<id>" ("ANY_ALL" for id 0). The pixels are reserved when the map
    // keeps pixels.
    CProvinceTemplate(int colour, int id, bool land, bool keepPixels);
    ~CProvinceTemplate() override;

    // The positions record: "#" and the name, then "<id> = { ... }" with only
    // the members that differ from their defaults, then an empty line.
    void Write(CWriter& writer) const override;

    // Identity and name.
    int GetId() const { return m_Id; }
    int GetColour() const { return m_Colour; }
    // name = localised text of "PROV<id>", or of "ANY_ALL" for id 0.
    void UpdateName();
    std::string GetName() const { return m_Name; }
    const std::string& GetNameRef() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

    // Flags.
    bool IsLand() const { return m_Land; }
    bool IsSea() const { return !m_Land; }
    bool IsLake() const { return m_Lake; }
    void SetLake(bool lake) { m_Lake = lake; }
    bool IsStrait() const { return m_Strait; }
    void SetStrait(bool strait) { m_Strait = strait; }
    bool IsCoastalLand() const { return m_CoastalLand; }
    void SetCoastalLand(bool coastal) { m_CoastalLand = coastal; }
    bool IsCoastalSea() const { return m_CoastalSea; }
    void SetCoastalSea(bool coastal) { m_CoastalSea = coastal; }
    bool IsInPlay() const { return m_InPlay; }
    void SetInPlay(bool inPlay) { m_InPlay = inPlay; }
    bool HaveBuildingsChanged() const { return m_BuildingsChanged; }
    void SetBuildingsChanged(bool changed) { m_BuildingsChanged = changed; }
    bool NeedsRefresh() const { return m_Refresh; }
    void SetRefresh(bool refresh) { m_Refresh = refresh; }
    // The intel level, 0 to 9, at which the local player sees the province drawn.
    int GetDisplayIntelLevel() const { return m_DisplayIntelLevel; }
    void SetDisplayIntelLevel(int level) { m_DisplayIntelLevel = level; }
    // What the map draws: the fogged flag (0 or 1) that its refresh writes,
    // and the shading mode of the province's map objects (1 tints them grey).
    int GetFogged() const { return m_Fogged; }
    void SetFogged(int fogged) { m_Fogged = fogged; }
    // The in-game shell's fog of the local player's map (1 hidden, 0 clear),
    // which the border passes draw; display state, never written.
    std::uint8_t GetHiddenByFog() const { return m_HiddenByFog; }
    void SetHiddenByFog(std::uint8_t hidden) { m_HiddenByFog = hidden; }
    int GetShadingMode() const { return m_ShadingMode; }
    void SetShadingMode(int mode) { m_ShadingMode = mode; }

    // Terrain and climate.
    CTerrain* GetTerrain() const { return m_Terrain; }
    void SetTerrain(CTerrain* terrain) { m_Terrain = terrain; }
    CFixedPoint GetClimateBase() const { return m_ClimateBase; }
    void SetClimateBase(CFixedPoint climateBase) { m_ClimateBase = climateBase; }

    // Geometry. The bounding box is left, top, width, height in map pixels.
    int GetLeft() const { return m_Left; }
    int GetTop() const { return m_Top; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetBoundingBox(int left, int top, int width, int height);
    // Widens the box to include the pixel; the first pixel sets a 1 x 1 box.
    void IncludePixel(int x, int y)
    {
        if (m_Width == 0)
        {
            m_Left = x;
            m_Top = y;
            m_Width = 1;
            m_Height = 1;
            return;
        }
        if (x < m_Left)
        {
            m_Width += m_Left - x;
            m_Left = x;
        }
        else if (x >= m_Left + m_Width)
            m_Width = x - m_Left + 1;
        if (y < m_Top)
        {
            m_Height += m_Top - y;
            m_Top = y;
        }
        else if (y >= m_Top + m_Height)
            m_Height = y - m_Top + 1;
    }
    // The pixels: absolute while the map loads, relative to the centre once
    // the centres are set; filled only while caches are rebuilt.
    std::vector<CPoint<int>>& GetPixels() { return m_Pixels; }
    const std::vector<CPoint<int>>& GetPixels() const { return m_Pixels; }

    // Positions: centre, size class, reference point, unit position, city,
    // name text, building positions and nudges, port sea zone, naval index.
    CProvincePosition& GetPosition() { return m_Position; }
    const CProvincePosition& GetPosition() const { return m_Position; }
    int GetCentreX() const { return m_Position.GetCentre().m_X; }
    int GetCentreY() const { return m_Position.GetCentre().m_Y; }
    int GetSizeClass() const { return m_Position.GetSizeClass(); }
    int GetUnitX() const { return m_Position.GetUnitPosition().m_X; }
    int GetUnitY() const { return m_Position.GetUnitPosition().m_Y; }
    // Sets the unit position and the high-half flag (y at least half the map height).
    void SetUnitPosition(int x, int y, int mapHeight) { m_Position.SetUnitPosition(x, y, mapHeight); }
    bool IsHighHalf() const { return m_Position.IsInHighHalf(); }
    const CMapPoint& GetTextPosition() const { return m_Position.GetTextPosition(); }
    const CMapPoint& GetCityPosition() const { return m_Position.GetCityPosition(); }
    // The position of the naval base type and of the air base type.
    CMapPoint GetSpecialBuildingPosition() const { return m_Position.GetSpecialBuildingPosition(); }
    CMapPoint GetAirBasePosition() const { return m_Position.GetAirBasePosition(); }
    int GetPortSeaZone() const { return m_Position.GetPortSeaZone(); }
    int GetNavalIndex() const { return m_Position.GetNavalIndex(); }

    // Neighbours.
    std::vector<SAdjacency>& GetAdjacencies() { return m_Adjacencies; }
    const std::vector<SAdjacency>& GetAdjacencies() const { return m_Adjacencies; }
    bool IsAdjacentTo(int provinceId) const { return GetAdjacencyIndex(provinceId) >= 0; }
    // The index of the record naming the province, -1 when none.
    int GetAdjacencyIndex(int provinceId) const;
    // Appends a copy unless a record with the same neighbour exists; answers
    // whether it was appended.
    bool AddAdjacency(const SAdjacency& adjacency);
    // Lakes, sea provinces without neighbours and sea provinces whose
    // neighbours are all land. The neighbours' kinds are those of the map
    // made last; the second form asks the given map.
    bool IsEnclosedWater() const;
    bool IsEnclosedWater(const CMap& map) const;
    // Land provinces without neighbours or without a land neighbour.
    bool IsIsland() const;
    bool IsIsland(const CMap& map) const;
    // Fills the cost, angle and river type of every record from the unit
    // (or naval base) positions, the terrain and rivers images of the map.
    void ComputeAdjacencyGeometry(const CMap& map);

    // The game province of the same id, linked by the map load.
    CMapProvince* GetProvince() const { return m_Province; }
    void SetProvince(CMapProvince* province) { m_Province = province; }

private:
    CFixedPoint m_ClimateBase;
    CTerrain* m_Terrain = nullptr;
    bool m_Lake = false;
    bool m_Strait = false;
    bool m_BuildingsChanged = false;
    bool m_Refresh = false;
    bool m_Land = true;
    // Beside the kind: every entry test reads both.
    bool m_InPlay = true;
    int m_Colour = 0;
    // Writing the positions record rounds positions and keeps the rounded values.
    mutable CProvincePosition m_Position;
    std::vector<CPoint<int>> m_Pixels;
    int m_Id = 0;
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<SAdjacency> m_Adjacencies;
    bool m_CoastalLand = false;
    bool m_CoastalSea = false;
    std::string m_Name;
    int m_DisplayIntelLevel = 0;
    int m_Fogged = 0;
    int m_ShadingMode = 0;
    std::uint8_t m_HiddenByFog = 0;
    CMapProvince* m_Province = nullptr;
};
