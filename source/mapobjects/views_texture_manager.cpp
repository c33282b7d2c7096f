// The views texture manager: the colour, border, fog and water textures of
// the map.

#include "mapobjects/views_texture_manager.h"

#include "application/graphical_province.h"
#include "application/orv_idler.h"
#include "core/color.h"
#include "gamestate/fog_of_war.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/graphics.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/border_manager.h"
#include "maprender/province_manager.h"
#include "mapobjects/map_texel_index.h"
#include "platform/log.h"
#include "rules/game_settings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// The pointer to member lets one table pair each texture member with its size and format, so
// OnDeviceReset can create all six in a single loop and have the device fill the member itself.
struct STextureSpec
{
    CBaseTexture* CViewsTextureManager::*m_Member;
    int m_Size;
    EFormat m_Format;
};

// Cuts the fraction off instead of rounding: 1.0 gives 255, 0.6 gives 153 and 0.1 gives 25. There
// is no clamp, so callers pass values from 0 to 1.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(value) * 255.0)); }

// Adds a tenth and stops at 1, so that a bright channel cannot run past the range ToByte takes:
// 0.5 becomes 0.6, 0.95 becomes 1.
float RaiseChannel(float channel)
{
    const auto raised = static_cast<float>(static_cast<double>(channel) + 0.1);
    return raised < 1.0f ? raised : 1.0f;
}

void ReleaseTexture(CBaseTexture*& texture)
{
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

bool IsWaterRenderMode(int mode) { return mode == 16 || mode == 18 || mode == 19; }

// A texel takes four bytes, hence column * 4 on a byte pointer. The copy goes through memcpy, so
// the row needs no particular alignment.
void WriteTexel(std::uint8_t* row, int column, std::uint32_t argb) { std::memcpy(row + column * 4, &argb, 4); }

// A whole write discards what the texture held; a partial one keeps it.
std::uint32_t LockFlags(bool whole) { return whole ? static_cast<std::uint32_t>(LOCK_DISCARD) : 0u; }

// A missing province counts as controller index 0, so two neighbours without a game province
// compare as having the same controller.
int ControllerIndex(const CProvince* province) { return province != nullptr ? province->GetController().GetIndex() : 0; }
} // namespace

// Creation and re-creation share one path: calling the reset handler here makes the textures,
// clears the written records and starts the countdown to the first refresh.
CViewsTextureManager::CViewsTextureManager(CProvinceManager& provinceManager, CGraphics& graphics)
    : m_pGraphics(&graphics), m_pProvinceManager(&provinceManager)
{
    graphics.RegisterLostDeviceInterface(this);
    OnDeviceReset();
}

CViewsTextureManager::~CViewsTextureManager()
{
    // Unregistering comes first, so that no device notice reaches the object while its textures
    // are being released.
    m_pGraphics->UnregisterLostDeviceInterface(this);
    OnDeviceLost();
}

// Leaves each pointer null, which the update methods take as the sign to do nothing until
// OnDeviceReset has made new textures. The written records are left alone here and cleared on
// reset.
void CViewsTextureManager::OnDeviceLost()
{
    for (CBaseTexture** texture : {&m_pTexture1, &m_pTexture2, &m_pBorderTexture, &m_pFOWTexture, &m_pWaterTexture0,
                                   &m_pWaterTexture1})
        ReleaseTexture(*texture);
}

void CViewsTextureManager::OnDeviceReset()
{
    // New textures hold nothing of what was written.
    ForgetWrittenTextures();
    CDevice* device = m_pGraphics->GetDevice();
    if (device != nullptr)
    {
        const STextureSpec specs[] = {
            {&CViewsTextureManager::m_pTexture1, COLOR_TEXTURE_SIZE, FMT_A8R8G8B8},
            {&CViewsTextureManager::m_pTexture2, COLOR_TEXTURE_SIZE, FMT_A8R8G8B8},
            {&CViewsTextureManager::m_pBorderTexture, BORDER_TEXTURE_SIZE, FMT_A8R8G8B8},
            {&CViewsTextureManager::m_pFOWTexture, MAP_TEXTURE_SIZE, FMT_L8},
            {&CViewsTextureManager::m_pWaterTexture0, MAP_TEXTURE_SIZE, FMT_A8R8G8B8},
            {&CViewsTextureManager::m_pWaterTexture1, MAP_TEXTURE_SIZE, FMT_A8R8G8B8},
        };
        // Each texture has one mip level and is dynamic, which permits the discarding locks used
        // for whole writes. Without a device nothing is created, yet the refresh below is still
        // scheduled.
        for (const STextureSpec& spec : specs)
            device->CreateTexture(spec.m_Size, spec.m_Size, 1, USAGE_DYNAMIC, spec.m_Format, POOL_DEFAULT,
                                  this->*spec.m_Member);
    }
    m_bRefreshPending = true;
    m_RefreshCountdown = REFRESH_FRAMES;
}

