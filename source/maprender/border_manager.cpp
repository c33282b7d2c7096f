// The border manager's bitmap: loaded from its cache file or built and
// written, read texel by texel, and turned into water-border strips.

#include "maprender/border_manager.h"

#include "map/map.h"
#include "map/orv_map_cache.h"
#include "mapobjects/views_texture_manager.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/atomic_file.h"
#include "vfs/file.h"

#include <chrono>
#include <cmath>

// Fills the border bitmap as soon as the object exists, from the cache file or, failing that, by
// building it and writing the file. GetTexel and BuildWaterBorderStrip then work on that bitmap,
// and both give empty results when it is not held. The map and the map cache are kept as
// references, so they must outlive the manager. Separately, OnDeviceReset arms a countdown that
// Update runs down before it refreshes the views textures.
CBorderManager::CBorderManager(const CMap& map, const COrvMapCache& mapCache)
    : m_Map(map), m_MapCache(mapCache), m_W1(map.GetWidth() + 1), m_H1(map.GetHeight() + 1), m_W(map.GetWidth()),
      m_H(map.GetHeight())
{
    FillBitmap();
}

CBorderManager::~CBorderManager() = default;

std::string CBorderManager::GetCachePath()
{
    return CMap::ResolveMapPath(CACHE_NAME);
}

void CBorderManager::FillBitmap()
{
    const auto start = std::chrono::steady_clock::now();
    const std::string path = GetCachePath();
    // Staleness is tested first because the size check in ReadBitmapFile cannot tell an outdated
    // bitmap from a current one of the same dimensions.
    m_Read = !m_Map.IsStale() && !path.empty() && ReadBitmapFile(path);
    if (!m_Read)
    {
        BuildBitmap();
        WriteBitmapFile(path);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    LOG(LOG_CATEGORY_TIMING) << "    CBorderManager::FillBitmap() <" << elapsed.count() << ">" << std::endl;
}

bool CBorderManager::ReadBitmapFile(const std::string& path)
{
    if (!CFile::Exists(path))
        return false;
    // A map of 100 x 50 pixels needs 101 * 51 = 5151 texels, so 20604 bytes. Widening before the
    // multiplication keeps the product out of int.
    const std::size_t size = static_cast<std::size_t>(m_W1) * static_cast<std::size_t>(m_H1) * sizeof(SBorderTexel);
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        const std::int64_t length = file.GetLength();
        if (length < 0 || static_cast<std::uint64_t>(length) != size)
        {
            LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " holds " << length << " bytes, not the " << size
                                    << " of this map's border bitmap; it is rebuilt" << std::endl;
            return false;
        }
        // Read in place: the file is the bitmap, and no second copy of it
        // is ever alive.
        m_Bitmap.resize(static_cast<std::size_t>(m_W1) * static_cast<std::size_t>(m_H1));
        file.Read(m_Bitmap.data(), size);
        return true;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " could not be read (" << exception.GetDescription()
                                << "); it is rebuilt" << std::endl;
        // The resize above may already have filled the bitmap with blank texels; clearing it lets
        // empty() report again that nothing is held.
        m_Bitmap.clear();
        return false;
    }
}

void CBorderManager::WriteBitmapFile(const std::string& path) const
{
    if (path.empty())
        return;
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, path);
        file.Write(m_Bitmap.data(), m_Bitmap.size() * sizeof(SBorderTexel));
        // Reached only when Write did not throw, so a write that failed part-way is not committed.
        file.Commit();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " could not be written: " << exception.GetDescription()
                                << std::endl;
    }
}

SBorderTexel CBorderManager::GetTexel(int x, int y) const
{
    // The bounds are those of the bitmap, so the extra column x == m_W and the extra row y == m_H
    // are valid here.
    if (m_Bitmap.empty() || x < 0 || y < 0 || x >= m_W1 || y >= m_H1)
        return {};
    return m_Bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_W1) + static_cast<std::size_t>(x)];
}

std::uint8_t CBorderManager::CornerFlagsAt(int x, int y) const
{
    return m_MapCache.GetCode(x, y);
}

