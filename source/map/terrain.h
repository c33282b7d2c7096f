#pragma once
// Terrain in two layers, both read from the map's terrain definition file:
// CTerrain, a terrain type of the game rules (movement cost, combat values,
// attrition, climate and water flags), and CTerrainGraphical, a look of the
// terrain image that claims palette indices and counts as one terrain type.

#include "core/color.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <string>
#include <utility>
#include <vector>

class CMapTerrain;

class CTerrain : public CPersistent
{
public:
    // index: the type's position among the categories, from 0.
    CTerrain(std::string name, int index);
    ~CTerrain() override;

    // The keys of a category. A key it does not know is logged with the file
    // and its value skipped; reading goes on.
    bool ReadMember(CReader& reader, int token) override;

    // The localised text of the name.
    virtual std::string GetName() const;
    // The name as the file gives it (the categories block's key).
    virtual const std::string& GetKey() const { return m_Name; }

    int GetIndex() const { return m_Index; }
    const CColor& GetColor() const { return m_Color; }
    // At least 0.010 once read.
    CFixedPoint GetMovementCost() const { return m_MovementCost; }
    bool IsWater() const { return m_IsWater; }
    CFixedPoint GetDefence() const { return m_Defence; }
    CFixedPoint GetAttack() const { return m_Attack; }
    bool IsInlandSea() const { return m_InlandSea; }
    CFixedPoint GetTemperature() const { return m_Temperature; }
    CFixedPoint GetAttrition() const { return m_Attrition; }
    CFixedPoint GetHumidity() const { return m_Humidity; }
    CFixedPoint GetPrecipitation() const { return m_Precipitation; }
    // Set by the exact (case-sensitive) name: "plains", "mountain", "urban",
    // "desert", "arctic".
    bool IsPlains() const { return m_IsPlains; }
    bool IsMountain() const { return m_IsMountain; }
    bool IsUrban() const { return m_IsUrban; }
    bool IsDesert() const { return m_IsDesert; }
    bool IsArctic() const { return m_IsArctic; }

private:
    int m_Index;
    CColor m_Color;
    std::string m_Name;
    CFixedPoint m_MovementCost;
    bool m_IsWater = false;
    CFixedPoint m_Defence;
    CFixedPoint m_Attack;
    bool m_InlandSea = false;
    CFixedPoint m_Temperature;
    CFixedPoint m_Attrition;
    CFixedPoint m_Humidity;
    CFixedPoint m_Precipitation;
    bool m_IsPlains;
    bool m_IsMountain;
    bool m_IsUrban;
    bool m_IsDesert;
    bool m_IsArctic;
};

// The lines the province tooltip shows for a terrain: movement cost always,
// attack, defence and attrition when not 0; each "<text>\xA7Y<value, two
// decimals>\xA7W\n".
std::string GetTerrainTooltip(const CTerrain& terrain);

class CTerrainGraphical : public CPersistent
{
public:
    // owner: where `type` finds its terrain type by name (may be null: then
    // no type is found).
    CTerrainGraphical(std::string name, int index, const CMapTerrain* owner);
    ~CTerrainGraphical() override;

    // The keys of a look; keys it does not know are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    // The name, not localised.
    virtual const std::string& GetName() const { return m_Name; }
    const std::string& GetKey() const { return m_Name; }

    int GetIndex() const { return m_Index; }
    // Null until `type` names a terrain type.
    CTerrain* GetTerrain() const { return m_Terrain; }
    // The terrain-image indices claimed, in file order; only 0 to 255.
    const std::vector<int>& GetColors() const { return m_Colors; }
    float GetAltitude() const { return m_Altitude; }
    bool HasTexture() const { return m_HasTexture; }
    const std::string& GetTree() const { return m_Tree; }
    int GetPriority() const { return m_Priority; }
    // Where the renderer places the look's texture tile: the priority once
    // read, -1 before.
    int GetTileIndex() const { return m_TileIndex; }
    void SetTileIndex(int index) { m_TileIndex = index; }
    int GetTreeDensity() const { return m_TreeDensity; }
    const std::vector<std::pair<std::string, float>>& GetObjects() const { return m_Objects; }

private:
    const CMapTerrain* m_Owner;
    int m_Index;
    CTerrain* m_Terrain = nullptr;
    std::string m_Name;
    std::vector<int> m_Colors;
    float m_Altitude = 0.0f;
    bool m_HasTexture = true;
    std::string m_Tree;
    int m_Priority = 0;
    int m_TileIndex = -1;
    int m_TreeDensity = -1;
    std::vector<std::pair<std::string, float>> m_Objects;
};
