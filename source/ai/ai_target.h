#pragma once
// One entry of a military agent's target list: a province, its weight (the
// score it was ranked by, rounded to a whole number) and the four counters
// the front operations keep about it.

class CProvince;

struct SAITarget
{
    CProvince* m_Province = nullptr;
    float m_Value = 0.0F;
    float m_Weight = 0.0F;
    int m_Counters[4] = {};
};
