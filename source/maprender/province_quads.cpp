// The map quads of the province manager: the grid and its provinces, the
// mesh step of the world build, and the two quad caches (all_quads.bin with
// one record per quad with land, quad_index.bin listing them), read back on
// every start and rebuilt when missing, stale or damaged.

#include "maprender/province_manager.h"

#include "core/memory_meter.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "rules/game_settings.h"
#include "map/binary_io.h"
#include "map/map.h"
#include "map/province_template.h"
#include "maprender/beach_manager.h"
#include "maprender/quad_cache_files.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "vfs/file.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace
{
// The steady clock does not jump when the system time is changed, so the result is not negative.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One vertex format as the device is told of it. The name serves the error text if its creation
// fails.
struct SDeclarationLayout
{
    const char* m_Name;
    std::vector<SVertexElement> m_Elements;
};

// In the order of the manager's declarations.
std::vector<SDeclarationLayout> DeclarationLayouts()
{
    // The position in this list is the index into m_VertexDecls, so a new entry goes where the
    // manager expects it. Each element's second number is its byte offset, the sum of the sizes
    // before it: in the first layout a FLOAT3 takes 12 bytes and each FLOAT2 takes 8, which gives
    // 0, 12, 20 and 28. The vertex structs have to match these offsets.
    return {
        {"ProvinceWaterVertexDecl",
         {{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
          {0, 12, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
          {0, 20, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 1},
          {0, 28, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 2}}},
        {"ProvinceVertexDecl",
         {{0, 0, DECLTYPE_SHORT2, DECLUSAGE_POSITION, 0}, {0, 4, DECLTYPE_SHORT2, DECLUSAGE_TEXCOORD, 0}}},
        {"CoastVertexDecl", {{0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0}, {0, 8, DECLTYPE_COLOR, DECLUSAGE_COLOR, 0}}},
        {"BorderVertexDecl",
         {{0, 0, DECLTYPE_SHORT4, DECLUSAGE_POSITION, 0}, {0, 8, DECLTYPE_COLOR, DECLUSAGE_COLOR, 0}}},
        {"WaterBorderDecl",
         {{0, 0, DECLTYPE_SHORT2, DECLUSAGE_POSITION, 0}, {0, 4, DECLTYPE_UBYTE4, DECLUSAGE_TEXCOORD, 0}}},
        {"WaterFarDecl", {{0, 0, DECLTYPE_FLOAT4, DECLUSAGE_POSITION, 0}}},
        {"TerraIncognitaDecl", {{0, 0, DECLTYPE_FLOAT4, DECLUSAGE_POSITION, 0}}},
    };
}

// Gives -1 for an empty path, a missing file or one that cannot be opened. An existing file of no
// bytes gives 0, so LoadQuads does not count it as missing and leaves the verdict to the parser.
std::int64_t FileLength(const std::string& path)
{
    try
    {
        if (path.empty() || !CFile::Exists(path))
            return -1;
        CFile file(CStream::TYPE_BINARY, path, false);
        return file.GetLength();
    }
    catch (const CFileException&)
    {
        return -1;
    }
}

// A failed write is logged and not passed on, so the start continues. In LoadQuads the reading
// that follows decides whether the caches can be used.
void WriteCacheFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try
    {
        MapBinary::WriteWholeFile(path, bytes.data(), bytes.size());
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " could not be written: " << exception.GetDescription()
                                << std::endl;
    }
}
} // namespace

// The grid itself goes too, not just its meshes, so CreateProvinceData has to run again before
// quads are used. ReleaseQuadMeshes is the lighter step that keeps the grid.
void CProvinceManager::ReleaseQuadMeshesAndDeclarations()
{
    m_Quads.clear();
    for (CPrimitivesContainer& strip : m_WaterBorderMeshes)
        strip.Release();
    for (CVertexDeclaration*& declaration : m_VertexDecls)
    {
        if (declaration != nullptr)
            declaration->Release();
        // CreateVertexDeclarations skips slots that are not null, so a released one has to be
        // cleared to be made again.
        declaration = nullptr;
    }
}

// Mode 0 takes the plain map folder, any other mode the mod's path. The closing slash matters, as
// GetQuadTexturePath appends the file name directly.
std::string CProvinceManager::GetQuadTextureFolder()
{
    const CDirectorySettings& settings = CDirectorySettings::Get();
    const std::string& folder =
        settings.GetMode(DIRECTORY_MAP) == 0 ? settings.GetFolder(DIRECTORY_MAP) : settings.GetModPath(DIRECTORY_MAP);
    return folder + "/cache/quad_textures/";
}

// The folder must end with a slash; quad 12 then gives "quad_texture_12.dds" inside it.
std::string CProvinceManager::GetQuadTexturePath(const std::string& folder, int quad)
{
    return folder + "quad_texture_" + std::to_string(quad) + ".dds";
}

std::string CProvinceManager::GetAllQuadsPath()
{
    return CMap::ResolveMapPath(ALL_QUADS_NAME);
}

std::string CProvinceManager::GetQuadIndexPath()
{
    return CMap::ResolveMapPath(QUAD_INDEX_NAME);
}

std::string CProvinceManager::GetQuadFormatPath()
{
    return CMap::ResolveMapPath(QUAD_FORMAT_NAME);
}

// Lays out the grid and has to run before CreateMesh. Calling it again replaces all quads, with
// their meshes, and resets both flag lists.
void CProvinceManager::CreateProvinceData()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Creating province data" << std::endl;
    // Both counts have to be set before GetQuadCount is used below.
    m_QuadsAcross = CountQuads(m_Map.GetWidth());
    m_QuadsDown = CountQuads(m_Map.GetHeight());
    m_Quads = std::vector<SQuad>(static_cast<std::size_t>(GetQuadCount()));
    for (int q = 0; q < GetQuadCount(); ++q)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        // Quads are numbered row by row. With five across, quad 7 is column 2, row 1, so its
        // centre lies two and a half quad sizes from the left and one and a half from the top.
        quad.m_CentreX = q % m_QuadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
        quad.m_CentreZ = q / m_QuadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
        quad.m_AbsoluteWorld =
            MatrixTranslation(static_cast<float>(quad.m_CentreX), 0.0f, static_cast<float>(quad.m_CentreZ));
        for (CPrimitivesContainer* container : {&quad.m_LandIndices, &quad.m_LandVertices, &quad.m_BorderMesh,
                                                &quad.m_CoastVertices, &quad.m_CoastIndices})
            container->SetManaged(true);
    }
    // The provinces are gathered in separate lists and moved in afterwards, while the land boxes
    // and neighbours are written to the quads directly.
    std::vector<std::vector<int>> cellLists(m_Quads.size());
    AssignProvincesToQuads(cellLists);
    for (std::size_t q = 0; q < m_Quads.size(); ++q)
        m_Quads[q].m_Provinces = std::move(cellLists[q]);
    // A negative count is raised to 0 first, since the cast would turn it into an enormous size.
    const std::size_t ids = static_cast<std::size_t>(std::max(m_Map.GetMaxProvinces(), 0));
    m_CoastPieceFlags.assign(ids, 0);
    m_TouchesLandFlags.assign(ids, 0);
}

