// Packing colours into ARGB words.

#include "core/color.h"

#include <algorithm>
#include <cmath>

namespace
{
// The channel times 255 truncated toward zero, through a signed 64-bit
// integer (a float out of an integer's range converts to nothing defined);
// values beyond any integer and NaN give 0.
std::int64_t ColorChannelProduct(float channel)
{
    const double product = static_cast<double>(channel) * 255.0;
    if (!std::isfinite(product) || std::fabs(product) > 9.0e18)
        return 0;
    return static_cast<std::int64_t>(product);
}

// Channels from data may lie outside 0 to 1: they are clamped first, so that
// 1.2 is full and -0.1 none rather than a wrapped byte; NaN gives 0.
std::uint32_t ColorByte(float channel)
{
    if (!(channel > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(ColorChannelProduct(channel > 1.0f ? 1.0f : channel));
}
} // namespace

std::uint32_t CColor::ToARGB() const
{
    return ColorByte(m_A) << 24 | ColorByte(m_R) << 16 | ColorByte(m_G) << 8 | ColorByte(m_B);
}

std::uint32_t CColor::ToARGBUnmasked() const
{
    const std::uint64_t sum = static_cast<std::uint64_t>(ColorChannelProduct(m_A)) * 0x1000000u +
                              static_cast<std::uint64_t>(ColorChannelProduct(m_R)) * 0x10000u +
                              static_cast<std::uint64_t>(ColorChannelProduct(m_G)) * 0x100u +
                              static_cast<std::uint64_t>(ColorChannelProduct(m_B));
    return static_cast<std::uint32_t>(sum);
}

void CColor::FromARGB(std::uint32_t argb)
{
    m_R = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    m_G = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    m_B = static_cast<float>(argb & 0xFF) / 255.0f;
    m_A = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

CColor CColor::Scaled(const CColor& source, float factor)
{
    return CColor(std::min(source.m_R * factor, 1.0f), std::min(source.m_G * factor, 1.0f),
                  std::min(source.m_B * factor, 1.0f), source.m_A);
}
