// The corner cache: the texels at and around the province corners, kept
// once the full border bitmap is freed, and refreshed for changes of
// controllers and of the fog of war.

#include "maprender/border_manager.h"

#include "gamestate/fog_of_war.h"
#include "map/map.h"
#include "map/province.h"
#include "maprender/border_samples.h"

#include <algorithm>
#include <array>

namespace
{
// Keeps a sparse copy of the border bitmap, just the province corners and their direct neighbours,
// and updates it in place. BuildCornerCache needs the finished bitmap, stores the chosen texels
// sorted by row and column, and then frees the bitmap. RefreshCorners rewrites fog and controller
// borders, FixCornerDiagonals trims those borders where a diagonal step cuts them, and
// LinkCornerDiagonals passes the result on to the neighbours. Each of these reads what the one
// before it left in m_B and m_A, so after a change of controllers they have to run in that order.
struct SCornerCacheEntry
{
    int m_Y;
    int m_X;
    bool m_Listed;
};

// There is no opposite bit here, because a refresh writes only the pixel itself; borders are
// carried across in LinkCornerDiagonals.
struct SRefreshDirection
{
    int m_DX;
    int m_DY;
    std::uint8_t m_Bit;
    std::uint8_t m_CornerMask;
};
// Right, left, below, above, with the corner-flag masks of the bitmap build.
constexpr std::array<SRefreshDirection, 4> REFRESH_DIRECTIONS = {{
    {1, 0, CBorderManager::DIRECTION_RIGHT, 0x0E},
    {-1, 0, CBorderManager::DIRECTION_LEFT, 0x0B},
    {0, 1, CBorderManager::DIRECTION_BELOW, 0x0A},
    {0, -1, CBorderManager::DIRECTION_ABOVE, 0x0F},
}};
} // namespace

void CBorderManager::BuildCornerCache(const std::vector<std::vector<SCornerPoint>>& cornerLists)
{
    // Every corner point and its four neighbours; a pixel met twice keeps
    // one entry, listed when any corner point is that pixel.
    std::vector<SCornerCacheEntry> entries;
    for (const std::vector<SCornerPoint>& list : cornerLists)
        for (const SCornerPoint& point : list)
        {
            if (point.m_X < 0 || point.m_Y < 0 || point.m_X >= m_W1 || point.m_Y >= m_H1)
                continue;
            entries.push_back({point.m_Y, point.m_X, true});
            if (point.m_X + 1 < m_W1)
                entries.push_back({point.m_Y, point.m_X + 1, false});
            if (point.m_Y + 1 < m_H1)
                entries.push_back({point.m_Y + 1, point.m_X, false});
            if (point.m_X >= 1)
                entries.push_back({point.m_Y, point.m_X - 1, false});
            if (point.m_Y >= 1)
                entries.push_back({point.m_Y - 1, point.m_X, false});
        }
    // Row order, then column order, is what the rest depends on: duplicates become adjacent, each
    // row becomes one contiguous range, and FindCornerEntry can search it by halves. The order
    // among duplicates does not matter, since their listed flags are combined.
    std::sort(entries.begin(), entries.end(), [](const SCornerCacheEntry& a, const SCornerCacheEntry& b) {
        return a.m_Y != b.m_Y ? a.m_Y < b.m_Y : a.m_X < b.m_X;
    });
    std::vector<SCornerCacheEntry> unique;
    unique.reserve(entries.size());
    for (const SCornerCacheEntry& entry : entries)
        if (!unique.empty() && unique.back().m_Y == entry.m_Y && unique.back().m_X == entry.m_X)
            unique.back().m_Listed = unique.back().m_Listed || entry.m_Listed;
        else
            unique.push_back(entry);
    entries.clear();
    entries.shrink_to_fit();

    m_CornerRowStarts.assign(static_cast<std::size_t>(m_H1) + 1, 0);
    m_CornerColumns.clear();
    m_CornerListed.clear();
    m_CornerTexels.clear();
    m_CornerNeighbourPairs.clear();
    m_TouchedEntries.clear();
    for (const SCornerCacheEntry& entry : unique)
    {
        // Counts go one slot further than their row, so that the running sum below turns them into
        // starts. Rows with 2, 0 and 3 entries give 0, 2, 0, 3 and then 0, 2, 2, 5; the empty row
        // 1 is the range from 2 to 2.
        ++m_CornerRowStarts[static_cast<std::size_t>(entry.m_Y) + 1];
        // Columns are held in 16 bits, which limits the map to a width of 32768 pixels.
        m_CornerColumns.push_back(static_cast<std::int16_t>(entry.m_X));
        // Corners in the first and last row are cached but not listed, so every listed entry has a
        // row above and a row below.
        m_CornerListed.push_back(entry.m_Listed && entry.m_Y > 0 && entry.m_Y < m_H1 - 1 ? 1 : 0);
        m_CornerTexels.push_back(GetTexel(entry.m_X, entry.m_Y));
    }
    for (std::size_t y = 1; y < m_CornerRowStarts.size(); ++y)
        m_CornerRowStarts[y] += m_CornerRowStarts[y - 1];

    int ordinal = 0;
    for (int y = 0; y < m_H1; ++y)
        for (int entry = m_CornerRowStarts[static_cast<std::size_t>(y)];
             entry < m_CornerRowStarts[static_cast<std::size_t>(y) + 1]; ++entry)
        {
            if (m_CornerListed[static_cast<std::size_t>(entry)] == 0)
                continue;
            const int x = m_CornerColumns[static_cast<std::size_t>(entry)];
            for (const int row : {y - 1, y + 1})
            {
                const int found = FindCornerEntry(x, row);
                // Stored as an offset, above first and then below, because the same column one row
                // away is at most one map width of entries off, while entry numbers themselves may
                // outgrow 16 bits. Entry 40 with the pixel above it at entry 12 stores -28. A
                // listed entry finds both, since its neighbours were added together with it.
                m_CornerNeighbourPairs.push_back(static_cast<std::int16_t>(found >= 0 ? found - entry : -1 - entry));
            }
            // The refresh reads the pixels at x + 1 and y + 1, so corners in the last two columns
            // or rows keep the values copied from the bitmap.
            if (x < m_W1 - 2 && y < m_H1 - 2)
                m_TouchedEntries.push_back({entry, ordinal, x, y});
            // Counted for untouched corners too, because they also pushed a pair; otherwise the
            // later ordinals would point at the wrong offsets.
            ++ordinal;
        }

    // From here on the cached texels are the only copy, so the loop that fills m_CornerTexels has
    // to come first.
    m_Bitmap.clear();
    m_Bitmap.shrink_to_fit();
    m_RefreshPending = true;
}