// The colours are compared with the records of earlier writes, so calling this with an unchanged
// list costs the comparison but no lock.
void CViewsTextureManager::RefreshProvinces(const std::vector<CGraphicalProvince*>& provinces, bool updateFog)
{
    m_Provinces = provinces;
    UpdateColorTextures();
    if (IsWaterRenderMode(CSettings::GetInstance().GetMapRenderingOptions().m_MapMode))
        UpdateWaterTextures();
    // The fog update also brings the water pictures up to date, in any render mode. If the call
    // above has just written them, the second pass finds no differences and returns before
    // locking.
    if (updateFog)
        UpdateFogOfWarTexture();
}

// With the countdown at 5, four calls only count and the fifth refreshes. The kept list is used,
// so after ForgetProvinces the colours and water write nothing and the pending flag is cleared all
// the same.
void CViewsTextureManager::Tick()
{
    if (!m_bRefreshPending)
        return;
    if (m_RefreshCountdown > 0)
        --m_RefreshCountdown;
    if (m_RefreshCountdown > 0)
        return;
    const std::vector<CGraphicalProvince*> provinces = m_Provinces;
    RefreshProvinces(provinces, true);
    m_bRefreshPending = false;
}

void CViewsTextureManager::UpdateColorTextures()
{
    if (m_pTexture1 == nullptr || m_pTexture2 == nullptr)
        return;
    // A failure here skips the second texture as well. Its record is then untouched, so the next
    // refresh still finds its differences.
    if (!WriteColorTexture(*m_pTexture1, true))
    {
        LOG(LOG_CATEGORY_ERROR) << "Locking a texture for Texture1 update failed." << std::endl;
        return;
    }
    if (!WriteColorTexture(*m_pTexture2, false))
        LOG(LOG_CATEGORY_ERROR) << "Locking a texture for Texture2 update failed." << std::endl;
}

// The result depends on the stored colour, the selection and the render mode. Since
// WriteColorTexture compares finished texels, a change in any of the three is noticed without
// being tracked separately.
std::uint32_t CViewsTextureManager::ColorTexelOf(const CGraphicalProvince& entry, bool primary, int mode)
{
    CColor color(1.0f, 1.0f, 1.0f, 1.0f);
    color.FromARGB(primary ? entry.m_PrimaryColor : entry.m_SecondaryColor);
    const bool selected = entry.m_pProvince != nullptr && entry.m_pProvince->IsSelected();
    float red = color.m_R;
    float green = color.m_G;
    float blue = color.m_B;
    std::uint8_t alpha = ToByte(color.m_A);
    // Outside mode 0 a selected province is brightened and made opaque: a channel of 0.5 goes from
    // byte 127 to 153. An unselected one keeps its own alpha. In mode 0 the stored green is
    // replaced, by byte 25 if selected and 0 if not.
    if (selected && mode != 0)
    {
        red = RaiseChannel(red);
        green = RaiseChannel(green);
        blue = RaiseChannel(blue);
        alpha = 255;
    }
    else if (mode == 0)
    {
        // Render mode 0 carries the selection in green.
        green = selected ? 0.1f : 0.0f;
        alpha = 255;
    }
    return std::uint32_t{alpha} << 24 | std::uint32_t{ToByte(red)} << 16 | std::uint32_t{ToByte(green)} << 8 |
           ToByte(blue);
}

