// The country's saved block: its keys in the order they are written, and the
// reading of every key, including the keys only the country's data files
// carry and the keys whose names come from the data.

#include "country/country.h"

#include "ai/ai_strategy.h"
#include "country/convoy.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "country/distribute_leadership.h"
#include "country/distribution_setting.h"
#include "country/graphical_culture_type.h"
#include "country/value_lists.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "gamestate/country_history.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/leader.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_point.h"
#include "map/map_province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "rules/static_modifier.h"
#include "rules/triggered_modifier.h"
#include "rules/value_records.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "units/division_template.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <memory>

namespace
{
// The goods blocks saved, in the order they are written.
constexpr struct
{
    int m_Key;
    int m_Block;
} SAVED_GOODS[] = {
    {TOKEN_pool, COUNTRY_GOODS_EXILE_POOL},
    {TOKEN_home, COUNTRY_GOODS_HOME_PRODUCED},
    {TOKEN_usage, COUNTRY_GOODS_USED_TROOPS},
    {TOKEN_to, COUNTRY_GOODS_INTO_NETWORK},
    {TOKEN_back, COUNTRY_GOODS_BACK_TO_STOCKPILE},
    {TOKEN_convoyed_out, COUNTRY_GOODS_CONVOYED_OUT},
    {TOKEN_traded_for, COUNTRY_GOODS_TRADED_FOR},
    {TOKEN_traded_for_sans_allied, COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED},
    {TOKEN_traded_away, COUNTRY_GOODS_TRADED_AWAY},
    {TOKEN_traded_away_sans_allied, COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED},
    {TOKEN_converted_to, COUNTRY_GOODS_CONVERTED_TO},
    {TOKEN_converted_from, COUNTRY_GOODS_CONVERTED_FROM},
    {TOKEN_used_industry, COUNTRY_GOODS_USED_INDUSTRY},
};

// The day's blocks without a key of their own go together under
// "daily_goods": the block's index, then its seven amounts, for each block
// with an amount.
constexpr int DAILY_GOODS_ENTRY = 1 + GOODS_TRADED_COUNT;

bool IsSavedOnItsOwn(int block)
{
    for (const auto& goods : SAVED_GOODS)
        if (goods.m_Block == block)
            return true;
    return false;
}

bool IsEmpty(const CGoodsPool& pool)
{
    for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        if (pool.Get(good).GetRaw() != 0)
            return false;
    return true;
}

constexpr int BATTLE_KEYS[] = {TOKEN_land_battles_fought, TOKEN_air_battles_fought, TOKEN_naval_battles_fought};
constexpr int AUTOMATION_KEYS[] = {TOKEN_auto_maintain_convoy, TOKEN_auto_supply_convoy, TOKEN_auto_resource_convoy,
                                   TOKEN_auto_assign_leaders};

// The keys of the pending diplomatic actions, each the type keyword of its class.
constexpr int DIPLOMATIC_ACTION_KEYS[] = {
    TOKEN_declarewar, TOKEN_limited_war, TOKEN_allianceaction, TOKEN_guaranteeaction, TOKEN_milaccess,
    TOKEN_offermilaccess, TOKEN_callaction, TOKEN_influence, TOKEN_nap, TOKEN_influence_leaders,
    TOKEN_embargo_action, TOKEN_faction_action, TOKEN_trade_action, TOKEN_send_expedition, TOKEN_licence_technology,
    TOKEN_debtaction_action, TOKEN_peace_action, TOKEN_share_technology, TOKEN_add_war_goal,
    TOKEN_join_with_war_goal, TOKEN_request_lendlease, TOKEN_offer_lendlease,
};

void WriteFixed(CWriter& writer, int key, CFixedPoint value)
{
    writer.WriteFixedPoint(value, key);
    writer.WriteNewline();
}

void WriteDate(CWriter& writer, int key, const COrvDate& date)
{
    writer.WriteStringMember(key, date.ToString());
}

// A definition's key as a bare word where it is a keyword, quoted otherwise.
void WriteKeyToken(CWriter& writer, int key, int token, const std::string& text)
{
    if (token > 0)
        writer.WriteTokenMember(key, token);
    else
        writer.WriteStringMember(key, text);
}

// The whole number of years since the epoch is above 1.
bool IsAfterFirstYear(const COrvDate& date)
{
    const std::int64_t days =
        (std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS) / CGregorianDate::HOURS_PER_DAY;
    return days / CGregorianDate::DAYS_PER_YEAR > 1;
}

COrvDate ReadDate(CReader& reader)
{
    COrvDate date;
    std::string text;
    if (reader.ReadString(text))
        date.FromString(text);
    return date;
}

// A province id of the map's province table; any other id becomes 0.
int ReadProvinceId(CReader& reader)
{
    int id = 0;
    if (!reader.ReadInt(id))
        return 0;
    const CMap* map = CMap::GetInstance();
    if (id < 0 || (map != nullptr && map->GetProvince(id) == nullptr))
        return 0;
    return id;
}

// The country at an index read from input: null for the null country and
// indices beyond the database.
const CCountry* CountryAtIndex(int index)
{
    return index > 0 ? CCountryDataBase::GetInstance().GetCountryByIndex(index) : nullptr;
}

// A country entry naming no country, the country itself or one listed
// already is dropped.
void ReportDroppedCountryEntry(CReader& reader, const char* what, int index)
{
    LOG(LOG_CATEGORY_ERROR) << "Dropped " << what << " " << index << " (no other country, or listed already) in "
                            << reader.GetPath() << " # " << reader.GetLine() << " token '"
                            << reader.GetKeyText() << "'" << std::endl;
}

std::vector<int> ReadInts(CReader& reader)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    return values;
}

std::vector<CFixedPoint> ReadFixedValues(CReader& reader)
{
    std::vector<CFixedPoint> values;
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return values;
    }
    ReadFixedPointList(reader, values);
    return values;
}

// A practical category, or a theoretical one whose experience battles raise.
const CTechnologyCategory* FindAbilityCategory(std::string_view key)
{
    const CTechnologyCategory* category = GetTechnologies().FindCategory(key);
    return category != nullptr && category->IsValid() ? category : nullptr;
}

// A minister id as its block's key: a positive whole number.
bool ParseMinisterId(std::string_view text, std::uint32_t& id)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() && id != 0;
}

// Takes tokens to the "}" that closes a block whose "{" was taken.
void SkipOpenBlock(CReader& reader)
{
    int depth = 1;
    while (depth > 0 && reader.Take())
    {
        const int type = reader.GetLexer().GetTokenType();
        depth += type == TOKEN_OPEN_BRACE ? 1 : type == TOKEN_CLOSE_BRACE ? -1 : 0;
    }
}

CMinister* FindMinister(std::uint32_t id)
{
    return dynamic_cast<CMinister*>(CIdRegistry::GetInstance().FindById(CID(CMinister::ID_TYPE, id)));
}

// A leader's saved block: what play changed, read over the leader as the
// data made it. The leader's own after-read repair of skill and experience
// would change what the running game had, so it does not run.
class CSavedLeaderBlock : public CPersistent
{
public:
    explicit CSavedLeaderBlock(CLeader& leader) : m_Leader(leader) {}
    bool ReadMember(CReader& reader, int token) override { return m_Leader.ReadMember(reader, token); }

private:
    CLeader& m_Leader;
};
} // namespace

