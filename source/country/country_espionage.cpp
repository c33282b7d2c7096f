// The country's spies at work: the daily pass over its presences abroad and
// at home, the missions that act on the target's parties, threat and covert
// points, and the hunt for foreign spies.

#include "country/country.h"

#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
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
// The database positions of the countries that may hold a whole spy in one
// target, in order: every one that has, and maybe some that lost theirs.
// Listed again once a spy may have arrived anywhere or the database changed.
struct SSpyingCountries
{
    const CCountry* m_Target = nullptr;
    const CCountry* const* m_Countries = nullptr;
    std::size_t m_CountryCount = 0;
    std::uint64_t m_ListedAt = UINT64_MAX;
    std::vector<int> m_Positions;
};

// The hunt runs on the main thread alone.
const std::vector<int>& ListCountriesSpyingIn(const CCountry& target, const std::vector<CCountry*>& countries)
{
    static std::vector<SSpyingCountries> s_Lists;
    const int index = target.GetTag().GetIndex();
    if (index < 0)
    {
        static const std::vector<int> s_None;
        return s_None;
    }
    if (static_cast<std::size_t>(index) >= s_Lists.size())
        s_Lists.resize(static_cast<std::size_t>(index) + 1);
    SSpyingCountries& list = s_Lists[static_cast<std::size_t>(index)];
    const std::uint64_t arrivals = GetSpyArrivalCount();
    if (list.m_Target == &target && list.m_Countries == countries.data() && list.m_CountryCount == countries.size() &&
        list.m_ListedAt == arrivals)
        return list.m_Positions;
    list.m_Positions.clear();
    for (std::size_t position = 0; position < countries.size(); ++position)
    {
        const CSpyPresence* spies = countries[position] != nullptr ? countries[position]->GetSpyPresence(index) : nullptr;
        if (spies != nullptr && spies->GetLevel().GetRaw() >= ONE_SPY)
            list.m_Positions.push_back(static_cast<int>(position));
    }
    list.m_Target = &target;
    list.m_Countries = countries.data();
    list.m_CountryCount = countries.size();
    list.m_ListedAt = arrivals;
    return list.m_Positions;
}

// The hunt reads of each spying country its spies' record in the target, its
// ties (overlord, faction, own provinces) and its status towards the hunter,
// all in that country's own arrays: the lines are asked for a few countries
// ahead, the records' once their arrays' places have come in. Changes nothing.
constexpr std::ptrdiff_t SPYING_LINES_AHEAD = 6;
constexpr std::ptrdiff_t SPYING_RECORDS_AHEAD = 3;

CCountry* SpyingCountryAt(std::vector<int>::const_iterator at, const std::vector<CCountry*>& countries)
{
    const auto position = static_cast<std::size_t>(*at);
    return position < countries.size() ? countries[position] : nullptr;
}

void PrefetchSpyingAhead(std::vector<int>::const_iterator at, std::vector<int>::const_iterator end,
                         const std::vector<CCountry*>& countries, int targetIndex, int hunterIndex)
{
    if (end - at > SPYING_LINES_AHEAD)
        if (const CCountry* spying = SpyingCountryAt(at + SPYING_LINES_AHEAD, countries))
        {
            __builtin_prefetch(&spying->GetOverlord());
            __builtin_prefetch(&spying->GetDiplomacy());
            __builtin_prefetch(&spying->GetOwnedProvinces());
        }
    if (end - at > SPYING_RECORDS_AHEAD)
        if (const CCountry* spying = SpyingCountryAt(at + SPYING_RECORDS_AHEAD, countries))
        {
            __builtin_prefetch(spying->GetSpyPresence(targetIndex));
            __builtin_prefetch(spying->GetRelation(hunterIndex));
        }
}
} // namespace

