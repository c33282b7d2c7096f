#pragma once
// What the unit plans ask of the computer opponent: its strategy's threat,
// antagonise and defended-province lists, whom it counts as hostile or as an
// enemy, and the agents that run units with the root of their tree. The
// computer opponent installs its strategy's answers once it keeps them; until
// then every list is empty and nobody is hostile or an enemy. Agents are read
// from the units' own links.
// Plans ask from the units' parallel step, so the answers only read.

#include <vector>

class CCountry;
class CCountryTag;
class CProvince;
class CUnit;

class CMilitaryAIView
{
public:
    virtual ~CMilitaryAIView();

    // The value of the first record of the country's threat list, and of the
    // record kept for a country index; 0 when there is none.
    virtual int GetFirstThreat(const CCountry&) const { return 0; }
    virtual int GetThreat(const CCountry&, int) const { return 0; }
    // The same of the antagonise list.
    virtual int GetFirstAntagonism(const CCountry&) const { return 0; }
    virtual int GetAntagonism(const CCountry&, int) const { return 0; }
    // Whether the country's strategy counts the other as hostile, as an enemy.
    virtual bool IsHostile(const CCountry&, const CCountryTag&) const { return false; }
    virtual bool IsEnemy(const CCountry&, const CCountryTag&) const { return false; }
    // The value the strategy of the tag's country keeps for the province in
    // its defended provinces; 0 when not listed.
    virtual int GetDefendValue(const CCountryTag&, const CProvince&) const { return 0; }

    // Whether the unit itself has an AI control object, and whether that
    // object is subscribed to an event list; answered from the unit's link.
    virtual bool HasAgent(const CUnit& unit) const;
    virtual bool IsSubscribed(const CUnit& unit) const;
    // The operations area of the root of the AI tree of the unit's agent;
    // null when the unit has no military agent or the root is none.
    virtual const std::vector<CProvince*>* GetRootProvinces(const CUnit& unit) const;
};

const CMilitaryAIView& GetMilitaryAIView();
// Installs the answers (not owned; they must outlive their use); null
// installs the empty ones again.
void SetMilitaryAIView(const CMilitaryAIView* view);
