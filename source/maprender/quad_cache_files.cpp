// quad_index.bin and quad_format.bin.

#include "maprender/quad_cache_files.h"

#include "map/binary_io.h"

#include <algorithm>
#include <array>

namespace
{
// The index starts with three 32-bit numbers (record count, total bytes, largest record), then
// holds a quad number and a size for each record. Two records therefore make 12 + 2 * 8 = 28
// bytes.
constexpr std::size_t INDEX_HEADER = 12;
constexpr std::size_t INDEX_PAIR = 8;

// A vertex element with the numbers the stored layout uses.
struct SStoredElement
{
    // The fields stand in the order they are stored, 1 + 2 + 2 + 1 + 1 + 1 = 8 bytes. PutElement
    // and GetElement move them one by one, so padding in memory never reaches the file.
    std::uint8_t m_Method;
    std::uint16_t m_Offset;
    std::uint16_t m_Stream;
    std::uint8_t m_Type;
    std::uint8_t m_Usage;
    std::uint8_t m_UsageIndex;

    bool operator==(const SStoredElement&) const = default;
};
constexpr std::uint8_t TYPE_FLOAT2 = 1;
constexpr std::uint8_t TYPE_FLOAT4 = 3;
constexpr std::uint8_t TYPE_COLOUR = 4;
constexpr std::uint8_t TYPE_SHORT2 = 6;
constexpr std::uint8_t TYPE_UNUSED = 17;
constexpr std::uint8_t USAGE_POSITION = 0;
constexpr std::uint8_t USAGE_TEXCOORD = 5;
constexpr std::uint8_t USAGE_COLOUR = 10;
// Stream 255 with the unused type ends a vertex declaration, as in Direct3D 9.
constexpr SStoredElement END_ELEMENT = {0, 0, 255, TYPE_UNUSED, 0, 0};

// Two pairs of 16-bit values at offsets 0 and 4 make the 8 bytes of SLandVertex.
constexpr std::array<SStoredElement, 3> LAND_LAYOUT = {{
    {0, 0, 0, TYPE_SHORT2, USAGE_POSITION, 0},
    {0, 4, 0, TYPE_SHORT2, USAGE_TEXCOORD, 0},
    END_ELEMENT,
}};
// The stored count is 4, so the element behind the end marker is written too and takes its 8 bytes
// in the file.
constexpr std::array<SStoredElement, 4> COAST_LAYOUT = {{
    {0, 0, 0, TYPE_FLOAT2, USAGE_POSITION, 0},
    {0, 8, 0, TYPE_COLOUR, USAGE_COLOUR, 0},
    END_ELEMENT,
    {0, 0, 0, TYPE_FLOAT4, USAGE_POSITION, 0},
}};
// 4 + 3 * 8 for the land group, 4 + 4 * 8 for the coast group and 4 for the closing number. Change
// this together with either layout, since IsQuadFormatCorrect relies on it to bound its reads.
constexpr std::size_t FORMAT_SIZE = 68;
constexpr std::int32_t FORMAT_END = 1;

void PutElement(std::vector<std::uint8_t>& out, const SStoredElement& element)
{
    out.push_back(element.m_Method);
    MapBinary::PutUInt16(out, element.m_Offset);
    MapBinary::PutUInt16(out, element.m_Stream);
    out.push_back(element.m_Type);
    out.push_back(element.m_Usage);
    out.push_back(element.m_UsageIndex);
}

// The caller must make sure that 8 bytes can be read. The offsets 1 and 3 are those of the two
// 16-bit fields that PutElement writes behind the method byte.
SStoredElement GetElement(const std::uint8_t* bytes)
{
    return {bytes[0], MapBinary::GetUInt16(bytes + 1), MapBinary::GetUInt16(bytes + 3), bytes[5], bytes[6], bytes[7]};
}

bool Fail(std::string& reason, const char* text)
{
    reason = text;
    return false;
}
} // namespace

std::vector<std::uint8_t> BuildQuadIndex(const std::vector<SQuadIndexEntry>& entries)
{
    // Both header values are gathered before anything is written because they stand in front of
    // the pairs. Entries (5, 100) and (9, 40) give 2, 140, 100, then 5, 100, 9, 40; an empty list
    // gives three zeros.
    std::int32_t total = 0;
    std::int32_t largest = 0;
    for (const SQuadIndexEntry& entry : entries)
    {
        total += entry.m_Bytes;
        largest = std::max(largest, entry.m_Bytes);
    }
    std::vector<std::uint8_t> bytes;
    MapBinary::PutInt32(bytes, static_cast<std::int32_t>(entries.size()));
    MapBinary::PutInt32(bytes, total);
    MapBinary::PutInt32(bytes, largest);
    for (const SQuadIndexEntry& entry : entries)
    {
        MapBinary::PutInt32(bytes, entry.m_Quad);
        MapBinary::PutInt32(bytes, entry.m_Bytes);
    }
    return bytes;
}

