// The effect factory: the keyword table, the name fall-backs and the scope
// blocks, and the reading of effect lists through it.

#include "script/effect_factory.h"

#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/map.h"
#include "map/rebel_type.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/ai_strategy_effects.h"
#include "script/context_effect.h"
#include "script/core_effects.h"
#include "script/country_value_effects.h"
#include "script/diplomatic_effect_maker.h"
#include "script/effect.h"
#include "script/effect_values.h"
#include "script/event_spawn_effects.h"
#include "script/event_scope.h"
#include "script/flag_effects.h"
#include "script/government_effects.h"
#include "script/intel_effects.h"
#include "script/military_effects.h"
#include "script/minister_effects.h"
#include "script/modifier_effects.h"
#include "script/multiple_target_effects.h"
#include "script/party_effects.h"
#include "script/pool_effects.h"
#include "script/province_value_effects.h"
#include "script/random_effects.h"
#include "script/sub_unit_effect.h"
#include "script/unit_province_effects.h"
#include "script/variable_effects.h"
#include "units/subunit_database.h"

#include <iterator>
#include <string>

namespace
{
// The shape of the value an effect reads: VALUE for a single token, handed to ReadValue, BLOCK for
// braces, read member by member. ReadEffect picks its path by the form and FitsForm holds the
// script against it, so the form decides which scripts count as malformed.
enum class EForm
{
    VALUE,
    BLOCK
};

// A keyword and the form of its value. The form is used for the effects that MakeDiplomaticEffect
// makes; those made in the switch of MakeKeywordEffect take theirs from Leaf or Block, so it has
// to be changed there as well.
struct SKeywordRow
{
    int m_Token;
    EForm m_Form;
};

// The whole vocabulary of effect keywords.
const SKeywordRow KEYWORDS[] = {
    {TOKEN_add_ai_strategy, EForm::BLOCK},
    {TOKEN_add_casus_belli, EForm::VALUE},
    {TOKEN_add_core, EForm::VALUE},
    {TOKEN_add_country_modifier, EForm::BLOCK},
    {TOKEN_add_division, EForm::BLOCK},
    {TOKEN_add_province_modifier, EForm::BLOCK},
    {TOKEN_add_wargoal, EForm::BLOCK},
    {TOKEN_any_controlled, EForm::BLOCK},
    {TOKEN_any_country, EForm::BLOCK},
    {TOKEN_any_nearby_province, EForm::BLOCK},
    {TOKEN_any_neighbor_country, EForm::BLOCK},
    {TOKEN_any_neighbor_province, EForm::BLOCK},
    {TOKEN_any_owned, EForm::BLOCK},
    {TOKEN_capital, EForm::VALUE},
    {TOKEN_casus_belli, EForm::VALUE},
    {TOKEN_change_controller, EForm::VALUE},
    {TOKEN_change_manpower, EForm::VALUE},
    {TOKEN_change_province_name, EForm::VALUE},
    {TOKEN_change_variable, EForm::BLOCK},
    {TOKEN_clr_country_flag, EForm::VALUE},
    {TOKEN_clr_global_flag, EForm::VALUE},
    {TOKEN_clr_province_flag, EForm::VALUE},
    {TOKEN_country_event, EForm::VALUE},
    {TOKEN_coup_by, EForm::VALUE},
    {TOKEN_create_alliance, EForm::VALUE},
    {TOKEN_create_revolt, EForm::VALUE},
    {TOKEN_create_vassal, EForm::VALUE},
    {TOKEN_crude_oil, EForm::VALUE},
    {TOKEN_dissent, EForm::VALUE},
    {TOKEN_do_election, EForm::VALUE},
    {TOKEN_end_guarantee, EForm::VALUE},
    {TOKEN_end_military_access, EForm::VALUE},
    {TOKEN_end_non_aggression_pact, EForm::VALUE},
    {TOKEN_end_war, EForm::VALUE},
    {TOKEN_energy, EForm::VALUE},
    {TOKEN_fixed_ai_strategy, EForm::VALUE},
    {TOKEN_form_government_in_exile, EForm::VALUE},
    {TOKEN_fuel, EForm::VALUE},
    {TOKEN_government, EForm::VALUE},
    {TOKEN_guarantee, EForm::VALUE},
    {TOKEN_inherit, EForm::VALUE},
    {TOKEN_join_faction, EForm::VALUE},
    {TOKEN_kill_leader, EForm::VALUE},
    {TOKEN_leadership, EForm::VALUE},
    {TOKEN_leave_alliance, EForm::VALUE},
    {TOKEN_leave_faction, EForm::VALUE},
    {TOKEN_load_oob, EForm::VALUE},
    {TOKEN_local_intel_boost, EForm::VALUE},
    {TOKEN_manpower, EForm::VALUE},
    {TOKEN_metal, EForm::VALUE},
    {TOKEN_military_access, EForm::VALUE},
    {TOKEN_modify_spies, EForm::BLOCK},
    {TOKEN_money, EForm::VALUE},
    {TOKEN_national_unity, EForm::VALUE},
    {TOKEN_neutrality, EForm::VALUE},
    {TOKEN_non_aggression_pact, EForm::VALUE},
    {TOKEN_officer_pool, EForm::VALUE},
    {TOKEN_organisation, EForm::VALUE},
    {TOKEN_popularity, EForm::VALUE},
    {TOKEN_practical, EForm::BLOCK},
    {TOKEN_province_event, EForm::VALUE},
    {TOKEN_random, EForm::BLOCK},
    {TOKEN_random_country, EForm::BLOCK},
    {TOKEN_random_empty_neighbor_province, EForm::BLOCK},
    {TOKEN_random_list, EForm::BLOCK},
    {TOKEN_random_neighbor_province, EForm::BLOCK},
    {TOKEN_random_owned, EForm::BLOCK},
    {TOKEN_rare_materials, EForm::VALUE},
    {TOKEN_relation, EForm::BLOCK},
    {TOKEN_release, EForm::VALUE},
    {TOKEN_release_vassal, EForm::VALUE},
    {TOKEN_remove_brigade, EForm::VALUE},
    {TOKEN_remove_core, EForm::VALUE},
    {TOKEN_remove_country_modifier, EForm::VALUE},
    {TOKEN_remove_fow, EForm::VALUE},
    {TOKEN_remove_minister, EForm::VALUE},
    {TOKEN_remove_province_modifier, EForm::VALUE},
    {TOKEN_revolt_risk, EForm::VALUE},
    {TOKEN_secede_province, EForm::VALUE},
    {TOKEN_set_country_flag, EForm::VALUE},
    {TOKEN_set_global_flag, EForm::VALUE},
    {TOKEN_set_province_flag, EForm::VALUE},
    {TOKEN_set_variable, EForm::BLOCK},
    {TOKEN_split_troops, EForm::VALUE},
    {TOKEN_strategic_resource, EForm::VALUE},
    {TOKEN_supplies, EForm::VALUE},
    {TOKEN_surrender_inherit, EForm::VALUE},
    {TOKEN_threat, EForm::BLOCK},
    {TOKEN_undeclared_war, EForm::BLOCK},
    {TOKEN_war, EForm::BLOCK},
    {TOKEN_war_exhaustion, EForm::VALUE},
};

// A row added or removed without changing KEYWORD_COUNT stops the build here. The check counts
// rows only: it notices neither a token listed twice nor a row for which MakeKeywordEffect has
// nothing to make.
static_assert(std::size(KEYWORDS) == CEffectFactory::KEYWORD_COUNT);

// Walks the table from the top, so the rows need no sorting and the first match wins. The pointer
// leads into the constant table and stays valid.
const SKeywordRow* FindRow(int token)
{
    for (const SKeywordRow& row : KEYWORDS)
    {
        if (row.m_Token == token)
            return &row;
    }
    return nullptr;
}

// What a key makes: the effect and its form.
struct SMade
{
    // Null when the key makes nothing; ReadEffect tests this before it looks at the form, so the
    // default form of an empty SMade has no effect.
    std::unique_ptr<CEffect> m_Effect;
    EForm m_Form = EForm::VALUE;
};

SMade Block(std::unique_ptr<CEffect> effect)
{
    SMade made;
    made.m_Effect = std::move(effect);
    made.m_Form = EForm::BLOCK;
    return made;
}

SMade Leaf(std::unique_ptr<CEffect> effect)
{
    SMade made;
    made.m_Effect = std::move(effect);
    made.m_Form = EForm::VALUE;
    return made;
}

// A keyword of the table never falls through to the definition names: when neither the diplomatic
// maker nor the switch makes it, the empty result has ReadEffect log the key as unknown. A new
// keyword therefore needs a row, a raised KEYWORD_COUNT and a maker.
SMade MakeKeywordEffect(const SKeywordRow& row)
{
    // The diplomatic maker is asked first, so a token it answers never reaches the switch. It
    // returns the bare effect, which is why the form comes from the row.
    if (std::unique_ptr<CEffect> effect = MakeDiplomaticEffect(row.m_Token))
        return row.m_Form == EForm::BLOCK ? Block(std::move(effect)) : Leaf(std::move(effect));
    // Each case states its form through Leaf or Block and does not read the row's: any_owned is a
    // block here because of Block, not because of its row.
    switch (row.m_Token)
    {
    case TOKEN_war_exhaustion: return Leaf(std::make_unique<CWarexhaustionEffect>());
    case TOKEN_manpower: return Leaf(std::make_unique<CManpowerEffect>());
    case TOKEN_government: return Leaf(std::make_unique<CGovernmentEffect>());
    case TOKEN_coup_by: return Leaf(std::make_unique<CCoupEffect>());
    case TOKEN_join_faction: return Leaf(std::make_unique<CJoinFactionEffect>());
    case TOKEN_leave_faction: return Leaf(std::make_unique<CLeaveFactionEffect>());
    case TOKEN_add_country_modifier: return Block(std::make_unique<CAddCountryModifierEffect>());
    case TOKEN_add_province_modifier: return Block(std::make_unique<CAddProvinceModifierEffect>());
    case TOKEN_remove_country_modifier: return Leaf(std::make_unique<CRemoveCountryModifierEffect>());
    case TOKEN_remove_province_modifier: return Leaf(std::make_unique<CRemoveProvinceModifierEffect>());
    case TOKEN_set_country_flag: return Leaf(std::make_unique<CSetCountryFlagEffect>());
    case TOKEN_clr_country_flag: return Leaf(std::make_unique<CClrCountryFlagEffect>());
    case TOKEN_set_province_flag: return Leaf(std::make_unique<CSetProvinceFlagEffect>());
    case TOKEN_clr_province_flag: return Leaf(std::make_unique<CClrProvinceFlagEffect>());
    case TOKEN_set_global_flag: return Leaf(std::make_unique<CSetGlobalFlagEffect>());
    case TOKEN_clr_global_flag: return Leaf(std::make_unique<CClrGlobalFlagEffect>());
    case TOKEN_supplies: return Leaf(std::make_unique<CSuppliesPoolEffect>());
    case TOKEN_fuel: return Leaf(std::make_unique<CFuelPoolEffect>());
    case TOKEN_money: return Leaf(std::make_unique<CMoneyPoolEffect>());
    case TOKEN_crude_oil: return Leaf(std::make_unique<COilPoolEffect>());
    case TOKEN_metal: return Leaf(std::make_unique<CMetalPoolEffect>());
    case TOKEN_energy: return Leaf(std::make_unique<CEnergyPoolEffect>());
    case TOKEN_rare_materials: return Leaf(std::make_unique<CRareMaterialsPoolEffect>());
    case TOKEN_remove_minister: return Leaf(std::make_unique<CRemoveMinisterEffect>());
    case TOKEN_national_unity: return Leaf(std::make_unique<CNationalUnityEffect>());
    case TOKEN_neutrality: return Leaf(std::make_unique<CNeutralityEffect>());
    case TOKEN_officer_pool: return Leaf(std::make_unique<COfficerPoolEffect>());
    case TOKEN_dissent: return Leaf(std::make_unique<CDissentEffect>());
    case TOKEN_organisation: return Leaf(std::make_unique<COrganisationEffect>());
    case TOKEN_popularity: return Leaf(std::make_unique<CPopularityEffect>());
    case TOKEN_country_event: return Leaf(std::make_unique<CCountryEventEffect>());
    case TOKEN_province_event: return Leaf(std::make_unique<CProvinceEventEffect>());
    case TOKEN_any_controlled: return Block(std::make_unique<CAnyControlledEffect>());
    case TOKEN_any_country: return Block(std::make_unique<CAnyCountryEffect>());
    case TOKEN_any_nearby_province: return Block(std::make_unique<CAnyNearbyProvinceEffect>());
    case TOKEN_any_neighbor_country: return Block(std::make_unique<CAnyNeighborCountryEffect>());
    case TOKEN_any_neighbor_province: return Block(std::make_unique<CAnyNeighborProvinceEffect>());
    case TOKEN_any_owned: return Block(std::make_unique<CAnyOwnedEffect>());
    case TOKEN_random: return Block(std::make_unique<CRandomEffect>());
    case TOKEN_random_country: return Block(std::make_unique<CRandomCountryEffect>());
    case TOKEN_random_empty_neighbor_province: return Block(std::make_unique<CRandomEmptyNeighborProvinceEffect>());
    case TOKEN_random_list: return Block(std::make_unique<CRandomListEffect>());
    case TOKEN_random_neighbor_province: return Block(std::make_unique<CRandomNeighborProvinceEffect>());
    case TOKEN_random_owned: return Block(std::make_unique<CRandomOwnedEffect>());
    case TOKEN_add_core: return Leaf(std::make_unique<CAddCoreEffect>());
    case TOKEN_remove_core: return Leaf(std::make_unique<CRemCoreEffect>());
    case TOKEN_capital: return Leaf(std::make_unique<CCapitalEffect>());
    case TOKEN_change_controller: return Leaf(std::make_unique<CChangeControllerEffect>());
    case TOKEN_secede_province: return Leaf(std::make_unique<CSecedeProvinceEffect>());
    case TOKEN_create_revolt: return Leaf(std::make_unique<CCreateRevoltEffect>());
    case TOKEN_revolt_risk: return Leaf(std::make_unique<CRevoltRiskEffect>());
    case TOKEN_change_manpower: return Leaf(std::make_unique<CChangeManpowerEffect>());
    case TOKEN_leadership: return Leaf(std::make_unique<CLeadershipEffect>());
    case TOKEN_modify_spies: return Block(std::make_unique<CModifySpiesEffect>());
    case TOKEN_local_intel_boost: return Leaf(std::make_unique<CLocalIntelBoost>());
    case TOKEN_practical: return Block(std::make_unique<CPracticalEffect>());
    case TOKEN_strategic_resource: return Leaf(std::make_unique<CStrategicResourceEffect>());
    // Small parameter blocks go through ReadBlock like the scope blocks, so the nesting limit
    // holds for them too: a set_variable inside MAX_DEPTH open effect blocks is skipped.
    case TOKEN_set_variable: return Block(std::make_unique<CSetVariableEffect>());
    case TOKEN_change_variable: return Block(std::make_unique<CChangeVariableEffect>());
    case TOKEN_threat: return Block(std::make_unique<CThreatEffect>());
    case TOKEN_add_ai_strategy: return Block(std::make_unique<CAddAIStrategyEffect>());
    case TOKEN_fixed_ai_strategy: return Leaf(std::make_unique<CFixedAIStrategyEffect>());
    case TOKEN_add_division: return Block(std::make_unique<CAddDivisionEffect>());
    case TOKEN_change_province_name: return Leaf(std::make_unique<CRenameProvinceEffect>());
    case TOKEN_split_troops: return Leaf(std::make_unique<CSplitTroopsEffect>());
    case TOKEN_load_oob: return Leaf(std::make_unique<CLoadOOBEffect>());
    case TOKEN_remove_brigade: return Leaf(std::make_unique<CRemoveBrigadeEffect>());
    case TOKEN_form_government_in_exile: return Leaf(std::make_unique<CFormGovernmentInExileAction>());
    default: return SMade();
    }
}

// Fall-backs by the names of definitions, in their order.
SMade MakeNamedEffect(const std::string& name)
{
    // The order of the lookups decides between definitions that share a name: one held by both a
    // building and a technology makes a CBuildingEffect. The databases must be filled before
    // scripts are read, since a name not loaded yet is not found and can end as an unknown effect.
    if (const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance().FindByName(name))
        return Leaf(std::make_unique<CReplaceMinisterEffect>(*position));
    if (const CBuilding* building = CBuildingDataBase::GetInstance().FindByName(name))
        return Leaf(std::make_unique<CBuildingEffect>(*building));
    if (const CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(name))
        return Block(std::make_unique<CAllOrganisationPopularityEffect>(*ideology));
    if (const CTechnology* technology = GetTechnologies().GetTechnology(name))
        return Leaf(std::make_unique<CTechnologyInvestmentEffect>(*technology));
    if (const CRebelType* type = CRebelTypeDataBase::GetInstance().Find(name))
        return Leaf(std::make_unique<CCreateRebelsEffect>(*type));
    // Regions belong to the map, which may not exist. Without one the step is passed over and the
    // name can still match a sub-unit type.
    if (const CMap* map = CMap::GetInstance())
    {
        if (const CRegion* region = map->FindRegionByName(name))
            return Block(std::make_unique<CRegionScopeEffect>(*region));
    }
    if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name))
        return Leaf(std::make_unique<CAddSubUnitEffect>(*type));
    return SMade();
}