void CCountry::WriteMembers(CWriter& writer) const
{
    if (GetCountryGameState().IsHuman(m_Tag.GetIndex()) && !m_Tag.IsRebel())
        writer.WriteBool(TOKEN_human, true);
    writer.WriteObjectMember(TOKEN_flags, m_Flags);
    writer.WriteObjectMember(TOKEN_variables, m_Variables);
    writer.WriteInt(TOKEN_capital, m_Capital);
    writer.WriteInt(TOKEN_acting_capital, m_ActingCapital);
    if (m_GovernmentInExile != 0)
        writer.WriteBool(TOKEN_government_in_exile, true);
    if (m_InPlay == 0)
        writer.WriteBool(TOKEN_in_play, false);
    writer.WriteObjectMember(TOKEN_strategic_warfare, m_StrategicWarfare);
    WriteGoodsAndBattles(writer);
    WriteTechnology(writer);
    WritePolitics(writer);
    for (const CTimedModifier* modifier : m_TimedModifiers)
        if (modifier->IsValid())
            writer.WriteObjectMember(TOKEN_modifier, *modifier);
    WriteModifiersInPlay(writer);
    WriteFixed(writer, TOKEN_manpower, m_Manpower);
    WriteFixed(writer, TOKEN_nukes, m_Nukes);
    WriteConstructions(writer);
    for (std::size_t i = 0; i < std::size(AUTOMATION_KEYS); ++i)
        writer.WriteBool(AUTOMATION_KEYS[i], m_Automation[i] != 0);
    WriteActiveLeaders(writer);
    // Before the units: a fleet read without a base asks for the ports.
    if (m_Tag.IsValid() && !m_Tag.IsRebel())
        WriteCountryLists(writer, TOKEN_derived_lists, m_Lists, m_CoreBuildingLevels);
    // The access levels only rise between two updates: a game taken up
    // reads them as the running game holds them. A country without access
    // writes none.
    if (std::any_of(m_StrategicResources.begin(), m_StrategicResources.end(), [](int level) { return level > 0; }))
        WriteIntVector(writer, TOKEN_strategic_resource, m_StrategicResources);
    WriteUnits(writer);
    // The units read back in the order of their hierarchy; the hours follow
    // the order they joined the country in.
    if (m_Units->GetCount() > 1)
        WriteIdPairs(writer, TOKEN_unit_order, m_Units->GetOrder());
    WriteDeployments(writer);
    WriteRelations(writer);
    WriteLists(writer);
    for (const std::unique_ptr<CDiplomaticAction>& action : m_IncomingProposals)
        writer.WriteObjectMember(action->GetActionType(), *action);
}

void CCountry::WriteUnits(CWriter& writer) const
{
    m_Units->ClearWritten();
    for (const CUnit* unit : m_Units->GetTopLevelUnits())
    {
        const CArmy* army = unit->AsArmy();
        if (army != nullptr && (army->GetCarryingNavy() != nullptr || army->GetCarryingAir() != nullptr))
        {
            const CNavy* navy = army->GetCarryingNavy();
            if (navy != nullptr && army->GetCarryingAir() == nullptr && !navy->IsWritten() &&
                unit->IsDescendant(*navy))
                writer.WriteObjectMember(TOKEN_navy, *navy);
            continue;
        }
        writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
    }
}

void CCountry::WriteActiveLeaders(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_active_leaders);
    writer.BeginBlock();
    for (const CLeader* leader : m_Leaders)
        writer.WriteMember(std::to_string(leader->GetId().GetId()), *leader);
    writer.EndBlock();
}

void CCountry::ReadActiveLeaders(CReader& reader)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    m_Leaders.clear();
    while (NextBlockMember(reader))
    {
        std::uint32_t id = 0;
        const std::string_view key = reader.GetKeyText();
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        CLeader* leader = nullptr;
        if (error == std::errc() && end == key.data() + key.size())
            leader = dynamic_cast<CLeader*>(CIdRegistry::GetInstance().FindById(CID(CLeader::ID_TYPE, id)));
        if (leader == nullptr || !reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Active leader '" << key << "' of " << m_Tag.ToString()
                                    << " names no leader in " << reader.GetPath() << " # " << reader.GetLine()
                                    << std::endl;
            reader.SkipValue();
            continue;
        }
        // The block holds every trait and the skill only where it left the
        // data's: both start from the data's leader.
        leader->ResetFromHistory();
        leader->ClearTraits();
        CSavedLeaderBlock block(*leader);
        reader.ReadBlock(block);
        AddLeader(*leader);
    }
}

void CCountry::ReadLeaderReference(CReader& reader)
{
    CID id;
    if (!reader.ReadId(id))
        return;
    if (CLeader* leader = dynamic_cast<CLeader*>(CIdRegistry::GetInstance().FindById(id)))
        AddLeader(*leader);
}

void CCountry::ReadDerivedLists(CReader& reader)
{
    ReadCountryLists(reader, m_Lists, m_CoreBuildingLevels, m_Neighbours.size(),
                     CBuildingDataBase::GetInstance().GetEntries().size());
    std::fill(m_Neighbours.begin(), m_Neighbours.end(), 0);
    std::fill(m_NonExileNeighbours.begin(), m_NonExileNeighbours.end(), 0);
    for (const CCountryTag& tag : m_Lists.m_Neighbours)
        if (static_cast<std::size_t>(tag.GetIndex()) < m_Neighbours.size())
            m_Neighbours[static_cast<std::size_t>(tag.GetIndex())] = 1;
    for (const CCountryTag& tag : m_Lists.m_ControllerNeighbours)
        if (static_cast<std::size_t>(tag.GetIndex()) < m_NonExileNeighbours.size())
            m_NonExileNeighbours[static_cast<std::size_t>(tag.GetIndex())] = 1;
    m_ListsFromSave = true;
}

void CCountry::ReadUnit(CReader& reader, int token)
{
    SUnitReading reading;
    reading.m_Units = m_Units.get();
    reading.m_FromSave = GetCountryGameState().IsReadingSave();
    CUnit::ReadUnit(token, reader, m_Tag, reading);
    // A refused unit fails the whole save: the reader's error says so.
    if (reading.m_Refused)
        reader.ReportMalformed();
}

void CCountry::WriteGoodsAndBattles(CWriter& writer) const
{
    for (const auto& goods : SAVED_GOODS)
        writer.WriteObjectMember(goods.m_Key, m_Goods[static_cast<std::size_t>(goods.m_Block)]);
    std::vector<int> daily;
    for (int block = 0; block < COUNTRY_GOODS_COUNT; ++block)
    {
        const CGoodsPool& pool = m_Goods[static_cast<std::size_t>(block)];
        if (IsSavedOnItsOwn(block) || IsEmpty(pool))
            continue;
        daily.push_back(block);
        for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
            daily.push_back(pool.Get(good).GetRaw());
    }
    WriteIntVector(writer, TOKEN_daily_goods, daily);
    // The balance windows the scripts read; untouched windows are not written.
    const std::vector<int> balances{m_SupplyBalance.m_Minimum, m_SupplyBalance.m_Maximum, m_SupplyBalance.m_Average,
                                    m_MoneyBalance.m_Minimum,  m_MoneyBalance.m_Maximum,  m_MoneyBalance.m_Average};
    if (balances != std::vector<int>{SBalanceStatistics::START_MINIMUM, -SBalanceStatistics::START_MINIMUM, 0,
                                     SBalanceStatistics::START_MINIMUM, -SBalanceStatistics::START_MINIMUM, 0})
        WriteIntVector(writer, TOKEN_balance, balances);
    for (int kind = 0; kind < BATTLE_COUNT; ++kind)
        if (m_BattlesFought[static_cast<std::size_t>(kind)] > 0)
            writer.WriteInt(BATTLE_KEYS[kind], m_BattlesFought[static_cast<std::size_t>(kind)]);
    // The IC figures of the last IC update, which the day's sliders and
    // later hours read.
    if (m_MaxIC != 0)
        writer.WriteInt(TOKEN_ic, m_MaxIC);
    if (m_TotalIC != 0)
        writer.WriteInt(TOKEN_total_ic, m_TotalIC);
    if (m_ICLostToShortage != CFixedPoint())
        WriteFixed(writer, TOKEN_lost_IC, m_ICLostToShortage);
    if (m_ConnectedCoreIC != CFixedPoint())
        WriteFixed(writer, TOKEN_connected_core_ic, m_ConnectedCoreIC);
    // The day's leadership, which research and the build costs read until
    // the next day's figure replaces it.
    if (m_TotalLeadership != CFixedPoint())
        WriteFixed(writer, TOKEN_total_leadership, m_TotalLeadership);
    // The share of blockaded ports as its last update found it (nothing
    // included): the blockades have moved since, and the triggers read it.
    WriteFixed(writer, TOKEN_blockade, m_BlockadedPortShare);
}

