#pragma once
// What the outliner finds for the player's country at one refresh: the
// battles, raids and forces it may list, each once in order of discovery,
// and beside them the objects the rows say they show.

#include <cstdint>
#include <string>
#include <vector>

class CCombat;
class CCountry;
class CProvince;
class CUnit;

struct COutLinerCollection
{
    std::vector<const CCombat*> m_LandBattles;
    std::vector<const CCombat*> m_NavalBattles;
    std::vector<const CCombat*> m_AirBattles;
    // Raids flown against the player's country, and those it flies.
    std::vector<const CCombat*> m_RaidsOnUs;
    std::vector<const CCombat*> m_OurRaids;
    std::vector<const CUnit*> m_Armies;
    std::vector<const CUnit*> m_Fleets;
    std::vector<const CUnit*> m_AirUnits;

    // Filled by the rows' AddToList.
    std::vector<const CCombat*> m_ShownLandBattles;
    std::vector<const CCombat*> m_ShownNavalBattles;
    std::vector<const CCombat*> m_ShownAirBattles;
    std::vector<const CCombat*> m_ShownRaidsOnUs;
    std::vector<const CCombat*> m_ShownOurRaids;
    std::vector<const CUnit*> m_ShownArmies;
    std::vector<const CUnit*> m_ShownFleets;
    std::vector<const CUnit*> m_ShownAirUnits;
    std::vector<const CProvince*> m_ShownNavalBases;
    std::vector<const CProvince*> m_ShownAirBases;

    // The country's armies, fleets and air units: top-level units, and the
    // fleets and air units under an army, unless the military AI commands
    // a unit above them or an air group sits on its carrier. An expanded
    // unit's children follow it.
    void CollectUnits(const CCountry& country);
    // The valid battles and the raids of the country's units; with
    // battlesOnly the raids are left out.
    void CollectBattles(const CCountry& country, bool battlesOnly);
};

// Helpers the rows share.
namespace outliner
{
// The unit or any unit above it is commanded by the military AI.
bool IsUnderAIControl(const CUnit& unit);
// The province's naval base or air base has a level above 0.
bool HasBaseLevel(const CProvince& province, bool naval);
// Both sides hold countries and units, at war with each other.
bool IsBattleValid(const CCombat& battle);
// The battle of that address in the province's list of battles, or null
// once it has left it; the address is compared, never read.
CCombat* FindListedBattle(const CProvince& province, const CCombat* battle);
// Thousandths as text, a value beyond 32 bits held at the nearest end.
std::string ThousandthsText(std::int64_t raw, int decimals);
template <class T>
bool Contains(const std::vector<const T*>& list, const T* object)
{
    for (const T* listed : list)
        if (listed == object)
            return true;
    return false;
}
} // namespace outliner