// Each province belongs to the one quad that holds its centre, its home. A land province also
// widens the home's land box, and the home is noted as a neighbour in the quads its rectangle
// reaches into to the left, right, top and bottom.
void CProvinceManager::AssignProvincesToQuads(std::vector<std::vector<int>>& cellLists)
{
    const int quadCount = GetQuadCount();
    // The lists and quads are indexed by the same number below, so all sizes have to agree;
    // otherwise nothing is assigned.
    if (quadCount <= 0 || static_cast<int>(cellLists.size()) != quadCount || m_Quads.size() != cellLists.size())
        return;
    for (int id = 1; id < m_Map.GetMaxProvinces(); ++id)
    {
        const CProvinceTemplate* province = m_Map.GetProvinceTemplate(id);
        if (province == nullptr)
            continue;
        // A position off the map is placed in the nearest quad.
        const int column = std::clamp(province->GetCentreX() / QUAD_SIZE, 0, m_QuadsAcross - 1);
        const int row = std::clamp(province->GetCentreY() / QUAD_SIZE, 0, m_QuadsDown - 1);
        const int home = row * m_QuadsAcross + column;
        cellLists[static_cast<std::size_t>(home)].push_back(id);
        // Seas are listed in their home but neither widen its land box nor reach into other quads.
        if (province->IsSea())
            continue;

        const int px = province->GetLeft();
        const int pz = province->GetTop();
        const int pw = province->GetWidth();
        const int ph = province->GetHeight();
        SQuadRect& box = m_Quads[static_cast<std::size_t>(home)].m_LandBox;
        // A box without size means no land yet. The first province has to replace it, as widening
        // it would stretch the box to the map's origin.
        if (box.m_Width == 0 && box.m_Height == 0)
            box = {px, pz, pw, ph};
        else
        {
            // Moving the left edge also adds the difference to the width, so the right edge stays
            // put: a box at 100 of width 50 that meets a left edge of 80 becomes 80 with width 70,
            // still ending at 150. The test of the right edge comes after and relies on the
            // updated values.
            if (px < box.m_X)
            {
                box.m_Width += box.m_X - px;
                box.m_X = px;
            }
            if (px + pw > box.m_X + box.m_Width)
                box.m_Width = px + pw - box.m_X;
            // The same for the vertical axis, again top edge before bottom edge.
            if (pz < box.m_Z)
            {
                box.m_Height += box.m_Z - pz;
                box.m_Z = pz;
            }
            if (pz + ph > box.m_Z + box.m_Height)
                box.m_Height = pz + ph - box.m_Z;
        }

        // Writes the home's number into the target quad, not the reverse. Several provinces of one
        // home can reach the same quad, so the number may stand in its list more than once.
        const auto reach = [&](int target) { m_Quads[static_cast<std::size_t>(target)].m_Neighbours.push_back(home); };
        // Walks left one quad at a time, as long as the province starts before the quad just
        // noted. From column 3 with a left edge at 1.5 quad sizes, it notes column 2, goes on
        // because 1.5 is less than 2, notes column 1 and stops.
        if (px < column * QUAD_SIZE)
            for (int k = 0;; ++k)
            {
                const int target = home - 1 - k;
                if (target < 0)
                    break;
                reach(target);
                if (!(px < QUAD_SIZE * (column - 1 - k)))
                    break;
            }
        // The comparison is strict, so a province that ends exactly on the border does not reach
        // the next quad. From column 3 with a right edge at 5.5 quad sizes, columns 4 and 5 are
        // noted.
        if (px + pw > QUAD_SIZE * (column + 1))
            for (int k = 0;; ++k)
            {
                const int target = home + 1 + k;
                if (target >= quadCount)
                    break;
                reach(target);
                if (!(px + pw > QUAD_SIZE * (column + 2 + k)))
                    break;
            }
        // Up and down work in the same way, but a step is a whole row of m_QuadsAcross quads.
        if (pz < row * QUAD_SIZE)
            for (int k = 0;; ++k)
            {
                const int target = home - (1 + k) * m_QuadsAcross;
                if (target < 0)
                    break;
                reach(target);
                if (!(pz < QUAD_SIZE * (row - 1 - k)))
                    break;
            }
        // The bottom edge is also compared strictly; the walk ends at the last quad of the grid at
        // the latest.
        if (pz + ph > QUAD_SIZE * (row + 1))
            for (int k = 0;; ++k)
            {
                const int target = home + (1 + k) * m_QuadsAcross;
                if (target >= quadCount)
                    break;
                reach(target);
                if (!(pz + ph > QUAD_SIZE * (row + 2 + k)))
                    break;
            }
    }
}

