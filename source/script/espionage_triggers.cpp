// Espionage and mission conditions.

#include "script/espionage_triggers.h"

#include "country/country.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "script/active_mission.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "script/mission.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <array>

namespace
{
// In the order of the missions.
constexpr std::array<std::string_view, SPYMISSION_MAX> SPY_MISSION_NAMES = {
    "SPYMISSION_COUNTER_ESPIONAGE",    "SPYMISSION_MILITARY",        "SPYMISSION_TECH",
    "SPYMISSION_BOOST_RULING_PARTY",   "SPYMISSION_BOOST_OUR_PARTY", "SPYMISSION_LOWER_NATIONAL_UNITY",
    "SPYMISSION_INCREASE_THREAT",      "SPYMISSION_RAISE_NATIONAL_UNITY", "SPYMISSION_COVERT_OPS",
};

// The result refers to the scope's root or to the argument itself, so it must not outlive the
// scope passed in.
const CEventScope& RootOf(const CEventScope& scope)
{
    return scope.GetRoot() != nullptr ? *scope.GetRoot() : scope;
}

// The scope country's spies in the root's country, or in itself when the
// root has no country; null without either.
const CSpyPresence* ScopePresence(const CEventScope& scope)
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return nullptr;
    // The root decides whose land is meant, so a condition in a nested scope still counts spies in
    // the country the whole condition is about. Index 0 stands for no country. With root index 7
    // and scope index 3, the presence of country 3 in 7 is read; with root index 0, that of 3 in
    // 3.
    const int rootIndex = RootOf(scope).GetCountry().GetIndex();
    return country->GetSpyPresence(rootIndex != 0 ? rootIndex : scope.GetCountry().GetIndex());
}

// The running mission of the root's own country (the null country for a
// root without one); null without a country database.
const CActiveMission* RootMission(const CEventScope& scope)
{
    // The pointer handed back is borrowed from the country. Callers read it within a single
    // evaluation and do not keep it.
    const CCountry* root = GetTriggerCountry(RootOf(scope).GetCountry());
    return root != nullptr ? &root->GetActiveMission() : nullptr;
}

// "§Y", subject, "§W ", the key's text, " §Y", object, "§W\n".
std::string SentenceText(const std::string& subject, const char* key, const std::string& object)
{
    // A hex escape swallows every hex digit after it. Y and W are not hex digits, so \xA7 ends
    // where it should; a letter from A to F in their place would need the literal split in two.
    return "\xA7Y" + subject + "\xA7W " + GetLocalisedText(key) + " \xA7Y" + object + "\xA7W\n";
}
} // namespace

// The index found in the array becomes the enum value, so the names must stay in the order of
// SpyMission: "SPYMISSION_TECH" is found at index 2. A swapped pair would still compile and
// quietly select the wrong mission. The fallback equals the first entry, so a caller cannot tell
// an unknown name from counter-espionage.
SpyMission SpyMissionFromName(std::string_view name)
{
    for (std::size_t mission = 0; mission < SPY_MISSION_NAMES.size(); ++mission)
    {
        if (SPY_MISSION_NAMES[mission] == name)
            return static_cast<SpyMission>(mission);
    }
    return SPYMISSION_COUNTER_ESPIONAGE;
}

bool CSpyCountTrigger::IsTrue(const CEventScope& scope) const
{
    const CSpyPresence* presence = ScopePresence(scope);
    // A missing presence counts as level 0, so a threshold of 0 or less holds even there. Both
    // sides are raw fixed-point numbers and compare without conversion.
    const std::int32_t level = presence != nullptr ? presence->GetLevel().GetRaw() : 0;
    return level >= GetValue().GetRaw();
}

std::string CSpyCountTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "SPIES_INFILTRATED_MORE", "SPIES_INFILTRATED_LESS"),
                           FixedToStringTrimmed(GetValue().GetRaw()));
}

bool CSpyMissionCountTrigger::ReadMember(CReader& reader, int keyToken)
{
    switch (keyToken)
    {
    case TOKEN_type:
    {
        std::string name;
        // A value that cannot be read as a string leaves the mission as it was. One that can be
        // read but names no mission sets counter-espionage, even over an earlier valid type.
        if (reader.ReadString(name))
            m_Mission = SpyMissionFromName(name);
        return true;
    }
    case TOKEN_value: reader.ReadFixedPoint(m_Threshold); return true;
    default: return false;
    }
}

bool CSpyMissionCountTrigger::IsTrue(const CEventScope& scope) const
{
    const CSpyPresence* presence = ScopePresence(scope);
    // Nothing is allotted without a presence, so 0 itself is held against the threshold instead of
    // failing outright.
    if (presence == nullptr)
        return 0 >= m_Threshold.GetRaw();
    // Level and share are both raw values in thousandths, so their product carries the scale twice
    // and one division by 1000 takes it back. Level 5.000 and share 0.250 give 5000 x 250 / 1000 =
    // 1250, which is 1.250 spies. The product is formed in 64 bits because two 32-bit factors can
    // exceed 32 bits.
    const std::int64_t allotted =
        std::int64_t{presence->GetLevel().GetRaw()} * presence->GetMissionShare(m_Mission).GetRaw() / 1000;
    return allotted >= m_Threshold.GetRaw();
}

