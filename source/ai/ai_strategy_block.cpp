// The strategy record's saved block and its hash.

#include "ai/ai_strategy.h"

#include "ai/goal_list.h"
#include "map/map.h"
#include "map/map_province.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/value_records.h"
#include "units/theatre.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
// The key of each country list, in list order.
int CountryListKey(CAIStrategy::ECountryList list)
{
    // Used for writing and for reading, so both sides agree on the keys. A list added to the enum
    // needs a case here, or it would be written under key 0.
    switch (list)
    {
    case CAIStrategy::LIST_THREAT: return TOKEN_threat;
    case CAIStrategy::LIST_ANTAGONIZE: return TOKEN_antagonize;
    case CAIStrategy::LIST_BEFRIEND: return TOKEN_befriend;
    case CAIStrategy::LIST_PROTECT: return TOKEN_protect;
    case CAIStrategy::LIST_RIVAL: return TOKEN_rival;
    case CAIStrategy::LIST_VASSAL: return TOKEN_vassal;
    case CAIStrategy::LIST_MILITARY_ACCESS: return TOKEN_military_access;
    default: return 0;
    }
}

// Undefined would come out as balanced here, which is why WriteMembers leaves the member out for
// that personality.
int PersonalityKeyword(int personality)
{
    switch (personality)
    {
    case CAIGoals::AI_MILITARIST: return TOKEN_military;
    case CAIGoals::AI_INDUSTRIALIST: return TOKEN_capital;
    case CAIGoals::AI_DIPLOMAT: return TOKEN_diplomacy;
    default: return TOKEN_balanced;
    }
}

// The inverse of PersonalityKeyword. Any token other than the three named reads as balanced, so a
// personality key that is present never gives undefined.
int PersonalityOfToken(const CToken& token)
{
    if (token.Is(TOKEN_military))
        return CAIGoals::AI_MILITARIST;
    if (token.Is(TOKEN_capital))
        return CAIGoals::AI_INDUSTRIALIST;
    if (token.Is(TOKEN_diplomacy))
        return CAIGoals::AI_DIPLOMAT;
    return CAIGoals::AI_BALANCED;
}

void WriteFixed(CWriter& writer, int key, CFixedPoint value)
{
    writer.WriteFixedPoint(value, key);
    writer.WriteNewline();
}

// A province of the map; without a map any positive id.
bool IsStrategyProvince(int id)
{
    // Without a map only the sign can be tested. With one, the sign test still comes first, so
    // GetProvince is not asked for zero or a negative id.
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return id > 0;
    return id > 0 && map->GetProvince(id) != nullptr;
}

// A skipped value block: logged with its file, line and what was wrong.
bool Skip(CReader& reader, std::string_view key, std::string_view what)
{
    reader.ReportMalformed(key);
    LOG(LOG_CATEGORY_ERROR) << "A " << key << " entry with " << what << " is skipped in " << reader.GetPath()
                            << " # " << reader.GetLine() << std::endl;
    // True in every case, so a caller can return it straight from ReadMember: the key was known
    // and its block has been read, only the entry is dropped.
    return true;
}

// False means that there is nothing to store, and the caller drops the entry without a second
// report.
bool ReadValueBlock(CReader& reader, CPersistent& record)
{
    // A plain value where a block belongs, such as a number right after the key, is reported and
    // skipped, so that the reader goes on with the next member.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return false;
    }
    reader.ReadBlock(record);
    return true;
}
} // namespace

