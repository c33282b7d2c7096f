#pragma once
// The fleets that carry armies: a transport shuttles the armies it has
// aboard from its home port to a friendly port and unloads them there; an
// invasion sails them to the sea beside an enemy coast and lands them,
// spreading the landing over undefended coasts next to a strongly held
// target. Boarding and leaving are the units' own; a landing meets the enemy
// through the units' arrival in the province.

#include "orders/naval_order.h"

#include <vector>

class CNavalTransportOrder final : public CNavalOrder
{
public:
    CNavalTransportOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    bool IsValid() const override;
    void Start() override {}
    bool Execute() override;
    int GetType() const override;
};

class CNavalInvasionOrder final : public CNavalOrder
{
public:
    CNavalInvasionOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    // "transport" (the landing sea province) after the naval keys, only when
    // one was chosen.
    void WriteMembers(CWriter& writer) const override;
    // "transport" must name a sea province of the map, or the block is
    // refused; "message" is read and ignored.
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // Chooses the landing sea province.
    void Start() override;
    bool Execute() override;
    int GetType() const override;

    // Null until one is chosen, and when the target has no sea beside it
    // that the fleet may enter.
    CProvince* GetLandingProvince() const { return m_Landing; }
    // Of the target's sea neighbours in play that the fleet may move to,
    // the one nearest the target by sea; the first on ties; null for none.
    CProvince* ChooseLandingProvince() const;
    // The target's neighbours on the enemy's ground beside the landing sea
    // that no hostile regiments hold, in the target's record order.
    std::vector<CProvince*> FindSecondaryLandings() const;

private:
    // The fleet at the landing sea with armies aboard: lands them, or waits
    // for the battle; false when the invasion is over.
    bool Land();
    // The landing is over or stuck: waits while the battle in the target goes
    // on, else goes home.
    bool AfterLanding();

    CProvince* m_Landing = nullptr;
};