// Returns an index into the whole cache, not into the row, or -1 for a pixel that is not cached.
// The size test also covers a call before the cache is built, when there are no row starts to
// read.
int CBorderManager::FindCornerEntry(int x, int y) const
{
    if (y < 0 || y >= m_H1 || m_CornerRowStarts.size() != static_cast<std::size_t>(m_H1) + 1)
        return -1;
    const auto first = m_CornerColumns.begin() + m_CornerRowStarts[static_cast<std::size_t>(y)];
    const auto last = m_CornerColumns.begin() + m_CornerRowStarts[static_cast<std::size_t>(y) + 1];
    const auto found = std::lower_bound(first, last, x);
    if (found == last || *found != x)
        return -1;
    return static_cast<int>(found - m_CornerColumns.begin());
}

// The pointer leads into m_CornerTexels and must not be kept across another BuildCornerCache,
// which refills that vector.
const SBorderTexel* CBorderManager::FindCornerTexel(int x, int y) const
{
    const int entry = FindCornerEntry(x, y);
    return entry >= 0 ? &m_CornerTexels[static_cast<std::size_t>(entry)] : nullptr;
}

// Only columns are compared, which is enough for a listed entry: BuildCornerCache stored its left
// neighbour too whenever x is at least 1, and sorting puts it directly before.
int CBorderManager::LeftEntry(int entry) const
{
    // The entry before holds the pixel to the left only when it lies in the
    // same row; at the map's left edge there is none.
    const int x = m_CornerColumns[static_cast<std::size_t>(entry)];
    if (entry < 1 || m_CornerColumns[static_cast<std::size_t>(entry) - 1] != x - 1)
        return -1;
    return entry - 1;
}

// The counterpart of LeftEntry with the same condition: the pixel to the right of a listed entry
// is cached with it and follows directly.
int CBorderManager::RightEntry(int entry) const
{
    const int x = m_CornerColumns[static_cast<std::size_t>(entry)];
    if (static_cast<std::size_t>(entry) + 1 >= m_CornerColumns.size() ||
        m_CornerColumns[static_cast<std::size_t>(entry) + 1] != x + 1)
        return -1;
    return entry + 1;
}

// The pairs are indexed by the ordinal among the listed entries, not by the entry: ordinal 3 has
// its offset above in slot 6 and the one below in slot 7.
int CBorderManager::AboveEntry(const STouchedEntry& touched) const
{
    const int target = touched.m_Entry + m_CornerNeighbourPairs[static_cast<std::size_t>(touched.m_Ordinal) * 2];
    return target >= 0 ? target : -1;
}

