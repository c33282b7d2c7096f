#pragma once
// The world map: read from map/default.map and every file it names, one
// province template and one game province per province id, the province-id
// image, adjacency, sea distances, terrain, climate, continents and regions,
// with the caches under the map folder's cache/ that spare the slow passes.
// Made once at start-up and read-only while a game runs; reached through
// CMap::GetInstance.

#include "gui/reloadable.h"
#include "persistence/persistent.h"
#include "persistence/point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CBitmap;
class CCoastlines;
class CContinent;
class CContinentList;
class CPlayerScreen;
class CLoadingScreen;
class CMapTerrain;
class CMapProvince;
class CProvince;
class CCountryTag;
class CProvinceTemplate;
class CRegion;
class CRegionTable;
class CTerrain;
class CTerrainGraphical;
class CTree;

class CMap : public CPersistent, public CReloadableInterface, public CReloadDispatcher
{
public:
    static constexpr int COLOUR_BUCKET_COUNT = 512;
    static constexpr int REGION_BUCKET_COUNT = 511;
    // A province keeps this many pixels and one more; larger ones are logged.
    static constexpr int MAX_KEPT_PIXELS = 10000;
    // Province ids are stored in 16 bits in the province-id image.
    static constexpr int MAX_PROVINCE_IDS = 65536;
    static constexpr int RESERVED_PROVINCES = 14500;
    // The name the map registers itself under for reloading.
    static constexpr const char* RELOAD_NAME = "default.map";
    static constexpr const char* DEFAULT_MAP_NAME = "default.map";

    // The twelve map files that default.map names, in the order of the members.
    enum EMapFile
    {
        FILE_ADJACENCIES,
        FILE_POSITIONS,
        FILE_PROVINCES,
        FILE_TERRAIN,
        FILE_RIVERS,
        FILE_CLIMATE,
        FILE_DEFINITIONS,
        FILE_TERRAIN_DEFINITION,
        FILE_CONTINENT,
        FILE_REGION,
        FILE_COASTLINES,
        FILE_TREE_DEFINITION,
        FILE_COUNT
    };

    CMap();
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Makes the map, sets the singleton and loads it by reading default.map
    // (the load runs at the end of the read). The building types must be
    // read before (CBuildingDataBase): they size every province's building
    // positions and name the naval base whose position makes a port. The
    // loading screen shows "CALC_PATHS" while caches are rebuilt; it may be
    // null. A map file that cannot be opened throws the file system's
    // CFileException. Check IsLoaded for the other failures, which are logged.
    static CMap* CreateMap(CLoadingScreen* loadingScreen);
    // The map made last, null before one is made and after it is destroyed.
    static CMap* GetInstance() { return s_Instance; }

    // The keys of default.map; an unknown key is logged and skipped.
    bool ReadMember(CReader& reader, int token) override;
    // The whole load; nothing while reloading.
    void PostRead() override;
    // Reads default.map again into the map: every key is applied again, the
    // lists start empty; nothing derived is rebuilt, and a loaded map keeps
    // its number of province ids. True when the reader met no error.
    bool Reload() override;
    // Whether the load ran to its end.
    bool IsLoaded() const { return m_Loaded; }

    // The map-folder rule of the directory settings: the base map folder
    // "map", or the mod's map folder (always in replace mode, when the file
    // exists there in extend mode), then "/" and the name.
    static std::string ResolveMapPath(const std::string& name);
    // The path of cache/map.bin: the base map folder in the plain mode, the
    // mod's map folder otherwise.
    static std::string GetMapCachePath();

    // Caches and staleness.
    // The wrapping sum of the checksums of default.map and the positions,
    // terrain definition, provinces, terrain, definitions and adjacencies
    // files, and of the climate and rivers bitmaps that caches are made from.
    std::int32_t ComputeStamp() const;
    // True when cache/time is missing, short or holds another stamp.
    bool IsStale(std::int32_t stamp) const;
    bool IsStale() const { return m_Stale; }
    std::int32_t GetStamp() const { return m_Stamp; }
    // Writes the current stamp to cache/time; the renderer calls it at the
    // end of its world build. False when it could not be written.
    bool WriteTimeStamp() const;

