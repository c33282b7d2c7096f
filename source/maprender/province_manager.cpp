// The province manager's build helpers: the cells of a pixel and the
// province slots of a quad.

#include "maprender/province_manager.h"

#include "map/map.h"
#include "map/orv_map_cache.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/beach_manager.h"
#include "maths/mersenne_twister.h"
#include "platform/clock.h"

#include <algorithm>

// Splits map pixels into cells for a quad's build record and finds or creates the slot that
// gathers a province's indices. The cells come from the corner flags of the map cache, which is
// held by pointer and must outlive its use here. Slots build up until they are cleared for the
// next quad. The two overflow lists take their size from the corner lists, so those must stay
// declared before them.
CProvinceManager::CProvinceManager(const CMap& map, const COrvMapCache& mapCache,
                                   const CBorderManager* borderManager)
    : m_Map(map), m_MapCache(&mapCache), m_pBorderManager(borderManager),
      m_CornerLists(static_cast<std::size_t>(std::max(map.GetMaxProvinces(), 0))),
      m_CornerOverflowLogged(m_CornerLists.size(), 0), m_CodeOverflowLogged(m_CornerLists.size(), 0)
{
}

void CProvinceManager::AddPixelCells(CQuadBuildRecord& record, int dx, int dy, int px, int py) const
{
    const SCellPixel pixel{px + dx, py + dy};
    const SCellPosition local{static_cast<float>(dx), static_cast<float>(dy)};
    const std::uint8_t flags = m_MapCache->GetCode(pixel.m_X, pixel.m_Y);
    // The four lists grow together, so one index describes the same cell in each.
    const auto add = [&](std::int32_t code, SCellPixel offset) {
        record.m_Pixels.push_back(pixel);
        record.m_LocalPositions.push_back(local);
        record.m_CellCodes.push_back(code);
        record.m_ColourOffsets.push_back(offset);
    };
    // The flag names the corner cut off, so the pixel's own cell is the opposite half:
    // CODE_UPPER_LEFT gives CELL_LOWER_RIGHT here, then CELL_UPPER_LEFT with offset {-1, 0} below.
    std::int32_t code = CELL_WHOLE;
    if ((flags & COrvMapCache::CODE_UPPER_LEFT) != 0)
        code = CELL_LOWER_RIGHT;
    else if ((flags & COrvMapCache::CODE_UPPER_RIGHT) != 0)
        code = CELL_LOWER_LEFT;
    else if ((flags & COrvMapCache::CODE_LOWER_LEFT) != 0)
        code = CELL_UPPER_RIGHT;
    else if ((flags & COrvMapCache::CODE_LOWER_RIGHT) != 0)
        code = CELL_UPPER_LEFT;
    add(code, {0, 0});
    // Without this return a whole pixel would fall through to the last else and gain a second
    // cell.
    if (code == CELL_WHOLE)
        return;
    // The other half of the pixel belongs to the horizontal neighbour.
    if ((flags & COrvMapCache::CODE_UPPER_LEFT) != 0)
        add(CELL_UPPER_LEFT, {-1, 0});
    else if ((flags & COrvMapCache::CODE_LOWER_LEFT) != 0)
        add(CELL_LOWER_LEFT, {-1, 0});
    else if ((flags & COrvMapCache::CODE_UPPER_RIGHT) != 0)
        add(CELL_UPPER_RIGHT, {1, 0});
    else
        add(CELL_LOWER_RIGHT, {1, 0});
}

void CProvinceManager::ClearProvinceSlots()
{
    m_Slots.clear();
}

// The reference holds only until a new province is added or the slots are cleared, since the
// vector may reallocate.
SProvinceSlot& CProvinceManager::FindProvinceSlot(int provinceId)
{
    for (SProvinceSlot& slot : m_Slots)
        if (slot.m_ProvinceId == provinceId)
            return slot;
    m_Slots.push_back({provinceId, {}});
    return m_Slots.back();
}
