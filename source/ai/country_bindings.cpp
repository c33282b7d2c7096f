// The script face of a country, first of three files: the class itself and
// its identity, territory, capital, units, politics, ministers, laws, research,
// espionage, flags and variables. The relations are bound in
// country_relation_bindings.cpp, the economy in country_economy_bindings.cpp.
//
// Every member only reads; none writes into the country, so scripts of several
// worker threads may read the same country at once.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "ai/ai_strategy.h"
#include "country/alignment.h"
#include "country/country.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/spy_presence.h"
#include "institutions/strategic_warfare.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "rules/flags.h"
#include "rules/modifier.h"
#include "rules/rule.h"
#include "rules/variables.h"
#include "persistence/country_tag.h"
#include "persistence/point.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The bound is the size of the country's own per-country tables, so a tag from a script is checked
// before it serves as an index into them. It stands outside the unnamed namespace and can be used
// by other sources.
int CheckScriptCountryTag(const CCountry& country, const CCountryTag& tag)
{
    return CheckScriptIndex(tag.GetIndex(), country.GetPerCountryTableSize(), "country tag");
}

namespace
{
// The technologies of the research queue, one by one, skipping removed entries.
struct SCountryResearchStep
{
    // A pointer into the country's queue, not a copy. The queue must therefore outlive the
    // iteration, and the position is an index into it as it stands at each step.
    const std::vector<SResearchEntry>* m_Queue;
    std::size_t m_Position;
    CScriptStamp m_Stamp;

    void Push(lua_State* state)
    {
        // Skips the same entries as CountryResearchCount, so a loop meets as many technologies as
        // that count reports. The two tests have to change together.
        while (m_Position < m_Queue->size() && ((*m_Queue)[m_Position].m_Removed ||
                                                (*m_Queue)[m_Position].m_Technology == nullptr))
            ++m_Position;
        if (m_Position >= m_Queue->size())
        {
            // Nil ends a Lua for loop. The position stays at the end, so a further call gives nil
            // again.
            lua_pushnil(state);
            return;
        }
        luabind::detail::convert_to_lua(state, (*m_Queue)[m_Position].m_Technology);
        ++m_Position;
    }
};

// Counts only live entries with a technology, which can be fewer than the size of the queue.
int CountryResearchCount(const CCountry& country)
{
    int count = 0;
    for (const SResearchEntry& entry : country.GetResearchQueue())
        count += !entry.m_Removed && entry.m_Technology != nullptr ? 1 : 0;
    return count;
}

// Starts at position 0 and leaves the skipping to the step, so a queue with only removed entries
// gives an empty loop.
void CountryCurrentResearch(lua_State* state, const CCountry& country)
{
    valkenrath_detail::PushIterator(state,
                                    SCountryResearchStep{&country.GetResearchQueue(), 0, CScriptStamp(state)});
}

// Province ids of a province list.
struct SCountryProvinceIdStep
{
    const CListNode<CProvince*>* m_Node;
    CScriptStamp m_Stamp;

