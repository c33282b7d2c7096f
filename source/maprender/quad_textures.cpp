// The terrain-offset textures of the quads: for every land pixel of a quad's
// window the step values of its terrain and of the terrains to its left,
// lower left and below, which the terrain shader blends between; written as
// one DDS file per quad and loaded into the default pool.

#include "maprender/province_manager.h"

#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "map/binary_io.h"
#include "map/map.h"
#include "map/map_terrain.h"
#include "map/terrain.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// Marks a texel byte nobody has written yet. StepValue stops at 254, so a real value is never
// taken for an unset one.
constexpr std::uint8_t UNSET = 255;
constexpr std::uint8_t LARGEST_STEP_VALUE = 254;
// Stands in for the priority of a land pixel's own terrain when that is negative.
constexpr int NEGATIVE_PRIORITY_VALUE = 2;
// The longest quad texture file read.
constexpr std::int64_t MAX_TEXTURE_FILE = 16777215;

struct STerrainEntry
{
    // The defaults also serve an index without a graphical terrain: it counts as land of priority
    // 0.
    int m_Index = 0;
    bool m_Water = false;
    int m_Priority = 0;
};

// The neighbours that a written texel passes its values on to.
constexpr std::array<std::array<int, 2>, 8> PROPAGATION = {{
    {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
}};
} // namespace

void CProvinceManager::ComputeTerrainIndexRect(SQuad& quad)
{
    // Two pixels more on each side of the land box, which gives the shader a margin around the
    // land. A box at 10 with width 50 becomes a window at 8 with width 54.
    quad.m_TerrainIndexRect = {quad.m_LandBox.m_X - 2, quad.m_LandBox.m_Z - 2, quad.m_LandBox.m_Width + 4,
                               quad.m_LandBox.m_Height + 4};
}

// Brings a value into 0 to 254; the terrain index serves only the log.
std::uint8_t CProvinceManager::StepValue(int terrainIndex, int value)
{
    if (value < 0 || value > LARGEST_STEP_VALUE)
    {
        // One flag per low byte of the index keeps the log to one line instead of one per pixel.
        // Indices 3 and 259 share a flag.
        std::uint8_t& logged = m_ClampedTerrainLogged[static_cast<std::size_t>(terrainIndex & 0xFF)];
        if (logged == 0)
        {
            logged = 1;
            LOG(LOG_CATEGORY_ERROR) << "The priority of terrain " << terrainIndex << " times 256 / "
                                    << m_Map.GetTerrainTileCount() << " is " << value << ", past the "
                                    << static_cast<int>(LARGEST_STEP_VALUE) << " of a terrain-offset texel"
                                    << std::endl;
        }
        return value < 0 ? 0 : LARGEST_STEP_VALUE;
    }
    return static_cast<std::uint8_t>(value);
}

