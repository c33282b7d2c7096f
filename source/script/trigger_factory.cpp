// The trigger factory: the keyword table, the named objects, the scope keys,
// and the fix-up of names that technologies' conditions meet before they
// are defined.

#include "script/trigger.h"

#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/map.h"
#include "map/region.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/casus_belli_triggers.h"
#include "script/combat_triggers.h"
#include "script/condition_keywords.h"
#include "script/date_identity_triggers.h"
#include "script/diplomatic_relation_triggers.h"
#include "script/espionage_triggers.h"
#include "script/event_scope.h"
#include "script/force_triggers.h"
#include "script/home_front_triggers.h"
#include "script/placeholder_trigger.h"
#include "script/politics_triggers.h"
#include "script/province_feature_triggers.h"
#include "script/province_ownership_triggers.h"
#include "script/scope_trigger.h"
#include "script/unit_triggers.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <iterator>

namespace
{
// The shape a keyword's value should have. ReadMember uses it to choose between handing the child
// one token and letting the child read a block of members.
enum class EForm
{
    // The child takes one token through ReadValue; if the script gives a block instead, the child
    // is kept with its default value and the block is skipped.
    VALUE,
    // The child reads its own members through ReadBlockMember, unless it is a placeholder, whose
    // contents are not read.
    BLOCK
};

// One row of the keyword table. The position of a row is itself data, since a placeholder is told
// the index of its row, so rows are passed on by pointer or reference into the table and not as
// copies.
struct SKeywordRow
{
    int m_Token;
    EForm m_Form;
};

// The condition keywords; a row whose leaf has no class reads as a placeholder.
const SKeywordRow KEYWORDS[] = {
    {TOKEN_active_mission, EForm::VALUE},
    {TOKEN_ai, EForm::VALUE},
    {TOKEN_air_battles_fought, EForm::VALUE},
    {TOKEN_alliance_with, EForm::VALUE},
    {TOKEN_always, EForm::VALUE},
    {TOKEN_and, EForm::BLOCK},
    {TOKEN_any_core, EForm::BLOCK},
    {TOKEN_any_neighbor_country, EForm::BLOCK},
    {TOKEN_any_neighbor_province, EForm::BLOCK},
    {TOKEN_any_owned_province, EForm::BLOCK},
    {TOKEN_base_neutrality, EForm::VALUE},
    {TOKEN_blockade, EForm::VALUE},
    {TOKEN_brigade_exist, EForm::VALUE},
    {TOKEN_brigade_in_combat, EForm::VALUE},
    {TOKEN_can_create_vassals, EForm::VALUE},
    {TOKEN_capital, EForm::VALUE},
    {TOKEN_casus_belli, EForm::VALUE},
    {TOKEN_check_variable, EForm::BLOCK},
    {TOKEN_continent, EForm::VALUE},
    {TOKEN_controlled_by, EForm::VALUE},
    {TOKEN_controls, EForm::VALUE},
    {TOKEN_country_units_in_province, EForm::VALUE},
    {TOKEN_crude_oil, EForm::VALUE},
    {TOKEN_date, EForm::VALUE},
    {TOKEN_dissent, EForm::VALUE},
    {TOKEN_empty, EForm::VALUE},
    {TOKEN_enemy, EForm::BLOCK},
    {TOKEN_enemy_ic_ratio, EForm::VALUE},
    {TOKEN_energy, EForm::VALUE},
    {TOKEN_exists, EForm::VALUE},
    {TOKEN_faction, EForm::VALUE},
    {TOKEN_faction_progress, EForm::VALUE},
    {TOKEN_frontage_full, EForm::VALUE},
    {TOKEN_government, EForm::VALUE},
    {TOKEN_government_in_exile, EForm::VALUE},
    {TOKEN_guarantee, EForm::VALUE},
    {TOKEN_has_armour_unit, EForm::VALUE},
    {TOKEN_has_building, EForm::VALUE},
    {TOKEN_has_cb, EForm::BLOCK},
    {TOKEN_has_combat_modifier, EForm::VALUE},
    {TOKEN_has_combined_arms, EForm::VALUE},
    {TOKEN_has_country_flag, EForm::VALUE},
    {TOKEN_has_country_modifier, EForm::VALUE},
    {TOKEN_has_empty_adjacent_province, EForm::VALUE},
    {TOKEN_has_global_flag, EForm::VALUE},
    {TOKEN_has_hostile_spy_mission, EForm::VALUE},
    {TOKEN_has_leader, EForm::VALUE},
    {TOKEN_has_province_flag, EForm::VALUE},
    {TOKEN_has_province_modifier, EForm::VALUE},
    {TOKEN_has_removable_minister, EForm::VALUE},
    {TOKEN_has_strategic_resource, EForm::VALUE},
    {TOKEN_has_wargoal, EForm::VALUE},
    {TOKEN_ideology, EForm::VALUE},
    {TOKEN_ideology_group, EForm::VALUE},
    {TOKEN_is_attacker, EForm::VALUE},
    {TOKEN_is_blockaded, EForm::VALUE},
    {TOKEN_is_capital, EForm::VALUE},
    {TOKEN_is_convoy, EForm::VALUE},
    {TOKEN_is_core, EForm::VALUE},
    {TOKEN_is_in_any_faction, EForm::VALUE},
    {TOKEN_is_mission_country, EForm::VALUE},
    {TOKEN_is_mission_province, EForm::VALUE},
    {TOKEN_is_possible_vassal, EForm::VALUE},
    {TOKEN_is_subject, EForm::VALUE},
    {TOKEN_is_threatend, EForm::VALUE},
    {TOKEN_is_winner, EForm::VALUE},
    {TOKEN_land_battles_fought, EForm::VALUE},
    {TOKEN_last_air_battle_loser_losses, EForm::VALUE},
    {TOKEN_last_air_battle_winner_losses, EForm::VALUE},
    {TOKEN_last_battle_loser_losses, EForm::VALUE},
    {TOKEN_last_battle_winner_losses, EForm::VALUE},
    {TOKEN_last_mission, EForm::VALUE},
    {TOKEN_last_naval_battle_loser_losses, EForm::VALUE},
    {TOKEN_last_naval_battle_winner_losses, EForm::VALUE},
    {TOKEN_leadership, EForm::VALUE},
    {TOKEN_lost_IC, EForm::VALUE},
    {TOKEN_lost_national, EForm::VALUE},
    {TOKEN_manpower, EForm::VALUE},
    {TOKEN_manpower_percentage, EForm::VALUE},
    {TOKEN_max_manpower, EForm::VALUE},
    {TOKEN_max_manpower_greater_than, EForm::VALUE},
    {TOKEN_metal, EForm::VALUE},
    {TOKEN_military_access, EForm::VALUE},
    {TOKEN_minister_alive, EForm::VALUE},
    {TOKEN_money, EForm::VALUE},
    {TOKEN_month, EForm::VALUE},
    {TOKEN_national_unity, EForm::VALUE},
    {TOKEN_nationalism, EForm::VALUE},
    {TOKEN_naval_battles_fought, EForm::VALUE},
    {TOKEN_neighbour, EForm::VALUE},
    {TOKEN_neutrality, EForm::VALUE},
    {TOKEN_non_aggression_pact, EForm::VALUE},
    {TOKEN_not, EForm::BLOCK},
    {TOKEN_num_in_faction, EForm::VALUE},
    {TOKEN_num_of_allies, EForm::VALUE},
    {TOKEN_num_of_cities, EForm::VALUE},
    {TOKEN_num_of_convoys, EForm::VALUE},
    {TOKEN_num_of_ports, EForm::VALUE},
    {TOKEN_num_of_revolts, EForm::VALUE},
    {TOKEN_num_of_vassals, EForm::VALUE},
    {TOKEN_or, EForm::BLOCK},
    {TOKEN_organisation, EForm::VALUE},
    {TOKEN_out_of_supply_days, EForm::VALUE},
    {TOKEN_owned_by, EForm::VALUE},
    {TOKEN_owns, EForm::VALUE},
    {TOKEN_popularity, EForm::VALUE},
    {TOKEN_port, EForm::VALUE},
    {TOKEN_province_id, EForm::VALUE},
    {TOKEN_province_temperature, EForm::VALUE},
    {TOKEN_pure_revolt_risk, EForm::VALUE},
    {TOKEN_rare_materials, EForm::VALUE},
    {TOKEN_region, EForm::VALUE},
    {TOKEN_relation, EForm::BLOCK},
    {TOKEN_remove_fow, EForm::VALUE},
    {TOKEN_reserves, EForm::VALUE},
    {TOKEN_revolt_percentage, EForm::VALUE},
    {TOKEN_revolt_risk, EForm::VALUE},
    {TOKEN_skill, EForm::VALUE},
    {TOKEN_skill_advantage, EForm::VALUE},
    {TOKEN_spies, EForm::VALUE},
    {TOKEN_spy_mission_count, EForm::BLOCK},
    {TOKEN_strat_allies_impact, EForm::VALUE},
    {TOKEN_strat_bomb_impact, EForm::VALUE},
    {TOKEN_strat_convoy_impact, EForm::VALUE},
    {TOKEN_strategic_resource, EForm::VALUE},
    {TOKEN_supplies, EForm::VALUE},
    {TOKEN_surrender_progress, EForm::VALUE},
    {TOKEN_tag, EForm::VALUE},
    {TOKEN_terrain, EForm::VALUE},
    {TOKEN_threat, EForm::BLOCK},
    {TOKEN_total_amount_of_brigades, EForm::VALUE},
    {TOKEN_total_amount_of_divisions, EForm::VALUE},
    {TOKEN_total_amount_of_planes, EForm::VALUE},
    {TOKEN_total_amount_of_ships, EForm::VALUE},
    {TOKEN_total_defensives, EForm::VALUE},
    {TOKEN_total_ic, EForm::VALUE},
    {TOKEN_total_num_of_ports, EForm::VALUE},
    {TOKEN_total_of_ours_sunk, EForm::VALUE},
    {TOKEN_total_offensives, EForm::VALUE},
    {TOKEN_total_sea_battles, EForm::VALUE},
    {TOKEN_total_sunk_by_us, EForm::VALUE},
    {TOKEN_total_we_bomb, EForm::VALUE},
    {TOKEN_trait, EForm::VALUE},
    {TOKEN_truce_with, EForm::VALUE},
    {TOKEN_undeclared_war_with, EForm::VALUE},
    {TOKEN_unit_has_leader, EForm::VALUE},
    {TOKEN_unit_in_battle, EForm::VALUE},
    {TOKEN_units_in_province, EForm::VALUE},
    {TOKEN_vassal_of, EForm::VALUE},
    {TOKEN_war, EForm::VALUE},
    {TOKEN_war_exhaustion, EForm::VALUE},
    {TOKEN_war_with, EForm::VALUE},
    {TOKEN_year, EForm::VALUE},
};

// A plain scan that returns the address of the row in the table, which MakeKeywordTrigger needs to
// work out the row's index. Null tells ReadMember that the key is no keyword and has to be tried
// as the name of an object, ideology, region or scope.
const SKeywordRow* FindRow(int token)
{
    for (const SKeywordRow& row : KEYWORDS)
    {
        if (row.m_Token == token)
            return &row;
    }
    return nullptr;
}

// A placeholder is given a row index, so the table may not outgrow the number of rows that class
// allows; a keyword too many stops the build here instead of giving an index out of range.
static_assert(std::size(KEYWORDS) <= CPlaceholderTrigger::MAX_ROWS);

// value: the member's value text ("ideology" takes it when made).
std::unique_ptr<CTrigger> MakeKeywordTrigger(const SKeywordRow& row, std::string_view key, std::string_view value)
{
    const int token = row.m_Token;
    // Keywords with a class known to this file are made here. The rest pass through the makers
    // after the switch, and what none of them takes becomes a placeholder, so the result is never
    // null and ReadMember uses it without a check.
    switch (token)
    {
    case TOKEN_and: return std::make_unique<CAndTrigger>();
    case TOKEN_or: return std::make_unique<COrTrigger>();
    case TOKEN_not: return std::make_unique<CNotTrigger>();
    case TOKEN_any_core: return std::make_unique<CAnyCoreTrigger>();
    case TOKEN_any_neighbor_country: return std::make_unique<CAnyNeighborCountryTrigger>();
    case TOKEN_any_neighbor_province: return std::make_unique<CAnyNeighborProvinceTrigger>();
    case TOKEN_any_owned_province: return std::make_unique<CAnyOwnedProvinceTrigger>();
    case TOKEN_enemy: return std::make_unique<CEnemyScopeTrigger>();
    case TOKEN_year: return std::make_unique<CYearTrigger>();
    case TOKEN_month: return std::make_unique<CMonthTrigger>();
    case TOKEN_date: return std::make_unique<CDateTrigger>();
    case TOKEN_always: return std::make_unique<CAlwaysTrigger>();
    case TOKEN_ai: return std::make_unique<CIsAiTrigger>();
    case TOKEN_exists: return std::make_unique<CExistsTrigger>();
    case TOKEN_tag: return std::make_unique<CTagTrigger>();
    case TOKEN_remove_fow: return std::make_unique<CFoWRemovedTrigger>();
    case TOKEN_has_country_flag: return std::make_unique<CHasCountryFlagTrigger>();
    case TOKEN_has_province_flag: return std::make_unique<CHasProvinceFlagTrigger>();
    case TOKEN_has_global_flag: return std::make_unique<CHasGlobalFlagTrigger>();
    case TOKEN_check_variable: return std::make_unique<CVariableTrigger>();
    case TOKEN_has_country_modifier: return std::make_unique<CHasCountryModifierTrigger>();
    case TOKEN_has_province_modifier: return std::make_unique<CHasProvinceModifierTrigger>();
    case TOKEN_government: return std::make_unique<CGovernmentTrigger>();
    case TOKEN_ideology_group: return std::make_unique<CIdeologyGroupTrigger>();
    // The value is copied into a string of its own, because the view belongs to the caller. For a
    // block the view is empty, and so is the string.
    case TOKEN_ideology: return std::make_unique<CIsIdeologyEqualTrigger>(std::string(value));
    case TOKEN_minister_alive: return std::make_unique<CIsMinisterAliveTrigger>();
    case TOKEN_has_removable_minister: return std::make_unique<CHasRemovableMinisterTrigger>();
    case TOKEN_organisation: return std::make_unique<CRulingOrganisationTrigger>();
    case TOKEN_popularity: return std::make_unique<CRulingPopularityTrigger>();
    case TOKEN_war: return std::make_unique<CAtWarTrigger>();
    case TOKEN_war_with: return std::make_unique<CWarWithTrigger>();
    case TOKEN_undeclared_war_with: return std::make_unique<CUndeclaredWarWithTrigger>();
    case TOKEN_truce_with: return std::make_unique<CTruceWithTrigger>();
    case TOKEN_alliance_with: return std::make_unique<CAllianceWithTrigger>();
    case TOKEN_vassal_of: return std::make_unique<CVassalOfTrigger>();
    case TOKEN_is_subject: return std::make_unique<CIsSubjectTrigger>();
    case TOKEN_can_create_vassals: return std::make_unique<CCanCreateVassalsTrigger>();
    case TOKEN_is_possible_vassal: return std::make_unique<CIsPossibleVassalTrigger>();
    case TOKEN_num_of_allies: return std::make_unique<CNumOfAlliesTrigger>();
    case TOKEN_num_of_vassals: return std::make_unique<CNumOfVassalsTrigger>();
    case TOKEN_guarantee: return std::make_unique<CGuaranteeTrigger>();
    case TOKEN_non_aggression_pact: return std::make_unique<CNonAgggressionPactTrigger>();
    case TOKEN_military_access: return std::make_unique<CGrantsMilitaryAccessTrigger>();
    case TOKEN_relation: return std::make_unique<CRelationTrigger>();
    case TOKEN_neighbour: return std::make_unique<CNeighbourTrigger>();
    case TOKEN_government_in_exile: return std::make_unique<CIsGovernmentInExileTrigger>();
    case TOKEN_casus_belli: return std::make_unique<CCasusBelliTrigger>();
    case TOKEN_has_wargoal: return std::make_unique<CHasWarGoalTrigger>();
    case TOKEN_has_cb: return std::make_unique<CHasCasusBelliTrigger>();
    case TOKEN_threat: return std::make_unique<CThreatTrigger>();
    case TOKEN_is_threatend: return std::make_unique<CIsThreatendTrigger>();
    case TOKEN_faction: return std::make_unique<CFactionTrigger>();
    case TOKEN_num_in_faction: return std::make_unique<CNumInFactionTrigger>();
    case TOKEN_is_in_any_faction: return std::make_unique<CIsInAnyFactionTrigger>();
    case TOKEN_faction_progress: return std::make_unique<CFactionProgressTrigger>();
    case TOKEN_owns: return std::make_unique<COwnsTrigger>();
    case TOKEN_controls: return std::make_unique<CControlsTrigger>();
    case TOKEN_is_core: return std::make_unique<CIsCoreTrigger>();
    case TOKEN_owned_by: return std::make_unique<COwnedByTrigger>();
    case TOKEN_controlled_by: return std::make_unique<CControlledByTrigger>();
    case TOKEN_capital: return std::make_unique<CCapitalTrigger>();
    case TOKEN_is_capital: return std::make_unique<CIsCapitalTrigger>();
    case TOKEN_province_id: return std::make_unique<CProvinceIdTrigger>();
    case TOKEN_empty: return std::make_unique<CEmptyTrigger>();
    case TOKEN_units_in_province: return std::make_unique<CUnitsInProvinceTrigger>();
    case TOKEN_country_units_in_province: return std::make_unique<CCountryUnitsInProvinceTrigger>();
    case TOKEN_has_empty_adjacent_province: return std::make_unique<CHasEmptyAdjacentProvinceTrigger>();
    case TOKEN_port: return std::make_unique<CPortTrigger>();
    case TOKEN_is_blockaded: return std::make_unique<CIsBlockadedTrigger>();
    case TOKEN_has_building: return std::make_unique<CHasBuildingTrigger>();
    case TOKEN_continent: return std::make_unique<CContinentTrigger>();
    case TOKEN_region: return std::make_unique<CRegionTrigger>();
    case TOKEN_revolt_risk: return std::make_unique<CRevoltRiskTrigger>();
    case TOKEN_pure_revolt_risk: return std::make_unique<CPureRevoltRiskTrigger>();
    case TOKEN_nationalism: return std::make_unique<CNationalismTrigger>();
    // Leaves the switch without a result, so that the makers below get their turn before the
    // placeholder.
    default: break;
    }
    // The force, unit, battle, home-front and espionage leaves keep their
    // tables in their own files.
    if (std::unique_ptr<CTrigger> leaf = MakeForceTrigger(token))
        return leaf;
    // A maker answers null for a token that is not its own, and the first one to answer with a
    // leaf ends the search.
    if (std::unique_ptr<CTrigger> leaf = MakeUnitTrigger(token))
        return leaf;
    if (std::unique_ptr<CTrigger> leaf = MakeCombatTrigger(token))
        return leaf;
    if (std::unique_ptr<CTrigger> leaf = MakeHomeFrontTrigger(token))
        return leaf;
    if (std::unique_ptr<CTrigger> leaf = MakeEspionageTrigger(token))
        return leaf;
    // The index is the distance of the row from the start of the table, so |row| must refer into
    // KEYWORDS; the third row gives 2. With a copied row the subtraction would have no meaning.
    return std::make_unique<CPlaceholderTrigger>(static_cast<int>(&row - KEYWORDS), std::string(key));
}

// The named combined-arms category; null for the default group or no group.
const SUnitGroup* FindCombinedArmsCategory(const std::string& name)
{
    for (const SUnitGroup& group : CSubUnitDataBase::GetInstance().GetUnitGroups())
    {
        // The first group of that name decides. An index below 1 marks the default group, which is
        // refused at once without looking further.
        if (group.m_Name == name)
            return group.m_Index >= 1 ? &group : nullptr;
    }
    return nullptr;
}

// The condition of rows 1 to 6 of the named objects, tried in order; null
// when the name is none of them.
std::unique_ptr<CTrigger> MakeNamedObjectTrigger(const std::string& name)
{
    // The order is the priority when one name exists in several databases: a name that is both a
    // building and a technology gives the building's condition. Moving a lookup changes what such
    // a name means in the scripts.
    if (const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance().FindByName(name))
        return std::make_unique<CGovernmentPositionTrigger>(*position);
    if (const CBuilding* building = CBuildingDataBase::GetInstance().FindByName(name))
        return std::make_unique<CBuildingTrigger>(*building);
    if (const CTechnology* technology = GetTechnologies().GetTechnology(name))
        return std::make_unique<CTechnologyTrigger>(*technology);
    if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name))
        return std::make_unique<CSubUnitTrigger>(*type);
    if (const CLawGroup* group = CLawDataBase::GetInstance().FindGroup(name))
        return std::make_unique<CLawTrigger>(*group);
    if (const SUnitGroup* category = FindCombinedArmsCategory(name))
        return std::make_unique<CCombinedArmsTrigger>(*category);
    // Null does not mean an error yet: the object may be defined later, or the name may be an
    // ideology, a region or a scope, which ReadNamedMember tries afterwards.
    return nullptr;
}

