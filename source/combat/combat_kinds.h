#pragma once
// The battle kinds: land (1), naval (2) and air (3).

#include "combat/combat.h"

#include <memory>

class CLandCombat : public CCombat
{
public:
    void CreateCombatants() override;
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_LAND; }
    // Deploys each side not yet deployed, the attacker first, then starts.
    void Begin() override;

protected:
    // A loaded land battle deploys the sides not yet deployed and rebuilds
    // its tactic sums.
    void OnRelinked() override;
};

class CNavalCombat : public CCombat
{
public:
    void CreateCombatants() override;
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_NAVAL; }
    bool AllowsRout() const override { return GetDuration() > 3; }
    // Draws the sides' positioning bonuses, the attacker's first, and
    // positions both sides before the start.
    void Begin() override;
    void Finish() override;
    // The round, then from the third hour on the chance that the fleets
    // disengage: over without a winner once a unit has disengaged long enough.
    bool Update() override;
    // The chance per mille that the fleets disengage this hour, by day or at night.
    int GetDisengageThreshold(bool night) const;
};

class CAirCombat : public CCombat
{
public:
    void CreateCombatants() override;
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_AIR; }
    void Finish() override;
    // Over after its fourth round even without a beaten side.
    bool Update() override;
};

// A new battle of the kind (land, naval, air or one of the three bombings)
// with its two sides made; null for another kind.
std::unique_ptr<CCombat> CreateCombat(int kind);
