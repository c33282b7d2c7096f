#pragma once
// The province manager, the core of the map renderer. It starts with the
// steps that turn the provinces of a map quad into cells and border strips:
// the build records, the province slots that gather each province's cell
// indices, the corner lists of every province, kept in
// cache/border_adj.bin between runs.

#include "maprender/border_manager.h"
#include "maprender/border_weld.h"
#include "maprender/coast_pieces.h"
#include "maprender/map_quad.h"
#include "maprender/quad_build_record.h"
#include "maprender/quad_mesh_record.h"
#include "persistence/point.h"

#include <cstdint>
#include <string>
#include <vector>

class CBeachManager;
class CDevice;
class CMap;
class COrvMapCache;
class CVertexDeclaration;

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

class CProvinceManager
{
public:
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

    ~CProvinceManager();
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
    void BuildLandMesh(int quad, int provinceId, SQuadMeshData& mesh, std::vector<CPoint<int>>& landPoints,
                       std::vector<std::int32_t>& landIds, bool& landFull);
    void CreateQuadBuffers(SQuad& quad, const SQuadMeshData& mesh);
    std::uint8_t StepValue(int terrainIndex, int step);

    SProvinceSlot& FindProvinceSlot(int provinceId);
    // The corner index of a corner pixel of a province, appending the pixel
    // when it is new.
    int AddCorner(int provinceId, int x, int y);
    int ComputeBorderCode(int own, bool corner, int cornerIndex, int chosen);

    const CMap& m_Map;
    const COrvMapCache& m_MapCache;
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
};