void CCountry::WriteTechnology(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_technology, *m_TechnologyStatus);
    // Battles raise the doctrines' theoretical categories too; those are
    // written only when raised, so that a loaded game goes on with them.
    for (const CTechnologyCategory* category : GetTechnologies().GetCategories())
    {
        const CFixedPoint ability = GetOwnAbility(category->GetIndex());
        if (category->IsValid() && (!category->IsTheoretical() || ability != CFixedPoint()))
            writer.WriteFixedPointMember(ability, category->GetKey());
    }
    for (const SResearchEntry& entry : m_ResearchQueue)
        if (!entry.m_Removed)
            WriteKeyToken(writer, TOKEN_research, entry.m_Technology->GetToken(), entry.m_Technology->GetKey());
}

void CCountry::WritePolitics(CWriter& writer) const
{
    WriteDate(writer, TOKEN_last_election, m_LastElection);
    WriteDate(writer, TOKEN_last_surrender, m_LastSurrender);
    writer.WriteBool(TOKEN_election, m_NoElections == 0);
    writer.WriteInt(TOKEN_duration, m_Duration);
    for (const CCountryDate* entry : m_RemoveFog)
        writer.WriteObjectMember(TOKEN_remove_fow, *entry);
    if (IsAfterFirstYear(m_LastRebelAcceptance))
        WriteDate(writer, TOKEN_last_rebel_acceptance, m_LastRebelAcceptance);
    WriteFixed(writer, TOKEN_war_exhaustion, m_WarExhaustion);
    WriteFixed(writer, TOKEN_diplo_influence, m_DiploInfluence);
    writer.WriteInt(TOKEN_spiescaught, m_SpiesCaught);
    for (const auto& [key, sliders] : {std::pair{TOKEN_distribution, &m_ProductionSliders},
                                       std::pair{TOKEN_leadership, &m_LeadershipSliders}})
    {
        std::vector<CFixedPoint64> shares;
        for (const std::unique_ptr<CDistributionSetting>& slider : *sliders)
            shares.push_back(slider->GetShare());
        WriteFixedPoint64List(key, shares, writer);
    }
    writer.WriteObjectMember(TOKEN_organization, m_Organization);
    writer.WriteObjectMember(TOKEN_popularity, m_Popularity);
    WriteFixed(writer, TOKEN_neutrality, m_Neutrality);
    WriteFixed(writer, TOKEN_officers, m_Officers);
    WriteForceCounts(writer);
    if (m_Government->IsValid())
        WriteKeyToken(writer, TOKEN_government, m_Government->GetToken(), m_Government->GetKey());
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    for (std::size_t index = 1; index < m_Ministers.size(); ++index)
        if (m_Ministers[index]->IsValid())
        {
            writer.WriteMemberNameText(positions.GetGovernmentPositionByIndex(static_cast<int>(index)).GetKey());
            writer.WriteToken(CToken(std::to_string(m_Ministers[index]->GetId().GetId()), TOKEN_NUMBER));
            writer.WriteNewline();
        }
    const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
    for (std::size_t index = 1; index < m_Laws.size() && index < groups.size(); ++index)
        if (m_Laws[index]->IsValid())
        {
            writer.WriteMemberNameText(groups[index]->GetKey());
            writer.WriteToken(CToken(m_Laws[index]->GetKey(), m_Laws[index]->GetToken() > 0 ? m_Laws[index]->GetToken()
                                                                                             : TOKEN_STRING));
            writer.WriteNewline();
        }
    writer.WriteStringMember(TOKEN_ideology, m_RulingIdeology->GetKey());
}

void CCountry::WriteRelations(CWriter& writer) const
{
    // A status towards a country without provinces (a government in exile)
    // is written too when it holds anything, or a load would lose it.
    const CCountryDataBase& countries = CCountryDataBase::GetInstance();
    for (const CDiplomacyStatus& status : m_Relations)
    {
        const CCountry* other = countries.GetCountryByIndex(status.GetTarget().GetIndex());
        if (status.GetTarget().IsValid() && other != nullptr && (other->Exists() || !status.IsCleared()))
            writer.WriteMember(status.GetTarget().GetLetters(), status);
    }
    WriteMinisterPool(writer);
    writer.WriteMemberName(TOKEN_saved_templates);
    writer.BeginBlock();
    for (const std::unique_ptr<CDivisionTemplate>& division : m_SavedTemplates)
    {
        writer.WriteMemberNameText(division->GetName());
        division->Write(writer);
    }
    writer.EndBlock();
}

namespace
{
// An empty list: a save that holds it says there is nothing, where an older
// save without the key leaves what reading rebuilt.
void WriteEmptyBlock(CWriter& writer, int key)
{
    writer.WriteMemberName(key);
    writer.BeginBlock();
    writer.EndBlock();
}
} // namespace

// The names in use are not only the names the units bear: a cancelled
// construction's name stays taken, and a rebel's never is. Written in their
// order, so that every machine writes the same bytes, and written when empty
// too: only an older save lacks the list. A save read and not yet taken up
// holds the running game's names, as it holds its radars.
void CCountry::WriteUnitNaming(CWriter& writer) const
{
    if (std::any_of(m_NameCounters.begin(), m_NameCounters.end(), [](int cursor) { return cursor != 0; }))
        WriteIntVector(writer, TOKEN_name_cursors, m_NameCounters);
    std::vector<std::string> names;
    if (m_ReadUsedUnitNames)
        names = *m_ReadUsedUnitNames;
    else
    {
        names.assign(m_UsedUnitNames.begin(), m_UsedUnitNames.end());
        std::sort(names.begin(), names.end());
    }
    if (names.empty())
        WriteEmptyBlock(writer, TOKEN_used_unit_names);
    else
        WriteStringVector(writer, TOKEN_used_unit_names, names);
}

// Written when empty too, for the same reason as the names in use. A save
// read and not yet taken up holds the running game's list.
void CCountry::WriteRadarProvinces(CWriter& writer) const
{
    std::vector<int> ids;
    if (m_ReadRadarProvinces)
        ids = *m_ReadRadarProvinces;
    else
        for (const CProvince* province : m_RadarProvinces)
            if (province != nullptr)
                ids.push_back(province->GetProvinceID());
    if (ids.empty())
        WriteEmptyBlock(writer, TOKEN_radar_provinces);
    else
        WriteIntVector(writer, TOKEN_radar_provinces, ids);
}

void CCountry::TakeSavedUsedUnitNames()
{
    if (!m_ReadUsedUnitNames)
        return;
    m_UsedUnitNames = std::unordered_set<std::string>(m_ReadUsedUnitNames->begin(), m_ReadUsedUnitNames->end());
    m_ReadUsedUnitNames.reset();
}