// Works in two passes: first collect the ids whose texel differs from the record, then lock once
// and write just those. Null entries are skipped and keep the texel they had.
bool CViewsTextureManager::WriteColorTexture(CBaseTexture& texture, bool primary)
{
    SColorTexels& written = m_ColorTexels[primary ? 0 : 1];
    const int mode = CSettings::GetInstance().GetMapRenderingOptions().m_MapMode;
    // Ids beyond 65535 have no texel in the 256 by 256 texture and are left out. A list shorter
    // than on the last call leaves the remaining texels as they are.
    const int count = std::min(static_cast<int>(m_Provinces.size()), MAX_COLOR_TEXTURE_ID + 1);
    written.m_Values.resize(static_cast<std::size_t>(MAX_COLOR_TEXTURE_ID) + 1);
    written.m_Known.resize(static_cast<std::size_t>(MAX_COLOR_TEXTURE_ID) + 1);
    std::vector<int> changed;
    for (int i = 1; i < count; ++i)
    {
        const CGraphicalProvince* entry = m_Provinces[static_cast<std::size_t>(i)];
        if (entry == nullptr)
            continue;
        const std::uint32_t texel = ColorTexelOf(*entry, primary, mode);
        const auto at = static_cast<std::size_t>(i);
        // The known flag is needed beside the value: after a resize the value is 0, and a province
        // whose texel really is 0 would otherwise be taken as already written.
        if (written.m_Known[at] != 0 && written.m_Values[at] == texel)
            continue;
        // The record takes the new value before the lock is tried. If the lock fails, the known
        // flags have to be cleared, or the next comparison would find these texels equal and skip
        // them.
        written.m_Values[at] = texel;
        changed.push_back(i);
    }
    if (changed.empty())
        return true;
    SLockedRect locked;
    // No discard flag here, because only the changed texels are written and the rest of the
    // texture must survive.
    if (!texture.LockRect(0, locked, 0))
    {
        // Nothing was written: the next refresh tries them all again.
        written.Forget();
        return false;
    }
    auto* bits = static_cast<std::uint8_t*>(locked.m_Bits);
    for (const int i : changed)
    {
        // The id is the texel's position counted row by row: id 300 lands in row 1, column 44.
        // Rows are m_Pitch bytes apart, which may be more than 256 * 4.
        WriteTexel(bits + (i / COLOR_TEXTURE_SIZE) * locked.m_Pitch, i % COLOR_TEXTURE_SIZE,
                   written.m_Values[static_cast<std::size_t>(i)]);
        written.m_Known[static_cast<std::size_t>(i)] = 1;
    }
    texture.UnlockRect(0);
    return true;
}

void CViewsTextureManager::UpdateWaterTextures()
{
    // The list is indexed by province id below, so a list of another length, such as the one
    // ForgetProvinces empties, stops the update before the records are touched.
    const CMap& map = m_pProvinceManager->GetMap();
    if (m_pWaterTexture0 == nullptr || m_pWaterTexture1 == nullptr ||
        static_cast<int>(m_Provinces.size()) != map.GetMaxProvinces())
        return;
    // Has to come before the choice between whole and partial: another map clears m_WaterWritten,
    // and the recorded colours and texel lists of the old map would no longer fit.
    FollowMap(map);
    // The size test also keeps FindChangedWaterColours within m_WaterColours, which it indexes by
    // the ids of the current list.
    const bool whole = !m_WaterWritten || m_WaterColours.size() != m_Provinces.size();
    std::vector<int> changed;
    if (!whole)
    {
        changed = FindChangedWaterColours();
        if (changed.empty())
            return;
    }
    SLockedRect first;
    SLockedRect second;
    if (!m_pWaterTexture0->LockRect(0, first, LockFlags(whole)))
    {
        LOG(LOG_CATEGORY_ERROR) << "Locking a texture for WaterTexture update failed." << std::endl;
        // The colours recorded were not written: the next refresh writes all.
        m_WaterWritten = false;
        return;
    }
    // Both textures are locked before either is written, so they change together. If the second
    // lock fails, the first may already have been discarded; clearing m_WaterWritten makes the
    // next update write both whole.
    if (!m_pWaterTexture1->LockRect(0, second, LockFlags(whole)))
    {
        LOG(LOG_CATEGORY_ERROR) << "Locking a texture for WaterTexture update failed." << std::endl;
        m_pWaterTexture0->UnlockRect(0);
        m_WaterWritten = false;
        return;
    }
    const auto writeTexel = [&](int x, int y, const SWaterColours& colours) {
        WriteTexel(static_cast<std::uint8_t*>(first.m_Bits) + y * first.m_Pitch, x, colours.m_Primary);
        WriteTexel(static_cast<std::uint8_t*>(second.m_Bits) + y * first.m_Pitch, x, colours.m_Secondary);
    };
    if (whole)
    {
        for (int y = 0; y < MAP_TEXTURE_SIZE; ++y)
            for (int x = 0; x < MAP_TEXTURE_SIZE; ++x)
                writeTexel(x, y, WaterColoursAt(map, m_TexelIndex.GetWaterColumn(x), m_TexelIndex.GetWaterRow(y)));
        m_WaterColours.resize(m_Provinces.size());
        for (std::size_t id = 0; id < m_Provinces.size(); ++id)
            m_WaterColours[id] = WaterColoursOf(static_cast<int>(id));
        m_WaterWritten = true;
    }
    else
        for (const int id : changed)
            for (const std::uint32_t texel : m_TexelIndex.GetWaterTexels(id))
                writeTexel(static_cast<int>(texel % MAP_TEXTURE_SIZE), static_cast<int>(texel / MAP_TEXTURE_SIZE),
                           m_WaterColours[static_cast<std::size_t>(id)]);
    m_pWaterTexture0->UnlockRect(0);
    m_pWaterTexture1->UnlockRect(0);
}

