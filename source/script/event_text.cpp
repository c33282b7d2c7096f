// The parameters every scripted text takes from its scope.

#include "script/event_text.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/region.h"
#include "persistence/country_tag.h"
#include "script/event_scope.h"
#include "script/scope_world.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <array>
#include <cstdint>

namespace
{
// The loss figures of the last battle and the last sunk pride of the fleet:
// empty while combat records none.
struct SBattleParameter
{
    // The parameter's name as it is set on the localised text.
    const char* m_Name;
    // One of the CGameState figure constants, handed to GetLastBattleFigure.
    int m_Figure;
};
// The size is written out, so it must change with the entries: an extra entry does not compile,
// and a missing one would leave a null name for the loop in FormatEventText.
constexpr std::array<SBattleParameter, 6> BATTLE_PARAMETERS = {{
    {"LAND_LOSER_LOSSES", CGameState::LAST_LAND_LOSER_LOSSES},
    {"LAND_WINNER_LOSSES", CGameState::LAST_LAND_WINNER_LOSSES},
    {"AIR_LOSER_LOSSES", CGameState::LAST_AIR_LOSER_LOSSES},
    {"AIR_WINNER_LOSSES", CGameState::LAST_AIR_WINNER_LOSSES},
    {"NAVAL_LOSER_LOSSES", CGameState::LAST_NAVAL_LOSER_LOSSES},
    {"NAVAL_WINNER_LOSSES", CGameState::LAST_NAVAL_WINNER_LOSSES},
}};
// The calendar origin of the game's hour count.
constexpr std::int64_t EPOCH_HOURS = 43800000;

CProvince* FindTextProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id != 0 ? map->GetProvince(id) : nullptr;
}

// A tag without a country in the database still gets its parameters: the name comes from the tag,
// and the title and capital are set to empty strings.
void SetCountryParameters(CLocalisedText& text, const CCountryTag& tag)
{
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
    const std::string name = country != nullptr ? country->GetName() : tag.GetName();
    text.SetParameter("COUNTRY", name);
    text.SetParameter("COUNTRYNAME", name);
    if (country != nullptr)
    {
        // A country with a valid overlord is a vassal, which its government takes into account
        // when choosing the title.
        const bool vassal = GetScopeWorld().GetOverlord(tag).IsValid();
        text.SetParameter("MONARCHTITLE", country->GetGovernment().GetTitle(vassal));
    }
    else
        text.SetParameter("MONARCHTITLE", "");
    text.SetParameter("COUNTRY_ADJ", tag.GetAdjective());
    const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
    text.SetParameter("CAPITAL", capital != nullptr ? capital->GetName() : std::string());
}

void SetProvinceParameters(CLocalisedText& text, const CProvince& province, const CCountryTag& owner)
{
    text.SetParameter("PROVINCENAME", province.GetName());
    // A province may lie in several regions; only the first in its list is named.
    const auto* region = province.GetRegions().GetHead();
    text.SetParameter("REGIONNAME", region != nullptr ? region->GetValue()->GetName() : std::string());
    text.SetParameter("CONTINENTNAME",
                      province.GetContinent() != nullptr ? province.GetContinent()->GetName() : std::string());
    // An owner argument with index 0 falls back to the province's current owner.
    text.SetParameter("OWNERNAME", owner.GetIndex() != 0 ? owner.GetName() : province.GetOwner().GetName());
}
} // namespace

std::string FormatEventText(const std::string& key, const CEventScope& scope, const CCountryTag& owner)
{
    CLocalisedText text(key);
    const CEventScope& root = *scope.GetRoot();
    // A root that has only a province leaves THISCOUNTRY unset; the province's owner is not used
    // in its place.
    if (root.GetCountry().GetIndex() != 0)
        text.SetParameter("THISCOUNTRY", root.GetCountry().GetName());
    if (scope.GetFromCountry().GetIndex() != 0)
    {
        text.SetParameter("FROMCOUNTRY", scope.GetFromCountry().GetName());
        text.SetParameter("FROMCOUNTRY_ADJ", scope.GetFromCountry().GetAdjective());
    }
    const CProvince* province = FindTextProvince(scope.GetProvince());
    CCountryTag country = scope.GetCountry();
    if (country.GetIndex() == 0 && province != nullptr)
        country = province->GetController();
    if (country.GetIndex() != 0)
        SetCountryParameters(text, country);
    const CCurrentGameState& state = CCurrentGameState::Get();
    for (const SBattleParameter& parameter : BATTLE_PARAMETERS)
        text.SetParameter(parameter.m_Name, std::to_string(state.GetLastBattleFigure(parameter.m_Figure)));
    text.SetParameter("PRIDE_SUNK", state.GetSunkPrideName());
    text.SetParameter("PRIDE_SINKER", state.GetPrideSinkerName());
    // Years have 365 days with no leap days, and the origin is 5000 such years of 8760 hours. An
    // hour count of 60759360 leaves 16959360 hours, or 706640 days, which is year 1936 exactly;
    // one hour earlier both divisions truncate and give 1935.
    const std::int64_t days = (static_cast<std::int64_t>(state.GetDate().GetHours()) - EPOCH_HOURS) / 24;
    text.SetParameter("YEAR", static_cast<std::int32_t>(static_cast<double>(days) / 365.0));
    if (province != nullptr)
        SetProvinceParameters(text, *province, owner);
    return text.Format(GetCurrentTextFormat());
}

std::string TrimScriptText(const std::string& text)
{
    const char* const space = "\n\t\r ";
    const std::size_t first = text.find_first_not_of(space);
    // Text that is empty or all blanks ends here, so the search from the end below is sure to find
    // a character. For "\n ab \t" the first is at 2 and the last at 3, giving a length of 2.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