// The token a value text forms as a word of the data-script language.
CToken ValueToken(const std::string& value)
{
    // Text beyond the longest a token can hold is cut off. An empty value, as given for a block,
    // passes through as an empty text.
    const std::string_view text = std::string_view(value).substr(0, CToken::MAX_TEXT_LENGTH);
    const int keyword = FindKeyword(text);
    // The keyword has to be found again because only the text is kept while a name waits. A leaf
    // such as CBoolTrigger looks at the token's type alone, so "yes" passed as a plain string
    // would read as false.
    return CToken(text, keyword > 0 ? keyword : TOKEN_STRING);
}

// Reading happens on one thread per file, so the depth is the thread's.
thread_local int g_ReadDepth = 0;
// The reader whose member value a keyword's leaf is taking, for its reports.
thread_local const CReader* g_ValueReader = nullptr;

void ReportUnresolvedNames(const CTrigger& trigger, const std::string& file)
{
    // One line is logged for each queued name, this trigger's own before those of its children, so
    // the log follows the tree from the top down.
    for (const std::string& name : trigger.GetPendingNames())
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Unknown trigger-type " << name << " in " << file << std::endl;
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
        ReportUnresolvedNames(*child, file);
}
} // namespace

// The tokens come in table order, so position i in the result belongs to the same row as index i
// of a placeholder.
std::vector<int> GetConditionKeywordTokens()
{
    std::vector<int> tokens;
    tokens.reserve(std::size(KEYWORDS));
    for (const SKeywordRow& row : KEYWORDS)
        tokens.push_back(row.m_Token);
    return tokens;
}