// Each key written here has its case in ReadMember or is found by its loop over the country lists;
// a member added to one side must be added to the other.
void CAIStrategy::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_initialized, m_Initialised);
    writer.WriteBool(TOKEN_consolidate, m_Consolidate);
    writer.WriteBool(TOKEN_static, m_Static);
    // Absent reads 0, so an undefined personality stays undefined.
    if (m_Personality != AI_UNDEFINED)
        writer.WriteTokenMember(TOKEN_personality, PersonalityKeyword(m_Personality));
    // Left out when it equals the start date. ReadMember touches the date only when the key is
    // there, so the record then keeps the date it had before the read.
    if (m_LastEvaluation != CDefines::GetInstance().GetStartDate())
        writer.WriteStringMember(TOKEN_date, m_LastEvaluation.ToString());
    writer.WriteInt(TOKEN_max_subunits, m_MaxSubUnits);
    WriteFixed(writer, TOKEN_land_perc, m_LandShare);
    WriteFixed(writer, TOKEN_air_perc, m_AirShare);
    WriteFixed(writer, TOKEN_naval_perc, m_NavalShare);
    WriteFixed(writer, TOKEN_armor_bias, m_ArmourBias);
    // The goals are plain structs; a temporary value record gives each one its saved form, and the
    // readers below turn it back.
    for (const SProvinceGoal& goal : m_Conquer)
        writer.WriteObjectMember(TOKEN_conquer_prov, CProvinceValue(goal.m_Province, goal.m_Value));
    for (const SProvinceGoal& goal : m_Defend)
        writer.WriteObjectMember(TOKEN_defend_prov, CProvinceValue(goal.m_Province, goal.m_Value));
    // Province, building and value come back in ReadBuildingGoal as m_Number, m_Name and m_Value.
    for (const SBuildingGoal& goal : m_Buildings)
        writer.WriteObjectMember(TOKEN_building_prov, CStringIntInt(goal.m_Province, goal.m_Building, goal.m_Value));
    for (int list = 0; list < COUNTRY_LIST_COUNT; ++list)
        for (const SGoal& goal : m_Lists[list])
            writer.WriteObjectMember(CountryListKey(static_cast<ECountryList>(list)),
                                     CCountryValue(goal.m_Country, goal.m_Value));
    // A country that controls no province saves no theatres, even if the list still holds some.
    if (ControlsProvince())
        for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
            writer.WriteObjectMember(TOKEN_area_theatre, *theatre);
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
        writer.WriteObjectMember(TOKEN_war_with, *target);
    if (m_TheatreRefresh)
        writer.WriteBool(TOKEN_theatre_refresh, true);
}

void CAIStrategy::Read(CReader& reader)
{
    // Written only while set: a block without the key, an older one among
    // them, has no rebuild due.
    m_TheatreRefresh = false;
    // Has to follow the reset above, since reading the block may set the flag again.
    CPersistent::Read(reader);
    // Waits until the whole block is read, because the lists arrive one entry at a time.
    TrimAll();
}

// True says that the token belongs to the strategy, also when its value was malformed and dropped;
// false is kept for a key the strategy doesn't know.
bool CAIStrategy::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_initialized: reader.ReadBool(m_Initialised); return true;
    case TOKEN_static: reader.ReadBool(m_Static); return true;
    case TOKEN_consolidate: reader.ReadBool(m_Consolidate); return true;
    case TOKEN_personality:
        // A block in place of a keyword leaves the personality as it was. The value is skipped in
        // either case.
        if (!reader.IsValueBlock())
            m_Personality = PersonalityOfToken(reader.GetValueToken());
        reader.SkipValue();
        return true;
    case TOKEN_date:
    {
        // The text is parsed only if a string could be read; otherwise the former date stays.
        std::string text;
        if (reader.ReadString(text))
            m_LastEvaluation.FromString(text);
        return true;
    }
    case TOKEN_max_subunits: reader.ReadInt(m_MaxSubUnits); return true;
    case TOKEN_land_perc: reader.ReadFixedPoint(m_LandShare); return true;
    case TOKEN_air_perc: reader.ReadFixedPoint(m_AirShare); return true;
    case TOKEN_naval_perc: reader.ReadFixedPoint(m_NavalShare); return true;
    case TOKEN_armor_bias: reader.ReadFixedPoint(m_ArmourBias); return true;
    case TOKEN_conquer_prov: return ReadProvinceGoal(reader, m_Conquer);
    case TOKEN_defend_prov: return ReadProvinceGoal(reader, m_Defend);
    case TOKEN_building_prov: return ReadBuildingGoal(reader);
    case TOKEN_area_theatre: return ReadTheatre(reader);
    case TOKEN_war_with: return ReadWarTarget(reader);
    case TOKEN_theatre_refresh: reader.ReadBool(m_TheatreRefresh); return true;
    default: break;
    }
    // The country lists have no cases of their own: each list's key is compared in turn, so
    // TOKEN_rival leads to LIST_RIVAL.
    for (int list = 0; list < COUNTRY_LIST_COUNT; ++list)
        if (token == CountryListKey(static_cast<ECountryList>(list)))
            return ReadCountryGoal(reader, static_cast<ECountryList>(list));
    return false;
}

