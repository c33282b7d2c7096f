// The live game state's answers to countries, units and scope switches.

#include "gamestate/live_services.h"

#include "ai/ai_hostility.h"
#include "combat/combat.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "map/province.h"
#include "net/session.h"
#include "rules/scenario.h"
#include "script/scope_world.h"
#include "units/unit.h"
#include "units/unit_services.h"

namespace
{
// Holds no data: each answer peeks at the game state afresh, so one const object serves before,
// during and after a game. Without a state every answer is false.
class CLiveCountryAnswers : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Any controller other than CONTROLLER_AI counts as human. IsComputerControlled below is
        // the exact opposite, also without a state: false here, true there.
        return state != nullptr && state->GetController(countryIndex) != CGameState::CONTROLLER_AI;
    }
    bool IsLocalPlayer(const CCountryTag& tag) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // The validity test keeps an invalid tag from matching an equally invalid local tag. While
        // the shared game is being written no country counts as local, so that answer cannot
        // differ by who plays on this machine.
        return state != nullptr && tag.IsValid() && tag == state->GetLocalTag() && !state->IsWritingSharedGame();
    }
    bool IsReadingSave() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsLoading();
    }
    bool IsGameRunning() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsGameRunning();
    }
    bool IsPresent(int countryIndex) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // The index counts as present only while the state has a country object for it.
        return state != nullptr && state->GetCountry(countryIndex) != nullptr;
    }
};

// Two sorts of answer: those read straight from the country or province passed in, which need no
// game state, and those that peek at the state and fall back to a default without one.
class CLiveUnitServices : public CUnitServices
{
public:
    bool IsGameRunning() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsGameRunning();
    }
    bool IsOfficerRatioApplied(const CCountry& country) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        const CScenario* scenario = state != nullptr ? state->GetScenario() : nullptr;
        // Without a state or a scenario the ratio applies to every country; with one, only to the
        // countries the scenario lists. A scenario listing two countries thus gives true for those
        // two and false for the rest.
        return scenario == nullptr || scenario->GetCountries().Contains(country.GetTag());
    }
    bool IsMobilised(const CCountry& country) const override { return country.IsMobilized(); }
    bool IsAtWar(const CCountry& country) const override { return country.IsAtWar(); }
    bool IsAtWarWith(const CCountry& country, const CCountryTag& other) const override
    {
        return country.IsAtWarWith(other, nullptr);
    }
    CCountryTag GetLocalPlayer() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // An invalid local tag and a missing state both come back as a default-built tag, so
        // callers have one case to handle.
        return state != nullptr && state->GetLocalTag().IsValid() ? state->GetLocalTag() : CCountryTag();
    }
    CFixedPoint GetOfficerRatio(const CCountry& country) const override { return country.GetOfficerRatio(); }
    CFixedPoint GetManpower(const CCountry& country) const override { return country.GetManpower(); }
    void AddUsedUnitName(CCountry& country, const std::string& name) const override
    {
        country.AddUsedUnitName(name);
    }
    void RemoveUsedUnitName(CCountry& country, const std::string& name) const override
    {
        country.RemoveUsedUnitName(name);
    }
    CFixedPoint GetPrecipitation(const CProvince& province) const override
    {
        return province.GetWeather().GetPrecipitation();
    }
    COrvDate GetDate() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Callers get a date even before a game state exists.
        return state != nullptr ? state->GetDate() : DEFAULT_DATE;
    }
    bool IsArcade() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->GetGamePlaySettings().IsArcade();
    }
    bool KeepsTime() const override
    {
        const CSession* session = GetGameSession();
        // Asks the session, not the game state: a machine without a session, or without authority
        // in it, does not keep time.
        return session != nullptr && session->HasAuthority();
    }
    bool IsComputerControlled(const CCountry& country) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // A missing state means computer controlled, which keeps this the opposite of IsHuman.
        return state == nullptr || state->GetController(country.GetTag().GetIndex()) == CGameState::CONTROLLER_AI;
    }
    void QueueForRemoval(const CUnit& unit) const override
    {
        // The const of these methods covers only this object; the request does change the game
        // state. Without a state it is dropped silently.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->QueueUnitForRemoval(unit);
    }
    bool IsQueuedForRemoval(const CUnit& unit) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsUnitQueuedForRemoval(unit);
    }
    void QueueProvinceUpdate(const CProvince& province) const override
    {
        // The queue takes the province's number, the same form the province view below passes on
        // directly.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->QueueProvinceUpdate(province.GetProvinceID());
    }
};

