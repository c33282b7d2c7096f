// The border bitmap built from the map: border directions and region
// borders of every pixel, corner codes where a region border meets a
// province border, the cuts along diagonal coast steps, and the fog weights.
// Each step is a whole pass over the pixels in row order, since the later
// steps read what the earlier ones left at the neighbours.

#include "maprender/border_manager.h"

#include "map/map.h"
#include "map/province.h"
#include "maprender/border_samples.h"

#include <algorithm>
#include <array>

namespace
{
// The four neighbours in the order the passes visit them: right, left,
// below, above.
struct SBorderDirection
{
    int m_DX;
    int m_DY;
    std::uint8_t m_Bit;
    // The same border as seen from the neighbour, needed when a cut pixel hands its border across.
    std::uint8_t m_Opposite;
    // A neighbour whose corner flags share a bit with the mask lies across a
    // diagonal step and borders nothing.
    std::uint8_t m_CornerMask;
};
constexpr std::array<SBorderDirection, 4> BORDER_DIRECTIONS = {{
    {1, 0, CBorderManager::DIRECTION_RIGHT, CBorderManager::DIRECTION_LEFT, 0x0E},
    {-1, 0, CBorderManager::DIRECTION_LEFT, CBorderManager::DIRECTION_RIGHT, 0x0B},
    {0, 1, CBorderManager::DIRECTION_BELOW, CBorderManager::DIRECTION_ABOVE, 0x0A},
    {0, -1, CBorderManager::DIRECTION_ABOVE, CBorderManager::DIRECTION_BELOW, 0x0F},
}};

// The codes that the corner pass writes for a region border meeting a province border. The test
// goes by value alone, so a plain union of direction bits such as right and left, 1 | 2 = 3,
// counts as well.
bool IsCornerCode(int value)
{
    switch (value)
    {
    case 3: case 7: case 11: case 12: case 13: case 14: case 15: case 19: return true;
    default: return false;
    }
}

// A byte layer of the bitmap's size (the province and the region layers).
class CByteLayer
{
public:
    CByteLayer(int width, int height)
        : m_Width(width), m_Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
    {
    }
    // Row-major and unchecked: x and y must lie inside the layer. The passes rely on this when
    // they read a neighbour without a test of their own.
    std::uint8_t& operator()(int x, int y)
    {
        return m_Bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
    }

private:
    int m_Width;
    std::vector<std::uint8_t> m_Bytes;
};

bool Lacks(std::uint8_t value, std::uint8_t bit)
{
    return (value & bit) == 0;
}

void Clear(std::uint8_t& value, std::uint8_t bit)
{
    value = static_cast<std::uint8_t>(value & ~bit);
}
} // namespace