void CCountry::WriteMinisterPool(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_ministers);
    writer.BeginBlock();
    if (!m_PossibleMinisters.IsEmpty())
    {
        writer.WriteIndent(writer.GetDepth());
        for (const CMinister* minister : m_PossibleMinisters)
        {
            writer.WriteToken(CToken(std::to_string(minister->GetId().GetId()), TOKEN_NUMBER));
            writer.WriteToken(TOKEN_SPACE);
        }
        writer.WriteNewline();
    }
    writer.EndBlock();
}

void CCountry::WriteLists(CWriter& writer) const
{
    WriteDate(writer, TOKEN_last_mission_cancel, m_LastMissionCancel);
    if (!m_LastMission.empty() && m_LastMission != CNullMission::NAME)
        writer.WriteStringMember(TOKEN_last_mission, m_LastMission);
    if (!m_LastCancelledMission.empty())
        writer.WriteStringMember(TOKEN_last_cancelled_mission, m_LastCancelledMission);
    writer.WriteObjectMember(TOKEN_ai_hard_strategy, *m_HardStrategy);
    writer.WriteObjectMember(TOKEN_ai_event_strategy, *m_EventStrategy);
    writer.WriteObjectMember(TOKEN_ai, *m_Strategy);
    if (m_ActiveMission->IsOrdinary())
        writer.WriteObjectMember(TOKEN_active_mission, *m_ActiveMission);
    for (const std::string& decision : m_Decisions)
        writer.WriteStringMember(TOKEN_decision, decision);
    // Every machine holds the locks of every player's country alike: they
    // change only by command.
    if (GetCountryGameState().IsHuman(m_Tag.GetIndex()) && !m_Tag.IsRebel())
        WriteIntVector(writer, TOKEN_slider_locks, m_SliderLocks);
    std::vector<std::string> friends;
    for (const CCountryTag& tag : m_HistoricalFriends)
        friends.emplace_back(tag.GetLetters());
    WriteStringVector(writer, TOKEN_historical_friends, friends);
    WriteUnitNaming(writer);
    WriteRadarProvinces(writer);
    if (m_Mobilised != 0)
        writer.WriteBool(TOKEN_mobilize, true);
    writer.WriteObjectMember(TOKEN_alignment, m_Alignment);
    WriteFixed(writer, TOKEN_dissent, m_Dissent);
    WriteFixed(writer, TOKEN_national_unity, m_NationalUnity);
    writer.WriteInt(TOKEN_escorts, m_Escorts);
    writer.WriteInt(TOKEN_convoys, m_Transports);
    // The upkeep's counts, which the computer reads until the next upkeep.
    writer.WriteInt(TOKEN_convoy_transports, m_TotalConvoyTransports);
    writer.WriteInt(TOKEN_kept_needed_transports, m_KeptNeededTransports);
    writer.WriteInt(TOKEN_reported_needed_transports, m_ReportedNeededTransports);
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        writer.WriteObjectMember(TOKEN_convoy, *convoy);
    WriteFixed(writer, TOKEN_spies, m_Spies);
    WriteSpyPresence(writer);
    WriteIntVector(writer, TOKEN_cabinet, m_Cabinet);
    WriteFixed(writer, TOKEN_prov_vp, m_ProvinceVictoryPoints);
    WriteFixed(writer, TOKEN_offmap_vp, m_OffMapVictoryPoints);

    std::vector<int> shared;
    for (std::size_t category = 0; category < m_AbilitySources.size(); ++category)
        if (m_AbilitySources[category].IsValid())
        {
            shared.push_back(m_AbilitySources[category].GetIndex());
            shared.push_back(static_cast<int>(category));
        }
    WriteIntVector(writer, TOKEN_shared_technologies, shared);

    if (!m_LendLeaseGiven.empty())
    {
        std::vector<int> targets;
        std::vector<CFixedPoint> shares;
        std::vector<CFixedPoint> effectiveness;
        for (const SLendLeaseGiven& entry : m_LendLeaseGiven)
        {
            targets.push_back(entry.m_Target.GetIndex());
            shares.push_back(entry.m_Share);
            effectiveness.push_back(entry.m_Effectiveness);
        }
        WriteIntVector(writer, TOKEN_lendlease_targets, targets);
        WriteFixedPointVector(TOKEN_lendlease_distributions, shares, writer);
        WriteFixedPointVector(TOKEN_lendlease_effectiveness, effectiveness, writer);
    }
    const struct
    {
        const std::vector<SLendLeaseReceived>& m_Entries;
        int m_SourceKey;
        int m_ValueKey;
    } received[] = {
        {m_LendLeaseReceived, TOKEN_lend_lease_from, TOKEN_lend_lease_from_values},
        {m_LendLeaseReceivedYesterday, TOKEN_lend_lease_from_yesterday, TOKEN_lend_lease_from_yesterday_values},
    };
    for (const auto& list : received)
    {
        std::vector<int> sources;
        std::vector<CFixedPoint> values;
        for (const SLendLeaseReceived& entry : list.m_Entries)
        {
            sources.push_back(entry.m_Source.GetIndex());
            values.push_back(entry.m_Value);
        }
        WriteIntVector(writer, list.m_SourceKey, sources);
        WriteFixedPointVector(list.m_ValueKey, values, writer);
    }
    if (m_LendLeaseIncome > CFixedPoint())
        WriteFixed(writer, TOKEN_lend_lease_income, m_LendLeaseIncome);
    if (m_LendLeaseIncomeYesterday > CFixedPoint())
        WriteFixed(writer, TOKEN_lend_lease_income_yesterday, m_LendLeaseIncomeYesterday);
    WriteFixed(writer, TOKEN_effective_neutrality, m_EffectiveNeutrality);
    writer.WriteStringMember(TOKEN_highest_threat, m_HighestThreat.GetLetters());
    if (!m_History->IsEmpty())
        writer.WriteObjectMember(TOKEN_history, *m_History);
}

bool CCountry::ReadMember(CReader& reader, int token)
{
    const bool filtered =
        !m_MemberFilter.empty() && std::find(m_MemberFilter.begin(), m_MemberFilter.end(), token) == m_MemberFilter.end();
    if (filtered || std::find(m_KeysToSkip.begin(), m_KeysToSkip.end(), token) != m_KeysToSkip.end())
    {
        reader.SkipValue();
        return true;
    }
    if (IsDiplomaticActionType(token) ||
        std::find(std::begin(DIPLOMATIC_ACTION_KEYS), std::end(DIPLOMATIC_ACTION_KEYS), token) !=
            std::end(DIPLOMATIC_ACTION_KEYS))
    {
        ReadIncomingProposal(reader, token);
        return true;
    }
    if (CUnit::GetLevelFromKeyword(token) != LEVEL_NONE)
    {
        ReadUnit(reader, token);
        return true;
    }
    switch (token)
    {
    case TOKEN_building_construction:
    case TOKEN_military_construction:
    case TOKEN_convoy_construction: ReadConstruction(reader, token); return true;
    case TOKEN_unit_deployment:
    case TOKEN_building_deployment: ReadDeployment(reader, token); return true;
    default: break;
    }
    if (ReadStateMember(reader, token) || ReadPoliticalMember(reader, token) || ReadListMember(reader, token) ||
        ReadSpyPresence(reader, token))
        return true;
    ReadNamedMember(reader);
    return true;
}

// A pending action through the factory; one of a class this version does not
// know is logged and skipped.
void CCountry::ReadIncomingProposal(CReader& reader, int token)
{
    std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(token);
    if (action == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown diplomatic action '" << reader.GetKeyText() << "' of " << m_Tag.ToString()
                                << " skipped in " << reader.GetPath() << " # " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return;
    }
    reader.ReadBlock(*action);
    m_IncomingProposals.push_back(std::move(action));
}

