#pragma once
// A leader's way to new traits: the combat hours counted since the last
// settling, and the progress towards every trait the leader's type may
// learn, 100.000 being the whole trait.

#include "institutions/gainable_trait.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <map>
#include <string>

class CCombatant;
class CLeader;

class CTraitGainTracker : public CPersistent
{
public:
    static constexpr int WHOLE_TRAIT = 100000;
    using CProgress = std::map<CGainableTrait*, CFixedPoint, SGainableTraitOrder>;

    // Each progress above 0 under its trait's name, then duration (the hours)
    // and current (the last hour counted).
    void WriteMembers(CWriter& writer) const override;
    // A name no gainable trait has is skipped.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override {}

    // The first call takes the leader and a progress of 0 for every trait
    // its type may learn; later calls do nothing.
    void Attach(CLeader& leader);
    CLeader* GetLeader() const { return m_Leader; }
    void Reset();
    // One combat hour, counted once per hour of the day.
    void CountHour(int hourOfDay);
    // Turns the hours counted into progress towards the traits of the combat
    // kind (TOKEN_land_combat, ...); a trait reaching 100.000 is given to the
    // leader. A trait's condition is tested in a scope of the combatant (may
    // be null) and the leader.
    void Evaluate(int combat, const CCombatant* combatant);
    // One "TRAIT_GAIN_PROGRESS" line per trait under way.
    std::string GetProgressText() const;

    int GetHours() const { return m_Hours; }
    int GetLastHour() const { return m_LastHour; }
    void ResetHours();
    const CProgress& GetProgress() const { return m_Progress; }
    CFixedPoint GetProgress(const CGainableTrait& gainable) const;

private:
    bool HoldsFor(const CGainableTrait& gainable, const CCombatant* combatant) const;

    CProgress m_Progress;
    CLeader* m_Leader = nullptr;
    int m_Hours = 0;
    int m_LastHour = -1;
};