SMade MakeEffect(const CReader& reader)
{
    if (const SKeywordRow* row = FindRow(reader.GetKey()))
        return MakeKeywordEffect(*row);
    SMade made = MakeNamedEffect(std::string(reader.GetKeyText()));
    // A scope is the last resort and counts only before a block. A scope word followed by braces
    // becomes a CContextEffect; followed by a plain 5 it leaves the result empty, so the member is
    // logged as an unknown effect and not reported as malformed.
    if (!made.m_Effect && reader.IsValueBlock() && IsScopeName(reader.GetKeyToken()))
        made = Block(std::make_unique<CContextEffect>(reader.GetKeyToken()));
    return made;
}

// Reading happens on one thread per file, so the depth is the thread's.
thread_local int g_ReadDepth = 0;

// Whether the member's value has the form its effect reads; a misfit is
// reported and skipped whole.
bool FitsForm(CReader& reader, EForm form)
{
    // Both sides must agree: a plain value gives false == false for VALUE, while braces after a
    // VALUE keyword give true == false and go on to the report.
    if (reader.IsValueBlock() == (form == EForm::BLOCK))
        return true;
    reader.ReportMalformed();
    reader.SkipValue();
    return false;
}
} // namespace

// The centre of the recursion: a block effect made here reads its members through ReadMember, and
// the one in CEffect calls back into this method for each of them. On every null return the value
// has already been skipped, so a caller must not skip it again.
std::unique_ptr<CEffect> CEffectFactory::ReadEffect(CReader& reader)
{
    // Kept before any reading: a block moves the reader on to its inner members, and the current
    // key would then be one of theirs.
    const int key = reader.GetKey();
    SMade made = MakeEffect(reader);
    if (!made.m_Effect)
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown effect-type '" << reader.GetKeyText() << "' in " << reader.GetPath()
                                << std::endl;
        // Takes the whole value; otherwise the inner members of an unknown block would be taken
        // for members of the list around it.
        reader.SkipValue();
        return nullptr;
    }
    if (made.m_Form == EForm::VALUE)
    {
        if (!FitsForm(reader, EForm::VALUE))
            return nullptr;
        // ReadValue returns nothing, so the factory cannot tell a bad value from a good one. An
        // effect whose tag or modifier name is unknown is still kept, and its class has to cope
        // with the null it holds.
        made.m_Effect->ReadValue(reader.GetValueToken());
    }
    else if (!ReadBlock(reader, *made.m_Effect))
        return nullptr;
    // The type is set after reading, so ReadValue, Read and ReadMember must not rely on it.
    made.m_Effect->SetType(key);
    // The move is needed because m_Effect is a member of the local, not the local itself, and a
    // unique_ptr cannot be copied.
    return std::move(made.m_Effect);
}