// Can be called again: slots already filled are kept. Without a device nothing is made.
void CProvinceManager::CreateVertexDeclarations()
{
    if (m_pDevice == nullptr)
        return;
    const std::vector<SDeclarationLayout> layouts = DeclarationLayouts();
    for (std::size_t k = 0; k < layouts.size(); ++k)
    {
        if (m_VertexDecls[k] != nullptr)
            continue;
        // Success needs both the device's result and a pointer in the slot.
        if (m_pDevice->CreateVertexDeclaration(layouts[k].m_Elements, m_VertexDecls[k]) == DEVICE_OK &&
            m_VertexDecls[k] != nullptr)
            continue;
        const std::string text = std::string("CreateVertexDeclaration failed!! (") + layouts[k].m_Name + ")";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        if (CSystem* system = CSystem::GetInstance())
            system->ShowMessageBox("ERROR", text);
        // The program ends here, so code after a return with a device can count on every
        // declaration being present.
        std::exit(1);
    }
}

// The order matters: the declarations and water strips come first, then the quads, whose loading
// fills the wave pixels, then the corner lists with the cache made from them, and last the waves,
// which are made from those pixels.
void CProvinceManager::CreateMesh()
{
    LOG(LOG_CATEGORY_SETUP) << "Creating meshes" << std::endl;
    const std::string quadTextureFolder = GetQuadTextureFolder();
    CreateTerrainTextures();
    CreateVertexDeclarations();
    LOG(LOG_CATEGORY_SETUP) << "vertex declarations done" << std::endl;

    m_WaterBorderMeshes.resize(m_Quads.size());
    if (m_pBorderBuilder != nullptr && m_pBorderBuilder->HasBitmap())
        for (std::size_t q = 0; q < m_Quads.size(); ++q)
        {
            const int column = static_cast<int>(q) % m_QuadsAcross;
            const int row = static_cast<int>(q) / m_QuadsAcross;
            // The builder hands out the strip through its own lists, so each one is copied into
            // its quad's container before the next is built.
            m_pBorderBuilder->BuildWaterBorderStrip(column * QUAD_SIZE, row * QUAD_SIZE, QUAD_SIZE, QUAD_SIZE);
            CreateWaterBorderStrip(m_WaterBorderMeshes[q]);
        }
    const auto start = std::chrono::steady_clock::now();

    const bool formatCorrect = QuadDefinitionFileCorrect();
    // LoadQuads tells its caller whether loading succeeded, not whether it rebuilt, so a change of
    // this flag is used to find that out. After a rebuild the short-circuit below keeps
    // ReadBorderAdjacency from running over the fresh corner lists.
    const bool rebuiltBefore = m_QuadsRebuilt;
    LoadQuads(quadTextureFolder);
    LOG(LOG_CATEGORY_SETUP) << "done quads" << std::endl;
    if (!formatCorrect)
        WriteQuadDefinition();
    LOG(LOG_CATEGORY_TIMING) << "Creating meshes from <" << SecondsSince(start) << ">" << std::endl;

    // A rebuild of the quads has just made the corner lists: they replace
    // the file's.
    if (m_Map.IsStale() || m_QuadsRebuilt != rebuiltBefore || !ReadBorderAdjacency())
        WriteBorderAdjacency();
    LOG(LOG_CATEGORY_SETUP) << "border adjacencies done" << std::endl;
    // Needs the corner lists, which have been read or rebuilt by now.
    if (m_pBorderBuilder != nullptr && m_pBorderBuilder->HasBitmap())
        m_pBorderBuilder->BuildCornerCache(m_CornerLists);
    if (m_pBeachManager != nullptr && CSettings::GetInstance().GetMapRenderingOptions().m_Waves)
        CreateWaves();
    ClearProvinceSlots();
    LOG(LOG_CATEGORY_SETUP) << "Create meshes done" << std::endl;
}

