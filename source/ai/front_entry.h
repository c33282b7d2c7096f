#pragma once
// One province of a military agent's front: where it attacks or from where
// it withdraws.

class CProvince;

struct SFrontEntry
{
    CProvince* m_Province = nullptr;
};