// Province borders and region borders are gathered in two separate byte layers, because the corner
// and cut passes must tell them apart, and reach m_R only in the merge near the end. In the layers
// 1, 2, 4 and 8 mean right, left, below and above, and the region layer adds 16. m_G receives the
// fog and m_A the diagonal code, both written directly to the texel.
void CBorderManager::BuildBitmap()
{
    const CBorderSamples samples(m_Map);
    const CProvinceGameView& view = GetProvinceGameView();
    // Country 0 stands for no player here: the fog step below is then skipped and pixels on the
    // map stay at FOG_CLEAR.
    const int player = view.IsGameRunning() ? view.GetLocalCountryIndex() : 0;

    m_Bitmap.assign(static_cast<std::size_t>(m_W1) * static_cast<std::size_t>(m_H1), SBorderTexel{});
    CByteLayer provinceLayer(m_W1, m_H1);
    CByteLayer regionLayer(m_W1, m_H1);
    const auto texel = [this](int x, int y) -> SBorderTexel& {
        return m_Bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_W1) + static_cast<std::size_t>(x)];
    };
    const auto flags = [this](int x, int y) { return CornerFlagsAt(x, y); };
    const auto region = [&samples](int x, int y) { return samples.GetRegion(samples.At(x, y)); };
    // The pixels of the main passes: never the outer rows and columns, so
    // that every neighbour lies on the map.
    const auto forEachInnerPixel = [this](auto&& visit) {
        // With m_W1 = 10 this visits x from 1 to 7, so x + 1 reaches 8 at most. A map less than
        // four pixels wide or high gets no visit at all.
        for (int y = 1; y <= m_H1 - 3; ++y)
            for (int x = 1; x <= m_W1 - 3; ++x)
                visit(x, y);
    };

    // Edge marks.
    for (int y = 1; y <= m_H1 - 2; ++y)
    {
        texel(0, y).m_R |= DIRECTION_RIGHT;
        if (m_W1 > 1)
            texel(1, y).m_R |= DIRECTION_LEFT;
        const int x = m_W1 - 2;
        const int a = samples.At(x, y - 1);
        const int b = samples.At(x, y);
        if (x >= 0 && !CBorderSamples::IsEmpty(a) && !CBorderSamples::IsEmpty(b) &&
            samples.IsLand(a) == samples.IsLand(b) && a != b)
        {
            const std::uint8_t regionBit = samples.GetRegion(a) != samples.GetRegion(b) ? REGION_BORDER : 0;
            texel(x, y - 1).m_R |= static_cast<std::uint8_t>(DIRECTION_ABOVE | regionBit);
            texel(x, y).m_R |= static_cast<std::uint8_t>(DIRECTION_BELOW | regionBit);
        }
    }

    // Borders and fog.
    forEachInnerPixel([&](int x, int y) {
        SBorderTexel& t = texel(x, y);
        // Set before the off-map test, so without a player this is the final value of a pixel on
        // the map.
        t.m_G = FOG_CLEAR;
        const int c = samples.At(x, y);
        std::array<int, 4> neighbours{};
        int empty = CBorderSamples::IsEmpty(c) ? 1 : 0;
        for (std::size_t d = 0; d < BORDER_DIRECTIONS.size(); ++d)
        {
            neighbours[d] = samples.At(x + BORDER_DIRECTIONS[d].m_DX, y + BORDER_DIRECTIONS[d].m_DY);
            empty += CBorderSamples::IsEmpty(neighbours[d]) ? 1 : 0;
        }
        // Three or more empty samples out of the pixel and its four neighbours make it off the
        // map. The early return leaves both layers at zero and keeps edge marks already in m_R.
        if (empty >= 3)
        {
            t.m_G = OFF_MAP;
            return;
        }
        // This drops the mark that the edge loop put in column 1, which therefore lasts only on
        // off-map pixels and in rows this pass does not visit.
        t.m_R = 0;
        std::uint8_t& p = provinceLayer(x, y);
        std::uint8_t& q = regionLayer(x, y);
        p = 0;
        q = 0;
        if (CBorderSamples::HasId(c))
            for (std::size_t d = 0; d < BORDER_DIRECTIONS.size(); ++d)
            {
                const SBorderDirection& direction = BORDER_DIRECTIONS[d];
                const int n = neighbours[d];
                // A border needs two different provinces that are both land or both water, so the
                // coast itself is not marked here.
                if (!CBorderSamples::HasId(n) || samples.IsLand(n) != samples.IsLand(c) || n == c ||
                    (flags(x + direction.m_DX, y + direction.m_DY) & direction.m_CornerMask) != 0)
                    continue;
                // Water borders go to the province layer whatever their region. A land pixel with
                // another region to its right and another province of its own region below ends
                // with q = 1 | 16 = 17 and p = 4.
                if (!samples.IsLand(c) || samples.GetRegion(n) == samples.GetRegion(c))
                    p |= direction.m_Bit;
                else
                    q |= static_cast<std::uint8_t>(direction.m_Bit | REGION_BORDER);
            }
        if (player != 0)
        {
            // Kept as an int because the steps taken off for hidden neighbours may lead below
            // zero, which would wrap in a byte; the clamp brings it back into range.
            int fog = !CBorderSamples::IsEmpty(c) && samples.IsHidden(c) ? FOG_HIDDEN : FOG_CLEAR;
            for (const int n : neighbours)
                if (!CBorderSamples::IsEmpty(n) && samples.IsHidden(n))
                    fog -= FOG_HIDDEN_NEIGHBOUR_STEP;
            t.m_G = static_cast<std::uint8_t>(std::clamp(fog, 0, 255));
        }
        t.m_B = 0;
    });

    // Corners where a region border meets a province border.
    forEachInnerPixel([&](int x, int y) {
        std::uint8_t& p = provinceLayer(x, y);
        std::uint8_t& q = regionLayer(x, y);
        const CRegion* rC = region(x, y);
        const CRegion* rR = region(x + 1, y);
        const CRegion* rD = region(x, y + 1);
        const CRegion* rL = region(x - 1, y);
        const CRegion* rU = region(x, y - 1);
        const auto set = [&p, &q](std::uint8_t province, std::uint8_t regionCode) {
            p = province;
            q = regionCode;
        };
        // Each of these four tests needs one border in each layer, and the regions tell which of
        // the two is the region border. For q = 17 and p = 4 the region changes to the right but
        // not below, so the code is 3; with q = 20 and p = 1 it is 7. No code written is a single
        // direction bit, so a later test cannot match again.
        if ((p == 1 || q == 17) && (p == 4 || q == 20))
        {
            if (rC != rR && rC == rD)
                set(3, 0);
            else if (rC == rR && rC != rD)
                set(7, 0);
        }
        if ((p == 2 || q == 18) && (p == 4 || q == 20))
        {
            if (rC != rL && rC == rD)
                set(12, 0);
            else if (rC == rL && rC != rD)
                set(11, 0);
        }
        if ((p == 8 || q == 24) && (p == 1 || q == 17))
        {
            if (rC != rU && rC == rR)
                set(13, 0);
            else if (rC == rU && rC != rR)
                set(14, 0);
        }
        if ((p == 8 || q == 24) && (p == 2 || q == 18))
        {
            if (rC != rL && rC == rU)
                set(15, 0);
            else if (rC == rL && rC != rU)
                set(0, 19);
        }
    });

    // Cuts along the diagonal coast steps.
    forEachInnerPixel([&](int x, int y) {
        SBorderTexel& t = texel(x, y);
        std::uint8_t& p = provinceLayer(x, y);
        std::uint8_t& q = regionLayer(x, y);
        const std::uint8_t f = flags(x, y);
        // Only pixels that have both a border and a diagonal step are cut. The layers are changed
        // in place in row order, so the pixels above and to the left have already been through
        // this pass, while those to the right and below have not.
        if ((t.m_R != 0 || p != 0 || q != 0) && (f & 15) != 0)
        {
            // Flag 1 goes with the borders right and below, flag 2 with left and above; these are
            // opposite corners and share code 2. Flags 8 and 4 are the other pair and share code
            // 1. A border bit stays only if the neighbour holds the matching one: with p = 5, a
            // lower neighbour that has 8 and a right one without 2, p becomes 4.
            if ((p & 5) != 0 && (f & 1) != 0)
            {
                t.m_A = 2;
                if (Lacks(provinceLayer(x, y + 1), 8))
                    Clear(p, 4);
                if (Lacks(provinceLayer(x + 1, y), 2))
                    Clear(p, 1);
            }
            if ((q & 5) != 0 && (f & 1) != 0)
            {
                t.m_A = 18;
                if (Lacks(regionLayer(x, y + 1), 8))
                    Clear(q, 4);
                if (Lacks(regionLayer(x + 1, y), 2))
                    Clear(q, 1);
            }
            if ((p & 10) != 0 && (f & 2) != 0)
            {
                t.m_A = 2;
                // Code 13 has bit 4 set although it stands for borders above and to the right, so
                // the bit test alone would take it for a border below.
                if (Lacks(provinceLayer(x, y - 1), 4) || provinceLayer(x, y - 1) == 13)
                    Clear(p, 8);
                if (Lacks(provinceLayer(x - 1, y), 1))
                    Clear(p, 2);
            }
            if ((q & 10) != 0 && (f & 2) != 0)
            {
                t.m_A = 18;
                if (Lacks(regionLayer(x, y - 1), 4) || provinceLayer(x, y - 1) == 13)
                    Clear(q, 8);
                if (Lacks(regionLayer(x - 1, y), 1))
                    Clear(q, 2);
            }
            if ((p & 9) != 0 && (f & 8) != 0)
            {
                t.m_A = 1;
                if (Lacks(provinceLayer(x, y - 1), 4))
                    Clear(p, 8);
                if (Lacks(provinceLayer(x + 1, y), 2))
                    Clear(p, 1);
            }
            if ((q & 9) != 0 && (f & 8) != 0)
            {
                t.m_A = 17;
                if (Lacks(regionLayer(x, y - 1), 4))
                    Clear(q, 8);
                if (Lacks(regionLayer(x + 1, y), 2))
                    Clear(q, 1);
            }
            if ((p & 6) != 0 && (f & 4) != 0)
            {
                t.m_A = 1;
                if (Lacks(provinceLayer(x, y + 1), 8))
                    Clear(p, 4);
                if (Lacks(provinceLayer(x - 1, y), 1))
                    Clear(p, 2);
            }
            if ((q & 6) != 0 && (f & 4) != 0)
            {
                t.m_A = 17;
                if (Lacks(regionLayer(x, y + 1), 8))
                    Clear(q, 4);
                if (Lacks(regionLayer(x - 1, y), 1))
                    Clear(q, 2);
            }
        }
        // Clearing the last direction of 17 leaves 16, a region flag without a border. It has to
        // go, since the next pass takes any q other than 0 for a region cut and the merge would
        // copy the flag into m_R.
        if (q == 16)
            q = 0;
    });

    // The neighbours take the other half of a cut border; pixels beside a
    // diagonal step learn which of their corners it passes.
    forEachInnerPixel([&](int x, int y) {
        SBorderTexel& t = texel(x, y);
        const bool cut = t.m_A == 1 || t.m_A == 2 || t.m_A == 17 || t.m_A == 18;
        const std::uint8_t q = regionLayer(x, y);
        const std::uint8_t p = provinceLayer(x, y);
        if (cut)
        {
            // A region border takes precedence: when q holds anything, only its directions are
            // handed on and those in p are not.
            const bool regionCut = q != 0;
            const std::uint8_t bits = regionCut ? q : p;
            for (const SBorderDirection& direction : BORDER_DIRECTIONS)
            {
                if ((bits & direction.m_Bit) == 0)
                    continue;
                const int nx = x + direction.m_DX;
                const int ny = y + direction.m_DY;
                // A corner code must not receive further bits, because the result would read as
                // another corner: 3 | 8 = 11.
                if (IsCornerCode(provinceLayer(nx, ny)))
                    continue;
                if (regionCut)
                    regionLayer(nx, ny) |= static_cast<std::uint8_t>(direction.m_Opposite | REGION_BORDER);
                else
                    provinceLayer(nx, ny) |= direction.m_Opposite;
            }
            return;
        }
        if (t.m_A != 0)
            return;
        const int fL = flags(x - 1, y) & 15;
        const int fR = flags(x + 1, y) & 15;
        const int fD = flags(x, y + 1) & 15;
        const int fU = flags(x, y - 1) & 15;
        struct SCornerRule
        {
            int m_Flags;
            int m_Mask;
            std::uint8_t m_Code;
            int m_DX;
            int m_DY;
        };
        // The first match wins, in the order above, right, left, below. Flags 1 and 2 (mask 3) and
        // flags 4 and 8 (mask 12) tell the two slants apart, and the offset names the diagonal
        // pixel on the far side of the step. If the pixel above has flag 1, the code is 4, or 20
        // when the pixel up and to the left belongs to another region.
        const SCornerRule rules[] = {
            {fU, 3, 4, -1, -1}, {fU, 12, 5, 1, -1}, {fR, 3, 6, 1, 1},  {fR, 12, 5, 1, -1},
            {fL, 3, 4, -1, -1}, {fL, 12, 3, -1, 1}, {fD, 3, 6, 1, 1},  {fD, 12, 3, -1, 1},
        };
        for (const SCornerRule& rule : rules)
            if ((rule.m_Flags & rule.m_Mask) != 0)
            {
                const bool otherRegion = region(x + rule.m_DX, y + rule.m_DY) != region(x, y);
                t.m_A = static_cast<std::uint8_t>(rule.m_Code + (otherRegion ? REGION_BORDER : 0));
                return;
            }
    });

    // Merge of the two layers into the border code.
    forEachInnerPixel([&](int x, int y) {
        std::uint8_t& p = provinceLayer(x, y);
        std::uint8_t& q = regionLayer(x, y);
        struct SMerge
        {
            std::uint8_t m_Q;
            std::uint8_t m_P;
            std::uint8_t m_Code;
        };
        // The corner pass ran before the cuts, so pairs that came about since then are coded here
        // with the same numbers. A pixel with p = 4 whose right neighbour handed it a region
        // border now has q = 17 and becomes 3. Without this the plain union would be 21, which is
        // none of the corner codes.
        constexpr SMerge merges[] = {{17, 4, 3},  {20, 1, 7},  {20, 2, 11}, {18, 4, 12},
                                     {24, 1, 13}, {17, 8, 14}, {18, 8, 15}, {24, 2, 19}};
        for (const SMerge& merge : merges)
            if (q == merge.m_Q && p == merge.m_P)
            {
                q = 0;
                p = merge.m_Code;
                break;
            }
        SBorderTexel& t = texel(x, y);
        t.m_R |= p;
        t.m_R |= q;
    });

    // The outer columns take the fog of the columns inside them.
    if (m_W1 >= 5)
        for (int y = 1; y <= m_H1 - 2; ++y)
        {
            texel(0, y).m_G = texel(1, y).m_G = texel(3, y).m_G;
            texel(m_W1 - 3, y).m_G = texel(m_W1 - 2, y).m_G = texel(m_W1 - 4, y).m_G;
        }
}