// Returns four bytes per texel of the quad's window, or nothing when the window is empty or the
// terrain count is missing. The quad number must be valid, and ComputeTerrainIndexRect must have
// run before, since the window comes from it.
std::vector<std::uint8_t> CProvinceManager::ComputeTerrainOffsets(int quad, const std::vector<CQuadBuildRecord>& records)
{
    const SQuadRect& rect = m_Quads[static_cast<std::size_t>(quad)].m_TerrainIndexRect;
    const int w = rect.m_Width;
    const int h = rect.m_Height;
    if (w <= 0 || h <= 0)
        return {};
    const int tiles = m_Map.GetTerrainTileCount();
    // Also guards the division below. The message is logged once, although this runs for many
    // quads.
    if (tiles <= 0)
    {
        if (!m_NoTerrainCountLogged)
        {
            m_NoTerrainCountLogged = true;
            LOG(LOG_CATEGORY_ERROR) << "The terrain definition gives no terrain count; the quads get no "
                                       "terrain-offset textures"
                                    << std::endl;
        }
        return {};
    }
    // Spreads the priorities over a byte: 16 terrains give a step of 16, so priority 3 becomes 48.
    // The division drops the remainder, so 6 terrains give 42.
    const int step = 256 / tiles;
    const int mapWidth = m_Map.GetWidth();
    const int mapHeight = m_Map.GetHeight();
    const CMapTerrain& terrain = m_Map.GetMapTerrain();
    // A pixel past the right or lower map edge reads as terrain index 0.
    const auto entryAt = [&](int x, int z) {
        STerrainEntry entry;
        entry.m_Index = x < mapWidth && z < mapHeight ? m_Map.GetTerrainIndexAtPixel(x, z) : 0;
        if (const CTerrainGraphical* graphical = terrain.GetGraphicalAtIndex(entry.m_Index))
        {
            entry.m_Priority = graphical->GetPriority();
            entry.m_Water = graphical->GetTerrain() != nullptr && graphical->GetTerrain()->IsWater();
        }
        return entry;
    };

    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, UNSET);
    const auto texel = [&](int tx, int tz) {
        return &texels[(static_cast<std::size_t>(tz) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)) * 4];
    };
    for (const CQuadBuildRecord& record : records)
        for (const SCellPixel& pixel : record.m_Pixels)
        {
            const int x = pixel.m_X;
            const int z = pixel.m_Y;
            const STerrainEntry own = entryAt(x, z);
            // Water writes nothing itself. Its texels keep 255 unless a land pixel next to them
            // passes its values on.
            if (own.m_Water)
                continue;
            const int g = own.m_Priority < 0 ? NEGATIVE_PRIORITY_VALUE : own.m_Priority;
            // A neighbour that is absent or has a negative priority counts as the pixel's own
            // terrain, so the two values are equal and there is no step to blend across.
            const auto neighbourValue = [&](bool present, int nx, int nz) {
                if (!present)
                    return g;
                const int priority = entryAt(nx, nz).m_Priority;
                return priority < 0 ? g : priority;
            };
            const int left = neighbourValue(x - 1 > 0, x - 1, z);
            const int lowerLeft = neighbourValue(x - 1 > 0 && z + 1 < mapHeight, x - 1, z + 1);
            const int below = neighbourValue(z + 1 < mapHeight, x, z + 1);
            // A pixel outside the window is drawn to its nearest edge texel, which keeps the write
            // inside the buffer.
            const int tx = std::clamp(x - rect.m_X, 0, w - 1);
            const int tz = std::clamp(z - rect.m_Z, 0, h - 1);
            // The byte order is own, lower left, left, below, which A8R8G8B8 holds in memory as
            // blue, green, red and alpha. With a step of 16, own priority 3, left 5, lower left
            // negative and below 1, the bytes are 48, 48, 80 and 16.
            const std::array<std::uint8_t, 4> values = {
                StepValue(own.m_Index, step * g), StepValue(entryAt(x - 1, z + 1).m_Index, step * lowerLeft),
                StepValue(entryAt(x - 1, z).m_Index, step * left), StepValue(entryAt(x, z + 1).m_Index, step * below)};
            for (std::size_t k = 0; k < values.size(); ++k)
            {
                // A land pixel's own values replace whatever a neighbour passed on earlier, while
                // passed-on values fill only unset bytes. Land texels thus keep their own values
                // whatever the order of the cells; a water or margin texel takes those of the
                // first land pixel that reaches it.
                texel(tx, tz)[k] = values[k];
                for (const auto& offset : PROPAGATION)
                {
                    const int nx = tx + offset[0];
                    const int nz = tz + offset[1];
                    if ((offset[1] > 0 && !(nz < h)) || (offset[1] < 0 && !(nz > 0)) || (offset[0] > 0 && !(nx < w)) ||
                        (offset[0] < 0 && !(nx > 0)))
                        continue;
                    std::uint8_t& value = texel(nx, nz)[k];
                    if (value == UNSET)
                        value = values[k];
                }
            }
        }
    return texels;
}