void CCountry::ReadStrategyBlock(CReader& reader, CAIStrategy& strategy)
{
    if (reader.IsValueBlock())
        reader.ReadBlock(strategy);
    else
    {
        reader.ReportMalformed();
        reader.SkipValue();
    }
}

bool CCountry::ReadStateMember(CReader& reader, int token)
{
    for (const auto& goods : SAVED_GOODS)
        if (token == goods.m_Key)
        {
            reader.ReadBlock(m_Goods[static_cast<std::size_t>(goods.m_Block)]);
            return true;
        }
    for (int kind = 0; kind < BATTLE_COUNT; ++kind)
        if (token == BATTLE_KEYS[kind])
        {
            reader.ReadInt(m_BattlesFought[static_cast<std::size_t>(kind)]);
            return true;
        }
    switch (token)
    {
    // IC is never negative, and no shortage loses more than nothing.
    case TOKEN_ic:
        reader.ReadInt(m_MaxIC);
        m_MaxIC = std::max(m_MaxIC, 0);
        return true;
    case TOKEN_total_ic:
        reader.ReadInt(m_TotalIC);
        m_TotalIC = std::max(m_TotalIC, 0);
        return true;
    case TOKEN_lost_IC:
        reader.ReadFixedPoint(m_ICLostToShortage);
        m_ICLostToShortage = std::min(m_ICLostToShortage, CFixedPoint());
        return true;
    case TOKEN_connected_core_ic: reader.ReadFixedPoint(m_ConnectedCoreIC); return true;
    case TOKEN_total_leadership:
        reader.ReadFixedPoint(m_TotalLeadership);
        m_LeadershipFromSave = true;
        return true;
    case TOKEN_blockade:
        reader.ReadFixedPoint(m_BlockadedPortShare);
        m_BlockadeShareFromSave = true;
        return true;
    default: break;
    }
    for (std::size_t i = 0; i < std::size(AUTOMATION_KEYS); ++i)
        if (token == AUTOMATION_KEYS[i])
        {
            bool value = true;
            if (reader.ReadBool(value))
                m_Automation[i] = value ? 1 : 0;
            return true;
        }
    if (token == TOKEN_daily_goods)
    {
        ReadDailyGoods(reader);
        return true;
    }
    switch (token)
    {
    case TOKEN_human: reader.SkipValue(); return true;
    case TOKEN_color:
        ReadColorBlock255(reader, m_Color);
        m_ColorSet[0] = m_Color;
        m_ColorGiven = 1;
        return true;
    case TOKEN_color2: ReadColorBlock255(reader, m_ColorSet[1]); return true;
    case TOKEN_major:
        m_Major = reader.GetValueType() == TOKEN_yes || reader.GetValueText() == "yes" ? 1 : 0;
        reader.SkipValue();
        return true;
    case TOKEN_unit_names: ReadUnitNames(reader); return true;
    case TOKEN_graphical_culture:
        if (const CGraphicalCultureType* culture = GetGraphicalCultureDataBase().FindByName(reader.GetValueText()))
            m_GraphicalCulture = culture;
        reader.SkipValue();
        return true;
    case TOKEN_default_templates:
        ReadTemplates(reader, m_DefaultTemplates);
        ResetSavedTemplates();
        return true;
    case TOKEN_saved_templates:
        m_SavedTemplates.clear();
        ReadTemplates(reader, m_SavedTemplates);
        return true;
    case TOKEN_strategic_warfare: reader.ReadBlock(m_StrategicWarfare); return true;
    case TOKEN_active_leaders: ReadActiveLeaders(reader); return true;
    case TOKEN_leader: ReadLeaderReference(reader); return true;
    case TOKEN_derived_lists: ReadDerivedLists(reader); return true;
    case TOKEN_strategic_resource:
    {
        const std::vector<int> levels = ReadInts(reader);
        for (std::size_t r = 0; r < levels.size() && r < m_StrategicResources.size(); ++r)
            m_StrategicResources[r] = std::max(levels[r], 0);
        return true;
    }
    case TOKEN_balance:
    {
        const std::vector<int> values = ReadInts(reader);
        if (values.size() == 6)
        {
            m_SupplyBalance = SBalanceStatistics{values[0], values[1], values[2]};
            m_MoneyBalance = SBalanceStatistics{values[3], values[4], values[5]};
        }
        else
            reader.ReportMalformed("balance");
        return true;
    }
    case TOKEN_unit_order:
    {
        std::vector<CID> order;
        ReadIdPairs(reader, order);
        m_Units->Reorder(order);
        return true;
    }
    case TOKEN_history:
        m_History->Clear();
        reader.ReadBlock(*m_History);
        if (!GetCountryGameState().IsReadingSave())
            KeepDefinedHistory();
        return true;
    case TOKEN_alignment: reader.ReadBlock(m_Alignment); return true;
    case TOKEN_distribution: ReadSliderShares(reader, true); return true;
    case TOKEN_leadership: ReadSliderShares(reader, false); return true;
    case TOKEN_flags: reader.ReadBlock(m_Flags); return true;
    case TOKEN_variables: reader.ReadBlock(m_Variables); return true;
    case TOKEN_capital: m_Capital = ReadProvinceId(reader); return true;
    case TOKEN_acting_capital: m_ActingCapital = ReadProvinceId(reader); return true;
    case TOKEN_government_in_exile:
    {
        bool exile = false;
        if (reader.ReadBool(exile))
            m_GovernmentInExile = exile ? 1 : 0;
        return true;
    }
    case TOKEN_in_play:
    {
        bool inPlay = true;
        if (reader.ReadBool(inPlay))
            m_InPlay = inPlay ? 1 : 0;
        return true;
    }
    case TOKEN_mobilize:
    {
        bool mobilised = false;
        if (reader.ReadBool(mobilised))
            m_Mobilised = mobilised ? 1 : 0;
        return true;
    }
    case TOKEN_technology: reader.ReadBlock(*m_TechnologyStatus); return true;
    case TOKEN_research:
        if (const CTechnology* technology = GetTechnologies().GetTechnology(reader.GetValueText()))
            AddToResearchQueue(*technology);
        reader.SkipValue();
        return true;
    case TOKEN_manpower:
        reader.ReadFixedPoint(m_Manpower);
        m_FreeManpower = m_Manpower;
        return true;
    case TOKEN_nukes: reader.ReadFixedPoint(m_Nukes); return true;
    case TOKEN_officers: reader.ReadFixedPoint(m_Officers); return true;
    case TOKEN_force_counts: ReadForceCounts(reader); return true;
    case TOKEN_escorts: reader.ReadInt(m_Escorts); return true;
    case TOKEN_convoys: reader.ReadInt(m_Transports); return true;
    case TOKEN_convoy_transports: reader.ReadInt(m_TotalConvoyTransports); return true;
    case TOKEN_kept_needed_transports: reader.ReadInt(m_KeptNeededTransports); return true;
    case TOKEN_reported_needed_transports: reader.ReadInt(m_ReportedNeededTransports); return true;
    case TOKEN_convoy: ReadConvoy(reader); return true;
    case TOKEN_spies: reader.ReadFixedPoint(m_Spies); return true;
    case TOKEN_prov_vp: reader.ReadFixedPoint(m_ProvinceVictoryPoints); return true;
    case TOKEN_offmap_vp: reader.ReadFixedPoint(m_OffMapVictoryPoints); return true;
    case TOKEN_spiescaught: reader.ReadInt(m_SpiesCaught); return true;
    default: return false;
    }
}