// Copies the strip the builder made last. The builder must exist, which CreateMesh tests.
void CProvinceManager::CreateWaterBorderStrip(CPrimitivesContainer& strip)
{
    // Released before the test, so a quad without a water border ends up with an empty container
    // and not with its former strip.
    strip.Release();
    const std::vector<SWaterBorderVertex>& vertices = m_pBorderBuilder->GetWaterBorderVertices();
    const std::vector<std::uint16_t>& indices = m_pBorderBuilder->GetWaterBorderIndices();
    if (m_pDevice == nullptr || vertices.empty() || indices.empty())
        return;
    strip.SetManaged(true);
    strip.CreateVertexBuffer(*m_pDevice, static_cast<int>(vertices.size()), sizeof(SWaterBorderVertex), 0, false);
    if (void* bytes = strip.LockVertices())
    {
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(SWaterBorderVertex));
        strip.UnlockVertices();
    }
    strip.CreateIndexBuffer(*m_pDevice, static_cast<int>(indices.size()));
    if (std::uint16_t* target = strip.LockIndices())
    {
        std::copy(indices.begin(), indices.end(), target);
        strip.UnlockIndices();
    }
}

// Rebuilds the caches at most once, then reads them from disk even after a rebuild, so buffers
// come from the same path in both cases. On failure it gives up before the textures, and
// CreateMesh still carries on.
bool CProvinceManager::LoadQuads(const std::string& quadTextureFolder)
{
    bool rebuilt = false;
    // With a stale map or a missing file there is no use in trying to read first.
    if (m_Map.IsStale() || FileLength(GetAllQuadsPath()) < 0 || FileLength(GetQuadIndexPath()) < 0)
    {
        RecreateQuads();
        rebuilt = true;
    }
    std::string reason;
    bool loaded = ReadQuadCaches(reason);
    // Caches that were rebuilt a moment ago and still do not load are not built a second time.
    if (!loaded && !rebuilt)
    {
        LOG(LOG_CATEGORY_ERROR) << "Quad caches " << reason << "; they are rebuilt" << std::endl;
        RecreateQuads();
        loaded = ReadQuadCaches(reason);
    }
    if (!loaded)
    {
        LOG(LOG_CATEGORY_ERROR) << "Quad caches could not be loaded after a rebuild: " << reason << std::endl;
        return false;
    }

    for (int q = 0; q < GetQuadCount(); ++q)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        // The list is filled from a quad's record, so an empty one marks a quad without land mesh,
        // which needs no texture.
        if (quad.m_IndexStarts.empty())
            continue;
        const std::string path = GetQuadTexturePath(quadTextureFolder, q);
        // A rebuild has just written the textures of a stale map.
        if ((rebuilt || !m_Map.IsStale()) && CFile::Exists(path))
        {
            ComputeTerrainIndexRect(quad);
            LoadQuadTexture(q);
        }
        else if (!quad.m_Provinces.empty())
        {
            // A missing texture is made from the map's pixels, without rebuilding the meshes or
            // the caches.
            std::vector<CQuadBuildRecord> records;
            FillQuadBuildRecords(q, records);
            CreateQuadTexture(q, records, quadTextureFolder);
        }
    }
    return true;
}