    // Pixels and provinces.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetMaxProvinces() const { return m_MaxProvinces; }
    // The id at (x, y); 0 outside the image.
    int GetProvinceAtPixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return 0;
        return m_ProvinceIds[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                             static_cast<std::size_t>(x)];
    }
    // Every pixel of the province, absolute, row by row from its box's top
    // row and left to right, read from the province-id image (whole, also
    // after the loading data is released); empty for an id without template.
    void GetProvincePixels(int id, std::vector<CPoint<int>>& pixels) const;
    // The province-id image, row by row from the top row; width x height ids.
    const std::uint16_t* GetProvinceIdImage() const { return m_ProvinceIds.data(); }
    // False for a negative id or one beyond the sea flags.
    bool IsSea(int id) const;
    // One byte per province id, 1 for the sea provinces.
    const std::vector<std::uint8_t>& GetSeaFlags() const { return m_SeaFlags; }
    // 0.02 over land, no province or outside the image; 0.0 over sea.
    float GetSurfaceHeightAtPixel(int x, int y) const;
    // The template of the id, null outside 0 .. max_provinces - 1.
    CProvinceTemplate* GetProvinceTemplate(int id) const
    {
        return id >= 0 && static_cast<std::size_t>(id) < m_Templates.size() ? m_Templates[static_cast<std::size_t>(id)]
                                                                            : nullptr;
    }
    const std::vector<CProvinceTemplate*>& GetProvinceTemplates() const { return m_Templates; }
    // The game province of the id, null outside the game provinces.
    CMapProvince* GetProvince(int id) const
    {
        return id >= 0 && static_cast<std::size_t>(id) < m_Provinces.size() ? m_Provinces[static_cast<std::size_t>(id)]
                                                                            : nullptr;
    }
    const std::vector<CMapProvince*>& GetProvinces() const { return m_Provinces; }
    // Changes whenever the game provinces are made and whenever a load has
    // finished their neighbours (never 0 then): a nearby list a province built
    // under the same map and revision is still the map's. Adjacency records
    // changed after the load are not seen by it.
    std::uint64_t GetNeighbourRevision() const { return m_NeighbourRevision; }
    // Changes with every load of the provinces' centres; whatever moves a
    // centre later takes a new one (TakeNextCentreRevision).
    std::uint64_t GetCentreRevision() const { return m_CentreRevision; }
    void TakeNextCentreRevision();
    // The fleet basin of a game province: game provinces are in one basin
    // when a fleet could step between them by the map's shape alone (sea to
    // sea, between a port's land and the sea it opens on, either way), so a
    // fleet never reaches another basin. -1 outside the game provinces and
    // for one without a template. Worked out at the first question.
    int GetFleetBasin(int id) const;
    // Whether a game province is a sea with no game province but land
    // around it. False for a land province, outside the game provinces and
    // without a template. Worked out at the first question, from the map's
    // shape alone.
    bool IsLandLockedSea(int id) const;
    // The victory points of every game province, kept as they change.
    std::int64_t GetTotalVictoryPoints() const { return m_TotalVictoryPoints; }
    // Takes a game province's change of points into the total.
    void OnVictoryPointsChanged(const CProvince& province, int before);
    // 0xRRGGBB of the id from the definitions file, 0 when none.
    int GetProvinceColour(int id) const;
    const std::vector<int>& GetSeaStarts() const { return m_SeaStarts; }
    const std::vector<int>& GetHighPressureZones() const { return m_HighPressureZones; }
    const std::vector<std::pair<int, int>>& GetLowPressureZones() const { return m_LowPressureZones; }
    const std::vector<int>& GetBorderHeights() const { return m_BorderHeights; }
    const std::vector<int>& GetTerrainSheetHeights() const { return m_TerrainSheetHeights; }
    float GetBorderCutoff() const { return m_BorderCutoff; }
    int GetTreeViewDistance() const { return m_TreeViewDistance; }
    // The resolved path of a map file; empty when default.map named none or a
    // name that is not one plain file name.
    const std::string& GetFilePath(EMapFile file) const { return m_FilePaths[file]; }

    // Images kept while loading (ReleaseLoadingData frees them); null when absent.
    const CBitmap* GetTerrainImage() const { return m_TerrainImage.get(); }
    const CBitmap* GetRiversImage() const { return m_RiversImage.get(); }
    const CBitmap* GetClimateImage() const { return m_ClimateImage.get(); }
    // The terrain-image index at (x, y), 0 outside the image or without one.
    int GetTerrainIndexAtPixel(int x, int y) const;
    // The rivers-image value at (x, y), 255 outside the image or without one.
    int GetRiverAtPixel(int x, int y) const;
    // Empties every template's pixel list and frees the rivers, climate and
    // terrain images; the province-id image stays.
    void ReleaseLoadingData();

    // Terrain, trees and climate.
    // Terrain types, graphicals, their index tables and the tree types.
    const CMapTerrain& GetMapTerrain() const { return *m_MapTerrain; }
    const std::vector<CTerrain*>& GetTerrainTypes() const;
    // The first terrain type whose name is exactly the text, else null.
    CTerrain* FindTerrainByName(const std::string& name) const;
    const std::vector<CTerrainGraphical*>& GetTerrainGraphicals() const;
    // The distinct graphicals claimed by indices 0 to 255, in index order.
    std::vector<CTerrainGraphical*> GetUsedTerrainGraphicals() const;
    // The water flag of the terrain type under (x, y) of the terrain image.
    bool IsWaterAtPixel(int x, int y) const;
    // The movement cost (thousandths) of the terrain type under (x, y); 0
    // when that index has no graphical or the graphical no terrain type.
    std::int32_t GetMovementCostAtPixel(int x, int y) const;
    std::vector<CTree> GetTreeTypes() const;
    int GetTerrainTileCount() const;
    void SetTerrain(CProvinceTemplate& provinceTemplate, CTerrain* terrain);

    // Continents and regions.
    const std::vector<CContinent*>& GetContinents() const;
    const std::vector<CRegion*>& GetRegions() const;
    CRegion* FindRegionByName(const std::string& name) const;
    CContinent* FindContinentByKey(const std::string& key) const;
    // The current map mode (map/map_mode.h), written by the shell at every
    // switch; the layers, the trees and the weather fill read it.
    int GetMapMode() const { return m_MapMode; }
    void SetMapMode(int mode) { m_MapMode = mode; }
    CCoastlines* GetCoastlines() const { return m_Coastlines.get(); }

    // Adjacency and distances.
    // Neighbours from the province-id image (the pixel lists must be filled),
    // then one log line per province.
    void GenerateAdjacencies();
    // Applies the adjacencies file: crossings, rivers, straits, impassable borders.
    void ReadAdjacencyFile();
    // Distance between the centres of two provinces in quarter pixels, with
    // the east-west wrap; 0 when either id has no template.
    int GetDistance(int a, int b) const;
    // The same between two templates.
    int GetDistance(const CProvinceTemplate& a, const CProvinceTemplate& b) const;
    // Fills the sea-distance table: from cache/navaldist.bin when the map is
    // not stale and the file is whole, else by the search, then writes it.
    void ComputeSeaDistances();
    int GetNavalIndexCount() const { return m_NavalIndexCount; }
    void SetNavalIndexCount(int count) { m_NavalIndexCount = count; }
    // The table entry of two naval indices (either order); 0 for an index
    // outside the table, for the same zone and for no connection.
    int GetSeaDistance(int navalIndexA, int navalIndexB) const;
    // Whether the tag's country may sail between the two provinces both
    // ways under the strait rule, a port standing for its sea zone; false
    // when either is land without a port (province_queries.cpp).
    bool CanCrossBetween(int fromId, int toId, const CCountryTag& tag) const;
    // The position of (a, b), a <= b, in the triangular table of n indices.
    static std::size_t GetSeaDistanceIndex(int a, int b, int n);
    const std::vector<std::uint16_t>& GetSeaDistances() const { return m_SeaDistances; }

    // Writes the positions file anew in the write folder: the record of
    // every template from id 1 (the position tool saves with it). False,
    // leaving the old file, when it could not be written.
    bool WritePositions() const;

    // The in-game shell, stored here and in every game province.
    void SetIdler(CPlayerScreen* idler);
    CPlayerScreen* GetIdler() const { return m_Idler; }

    // The three regions the strait tests use; null when the map has none of that name.
    static CRegion* GetMediterraneanRegion();
    static CRegion* GetBlackSeaRegion();
    static CRegion* GetBalticSeaRegion();