bool CCountry::ReadPoliticalMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_ministers: ReadMinisters(reader); return true;
    case TOKEN_duration:
    {
        int months = 0;
        if (reader.ReadInt(months))
        {
            if (months < 0)
                LOG(LOG_CATEGORY_ERROR) << "Negative duration " << months << " of " << m_Tag.ToString()
                                        << " read as 0 in " << reader.GetPath() << " # " << reader.GetLine()
                                        << std::endl;
            SetDuration(months);
        }
        return true;
    }
    case TOKEN_last_election:
        m_LastElection = ReadDate(reader);
        if (!GetCountryGameState().IsReadingSave())
            m_ElectionReference = m_LastElection;
        return true;
    case TOKEN_last_surrender: m_LastSurrender = ReadDate(reader); return true;
    case TOKEN_last_rebel_acceptance: m_LastRebelAcceptance = ReadDate(reader); return true;
    case TOKEN_last_mission_cancel: m_LastMissionCancel = ReadDate(reader); return true;
    case TOKEN_last_mission: reader.ReadString(m_LastMission); return true;
    case TOKEN_last_cancelled_mission: reader.ReadString(m_LastCancelledMission); return true;
    case TOKEN_ai: ReadStrategyBlock(reader, *m_Strategy); return true;
    case TOKEN_ai_hard_strategy: ReadStrategyBlock(reader, *m_HardStrategy); return true;
    case TOKEN_ai_event_strategy: ReadStrategyBlock(reader, *m_EventStrategy); return true;
    case TOKEN_active_mission: reader.ReadBlock(*m_ActiveMission); return true;
    case TOKEN_decision:
    {
        std::string decision;
        if (reader.ReadString(decision))
            AddDecision(decision);
        return true;
    }
    case TOKEN_election:
    {
        bool election = true;
        if (reader.ReadBool(election))
            m_NoElections = election ? 0 : 1;
        return true;
    }
    case TOKEN_war_exhaustion: reader.ReadFixedPoint(m_WarExhaustion); return true;
    case TOKEN_diplo_influence: reader.ReadFixedPoint(m_DiploInfluence); return true;
    case TOKEN_organization: reader.ReadBlock(m_Organization); return true;
    case TOKEN_popularity: reader.ReadBlock(m_Popularity); return true;
    case TOKEN_neutrality: reader.ReadFixedPoint(m_Neutrality); return true;
    case TOKEN_effective_neutrality: reader.ReadFixedPoint(m_EffectiveNeutrality); return true;
    case TOKEN_dissent: reader.ReadFixedPoint(m_Dissent); return true;
    case TOKEN_national_unity: reader.ReadFixedPoint(m_NationalUnity); return true;
    case TOKEN_government:
        if (CGovernment* government = CGovernmentDataBase::GetInstance().FindByName(reader.GetValueText()))
            m_Government = government;
        reader.SkipValue();
        return true;
    case TOKEN_ideology:
    {
        std::string name;
        if (reader.ReadString(name))
        {
            CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(name);
            m_RulingIdeology = ideology != nullptr ? ideology : &CNullIdeology::GetInstance();
        }
        return true;
    }
    case TOKEN_modifier:
    {
        auto modifier = std::make_unique<CTimedModifier>();
        reader.ReadBlock(*modifier);
        if (modifier->IsValid())
            m_TimedModifiers.AddTail(modifier.release());
        return true;
    }
    case TOKEN_triggered_modifiers: ReadTriggeredModifiers(reader); return true;
    case TOKEN_modifier_values:
    {
        m_CumulativeModifier.GrowToKeyCount();
        m_CumulativeModifier.Clear();
        CModifierValues values(m_CumulativeModifier);
        reader.ReadBlock(values);
        m_ModifierFromSave = true;
        return true;
    }
    case TOKEN_remove_fow:
    {
        auto entry = std::make_unique<CCountryDate>();
        reader.ReadBlock(*entry);
        m_RemoveFog.AddTail(entry.release());
        return true;
    }
    case TOKEN_highest_threat:
    {
        std::string letters;
        if (reader.ReadString(letters))
            m_HighestThreat = CCountryTag::FromText(letters);
        return true;
    }
    default: return false;
    }
}

bool CCountry::ReadListMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_cabinet:
    {
        // One seat count per ideology: the list replaces the reset's zeros.
        const std::vector<int> seats = ReadInts(reader);
        std::fill(m_Cabinet.begin(), m_Cabinet.end(), 0);
        std::copy_n(seats.begin(), std::min(seats.size(), m_Cabinet.size()), m_Cabinet.begin());
        return true;
    }
    case TOKEN_slider_locks:
    {
        const std::vector<int> locks = ReadInts(reader);
        m_SliderLocks.assign(PRODUCTION_SLIDER_COUNT, 0);
        std::copy_n(locks.begin(), std::min(locks.size(), m_SliderLocks.size()), m_SliderLocks.begin());
        return true;
    }
    case TOKEN_name_cursors:
    {
        std::vector<int> cursors;
        ReadIntVector(reader, cursors);
        // The search wraps a cursor outside its list to the start.
        for (std::size_t type = 0; type < cursors.size() && type < m_NameCounters.size(); ++type)
            m_NameCounters[type] = cursors[type];
        return true;
    }
    case TOKEN_used_unit_names:
        m_ReadUsedUnitNames.emplace();
        ReadStringVector(reader, *m_ReadUsedUnitNames);
        return true;
    case TOKEN_radar_provinces:
        m_ReadRadarProvinces.emplace();
        ReadIntVector(reader, *m_ReadRadarProvinces);
        return true;
    case TOKEN_historical_friends:
    {
        std::vector<std::string> letters;
        ReadStringVector(reader, letters);
        m_HistoricalFriends.RemoveAll();
        for (const std::string& text : letters)
            m_HistoricalFriends.AddTail(CCountryTag::FromText(text));
        return true;
    }
    case TOKEN_shared_technologies:
    {
        const std::vector<int> pairs = ReadInts(reader);
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        {
            const CCountry* source = CountryAtIndex(pairs[i]);
            if (source != nullptr && source != this && pairs[i + 1] >= 0 &&
                pairs[i + 1] < static_cast<int>(m_AbilitySources.size()))
                SetAbilitySource(pairs[i + 1], source->GetTag());
            else
                ReportDroppedCountryEntry(reader, "shared technology", pairs[i]);
        }
        return true;
    }
    case TOKEN_lendlease_targets:
        for (const int index : ReadInts(reader))
        {
            const CCountry* target = CountryAtIndex(index);
            if (target != nullptr && target != this && !IsGivingLendLeaseToTarget(target->GetTag()))
                m_LendLeaseGiven.push_back({target->GetTag(), CFixedPoint(), CFixedPoint::FromRaw(1000)});
            else
                ReportDroppedCountryEntry(reader, "lend-lease target", index);
        }
        return true;
    case TOKEN_lendlease_distributions:
    case TOKEN_lendlease_effectiveness:
    {
        const std::vector<CFixedPoint> values = ReadFixedValues(reader);
        if (values.size() == m_LendLeaseGiven.size())
            for (std::size_t i = 0; i < values.size(); ++i)
                (token == TOKEN_lendlease_distributions ? m_LendLeaseGiven[i].m_Share
                                                        : m_LendLeaseGiven[i].m_Effectiveness) = values[i];
        return true;
    }
    case TOKEN_lend_lease_from:
    case TOKEN_lend_lease_from_yesterday:
    {
        std::vector<SLendLeaseReceived>& entries = GetLendLeaseReceived(token == TOKEN_lend_lease_from_yesterday);
        for (const int index : ReadInts(reader))
        {
            const CCountry* source = CountryAtIndex(index);
            const bool listed = std::any_of(entries.begin(), entries.end(), [index](const SLendLeaseReceived& entry) {
                return entry.m_Source.GetIndex() == index;
            });
            if (source != nullptr && source != this && !listed)
                entries.push_back({source->GetTag(), {}});
            else
                ReportDroppedCountryEntry(reader, "lend-lease giver", index);
        }
        return true;
    }
    case TOKEN_lend_lease_from_values:
    case TOKEN_lend_lease_from_yesterday_values:
    {
        std::vector<SLendLeaseReceived>& entries = GetLendLeaseReceived(token == TOKEN_lend_lease_from_yesterday_values);
        const std::vector<CFixedPoint> values = ReadFixedValues(reader);
        if (values.size() == entries.size())
            for (std::size_t i = 0; i < values.size(); ++i)
                entries[i].m_Value = values[i];
        return true;
    }
    case TOKEN_lend_lease_income: reader.ReadFixedPoint(m_LendLeaseIncome); return true;
    case TOKEN_lend_lease_income_yesterday: reader.ReadFixedPoint(m_LendLeaseIncomeYesterday); return true;
    default: return false;
    }
}

