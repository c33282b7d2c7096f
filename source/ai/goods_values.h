#pragma once
// A script's own record of one amount per goods: the scripts fill and read it
// as they like; nothing in the game reads it. A new record is all zero.

struct CGoodsValues
{
    float m_Money = 0.0f;
    float m_Fuel = 0.0f;
    float m_CrudeOil = 0.0f;
    float m_Metal = 0.0f;
    float m_Energy = 0.0f;
    float m_RareMaterials = 0.0f;
    float m_Supplies = 0.0f;
};
