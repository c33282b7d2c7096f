#pragma once
// The map's terrain definitions: the tree types, the terrain types and the
// looks of the terrain image with the table from image index to look, and the
// choice of each province's terrain type from the images. The map owns one
// CMapTerrain and asks it during its load and for the renderer.

#include "persistence/persistent.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBitmap;
class CReader;
class CTerrain;
class CTerrainGraphical;

class CTree : public CPersistent
{
public:
    CTree() = default;
    explicit CTree(std::string name) : m_Name(std::move(name)) {}

    // `texture`, and `tree_density` as a decimal kept as its thousandths
    // over 1000 (0.750 gives 0.75). Other keys are passed over silently.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetTexture() const { return m_Texture; }
    float GetTreeDensity() const { return m_TreeDensity; }

private:
    std::string m_Name;
    std::string m_Texture;
    float m_TreeDensity = 1.0f;
};

// The images that the terrain choice reads. The province-id image is the
// map's 16-bit image, row by row from the top row, width pixels a row; the
// terrain image is the 8-bit terrain bitmap, top row first. Pixels outside an
// image read id 0 and terrain index 0.
struct SMapImages
{
    const std::uint16_t* m_ProvinceIds = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    const CBitmap* m_Terrain = nullptr;
};

// What the terrain choice needs of one province.
struct SProvinceTerrainQuery
{
    int m_Id = 0;
    bool m_Land = true;
    int m_UnitX = 0;
    int m_UnitY = 0;
    float m_TextX = 0.0f;
    float m_TextY = 0.0f;
};

class CMapTerrain
{
public:
    static constexpr int INDEX_COUNT = 256;
    // The province that takes the terrain under its name instead of counting.
    static constexpr int TEXT_TERRAIN_PROVINCE = 1737;

    CMapTerrain();
    CMapTerrain(const CMapTerrain&) = delete;
    CMapTerrain& operator=(const CMapTerrain&) = delete;
    ~CMapTerrain();

    // Deletes every type, look and tree and empties the tables.
    void Clear();

    // The tree definition: one tree type per top-level key, appended in file
    // order, each listed in the game log ("Tree #<n> name = .. with texture
    // .. added.").
    void ReadTreeTypes(CReader& reader);
    // The terrain definition: `terrain` (tile count), `categories` (the
    // terrain types) and one look per other key, each claiming its indices
    // (a later claim wins, with a warning). Read the tree types first: the
    // looks name them.
    void ReadTerrainDefinition(CReader& reader);

    // The first terrain type whose name equals the text exactly; null when none.
    CTerrain* FindTerrainByName(std::string_view name) const;

    const std::vector<CTerrain*>& GetTerrainTypes() const { return m_TerrainTypes; }
    const std::vector<CTerrainGraphical*>& GetTerrainGraphicals() const { return m_Graphicals; }
    const std::vector<CTree>& GetTreeTypes() const { return m_TreeTypes; }
    int GetTerrainTileCount() const { return m_TileCount; }

    // The look that claims a terrain-image index; null outside 0 to 255 or
    // when no look claims it.
    CTerrainGraphical* GetGraphicalAtIndex(int index) const;
    // That look's terrain type, or null.
    CTerrain* GetTerrainAtIndex(int index) const;
    // The position in the tree types of the tree the index's look names; -1
    // when none.
    int GetTreeTypeAtIndex(int index) const;
    // The distinct looks claimed by indices 0 to 255, in index order.
    std::vector<CTerrainGraphical*> GetUsedTerrainGraphicals() const;

    // The terrain-image index at a pixel; 0 outside the image or without one.
    static int GetTerrainIndexAt(const CBitmap* terrainImage, int x, int y);
    // Whether the terrain type of the look at the pixel's index is water;
    // false when the index has no look or the look no type.
    bool IsWaterAtPixel(const CBitmap* terrainImage, int x, int y) const;

    // The terrain type of one province: the type under its unit position,
    // replaced (except for province 1737, which takes the type under its name
    // text) by the type most frequent among its own pixels in the 20 x 20
    // square around its text position, earlier types winning ties; a land
    // province never ends on water while a dry type exists. Null only when
    // there are no terrain types.
    CTerrain* ChooseProvinceTerrain(const SProvinceTerrainQuery& province, const SMapImages& images) const;
    // The same for many provinces, in order, without an allocation per province.
    std::vector<CTerrain*> ChooseProvinceTerrains(const std::vector<SProvinceTerrainQuery>& provinces,
                                                  const SMapImages& images) const;

private:
    CTerrain* ChooseProvinceTerrain(const SProvinceTerrainQuery& province, const SMapImages& images,
                                    std::vector<int>& counts) const;
    void ReadCategories(CReader& reader);
    void AddGraphical(CReader& reader, std::string name);

    std::vector<CTerrain*> m_TerrainTypes;
    std::vector<CTerrainGraphical*> m_Graphicals;
    std::array<CTerrainGraphical*, INDEX_COUNT> m_GraphicalByIndex{};
    std::array<int, INDEX_COUNT> m_TreeTypeByIndex{};
    std::vector<CTree> m_TreeTypes;
    int m_TileCount = 0;
};

// The coastal flags of a province from its neighbours' land flags: a land
// province with a sea neighbour is coastal land, a sea province with a land
// neighbour coastal sea.
struct SCoastalFlags
{
    bool m_CoastalLand = false;
    bool m_CoastalSea = false;
};
SCoastalFlags GetCoastalFlags(bool land, const std::vector<bool>& neighboursLand);