void ReportProvinceIdValue(int id)
{
    const CMap* map = CMap::GetInstance();
    // The id is tested against 1 before the cast, since a negative number would turn into a huge
    // unsigned one. With a table of 100 entries the ids 1 to 99 pass in silence, while 0, 100 and
    // -1 are reported. The reader is null except while ReadMember has a leaf take its value, so a
    // leaf made by AddNamedObjectTrigger is not reported.
    if (g_ValueReader == nullptr || map == nullptr || !map->IsLoaded() ||
        (id >= 1 && static_cast<std::size_t>(id) < map->GetProvinces().size()))
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Condition \"" << g_ValueReader->GetKeyText() << "\" in "
                                       << g_ValueReader->GetPath() << " line " << g_ValueReader->GetLine()
                                       << " names province " << id << ", which the map does not have" << std::endl;
}

void CTrigger::Read(CReader& reader)
{
    // Raised before the base class reads, so that blocks met during that read see the depth of the
    // block that holds them. It must be lowered again afterwards, or the next tree read on this
    // thread would not be taken for a root.
    ++g_ReadDepth;
    const bool root = g_ReadDepth == 1;
    CPersistent::Read(reader);
    --g_ReadDepth;
    // Only the outermost read reports, once for the whole tree; nested blocks merely queue their
    // names. A root with the deferral flag set stays silent, because its names still wait for
    // PostProcessDependencies.
    if (root && !m_Deferred)
        ReportUnresolved(reader.GetPath());
}