bool CEffectFactory::ReadBlock(CReader& reader, CEffect& effect)
{
    if (!FitsForm(reader, EForm::BLOCK))
        return false;
    // The depth is the number of CEffect::Read calls open on this thread. If MAX_DEPTH were 3, a
    // root (0 to 1), a child (1 to 2) and a grandchild (2 to 3) would be read, and a block inside
    // the grandchild would meet 3 >= 3 and be skipped. This bounds the recursion, however deep a
    // script nests.
    if (g_ReadDepth >= CEffect::MAX_DEPTH)
    {
        LOG(LOG_CATEGORY_ERROR) << "Effect block \"" << reader.GetKeyText() << "\" nested too deep in "
                                << reader.GetPath() << " near line " << reader.GetLine() << "; skipped" << std::endl;
        reader.SkipValue();
        return false;
    }
    effect.Read(reader);
    return true;
}

// Counts itself in and out around the inherited reading. Only open blocks count, so siblings do
// not add up: ten blocks side by side all start at the same depth. A return placed between the two
// steps would leave the count raised for whatever the thread reads next.
void CEffect::Read(CReader& reader)
{
    ++g_ReadDepth;
    CPersistent::Read(reader);
    --g_ReadDepth;
}

// The default for effects that hold a list, where each member is itself an effect. The token is
// unused because ReadEffect takes the key from the reader. Classes with fixed keys, such as
// CVariableEffect, override this.
bool CEffect::ReadMember(CReader& reader, int)
{
    // A member that could not be read is left out, and the rest of the list is still read.
    if (std::unique_ptr<CEffect> child = CEffectFactory::ReadEffect(reader))
        AddChild(std::move(child));
    return true;
}