    void Push(lua_State* state);
};

// Shared by the owned, controlled and core lists. The step holds a node of the country's own list
// and so depends on that list staying in place while the script iterates.
void PushCountryProvinceIds(lua_State* state, const CList<CProvince*>& provinces)
{
    valkenrath_detail::PushIterator(state, SCountryProvinceIdStep{provinces.GetHead(), CScriptStamp(state)});
}

void CountryOwnedProvinces(lua_State* state, const CCountry& country)
{
    PushCountryProvinceIds(state, country.GetOwnedProvinces());
}

void CountryControlledProvinces(lua_State* state, const CCountry& country)
{
    PushCountryProvinceIds(state, country.GetControlledProvinces());
}

void CountryCoreProvinces(lua_State* state, const CCountry& country)
{
    PushCountryProvinceIds(state, country.GetCoreProvinces());
}

// Takes the country as non-const, unlike the functions around it, and hands out a strategy the
// script can call non-const members on.
CAIStrategy* CountryStrategy(CCountry& country)
{
    return &country.GetAIStrategy();
}

// Luabind fills in a lua_State parameter itself, so scripts call this without arguments. The
// function pushes its own result and returns nothing.
void CountryTag(lua_State* state, const CCountry& country)
{
    PushSharedCountryTag(state, country.GetTag());
}

// Runs inside the list's protected push; the userdata takes the list over.
void PushOwnedUnitList(lua_State* state, const void* list)
{
    // The pointer is really to the caller's unique_ptr. The const is cast away because moving from
    // it empties it, and after that Lua alone frees the list.
    auto* owned = static_cast<std::unique_ptr<CUnitList>*>(const_cast<void*>(list));
    luabind::detail::make_instance(state, std::move(*owned));
}

// The script owns the list it gets: every unit of the country, headquarters
// and the units under them alike, in the country's order. The list is handed
// over as built (a returned value would be copied node by node).
void CountryUnits(lua_State* state, const CCountry& country)
{
    // The list holds plain pointers: the script comes to own the list, but the units still belong
    // to the country.
    auto list = std::make_unique<CUnitList>();
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        list->AddTail(unit.get());
    // Tested before anything is pushed. Throwing at this point still lets the unique_ptr free the
    // list.
    if (GetScriptMemoryLeft(state) < SCRIPT_REFERENCE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass the units to the script");
    SProtectedPush job{PushOwnedUnitList, &list};
    PushOrThrow(state, job);
}

// Returns the country's own container by reference, and the iterator policy walks it in place.
// This avoids building the list that CountryUnits makes, which suits a script that only loops
// once.
const std::vector<std::unique_ptr<CUnit>>& CountryUnitsIterator(const CCountry& country)
{
    return country.GetUnits().GetUnits();
}

CPoint<CFixedPoint> CountryAlignmentCord(const CCountry& country)
{
    return CPoint<CFixedPoint>(country.GetAlignment().GetX(), country.GetAlignment().GetY());
}

// Only the address is handed over. The script gets a reference without ownership, good for as long
// as the country exists, and the same goes for the other functions here that return a pointer to a
// part of the country.
const CAlignment* CountryAlignment(const CCountry& country)
{
    return &country.GetAlignment();
}

// Returned by value, so a script that keeps the number does not see later changes.
CFixedPoint CountryDissent(const CCountry& country)
{
    return country.GetDissent();
}

CFixedPoint CountryNationalUnity(const CCountry& country)
{
    return country.GetNationalUnity();
}

CFixedPoint CountryOfficerRatio(const CCountry& country)
{
    return country.GetOfficerRatio();
}

const CProvince* CountryActingCapitalLocation(const CCountry& country)
{
    return country.GetActingCapitalLocation();
}

const CProvince* CountryCapitalLocation(const CCountry& country)
{
    return country.GetCapitalLocation();
}

// Answers with the acting capital although scripts know it as GetCapital. It therefore goes with
// GetActingCapitalLocation and can differ from GetCapitalLocation.
int CountryCapital(const CCountry& country)
{
    return country.GetActingCapital();
}

const CRule* CountryRules(const CCountry& country)
{
    return &country.GetRules();
}

const CGovernment* CountryGovernment(const CCountry& country)
{
    return &country.GetGovernment();
}

const CStrategicWarfare* CountryStrategicWarfare(const CCountry& country)
{
    return &country.GetStrategicWarfare();
}

// The tag comes from a script, so its index goes through the check before the country's table is
// read.
const CSpyPresence* CountrySpyPresence(const CCountry& country, const CCountryTag& tag)
{
    return country.GetSpyPresence(CheckScriptCountryTag(country, tag));
}

// Spies are kept in thousandths, and the integer division drops the fraction: 2.750 is raw 2750
// and gives 2.
int CountryFreeSpies(const CCountry& country)
{
    return static_cast<int>(country.GetSpies().GetRaw() / 1000);
}

const CIdeology* CountryRulingIdeology(const CCountry& country)
{
    return &country.GetRulingIdeology();
}

const CIdeologyData* CountryPopularity(const CCountry& country)
{
    return &country.GetIdeologyPopularity();
}

const CIdeologyData* CountryOrganization(const CCountry& country)
{
    return &country.GetIdeologyOrganization();
}

const CModifier* CountryGlobalModifier(const CCountry& country)
{
    return &country.GetGlobalModifier();
}

// The category is a reference parameter, which luabind does not match with nil, so no null test is
// needed here.
CFixedPoint CountryAbility(const CCountry& country, const CTechnologyCategory& category)
{
    return country.GetAbility(category);
}

const CTechnologyStatus* CountryTechnologyStatus(const CCountry& country)
{
    return &country.GetTechnologyStatus();
}

// The index comes from a law group object, not from the script. The result is the address of a
// reference and so never turns into nil, unlike in CountryLawFromIndex.
const CLaw* CountryLaw(const CCountry& country, const CLawGroup& group)
{
    return &country.GetLaw(group.GetIndex());
}

// Nil for an index outside the law groups.
const CLaw* CountryLawFromIndex(const CCountry& country, int groupIndex)
{
    // GetLaw always returns a reference, so a missing law shows only by being the one shared null
    // law. Comparing addresses finds it, and the null pointer becomes nil in Lua.
    const CLaw& law = country.GetLaw(groupIndex);
    return &law == &CNullLaw::GetInstance() ? nullptr : &law;
}

CFixedPoint CountryDesperation(const CCountry& country)
{
    return country.CalcDesperation();
}

const CFlags* CountryFlags(const CCountry& country)
{
    return &country.GetFlags();
}

const CVariables* CountryVariables(const CCountry& country)
{
    return &country.GetVariables();
}

// The country is read as const, but the minister comes back non-const, so that scripts can pass it
// where a changeable minister is wanted.
CMinister* CountryMinister(const CCountry& country, const CGovernmentPosition& position)
{
    return &country.GetMinister(position.GetIndex());
}
} // namespace

void SCountryProvinceIdStep::Push(lua_State* state)
{
    // At the end the node stays null, so each later call gives nil as well.
    if (m_Node == nullptr)
    {
        lua_pushnil(state);
        return;
    }
    const CProvince* province = m_Node->GetValue();
    // The step moves on before the push, so the next call continues with the following node.
    m_Node = m_Node->GetNext();
    if (province == nullptr)
        lua_pushnil(state);
    else
        lua_pushinteger(state, province->GetProvinceID());
}

// 0 for a government in exile; 1.000 without a controlled province or without
// national unity. Otherwise the surrender progress, which the country does not
// keep yet: 0 until it does.
CFixedPoint GetScriptSurrenderLevel(const CCountry& country)
{
    // Has to come first: an exiled government that controls no province would otherwise get 1.000
    // from the next test.
    if (country.IsGovernmentInExile())
        return CFixedPoint();
    if (country.GetNumberOfControlledProvinces() == 0 || country.GetNationalUnity().GetRaw() == 0)
        return CFixedPoint::FromRaw(1000);
    return CFixedPoint();
}

luabind::scope BindCountry()
{
    using namespace luabind;
    // Kept in a variable because the relation and economy members are added to this same object
    // before it is returned.
    class_<CCountry> country("CCountry");
    // Free functions take the country as their first parameter and so appear as members in Lua.
    // The entries with the iterator policy return containers, which the policy turns into Lua
    // iterators.
    country.def("Exists", &CCountry::Exists)
        .def("GetStrategy", &CountryStrategy)
        .def("GetCountryTag", &CountryTag)
        .def("GetUnits", &CountryUnits)
        .def("GetUnitsIterator", &CountryUnitsIterator, valkenrath_iterator_policy)
        .def("GetOwnedProvinces", &CountryOwnedProvinces)
        .def("GetControlledProvinces", &CountryControlledProvinces)
        .def("GetCoreProvinces", &CountryCoreProvinces)
        .def("GetAlignmentCord", &CountryAlignmentCord)
        .def("GetAlignment", &CountryAlignment)
        .def("GetDissent", &CountryDissent)
        .def("GetNationalUnity", &CountryNationalUnity)
        .def("GetOfficerRatio", &CountryOfficerRatio)
        .def("GetActingCapitalLocation", &CountryActingCapitalLocation)
        .def("GetCapitalLocation", &CountryCapitalLocation)
        .def("GetSpyingOnUs", &CCountry::GetSpyingOnUs, valkenrath_iterator_policy)
        .def("GetCapital", &CountryCapital)
        .def("GetRules", &CountryRules)
        .def("GetNumberOfControlledProvinces", &CCountry::GetNumberOfControlledProvinces)
        .def("GetNumberOfOwnedProvinces", &CCountry::GetNumberOfOwnedProvinces)
        .def("GetGovernment", &CountryGovernment)
        .def("IsMajor", &CCountry::IsMajor)
        .def("GetStrategicWarfare", &CountryStrategicWarfare)
        .def("GetSpyPresence", &CountrySpyPresence)
        .def("GetNumberOfFreeSpies", &CountryFreeSpies)
        .def("GetRulingIdeology", &CountryRulingIdeology)
        .def("AccessIdeologyPopularity", &CountryPopularity)
        .def("AccessIdeologyOrganization", &CountryOrganization)
        .def("IsGovernmentInExile", &CCountry::IsGovernmentInExile)
        .def("GetSurrenderLevel", &GetScriptSurrenderLevel)
        .def("GetGlobalModifier", &CountryGlobalModifier)
        .def("GetAbility", &CountryAbility)
        .def("GetTechnologyStatus", &CountryTechnologyStatus)
        .def("GetAllowedResearchSlots", &CCountry::GetAllowedResearchSlots)
        .def("GetNumberOfCurrentResearch", &CountryResearchCount)
        .def("GetLaw", &CountryLaw)
        .def("GetLawFromIndex", &CountryLawFromIndex)
        .def("IsMobilized", &CCountry::IsMobilized)
        .def("CalcDesperation", &CountryDesperation)
        .def("GetFlags", &CountryFlags)
        .def("GetVariables", &CountryVariables)
        .def("GetMinister", &CountryMinister)
        .def("GetCurrentResearch", &CountryCurrentResearch)
        .def("GetPossibleMinisters", &CCountry::GetPossibleMinisters, valkenrath_iterator_policy)
        .def("GetHistoricalMinisters", &CCountry::GetHistoricalMinisters, valkenrath_iterator_policy)
        .def("GetMinisters", &CCountry::GetMinisters, valkenrath_iterator_policy)
        .def("GetRandomUnderGroundTarget", &CCountry::GetRandomUnderGroundTarget);
    // These calls must stay ahead of the return, since the members have to be on the class when it
    // is registered.
    AddCountryRelationMembers(country);
    AddCountryEconomyMembers(country);
    return country;
}
