#pragma once
// The province manager, the core of the map renderer. A game world builds it
// once behind the loading screen (province_world.cpp): the map cache, the
// effects, the terrain textures, the province entries with their collision
// objects, the borders, the quads with their meshes, the time file. The
// steps that turn the provinces of a map quad into cells and border strips
// live here too: the build records, the province slots that gather each
// province's cell indices, the corner lists of every province, kept in
// cache/border_adj.bin between runs. It picks the province under a screen
// point and releases and re-creates its device resources around a reset.

#include "maprender/border_manager.h"
#include "maprender/border_weld.h"
#include "maprender/coast_pieces.h"
#include "maprender/map_quad.h"
#include "maprender/quad_build_record.h"
#include "maprender/quad_mesh_record.h"
#include "graphics/lost_device_interface.h"
#include "maprender/map_effects.h"
#include "maprender/map_mode_shell.h"
#include "persistence/point.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C3dObject;
class C3dObjectGroup;
class CAreaCircleObject;
class CBeachManager;
class CMapModeShell;
class COrder;
class CUnit;
class CGraphicalObject;
class CProvinceCollisionObject;
class CRiverManager;
class CShaderEffect;
class CCamera;
class CClock;
class CDevice;
class CGraphicalMap;
class CGraphicalProvince;
class CGraphics;
class CLightObject;
class CLoadingScreen;
class CMap;
class CMapCamera;
class CMersenneTwister;
class CObjectType;
class COrvMapCache;
class CSettings;
class CVertexDeclaration;
class CViewsTextureManager;
class CMapPoint;

// A cell vertex while a quad is built.
struct SCellVertex
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::int16_t m_IdLow = 0;
    std::int16_t m_IdHigh = 0;
};
static_assert(sizeof(SCellVertex) == 12, "cell build vertices are 12 bytes");

// What the cell step of one quad writes, shared by all its provinces; each
// list starts empty for the quad.
struct SQuadCellBuild
{
    std::vector<SCellVertex> m_CellVertices;
    std::vector<SBorderStripVertex> m_BorderVertices;
    std::vector<std::uint16_t> m_BorderIndices;
};

// A province's share of a quad's cells: its id and the indices of its cell
// quads.
struct SProvinceSlot
{
    int m_ProvinceId = 0;
    std::vector<std::uint16_t> m_Indices;
};

// The terrain textures of the map folder, in their load order.
enum ETerrainTexture
{
    TERRAIN_BASE,
    TERRAIN_COLOR_MAP,
    TERRAIN_POLITICAL_COLOR_MAP,
    TERRAIN_STRIPES,
    TERRAIN_WATER_COLOR_MAP,
    TERRAIN_ALPHA,
    TERRAIN_NOISE_2D,
    TERRAIN_WATER_BLUR,
    TERRAIN_WATER,
    TERRAIN_TEST_NOISE,
    TERRAIN_NOISE_TEST2,
    TERRAIN_TEXTURE_COUNT
};

// What a map pass derives when it starts.
struct SShadingValues
{
    float m_Height = 0.0f;
    int m_SheetLevel = 0;
    int m_BorderLevel = 0;
    bool m_FarView = false;
    int m_RenderMapMode = 0;
    SMatrix m_View;
    SMatrix m_Projection;
    SVector4 m_CameraPosition;
};

class CProvinceManager : public CLostDeviceInterface
{
public:
    // The object groups of the graphical map that the manager fills or draws.
    static constexpr int OBJECT_GROUP_COUNT = 13;
    using TObjectGroups = std::array<C3dObjectGroup*, OBJECT_GROUP_COUNT>;
    // The light of the map's meshes and the font of the name texts.
    static constexpr const char* MAP_LIGHT_TYPE = "MapSetLight";
    static constexpr const char* TEXT_FONT = "tahoma_60";
    // The random generator of the decorations starts from this seed.
    static constexpr std::uint32_t RANDOM_SEED = 42;
    static constexpr std::size_t SCRATCH_INDEX_CAPACITY = 20000;

    // The manager of a game world on the graphics object, with the graphical
    // map's groups (any may be null) and the loading screen the build shows
    // its texts on (none shows nothing). BuildWorld makes the rest.
    CProvinceManager(CGraphics& graphics, const CMap& map, const TObjectGroups& groups,
                     CLoadingScreen* loadingScreen = nullptr);
    // Each province id owns this many border codes.
    static constexpr int BORDER_CODES_PER_PROVINCE = 14;
    // The border code is split into a table this many codes wide.
    static constexpr int BORDER_CODE_TABLE_WIDTH = 512;
    // Corners past this index share it.
    static constexpr int MAX_CORNER_INDEX = 7;
    static constexpr const char* BORDER_ADJACENCY_NAME = "cache/border_adj.bin";

