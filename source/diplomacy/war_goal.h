#pragma once
// A war goal: what one country, the actor, wants from another, the receiver,
// in a war: a casus belli type and, as the type asks, a third country and a
// region. Goals are values, kept by the war per actor and compared member by
// member.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <string>
#include <vector>

class CCasusBelliType;
class CCountry;
class CEventScope;
class CProvince;
class CRegion;
class CWar;

class CWarGoal : public CPersistent
{
public:
    // The null type, no countries, no region.
    CWarGoal();
    CWarGoal(const CCasusBelliType& type, const CCountryTag& actor, const CCountryTag& receiver);
    // The type looked up by name; the null type when none has it.
    CWarGoal(const std::string& typeName, const CCountryTag& actor, const CCountryTag& receiver);
    // The same in the order the scripts give them.
    CWarGoal(const CCountryTag& actor, const CCountryTag& receiver, const std::string& typeName)
        : CWarGoal(typeName, actor, receiver)
    {
    }
    CWarGoal(const CWarGoal& other) = default;
    CWarGoal& operator=(const CWarGoal& other) = default;
    ~CWarGoal() override;

    // region, casus_belli, country, actor, receiver: each only when set.
    void WriteMembers(CWriter& writer) const override;
    // Names that name nothing read as the null tag, the null type and no
    // region; any other key is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Same type, actor, receiver, third country and region.
    bool operator==(const CWarGoal& other) const;
    bool operator!=(const CWarGoal& other) const { return !(*this == other); }

    // The type is defined.
    bool IsValid() const;
    // The type is defined and its validity condition holds with the receiver
    // as country under a root whose country is the actor.
    bool IsValidWithTrigger() const;
    // Whether a goal of this type, countries and region can be chosen now:
    // the type's third-country, region and province conditions, and no equal
    // goal of the actor in the pair's war. Without a region, the first map
    // region whose province passes and that no goal of the war names yet
    // counts.
    bool CheckConditions() const;
    // Whether the goal still applies: the receiver owns land, the type's
    // country and region conditions hold for the set third country and
    // region, and the war (when given) holds no equal goal of the actor.
    bool IsApplicable(const CWar* war) const;
    // The type's "on_add" effects with the actor as country.
    void ExecuteOnAdd() const;
    // The type's "<name>_setup" text with its countries and region in
    // yellow; the request to pick a country or a state while the text needs
    // one that is not set; empty for an undefined type.
    std::string GetSetupText() const;
    // Carries the goal out at peace through the installed executor
    // (war_goal_executor.h); true when the receiver must still leave the war.
    bool Execute() const;
    // What the executor runs (war_goal_peace.cpp): the peace options of the
    // type, each once, in the fixed order annex, demanded region, demanded
    // provinces, puppet; then threat, the completion effects and the
    // surrender message. False when the type makes the peace itself or the
    // receiver went into exile.
    bool CarryOut() const;
    // The localised name of the type.
    std::string GetTypeName() const;
    // The type's name when it is defined; else empty.
    std::string GetCBTypeTag() const;
    bool IsCivilWar() const;

    const CCasusBelliType& GetType() const { return *m_Type; }
    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    const CCountryTag& GetActor() const { return m_Actor; }
    const CCountryTag& GetRecipient() const { return m_Receiver; }
    const CRegion* GetRegion() const { return m_Region; }
    bool HasRegion() const { return m_Region != nullptr; }
    void SetRegion(const CRegion* region) { m_Region = region; }

private:
    // The actor's goals in the war hold one equal to this.
    bool IsHeldIn(const CWar* war) const;
    bool IsProvinceAllowed(int province) const;
    // Some region of the map with a province the type allows that the war
    // holds no goal for yet.
    bool HasFreeAllowedRegion(const CWar* war) const;
    bool AnyRegionProvinceAllowed(const CEventScope& scope) const;

    // The steps of CarryOut (war_goal_peace.cpp). AnnexReceiver answers
    // false when the receiver went into exile instead.
    bool AnnexReceiver(CCountry& actor, CCountry& receiver) const;
    void SendIntoExile(CCountry& actor, CCountry& receiver) const;
    std::vector<CProvince*> CollectDemandedRegion() const;
    std::vector<CProvince*> CollectDemandedProvinces() const;
    void ShowSurrenderMessage() const;

    void ReadType(CReader& reader);
    void ReadRegion(CReader& reader);

    const CCasusBelliType* m_Type;
    CCountryTag m_Country;
    CCountryTag m_Actor;
    CCountryTag m_Receiver;
    const CRegion* m_Region = nullptr;
};
