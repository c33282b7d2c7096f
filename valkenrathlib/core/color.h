#pragma once
// CColor: a colour of four float channels between 0 and 1 (red, green, blue,
// alpha). Data files give the channels as 0 to 255 integers.

class CColor
{
public:
    constexpr CColor() = default;
    constexpr CColor(float r, float g, float b, float a = 1.0f) : m_R(r), m_G(g), m_B(b), m_A(a) {}

    constexpr bool operator==(const CColor& other) const = default;

    float m_R = 1.0f;
    float m_G = 1.0f;
    float m_B = 1.0f;
    float m_A = 1.0f;
};
