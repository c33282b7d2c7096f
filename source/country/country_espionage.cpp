// The country's spies at work: the daily pass over its presences abroad and
// at home, the missions that act on the target's parties, threat and covert
// points, and the hunt for foreign spies.

#include "country/country.h"

#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::int64_t ONE_SPY = CFixedPoint::ONE;
// Military intelligence runs on the days where the day of the month plus the
// target's index is a multiple of this.
constexpr int MILITARY_INTELLIGENCE_PERIOD = 8;

CFixedPoint CountryDefine(ECountryDefine define)
{
    return CDefines::GetInstance().Get(define);
}

// a * b of two thousandths values, in 64 bits, truncated toward zero.
std::int64_t Product(std::int64_t a, std::int64_t b)
{
    return a * b / 1000;
}

CFixedPoint Saturated(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

// define × level × share, the amount of a mission's daily work.
std::int64_t MissionAmount(ECountryDefine define, const CSpyPresence& presence, int mission)
{
    return Product(Product(CountryDefine(define).GetRaw(), presence.GetLevel().GetRaw()),
                   presence.GetMissionShare(mission).GetRaw());
}

bool IsLocalCountry(const CCountryTag& tag)
{
    return CCurrentGameState::Get().GetLocalTag() == tag;
}

void ShowSpyMessage(const char* type, CMessage::CTextValues values, const CCountryTag& first,
                    const CCountryTag& second)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(type), std::move(values), nullptr, {}, {}, first,
                                          second));
}
} // namespace

void CCountry::UpdateEspionage()
{
    for (CCountry* target : CCountryDataBase::GetInstance().GetCountries())
    {
        if (target == nullptr || !target->Exists())
            continue;
        CSpyPresence* presence = GetSpyPresence(target->GetTag().GetIndex());
        if (presence != nullptr && presence->GetLevel().GetRaw() > 0)
            RunSpyMissions(*presence, *target);
    }
    CSpyPresence* home = GetSpyPresence(m_Tag.GetIndex());
    if (home != nullptr && home->GetMissionPriority(SPYMISSION_COUNTER_ESPIONAGE) != 0)
        HuntForeignSpies(*home, *this);
}

void CCountry::RunSpyMissions(CSpyPresence& presence, CCountry& target)
{
    if (presence.GetMissionPriority(SPYMISSION_COUNTER_ESPIONAGE) > 0)
        HuntForeignSpies(presence, target);
    if (presence.GetMissionPriority(SPYMISSION_TECH) > 0)
        StealTechnology(presence, target);
    if (presence.GetMissionPriority(SPYMISSION_MILITARY) > 0 &&
        (CCurrentGameState::Get().GetDate().GetDayOfMonth() + target.GetTag().GetIndex()) % MILITARY_INTELLIGENCE_PERIOD == 0)
        GatherMilitaryIntelligence(presence, target);
    if (presence.GetMissionPriority(SPYMISSION_BOOST_RULING_PARTY) > 0)
        BoostPartyBySpies(target, target.GetRulingIdeology(),
                          MissionAmount(ECountryDefine::SPY_PARTY_ORGANIZATION_BOOST, presence,
                                        SPYMISSION_BOOST_RULING_PARTY));
    if (presence.GetMissionPriority(SPYMISSION_BOOST_OUR_PARTY) > 0)
        BoostPartyBySpies(target, GetRulingIdeology(),
                          MissionAmount(ECountryDefine::SPY_PARTY_ORGANIZATION_BOOST, presence,
                                        SPYMISSION_BOOST_OUR_PARTY));
    if (presence.GetMissionPriority(SPYMISSION_INCREASE_THREAT) > 0)
    {
        const std::int64_t amount =
            MissionAmount(ECountryDefine::SPY_THREAT_INCREASE_ACTION, presence, SPYMISSION_INCREASE_THREAT);
        target.IncreaseThreat(Saturated(amount * 1000 / 10000), CFixedPoint::FromRaw(CFixedPoint::ONE));
    }
    if (presence.GetMissionPriority(SPYMISSION_COVERT_OPS) > 0)
    {
        const std::int64_t gain = MissionAmount(ECountryDefine::SPY_COVERT_OPS_GAIN, presence, SPYMISSION_COVERT_OPS);
        presence.AddCovertPoints(Saturated(gain * 1000 / 30000));
    }
}

