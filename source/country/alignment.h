#pragma once
// A country's point on the plane on which every ideology group has a corner:
// where it stands between the factions, and the pull of each group at the
// last drift. The corners span a triangle that the point never leaves; a
// country outside every faction drifts inside it, a member sits on its
// leader's point. The point and the date of the next drift step are saved.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <cstdint>
#include <vector>

class CCountry;
class CFaction;
class CIdeologyGroup;

// A movement on the alignment plane, in thousandths.
struct SDrift
{
    CFixedPoint m_X;
    CFixedPoint m_Y;
};

class CAlignment : public CPersistent
{
public:
    // At (0, 0), one zero pull per ideology group, the triangle computed.
    CAlignment();
    ~CAlignment() override;

    // position = { x y }, and date = the next step's date unless null.
    void WriteMembers(CWriter& writer) const override;
    // `position` and `date`; any other key is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Back to (0, 0), the pulls resized to the current ideology groups and zeroed.
    void Reset();

    CFixedPoint GetX() const { return m_X; }
    CFixedPoint GetY() const { return m_Y; }
    // Sets the point as given; ClampPosition brings it back into the triangle.
    void SetPosition(CFixedPoint x, CFixedPoint y);
    // The pull of the group of that index at the last drift; 0 outside the groups.
    CFixedPoint GetLastDrift(int group) const;
    int GetLastPullCount() const { return static_cast<int>(m_LastPull.size()); }
    // The country's day takes the drift step once the date has passed; the
    // null date before the first step.
    const COrvDate& GetNextStepDate() const { return m_NextStepDate; }
    void SetNextStepDate(const COrvDate& date) { m_NextStepDate = date; }

    // The drift step of the country that holds this alignment: a faction
    // member takes its leader's point (the leader stays), any other country
    // moves by its drift, clamped into the triangle. Reads other countries:
    // serial only.
    void Update(const CCountry& country);
    // The sum of every group's pull along the way to its corner; refreshes
    // the last pulls.
    SDrift ComputeDrift(const CCountry& country);
    // The seven pull terms of a group; each is 0 for a faction member.
    CFixedPoint GetRelationPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetIdeologyPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetProximityPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetRevanchismPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetThreatPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetRepulsionPull(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetInfluencePull(const CIdeologyGroup& group, const CCountry& country) const;
    // The part of the drift that keeps the point inside the triangle; each
    // axis is tested with the unclamped drift, then the slanted edges stop x.
    SDrift ClampDrift(SDrift drift);
    // Moves the point into the triangle.
    void ClampPosition();

    // dx² / 1000 + dy² / 1000 towards the group's corner: a squared distance.
    CFixedPoint GetDistanceFrom(const CIdeologyGroup& group) const;
    // Strictly within FACTION_JOIN_DIST of the faction's corner.
    bool IsCloseTo(const CFaction& faction) const;
    // Strictly within FACTION_STRAT_BONUS_DIST of the faction's corner.
    bool CanGiveStrategicBonus(const CFaction& faction) const;
    // The squared distance over FACTION_THREAT_DIST squared; -0.001 when that is 0.
    CFixedPoint GetThreatDistanceFactor(const CIdeologyGroup& group) const;
    // The plain distance, in whole units, in single precision.
    float GetDistance(const CIdeologyGroup& group) const;

    // The triangle as last computed (width and height 0: not yet).
    CFixedPoint GetBoxLeft() const { return m_BoxLeft; }
    CFixedPoint GetBoxTop() const { return m_BoxTop; }
    CFixedPoint GetBoxWidth() const { return m_BoxWidth; }
    CFixedPoint GetBoxHeight() const { return m_BoxHeight; }
    CFixedPoint GetCentreX() const { return m_CentreX; }
    CFixedPoint GetCentreY() const { return m_CentreY; }

private:
    // Computes the triangle when it is not yet computed.
    void UpdateTriangle();
    void ComputeCentre();
    // The x range the slanted edges allow at the height y.
    CFixedPoint GetLowX(CFixedPoint y) const;
    CFixedPoint GetHighX(CFixedPoint y) const;
    std::int64_t GetSquaredDistance(CFixedPoint x, CFixedPoint y) const;
    // Strictly closer to the faction's corner than the distance.
    bool IsWithin(const CFaction& faction, CFixedPoint distance) const;

    CFixedPoint m_X;
    CFixedPoint m_Y;
    CFixedPoint m_CentreX;
    CFixedPoint m_CentreY;
    std::vector<CFixedPoint> m_LastPull;
    COrvDate m_NextStepDate;
    CFixedPoint m_BoxLeft;
    CFixedPoint m_BoxTop;
    CFixedPoint m_BoxWidth;
    CFixedPoint m_BoxHeight;
    CFixedPoint m_RightSlope;
    CFixedPoint m_LeftSlope;
    CFixedPoint m_RightIntercept;
    CFixedPoint m_LeftIntercept;
};
