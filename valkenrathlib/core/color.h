#pragma once
// CColor: a colour of four float channels between 0 and 1 (red, green, blue,
// alpha) with a mark for opaque colours, convertible to and from the packed
// ARGB word the graphics device takes. Data files give the channels as 0 to 1
// or 0 to 255 numbers (graphics/color_io.h reads and writes the block).

#include <cstdint>

class CColor
{
public:
    constexpr CColor() = default;
    constexpr CColor(float r, float g, float b, float a = 1.0f)
        : m_R(r), m_G(g), m_B(b), m_A(a), m_Opaque(ComputeOpaque(r, g, b, a))
    {
    }

    // The channels; the opaque mark follows from them where it is kept up to date.
    constexpr bool operator==(const CColor& other) const
    {
        return m_R == other.m_R && m_G == other.m_G && m_B == other.m_B && m_A == other.m_A;
    }

    // All four channels above 0.999.
    static constexpr bool ComputeOpaque(float r, float g, float b, float a)
    {
        return r > 0.999f && g > 0.999f && b > 0.999f && a > 0.999f;
    }
    void UpdateOpaque() { m_Opaque = ComputeOpaque(m_R, m_G, m_B, m_A); }
    bool IsOpaque() const { return m_Opaque; }

    // Alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7; each
    // byte the channel clamped to 0 to 1 times 255, truncated toward zero.
    std::uint32_t ToARGB() const;
    // The four products added at their places without masking (the in-game
    // shell's packing); the same word for channels from 0 to 1.
    std::uint32_t ToARGBUnmasked() const;
    // The channels from a packed word; the opaque mark stays as it was.
    void FromARGB(std::uint32_t argb);
    // Red, green and blue times the factor, each at most 1.0; alpha as it is.
    static CColor Scaled(const CColor& source, float factor);

    float m_R = 1.0f;
    float m_G = 1.0f;
    float m_B = 1.0f;
    float m_A = 1.0f;
    bool m_Opaque = true;
};