int CBorderManager::BelowEntry(const STouchedEntry& touched) const
{
    const int target = touched.m_Entry + m_CornerNeighbourPairs[static_cast<std::size_t>(touched.m_Ordinal) * 2 + 1];
    return target >= 0 ? target : -1;
}

// The flags choose the channels: REFRESH_FOG rewrites m_G and REFRESH_CONTROLLERS rewrites m_B.
// m_R and m_A are left alone, so province borders and diagonal codes stay as cached.
void CBorderManager::RefreshCorners(int flags)
{
    const CBorderSamples samples(m_Map);
    const bool fogOfWar = g_bFogOfWar;
    for (const STouchedEntry& touched : m_TouchedEntries)
    {
        SBorderTexel& texel = m_CornerTexels[static_cast<std::size_t>(touched.m_Entry)];
        const int x = touched.m_X;
        const int y = touched.m_Y;
        const int c = samples.At(x, y);
        // The order must match REFRESH_DIRECTIONS, as one index serves both arrays below. Column 0
        // and row 0 are treated as empty, so at x = 1 the left neighbour is not sampled.
        std::array<int, 4> neighbours = {
            samples.At(x + 1, y),
            x >= 2 ? samples.At(x - 1, y) : CBorderSamples::EMPTY,
            samples.At(x, y + 1),
            y >= 2 ? samples.At(x, y - 1) : CBorderSamples::EMPTY,
        };
        const int empty = static_cast<int>(CBorderSamples::IsEmpty(c)) +
                          static_cast<int>(std::count(neighbours.begin(), neighbours.end(), CBorderSamples::EMPTY));
        if (empty >= 3)
        {
            if ((flags & REFRESH_FOG) != 0)
                texel.m_G = OFF_MAP;
            continue;
        }
        if ((flags & REFRESH_FOG) != 0)
        {
            if (fogOfWar)
            {
                // An empty sample counts as hidden here, whereas BuildBitmap takes the step only
                // for neighbours that have a sample.
                const auto unseen = [&samples](int sample) {
                    return CBorderSamples::IsEmpty(sample) || samples.IsHidden(sample);
                };
                int fog = unseen(c) ? FOG_HIDDEN : FOG_CLEAR;
                for (const int n : neighbours)
                    if (unseen(n))
                        fog -= FOG_HIDDEN_NEIGHBOUR_STEP;
                texel.m_G = static_cast<std::uint8_t>(std::clamp(fog, 0, 255));
            }
            else
                texel.m_G = FOG_CLEAR;
        }
        if ((flags & REFRESH_CONTROLLERS) != 0)
        {
            // Starts from zero so that a border vanishes once both sides have the same controller.
            // This also drops bits that LinkCornerDiagonals had carried into this texel, which is
            // why that step has to follow again.
            texel.m_B = 0;
            if (CBorderSamples::HasId(c) && samples.IsLand(c))
                for (std::size_t d = 0; d < REFRESH_DIRECTIONS.size(); ++d)
                {
                    const SRefreshDirection& direction = REFRESH_DIRECTIONS[d];
                    const int n = neighbours[d];
                    if (CBorderSamples::HasId(n) && samples.IsLand(n) &&
                        samples.GetController(n) != samples.GetController(c) &&
                        (CornerFlagsAt(x + direction.m_DX, y + direction.m_DY) & direction.m_CornerMask) == 0)
                        texel.m_B |= direction.m_Bit;
                }
        }
    }
}