void CProvinceManager::CreateTerrainOffsetTexture(const std::string& path, int quad,
                                                  const std::vector<CQuadBuildRecord>& records)
{
    const std::vector<std::uint8_t> texels = ComputeTerrainOffsets(quad, records);
    // No texels means no file is written, and a file already there stays as it is.
    if (texels.empty() || path.empty())
        return;
    const SQuadRect& rect = m_Quads[static_cast<std::size_t>(quad)].m_TerrainIndexRect;
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_FileFormat = FMT_A8R8G8B8;
    image.m_Width = rect.m_Width;
    image.m_Height = rect.m_Height;
    image.m_Levels.push_back(texels);
    const std::vector<std::uint8_t> file = CTextureCodecs::WriteDds(image);
    // A failed write is logged and not passed on, so one quad's file does not stop the others. The
    // caller goes on to load whatever is at the path.
    try
    {
        MapBinary::WriteWholeFile(path, file.data(), file.size());
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "CreateTerrainOffsetTexture: the texture of quad " << quad << " could not be written to "
                                << path << ": " << exception.GetDescription() << std::endl;
    }
}

void CProvinceManager::CreateQuadTexture(int quad, const std::vector<CQuadBuildRecord>& records,
                                         const std::string& quadTextureFolder)
{
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_Quads.size())
        return;
    // The window has to be set even when the file exists and nothing is computed, as this is where
    // the quad gets it.
    ComputeTerrainIndexRect(m_Quads[static_cast<std::size_t>(quad)]);
    const std::string path = GetQuadTexturePath(quadTextureFolder, quad);
    // The texture is computed only for a stale map or a missing file; otherwise the stored one is
    // used.
    if (m_Map.IsStale() || !CFile::Exists(path))
        CreateTerrainOffsetTexture(path, quad, records);
    // Loading builds its path from GetQuadTextureFolder, so a new file is picked up only if the
    // folder passed in here is the same one.
    LoadQuadTexture(quad);
}

// Does nothing without a device or for a quad number out of range. A missing file takes the quad's
// texture away without a log line; a file that cannot be read or decoded does so with one.
void CProvinceManager::LoadQuadTexture(int quad)
{
    if (m_pDevice == nullptr || quad < 0 || static_cast<std::size_t>(quad) >= m_Quads.size())
        return;
    SQuad& entry = m_Quads[static_cast<std::size_t>(quad)];
    const std::string path = GetQuadTexturePath(GetQuadTextureFolder(), quad);
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!CFile::Exists(path))
        {
            entry.ReleaseTexture();
            return;
        }
        CFile file(CStream::TYPE_BINARY, path, false);
        if (file.GetLength() > MAX_TEXTURE_FILE)
            return;
        bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(file.GetLength(), 0)));
        if (!bytes.empty())
            file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        // Dropping the bytes sends a failed read down the same path as an undecodable file, to the
        // log line below.
        bytes.clear();
    }
    entry.ReleaseTexture();
    SImage image;
    std::string error;
    CBaseTexture* texture = nullptr;
    if (!bytes.empty() && CTextureCodecs::ReadDds(bytes.data(), bytes.size(), image, error) && !image.m_Volume &&
        !image.m_Levels.empty())
        m_pDevice->CreateTexture(image.m_Width, image.m_Height, 1, 0, image.m_Format, POOL_DEFAULT, texture);
    SLockedRect locked;
    // A texture that was made but cannot be locked belongs to nobody yet, so it is released here.
    if (texture == nullptr || !texture->LockRect(0, locked, 0))
    {
        if (texture != nullptr)
            texture->Release();
        LOG(LOG_CATEGORY_ERROR) << "failed read quad tex for quad " << quad << std::endl;
        return;
    }
    const std::vector<std::uint8_t>& level = image.m_Levels.front();
    // Rows are copied singly because the locked pitch may be wider than a row of the file: 54
    // pixels of 4 bytes make 216. The smaller of the two widths is copied, so neither buffer is
    // overrun.
    const std::size_t rowBytes = level.size() / static_cast<std::size_t>(std::max(image.m_Height, 1));
    for (int row = 0; row < image.m_Height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(locked.m_Bits) + static_cast<std::size_t>(row) * locked.m_Pitch,
                    level.data() + static_cast<std::size_t>(row) * rowBytes,
                    std::min(rowBytes, static_cast<std::size_t>(locked.m_Pitch)));
    texture->UnlockRect(0);
    // The quad takes over the reference only once the texture is filled; a later ReleaseTexture
    // gives it up.
    entry.m_pTexture = texture;
}