    // The map cache gives the corner flags; the border manager, while it
    // holds its bitmap, the border channels of the strips (none without it).
    CProvinceManager(const CMap& map, const COrvMapCache& mapCache, const CBorderManager* borderManager);

    // Appends the cells of one pixel of a province: the pixel (dx, dy)
    // relative to the province's origin (px, py).
    void AddPixelCells(CQuadBuildRecord& record, int dx, int dy, int px, int py) const;
    // Empties the province slots for the next quad.
    void ClearProvinceSlots();
    const std::vector<SProvinceSlot>& GetProvinceSlots() const { return m_Slots; }

    // The cell quads of a build record into its province's slot, the border
    // strip into the quad's lists and the corners it finds into the corner
    // lists.
    void BuildProvinceCells(const CQuadBuildRecord& record, SQuadCellBuild& build);

    // The corner pixels of every province id, in the order found.
    const std::vector<std::vector<SCornerPoint>>& GetCornerLists() const { return m_CornerLists; }
    // Writes the corner lists to cache/border_adj.bin; false, with a log
    // line, when it could not be written.
    bool WriteBorderAdjacency() const;
    // Replaces the corner lists from cache/border_adj.bin; false when the
    // file is missing or does not fit this map (it is then rewritten from
    // the lists in memory).
    bool ReadBorderAdjacency();
    static std::string GetBorderAdjacencyPath();

    // The map quads.
    static constexpr int QUAD_SIZE = 50;
    static constexpr const char* ALL_QUADS_NAME = "cache/all_quads.bin";
    static constexpr const char* QUAD_INDEX_NAME = "cache/quad_index.bin";
    static constexpr const char* QUAD_FORMAT_NAME = "cache/quad_format.bin";
    // The quads' meshes and textures are made on this device; without one
    // the caches are still built and checked, and nothing is created.
    void SetDevice(CDevice* device) { m_pDevice = device; }
    // The border manager whose water-border strips and corner cache the mesh
    // step builds; none leaves both out.
    void SetBorderManager(CBorderManager* borderManager)
    {
        m_pBorderBuilder = borderManager;
        m_pBorderManager = borderManager;
    }
    // The beach manager that keeps the wave pixels; none drops them.
    void SetBeachManager(CBeachManager* beachManager) { m_pBeachManager = beachManager; }

    // Makes the quad grid, each quad's centre and its provinces.
    void CreateProvinceData();
    // Appends every province id from 1 to the list of the quad of its
    // position, grows the land boxes and fills the neighbour lists.
    void AssignProvincesToQuads(std::vector<std::vector<int>>& cellLists);
    // Quads along a side of the given pixels; the last one reaches past it.
    static constexpr int CountQuads(int pixels) { return pixels / QUAD_SIZE + 1; }
    int GetQuadsAcross() const { return m_QuadsAcross; }
    int GetQuadsDown() const { return m_QuadsDown; }
    int GetQuadCount() const { return m_QuadsAcross * m_QuadsDown; }
    std::vector<SQuad>& GetQuads() { return m_Quads; }
    const std::vector<SQuad>& GetQuads() const { return m_Quads; }

    // The mesh step of the world build: the vertex declarations, the water
    // border strips, the quads from their caches (rebuilt when needed), the
    // format file, the corner lists and the corner cache.
    void CreateMesh();
    // Loads every quad from the caches, rebuilding them first when they are
    // missing, stale or do not check out, and gives every quad its texture.
    // False, with a log line, when even rebuilt caches could not be loaded.
    bool LoadQuads(const std::string& quadTextureFolder);
    // The beach manager's wave meshes, logged like a build step.
    void CreateWaves();
    // Rebuilds all_quads.bin and quad_index.bin from the province-id image.
    void RecreateQuads();
    // The meshes of one quad, its wave pixels handed to the beach manager,
    // and its terrain-offset texture.
    SQuadMeshData BuildQuadMesh(int quad, const std::string& quadTextureFolder);
    // Re-creates the quad's buffers and wave pixels from one record; false,
    // creating nothing, when the record does not check out.
    bool LoadQuadRecord(int quad, const std::uint8_t* bytes, std::size_t size);
    // Whether cache/quad_format.bin exists and matches this build's layouts.
    static bool QuadDefinitionFileCorrect();
    static void WriteQuadDefinition();

