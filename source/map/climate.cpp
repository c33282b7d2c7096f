// Province climate values and base temperatures.

#include "map/climate.h"

#include "vfs/bitmap.h"

#include <cstdint>
#include <limits>

// Reads one climate byte per province from the climate image and turns it into a base temperature.
// SampleClimateValues asks GetClimateValueAt for each unit position in turn, so the result keeps
// the order of the positions. CMap::AssignClimate passes the values, fresh or cached, to
// ComputeClimateBase together with the terrain's temperature.
int GetClimateValueAt(const CBitmap& climateImage, int x, int y)
{
    if (x < 0 || y < 0 || x >= climateImage.GetWidth() || y >= climateImage.GetHeight())
        return NEUTRAL_CLIMATE_VALUE;
    const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(climateImage.GetRowBytes()) +
                               static_cast<std::size_t>(x) * static_cast<std::size_t>(climateImage.GetBytesPerPixel());
    // The offset is tested against the byte count too: a pixel buffer shorter than its dimensions
    // imply gives the neutral value instead of a read past its end.
    return offset < climateImage.GetPixelSize() ? climateImage.GetPixels()[offset] : NEUTRAL_CLIMATE_VALUE;
}

std::vector<std::int32_t> SampleClimateValues(const CBitmap& climateImage,
                                              const std::vector<CPoint<int>>& unitPositions)
{
    std::vector<std::int32_t> values;
    values.reserve(unitPositions.size());
    for (const CPoint<int>& position : unitPositions)
        values.push_back(GetClimateValueAt(climateImage, position.m_X, position.m_Y));
    return values;
}

CFixedPoint ComputeClimateBase(CFixedPoint temperature, std::int32_t climateValue)
{
    // (value x 1000 - 100,000) x 150 / 1000; C++ division truncates toward zero.
    const std::int64_t offset = (static_cast<std::int64_t>(climateValue) * 1000 - 100000) * 150 / 1000;
    // A value of 120 gives an offset of 3000 raw, 99 gives -150. The sum stays in 64 bits so that
    // the tests below see the true result before it is narrowed.
    const std::int64_t raw = static_cast<std::int64_t>(temperature.GetRaw()) + offset;
    if (raw > std::numeric_limits<std::int32_t>::max())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max());
    if (raw < std::numeric_limits<std::int32_t>::min())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::min());
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(raw));
}
