#pragma once
// An undeclared war: fighting between attackers and defenders confined to a
// set of regions, without a declared war. Every attacker-defender pair holds
// it in both statuses, whatever the order in which the sides were filled; a
// province is covered when it lies in one of its regions.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <vector>

class CProvince;
class CRegion;

class CUndeclaredWar : public CPersistent
{
public:
    CUndeclaredWar();
    ~CUndeclaredWar() override;

    // attacker, defender and region members, each quoted.
    void WriteMembers(CWriter& writer) const override;
    // Tags and regions that name nothing are logged and skipped; an unknown
    // key is logged and its value skipped.
    bool ReadMember(CReader& reader, int token) override;

    // Appends the country to its side and links it with every country of the other.
    void AddAttacker(const CCountryTag& tag);
    void AddDefender(const CCountryTag& tag);
    // Takes the first entry of the country out of its side and unlinks it
    // from every country of the other, whether or not it was on the side.
    void RemoveAttacker(const CCountryTag& tag);
    void RemoveDefender(const CCountryTag& tag);
    void AddRegion(const CRegion& region);
    // Unlinks every pair: the sides are emptied one country at a time.
    void Empty();

    // One of the war's regions is among the province's regions.
    bool CoversProvince(const CProvince& province) const;

    const std::vector<CCountryTag>& GetAttackers() const { return m_Attackers; }
    const std::vector<CCountryTag>& GetDefenders() const { return m_Defenders; }
    const std::vector<const CRegion*>& GetRegions() const { return m_Regions; }
    // The regions' provinces in the order added; a province of two regions stands twice.
    const std::vector<int>& GetProvinces() const { return m_Provinces; }

private:
    // Both statuses of the pair hold the war (or none), then both countries
    // update their lists, the first first.
    void Link(const CCountryTag& first, const CCountryTag& second, CUndeclaredWar* war);

    std::vector<CCountryTag> m_Attackers;
    std::vector<CCountryTag> m_Defenders;
    std::vector<const CRegion*> m_Regions;
    std::vector<int> m_Provinces;
};

// Ends the undeclared war for good: its sides are emptied, which clears the
// link of every pair's statuses, then it leaves the game state's list and is
// deleted. Nothing for null.
void EndUndeclaredWar(CUndeclaredWar* war);
