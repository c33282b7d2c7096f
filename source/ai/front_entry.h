#pragma once
// One province of a military agent's front: where it attacks or from where
// it withdraws, with its weight and the counters the front operations fill.

class CProvince;

struct SFrontEntry
{
    CProvince* m_Province = nullptr;
    // Kept for the front operations; the derivations leave it at 0.
    float m_Value = 0.0F;
    float m_Weight = 0.0F;
    int m_Allotted = 0;
    int m_Assigned = 0;
    int m_Present = 0;
    int m_Needed = 0;
};
