#pragma once
// Targets that several effect leaves share: a province of the map by id,
// never province 0 or one beyond the game provinces, and the target country
// of the war and spy effects (the "target" key of their blocks).

#include "persistence/country_tag.h"

class CCountry;
class CEventScope;
class CProvince;
class CToken;

// The game province of the id; null for 0, a negative id or one beyond the
// map's game provinces, and while no map is loaded.
CProvince* FindEffectProvince(int id);
// The country of the tag; null for the null tag and a tag of no country.
CCountry* FindEffectCountry(const CCountryTag& tag);
// Units an effect gave the country join their headquarters at once when it
// is the local player's country in a scenario: the country's own AI object
// on this machine attaches them, and its commands reach every machine.
void AttachLocalPlayerUnits(const CCountryTag& country);

// The "target" member of the war and spy effects: "this", "from" or a tag
// (the null tag when the country database holds none).
class CWarTarget
{
public:
    void Read(const CToken& token);

    // The country the effect acts upon in the scope: for "this" the root's
    // country (the owner of the root's province when the root has none), for
    // "from" the scope's own from country, without a tag read the controller
    // of the scope's province, else the tag read.
    CCountryTag GetTarget(const CEventScope& scope) const;

    bool IsThis() const { return m_This; }
    bool IsFrom() const { return m_From; }
    const CCountryTag& GetTag() const { return m_Tag; }

private:
    CCountryTag m_Tag;
    bool m_This = false;
    bool m_From = false;
};