    // One build record per province of the quad, with its cells.
    void FillQuadBuildRecords(int quad, std::vector<CQuadBuildRecord>& records) const;
    static void ComputeTerrainIndexRect(SQuad& quad);
    // Sets the texture window, writes the texture file when it is missing or
    // the map is stale, and loads it.
    void CreateQuadTexture(int quad, const std::vector<CQuadBuildRecord>& records,
                           const std::string& quadTextureFolder);
    // The terrain-offset texels of the quad's window: for each land pixel of
    // the records the step values of its own terrain and of its left,
    // lower-left and lower neighbours. Empty when the map has no terrain count.
    std::vector<std::uint8_t> ComputeTerrainOffsets(int quad, const std::vector<CQuadBuildRecord>& records);
    // Computes the offset texture and writes it as a DDS file.
    void CreateTerrainOffsetTexture(const std::string& path, int quad, const std::vector<CQuadBuildRecord>& records);
    // (Re)loads the quad's texture from its file; none when it is missing or
    // unreadable.
    void LoadQuadTexture(int quad);

    static std::string GetQuadTextureFolder();
    static std::string GetQuadTexturePath(const std::string& folder, int quad);
    static std::string GetAllQuadsPath();
    static std::string GetQuadIndexPath();
    static std::string GetQuadFormatPath();
    // Declarations: land, coast, border strip, water border, the two sheets.
    CVertexDeclaration* GetProvinceVertexDecl() const { return m_VertexDecls[DECL_PROVINCE]; }
    CVertexDeclaration* GetCoastVertexDecl() const { return m_VertexDecls[DECL_COAST]; }
    CVertexDeclaration* GetBorderVertexDecl() const { return m_VertexDecls[DECL_BORDER]; }
    // The flags the mesh build finds: a land province with coast pieces, a sea
    // province beside land.
    bool HasCoastPieces(int id) const;
    bool TouchesLand(int id) const;
    const std::vector<CPrimitivesContainer>& GetWaterBorderMeshes() const { return m_WaterBorderMeshes; }

    // The world build (province_world.cpp).
    // Builds the whole map once, logging each step with its time and memory.
    void BuildWorld();
    // One collision object and one entry per province id from 1.
    void CreateProvinces();
    // Deletes every entry; the null entry 0 stays.
    void ClearProvinceEntries();
    // Asks the graphical map to place the capital, building and supply-depot
    // models of every controlled province.
    void RefreshProvinceModels(CGraphicalMap& graphicalMap);
    void SetGraphicalMap(CGraphicalMap* graphicalMap) { m_pGraphicalMap = graphicalMap; }
    // The camera the map is seen through from now on, before its next
    // update or drawing hands it over: a mode's camera is never kept past
    // the mode.
    void UseCamera(CMapCamera* camera);
    CGraphicalMap* GetGraphicalMap() const { return m_pGraphicalMap; }

    // Device hooks and small services (province_device.cpp).
    // Releases the quad textures (the texts and decorations join with their issues).
    void OnDeviceLost() override;
    // Reloads the quad textures; the next frame update recomputes visibility.
    void OnDeviceReset() override;
    void ReleaseQuadTextures();
    // Loads primary + name when that file exists, else fallback + name.
    int LoadTextureWithFallback(const std::string& name, const std::string& primary, const std::string& fallback);
    // Renames the province's map text; nothing until the texts exist.
    void SetProvinceText(int id, const std::string& name);
    // The visible quad that holds the province, or null.
    const SQuad* FindVisibleQuadOfProvince(int id) const;

    // The province name texts (province_texts.cpp).
    static constexpr int TEXT_SLOT_COUNT = 1000;
    static constexpr int TEXT_VERTEX_COUNT = 300;
    static constexpr std::size_t TEXT_MAX_CHARACTERS = 50;
    static constexpr float TEXT_LINE_WIDTH = 320.0f;
    static constexpr float TEXT_START_HEIGHT = 0.52f;
    // One text per province entry of every quad, at its map text position.
    void CreateProvinceTexts();
    // Frees every slot and creates (or releases) every text's vertex buffer.
    void CreateTextBuffers();
    void ReleaseTextBuffers();
    // Fade-in and slot assignment on the manager's timer, or at the given time.
    void UpdateProvinceTexts();
    void UpdateProvinceTexts(double now);
    void DrawProvinceTexts();
    // Moves the province's texts that hold a slot; the height look-up clamps
    // the point to the map.
    void SetProvinceTextPlacement(int id, const CMapPoint& position, float angle, float size);
    // The alpha of a text that got its slot at start.
    static int ComputeTextAlpha(double now, double start);
    // A name longer than 50 characters is cut to 49, never inside an escape
    // code.
    static std::string CutProvinceName(const std::string& name);
    struct STextSlot
    {
        bool m_InUse = false;
        int m_Alpha = 0;
        double m_StartTime = 0.0;
        SProvinceText* m_pText = nullptr;
    };
    const std::vector<STextSlot>& GetTextSlots() const { return m_TextSlots; }
    // Gives back the slots of the quad's texts.
    void ReleaseQuadTextSlots(SQuad& quad);