void CTrigger::ReportUnresolved(const std::string& file) const
{
    ReportUnresolvedNames(*this, file);
}

// Takes over the child, checks the value and the depth, then adds the child to this trigger and
// has it read the block. When a check fails the child is destroyed on return and the tree stays as
// it was.
void CTrigger::ReadBlockMember(CReader& reader, std::unique_ptr<CTrigger> child)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return;
    }
    // A root reads at depth 1 and each nested block one deeper. At depth 64 a further block is
    // refused, so a root can hold 63 levels below it. The limit bounds the recursion, here and in
    // the functions that later walk the tree.
    if (g_ReadDepth >= MAX_DEPTH)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Condition block \"" << reader.GetKeyText() << "\" nested too deep in "
                                           << reader.GetPath() << " near line " << reader.GetLine()
                                           << "; skipped" << std::endl;
        // The block has to be passed over as a whole, or its members would be read as members of
        // this one.
        reader.SkipValue();
        return;
    }
    // Set before the read, so that unknown names inside the block are queued and not logged on the
    // spot. This holds under a root without the flag too; there the root reports them when its own
    // read ends.
    child->SetDeferred(true);
    // Taken before the move, which leaves |child| null. The reference stays valid even if the
    // vector grows, because the vector holds pointers and the trigger itself does not move.
    CTrigger& added = *child;
    m_Children.push_back(std::move(child));
    added.Read(reader);
}

