// Taking up a game, new or loaded: the state that is derived from the world
// rather than saved, built in the order the in-game shell's construction and
// entry fix, before the first hour runs.

#include "gamestate/game_state.h"

#include "country/country.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "rules/game_state_access.h"

namespace
{
void PrepareCountryForPlay(CCountry& country)
{
    country.UpdateModifiers();
    country.UpdateManpowerIncrease();
    country.RecalculateMaxManpower();
    country.RecalculateFreeManpower();
}
} // namespace

void CGameState::EnterGame()
{
    // The history is moved to the date before this, for a new game, by
    // ResetForNewGame; the provinces' latitude joins here with the climate.
    SetCurrentGameDate(m_Date);
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateSeason();

    // The countries' preparation for a new game, the battles' sides and the
    // triggered modifiers and leadership join here with their subsystems.
    BuildOwnerAreas();
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->CheckCapital();
    RebuildAreaGroups();
    // The supply source is chosen again once every group exists, as the
    // shell's entry does.
    for (CAreaGroup* group : GetAccessAreaGroupList())
        ChooseAccessGroupSupplySource(*group);
    // The modifiers read the areas and the acting capitals; the blockade
    // reads the modifiers' ports and the share reads the blockades.
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateStaticModifiers();
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdatePortBlockade();
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->UpdateBlockadedPortShare();
    // Provinces whose group chose no source search their own; the network
    // is then laid from the sources.
    SetUpSupplyNetwork();

    // The countries' preparation, in index order: the modifier after the
    // capital check, then the manpower figures that read it. None of them is
    // saved, so a loaded game rebuilds them here as a new one does.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            PrepareCountryForPlay(*country);

    m_PassHour = m_Date.GetHour();
    m_PassMonth = m_Date.GetMonthOfYear();
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateNight();
    // Weather priming, the first intelligence update and the AI's start join
    // here with their subsystems.
    SetRunningFlag(true);
}
