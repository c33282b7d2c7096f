#pragma once
// The strategy's hostility tests as the answers the fronts, the theatres and
// the unit plans ask for: whom a country counts as hostile or as an enemy,
// and its strategy's threat, antagonise and defended-province values. The
// live services install them.

#include "ai/military_ai_view.h"
#include "map/owner_area.h"

class CStrategyHostility : public CFrontHostility
{
public:
    bool IsEnemy(const CCountry& country, const CCountryTag& other) const override;
};

// The strategy's half of the unit plans' questions; the agents' half is
// left to the AI objects, which may derive from this.
class CStrategyMilitaryAIView : public CMilitaryAIView
{
public:
    int GetFirstThreat(const CCountry& country) const override;
    int GetThreat(const CCountry& country, int countryIndex) const override;
    int GetFirstAntagonism(const CCountry& country) const override;
    int GetAntagonism(const CCountry& country, int countryIndex) const override;
    bool IsHostile(const CCountry& country, const CCountryTag& other) const override;
    bool IsEnemy(const CCountry& country, const CCountryTag& other) const override;
    int GetDefendValue(const CCountryTag& country, const CProvince& province) const override;
};

// Installs both as the answers of the fronts and of the unit plans, and the
// strategy's theatre rebuild as what the AI tick waits for.
void InstallStrategyHostility();