// Keywords come first, so an object that shares its name with a keyword cannot be reached. The
// answer is true on both paths, since an unknown name has been dealt with, by queueing or by a log
// line, when ReadNamedMember returns.
bool CTrigger::ReadMember(CReader& reader, int keyToken)
{
    if (const SKeywordRow* row = FindRow(keyToken))
    {
        // A block has no single value text, so the child is made with an empty one.
        std::unique_ptr<CTrigger> child = MakeKeywordTrigger(
            *row, reader.GetKeyText(), reader.IsValueBlock() ? std::string_view() : reader.GetValueText());
        // Whether a keyword has a class is known only once the child is made, so the table's form
        // alone cannot decide. A placeholder with the block form must not read its members and
        // goes on to the skipping below.
        const bool placeholder = dynamic_cast<const CPlaceholderTrigger*>(child.get()) != nullptr;
        if (row->m_Form == EForm::BLOCK && !placeholder)
        {
            ReadBlockMember(reader, std::move(child));
            return true;
        }
        if (reader.IsValueBlock())
        {
            // A placeholder's block, or a block where a value belongs, is
            // kept without its contents.
            reader.SkipValue();
        }
        else
        {
            // Set only around this one call, so that ReportProvinceIdValue can name the key, file
            // and line without each leaf being handed the reader.
            g_ValueReader = &reader;
            child->ReadValue(reader.GetValueToken());
            // Cleared at once, so that no pointer to a reader outlives its use and later calls of
            // ReportProvinceIdValue stay silent.
            g_ValueReader = nullptr;
        }
        m_Children.push_back(std::move(child));
        return true;
    }
    ReadNamedMember(reader);
    return true;
}

