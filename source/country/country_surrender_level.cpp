// How close a country is to surrender, the texts that explain it, and the
// occupied provinces it gives up when it makes peace with an enemy.

#include "country/country.h"

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr std::int64_t SURRENDER_FULL = 1000;

bool SurrenderListHolds(const std::vector<CCountryTag>& side, const CCountryTag& tag)
{
    return std::find(side.begin(), side.end(), tag) != side.end();
}

bool IsLocalPlayersCountry(const CCountry& country)
{
    const CCountryTag& player = CCurrentGameState::Get().GetLocalTag();
    return player.IsValid() && player.GetIndex() == country.GetTag().GetIndex();
}
} // namespace

CFixedPoint CCountry::GetOccupiedCoreShare() const
{
    const std::int64_t owned = m_Lists.m_OwnedCorePoints.GetRaw();
    if (owned <= 0)
        return CFixedPoint();
    const std::int64_t held = std::int64_t{m_Lists.m_ControlledCorePoints.GetRaw()} * 1000 / owned;
    if (held > SURRENDER_FULL)
        return CFixedPoint();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(SURRENDER_FULL - std::max<std::int64_t>(held, 0)));
}

CFixedPoint CCountry::GetSurrenderLevel() const
{
    if (IsGovernmentInExile())
        return CFixedPoint();
    if (GetNumberOfControlledProvinces() == 0)
        return CFixedPoint::FromRaw(SURRENDER_FULL);
    const std::int64_t unity = std::int64_t{m_NationalUnity.GetRaw()} * 1000 / 100000;
    const std::int64_t occupied = GetOccupiedCoreShare().GetRaw();
    std::int64_t level = occupied;
    if (unity == 0)
        level = SURRENDER_FULL;
    else if (unity > 0)
        level = occupied * 1000 / unity;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 0, SURRENDER_FULL)));
}

std::string CCountry::GetSurrenderDetailsText() const
{
    const bool ours = IsLocalPlayersCountry(*this);
    if (IsGovernmentInExile())
        return ours ? GetLocalisedText("WE_ARE_GOV_EXILE") : GetName() + " " + GetLocalisedText("IS_IN_EXILE");
    const std::int64_t occupation = std::int64_t{GetOccupiedCoreShare().GetRaw()} * 100;
    return LocalizeWithTwoParams(ours ? "SURRENDER_DETAILS" : "SURRENDER_DETAILS_THEY", "OCCUPATION",
                                 ThousandthsToString(static_cast<std::int32_t>(occupation), 1), "UNITY",
                                 ThousandthsToString(m_NationalUnity.GetRaw(), 1));
}

std::string CCountry::GetSurrenderTitleText() const
{
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", GetSurrenderLevel().GetRaw() / 1000.0 * 100.0);
    return GetLocalisedTextWithParameter("VAL", "SURRENDER_TITLE", value);
}

// Each occupied province is listed once: one the enemy holds goes to the
// enemy when the enemy or a country of its side has a core on it; one
// another country of the enemy's side holds goes to the first core country
// of that side.
std::vector<CProvince*> CCountry::GetProvincesLostAtPeace(const CCountryTag& enemy) const
{
    std::vector<CProvince*> lost;
    const CDiplomacyStatus* status = GetRelation(enemy.GetIndex());
    const CWar* war = status != nullptr ? status->GetWar() : nullptr;
    if (war == nullptr)
        return lost;
    const bool weDefend = SurrenderListHolds(war->GetDefenders(), m_Tag);
    const std::vector<CCountryTag>& otherSide = weDefend ? war->GetAttackers() : war->GetDefenders();
    for (CProvince* province : m_OwnedProvinces)
    {
        const CCountryTag& controller = province->GetController();
        if (controller == province->GetOwner())
            continue;
        std::vector<CCountryTag> claimants;
        bool listed = false;
        for (const CCountryTag& core : province->GetCores())
        {
            if (core == m_Tag || (core != enemy && !SurrenderListHolds(otherSide, core)))
                continue;
            if (controller == enemy)
            {
                // No claimant is ever found while the enemy holds it.
                province->SetNewOwner(enemy);
                listed = true;
            }
            else if (SurrenderListHolds(otherSide, controller))
            {
                claimants.push_back(core);
                if (claimants.size() == 1)
                {
                    province->SetNewOwner(core);
                    listed = true;
                }
            }
        }
        if (listed)
            lost.push_back(province);
    }
    return lost;
}