// The colour records are forgotten too, since a province id of the new map stands for another
// province.
void CViewsTextureManager::FollowMap(const CMap& map)
{
    if (m_TexelIndex.Follow(map))
        ForgetWrittenTextures();
}

// Returns the stored colours as they are, without the selection or render mode changes
// ColorTexelOf makes. The id must lie within m_Provinces; both callers that loop over ids and
// WaterColoursAt see to that.
CViewsTextureManager::SWaterColours CViewsTextureManager::WaterColoursOf(int id) const
{
    const CProvinceTemplate* province = m_pProvinceManager->GetMap().GetProvinceTemplate(id);
    const CGraphicalProvince* entry =
        province != nullptr && province->GetId() > 0 ? m_Provinces[static_cast<std::size_t>(id)] : nullptr;
    if (entry == nullptr)
        return {NO_PROVINCE_TEXEL, NO_PROVINCE_TEXEL};
    return {entry->m_PrimaryColor, entry->m_SecondaryColor};
}

CViewsTextureManager::SWaterColours CViewsTextureManager::WaterColoursAt(const CMap& map, int x, int y) const
{
    const int id = map.GetProvinceAtPixel(x, y);
    return id > 0 && id < static_cast<int>(m_Provinces.size()) ? WaterColoursOf(id)
                                                                : SWaterColours{NO_PROVINCE_TEXEL, NO_PROVINCE_TEXEL};
}

// Updates m_WaterColours while comparing, so a second call in a row returns an empty list. The
// caller must therefore either write the returned ids or clear m_WaterWritten.
std::vector<int> CViewsTextureManager::FindChangedWaterColours()
{
    std::vector<int> changed;
    for (std::size_t id = 1; id < m_Provinces.size(); ++id)
    {
        const SWaterColours colours = WaterColoursOf(static_cast<int>(id));
        if (colours == m_WaterColours[id])
            continue;
        m_WaterColours[id] = colours;
        changed.push_back(static_cast<int>(id));
    }
    return changed;
}

// The order of the tests matters. A province out of play gives 0 even without a player view, and
// the intel level is asked for only once a player view is certain. With a player view, intel level
// 2 or more gives 1, anything less 0.6.
float CViewsTextureManager::FogSample(const CProvinceTemplate* province, int id, bool playerView, int playerIndex,
                                      bool fogOfWar, bool nearPlayedArea)
{
    if (id == 0)
        return nearPlayedArea ? 1.0f : 0.0f;
    if (province == nullptr)
        return playerView && fogOfWar ? 0.0f : 1.0f;
    if (!province->IsInPlay())
        return 0.0f;
    if (!playerView)
        return 1.0f;
    const CProvince* game = province->GetProvince();
    return game != nullptr && game->GetIntelLevel(playerIndex) >= 2 ? 1.0f : FOGGED_SAMPLE;
}