// The index is filled while it is checked, so after a false return it may hold part of the file
// and must not be used.
bool ParseQuadIndex(const std::vector<std::uint8_t>& bytes, int quadCount, std::int64_t allQuadsLength,
                    SQuadIndex& index, std::string& reason)
{
    index = SQuadIndex{};
    if (bytes.size() < INDEX_HEADER)
        return Fail(reason, "is shorter than its header");
    const std::int32_t count = MapBinary::GetInt32(bytes.data());
    index.m_TotalBytes = MapBinary::GetInt32(bytes.data() + 4);
    index.m_LargestBytes = MapBinary::GetInt32(bytes.data() + 8);
    // This also turns away a negative quadCount, which would otherwise size the list of flags
    // below.
    if (count < 0 || count > quadCount)
        return Fail(reason, "lists more records than there are quads");
    // The exact length is what keeps every pair read in the loop inside the buffer.
    if (bytes.size() != INDEX_HEADER + static_cast<std::size_t>(count) * INDEX_PAIR)
        return Fail(reason, "is not as long as its records");
    std::vector<std::uint8_t> listed(static_cast<std::size_t>(quadCount), 0);
    // Summed in 64 bits, so that many large sizes cannot wrap around and match the header's 32-bit
    // total by accident.
    std::int64_t total = 0;
    std::int32_t largest = 0;
    for (std::int32_t k = 0; k < count; ++k)
    {
        const std::uint8_t* pair = bytes.data() + INDEX_HEADER + static_cast<std::size_t>(k) * INDEX_PAIR;
        const SQuadIndexEntry entry{MapBinary::GetInt32(pair), MapBinary::GetInt32(pair + 4)};
        if (entry.m_Quad < 0 || entry.m_Quad >= quadCount)
            return Fail(reason, "names a quad outside the map");
        if (listed[static_cast<std::size_t>(entry.m_Quad)] != 0)
            return Fail(reason, "lists a quad twice");
        listed[static_cast<std::size_t>(entry.m_Quad)] = 1;
        if (entry.m_Bytes <= 0 || entry.m_Bytes > index.m_LargestBytes)
            return Fail(reason, "holds a record size above the largest");
        total += entry.m_Bytes;
        largest = std::max(largest, entry.m_Bytes);
        index.m_Entries.push_back(entry);
    }
    // With no records this asks for a largest size of 0, and the next two checks for a total and
    // an all_quads.bin length of 0.
    if (largest != index.m_LargestBytes)
        return Fail(reason, "names a largest record that is none of its records");
    if (total != index.m_TotalBytes)
        return Fail(reason, "holds record sizes that do not add up to its total");
    if (total != allQuadsLength)
        return Fail(reason, "holds a total other than the length of all_quads.bin");
    return true;
}

std::vector<std::uint8_t> BuildQuadFormat()
{
    std::vector<std::uint8_t> bytes;
    MapBinary::PutInt32(bytes, static_cast<std::int32_t>(LAND_LAYOUT.size()));
    for (const SStoredElement& element : LAND_LAYOUT)
        PutElement(bytes, element);
    MapBinary::PutInt32(bytes, static_cast<std::int32_t>(COAST_LAYOUT.size()));
    for (const SStoredElement& element : COAST_LAYOUT)
        PutElement(bytes, element);
    MapBinary::PutInt32(bytes, FORMAT_END);
    return bytes;
}

bool IsQuadFormatCorrect(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < FORMAT_SIZE)
        return false;
    const std::uint8_t* at = bytes.data();
    // The counts are compared before the elements, as they fix where everything else lies: the
    // coast count at byte 28 and the closing number at byte 64.
    if (MapBinary::GetInt32(at) != static_cast<std::int32_t>(LAND_LAYOUT.size()))
        return false;
    at += 4;
    for (const SStoredElement& element : LAND_LAYOUT)
    {
        if (!(GetElement(at) == element))
            return false;
        at += 8;
    }
    if (MapBinary::GetInt32(at) != static_cast<std::int32_t>(COAST_LAYOUT.size()))
        return false;
    at += 4;
    // The pointer moves on past the fourth element as well, although it is not compared, so that
    // it ends on the closing number.
    for (std::size_t k = 0; k < COAST_LAYOUT.size(); ++k, at += 8)
        if (k + 1 < COAST_LAYOUT.size() && !(GetElement(at) == COAST_LAYOUT[k]))
            return false;
    return MapBinary::GetInt32(at) == FORMAT_END;
}
