#pragma once
// One target of a unit plan: a province with its priority, whether it is to
// be invaded from the sea, and whether it is to be held once taken. A plan
// keeps its own copies.

#include "persistence/persistent.h"

class CObjective : public CPersistent
{
public:
    CObjective() = default;
    CObjective(int province, int priority, int invasion, bool hold)
        : m_Province(province), m_Priority(priority), m_Invasion(invasion), m_Hold(hold)
    {
    }

    // "province" always; "priority" and "invasion" when above 0; "hold" when set.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    int GetProvince() const { return m_Province; }
    int GetPriority() const { return m_Priority; }
    int GetInvasion() const { return m_Invasion; }
    bool IsHold() const { return m_Hold; }

    friend bool operator==(const CObjective& a, const CObjective& b)
    {
        return a.m_Province == b.m_Province && a.m_Priority == b.m_Priority && a.m_Invasion == b.m_Invasion &&
               a.m_Hold == b.m_Hold;
    }

private:
    int m_Province = 0;
    int m_Priority = 0;
    int m_Invasion = 0;
    bool m_Hold = false;
};