void CCountry::ReadNamedMember(CReader& reader)
{
    const std::string_view key = reader.GetKeyText();
    if (key.size() == static_cast<std::size_t>(CCountryTag::LETTER_COUNT))
        if (const CCountryTag tag = CCountryTag::FromText(key); tag.IsValid())
        {
            if (CDiplomacyStatus* status = GetRelation(tag.GetIndex()))
            {
                // The block names a policy only when there is one. The
                // provinces, read before the countries, may have chosen one
                // while taking their controllers; without the key it is none.
                status->SetOccupationPolicy(nullptr);
                reader.ReadBlock(*status);
            }
            else
                reader.SkipValue();
            return;
        }
    if (const CTechnologyCategory* category = FindAbilityCategory(key))
    {
        CFixedPoint ability;
        if (reader.ReadFixedPoint(ability))
            SetAbility(category->GetIndex(), std::min(ability, CDefines::GetInstance().Get(ECountryDefine::MAX_TECH_ABILITY)));
        return;
    }
    if (const CLawGroup* group = CLawDataBase::GetInstance().FindGroup(key); group != nullptr && group->IsValid())
    {
        CLaw* law = CLawDataBase::GetInstance().FindLaw(reader.GetValueText());
        if (law != nullptr)
            SetLaw(group->GetIndex(), *law);
        else
            LOG(LOG_CATEGORY_ERROR) << "Unknown law ==>'" << reader.GetValueText() << "'<==  in " << reader.GetPath()
                                    << " # " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return;
    }
    if (const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance().FindByName(key);
        position != nullptr && position->IsValid())
    {
        const std::string text(reader.GetValueText());
        std::uint32_t id = 0;
        CMinister* minister = reader.ReadUnsigned(id) ? FindMinister(id) : nullptr;
        if (minister != nullptr)
            SetMinister(position->GetIndex(), *minister);
        else
            LOG(LOG_CATEGORY_ERROR) << "Unknown minister ==>'" << text << "'<==  in " << reader.GetPath() << " # "
                                    << reader.GetLine() << std::endl;
        return;
    }
    LOG(LOG_CATEGORY_ERROR) << "Unknown tag ==>'" << key << "'<==  in country file " << reader.GetPath() << " # "
                            << reader.GetLine() << std::endl;
    reader.SkipValue();
}

void CCountry::ReadMinisters(CReader& reader)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    // Read token by token: "id = { ... }" defines one of the country's own
    // ministers, a bare id names a minister the country may appoint, and the
    // two may stand side by side.
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT || !reader.Take() || next == TOKEN_CLOSE_BRACE)
            return;
        if (next == TOKEN_OPEN_BRACE)
        {
            reader.ReportMalformed();
            SkipOpenBlock(reader);
            continue;
        }
        const std::string key(reader.GetLexer().GetTokenText());
        if (reader.Peek() != TOKEN_EQUALS)
        {
            std::uint32_t id = 0;
            if (!ParseMinisterId(key, id))
                reader.ReportMalformed();
            else if (CMinister* minister = FindMinister(id))
                m_PossibleMinisters.AddTail(minister);
            continue;
        }
        reader.Take();
        if (reader.Peek() != TOKEN_OPEN_BRACE)
        {
            reader.Take();
            reader.ReportMalformed();
            continue;
        }
        reader.Take();
        ReadMinisterDefinition(reader, key);
    }
}

void CCountry::ReadMinisterDefinition(CReader& reader, const std::string& key)
{
    std::uint32_t id = 0;
    bool known = !ParseMinisterId(key, id);
    for (const CMinister* minister : m_HistoricalMinisters)
        known = known || minister->GetId().GetId() == id;
    if (known)
    {
        LOG(LOG_CATEGORY_ERROR) << (id == 0 ? "Minister '" + key + "' is no id" : "Duplicate minister id " + key)
                                << " of " << m_Tag.ToString() << " in " << reader.GetPath() << " # "
                                << reader.GetLine() << std::endl;
        SkipOpenBlock(reader);
        return;
    }
    CMinister::NoteId(id);
    auto minister = std::make_unique<CMinister>();
    minister->RegisterId(CID(CMinister::ID_TYPE, id));
    minister->Read(reader);
    m_HistoricalMinisters.AddTail(minister.release());
}

void CCountry::ReadUnitNames(CReader& reader)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    while (NextBlockMember(reader))
    {
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText());
        if (type == nullptr || !reader.IsValueBlock() ||
            type->GetIndex() < 0 || type->GetIndex() >= static_cast<int>(m_UnitNames.size()))
        {
            LOG(LOG_CATEGORY_ERROR) << "Unit names of '" << reader.GetKeyText() << "', which is no unit type, of "
                                    << m_Tag.ToString() << " in " << reader.GetPath() << " # " << reader.GetLine()
                                    << std::endl;
            reader.SkipValue();
            continue;
        }
        ReadStringVector(reader, m_UnitNames[static_cast<std::size_t>(type->GetIndex())]);
    }
}

void CCountry::ReadTemplates(CReader& reader, std::vector<std::unique_ptr<CDivisionTemplate>>& templates)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    while (NextBlockMember(reader))
    {
        if (!reader.IsValueBlock())
        {
            reader.ReportMalformed();
            continue;
        }
        auto division = std::make_unique<CDivisionTemplate>(std::string(reader.GetKeyText()));
        reader.ReadBlock(*division);
        templates.push_back(std::move(division));
    }
}

void CCountry::ReadSliderShares(CReader& reader, bool production)
{
    std::vector<std::unique_ptr<CDistributionSetting>>& sliders = production ? m_ProductionSliders : m_LeadershipSliders;
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    std::size_t next = 0;
    ReadTokenList(reader, [&](int type, std::string_view text) {
        CFixedPoint64 share;
        if (reader.IsBinary() || type == TOKEN_FIXED_POINT64)
        {
            std::int64_t raw = 0;
            std::from_chars(text.data(), text.data() + text.size(), raw);
            share = CFixedPoint64::FromRaw(raw);
        }
        else
            share = CToken(text, type).GetFixedPoint64();
        // A share above 1.0 is a percentage; what still lies outside 0 to 1.0
        // is held to it, so that a budget times a share fits 64 bits.
        if (share.GetRaw() > CFixedPoint64::ONE)
            share = CFixedPoint64::FromRaw(share.GetRaw() / 100);
        if (share.GetRaw() < 0 || share.GetRaw() > CFixedPoint64::ONE)
        {
            LOG(LOG_CATEGORY_ERROR) << "Share " << text << " of " << m_Tag.ToString() << " out of 0 to 1 in "
                                    << reader.GetPath();
            share = CFixedPoint64::FromRaw(std::clamp<std::int64_t>(share.GetRaw(), 0, CFixedPoint64::ONE));
        }
        if (next < sliders.size())
            sliders[next]->SetShare(share);
        ++next;
    });
}

