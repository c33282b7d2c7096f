#pragma once
// What the border passes read of a map pixel's province, gathered once per
// province id: whether the pixel has a province template at all, its land
// flag, its region, its controller and whether the local player sees it.

#include <cstdint>
#include <vector>

class CMap;
class CRegion;

class CBorderSamples
{
public:
    // An empty sample: off the map, or an id without a template.
    static constexpr int EMPTY = -1;

    explicit CBorderSamples(const CMap& map);

    // The sample of a map pixel: its province id, or EMPTY.
    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return EMPTY;
        const int id = m_Ids[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
        return m_Exists[static_cast<std::size_t>(id)] != 0 ? id : EMPTY;
    }
    static bool IsEmpty(int sample) { return sample == EMPTY; }
    // A sample with a province id other than 0.
    static bool HasId(int sample) { return sample > 0; }
    bool IsLand(int sample) const { return sample >= 0 && m_Land[static_cast<std::size_t>(sample)] != 0; }
    // The first region of the sample's province; null for none (and for an
    // empty sample), so that two samples in no region compare equal.
    const CRegion* GetRegion(int sample) const
    {
        return sample >= 0 ? m_Regions[static_cast<std::size_t>(sample)] : nullptr;
    }
    // The country index of the controller, 0 for none.
    int GetController(int sample) const
    {
        return sample >= 0 ? m_Controllers[static_cast<std::size_t>(sample)] : 0;
    }
    // Whether the local player cannot see the sample's province now.
    bool IsHidden(int sample) const { return sample >= 0 && m_Hidden[static_cast<std::size_t>(sample)] != 0; }

private:
    const std::uint16_t* m_Ids;
    int m_Width;
    int m_Height;
    // Indexed by every 16-bit id, so that no id of the image reads past them.
    std::vector<std::uint8_t> m_Exists;
    std::vector<std::uint8_t> m_Land;
    std::vector<std::uint8_t> m_Hidden;
    std::vector<const CRegion*> m_Regions;
    std::vector<int> m_Controllers;
};