bool CAIStrategy::ReadCountryGoal(CReader& reader, ECountryList list)
{
    // Copied before the block is read, since the reader moves on to the keys inside it and the
    // message in Skip needs the outer one.
    const std::string key(reader.GetKeyText());
    CCountryValue value;
    if (!ReadValueBlock(reader, value))
        return true;
    if (!value.m_Country.IsValid())
        return Skip(reader, key, "an unknown country");
    std::vector<SGoal>& goals = m_Lists[list];
    // The first entry wins: with 30 and then 80 for the same country, 30 stays and the second is
    // logged.
    if (std::any_of(goals.begin(), goals.end(),
                    [&value](const SGoal& goal) { return goal.m_Country == value.m_Country; }))
        return Skip(reader, key, "a country listed already");
    // Placed by value instead of appended, so the list's order doesn't depend on the order in the
    // block.
    InsertGoalByValue(goals, SGoal{value.m_Country, value.m_Value});
    return true;
}

// Serves the conquer and the defend list. Duplicates are looked for only in the list passed in, so
// one province may stand in both.
bool CAIStrategy::ReadProvinceGoal(CReader& reader, std::vector<SProvinceGoal>& list)
{
    const std::string key(reader.GetKeyText());
    CProvinceValue value;
    if (!ReadValueBlock(reader, value))
        return true;
    if (!IsStrategyProvince(value.m_Province))
        return Skip(reader, key, "a province outside the map");
    if (std::any_of(list.begin(), list.end(),
                    [&value](const SProvinceGoal& goal) { return goal.m_Province == value.m_Province; }))
        return Skip(reader, key, "a province listed already");
    InsertGoalByValue(list, SProvinceGoal{value.m_Province, value.m_Value});
    return true;
}

bool CAIStrategy::ReadBuildingGoal(CReader& reader)
{
    const std::string key(reader.GetKeyText());
    CStringIntInt value;
    if (!ReadValueBlock(reader, value))
        return true;
    if (!IsStrategyProvince(value.m_Number))
        return Skip(reader, key, "a province outside the map");
    // Province and building together make the key: one province may be listed with several
    // buildings, but each building only once.
    if (std::any_of(m_Buildings.begin(), m_Buildings.end(), [&value](const SBuildingGoal& goal)
                    { return goal.m_Province == value.m_Number && goal.m_Building == value.m_Name; }))
        return Skip(reader, key, "a building listed already");
    InsertGoalByValue(m_Buildings, SBuildingGoal{value.m_Number, value.m_Name, value.m_Value});
    return true;
}

bool CAIStrategy::ReadWarTarget(CReader& reader)
{
    const std::string key(reader.GetKeyText());
    // Made on the heap at once because the list owns its records by pointer; a record that is
    // refused below is freed on return.
    auto target = std::make_unique<CCountryWarTargetValue>();
    if (!ReadValueBlock(reader, *target))
        return true;
    if (!target->m_Country.IsValid())
        return Skip(reader, key, "an unknown country");
    if (GetWarTarget(target->m_Country.GetIndex()) != nullptr)
        return Skip(reader, key, "a country listed already");
    // Rounded as Hash rounds it, so the score held in memory and the score that is hashed agree
    // after loading.
    target->m_Value = RoundScore(target->m_Value);
    // Appended, not sorted: Hash walks the targets in list order, so the saved order has to
    // survive loading.
    m_WarTargets.push_back(std::move(target));
    return true;
}

// Covers the flags, the personality, the division limit, the evaluation date and the war targets.
// The force shares and the goal lists are not fed in, so a difference in those alone doesn't show
// here.
void CAIStrategy::Hash(CStateHash& hash) const
{
    hash.AddFlag(m_Initialised);
    hash.AddFlag(m_Static);
    hash.AddFlag(m_TheatreRefresh);
    hash.AddInt(m_Personality);
    hash.AddInt(m_MaxSubUnits);
    hash.AddInt(m_LastEvaluation.GetHours());
    hash.AddInt(static_cast<int>(m_WarTargets.size()));
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
    {
        hash.AddInt(target->m_Country.GetIndex());
        // Hashed as a whole number of thousandths: 2.5 goes in as 2500. Rounding instead of
        // truncating matters, since 0.29 held as a float times 1000 falls just short of 290 and
        // would be cut to 289.
        hash.AddInt(static_cast<int>(std::lround(static_cast<double>(CAIStrategy::RoundScore(target->m_Value)) * 1000.0)));
        hash.AddFlag(target->m_Limited);
        // Only whether there is a decision counts, not which one.
        hash.AddFlag(target->m_Decision != nullptr);
        hash.AddInt(target->m_Date.GetHours());
    }
}
