// One quad's meshes: the land mesh of its provinces from their cell runs,
// their cells and border strips, the coast pieces and wave pixels of every
// land pixel; and the quad's buffers re-created from its stored record.

#include "maprender/province_manager.h"

#include "graphics/device/device.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "map/province_template.h"
#include "mapobjects/cell_runs.h"
#include "maprender/beach_manager.h"
#include "platform/log.h"

#include <cstring>

namespace
{
// Cells of one quad that the cell step is sized for; more are built but
// logged.
constexpr std::size_t QUAD_CELL_VERTICES = 40000;

// Releases the whole container first, index buffer included, so in a container that holds both,
// the vertices have to be filled before the indices. The elements are copied byte by byte, so T
// must be a plain struct laid out as its vertex declaration expects.
template <class T>
void FillVertices(CDevice& device, CPrimitivesContainer& container, const std::vector<T>& vertices)
{
    container.Release();
    container.SetManaged(true);
    container.CreateVertexBuffer(device, static_cast<int>(vertices.size()), sizeof(T), 0, false);
    if (void* bytes = container.LockVertices())
    {
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(T));
        container.UnlockVertices();
    }
}

// Does not release the container, because the border mesh keeps its vertices and indices in the
// same one. A caller with a separate index container releases it beforehand.
void FillIndices(CDevice& device, CPrimitivesContainer& container, const std::vector<std::uint16_t>& indices)
{
    container.SetManaged(true);
    container.CreateIndexBuffer(device, static_cast<int>(indices.size()));
    if (std::uint16_t* target = container.LockIndices())
    {
        std::memcpy(target, indices.data(), indices.size() * sizeof(std::uint16_t));
        container.UnlockIndices();
    }
}
} // namespace

// Collects the cells from the map alone, without building meshes or setting flags. LoadQuads uses
// it when a quad's texture is missing. The records stand in the order of the quad's provinces.
void CProvinceManager::FillQuadBuildRecords(int quad, std::vector<CQuadBuildRecord>& records) const
{
    records.clear();
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_Quads.size())
        return;
    const SQuad& entry = m_Quads[static_cast<std::size_t>(quad)];
    records.resize(entry.m_Provinces.size());
    std::vector<CPoint<int>> pixels;
    for (std::size_t j = 0; j < entry.m_Provinces.size(); ++j)
    {
        const int id = entry.m_Provinces[j];
        const CProvinceTemplate* province = m_Map.GetProvinceTemplate(id);
        CQuadBuildRecord& record = records[j];
        record.m_ProvinceId = id;
        // The record stays in place with its id and no cells, so that record j still matches
        // province j.
        if (province == nullptr)
            continue;
        // Cells are stored relative to the province's centre, and the offset set after the loop
        // moves them into the quad's frame. With a province centre at x 300 and a quad centre at
        // 256, a pixel at 310 is stored as 10 with offset 44, and 10 + 44 is its distance of 54
        // from the quad centre.
        const int x0 = province->GetCentreX();
        const int y0 = province->GetCentreY();
        m_Map.GetProvincePixels(id, pixels);
        for (const CPoint<int>& pixel : pixels)
            AddPixelCells(record, pixel.m_X - x0, pixel.m_Y - y0, x0, y0);
        record.m_OffsetX = static_cast<float>(x0) - static_cast<float>(entry.m_CentreX);
        record.m_OffsetY = static_cast<float>(y0) - static_cast<float>(entry.m_CentreZ);
    }
}

// Adds one province to lists shared by the whole quad. landPoints and landIds grow together, and
// BuildQuadMesh later joins them into the packed land vertices.
void CProvinceManager::BuildLandMesh(int quad, int provinceId, SQuadMeshData& mesh,
                                     std::vector<CPoint<int>>& landPoints, std::vector<std::int32_t>& landIds,
                                     bool& landFull)
{
    // The flag is not cleared within a quad, so once one province failed to fit, smaller ones
    // after it are left out as well. The 16-bit indices could not address more vertices.
    if (landFull)
        return;
    const SQuad& entry = m_Quads[static_cast<std::size_t>(quad)];
    const SCellFlagMap flags{m_MapCache->GetGrid().data(), m_MapCache->GetGridWidth(), m_MapCache->GetGridWidth(),
                             m_MapCache->GetGridHeight()};
    std::vector<CPoint<int>> pixels;
    m_Map.GetProvincePixels(provinceId, pixels);
    // Past 65,535 vertices the quad's land mesh takes no more provinces.
    landFull = !AddCellRuns(pixels, provinceId, flags, landPoints, mesh.m_LandIndices, landIds,
                            CPoint<int>(entry.m_CentreX, entry.m_CentreZ), CPoint<int>());
}