std::string CSpyMissionCountTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "ALLOCATED_SPIES_FOR_MISSION_TRIGGER_MORE",
                                         "ALLOCATED_SPIES_FOR_MISSION_TRIGGER_LESS"));
    text.SetParameter("MISSION", CSpyPresence::GetMissionTitle(m_Mission));
    text.SetParameter("VALUE", FixedToStringTrimmed(m_Threshold.GetRaw()));
    return text.Format(GetCurrentTextFormat());
}

bool CHasHostileSpyMissionTrigger::IsTrue(const CEventScope& scope) const
{
    const CSpyPresence* presence = ScopePresence(scope);
    // No presence means no hostility, so the condition holds there when the script asks for "no".
    return (presence != nullptr && presence->HasHostileMission()) == GetValue();
}

std::string CHasHostileSpyMissionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, GetValue(), "HAS_HOSTILE_MISSION", "HAS_NO_HOSTILE_MISSION"));
}

void CLastMissionTrigger::ReadValue(CToken token)
{
    m_Name = token.GetString();
}

bool CLastMissionTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The name was never looked up among the missions, so a misspelt one is accepted on reading
    // and simply fails to match here. Without a country the result is false.
    return country != nullptr && country->GetLastMission() == m_Name;
}

std::string CLastMissionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseTriggerKey(negated, "PREVIOUS_MISSION_WAS", "PREVIOUS_MISSION_WASNT")) + "'\xA7Y" +
           m_Name + "\xA7W'\n";
}

void CActiveMissionTrigger::ReadValue(CToken token)
{
    m_Name = token.GetString();
    // The generation is noted together with the pointer, because the pointer is only meaningful
    // while the database still has that generation.
    m_Generation = CMissionDataBase::GetGeneration();
    m_Mission = CMissionDataBase::GetInstance().FindMission(m_Name);
}

bool CActiveMissionTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // A name that resolved to nothing on reading stops here, before the comparison by name below.
    // It stays false even if a mission of that name is loaded later.
    if (country == nullptr || m_Mission == nullptr)
        return false;
    const CMission& running = country->GetActiveMission().GetMission();
    // Within the same generation, comparing addresses is enough. m_Mission is compared but not
    // followed, so a definition that has since been dropped is not touched.
    if (m_Generation == CMissionDataBase::GetGeneration())
        return &running == m_Mission;
    // The definition read may be gone: only its name is compared.
    return running.GetName() == m_Name;
}

// The subject is the title key itself, which the name as written gives
// whether or not a mission bore it.
std::string CActiveMissionTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return SentenceText(m_Name + "_title", ChooseTriggerKey(negated, "IS_MISSION_OF", "IS_NOT_MISSION_OF"),
                        scope.GetCountry().GetName());
}

bool CIsMissionCountryTrigger::IsTrue(const CEventScope& scope) const
{
    const CActiveMission* mission = RootMission(scope);
    // Without a mission to look at, target is false, and the condition then holds exactly when the
    // script asks for "no".
    const bool target =
        mission != nullptr && mission->GetScope().GetCountry().GetIndex() == scope.GetCountry().GetIndex();
    return target == GetValue();
}

std::string CIsMissionCountryTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return SentenceText(scope.GetCountry().GetName(),
                        ChooseYesNoKey(negated, GetValue(), "IS_MISSION_TARGET", "IS_NOT_MISSION_TARGET"),
                        RootOf(scope).GetCountry().GetName());
}

bool CIsMissionProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    const CActiveMission* mission = RootMission(scope);
    const bool target = mission != nullptr && mission->GetScope().GetProvince() == scope.GetProvince();
    return target == GetValue();
}

std::string CIsMissionProvinceTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    const CProvince* province = GetScopeProvince(scope);
    // A scope without a province gives an empty subject; the sentence is still built around it.
    return SentenceText(province != nullptr ? province->GetName() : std::string(),
                        ChooseYesNoKey(negated, GetValue(), "IS_MISSION_TARGET", "IS_NOT_MISSION_TARGET"),
                        RootOf(scope).GetCountry().GetName());
}

// Each call makes a fresh leaf with default members, whose value is read afterwards. A new leaf
// class needs its keyword added here, or its token yields null.
std::unique_ptr<CTrigger> MakeEspionageTrigger(int token)
{
    switch (token)
    {
    case TOKEN_spies: return std::make_unique<CSpyCountTrigger>();
    case TOKEN_spy_mission_count: return std::make_unique<CSpyMissionCountTrigger>();
    case TOKEN_has_hostile_spy_mission: return std::make_unique<CHasHostileSpyMissionTrigger>();
    case TOKEN_last_mission: return std::make_unique<CLastMissionTrigger>();
    case TOKEN_active_mission: return std::make_unique<CActiveMissionTrigger>();
    case TOKEN_is_mission_country: return std::make_unique<CIsMissionCountryTrigger>();
    case TOKEN_is_mission_province: return std::make_unique<CIsMissionProvinceTrigger>();
    default: return nullptr;
    }
}
