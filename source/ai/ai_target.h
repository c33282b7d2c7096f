#pragma once
// One entry of a military agent's target list: a province and its score.

class CProvince;

struct SAITarget
{
    CProvince* m_Province = nullptr;
    float m_Score = 0.0F;
};