void CBorderManager::FixCornerDiagonals()
{
    // A neighbour that is not cached reads as having no controller borders, so a cut border
    // towards it is cleared.
    const auto controllerBorders = [this](int entry) -> std::uint8_t {
        return entry >= 0 ? m_CornerTexels[static_cast<std::size_t>(entry)].m_B : 0;
    };
    for (const STouchedEntry& touched : m_TouchedEntries)
    {
        SBorderTexel& texel = m_CornerTexels[static_cast<std::size_t>(touched.m_Entry)];
        std::uint8_t& b = texel.m_B;
        std::uint8_t& a = texel.m_A;
        if (b == 0)
        {
            // Without a controller border the mark of an earlier refresh must go, or the diagonal
            // would still count as a controller border.
            a = static_cast<std::uint8_t>(a & ~DIAGONAL_CONTROLLER);
            continue;
        }
        const std::uint8_t f = CornerFlagsAt(touched.m_X, touched.m_Y) & 15;
        // Trimming needs both a diagonal code from the bitmap build and a corner flag on the pixel
        // itself; other pixels keep their straight borders whole.
        if (a == 0 || f == 0)
            continue;
        const std::uint8_t above = controllerBorders(AboveEntry(touched));
        const std::uint8_t below = controllerBorders(BelowEntry(touched));
        const std::uint8_t left = controllerBorders(LeftEntry(touched.m_Entry));
        const std::uint8_t right = controllerBorders(RightEntry(touched.m_Entry));
        const auto clearUnless = [&b](std::uint8_t neighbour, std::uint8_t needed, std::uint8_t bit) {
            if ((neighbour & needed) == 0)
                b = static_cast<std::uint8_t>(b & ~bit);
        };
        // The same pairing of flags and directions as in the cuts of BuildBitmap. For b = 10 and f
        // = 2, with no 4 above but a 1 to the left, b becomes 2. Entries are trimmed in place, so
        // later ones see the trimmed borders of those above and to the left.
        if ((b & 5) != 0 && (f & 1) != 0)
        {
            a |= DIAGONAL_CONTROLLER;
            clearUnless(below, 8, 4);
            clearUnless(right, 2, 1);
        }
        if ((b & 10) != 0 && (f & 2) != 0)
        {
            a |= DIAGONAL_CONTROLLER;
            clearUnless(above, 4, 8);
            clearUnless(left, 1, 2);
        }
        if ((b & 9) != 0 && (f & 8) != 0)
        {
            a |= DIAGONAL_CONTROLLER;
            clearUnless(above, 4, 8);
            clearUnless(right, 2, 1);
        }
        if ((b & 6) != 0 && (f & 4) != 0)
        {
            a |= DIAGONAL_CONTROLLER;
            clearUnless(below, 8, 4);
            clearUnless(left, 1, 2);
        }
    }
}

void CBorderManager::LinkCornerDiagonals()
{
    const auto texelOf = [this](int entry) -> SBorderTexel* {
        return entry >= 0 ? &m_CornerTexels[static_cast<std::size_t>(entry)] : nullptr;
    };
    const auto diagonalIs = [](const SBorderTexel* texel, std::uint8_t value) {
        return texel != nullptr && texel->m_A == value;
    };
    for (const STouchedEntry& touched : m_TouchedEntries)
    {
        SBorderTexel& texel = m_CornerTexels[static_cast<std::size_t>(touched.m_Entry)];
        SBorderTexel* left = texelOf(LeftEntry(touched.m_Entry));
        SBorderTexel* right = texelOf(RightEntry(touched.m_Entry));
        SBorderTexel* above = texelOf(AboveEntry(touched));
        SBorderTexel* below = texelOf(BelowEntry(touched));
        const auto markWhen = [&texel](bool linked) {
            if (linked)
                texel.m_A |= DIAGONAL_CONTROLLER;
            else
                texel.m_A = static_cast<std::uint8_t>(texel.m_A & ~DIAGONAL_CONTROLLER);
        };
        // The low three bits hold the diagonal code without the region and controller marks: 1 and
        // 2 are cut pixels, 3 to 6 are pixels beside a step.
        switch (texel.m_A & 7)
        {
        case 1:
        case 2:
        {
            // A cut pixel gives each border it still has to the neighbour on that side, so that
            // both halves of the border exist.
            const auto carry = [&texel](std::uint8_t bit, SBorderTexel* neighbour, std::uint8_t opposite) {
                if ((texel.m_B & bit) != 0 && neighbour != nullptr)
                    neighbour->m_B |= opposite;
            };
            carry(DIRECTION_LEFT, left, DIRECTION_RIGHT);
            carry(DIRECTION_RIGHT, right, DIRECTION_LEFT);
            carry(DIRECTION_BELOW, below, DIRECTION_ABOVE);
            carry(DIRECTION_ABOVE, above, DIRECTION_BELOW);
            break;
        }
        // Code 3 means that a step passes the lower left corner, so the cut pixel can only be the
        // one to the left or below. 9 and 10 are the cut codes 1 and 2 with the controller mark
        // set. The marks written here go only to codes 3 to 6, so the order of the entries does
        // not affect these tests.
        case 3: markWhen(diagonalIs(left, 9) || diagonalIs(below, 9)); break;
        case 4: markWhen(diagonalIs(left, 10) || diagonalIs(above, 10)); break;
        case 5: markWhen(diagonalIs(right, 9) || diagonalIs(above, 9)); break;
        case 6: markWhen(diagonalIs(right, 10) || diagonalIs(below, 10)); break;
        default: break;
        }
    }
}
