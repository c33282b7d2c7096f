#pragma once
// A circular buffer of samples of eight 64-bit counters, at one time scale of
// the war-loss statistics: the sample at the offset is the one the next
// roll clears, the one before it is being filled.

#include "maths/fixed_point.h"

#include <array>
#include <cstdint>
#include <vector>

class CReader;
class CWriter;

struct SStratWarfareSample
{
    static constexpr int COLUMNS = 8;

    // Adds counter by counter, saturating in 64 bits.
    void Add(const SStratWarfareSample& other);
    void Clear() { m_Columns.fill(CFixedPoint64()); }
    bool operator==(const SStratWarfareSample&) const = default;

    std::array<CFixedPoint64, COLUMNS> m_Columns{};
};

class CStratWarfareContainer
{
public:
    // Zeroed samples of the size (at least 1), offset 0, not full.
    explicit CStratWarfareContainer(int size = 1);

    int GetMaxElements() const { return static_cast<int>(m_Samples.size()); }
    int GetOffset() const { return m_Offset; }
    bool IsFull() const { return m_Full; }
    int GetValidCount() const { return m_Full ? GetMaxElements() : m_Offset; }
    const std::vector<SStratWarfareSample>& GetSamples() const { return m_Samples; }
    SStratWarfareSample& GetCurrent() { return m_Samples[static_cast<std::size_t>(m_Offset)]; }
    const SStratWarfareSample& GetCurrent() const { return m_Samples[static_cast<std::size_t>(m_Offset)]; }
    // The sample being filled: the one before the offset; null while no
    // sample is valid.
    SStratWarfareSample* GetRecordingSample();

    // The offset one on, wrapping to 0 (and full) at the end.
    void Advance();
    // The sum of the valid samples; with includeCurrent also the current
    // sample when it is not among them.
    void SumInto(SStratWarfareSample& target, bool includeCurrent) const;
    // One counter's sum over the samples 0 to the offset, or over all of
    // them once full, saturating in 64 bits.
    std::int64_t SumColumn(int column) const;
    // One counter of every sample, newest first: exactly max elements values,
    // zeros after the valid ones (see the source for the order).
    std::vector<std::int64_t> GetColumnSeries(int column) const;
    void ClearSamples();
    // Zeroed, with the fresh offset, not full.
    void Reset(int freshOffset);

    // "max_elements", "offset", "is_full", and "data" when there is a sample.
    void Write(CWriter& writer) const;
    // The block's members as they come. A size other than the expected one or
    // an offset outside the samples leaves the container reset to the fresh
    // offset; data of another length than max elements x 8 leaves the samples
    // zeroed, size and offset kept. Nothing read ever resizes it.
    void Read(CReader& reader, int freshOffset);

private:
    std::vector<SStratWarfareSample> m_Samples;
    int m_Offset = 0;
    bool m_Full = false;
};
