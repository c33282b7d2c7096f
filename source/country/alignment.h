#pragma once
// A country's point on the plane on which every ideology group has a corner:
// where it stands between the factions, and the pull of each group at the
// last drift. Only the point is saved.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <vector>

class CAlignment : public CPersistent
{
public:
    // At (0, 0), one zero pull per ideology group.
    CAlignment();
    ~CAlignment() override;

    // position = { x y }.
    void WriteMembers(CWriter& writer) const override;
    // `position`; any other key is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Back to (0, 0), the pulls resized to the current ideology groups and zeroed.
    void Reset();

    CFixedPoint GetX() const { return m_X; }
    CFixedPoint GetY() const { return m_Y; }
    void SetPosition(CFixedPoint x, CFixedPoint y);
    // The pull of the group of that index at the last drift; 0 outside the groups.
    CFixedPoint GetLastDrift(int group) const;
    int GetLastPullCount() const { return static_cast<int>(m_LastPull.size()); }

private:
    CFixedPoint m_X;
    CFixedPoint m_Y;
    std::vector<CFixedPoint> m_LastPull;
};
