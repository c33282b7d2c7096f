// The weld of a border strip: one hash look-up per vertex, with the result
// of comparing every vertex against all the later ones.

#include "maprender/border_weld.h"

#include <bit>
#include <cstring>
#include <unordered_map>

namespace
{
// Compacts a strip in two passes that share a table from old vertex number to new one. The first
// pass turns each vertex with border channels into a key of integers and looks it up in a hash
// map, so equal vertices get the place of the first. The second rewrites the triangles through the
// table and removes those that have collapsed.
struct SWeldKey
{
    std::uint32_t m_X;
    std::uint32_t m_Y;
    std::int16_t m_CodeLow;
    std::int16_t m_CodeHigh;
    std::uint32_t m_Colour;
    std::uint32_t m_U;
    std::uint32_t m_V;

    bool operator==(const SWeldKey&) const = default;
};

// The bits of a float with -0 read as +0, so that equal numbers give equal keys.
std::uint32_t NumberBits(float value)
{
    return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value);
}

SWeldKey MakeKey(const SBorderStripVertex& vertex)
{
    return {NumberBits(vertex.m_X),  NumberBits(vertex.m_Y), vertex.m_CodeLow, vertex.m_CodeHigh,
            vertex.m_Colour,         NumberBits(vertex.m_U), NumberBits(vertex.m_V)};
}

struct SWeldKeyHash
{
    std::size_t operator()(const SWeldKey& key) const
    {
        std::uint64_t hash = 1469598103934665603ull;
        const auto mix = [&hash](std::uint64_t value) {
            hash ^= value;
            hash *= 1099511628211ull;
        };
        mix(key.m_X);
        mix(key.m_Y);
        // The casts to 16 bits come first, so a negative low code such as -1 becomes 0xFFFF and
        // does not spill its sign into the high code's half.
        mix(static_cast<std::uint16_t>(key.m_CodeLow) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(key.m_CodeHigh)) << 16);
        mix(key.m_Colour);
        mix(key.m_U);
        mix(key.m_V);
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};

constexpr int DROPPED = -1;

bool HasNoBorderChannels(const SBorderStripVertex& vertex)
{
    // Only the two outer bytes count: 0x00123400 has no channels, 0x01000000 has.
    return (vertex.m_Colour & 0xFFu) == 0 && (vertex.m_Colour >> 24) == 0;
}
} // namespace

void WeldBorderVertices(std::vector<SBorderStripVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    std::vector<int> lookup(vertices.size(), DROPPED);
    std::vector<SBorderStripVertex> welded;
    welded.reserve(vertices.size());
    std::unordered_map<SWeldKey, int, SWeldKeyHash> places;
    places.reserve(vertices.size());
    for (std::size_t k = 0; k < vertices.size(); ++k)
    {
        if (HasNoBorderChannels(vertices[k]))
            continue;
        // The size is taken before the push, so a new key stores exactly the index its vertex is
        // about to get.
        const auto [place, added] = places.try_emplace(MakeKey(vertices[k]), static_cast<int>(welded.size()));
        if (added)
            welded.push_back(vertices[k]);
        lookup[k] = place->second;
    }
    // From here on only lookup knows the old vertex count, which is why the indices are checked
    // against its size.
    vertices = std::move(welded);

    std::size_t kept = 0;
    // One or two indices left over at the end form no triangle and are cut off by the resize.
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3)
    {
        int corners[3];
        bool valid = true;
        for (int i = 0; i < 3; ++i)
        {
            const std::uint16_t index = indices[t + static_cast<std::size_t>(i)];
            corners[i] = index < lookup.size() ? lookup[index] : DROPPED;
            valid = valid && corners[i] != DROPPED;
        }
        if (!valid || corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
            continue;
        // Writing in place works because kept never passes t and the three corners are already
        // copied out. The new numbers fit 16 bits, since a place is never larger than the old
        // index.
        for (const int corner : corners)
            indices[kept++] = static_cast<std::uint16_t>(corner);
    }
    indices.resize(kept);
}