// A boost that would leave the organisation negative does nothing.
void CCountry::BoostPartyBySpies(CCountry& target, const CIdeology& ideology, std::int64_t amount)
{
    CIdeologyData& organisation = target.AccessIdeologyOrganization();
    const std::int64_t value = std::int64_t{organisation.GetValue(ideology).GetRaw()} + amount;
    if (value >= 0)
        organisation.SetValue(ideology, Saturated(value), CIdeologyData::KIND_SPIES);
}

// Our presence in the target hunts the spies every other existing country
// keeps there; at home a friend's spies are hunted only on hostile work.
void CCountry::HuntForeignSpies(const CSpyPresence& presence, CCountry& target)
{
    const bool home = &target == this;
    const std::int64_t share = presence.GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE).GetRaw();
    std::int64_t base = CountryDefine(ECountryDefine::SPY_DETECTION_CHANCE).GetRaw();
    if (home)
        base += m_CumulativeModifier.GetValue(MODIFIER_COUNTER_ESPIONAGE).GetRaw();
    std::int64_t chance = Product(Product(base, presence.GetLevel().GetRaw()), share);
    if (home)
        chance = Product(chance, 1000 - Product(800, 1000 - share));
    const std::int64_t bonus = target.GetCumulativeModifier().GetValue(MODIFIER_ESPIONAGE_BONUS).GetRaw();

    for (CCountry* spying : CCountryDataBase::GetInstance().GetCountries())
    {
        if (spying == nullptr || spying == this || !spying->Exists())
            continue;
        CSpyPresence* spies = spying->GetSpyPresence(target.GetTag().GetIndex());
        if (spies == nullptr || spies->GetLevel().GetRaw() < ONE_SPY)
            continue;
        std::int64_t catchChance = chance;
        if (IsFriend(spying->GetTag(), true))
        {
            if (!home || !spies->HasHostileMission())
                continue;
            catchChance = chance + 1000 * ONE_SPY;
        }
        catchChance = Product(catchChance, 1000 - bonus);
        if (!spies->HasAnyMission())
            catchChance = Product(catchChance, CountryDefine(ECountryDefine::NO_MISSION_SPY_DETECTION_MULTIPLIER).GetRaw());
        if (GetRandomFraction().GetRaw() >= catchChance || GetRandom() % 100 >= 10)
            continue;
        CatchSpy(*spies, *spying, target);
    }
}

void CCountry::CatchSpy(CSpyPresence& spies, CCountry& spying, const CCountry& target)
{
    spies.SetLevel(CFixedPoint::FromRaw(static_cast<std::int32_t>(spies.GetLevel().GetRaw() - ONE_SPY)));
    if (&target == this)
        ++m_SpiesCaught;
    if (IsLocalCountry(m_Tag))
    {
        CMessage::CTextValues values = UpdateTextParameters();
        values.emplace_back("WHERE", spying.GetName());
        ShowSpyMessage(MESSAGE_SPIESFOUNDUS, std::move(values), m_Tag, spying.GetTag());
    }
    else if (IsLocalCountry(spying.GetTag()))
    {
        CMessage::CTextValues values = spying.UpdateTextParameters();
        values.emplace_back("WHERE", target.GetName());
        ShowSpyMessage(MESSAGE_SPIESFOUNDTHEM, std::move(values), spying.GetTag(), m_Tag);
    }
}

void CCountry::StealTechnology(CSpyPresence&, CCountry&)
{
}

void CCountry::GatherMilitaryIntelligence(CSpyPresence&, CCountry&)
{
}
