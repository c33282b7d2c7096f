// The script faces of a country's records: goods pools, the two lists of
// country tags, rules, modifier values, flags, variables and distribution
// settings. All of them only read; a variable a script asks for that does not
// exist reads as 0 and is not created (another country's set may be read from
// several worker threads at once).

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"
#include "ai/resource_values.h"

#include "country/country.h"
#include "country/distribution_setting.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/keyword_table.h"
#include "rules/flags.h"
#include "rules/goods_keys.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "rules/rule.h"
#include "rules/variables.h"
#include "core/string.h"

#include <array>
#include <cctype>
#include <string>

// The list type of country tags that countries keep; scripts see it only as
// the class of the tag-list queries.
class CCountryList : public CList<CCountryTag>
{
};

// Builds the script name of a modifier constant from its keyword, in upper case between
// "_MODIFIER_" and a closing underscore: a keyword abc_def would give _MODIFIER_ABC_DEF_. An empty
// result means the index has no script constant, and BindModifier skips it. That covers indices
// out of range and MODIFIER_THREAT_RESISTANCE.
std::string GetScriptModifierConstantName(int index)
{
    if (index < 0 || index >= SCRIPT_MODIFIER_CONSTANT_COUNT || index == MODIFIER_THREAT_RESISTANCE)
        return std::string();
    // This constant has a fixed spelling that does not come from the keyword table. Scripts refer
    // to it by exactly this text, so it must not be altered to match the enumerator.
    if (index == MODIFIER_PARTISAN_EFFICIENCY)
        return "_MODIFIER_PARTISAN_EFFICENCY_";
    std::string name = "_MODIFIER_";
    // The cast to unsigned char is required because std::toupper is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char letter : GetStaticKeywordText(GetBuiltInModifierToken(index)))
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return name + "_";
}

// Tells whether the list holds at least one enemy of the tag, stopping at the first. The tag's own
// entry is passed over, and an empty list gives false.
bool IsScriptListEnemy(const CList<CCountryTag>& list, const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    for (const CListNode<CCountryTag>* node = list.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CCountryTag& other = node->GetValue();
        if (other == tag)
            continue;
        // Rebels count as enemies of everyone, on whichever side they stand, and this is settled
        // before any relation is looked up. It therefore holds even when the tag has no country or
        // no relation record exists.
        if (other.GetLetters() == "REB" || tag.GetLetters() == "REB")
            return true;
        // The relation is read from the asking tag's side. With no country behind the tag or no
        // record towards the other, the entry counts as not at war and the search goes on.
        const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(other.GetIndex()) : nullptr;
        if (status != nullptr && status->HasWar())
            return true;
    }
    return false;
}

namespace
{
// The raw thousandths to single precision, divided in double precision.
float RecordFloatOf(CFixedPoint amount)
{
    // The raw amount passes through single precision before the division, so amounts beyond
    // 16,777,216 thousandths may already be rounded here. RecordPoolFloat goes directly to double
    // and can differ in the last digits. A raw 1500 gives 1.5 in both.
    return static_cast<float>(static_cast<double>(static_cast<float>(amount.GetRaw())) / 1000.0);
}
} // namespace

// Fills the whole record for one kind of goods, so a script makes one call and then reads the
// fields. A later call overwrites them all. The index is checked before the first field is
// written.
void CResourceValues::GetResourceValues(const CCountry& country, int goods)
{
    CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
    // This is the estimate with its industrial floor, not the plain daily expense. The balance
    // below comes from the country's own figure, so income less vDailyExpense need not equal
    // vDailyBalance.
    vDailyExpense = GetScriptExpenseEstimate(country, goods);
    vDailyHome = RecordFloatOf(country.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Get(goods));
    vConvoyedIn = RecordFloatOf(country.GetConvoyedIn().Get(goods));
    vPool = RecordFloatOf(country.GetPool().Get(goods));
    vDailyIncome = RecordFloatOf(country.GetDailyIncome(goods));
    vDailyBalance = RecordFloatOf(country.GetDailyBalance(goods));
}