void CTrigger::ReadNamedMember(CReader& reader)
{
    const std::string name(reader.GetKeyText());
    const std::string value = reader.IsValueBlock() ? std::string() : std::string(reader.GetValueText());
    // Called before the ideologies, regions and scopes are tried, so with the deferral flag set a
    // name may already be queued when one of those turns out to match.
    const int result = AddNamedObjectTrigger(name, value, m_Deferred);
    if (result == 1)
    {
        // The object's condition was made with an empty value; the contents of the block are
        // dropped.
        if (reader.IsValueBlock())
            reader.SkipValue();
        return;
    }
    std::unique_ptr<CTrigger> child;
    // Ideologies go before regions and regions before scope words, so the first match decides for
    // a name used twice. These three take only a block: with a plain value ReadBlockMember reports
    // the member as malformed and drops the child.
    if (const CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(name))
        child = std::make_unique<CAllOrganisationPopularityTrigger>(*ideology);
    else if (const CMap* map = CMap::GetInstance(); map != nullptr && map->FindRegionByName(name) != nullptr)
        child = std::make_unique<CRegionScopeTrigger>(*map->FindRegionByName(name));
    else if (IsScopeName(reader.GetKeyToken()))
        child = std::make_unique<CContextTrigger>(reader.GetKeyToken());
    if (child)
    {
        // Placed as a block: the name no longer waits for the fix-up, which
        // could only fail on it.
        if (result == -1)
        {
            // A result of -1 means that the call above has just put this name last in both lists,
            // so taking off the last entries removes this name and no other. Nothing may be queued
            // in between.
            m_PendingNames.pop_back();
            m_PendingValues.pop_back();
        }
        ReadBlockMember(reader, std::move(child));
        return;
    }
    // A queued name (-1) is not logged here, as it may still be resolved; it is reported by the
    // root or by PostProcessDependencies.
    if (result == 0)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Unknown trigger-type " << name << " in " << reader.GetPath()
                                           << std::endl;
    // A block that names nothing is skipped whole, so that its members do
    // not join this block.
    if (reader.IsValueBlock())
        reader.SkipValue();
}