private:
    // The load, step by step; false with a log line when it cannot go on.
    bool Load();
    void CheckProvinceIds();
    void ReadColourSpace();
    bool LoadProvinceIdImage();
    void ConvertProvinceBitmap(const CBitmap& bitmap, std::vector<std::uint16_t>& ids) const;
    void WriteProvinceIdCache() const;
    bool ReadProvinceIdCache();
    void ReadRiversImage();
    void ReadTerrainImage();
    static std::unique_ptr<CBitmap> LoadBitmap(const std::string& path);
    void FillMovementCosts();
    void CreateTemplates();
    void CreateProvinces();
    // Takes the next revision of the process, which no map has had.
    void TakeNextNeighbourRevision();
    void ComputeBoundingBoxes(bool keepPixels);
    bool ReadAdjacencyCache();
    void WriteAdjacencyCache() const;
    void AssignContinentsAndRegions();
    void SetCentres();
    void ReadPositions();
    void AssignTerrain();
    void AssignClimate();
    bool ReadClimateCache(std::vector<std::int32_t>& values) const;
    void WriteClimateCache(const std::vector<std::int32_t>& values) const;
    bool ReadSeaDistanceCache();
    void WriteSeaDistanceCache() const;
    void SearchSeaDistances();
    void CheckNames() const;
    void FindSpecialRegions() const;
    // The resolved path of a file name that is one plain name of the map
    // folder; anything else is logged and gives "".
    std::string ResolveFileName(CReader& reader);

    bool m_Stale = true;
    std::int32_t m_Stamp = 0;
    std::vector<int> m_BorderHeights;
    std::vector<int> m_TerrainSheetHeights;
    // Province ids by colour, bucket (red + green + blue) mod 512, in file order.
    std::vector<std::vector<int>> m_ColourBuckets;
    float m_BorderCutoff = 500.0f;
    std::array<std::string, FILE_COUNT> m_FilePaths;
    std::vector<std::uint16_t> m_ProvinceIds;
    std::unique_ptr<CBitmap> m_TerrainImage;
    std::unique_ptr<CBitmap> m_RiversImage;
    std::unique_ptr<CBitmap> m_ClimateImage;
    std::vector<int> m_ProvinceColours;
    std::vector<int> m_HighPressureZones;
    std::vector<std::pair<int, int>> m_LowPressureZones;
    std::vector<int> m_SeaStarts;
    std::vector<std::uint8_t> m_SeaFlags;
    int m_MaxProvinces = 0;
    std::vector<CMapProvince*> m_Provinces;
    // The map made last (GetInstance); read on every province look-up.
    static inline CMap* s_Instance = nullptr;
    std::uint64_t m_NeighbourRevision = 0;
    std::uint64_t m_CentreRevision = 0;
    mutable std::once_flag m_FleetBasinsMade;
    mutable std::vector<int> m_FleetBasins;
    mutable std::once_flag m_LandLockedSeasMade;
    mutable std::vector<std::uint8_t> m_LandLockedSeas;
    std::int64_t m_TotalVictoryPoints = 0;
    // Terrain types, terrain graphicals with their index tables, tree types
    // and the terrain tile count.
    std::unique_ptr<CMapTerrain> m_MapTerrain;
    // The movement cost (thousandths) of each terrain-image index's terrain type.
    std::array<std::int32_t, 256> m_MovementCostByIndex{};
    std::unique_ptr<CContinentList> m_Continents;
    std::unique_ptr<CRegionTable> m_Regions;
    std::unique_ptr<CCoastlines> m_Coastlines;
    std::vector<CProvinceTemplate*> m_Templates;
    CPlayerScreen* m_Idler = nullptr;
    int m_NavalIndexCount = 0;
    std::vector<std::uint16_t> m_SeaDistances;
    int m_Width = 0;
    int m_Height = 0;
    int m_TreeViewDistance = 400;
    int m_MapMode = 0;
    bool m_Reloading = false;
    bool m_LoadStarted = false;
    bool m_Loaded = false;
    bool m_AdjacencyRebuilt = false;
    CLoadingScreen* m_LoadingScreen = nullptr;

    std::string m_DefaultMapPath;
    std::string m_TimeCachePath;
    std::string m_SeaDistanceCachePath;
    std::string m_ClimateCachePath;
    std::string m_ProvinceCachePath;
    std::string m_AdjacencyCachePath;
};