void CCountry::WriteSpyPresence(CWriter& writer) const
{
    if (m_SpyPresence.empty())
        return;
    std::vector<int> priorities;
    std::vector<CFixedPoint> allocations;
    std::vector<std::string> dates;
    std::vector<int> missions;
    std::vector<CFixedPoint> covertPoints;
    for (const CSpyPresence& presence : m_SpyPresence)
    {
        priorities.push_back(presence.GetPriority());
        allocations.push_back(presence.GetLevel());
        dates.push_back(presence.GetLastMissionChangeDate().ToString());
        for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
            missions.push_back(presence.GetMissionPriority(mission));
        covertPoints.push_back(presence.GetCovertPoints());
    }
    WriteIntVector(writer, TOKEN_spy_priority, priorities);
    WriteFixedPointVector(TOKEN_spy_allocation, allocations, writer);
    WriteStringVector(writer, TOKEN_spy_date, dates);
    WriteIntVector(writer, TOKEN_spy_mission, missions);
    WriteFixedPointVector(TOKEN_covert_ops_points, covertPoints, writer);
    const CDistributeEspionage& espionage = GetEspionageSetting();
    if (!espionage.HasInitialCursors())
    {
        const CDistributeEspionage::Cursors& cursors = espionage.GetCursors();
        WriteIntVector(writer, TOKEN_spy_cursors, std::vector<int>(cursors.begin(), cursors.end()));
    }
}

// Four cursors; a list of another length or a cursor below 1 is logged and
// the cursors stay 1.
void CCountry::ReadSpyCursors(CReader& reader)
{
    const std::vector<int> values = ReadInts(reader);
    CDistributeEspionage::Cursors cursors{};
    const bool valid = values.size() == cursors.size() &&
                       std::all_of(values.begin(), values.end(), [](int cursor) { return cursor >= 1; });
    if (!valid)
    {
        LOG(LOG_CATEGORY_ERROR) << "Bad spy_cursors of " << m_Tag.ToString() << " read as 1 in " << reader.GetPath()
                                << " # " << reader.GetLine() << std::endl;
        return;
    }
    std::copy(values.begin(), values.end(), cursors.begin());
    GetEspionageSetting().SetCursors(cursors);
}

// A priority outside 0 .. highest is reported and read as 0.
int CCountry::CheckedSpyPriority(CReader& reader, const char* key, int value, int highest) const
{
    if (value >= 0 && value <= highest)
        return value;
    LOG(LOG_CATEGORY_ERROR) << "'" << key << "' of " << m_Tag.ToString() << " holds the priority " << value
                            << ", read as 0, in " << reader.GetPath() << " # " << reader.GetLine() << std::endl;
    return 0;
}

bool CCountry::ReadSpyPresence(CReader& reader, int token)
{
    // Values beyond the records are dropped.
    const std::size_t count = m_SpyPresence.size();
    switch (token)
    {
    case TOKEN_spy_priority:
    {
        const std::vector<int> values = ReadInts(reader);
        for (std::size_t i = 0; i < values.size() && i < count; ++i)
            m_SpyPresence[i].SetPriority(CheckedSpyPriority(reader, "spy_priority", values[i],
                                                            CSpyPresence::MAX_SPY_PRIORITY));
        return true;
    }
    case TOKEN_spy_allocation:
    case TOKEN_covert_ops_points:
    {
        const std::vector<CFixedPoint> values = ReadFixedValues(reader);
        for (std::size_t i = 0; i < values.size() && i < count; ++i)
            if (token == TOKEN_spy_allocation)
                m_SpyPresence[i].SetLevel(values[i]);
            else
                m_SpyPresence[i].SetCovertPoints(values[i]);
        return true;
    }
    case TOKEN_spy_date:
    {
        std::vector<std::string> dates;
        ReadStringVector(reader, dates);
        for (std::size_t i = 0; i < dates.size() && i < count; ++i)
            m_SpyPresence[i].SetLastMissionChangeDate(COrvDate(dates[i]));
        return true;
    }
    case TOKEN_spy_cursors: ReadSpyCursors(reader); return true;
    case TOKEN_spy_mission:
    {
        const std::vector<int> values = ReadInts(reader);
        if (values.size() >= count * SPYMISSION_MAX)
            for (std::size_t record = 0; record < count; ++record)
            {
                std::array<int, SPYMISSION_MAX> priorities{};
                for (std::size_t mission = 0; mission < priorities.size(); ++mission)
                    priorities[mission] = CheckedSpyPriority(reader, "spy_mission",
                                                             values[record * SPYMISSION_MAX + mission], INT_MAX);
                m_SpyPresence[record].SetMissionPriorities(priorities);
            }
        return true;
    }
    default: return false;
    }
}

// In a running game the triggered modifiers switch and the global modifier
// is summed at the start of the country's day and after its changes, not
// when a game is taken up: a loaded game starts from what the running one
// last found. Before a new game is taken up nothing is summed for play yet;
// a save read and not yet taken up holds the running game's sum.
void CCountry::WriteModifiersInPlay(CWriter& writer) const
{
    if (!GetCountryGameState().IsGameRunning() && !m_ModifierFromSave)
        return;
    std::vector<std::string> triggered;
    for (const CStaticModifier* modifier : m_ActiveTriggeredModifiers)
        triggered.push_back(modifier->GetTag());
    WriteStringVector(writer, TOKEN_triggered_modifiers, triggered);
    writer.WriteObjectMember(TOKEN_modifier_values, CModifierValues(m_CumulativeModifier));
}

// A name that is no triggered modifier may be a static one set in force
// directly; a name that is neither is logged and left out.
void CCountry::ReadTriggeredModifiers(CReader& reader)
{
    std::vector<std::string> names;
    ReadStringVector(reader, names);
    for (const std::string& name : names)
    {
        const CStaticModifier* modifier = CTriggeredModifierDataBase::GetInstance().FindByName(name);
        if (modifier == nullptr)
            modifier = CStaticModifierDataBase::GetInstance().FindByName(name);
        if (modifier == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown triggered modifier '" << name << "' of " << m_Tag.ToString()
                                    << " in " << reader.GetPath() << " # " << reader.GetLine() << std::endl;
            continue;
        }
        SetTriggeredModifierActive(*modifier, true);
    }
}

// A malformed list is reported and its good entries kept; an entry naming a
// block saved under its own key, or no block, is dropped.
void CCountry::ReadDailyGoods(CReader& reader)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    bool malformed = values.size() % DAILY_GOODS_ENTRY != 0;
    for (std::size_t entry = 0; entry + DAILY_GOODS_ENTRY <= values.size(); entry += DAILY_GOODS_ENTRY)
    {
        const int block = values[entry];
        if (block < 0 || block >= COUNTRY_GOODS_COUNT || IsSavedOnItsOwn(block))
        {
            malformed = true;
            continue;
        }
        CGoodsPool& pool = m_Goods[static_cast<std::size_t>(block)];
        for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
            pool.Set(good, CFixedPoint::FromRaw(values[entry + 1 + static_cast<std::size_t>(good)]));
    }
    if (malformed)
        reader.ReportMalformed();
}