    // The trees (province_trees.cpp).
    static constexpr int TREE_POOL_SIZE = 16;
    static constexpr int TREE_SHAPE_COUNT = 100;
    static constexpr int TREE_SHAPE_VERTICES = 16;
    static constexpr int TREE_INDICES = 24;
    struct STreeVertex
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Z = 0.0f;
        float m_U = 0.0f;
        float m_V = 0.0f;
    };
    struct STreeSlot
    {
        int m_Quad = -1;
        std::vector<int> m_FirstVertex;
        std::vector<int> m_VertexCount;
    };
    void CreateProvinceTrees();
    void PlaceQuadTrees(int quad);
    void CreateDecorationBuffers();
    void ReleaseDecorationBuffers();
    void UpdateTrees();
    void DrawTrees();
    void DeleteInitData();
    void DrawProvinceSurface(int id);
    // The tree level of a terrain byte from its entry's colour list and
    // density (-1: none given); a level above 4 grows nothing.
    static int ComputeTreeLevel(const std::vector<int>& colors, int density, int byte);
    // The alpha of the trees at the camera height h under the map's tree
    // height; 0 or below draws nothing.
    static int ComputeTreeAlpha(float h, float treeHeight);
    // The 16 vertices of a tree turned by the angle.
    static std::array<STreeVertex, 16> MakeTreeShape(float theta);
    int GetMaxTreesPerQuad() const { return m_MaxTreesPerQuad; }
    const std::vector<STreeSlot>& GetTreeSlots() const { return m_TreeSlots; }
    std::vector<STreeSlot>& GetTreeSlots() { return m_TreeSlots; }
    const CPrimitivesContainer* GetTreeSlotBuffer(int entry) const
    {
        return m_TreeSlotBuffers[static_cast<std::size_t>(entry)].get();
    }

    // The seconds of the manager's clock that animate the water, the waves
    // and the rivers; a fixed time holds them still (golden frames).
    double GetMapTime() const;
    void SetFixedMapTime(double seconds)
    {
        m_FixedMapTime = seconds;
        m_MapTimeFixed = true;
    }
    CRiverManager* GetRiverManager() const { return m_pRiverManager.get(); }
    CBeachManager* GetBeachManager() const { return m_pBeachManager; }

    // The frame (province_frame.cpp): when the camera moved (or after a
    // reset) the visible quads and their camera-relative matrices; the border
    // manager's and the views textures' pending refreshes; the updates of
    // the province entries in or near the view and the layers; when the
    // camera moved or force is set, the object trees of every province.
    void UpdateMap(CMapCamera& camera, const CCamera& view, bool force);
    // The entries a frame updates: those of the provinces of the visible
    // quads (which hold every province drawn), those whose message texts
    // rise, and those where units stand whose models were left in one of
    // the others. An entry left out is brought up to date when it is next
    // updated. A map without quads updates every entry.
    const std::vector<int>& GetEntriesInView() const { return m_EntriesInView; }
    // Every entry updated every frame, as before the entries in view were
    // singled out: the reference the benchmarks and tests compare with.
    void SetUpdatingEveryEntry(bool every) { m_UpdatingEveryEntry = every; }
    // The entry's message texts rise frame by frame, in view or not.
    void KeepUpdatingTexts(const CGraphicalProvince& entry);
    // How many entries the last frame updated.
    std::size_t GetEntriesUpdated() const { return m_EntriesUpdated; }
    // Places a province's tree of map objects relative to the camera,
    // wrapping its root across the map's edge; shade 1 draws only children
    // of display-mask bit 0, in grey; -1 every child of a non-zero mask.
    static void UpdateProvinceObjects(const SVector3& cameraPosition, int mapWidth, CProvinceCollisionObject& object,
                                      int shade);
    static void UpdateChildObjects(const SMatrix& parentWorld, CGraphicalObject* firstChild, bool visible,
                                   int shade);
    // The close height and the horizontal window's half-width G.
    static constexpr float CLOSE_HEIGHT = 100.0f;
    static int GetWindowHalfWidth(float height, int lowest, int highest);
    // The quads drawn since the camera last moved.
    int GetQuadsRendered() const { return m_QuadsRendered; }
    // Terra incognita: the revealed flag per province id, or null while it
    // is off. No rule of the game, data file or scenario fills a list of
    // revealed provinces, so the game never turns it on; the pass stays for
    // a caller that sets one.
    void SetRevealedProvinces(const std::vector<std::uint8_t>* revealed) { m_pRevealedProvinces = revealed; }
    bool IsTerraIncognitaOn() const { return m_pRevealedProvinces != nullptr; }

    // The frame's draw (province_draw.cpp): the device state, then the map
    // passes in their order over the visible quads and the object groups.
    void Draw(CMapCamera& camera, CCamera& view);
    // What draws over the finished map each frame (the country names, the
    // fronts), installed by the mode that shows the game; none by default.
    using FAfterMapDrawer = std::function<void(CProvinceManager& manager)>;
    void SetAfterMapDrawer(FAfterMapDrawer drawer) { m_AfterMapDrawer = std::move(drawer); }
    // The map passes (province_shading.cpp). A pass whose effect or
    // technique is missing draws nothing.
    void DrawTerrain();
    void DrawCoast();
    void DrawBorders();
    void DrawWater();
    void DrawWaterBorders();
    void DrawTerraIncognita();
    // Stores the camera and the view, then, with shadows on, projects the
    // graphics engine's shadow map onto the visible land and coast.
    void RenderShadows(CMapCamera& camera, CCamera& view);
    // The land and coast of every visible quad under the shadow effect
    // (none: the fixed-function world transform).
    void DrawShadowQuads(CShaderEffect* shadowEffect);
    // The terrain sheet level L and the border level B at the height: the
    // number of list entries strictly below it.
    static int ComputeLevel(const std::vector<int>& heights, float height);
    // The map clock folded into -100 .. 0.
    static float FoldTime(double seconds);
    // The terrain textures of the map folder and the terrain tables (the
    // mesh step's first work).
    void CreateTerrainTextures();
    // Reloads the map's textures and effects and takes every handle again
    // (console "reload map").
    void ReloadShaders();
    int GetColorMapWidth() const { return m_ColorMapWidth; }
    int GetColorMapHeight() const { return m_ColorMapHeight; }
    const std::array<int, 256>& GetTerrainColorTable() const { return m_TerrainColorTable; }
    const std::vector<int>& GetTerrainTypeSlots() const { return m_TerrainTypeSlots; }
    int GetTerrainTexture(int which) const { return m_TerrainTextures[static_cast<std::size_t>(which)]; }

    // Map refresh and layers (province_refresh.cpp).
    // Refresh flags: borders, fog of war, decorations.
    static constexpr int REFRESH_BORDERS = 1;
    static constexpr int REFRESH_FOG = 2;
    static constexpr int REFRESH_DECORATIONS = 4;
    // More changed provinces than this refresh the whole map.
    static constexpr std::size_t MAX_REFRESH_PROVINCES = 100;
    void RefreshMap(int flags, const std::vector<int>& changedProvinces);
    // The dirty rectangles of a refresh and whether the whole-map mark is
    // set; one rectangle, the map's, for the whole map.
    std::vector<SQuadRect> MakeDirtyRectangles(const std::vector<int>& changedProvinces, bool& wholeMap) const;
    // The quads whose cells touch any of the rectangles, ascending.
    std::vector<int> FindQuadsTouching(const std::vector<SQuadRect>& rectangles) const;
    // The quads whose decorations the last refresh reset (-1 entries: all).
    const std::vector<int>& GetResetDecorationQuads() const { return m_ResetDecorationQuads; }
    void UpdateLayerVisibility(const CMapCamera& camera);
    // The graphical map's group g (0 to 19): through the graphical map, or
    // among the manager's own groups; null for none.
    C3dObjectGroup* GetMapGroup(int g) const;
    // The unit code calls this when a unit's object leaves the map; the
    // manager keeps no record of placed objects.
    void RemovePlacedObject(C3dObject* object);
    // The province under the screen point (viewport pixels) of the view, or
    // null; the camera of the last frame places the map.
    CGraphicalProvince* PickProvince(float x, float y, const CCamera& view) const;
    void SetMapCamera(CMapCamera* camera) { m_pMapCamera = camera; }

    // The map modes (province_map_modes.cpp, province_mission_fills.cpp):
    // each fill writes both colours of every entry from 1 from the game
    // state, the supply mode's overlays shown, every other mode's hidden.
    void HideProvinceOverlays();
    void ShowProvinceOverlays();
    void FillTerrainMapMode();
    // Every province in its controller's colour over its owner's, at full
    // strength where the viewer's intel is above 1, half elsewhere, clear
    // where the province is not played; grey without an owner.
    void FillCountryColors();
    void FillPoliticalMapModeForViewer();
    // Each owned province's colours: the owner's (secondary) and the
    // controller's when another country controls it (primary), from the
    // country and the viewer's visibility of the province; unowned ones grey.
    using FOwnedColour = std::function<std::uint32_t(const CCountry& country, float visibility)>;
    void FillOwnedColours(const FOwnedColour& colour);
    // The political colours of every played province; those of the country
    // the game setup marks as chosen are drawn lighter.
    void FillPoliticalMapMode();
    // Marks or unmarks the provinces the country owns as the chosen nation's.
    void SetCountryHighlighted(const CCountryTag& tag, bool highlighted);
    void FillDiplomacyMapMode();
    void FillStrengthMapMode();
    void FillTheatreMapMode();
    void FillTheatreEditMapMode();
    void FillRegionMapMode();
    void FillTerrainTypeMapMode();
    void FillRevoltRiskMapMode();
    void FillResourceMapMode();
    void FillVictoryPointMapMode();
    void FillSupplyMapMode();
    void FillInfrastructureMapMode();
    void FillIntelligenceMapMode();
    void FillAirMapMode();
    void FillNavalMapMode();
    void FillWeatherMapMode();
    void FillDeploymentMapMode();
    // The colours of the order views while the unit's order takes its target.
    void FillOrderTargetMapMode(const CUnit& unit, const COrder& order);
    // The fill of a map mode (map/map_mode.h); nothing for a mode without one.
    void FillMapMode(int mode);
    // What the fills read of the shell; null puts the default back (not owned).
    void SetMapModeShell(const CMapModeShell* shell);
    const CMapModeShell& GetMapModeShell() const { return *m_pMapModeShell; }

    // The icons of the map modes and the air groups' range circles
    // (province_icons.cpp). The icons are the graphical map's; nothing is
    // made without one. The resource refresh builds every province's
    // resource icons anew, whatever its changed flag says.
    void RefreshResourceIcons();
    void BuildAirIcons();
    void ReleaseAirIcons();
    void BuildNavalIcons();
    void ReleaseNavalIcons();
    // One circle per group of close ranges of the air units at each of the
    // player's air bases.
    void BuildAreaCircles();
    void ReleaseAreaCircles();
    // The circles in the order made, with the province id of each.
    const std::vector<std::pair<CAreaCircleObject*, int>>& GetAreaCircles() const { return m_AreaCircles; }

    const CMap& GetMap() const { return m_Map; }
    const std::vector<CGraphicalProvince*>& GetProvinceEntries() const { return m_Provinces; }
    const CBorderManager* GetBorderManager() const { return m_pBorderManager; }
    CViewsTextureManager* GetViewsTextureManager() const { return m_pViewsTextureManager.get(); }
    const std::deque<int>& GetVisibleQuads() const { return m_VisibleQuads; }
    float GetLastCameraHeight() const { return m_LastCameraHeight; }
    // The next map update treats the view as changed.
    void ForgetCameraHeight() { m_LastCameraHeight = 0.0f; }
    // How often the visible quads were computed.
    int GetVisibilityPasses() const { return m_VisibilityPasses; }
    CLightObject* GetMapLight() const { return m_pMapLight; }
    const std::vector<int>& GetTerrainSheetTextures() const { return m_TerrainSheetTextures; }
    const std::vector<int>& GetBorderTextures() const { return m_BorderTextures; }
    const SMapEffect& GetEffect(EMapEffect effect) const { return m_Effects[effect]; }
    bool AreTreesCreated() const { return m_TreesCreated; }
    C3dObjectGroup* GetObjectGroup(int index) const { return m_ObjectGroups[static_cast<std::size_t>(index)]; }

    ~CProvinceManager() override;
    CProvinceManager(const CProvinceManager&) = delete;
    CProvinceManager& operator=(const CProvinceManager&) = delete;