// Empties the meshes, index starts and wave pixels but keeps the grid, the province lists and the
// land boxes, so the records can be loaded again right after.
void CProvinceManager::ReleaseQuadMeshes()
{
    for (SQuad& quad : m_Quads)
    {
        quad.ReleaseMeshes();
        quad.m_IndexStarts.clear();
    }
    if (m_pBeachManager != nullptr)
        m_pBeachManager->ClearWavePixels();
}

// Either all records load, or the quads are left without meshes. The reason is worded to continue
// a message that begins with "Quad caches".
bool CProvinceManager::ReadQuadCaches(std::string& reason)
{
    // Every quad and wave list starts empty: the records alone fill them.
    ReleaseQuadMeshes();
    const std::string allPath = GetAllQuadsPath();
    const std::string indexPath = GetQuadIndexPath();
    std::vector<std::uint8_t> indexBytes;
    std::vector<std::uint8_t> allBytes;
    try
    {
        // A false result is reported as a missing file, while an exception means that reading went
        // wrong; both lead to a rebuild in LoadQuads.
        if (!MapBinary::ReadWholeFile(indexPath, indexBytes))
        {
            reason = "miss " + indexPath;
            return false;
        }
        if (!MapBinary::ReadWholeFile(allPath, allBytes))
        {
            reason = "miss " + allPath;
            return false;
        }
    }
    catch (const CFileException& exception)
    {
        reason = "cannot be read: " + exception.GetDescription();
        return false;
    }
    SQuadIndex index;
    std::string why;
    // The index is checked against the number of quads and the true size of the record file before
    // any of its lengths is used to step through the bytes.
    if (!ParseQuadIndex(indexBytes, GetQuadCount(), static_cast<std::int64_t>(allBytes.size()), index, why))
    {
        reason = "(" + indexPath + ") " + why;
        return false;
    }
    // The records lie one after another in the order of the index, so a record's place is the sum
    // of the lengths before it: lengths 100, 250 and 80 put them at 0, 100 and 350.
    std::size_t offset = 0;
    for (const SQuadIndexEntry& entry : index.m_Entries)
    {
        if (!LoadQuadRecord(entry.m_Quad, allBytes.data() + offset, static_cast<std::size_t>(entry.m_Bytes)))
        {
            reason = "(" + allPath + ") hold a damaged record of quad " + std::to_string(entry.m_Quad);
            // The quads loaded before the damaged record are emptied too, so no half-filled map
            // remains.
            ReleaseQuadMeshes();
            return false;
        }
        offset += static_cast<std::size_t>(entry.m_Bytes);
    }
    return true;
}