// What a province asks of the game: the fog of war and the local player.
class CLiveProvinceView : public CProvinceGameView
{
public:
    bool IsFogOfWar() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Fog is on when there is no state, unlike the yes-or-no answers around it, which fall
        // back to false.
        return state == nullptr || state->IsFogOfWar();
    }
    int GetLocalCountryIndex() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // 0 is the answer without a state. The local tag is not checked for validity here, as
        // GetLocalPlayer does.
        return state != nullptr ? state->GetLocalTag().GetIndex() : 0;
    }
    bool IsGameRunning() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsGameRunning();
    }
    void QueueProvinceUpdate(int province) const override
    {
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->QueueProvinceUpdate(province);
    }
    void SetSupplyChanged() const override
    {
        // Only raises the flag, so repeated calls before the supply is worked out again cost
        // nothing more.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->SetSupplyDirty(true);
    }
    void RefreshRelationsAndLists(CCountry& country) const override
    {
        country.UpdateRelationsAndLists();
    }
    int GetBattleKind(const CCombat& battle) const override { return battle.GetKind(); }
    void ShowBattle(CCombat& battle) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Nothing is shown when either the state or its in-game view is missing; both cases leave
        // the pointer null.
        if (CPlayerScreen* view = state != nullptr ? state->GetInGameIdler() : nullptr)
            view->ShowBattle(battle);
    }
};

// What scope switches read of the countries and their units.
class CLiveScopeWorld : public CScopeWorld
{
    // The visitor steers the walk: its first true ends it and becomes the result. If it accepts
    // the second of three provinces, the third is never visited. An empty list gives false.
    static bool VisitProvinces(const CList<CProvince*>& provinces, const CProvinceVisit& visit)
    {
        for (const CProvince* province : provinces)
        {
            if (visit(province->GetProvinceID()))
                return true;
        }
        return false;
    }

public:
    int GetCapital(const CCountryTag& country) const override
    {
        const CCountry* found = country.GetCountry();
        // Gives the acting capital, and 0 when the tag leads to no country.
        return found != nullptr ? found->GetActingCapital() : 0;
    }
    CCountryTag GetOverlord(const CCountryTag& country) const override
    {
        const CCountry* found = country.GetCountry();
        return found != nullptr ? found->GetOverlord() : CCountryTag();
    }
    bool ForEachAlly(const CCountryTag& country, const CCountryVisit& visit) const override
    {
        // In the order of the ally list the pass before the daily update
        // rebuilt, which every machine holds alike.
        const CCountry* found = country.GetCountry();
        if (found == nullptr)
            return false;
        // The same contract as VisitProvinces: true from the visitor stops the walk, false means
        // no ally was accepted.
        for (const CCountryTag& ally : found->GetAllies())
        {
            if (visit(ally))
                return true;
        }
        return false;
    }
    bool ForEachNeighbour(const CCountryTag& country, const CCountryVisit& visit) const override
    {
        const CCountry* found = country.GetCountry();
        const CCountryLookup* countries = CCountryTag::GetCountryLookup();
        if (found == nullptr || countries == nullptr)
            return false;
        // In index order, as every machine holds the countries.
        for (int index = 1; index < found->GetPerCountryTableSize(); ++index)
        {
            // The lookup is made only for neighbours, and an index without a country object is
            // passed over. With a table size of 4 and neighbours 1 and 3, the visitor sees 1, then
            // 3; index 0 is never asked about.
            const CCountry* other = found->IsNeighbour(index) ? countries->GetCountryByIndex(index) : nullptr;
            if (other != nullptr && visit(other->GetTag()))
                return true;
        }
        return false;
    }
    bool ForEachOwnedProvince(const CCountryTag& country, const CProvinceVisit& visit) const override
    {
        const CCountry* found = country.GetCountry();
        // False covers three cases alike: no such country, no owned provinces, and none that the
        // visitor accepted.
        return found != nullptr && VisitProvinces(found->GetOwnedProvinces(), visit);
    }
    bool ForEachControlledProvince(const CCountryTag& country, const CProvinceVisit& visit) const override
    {
        const CCountry* found = country.GetCountry();
        // Walks the provinces the country controls, which is a separate list from those it owns.
        return found != nullptr && VisitProvinces(found->GetControlledProvinces(), visit);
    }
    int GetCountryCount() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr ? state->GetCountryCount() : 0;
    }
    CCountryTag GetCountryAt(int position) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        const CCountry* country = state != nullptr ? state->GetCountry(position) : nullptr;
        // A position may hold no country, so callers walking up to GetCountryCount must be ready
        // for a default-built tag.
        return country != nullptr ? country->GetTag() : CCountryTag();
    }
    bool HoldsSubUnit(const CUnit& unit) const override { return unit.GetSubUnitCount() > 0; }
};

// These four live as long as the program, so the pointers handed out below stay good between
// games.
const CLiveCountryAnswers LIVE_COUNTRY_ANSWERS;
const CLiveUnitServices LIVE_UNIT_SERVICES;
const CLiveScopeWorld LIVE_SCOPE_WORLD;
const CLiveProvinceView LIVE_PROVINCE_VIEW;
} // namespace

// The same object InstallLiveServices registers, usable whether or not that has run.
const CScopeWorld& GetLiveScopeWorld()
{
    return LIVE_SCOPE_WORLD;
}

// Needs no game state yet, since the objects look for one only when asked. Calling it again sets
// the same four pointers.
void InstallLiveServices()
{
    SetCountryGameState(&LIVE_COUNTRY_ANSWERS);
    SetUnitServices(&LIVE_UNIT_SERVICES);
    SetScopeWorld(&LIVE_SCOPE_WORLD);
    SetProvinceGameView(&LIVE_PROVINCE_VIEW);
    InstallStrategyHostility();
}