private:
    enum EVertexDecl
    {
        DECL_PROVINCE_WATER,
        DECL_PROVINCE,
        DECL_COAST,
        DECL_BORDER,
        DECL_WATER_BORDER,
        DECL_WATER_FAR,
        DECL_TERRA_INCOGNITA,
        DECL_COUNT
    };
    void CreateVertexDeclarations();
    void CreateWaterBorderStrip(CPrimitivesContainer& strip);
    // Reads the caches into the quads; false with the reason when a file is
    // missing or anything in them does not check out.
    bool ReadQuadCaches(std::string& reason);
    void ReleaseQuadMeshes();
    // The quad array, the water-border strips and the declarations go.
    void ReleaseQuadMeshesAndDeclarations();
    void BuildLandMesh(int quad, int provinceId, SQuadMeshData& mesh, std::vector<CPoint<int>>& landPoints,
                       std::vector<std::int32_t>& landIds, bool& landFull);
    void CreateQuadBuffers(SQuad& quad, const SQuadMeshData& mesh);
    std::uint8_t StepValue(int terrainIndex, int step);

    SProvinceSlot& FindProvinceSlot(int provinceId);
    // The corner index of a corner pixel of a province, appending the pixel
    // when it is new.
    int AddCorner(int provinceId, int x, int y);
    int ComputeBorderCode(int own, bool corner, int cornerIndex, int chosen);

    // World build steps.
    void ShowLoadingText(const char* key, bool advance);
    void LoadEffects();
    void LoadTerrainTextures();
    int LoadMapTexture(const std::string& name);
    void CreateBorders();
    void CheckProvinceIdLimits() const;
    void ComputeVisibleQuads(CMapCamera& camera, const CCamera& view);
    bool IsQuadKnown(const SQuad& quad) const;
    void UpdateQuadProvinces(const SQuad& quad);
    void UpdateAllProvinceObjects(const CMapCamera& camera);
    // The provinces of the visible quads, ascending, and their flags.
    void CollectEntriesInView();
    void UpdateProvinceEntries(bool zoomedOut);
    void UpdateProvinceEntry(CGraphicalProvince& entry, bool zoomedOut);
    // The entry of the province id, or null.
    CGraphicalProvince* FindEntry(int id) const;
    // Pass helpers (province_shading.cpp).
    CBaseTexture* SlotTexture(int slot) const;
    CBaseTexture* ListTexture(const std::vector<int>& slots, int level) const;
    SShadingValues MakeShadingValues() const;
    bool BeginMapEffect(EMapEffect effect, const char* technique, CShaderEffect*& shader);
    void SetCommonTerrainValues(CShaderEffect& shader, const SShadingValues& values, bool lightAndView);
    void SetQuadMatrices(CShaderEffect& shader, const SQuad& quad);
    void SetOffsetTexture(CShaderEffect& shader, const SQuad& quad);
    void DrawLand(const SQuad& quad);
    void DrawCoastMesh(const SQuad& quad);
    void SetSheetValues(CShaderEffect& shader, const SShadingValues& values);
    void DrawSheets(CVertexDeclaration* declaration);
    void ReadEffectHandles(EMapEffect effect);
    void SetLodBias(int sampler, float bias);
    void DrawGroup(int index, bool countFrame);
    // The theatres' colours over the grey, the edited theatre (null: none)
    // taking the chosen provinces.
    void FillTheatreColours(const CUnit* edited, const std::vector<int>& chosen);

    const CMap& m_Map;
    // The map cache the cells read: the caller's, or the one the world build
    // makes and owns.
    const COrvMapCache* m_MapCache;
    const CBorderManager* m_pBorderManager;
    std::vector<SProvinceSlot> m_Slots;
    std::vector<std::vector<SCornerPoint>> m_CornerLists;
    // The provinces whose corner or border-code overflow was logged.
    std::vector<std::uint8_t> m_CornerOverflowLogged;
    std::vector<std::uint8_t> m_CodeOverflowLogged;

    CDevice* m_pDevice = nullptr;
    CBorderManager* m_pBorderBuilder = nullptr;
    // Set once RecreateQuads has run.
    bool m_QuadsRebuilt = false;
    CBeachManager* m_pBeachManager = nullptr;
    int m_QuadsAcross = 0;
    int m_QuadsDown = 0;
    std::vector<SQuad> m_Quads;
    std::vector<CVertexDeclaration*> m_VertexDecls = std::vector<CVertexDeclaration*>(DECL_COUNT, nullptr);
    std::vector<CPrimitivesContainer> m_WaterBorderMeshes;
    CFractalNoise m_Noise;
    std::vector<std::uint8_t> m_CoastPieceFlags;
    std::vector<std::uint8_t> m_TouchesLandFlags;
    // The terrain indices whose step value was clamped, and whether a map
    // without a terrain count was reported.
    std::vector<std::uint8_t> m_ClampedTerrainLogged = std::vector<std::uint8_t>(256, 0);
    bool m_NoTerrainCountLogged = false;

    // The game world's parts; empty for a manager made on a map cache.
    CGraphics* m_pGraphics = nullptr;
    CLoadingScreen* m_pLoadingScreen = nullptr;
    TObjectGroups m_ObjectGroups{};
    std::unique_ptr<CClock> m_pTimer;
    std::unique_ptr<CMersenneTwister> m_pRandom;
    CLightObject* m_pMapLight = nullptr;
    CObjectType* m_pTextFont = nullptr;
    FAfterMapDrawer m_AfterMapDrawer;
    CSettings* m_pSettings = nullptr;
    CGraphicalMap* m_pGraphicalMap = nullptr;
    CMapCamera* m_pMapCamera = nullptr;
    std::vector<CGraphicalProvince*> m_Provinces;
    std::unique_ptr<COrvMapCache> m_pMapCache;
    std::unique_ptr<CBorderManager> m_pOwnedBorderManager;
    std::unique_ptr<CBeachManager> m_pOwnedBeachManager;
    std::unique_ptr<CRiverManager> m_pRiverManager;
    std::unique_ptr<CViewsTextureManager> m_pViewsTextureManager;
    std::array<SMapEffect, MAP_EFFECT_COUNT> m_Effects{};
    std::vector<int> m_TerrainSheetTextures;
    std::vector<int> m_BorderTextures;
    int m_WaterBorderTexture = -1;
    int m_WaterDiagBorderTexture = -1;
    int m_SeaNormalTexture = -1;
    int m_OverlayTexture = -1;
    int m_QuadWidth = QUAD_SIZE;
    int m_QuadHeight = QUAD_SIZE;
    std::vector<std::uint16_t> m_ScratchIndices;
    std::deque<int> m_VisibleQuads;
    std::vector<int> m_EntriesInView;
    std::vector<std::uint8_t> m_EntryInView;
    // Ascending; an id leaves once its entry's texts are gone.
    std::vector<int> m_EntriesWithTexts;
    // The frame's entries when more than those in view are updated.
    std::vector<int> m_FrameEntries;
    // The frames the entries were updated in are counted from 1.
    std::uint32_t m_EntryFrame = 0;
    std::size_t m_EntriesUpdated = 0;
    bool m_UpdatingEveryEntry = false;
    float m_LastCameraX = 0.0f;
    float m_LastCameraZ = 0.0f;
    float m_LastCameraHeight = 0.0f;
    int m_VisibilityPasses = 0;
    int m_QuadsRendered = 0;
    const std::vector<std::uint8_t>* m_pRevealedProvinces = nullptr;
    CCamera* m_pView = nullptr;
    // The eleven terrain textures of the map folder, in their load order.
    std::array<int, TERRAIN_TEXTURE_COUNT> m_TerrainTextures = [] {
        std::array<int, TERRAIN_TEXTURE_COUNT> none{};
        none.fill(-1);
        return none;
    }();
    int m_ColorMapWidth = 0;
    int m_ColorMapHeight = 0;
    std::array<int, 256> m_TerrainColorTable{};
    std::vector<int> m_TerrainTypeSlots;
    std::vector<int> m_TreeTextures;
    std::vector<int> m_ResetDecorationQuads;
    bool m_TreesCreated = false;
    bool m_BeachesEnabled = true;
    std::vector<STextSlot> m_TextSlots = std::vector<STextSlot>(TEXT_SLOT_COUNT);
    bool m_TextsReset = false;
    int m_MaxTreesPerQuad = 0;
    std::vector<STreeVertex> m_TreeShapes;
    int m_TreeShapeCount = 0;
    int m_TreeSlotCount = 0;
    std::vector<STreeSlot> m_TreeSlots;
    std::vector<std::unique_ptr<CPrimitivesContainer>> m_TreeSlotBuffers;
    CPrimitivesContainer m_TreeIndices;
    // The terrain entries whose tree density was past the atlas, logged.
    std::vector<const void*> m_TreeDensityLogged;
    bool m_MapTimeFixed = false;
    double m_FixedMapTime = 0.0;
    const CMapModeShell* m_pMapModeShell = &GetDefaultMapModeShell();
    std::vector<std::pair<CAreaCircleObject*, int>> m_AreaCircles;
};