// Besides returning the mesh, this sets the coast and land-contact flags, hands wave pixels to the
// beach manager and creates the quad's texture. CreateProvinceData must have run before, since it
// makes the quads and sizes the flags. An unknown or empty quad gives a mesh with nothing but its
// number.
SQuadMeshData CProvinceManager::BuildQuadMesh(int quad, const std::string& quadTextureFolder)
{
    SQuadMeshData mesh;
    mesh.m_Quad = quad;
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_Quads.size())
        return mesh;
    SQuad& entry = m_Quads[static_cast<std::size_t>(quad)];
    if (entry.m_Provinces.empty())
        return mesh;
    mesh.m_IndexStarts.clear();
    std::vector<CQuadBuildRecord> records(entry.m_Provinces.size());
    std::vector<CPoint<int>> landPoints;
    std::vector<std::int32_t> landIds;
    bool landFull = false;
    CCoastPieceList pieces;
    bool coastFull = false;
    const SCoastRaster raster{[this](int x, int y) { return m_Map.IsWaterAtPixel(x, y); }, m_Map.GetWidth(),
                              m_Map.GetHeight()};
    std::vector<CPoint<int>> pixels;

    for (std::size_t p = 0; p < entry.m_Provinces.size(); ++p)
    {
        // Province p owns the indices from entry p up to entry p + 1. Three provinces with 300, 0
        // and 120 indices give 0, 300, 300, 420, so provinces without land mesh keep an empty
        // range.
        mesh.m_IndexStarts.push_back(static_cast<std::int32_t>(mesh.m_LandIndices.size()));
        const int id = entry.m_Provinces[p];
        CQuadBuildRecord& record = records[p];
        record.m_ProvinceId = id;
        const CProvinceTemplate* province = m_Map.GetProvinceTemplate(id);
        if (province == nullptr)
            continue;
        // A sea province gets no mesh and no cells here; it is just noted whether one of its
        // neighbours is land.
        if (province->IsSea())
        {
            for (const auto& adjacency : province->GetAdjacencies())
            {
                const int neighbour = adjacency.m_Neighbour;
                if (neighbour != 0 && m_Map.GetProvinceTemplate(neighbour) != nullptr && !m_Map.IsSea(neighbour) &&
                    static_cast<std::size_t>(id) < m_TouchesLandFlags.size())
                    m_TouchesLandFlags[static_cast<std::size_t>(id)] = 1;
            }
            continue;
        }
        BuildLandMesh(quad, id, mesh, landPoints, landIds, landFull);
        const int x0 = province->GetCentreX();
        const int y0 = province->GetCentreY();
        m_Map.GetProvincePixels(id, pixels);
        for (const CPoint<int>& pixel : pixels)
        {
            AddPixelCells(record, pixel.m_X - x0, pixel.m_Y - y0, x0, y0);
            // The result of ClassifyCoastPixel tells whether the limit was passed, not whether a
            // piece was added, so the count is compared instead.
            const std::size_t before = pieces.GetPieces().size();
            // The call has to stand on the left of the test: with coastFull first, pixels after
            // the first overflow would no longer be classified and their wave pixels would be
            // lost. The flag just keeps the message to one per quad.
            if (!ClassifyCoastPixel(raster, pixel.m_X, pixel.m_Y, id, pieces, mesh.m_WavePixels) && !coastFull)
            {
                coastFull = true;
                LOG(LOG_CATEGORY_ERROR) << "The coast of quad " << quad << " passes " << CCoastPieceList::MAX_VERTICES
                                        << " vertices; its further coast pieces are left out" << std::endl;
            }
            if (pieces.GetPieces().size() != before && static_cast<std::size_t>(id) < m_CoastPieceFlags.size())
                m_CoastPieceFlags[static_cast<std::size_t>(id)] = 1;
        }
        record.m_OffsetX = static_cast<float>(x0) - static_cast<float>(entry.m_CentreX);
        record.m_OffsetY = static_cast<float>(y0) - static_cast<float>(entry.m_CentreZ);
    }
    // Closes the last province's range, so the list has one entry more than there are provinces.
    mesh.m_IndexStarts.push_back(static_cast<std::int32_t>(mesh.m_LandIndices.size()));

    std::size_t cells = 0;
    for (const CQuadBuildRecord& record : records)
        cells += record.GetCellCount();
    // Counts four vertices to a cell, so 10,000 cells are still within the limit and 10,001 are
    // logged.
    if (4 * cells > QUAD_CELL_VERTICES)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Province quad is too large: " << quad
                                         << "(first prov: " << entry.m_Provinces.front() << ") of "
                                         << entry.m_Provinces.size() << " - vertices:" << 4 * cells << std::endl;
    if (cells > 0)
    {
        // The province slots are emptied first, so the cells of this quad do not meet entries left
        // from the one before.
        ClearProvinceSlots();
        SQuadCellBuild build;
        for (const CQuadBuildRecord& record : records)
            BuildProvinceCells(record, build);
        if (!build.m_BorderIndices.empty())
            WeldBorderVertices(build.m_BorderVertices, build.m_BorderIndices);
        // Tested again after welding, which works on these same lists.
        if (!build.m_BorderIndices.empty())
        {
            mesh.m_BorderIndices = std::move(build.m_BorderIndices);
            mesh.m_BorderVertices.reserve(build.m_BorderVertices.size());
            for (const SBorderStripVertex& vertex : build.m_BorderVertices)
                mesh.m_BorderVertices.push_back(PackBorderVertex(vertex));
        }
    }
    mesh.m_LandVertices.reserve(landPoints.size());
    for (std::size_t v = 0; v < landPoints.size(); ++v)
    {
        const std::int32_t id = v < landIds.size() ? landIds[v] : 0;
        // The id is split into two 16-bit values, low part first: 1234 becomes 210 and 4, as 4 *
        // 256 + 210 = 1234.
        mesh.m_LandVertices.push_back({static_cast<std::int16_t>(landPoints[v].m_X),
                                       static_cast<std::int16_t>(landPoints[v].m_Y),
                                       static_cast<std::int16_t>(id % 256), static_cast<std::int16_t>(id / 256)});
    }
    if (pieces.GetVertexTotal() > 0)
    {
        SCoastMesh coast = BuildCoastMesh(pieces, entry.m_CentreX, entry.m_CentreZ, m_Noise);
        mesh.m_CoastVertices = std::move(coast.m_Vertices);
        mesh.m_CoastIndices = std::move(coast.m_Indices);
    }
    // The pixels also stay in the mesh and so reach the cache. ReadQuadCaches clears the manager's
    // lists before it adds them from there, which keeps them from being counted twice.
    if (m_pBeachManager != nullptr)
        for (const CWavePixel& wave : mesh.m_WavePixels)
            m_pBeachManager->AddWavePixel(quad, wave);
    CreateQuadTexture(quad, records, quadTextureFolder);
    return mesh;
}

