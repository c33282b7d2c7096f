#pragma once
// The small files of the quad caches: quad_index.bin, which lists the quad
// records of all_quads.bin, and quad_format.bin, which tells the vertex
// layouts the land and coast vertices of the records were written for.

#include <cstdint>
#include <string>
#include <vector>

struct SQuadIndexEntry
{
    std::int32_t m_Quad = 0;
    std::int32_t m_Bytes = 0;

    bool operator==(const SQuadIndexEntry&) const = default;
};

struct SQuadIndex
{
    std::int32_t m_TotalBytes = 0;
    std::int32_t m_LargestBytes = 0;
    std::vector<SQuadIndexEntry> m_Entries;
};

// N, the total, the largest record and the N pairs.
std::vector<std::uint8_t> BuildQuadIndex(const std::vector<SQuadIndexEntry>& entries);
// Takes quad_index.bin apart and checks it against the quad grid and the
// length of all_quads.bin: the length is that of N pairs, N at most the
// quad count, every quad in the grid and listed once, every size above 0
// and at most the largest, the largest one of them, and the sizes adding up
// to the total and the total to the length of all_quads.bin. False with the
// reason otherwise.
bool ParseQuadIndex(const std::vector<std::uint8_t>& bytes, int quadCount, std::int64_t allQuadsLength,
                    SQuadIndex& index, std::string& reason);

// The 68 bytes of quad_format.bin for this build's land and coast layouts.
std::vector<std::uint8_t> BuildQuadFormat();
// Whether a quad_format.bin holds the counts and layouts of this build (the
// fourth element of the second group is not compared).
bool IsQuadFormatCorrect(const std::vector<std::uint8_t>& bytes);