void CCountry::UpdateEspionage()
{
    // Our own presence is looked at before the target, which most often has
    // none of our spies.
    for (CCountry* target : CCountryDataBase::GetInstance().GetCountries())
    {
        if (target == nullptr)
            continue;
        CSpyPresence* presence = GetSpyPresence(target->GetTag().GetIndex());
        if (presence != nullptr && presence->GetLevel().GetRaw() > 0 && target->Exists())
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
    const std::int64_t noMission = CountryDefine(ECountryDefine::NO_MISSION_SPY_DETECTION_MULTIPLIER).GetRaw();
    const int targetIndex = target.GetTag().GetIndex();

    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    const std::vector<int>& positions = ListCountriesSpyingIn(target, countries);
    const auto end = positions.end();
    for (auto next = positions.begin(); next != end; ++next)
    {
        PrefetchSpyingAhead(next, end, countries, targetIndex, m_Tag.GetIndex());
        CCountry* spying = SpyingCountryAt(next, countries);
        if (spying == nullptr || spying == this)
            continue;
        CSpyPresence* spies = spying->GetSpyPresence(targetIndex);
        if (spies == nullptr || spies->GetLevel().GetRaw() < ONE_SPY || !spying->Exists())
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
            catchChance = Product(catchChance, noMission);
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

namespace
{
// The home spies' counter-espionage above which a theft is noticed, and above
// which the thief is named.
constexpr std::int64_t THEFT_NOTICED_ABOVE = 2000;
constexpr std::int64_t THIEF_NAMED_ABOVE = 5000;

// The weight of stealing a technology: higher the closer the thief's level
// is to the target's and the easier the technology; 0 when nothing is to be
// had.
std::int64_t TheftWeight(const CTechnology& technology, int ownLevel, int targetLevel)
{
    if (!technology.IsValid() || !technology.IsStealable() || ownLevel >= targetLevel)
        return 0;
    const std::int64_t behind = std::int64_t{targetLevel} - ownLevel;
    const std::int64_t difficulty = std::max(technology.GetDifficulty(), 1);
    return (10'000'000 / (behind * 1000)) * 1000 / (difficulty * 1000);
}

// The technology at which the running sum of the positive weights first
// exceeds the remainder of the draw by their sum; null when the sum is 0.
const CTechnology* PickStolenTechnology(const std::vector<CTechnology*>& technologies,
                                        const std::vector<std::int64_t>& weights, std::int64_t sum,
                                        std::uint32_t draw)
{
    if (sum <= 0)
        return nullptr;
    const std::int64_t remainder = static_cast<std::int64_t>(draw % static_cast<std::uint64_t>(sum));
    std::int64_t running = 0;
    for (std::size_t k = 0; k < weights.size(); ++k)
    {
        if (weights[k] <= 0)
            continue;
        running += weights[k];
        if (running > remainder)
            return technologies[k];
    }
    return nullptr;
}

// The technology's effects at the level for the thief, with the first bold
// mark turned white; the "none" text when it has none.
std::string StolenTechnologyEffect(const CTechnology& technology, int level, const CCountryTag& thief)
{
    std::string effect;
    technology.GetTooltip(effect, level, nullptr, thief);
    if (effect.empty())
        return GetLocalisedText("none");
    const std::string bold = "\xA7"
                             "b";
    if (const std::size_t at = effect.find(bold); at != std::string::npos)
        effect.replace(at, bold.size(), "\xA7"
                                         "W");
    return effect;
}

// A thousandths value divided by 1000, to the nearest whole number, ties to
// even.
std::int64_t RoundThousandthsToEven(std::int64_t value)
{
    std::int64_t whole = value / 1000;
    std::int64_t rest = value % 1000;
    if (rest < 0)
    {
        rest += 1000;
        --whole;
    }
    if (rest > 500 || (rest == 500 && whole % 2 != 0))
        ++whole;
    return whole;
}

// An air unit rests on a carrier whose fleet lies with it and neither fights
// nor moves, or on a province base where it stands.
bool IsAirUnitRestingAtBase(const CUnit& unit)
{
    if (const CAir* air = unit.AsAir(); air != nullptr && air->GetCarrierShip() != nullptr)
    {
        const CUnit* fleet = unit.GetParent();
        return fleet != nullptr && fleet->AsNavy() != nullptr && fleet->GetLocation() == unit.GetLocation() &&
               !fleet->IsInCombat() && !fleet->HasPath();
    }
    const CUnitBase* base = unit.GetBase();
    return base != nullptr && !base->IsCarrier() && base->GetProvince() == unit.GetLocation();
}
} // namespace

void CCountry::StealTechnology(CSpyPresence& presence, CCountry& target)
{
    const std::int64_t share = presence.GetMissionShare(SPYMISSION_TECH).GetRaw();
    const std::int64_t chance = Product(Product(presence.GetLevel().GetRaw(),
                                                CountryDefine(ECountryDefine::TECH_ESPIONAGE_BASE_CHANCE).GetRaw()),
                                        share);
    if (static_cast<std::int64_t>(static_cast<std::uint32_t>(GetRandom()) % 100) > chance / 1000)
        return;

    CTechnologyStatus& own = GetTechnologyStatus();
    const CTechnologyStatus& theirs = target.GetTechnologyStatus();
    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    // The pass runs on the main thread alone; the weights' room is kept.
    thread_local std::vector<std::int64_t> weights;
    weights.assign(technologies.size(), 0);
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < technologies.size(); ++k)
    {
        weights[k] = TheftWeight(*technologies[k], own.GetLevel(*technologies[k]), theirs.GetLevel(*technologies[k]));
        sum += weights[k];
    }
    const auto count = static_cast<std::int64_t>(technologies.size());
    const std::int64_t average = count == 0 ? -1 : sum * 1000 / (count * 10'000);
    const std::int64_t pick =
        Product(Product(CountryDefine(ECountryDefine::TECH_ESPIONAGE_TECH_PICK_FACTOR).GetRaw(), average), share);
    if (GetRandomFraction().GetRaw() >= pick)
        return;
    const CTechnology* stolen =
        PickStolenTechnology(technologies, weights, sum, static_cast<std::uint32_t>(GetRandom()));
    if (stolen == nullptr)
        return;
    TakeTechnology(*stolen, target);
}

void CCountry::TakeTechnology(const CTechnology& technology, CCountry& target)
{
    CTechnologyStatus& own = GetTechnologyStatus();
    const int oldLevel = own.GetLevel(technology);
    const int level = target.GetTechnologyStatus().GetLevel(technology);
    own.SetProgress(technology, CFixedPoint64());
    own.SetLevelUnbounded(technology, level);
    own.ApplyTechnology(technology, Saturated((std::int64_t{level} - oldLevel) * 1000));
    RemoveFromResearchQueue(technology);

    if (IsLocalCountry(m_Tag))
    {
        CMessage::CTextValues values = UpdateTextParameters();
        values.emplace_back("LEVEL", std::to_string(level));
        values.emplace_back("TYPE", technology.GetName());
        values.emplace_back("TARGET_ADJ",
                            CCountryDataBase::GetInstance().GetCountryAdjective(target.GetTag().GetIndex()));
        values.emplace_back("EFFECT", StolenTechnologyEffect(technology, level, m_Tag));
        ShowSpyMessage(technology.IsOneLevelOnly() ? MESSAGE_WE_STEAL_TECH_ONCE : MESSAGE_WE_STEAL_TECH_REPEAT,
                       std::move(values), m_Tag, target.GetTag());
    }
    else if (IsLocalCountry(target.GetTag()))
    {
        const CSpyPresence* home = target.GetSpyPresence(target.GetTag().GetIndex());
        const std::int64_t watch =
            home == nullptr ? 0
                            : Product(home->GetLevel().GetRaw(),
                                      home->GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE).GetRaw());
        if (watch <= THEFT_NOTICED_ABOVE)
            return;
        CMessage::CTextValues values = target.UpdateTextParameters();
        values.emplace_back("LEVEL", std::to_string(level));
        values.emplace_back("TYPE", technology.GetName());
        if (watch > THIEF_NAMED_ABOVE)
        {
            values.emplace_back("RESPONSIBLE", GetName());
            ShowSpyMessage(MESSAGE_TECH_STOLEN, std::move(values), target.GetTag(), m_Tag);
        }
        else
            ShowSpyMessage(MESSAGE_TECH_STOLEN_BY_UNKNOWN, std::move(values), target.GetTag(), target.GetTag());
    }
}

void CCountry::GatherMilitaryIntelligence(CSpyPresence& presence, CCountry& target)
{
    const int days = CountryDefine(ECountryDefine::SPY_MILITARY_INTEL_TIME_BASE).GetRaw() / 1000;
    const std::int64_t share = presence.GetMissionShare(SPYMISSION_MILITARY).GetRaw();
    const std::int64_t chance = Product(
        Product(std::int64_t{CountryDefine(ECountryDefine::MILITARY_ESPIONAGE_DETECTION_CHANCE).GetRaw()} * 10,
                presence.GetLevel().GetRaw()),
        share);
    const std::int64_t atBase = CountryDefine(ECountryDefine::MILITARY_ESPIONAGE_AT_BASE_CHANCE).GetRaw();
    const std::int64_t landIntel = m_CumulativeModifier.GetValue(MODIFIER_OFFMAP_LAND_INTEL).GetRaw();
    const std::int64_t navalIntel = m_CumulativeModifier.GetValue(MODIFIER_OFFMAP_NAVAL_INTEL).GetRaw();
    const int spying = m_Tag.GetIndex();

    for (const std::unique_ptr<CUnit>& unit : target.GetUnits().GetUnits())
    {
        std::int64_t hit = chance;
        if (unit->IsLand())
            hit = Product(chance, 1000 + landIntel);
        else if (unit->IsAir())
            hit = IsAirUnitRestingAtBase(*unit) ? Product(chance, atBase) : chance;
        else if (unit->IsNaval())
        {
            hit = Product(chance, 1000 + navalIntel);
            if (unit->IsAtBase())
                hit = Product(hit, atBase);
        }
        const std::int64_t perMille = RoundThousandthsToEven(hit);
        if (static_cast<std::int64_t>(static_cast<std::uint32_t>(GetRandom()) % 1000) >= perMille)
            continue;
        const std::int64_t quality =
            std::min<std::int64_t>(Product(GetRandomFraction().GetRaw(), 2 * share), CFixedPoint::ONE);
        const int intelLevel = static_cast<int>(Product(quality, 7000) / 1000) + 2;
        unit->SetCountryIntel(spying, days, intelLevel);
    }
}