// Looks along the row and the column only, not diagonally. For x = 10 the left scan reads pixels
// 9, 8 and 7 and the right one 11, 12 and 13. The first hit ends the search.
bool CViewsTextureManager::IsNearPlayedArea(const CMap& map, int x, int y) const
{
    const auto inPlay = [&map](int px, int py) {
        const int id = map.GetProvinceAtPixel(px, py);
        const CProvinceTemplate* province = map.GetProvinceTemplate(id);
        return id != 0 && province != nullptr && province->IsInPlay();
    };
    const int w = map.GetWidth();
    const int h = map.GetHeight();
    // Each scan runs from the clamped first pixel towards the clamped fourth,
    // stopping before it.
    const auto scan = [&](int from, int to, int limit, bool horizontal) {
        // Both ends are clamped, so no lookup leaves the map, and a scan whose ends meet reads
        // nothing. std::clamp needs limit to be at least 1.
        from = std::clamp(from, 0, limit - 1);
        to = std::clamp(to, 0, limit - 1);
        const int step = to > from ? 1 : -1;
        for (int p = from; p != to; p += step)
            if (horizontal ? inPlay(p, y) : inPlay(x, p))
                return true;
        return false;
    };
    return scan(x - 1, x - FOG_MARGIN - 1, w, true) || scan(x + 1, x + FOG_MARGIN + 1, w, true) ||
           scan(y - 1, y - FOG_MARGIN - 1, h, false) || scan(y + 1, y + FOG_MARGIN + 1, h, false);
}

float CViewsTextureManager::SampleFog(const CMap& map, int x, int y, bool playerView, int playerIndex) const
{
    const int id = map.GetProvinceAtPixel(x, y);
    // The margin search can take a dozen lookups, so it runs only for pixels with id 0, the one
    // case in which FogSample reads its result.
    const bool near = id == 0 && IsNearPlayedArea(map, x, y);
    return FogSample(map.GetProvinceTemplate(id), id, playerView, playerIndex, g_bFogOfWar, near);
}

namespace
{
// The fog of the map pixels of one row, each sampled once: the texture's
// texels read the four pixels about their points, and a small map is read
// by many texels.
class CFogRow
{
public:
    // Marks a column not sampled yet. FogSample returns values from 0 to 1, so no real sample can
    // equal it.
    static constexpr float UNKNOWN = -1.0f;

    void Reset(int row, int width)
    {
        m_Row = row;
        m_Values.assign(static_cast<std::size_t>(width), UNKNOWN);
    }
    int GetRow() const { return m_Row; }
    // Samples on first use and keeps the result, which matters most for id-0 pixels with their
    // margin search. The row must have been Reset with a width greater than column.
    template <class TSample>
    float Get(int column, const TSample& sample)
    {
        float& value = m_Values[static_cast<std::size_t>(column)];
        if (value == UNKNOWN)
            value = sample(column, m_Row);
        return value;
    }

private:
    int m_Row = -1;
    std::vector<float> m_Values;
};

// Blends along x in both rows, then between the rows. With s00 at 1, the other three at 0 and both
// fractions 0.5, top is 0.5, bottom 0 and the result 0.25, stored as 63.
std::uint8_t BlendFog(float s00, float s10, float s01, float s11, float fractionX, float fractionY)
{
    const float top = s00 + (s10 - s00) * fractionX;
    const float bottom = s01 + (s11 - s01) * fractionX;
    return ToByte(top + (bottom - top) * fractionY);
}
} // namespace

// Country index 0 counts as having no player, and so does the front end; FogSample then shows
// every province in play in full.
CViewsTextureManager::SFogView CViewsTextureManager::CurrentFogView() const
{
    SFogView view;
    view.m_Player = GetProvinceGameView().GetLocalCountryIndex();
    view.m_PlayerView = view.m_Player != 0 && !COrvIdler::GetCurrent().IsFrontEnd();
    view.m_FogOfWar = g_bFogOfWar;
    return view;
}

// The last argument is false because the caller passes ids from 1 up, for which the margin plays
// no part.
CViewsTextureManager::SProvinceFog CViewsTextureManager::ProvinceFogOf(const CMap& map, int id,
                                                                       const SFogView& view) const
{
    const CProvinceTemplate* province = map.GetProvinceTemplate(id);
    return {FogSample(province, id, view.m_PlayerView, view.m_Player, view.m_FogOfWar, false),
            province != nullptr && province->IsInPlay()};
}