namespace
{
int RecordCheckGoods(int goods)
{
    return CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
}

float RecordPoolFloat(const CGoodsPool& pool, int goods)
{
    return static_cast<float>(static_cast<double>(pool.Get(RecordCheckGoods(goods)).GetRaw()) / 1000.0);
}

CFixedPoint RecordPoolGet(const CGoodsPool& pool, int goods)
{
    return pool.Get(RecordCheckGoods(goods));
}

// The check runs on the plain integer, before the cast, so that the number is tested against
// RULE_COUNT before it is treated as a RuleType.
bool RecordRuleValue(const CRule& rule, int type)
{
    return rule.GetValue(static_cast<RuleType>(CheckScriptIndex(type, RULE_COUNT, "rule")));
}

// The bound is the count of built-in modifiers, not the count of script constants. An index can
// thus be read here without having a name, as GetScriptModifierConstantName leaves some unnamed.
CFixedPoint RecordModifierValue(const CModifier& modifier, int index)
{
    return modifier.GetValue(CheckScriptIndex(index, MODIFIER_BUILT_IN_COUNT, "modifier"));
}

bool RecordIsFlagSet(const CFlags& flags, const char* name)
{
    return flags.IsFlagSet(name);
}

CFixedPoint RecordGetVariable(const CVariables& variables, const CString& name)
{
    const CVariable* variable = variables.Find(std::string_view(name.c_str()));
    // The default CFixedPoint supplies the 0, so a script cannot tell a missing variable from one
    // that holds 0.
    return variable != nullptr ? variable->GetValue() : CFixedPoint();
}

CFixedPoint64 RecordNeeded(const CDistributionSetting& setting)
{
    return setting.GetNeeded();
}

// Passes on the share exactly as the setting keeps it. Despite the script name GetPercentage,
// nothing is multiplied by 100 here.
CFixedPoint64 RecordPercentage(const CDistributionSetting& setting)
{
    return setting.GetShare();
}

// The names live as long as the program: luabind keeps the pointers until the
// class is registered.
const std::array<std::string, SCRIPT_MODIFIER_CONSTANT_COUNT>& RecordModifierNames()
{
    // Built once, on the first call, and constant afterwards. The array has a fixed size and its
    // strings are not changed again, so the c_str pointers taken from it stay valid.
    static const std::array<std::string, SCRIPT_MODIFIER_CONSTANT_COUNT> names = [] {
        std::array<std::string, SCRIPT_MODIFIER_CONSTANT_COUNT> built;
        for (int index = 0; index < SCRIPT_MODIFIER_CONSTANT_COUNT; ++index)
            built[static_cast<std::size_t>(index)] = GetScriptModifierConstantName(index);
        return built;
    }();
    return names;
}
} // namespace

// Scripts create the object themselves through the default constructor, call GetResourceValues
// with a country and a goods number, then read the fields. Until that call the fields do not
// describe any country.
luabind::scope BindResourceValues()
{
    using namespace luabind;
    using T = CResourceValues;
    return class_<CResourceValues>("CResourceValues")
        .def(constructor<>())
        .def("GetResourceValues", &T::GetResourceValues)
        .def_readwrite("vDailyExpense", &T::vDailyExpense)
        .def_readwrite("vDailyHome", &T::vDailyHome)
        .def_readwrite("vConvoyedIn", &T::vConvoyedIn)
        .def_readwrite("vPool", &T::vPool)
        .def_readwrite("vDailyIncome", &T::vDailyIncome)
        .def_readwrite("vDailyBalance", &T::vDailyBalance);
}

luabind::scope BindGoodsPool()
{
    using namespace luabind;
    // The inner parentheses make the commas join the values into one luabind list, as operator[]
    // takes a single argument. _GC_NUMOF_ is not a kind of goods but the count, the same bound
    // that both getters check against.
    return class_<CGoodsPool>("CGoodsPool")
        .enum_("GoodsCategory")[(value("_SUPPLIES_", GOODS_SUPPLIES), value("_FUEL_", GOODS_FUEL),
                                value("_MONEY_", GOODS_MONEY), value("_CRUDE_OIL_", GOODS_OIL),
                                value("_METAL_", GOODS_METAL), value("_ENERGY_", GOODS_ENERGY),
                                value("_RARE_MATERIALS_", GOODS_RAREMAT), value("_GC_NUMOF_", GOODS_TRADED_COUNT))]
        .def("GetFloat", &RecordPoolFloat)
        .def("Get", &RecordPoolGet);
}

