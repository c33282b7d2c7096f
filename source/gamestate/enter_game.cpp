// Taking up a game, new or loaded: the state that is derived from the world
// rather than saved, built in the order the in-game shell's construction and
// entry fix, before the first hour runs.

#include "gamestate/game_state.h"

#include "combat/combat_manager.h"
#include "units/unit_owners.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "rules/game_state_access.h"
#include "units/owned_units.h"
#include "units/unit.h"

namespace
{
void PrepareCountryForPlay(CCountry& country)
{
    country.UpdateModifiers();
    country.RecalculateLeadership();
    country.UpdateManpowerIncrease();
    country.RecalculateMaxManpower();
    country.RecalculateFreeManpower();
    // The faction's rules, the war status (a loaded game keeps its
    // mobilisation) and the neutrality left after the highest threat.
    country.UpdateRulesFromFaction();
    country.UpdateWarStatus(true, GetCountryGameState().IsReadingSave());
    country.UpdateEffectiveNeutrality();
}
} // namespace

void CGameState::EnterGame()
{
    // The history is moved to the date before this, for a new game, by
    // ResetForNewGame; the provinces' latitude joins here with the climate.
    SetCurrentGameDate(m_Date);
    // What is built below asks for intelligence updates; a loaded game keeps
    // the requests the running game had instead.
    const std::vector<int> savedUpdates = m_ProvinceUpdates;
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateSeason();

    // The battles answer the units' questions and handle their arrivals,
    // unless other owners were installed (tests install their own).
    if (AreUnitOwnersInert())
        SetUnitOwners(&GetCombatManagerOwners());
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

    // A game from history brings every country to a playable state, in index
    // order; the order of battle was read by the new game's set-up. The
    // triggered modifiers are not saved: a loaded game finds them again.
    const bool newGame = m_NewGame;
    if (m_NewGame)
        for (CCountry* country : m_Countries)
            if (country != nullptr && country->GetTag().IsValid())
            {
                country->PrepareLawsAndResearch();
                country->PrepareForNewGame();
            }
    m_NewGame = false;
    // The rebels the scenario's history placed rise once, in province order.
    if (newGame)
        for (CProvince* province : m_Provinces)
            if (province != nullptr)
                province->SetUpInitialRebels();
    for (CCountry* country : m_Countries)
        if (country != nullptr && !country->GetTag().IsRebel() && country->Exists())
            country->UpdateTriggeredModifiers();

    // The countries' preparation, in index order: the modifier after the
    // capital check, then the manpower figures that read it. None of them is
    // saved, so a loaded game rebuilds them here as a new one does.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            PrepareCountryForPlay(*country);
    // One day's transport for every served convoy, new game or loaded.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->TransportConvoysAtStart();
    // The derived lists and the pacts' balances, weighed while the game is
    // not yet running; a saved game brings the lists and balances the running
    // game had, which the next day weighs again.
    for (CCountry* country : m_Countries)
        if (country != nullptr && !country->HasSavedLists())
            country->RefreshRelations();

    m_PassHour = m_Date.GetHour();
    m_PassMonth = m_Date.GetMonthOfYear();
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateNight();
    // A new game's weather runs some hours ahead on every machine; a loaded
    // game goes on with the weather and fronts it saved.
    if (m_LoadedGame)
        RefreshAfterLoad();
    else
        m_WeatherManager.Prime();
    // The first intelligence update and the AI's start join here with their
    // subsystems.
    SetRunningFlag(true);
    // Once more with the game running, for what changed since.
    for (CCountry* country : m_Countries)
        if (country != nullptr && !country->HasSavedLists())
            country->RefreshRelations();
    // Fleets and air units read before the countries knew their bases
    // choose them now, as a loaded game's units do when they are read.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (!unit->IsLand())
                    unit->ValidateBase();
    // The data that contradict each other are logged as the view is entered.
    CheckConsistency();
    if (m_LoadedGame)
        m_ProvinceUpdates = savedUpdates;
}

void CGameState::RefreshAfterLoad()
{
    m_WeatherManager.RefreshAfterLoad();
    // The units' access flags are not saved: they are taken again from the
    // countries' access, as the running game set them in its last pass.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (const CProvince* location = unit->GetLocation())
                    unit->SetOutsideAccess(!country->GetTag().IsRebel() && !country->CanEnterProvince(*location, false));
}