// Used both while reading and in the later fix-up. |deferral| decides what a miss does: it queues
// the name, or leaves the trigger unchanged and returns 0.
int CTrigger::AddNamedObjectTrigger(const std::string& name, const std::string& value, bool deferral)
{
    if (std::unique_ptr<CTrigger> child = MakeNamedObjectTrigger(name))
    {
        child->ReadValue(ValueToken(value));
        m_Children.push_back(std::move(child));
        return 1;
    }
    if (!deferral)
        return 0;
    // The two lists run in parallel, entry i of one belonging to entry i of the other, so they
    // must grow and shrink together.
    m_PendingNames.push_back(name);
    m_PendingValues.push_back(value);
    return -1;
}

void CTrigger::PostProcessDependencies()
{
    // The children go first, so conditions that this trigger gains below are not visited; they are
    // leaves just made and have nothing queued.
    for (const std::unique_ptr<CTrigger>& child : m_Children)
        child->PostProcessDependencies();
    if (m_Deferred)
    {
        for (std::size_t i = 0; i < m_PendingNames.size(); ++i)
        {
            // Passing false matters: a second miss would otherwise be appended to the very lists
            // being walked, and the loop would never end. A resolved condition goes behind the
            // members already read, so it comes later in the list text than in the script, while
            // the truth of an AND or OR does not depend on the order.
            if (AddNamedObjectTrigger(m_PendingNames[i], m_PendingValues[i], false) == 1)
                LOG(LOG_CATEGORY_SETUP) << "Fixed trigger dependency for " << m_PendingNames[i] << " = "
                                        << m_PendingValues[i] << std::endl;
            else
                LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to post process trigger dependency " << m_PendingNames[i]
                                                   << " = " << m_PendingValues[i] << std::endl;
        }
    }
    // Emptied whether or not the names were resolved, so each failure is logged once and a second
    // call does nothing.
    m_PendingNames.clear();
    m_PendingValues.clear();
}