// Works out the fog of each province first and compares it with the record of the last write. That
// decides between no lock, a partial write and a whole one.
void CViewsTextureManager::UpdateFogOfWarTexture()
{
    UpdateWaterTextures();
    if (m_pFOWTexture == nullptr)
        return;
    const CMap& map = m_pProvinceManager->GetMap();
    // UpdateWaterTextures can return before it follows the map, for instance with a partial list,
    // so the index is brought up to date here as well.
    FollowMap(map);
    const SFogView view = CurrentFogView();
    std::vector<SProvinceFog> fog(static_cast<std::size_t>(std::max(map.GetMaxProvinces(), 1)));
    for (std::size_t id = 1; id < fog.size(); ++id)
        fog[id] = ProvinceFogOf(map, static_cast<int>(id), view);
    // Whether a pixel without a province lies near the played area follows
    // the provinces in play: a change there redraws the whole texture.
    bool whole = !m_FogWritten || !(view == m_FogView) || fog.size() != m_ProvinceFog.size();
    std::vector<int> changed;
    // Stops at the first province that entered or left play, since the whole texture is then
    // redrawn and the collected ids are not used.
    for (std::size_t id = 1; !whole && id < fog.size(); ++id)
    {
        if (fog[id].m_InPlay != m_ProvinceFog[id].m_InPlay)
            whole = true;
        else if (fog[id].m_Sample != m_ProvinceFog[id].m_Sample)
            changed.push_back(static_cast<int>(id));
    }
    if (!whole && changed.empty())
        return;
    SLockedRect locked;
    // On failure the records keep the last fog written, so the next update finds the same
    // differences and tries again.
    if (!m_pFOWTexture->LockRect(0, locked, LockFlags(whole)))
    {
        LOG(LOG_CATEGORY_ERROR) << "Locking a texture for FOW update failed." << std::endl;
        return;
    }
    if (whole)
        WriteWholeFog(map, view, locked);
    else
        WriteProvincesFog(map, view, changed, locked);
    m_pFOWTexture->UnlockRect(0);
    m_ProvinceFog = std::move(fog);
    m_FogView = view;
    m_FogWritten = true;
}

void CViewsTextureManager::WriteWholeFog(const CMap& map, const SFogView& view, const SLockedRect& locked) const
{
    const int w = std::max(map.GetWidth(), 1);
    const auto sample = [&](int px, int py) { return SampleFog(map, px, py, view.m_PlayerView, view.m_Player); };
    const std::vector<int>& left = m_TexelIndex.GetLeftColumns();
    const std::vector<int>& right = m_TexelIndex.GetRightColumns();
    const std::vector<float>& weights = m_TexelIndex.GetColumnFractions();
    std::array<CFogRow, 2> rows;
    // The reference return type is essential: a copy would lose the samples that Get stores in the
    // row.
    const auto fogRow = [&](int py) -> CFogRow& {
        for (CFogRow& row : rows)
            if (row.GetRow() == py)
                return row;
        // The rows come in order: the older of the two goes.
        CFogRow& older = rows[0].GetRow() < rows[1].GetRow() ? rows[0] : rows[1];
        // With rows 5 and 6 held, a request for row 7 replaces row 5. Both start at row -1, so the
        // first requests fill them in turn.
        older.Reset(py, w);
        return older;
    };
    for (int y = 0; y < MAP_TEXTURE_SIZE; ++y)
    {
        const int y0 = m_TexelIndex.GetTopRows()[y];
        const int y1 = m_TexelIndex.GetBottomRows()[y];
        CFogRow& upper = fogRow(y0);
        // The lower row may be the upper one at the map's edge; fetched after
        // it, it never pushes the upper row out.
        CFogRow& lower = y1 == y0 ? upper : fogRow(y1);
        const float fracY = m_TexelIndex.GetRowFractions()[y];
        // The fog format has one byte per texel, so x indexes the row directly, unlike the
        // four-byte colour textures.
        auto* row = static_cast<std::uint8_t*>(locked.m_Bits) + y * locked.m_Pitch;
        for (int x = 0; x < MAP_TEXTURE_SIZE; ++x)
            row[x] = BlendFog(upper.Get(left[x], sample), upper.Get(right[x], sample), lower.Get(left[x], sample),
                              lower.Get(right[x], sample), weights[x], fracY);
    }
}

