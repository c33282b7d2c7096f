// The country's month: practical abilities decay, the month's nuclear
// weapons arrive, the modifiers and the limits they set are rebuilt, war
// exhaustion grows (or turns into neutrality in peace), relations and
// parties drift. Serial, on the main thread: the drift writes other
// countries' relation records.

#include "country/country.h"

#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr std::int64_t ONE_RAW = CFixedPoint::ONE;
constexpr int FIXED64_SHIFT = 15;
constexpr int REINFORCEMENT_SLIDER = 4;
constexpr int UPGRADE_SLIDER = 5;

// The slider's share times its factor, in the 15-bit fraction of the slider.
std::int64_t WeightedShare(const CDistributionSetting& setting)
{
    return static_cast<std::int64_t>((static_cast<__int128>(setting.GetShare().GetRaw()) * setting.GetFactor().GetRaw()) >>
                                     FIXED64_SHIFT);
}
} // namespace

void CCountry::MonthlyUpdate()
{
    m_SpiesCaught = 0;
    if (CCurrentGameState::Get().IsGameRunning())
        DecayPracticalAbilities();
    ExpireFoWRemovals();
    m_Nukes = SaturatedRaw(std::int64_t{m_Nukes.GetRaw()} +
                           m_TechnologyStatus->GetValue(TECH_NUCLEAR_PRODUCTION).GetRaw());
    UpdateModifiers();
    UpdateRulesFromFaction();
    RecalculateMaxManpower();
    UpdateBlockadedPortShare();
    AccumulateWarExhaustion();
    // Each country starts from the values the countries before it left.
    ApplyMonthlyRelationDrift();
    UpdatePartyPoliticsMonthly();
}

CFixedPoint CCountry::GetRefitShare() const
{
    const std::int64_t fraction = WeightedShare(GetProductionSlider(REINFORCEMENT_SLIDER)) +
                                  WeightedShare(GetProductionSlider(UPGRADE_SLIDER));
    return SaturatedRaw(static_cast<std::int64_t>((static_cast<__int128>(fraction) * ONE_RAW) >> FIXED64_SHIFT));
}

// Abilities never grow here: a positive base decay counts as none, and a
// refit share of 1.000 or more spares them.
void CCountry::DecayPracticalAbilities()
{
    const std::int64_t base = CDefines::GetInstance().Get(ECountryDefine::BASE_TECH_DECAY).GetRaw();
    const std::int64_t refit = GetRefitShare().GetRaw();
    for (std::size_t category = 0; category < m_Abilities.size(); ++category)
    {
        std::int64_t decay = (ONE_RAW + GetDecay(static_cast<int>(category)).GetRaw()) * base / ONE_RAW;
        decay = decay * (ONE_RAW - refit) / ONE_RAW;
        decay = std::min<std::int64_t>(decay, 0);
        const std::int64_t ability = std::int64_t{m_Abilities[category].GetRaw()} * (ONE_RAW + decay) / ONE_RAW;
        m_Abilities[category] = SaturatedRaw(ability);
    }
}

void CCountry::AccumulateWarExhaustion()
{
    if (m_Tag.IsRebel())
    {
        m_WarExhaustion = CFixedPoint();
        return;
    }
    const std::int64_t gain = m_CumulativeModifier.GetValue(MODIFIER_WAR_EXHAUSTION).GetRaw();
    const std::int64_t most = m_CumulativeModifier.GetValue(MODIFIER_MAX_WAR_EXHAUSTION).GetRaw();
    std::int64_t exhaustion = std::max<std::int64_t>(std::int64_t{m_WarExhaustion.GetRaw()} + gain, 0);
    if (exhaustion > most)
        exhaustion = most;
    m_WarExhaustion = SaturatedRaw(exhaustion);
    if (!IsAtWar() && m_WarExhaustion.GetRaw() > 0)
    {
        ChangeNeutrality(m_WarExhaustion, false);
        m_WarExhaustion = CFixedPoint();
    }
}