// Changes nothing when the number is out of range or the record does not parse. ReadQuadCaches
// then gives up the whole load.
bool CProvinceManager::LoadQuadRecord(int quad, const std::uint8_t* bytes, std::size_t size)
{
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_Quads.size())
        return false;
    SQuadMeshData mesh;
    std::string reason;
    if (!ParseQuadRecord(bytes, size, mesh, reason))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Quad record " << quad << ": " << reason << std::endl;
        return false;
    }
    SQuad& entry = m_Quads[static_cast<std::size_t>(quad)];
    // Set even without a device, because LoadQuads tells by a filled list which quads have a
    // record.
    entry.m_IndexStarts = mesh.m_IndexStarts;
    if (m_pDevice != nullptr)
        CreateQuadBuffers(entry, mesh);
    if (m_pBeachManager != nullptr)
        for (const CWavePixel& wave : mesh.m_WavePixels)
            m_pBeachManager->AddWavePixel(quad, wave);
    return true;
}

// Needs a device; the caller tests for it. An empty part leaves its container as it was, so old
// meshes have to be released beforehand, as ReadQuadCaches does.
void CProvinceManager::CreateQuadBuffers(SQuad& quad, const SQuadMeshData& mesh)
{
    CDevice& device = *m_pDevice;
    if (!mesh.m_LandVertices.empty())
        FillVertices(device, quad.m_LandVertices, mesh.m_LandVertices);
    if (!mesh.m_LandIndices.empty())
    {
        // FillIndices does not release, so the old buffer goes here.
        quad.m_LandIndices.Release();
        FillIndices(device, quad.m_LandIndices, mesh.m_LandIndices);
    }
    if (!mesh.m_BorderIndices.empty())
    {
        // Vertices first: filling them releases the container and would take the indices along.
        FillVertices(device, quad.m_BorderMesh, mesh.m_BorderVertices);
        FillIndices(device, quad.m_BorderMesh, mesh.m_BorderIndices);
    }
    if (!mesh.m_CoastVertices.empty())
    {
        FillVertices(device, quad.m_CoastVertices, mesh.m_CoastVertices);
        if (!mesh.m_CoastIndices.empty())
        {
            quad.m_CoastIndices.Release();
            FillIndices(device, quad.m_CoastIndices, mesh.m_CoastIndices);
        }
    }
}