// Recomputes each listed texel from its four map pixels, so neighbouring provinces keep their
// share in the blend. A texel listed for two changed provinces gets the same value both times.
// Id-0 samples cannot have changed here, as a change of play takes the whole path.
void CViewsTextureManager::WriteProvincesFog(const CMap& map, const SFogView& view, const std::vector<int>& provinces,
                                             const SLockedRect& locked) const
{
    const auto sample = [&](int px, int py) { return SampleFog(map, px, py, view.m_PlayerView, view.m_Player); };
    for (const int id : provinces)
        for (const std::uint32_t texel : m_TexelIndex.GetFogTexels(id))
        {
            const int x = static_cast<int>(texel % MAP_TEXTURE_SIZE);
            const int y = static_cast<int>(texel / MAP_TEXTURE_SIZE);
            const CMapTexelIndex::SFogPoint point = m_TexelIndex.GetFogPoint(x, y);
            static_cast<std::uint8_t*>(locked.m_Bits)[y * locked.m_Pitch + x] =
                BlendFog(sample(point.m_Left, point.m_Top), sample(point.m_Right, point.m_Top),
                         sample(point.m_Left, point.m_Bottom), sample(point.m_Right, point.m_Bottom),
                         point.m_FractionX, point.m_FractionY);
        }
}

void CViewsTextureManager::UpdateBorderTexture()
{
    if (m_pBorderTexture == nullptr)
        return;
    SLockedRect locked;
    if (!m_pBorderTexture->LockRect(0, locked, LOCK_DISCARD))
        return;
    // The texture is one linear run of texels.
    auto* texels = static_cast<std::uint32_t*>(locked.m_Bits);
    const CMap& map = m_pProvinceManager->GetMap();
    const CBorderManager* borders = m_pProvinceManager->GetBorderManager();
    const std::vector<std::vector<SCornerPoint>>& cornerLists = m_pProvinceManager->GetCornerLists();
    // The 512 by 512 texture has room for 18724 groups of fourteen texels, so the highest id
    // written is 18723.
    const int n = std::min(static_cast<int>(m_pProvinceManager->GetProvinceEntries().size()), MAX_BORDER_TEXTURE_ID + 1);
    int w = 0;
    for (int k = 1; k < n; ++k)
    {
        // Province 3, for example, owns texels 42 to 55: adjacencies come first, then corners, in
        // what room is left.
        const int start = k * BORDER_TEXELS_PER_PROVINCE;
        const int end = start + BORDER_TEXELS_PER_PROVINCE;
        // After a discarding lock the old contents are undefined, so the texels the previous
        // province left unused are zeroed here. The first pass clears the group of id 0. The
        // checks against end keep w from passing start.
        std::fill(texels + w, texels + start, 0u);
        w = start;
        const CProvinceTemplate* province = map.GetProvinceTemplate(k);
        if (province == nullptr)
            continue;
        const int controller = ControllerIndex(province->GetProvince());
        for (const SAdjacency& adjacency : province->GetAdjacencies())
        {
            if (w == end)
                break;
            const int neighbour = ControllerIndex(map.GetProvince(adjacency.m_Neighbour));
            texels[w++] = neighbour == controller ? SAME_CONTROLLER_TEXEL : OTHER_CONTROLLER_TEXEL;
        }
        if (static_cast<std::size_t>(k) >= cornerLists.size())
            continue;
        for (const SCornerPoint& corner : cornerLists[static_cast<std::size_t>(k)])
        {
            if (w == end)
                break;
            const SBorderTexel* cached = borders != nullptr ? borders->FindCornerTexel(corner.m_X, corner.m_Y) : nullptr;
            // A corner without a cached texel still takes up a place, so that the corners after it
            // keep their position in the group.
            if (cached == nullptr)
            {
                texels[w++] = 0;
                continue;
            }
            // Scales by 8 and keeps the low byte: 31 gives 248, while 32 wraps to 0. Blue stays 0
            // in a corner texel, whereas both adjacency texels have it at 255.
            const auto alpha = static_cast<std::uint32_t>((cached->m_R * 8) % 256);
            const auto red = static_cast<std::uint32_t>((cached->m_B * 8) % 256);
            const auto green = static_cast<std::uint32_t>((cached->m_A * 8) % 256);
            texels[w++] = alpha << 24 | red << 16 | green << 8;
        }
    }
    m_pBorderTexture->UnlockRect(0);
}