// Registered without members. BindCountryList names this class as its base, which lets a
// CCountryList object be passed to IsScriptListEnemy, whose first parameter is the base list.
luabind::scope BindCountryTagList()
{
    using namespace luabind;
    return class_<CList<CCountryTag>>("CCountryTagList");
}

luabind::scope BindCountryList()
{
    using namespace luabind;
    return class_<CCountryList, CList<CCountryTag>>("CCountryList").def("IsEnemy", &IsScriptListEnemy);
}

luabind::scope BindRule()
{
    using namespace luabind;
    return class_<CRule>("CRule")
        .enum_("RuleType")[(value("_RULE_NONE_", _RULE_NONE_), value("_RULE_LIMITED_WAR_", _RULE_LIMITED_WAR_),
                           value("_RULE_ALLIANCE_GUARANTEE_", _RULE_ALLIANCE_GUARANTEE_),
                           value("_RULE_FREE_RESOURCE_GIFTS_", _RULE_FREE_RESOURCE_GIFTS_))]
        .def("GetValue", &RecordRuleValue);
}

luabind::scope BindModifier()
{
    using namespace luabind;
    // Held in a variable, not returned as one chain like the other bindings, because the constants
    // are added in a loop.
    class_<CModifier> modifier("CModifier");
    const auto& names = RecordModifierNames();
    for (int index = 0; index < SCRIPT_MODIFIER_CONSTANT_COUNT; ++index)
    {
        // This must stay a reference. A copy would be destroyed at the end of each pass, leaving
        // luabind with a dangling pointer from c_str.
        const std::string& name = names[static_cast<std::size_t>(index)];
        if (!name.empty())
            modifier.enum_("ModifierType")[value(name.c_str(), index)];
    }
    modifier.def("GetValue", &RecordModifierValue);
    return modifier;
}

luabind::scope BindFlags()
{
    using namespace luabind;
    return class_<CFlags>("CFlags").def("IsFlagSet", &RecordIsFlagSet);
}

luabind::scope BindVariables()
{
    using namespace luabind;
    return class_<CVariables>("CVariables").def("GetVariable", &RecordGetVariable);
}

luabind::scope BindDistributionSetting()
{
    using namespace luabind;
    // The values are the slider indices that GetProductionDistributionAt and
    // GetLeadershipDistributionAt accept. The two numof entries are the counts that those calls
    // check against, so they serve as loop ends and not as categories.
    return class_<CDistributionSetting>("CDistributionSetting")
        .def("GetNeeded", &RecordNeeded)
        .def("GetPercentage", &RecordPercentage)
        .enum_("ProductionCategory")[(value("_PRODUCTION_LENDLEASE_", PRODUCTION_SLIDER_LENDLEASE),
                                     value("_PRODUCTION_CONSUMER_", PRODUCTION_SLIDER_CONSUMER_GOODS),
                                     value("_PRODUCTION_PRODUCTION_", PRODUCTION_SLIDER_PRODUCTION),
                                     value("_PRODUCTION_SUPPLY_", PRODUCTION_SLIDER_SUPPLY),
                                     value("_PRODUCTION_REINFORCEMENT_", PRODUCTION_SLIDER_REINFORCEMENT),
                                     value("_PRODUCTION_UPGRADE_", PRODUCTION_SLIDER_UPGRADE),
                                     value("_PRODUCTION_numof_", PRODUCTION_SLIDER_COUNT))]
        .enum_("LeadershipCategory")[(value("_LEADERSHIP_NCO_", LEADERSHIP_SLIDER_NCO),
                                     value("_LEADERSHIP_DIPLOMACY_", LEADERSHIP_SLIDER_DIPLOMACY),
                                     value("_LEADERSHIP_ESPIONAGE_", LEADERSHIP_SLIDER_ESPIONAGE),
                                     value("_LEADERSHIP_RESEARCH_", LEADERSHIP_SLIDER_RESEARCH),
                                     value("_LEADERSHIP_numof_", LEADERSHIP_SLIDER_COUNT))];
}