// Builds the meshes in memory and writes them to the two caches; the device buffers are made
// later, when ReadQuadCaches reads the files. The textures are created along the way by
// BuildQuadMesh.
void CProvinceManager::RecreateQuads()
{
    LOG(LOG_CATEGORY_SETUP) << "REcreating quads" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    // CreateMesh watches this flag to decide whether the border adjacency has to be written anew.
    m_QuadsRebuilt = true;
    const std::string quadTextureFolder = GetQuadTextureFolder();
    std::vector<std::uint8_t> records;
    std::vector<SQuadIndexEntry> entries;
    // BuildQuadMesh adds each quad's wave pixels to the manager, so the old ones have to go first
    // or they would be doubled.
    if (m_pBeachManager != nullptr)
        m_pBeachManager->ClearWavePixels();
    for (int q = 0; q < GetQuadCount(); ++q)
    {
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        const bool hasLand = std::any_of(quad.m_Provinces.begin(), quad.m_Provinces.end(),
                                         [this](int id) { return !m_Map.IsSea(id); });
        // Quads of nothing but sea, or with no provinces, get no record.
        if (!hasLand)
            continue;
        const SQuadMeshData mesh = BuildQuadMesh(q, quadTextureFolder);
        if (mesh.m_LandVertices.empty())
            continue;
        LOG(LOG_CATEGORY_KERNEL_DEBUG) << "writing quad mesh " << q << std::endl;
        // The number and byte length go into the index in the same order as the records are
        // appended. ReadQuadCaches relies on that order, since the index entry made here carries
        // no position.
        entries.push_back({q, static_cast<std::int32_t>(AppendQuadRecord(mesh, records))});
    }
    WriteCacheFile(GetAllQuadsPath(), records);
    WriteCacheFile(GetQuadIndexPath(), BuildQuadIndex(entries));
    LOG(LOG_CATEGORY_TIMING) << "Quad creation <" << SecondsSince(start) << ">" << std::endl;
}

// A missing file, a failed read and unexpected contents all count as not correct; CreateMesh then
// writes the definition again.
bool CProvinceManager::QuadDefinitionFileCorrect()
{
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!MapBinary::ReadWholeFile(GetQuadFormatPath(), bytes))
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    return IsQuadFormatCorrect(bytes);
}

void CProvinceManager::WriteQuadDefinition()
{
    WriteCacheFile(GetQuadFormatPath(), BuildQuadFormat());
}

// An id outside the list, negative ones included, gives false. BuildQuadMesh sets the flag when a
// land province gets its first coast piece.
bool CProvinceManager::HasCoastPieces(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_CoastPieceFlags.size() &&
           m_CoastPieceFlags[static_cast<std::size_t>(id)] != 0;
}

// Set by BuildQuadMesh for sea provinces that have a land neighbour; like the coast flag, it gives
// false for an id outside the list.
bool CProvinceManager::TouchesLand(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_TouchesLandFlags.size() &&
           m_TouchesLandFlags[static_cast<std::size_t>(id)] != 0;
}

// Needs a beach manager that already holds the wave pixels. CreateMesh tests for the manager and
// loads the quads beforehand. Apart from the creation itself, the steps measure time and memory
// for the log.
void CProvinceManager::CreateWaves()
{
    m_BeachesEnabled = true;
    ShowLoadingText("CREATE_WAVES", false);
    if (m_pGraphics != nullptr)
        LOG(LOG_CATEGORY_MEMORY) << "Used video memory before waves are created: "
                                 << m_pGraphics->GetVideoMemoryReport() << std::endl;
    const auto start = std::chrono::steady_clock::now();
    SProcessMemoryCounters before;
    GetProcessMemoryCounters(before);
    m_pBeachManager->CreateWaves();
    SProcessMemoryCounters after;
    GetProcessMemoryCounters(after);
    // Both sizes are made signed before the subtraction, because the working set can shrink: from
    // 5,000,000 to 4,000,000 bytes gives -976 KB, where unsigned values would wrap round to a huge
    // number.
    const auto grownKB = (static_cast<std::int64_t>(after.m_WorkingSetSize) -
                          static_cast<std::int64_t>(before.m_WorkingSetSize)) / 1024;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] Creating waves. [" << grownKB << " KB]" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "Used RAM  [" << static_cast<std::int64_t>(GetUsedMemoryKB()) << " KB]" << std::endl;
    LOG(LOG_CATEGORY_TIMING) << "Creating waves <" << SecondsSince(start) << ">" << std::endl;
}
