#pragma once
// One request of the AI object's production queue: a unit type, its priority
// and its sequence number. The queue is a CList of these values, highest
// priority first.

class CSubUnitDefinition;

class CSubUnitConstructionEntry
{
public:
    // An entry always names a unit type.
    CSubUnitConstructionEntry(const CSubUnitDefinition& unit, int priority, int sequence)
        : m_Unit(&unit), m_Priority(priority), m_Sequence(sequence)
    {
    }

    const CSubUnitDefinition* GetUnit() const { return m_Unit; }
    int GetPriority() const { return m_Priority; }
    int GetSequence() const { return m_Sequence; }

    // The same request: the unit type and the priority agree; the sequence
    // number is not compared.
    bool IsSameRequest(const CSubUnitConstructionEntry& other) const
    {
        return m_Unit == other.m_Unit && m_Priority == other.m_Priority;
    }

private:
    const CSubUnitDefinition* m_Unit;
    int m_Priority;
    int m_Sequence;
};