void CBorderManager::BuildWaterBorderStrip(int x0, int z0, int width, int height)
{
    // Cleared before the bitmap test, so a call without a bitmap leaves empty lists and not the
    // strip of an earlier call.
    m_StagingVertices.clear();
    m_StagingIndices.clear();
    if (m_Bitmap.empty())
        return;
    const float cx = static_cast<float>(x0) + static_cast<float>(width) * 0.5f;
    const float cz = static_cast<float>(z0) + static_cast<float>(height) * 0.5f;
    // Corners must lie within the 16-bit range around the centre. With x0 = 10 and width 4, cx is
    // 12: pixel 10 spans -3 to -2 and pixel 11 spans -2 to -1, so neighbours share an edge.
    const auto corner = [](float delta) { return static_cast<std::int16_t>(std::trunc(delta)); };
    for (int x = x0; x < x0 + width; ++x)
        for (int z = z0; z < z0 + height; ++z)
        {
            // What passes is x from 2 to m_W - 1 and z from 2 to m_H - 1, as m_W1 - 2 equals m_W -
            // 1.
            if (x >= m_W || z >= m_H || !m_Map.IsWaterAtPixel(x, z) || x > m_W1 - 2 || z > m_H1 - 2 || x < 2 ||
                z < 2)
                continue;
            const SBorderTexel texel = GetTexel(x, z);
            if (texel.m_R == 0 && texel.m_A == 0)
                continue;
            // 16-bit indices: a rectangle larger than any quad stops here, said once.
            if (m_StagingVertices.size() + 4 > 65536)
            {
                LOG(LOG_CATEGORY_ERROR) << "Water-border strip at (" << x0 << ", " << z0 << ") of " << width << " x "
                                        << height << " pixels needs more than 65536 vertices; the rest is left out"
                                        << std::endl;
                return;
            }
            // The limit above keeps n at 65532 or less, so the quad's last index, n + 3, is at
            // most 65535.
            const auto n = static_cast<std::uint16_t>(m_StagingVertices.size());
            for (const int offset : {0, 1, 2, 2, 3, 0})
                m_StagingIndices.push_back(static_cast<std::uint16_t>(n + offset));
            const float dx = static_cast<float>(x) - cx;
            const float dz = static_cast<float>(z) - cz;
            const std::int16_t xMinus = corner(dx - 0.5f - 0.5f);
            const std::int16_t xPlus = corner(dx + 0.5f - 0.5f);
            const std::int16_t zMinus = corner(dz - 0.5f - 0.5f);
            const std::int16_t zPlus = corner(dz + 0.5f - 0.5f);
            m_StagingVertices.push_back({xMinus, zMinus, 0, 1, texel.m_R, texel.m_A});
            m_StagingVertices.push_back({xMinus, zPlus, 0, 0, texel.m_R, texel.m_A});
            m_StagingVertices.push_back({xPlus, zPlus, 1, 0, texel.m_R, texel.m_A});
            m_StagingVertices.push_back({xPlus, zMinus, 1, 1, texel.m_R, texel.m_A});
        }
}

void CBorderManager::Update(CViewsTextureManager& viewsTextures)
{
    // After the corner cache is built the countdown stands at 0: it never
    // reaches 0 again from there, and only a reset arms it.
    if (!m_RefreshPending || m_RefreshCountdown <= 0)
        return;
    if (--m_RefreshCountdown != 0)
        return;
    viewsTextures.UpdateBorderTexture();
    m_RefreshPending = false;
}

void CBorderManager::OnDeviceReset()
{
    m_RefreshPending = true;
    m_RefreshCountdown = RESET_REFRESH_FRAMES;
    // This call takes the first of the RESET_REFRESH_FRAMES counts: 2 becomes 1 here, and the next
    // Update reaches 0 and refreshes. With no views manager set, both counts are left to later
    // Update calls.
    if (m_pViewsTextureManager != nullptr)
        Update(*m_pViewsTextureManager);
}
