// The live game state's answers to countries and units.

#include "gamestate/live_services.h"

#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "rules/scenario.h"
#include "units/unit_services.h"

namespace
{
class CLiveCountryAnswers : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->GetController(countryIndex) != CGameState::CONTROLLER_AI;
    }
    bool IsLocalPlayer(const CCountryTag& tag) const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && tag.IsValid() && tag == state->GetLocalTag();
    }
    bool IsReadingSave() const override
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        return state != nullptr && state->IsLoading();
    }
};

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
};

const CLiveCountryAnswers LIVE_COUNTRY_ANSWERS;
const CLiveUnitServices LIVE_UNIT_SERVICES;
} // namespace

void InstallLiveServices()
{
    SetCountryGameState(&LIVE_COUNTRY_ANSWERS);
    SetUnitServices(&LIVE_UNIT_SERVICES);
}
