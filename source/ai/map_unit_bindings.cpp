// The script faces of the map and the forces: provinces with their buildings,
// continents, regions and theatres, building types, units and unit lists,
// unit types and their database, the scripts' own lists of unit types, the
// items in production and the convoys.
//
// Everything here only reads the game, on whichever AI worker thread runs the
// script; the databases are never made from here (a missing one answers nil,
// 0 or an empty walk). The only changes are to a script's own unit-type list.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "core/string.h"
#include "country/convoy.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/region.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/lua_interface.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Gives Lua scripts a reading view of map and force objects. Free functions, one for nearly every
// script method, forward to a getter of the game object, and the Bind functions tie them to script
// names in luabind scopes that the caller registers. Objects enter a script through the
// PushScriptValue overloads at the end, which share MapPushReference, or as results of the bound
// methods. Scripts receive references to live game objects rather than copies, so these have to
// outlive the script's use of them.
std::int32_t GetScriptConvoyEfficiencyRaw(std::int64_t assigned, std::int64_t needed, bool lendLease,
                                          std::int32_t deliveryFactorRaw)
{
    // The scale is thousandths: 3 transports for a need of 4 give 3000 / 4 = 750. A need of 0
    // skips the division and keeps the full 1000. A surplus is not cut off, so 5 for 4 give 1250.
    std::int64_t raw = 1000;
    if (needed != 0)
        raw = std::clamp<std::int64_t>(assigned * 1000 / needed, INT32_MIN, INT32_MAX);
    // The earlier clamp keeps raw within 32 bits, so its product with a 32-bit factor cannot
    // overflow 64 bits. With 750 and a factor of 800 the result is 600000 / 1000 = 600.
    if (lendLease)
        raw = raw * deliveryFactorRaw / 1000;
    // A large delivery factor can lift the value past 32 bits again, so it is clamped once more
    // before the narrowing cast, which would otherwise change the number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX));
}

namespace
{
using CScriptSubUnitList = CList<const CSubUnitDefinition*>;

// A script's list of unit types keeps its nodes outside the state's memory
// ceiling, so its length is bounded instead.
constexpr int MAP_SUBUNIT_LIST_LIMIT = 1000;

// Serves callers that return a list by reference and have none to give.
template <class T>
const std::vector<T*>& MapEmptyList()
{
    // Static, so the reference stays valid after the return; a local vector would leave the caller
    // with a dangling one. There is one instance for each element type, and its first-use
    // initialisation is thread-safe in C++, which matters on the worker threads.
    static const std::vector<T*> empty;
    return empty;
}

// ---- Constructions and convoys

bool MapIsMilitary(const CConstruction& item)
{
    return item.IsMilitary();
}

const CMilitaryConstruction* MapGetMilitary(const CConstruction& item)
{
    return item.GetMilitary();
}

bool MapIsConvoyItem(const CConstruction& item)
{
    return item.IsConvoy();
}

bool MapIsBuildingItem(const CConstruction& item)
{
    return item.IsBuilding();
}

CFixedPoint MapItemCost(const CConstruction& item)
{
    return item.GetCost();
}

int MapItemSize(const CConstruction& item)
{
    return item.GetSize();
}

bool MapItemIsLand(const CMilitaryConstruction& item)
{
    return item.IsLand();
}

bool MapItemIsAir(const CMilitaryConstruction& item)
{
    return item.IsAir();
}

bool MapItemIsNaval(const CMilitaryConstruction& item)
{
    return item.IsNaval();
}

// Hands out the construction's own vector by reference: its unique_ptr elements cannot be copied,
// and the brigades stay owned by the item. A script's walk over them therefore depends on the item
// staying alive.
const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& MapBrigades(const CMilitaryConstruction& item)
{
    return item.GetBrigades();
}

// Turns the getter's reference into a pointer, so the script refers to the shared definition and
// no copy is made.
const CSubUnitDefinition* MapBrigadeType(const CBrigadeConstructionDefinition& brigade)
{
    return &brigade.GetType();
}

int MapDesiredTransports(const CConvoy& convoy)
{
    return convoy.GetDesiredTransports();
}

int MapDesiredEscorts(const CConvoy& convoy)
{
    return convoy.GetDesiredEscorts();
}

// The need is worked out from the convoy's stored route and the destination's
// naval base, which touches no shared scratch (no route search runs here).
CFixedPoint MapConvoyEfficiency(const CConvoy& convoy)
{
    // The ratio is already in thousandths, so it is wrapped with FromRaw; converting it as a plain
    // integer would turn 750 into 750 instead of 0.75. The lend-lease factor is passed in the same
    // raw form, and it counts when the convoy is a lend-lease one.
    return CFixedPoint::FromRaw(GetScriptConvoyEfficiencyRaw(convoy.GetTransports(), convoy.CalculateNeededTransports(),
                                                             convoy.IsLendLease(),
                                                             convoy.GetLendLeaseEfficiency().GetRaw()));
}

bool MapIsForTradeRoute(const CConvoy& convoy)
{
    return convoy.IsForTradeRoute();
}

// ---- Unit types and their database

const std::vector<CSubUnitDefinition*>& MapSubUnitList()
{
    const CSubUnitDataBase* database = CSubUnitDataBase::Peek();
    // Both outcomes are references to lists that outlive this call, so the iterator policy can go
    // on walking after the function has returned.
    return database != nullptr ? database->GetTypes() : MapEmptyList<CSubUnitDefinition>();
}

// Counts through MapSubUnitList, so the number agrees with what a script's walk of the list meets,
// including 0 when there is no database.
int MapSubUnitCount()
{
    return static_cast<int>(MapSubUnitList().size());
}

const CSubUnitDefinition* MapFindSubUnit(const std::string& key)
{
    const CSubUnitDataBase* database = CSubUnitDataBase::Peek();
    return database != nullptr ? database->FindByName(key) : nullptr;
}

const CSubUnitDefinition* MapSubUnitAt(int index)
{
    const std::vector<CSubUnitDefinition*>& types = MapSubUnitList();
    // The index is zero-based and comes straight from a script. With 3 types, 0 to 2 answer a type
    // while 3 and -1 answer nil. The sign is tested before the cast because a negative int becomes
    // a huge unsigned number.
    return index >= 0 && static_cast<std::size_t>(index) < types.size() ? types[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

CString MapTypeName(const CSubUnitDefinition& type)
{
    return type.GetName();
}

CString MapTypeKey(const CSubUnitDefinition& type)
{
    return type.GetKey();
}

// The getter is a template argument, so each flag gets a plain function of its own that luabind
// can bind, without a handwritten wrapper. It fits const getters that take nothing and return
// bool.
template <bool (CSubUnitDefinition::*Flag)() const>
bool MapTypeFlag(const CSubUnitDefinition& type)
{
    return (type.*Flag)();
}

bool MapTypeIsValid(const CSubUnitDefinition& type)
{
    return type.IsValid();
}

int MapTypeIndex(const CSubUnitDefinition& type)
{
    return type.GetIndex();
}

// Answers false for whatever type is given. The parameter has to stay although it is not read,
// since luabind passes the object there when a script calls the method.
bool MapTypeIsSecondRank(const CSubUnitDefinition&)
{
    return false;
}

// The statistic is fixed at compile time, so offering another one to scripts takes one more line
// in BindSubUnitDefinition. The value remains a fixed-point number, even for those that read like
// whole counts.
template <EUnitStatistic Statistic>
CFixedPoint MapTypeStatistic(const CSubUnitDefinition& type)
{
    return type.GetStatistic(Statistic);
}

// ---- Units and unit lists

CString MapUnitName(const CUnit& unit)
{
    return unit.GetName();
}

bool MapUnitIsMoving(const CUnit& unit)
{
    // A stored path is what counts as moving; speed or progress along it is not looked at.
    return !unit.GetPath().empty();
}

const std::vector<CUnit*>& MapUnitChildren(const CUnit& unit)
{
    return unit.GetChildren();
}

CFixedPoint MapTotalStrength(const CUnitList& units)
{
    return units.GetTotalStrength();
}

// The counterpart of MapTypeFlag for unit lists, for const getters that take nothing and return an
// int. GetCount needs an argument and so has its own function.
template <int (CUnitList::*Total)() const>
int MapUnitTotal(const CUnitList& units)
{
    return (units.*Total)();
}

// No sub-unit is without a type, so nil counts none.
int MapUnitCount(const CUnitList& units, const CSubUnitDefinition* type)
{
    // The parameter is a pointer because luabind accepts nil for a pointer but not for a
    // reference. The test has to come before the dereference.
    return type != nullptr ? units.GetCount(*type) : 0;
}

// ---- The scripts' own unit-type lists

int MapListSize(const CScriptSubUnitList& list)
{
    return list.GetSize();
}

bool MapListIsEmpty(const CScriptSubUnitList& list)
{
    return list.IsEmpty();
}

// An element without a type would reach the unit commands: nil is refused.
void MapListAppend(CScriptSubUnitList& list, const CSubUnitDefinition* type)
{
    // Both checks throw before the list is touched, so a refused call leaves it as it was. luabind
    // turns the exception into a Lua error in the calling script.
    if (type == nullptr)
        throw std::invalid_argument("a unit type was expected, not nil");
    // Tested before adding: a list of 999 still takes one element, and at 1000 the next call
    // throws. The message spells out the number, so it has to change together with
    // MAP_SUBUNIT_LIST_LIMIT.
    if (list.GetSize() >= MAP_SUBUNIT_LIST_LIMIT)
        throw std::length_error("a unit-type list holds at most 1000 elements");
    list.AddTail(type);
}

// Brings the size back to 0, which is the number MapListAppend checks, so the script may fill the
// same list up to the limit again.
void MapListRemoveAll(CScriptSubUnitList& list)
{
    list.RemoveAll();
}

// ---- Provinces and their buildings

int MapProvinceId(const CProvince& province)
{
    return province.GetProvinceID();
}

// Refers to the province's own list, so a script walking it sees the live units and not a
// snapshot.
const CList<CUnit*>& MapProvinceUnits(const CProvince& province)
{
    return province.GetUnits();
}

int MapProvinceUnitCount(const CProvince& province)
{
    return province.GetNumberOfUnits();
}

const CContinent* MapProvinceContinent(const CProvince& province)
{
    return province.GetContinent();
}

CFixedPoint MapInfrastructure(const CProvince& province)
{
    return province.GetInfrastructure();
}

CFixedPoint MapMaxInfrastructure(const CProvince& province)
{
    return province.GetMaxInfrastructure();
}

// The province is asked by the building type's index, not by the type object, so the type's index
// has to match the province's numbering.
const CProvinceBuilding* MapProvinceBuilding(const CProvince& province, const CBuilding& type)
{
    return province.GetBuilding(type.GetIndex());
}

bool MapHasBuilding(const CProvince& province, const CBuilding& type)
{
    return province.HasBuilding(type);
}

// No construction builds a null type, so nil gives 0.
int MapConstructionLevel(const CProvince& province, const CBuilding* type)
{
    return type != nullptr ? province.GetCurrentConstructionLevel(*type) : 0;
}

bool MapIsFrontProvince(const CProvince& province, bool requireArmies)
{
    return province.IsFrontProvince(requireArmies);
}

bool MapHasAdjacentEnemyOrCB(const CProvince& province, const CCountryTag& tag)
{
    return province.HasAdjacentEnemyOrCB(tag);
}

CCountryTag MapController(const CProvince& province)
{
    return province.GetController();
}

CCountryTag MapOwner(const CProvince& province)
{
    return province.GetOwner();
}

// Intelligence is looked up by country index, so the script's tag is reduced to that first.
int MapIntelLevel(const CProvince& province, const CCountryTag& tag)
{
    return province.GetIntelLevel(tag.GetIndex());
}

int MapFortLevel(const CProvince& province)
{
    return province.GetFortLevel();
}

int MapCoastalFortLevel(const CProvince& province)
{
    return province.GetCoastalFortLevel();
}

bool MapHasUnderground(const CProvince& province)
{
    return province.HasUnderGround();
}

CFixedPoint MapUndergroundLevel(const CProvince& province)
{
    return province.GetUndergroundLevel();
}

CFixedPoint MapCachedSuppression(const CProvince& province)
{
    return province.GetCachedTotalSuppression();
}

// Returned as a plain number, for scripts to compare with the UNDERGROUND_ACTION constants that
// BindProvince registers.
int MapUndergroundAction(const CProvince& province)
{
    return province.GetUnderGroundAction();
}

CFixedPoint MapBuildingCurrent(const CProvinceBuilding& building)
{
    return building.GetCurrentSize();
}

// What scripts call the maximum is the building's GetSize; the current value comes from
// GetCurrentSize. Swapping the two would compile without complaint, as both return fixed-point
// numbers.
CFixedPoint MapBuildingMax(const CProvinceBuilding& building)
{
    return building.GetSize();
}

CString MapBuildingName(const CBuilding& type)
{
    return type.GetName();
}

int MapBuildingIndex(const CBuilding& type)
{
    return type.GetIndex();
}

const CBuilding* MapFindBuilding(const std::string& key)
{
    const CBuildingDataBase* database = CBuildingDataBase::Peek();
    return database != nullptr ? database->FindByName(key) : nullptr;
}

const CBuilding* MapBuildingAt(int index)
{
    const CBuildingDataBase* database = CBuildingDataBase::Peek();
    return database != nullptr ? database->GetAt(index) : nullptr;
}

// ---- Continents, regions and theatres

CString MapContinentName(const CContinent& continent)
{
    return continent.GetName();
}

CString MapContinentTag(const CContinent& continent)
{
    return continent.GetKey();
}

// The same key, letter case counting.
bool MapSameContinent(const CContinent& left, const CContinent& right)
{
    // Bound as __eq. Two pushes of the same continent make two separate userdata, which Lua would
    // otherwise hold to be different.
    return left.GetKey() == right.GetKey();
}

CString MapRegionKey(const CRegion& region)
{
    return region.GetKey();
}

bool MapUseForPeace(const CRegion& region)
{
    return region.UseForPeace();
}

// The elements are plain ints, so a script's walk yields numbers and not province objects.
const CArray<int>& MapRegionProvinces(const CRegion& region)
{
    return region.GetProvinceIter();
}

// The script's priority is the theatre's weight under another name.
CFixedPoint MapTheatrePriority(const CTheatre& theatre)
{
    return theatre.GetWeight();
}

// Memory a reference's push needs at most: luabind's userdata and its holder.
constexpr std::size_t MAP_REFERENCE_PUSH_RESERVE = 4096;

// Pushes a pointer without handing over ownership: Lua's garbage collector frees the userdata, not
// the game object. T is deduced with its const, as in const CProvince, and a null pointer arrives
// in the script as nil.
template <class T>
void MapPushReference(lua_State* state, T* object)
{
    // Checked up front, so a shortage ends in a C++ exception before luabind starts to build the
    // userdata, instead of an allocation failing halfway through.
    if (GetScriptMemoryLeft(state) < MAP_REFERENCE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a reference to the script");
    // The lambda captures nothing, so it can serve as a plain function pointer, and the object
    // travels through the context argument instead. That argument is an untyped const pointer; the
    // casts bring back T*, including the const that T itself carries.
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(target, static_cast<T*>(const_cast<void*>(context)));
                       },
                       object};
    PushOrThrow(state, job);
}
} // namespace

// Returns a description that takes effect once the caller places it in a luabind module. The bound
// functions take the object as their first parameter, so item:GetCost() in a script calls
// MapItemCost(item).
luabind::scope BindConstruction()
{
    using namespace luabind;
    return class_<CConstruction>("CConstruction")
        .def("IsMilitary", &MapIsMilitary)
        .def("GetMilitary", &MapGetMilitary)
        .def("IsConvoy", &MapIsConvoyItem)
        .def("IsBuilding", &MapIsBuildingItem)
        .def("GetCost", &MapItemCost)
        .def("GetSize", &MapItemSize);
}

luabind::scope BindMilitaryConstruction()
{
    using namespace luabind;
    // Naming CConstruction as the base lets scripts call GetCost and its other methods on a
    // military item too. luabind needs a base class registered before its derived class, so
    // BindConstruction has to come first in the module.
    return class_<CMilitaryConstruction, CConstruction>("CMilitaryConstruction")
        .def("IsLand", &MapItemIsLand)
        .def("IsAir", &MapItemIsAir)
        .def("IsNaval", &MapItemIsNaval)
        .def("GetBrigades", &MapBrigades, valkenrath_iterator_policy);
}

luabind::scope BindBrigadeConstructionDefinition()
{
    using namespace luabind;
    return class_<CBrigadeConstructionDefinition>("CBrigadeConstructionDefinition").def("GetType", &MapBrigadeType);
}

luabind::scope BindSubUnitDataBase()
{
    using namespace luabind;
    // Functions in the class scope need no object: a script writes
    // CSubUnitDataBase.GetSubUnit(key), and the function finds the database itself. The inner
    // parentheses keep the commas joining the definitions into one scope instead of separating
    // subscript arguments.
    return class_<CSubUnitDataBase>("CSubUnitDataBase")
        .scope[(def("GetSubUnitList", &MapSubUnitList, valkenrath_iterator_policy),
               def("GetNumberOfSubUnits", &MapSubUnitCount), def("GetSubUnit", &MapFindSubUnit),
               def("GetSubUnitByIndex", &MapSubUnitAt))];
}

luabind::scope BindSubUnitDefinition()
{
    using namespace luabind;
    using T = CSubUnitDefinition;
    // Several script names differ from the getters behind them: IsShip asks IsNaval, IsRegiment
    // asks IsLand, and GetDefaultStrength reads STAT_MAX_STRENGTH. Scripts find methods by the
    // exact string, so the spelling GetDefensivness is part of the interface and changing it would
    // break their calls.
    return class_<CSubUnitDefinition>("CSubUnitDefinition")
        .def("GetName", &MapTypeName)
        .def("GetKey", &MapTypeKey)
        .def("IsShip", &MapTypeFlag<&T::IsNaval>)
        .def("IsRegiment", &MapTypeFlag<&T::IsLand>)
        .def("IsCag", &MapTypeFlag<&T::IsCag>)
        .def("IsBuildable", &MapTypeFlag<&T::IsBuildable>)
        .def("IsTransport", &MapTypeFlag<&T::IsTransport>)
        .def("IsCapitalShip", &MapTypeFlag<&T::IsCapital>)
        .def("IsSub", &MapTypeFlag<&T::IsSub>)
        .def("CanParadrop", &MapTypeFlag<&T::CanParadrop>)
        .def("IsBomber", &MapTypeFlag<&T::IsBomber>)
        .def("IsCarrier", &MapTypeFlag<&T::IsCarrier>)
        .def("IsValid", &MapTypeIsValid)
        .def("GetIndex", &MapTypeIndex)
        .def("IsSecondRank", &MapTypeIsSecondRank)
        .def("GetCompletionSize", &MapTypeStatistic<STAT_COMPLETION_SIZE>)
        .def("GetBuildCostIC", &MapTypeStatistic<STAT_BUILD_COST_IC>)
        .def("GetBuildCostMP", &MapTypeStatistic<STAT_BUILD_COST_MANPOWER>)
        .def("GetBuildTime", &MapTypeStatistic<STAT_BUILD_TIME>)
        .def("GetDefaultStrength", &MapTypeStatistic<STAT_MAX_STRENGTH>)
        .def("GetCombatWidth", &MapTypeStatistic<STAT_COMBAT_WIDTH>)
        .def("GetDefensivness", &MapTypeStatistic<STAT_DEFENSIVENESS>)
        .def("GetToughness", &MapTypeStatistic<STAT_TOUGHNESS>)
        .def("GetSoftness", &MapTypeStatistic<STAT_SOFTNESS>);
}

luabind::scope BindUnit()
{
    using namespace luabind;
    // GetChildren goes through the iterator policy because it returns a container, which the
    // script walks with a loop.
    return class_<CUnit>("CUnit")
        .def("GetName", &MapUnitName)
        .def("IsMoving", &MapUnitIsMoving)
        .def("GetChildren", &MapUnitChildren, valkenrath_iterator_policy);
}

luabind::scope BindContinent()
{
    using namespace luabind;
    return class_<CContinent>("CContinent")
        .def("GetName", &MapContinentName)
        .def("GetTag", &MapContinentTag)
        .def("__eq", &MapSameContinent);
}

luabind::scope BindProvince()
{
    using namespace luabind;
    // The enum values become constants on the class, read as CProvince.UNDERGROUND_ACTION_NONE.
    // The label "constants" is merely the group's name in luabind and does not appear in that
    // expression.
    return class_<CProvince>("CProvince")
        .enum_("constants")[(value("UNDERGROUND_ACTION_PARTISAN", UNDERGROUND_ACTION_PARTISAN),
                            value("UNDERGROUND_ACTION_SPREAD", UNDERGROUND_ACTION_SPREAD),
                            value("UNDERGROUND_ACTION_NONE", UNDERGROUND_ACTION_NONE),
                            value("MAX_UNDERGROUND_ACTION", MAX_UNDERGROUND_ACTION))]
        .def("GetProvinceID", &MapProvinceId)
        .def("GetUnits", &MapProvinceUnits, valkenrath_iterator_policy)
        .def("GetNumberOfUnits", &MapProvinceUnitCount)
        .def("GetContinent", &MapProvinceContinent)
        .def("GetInfrastructure", &MapInfrastructure)
        .def("GetMaxInfrastructure", &MapMaxInfrastructure)
        .def("GetBuilding", &MapProvinceBuilding)
        .def("HasBuilding", &MapHasBuilding)
        .def("GetCurrentConstructionLevel", &MapConstructionLevel)
        .def("IsFrontProvince", &MapIsFrontProvince)
        .def("HasAdjacentEnemyOrCB", &MapHasAdjacentEnemyOrCB)
        .def("GetController", &MapController)
        .def("GetOwner", &MapOwner)
        .def("GetIntelLevel", &MapIntelLevel)
        .def("GetFortLevel", &MapFortLevel)
        .def("GetCoastalFortLevel", &MapCoastalFortLevel)
        .def("HasUnderGround", &MapHasUnderground)
        .def("GetUndergroundLevel", &MapUndergroundLevel)
        .def("GetCachedTotalSuppression", &MapCachedSuppression)
        .def("GetUnderGroundAction", &MapUndergroundAction);
}

luabind::scope BindUnitList()
{
    using namespace luabind;
    using T = CUnitList;
    // GetTotalStrength returns a fixed-point number and so has its own wrapper; the getters
    // returning int share MapUnitTotal.
    return class_<CUnitList>("CUnitList")
        .def("GetTotalStrength", &MapTotalStrength)
        .def("GetTotalAmountOfDivisions", &MapUnitTotal<&T::GetTotalAmountOfDivisions>)
        .def("GetTotalAmountOfArmies", &MapUnitTotal<&T::GetTotalAmountOfArmies>)
        .def("GetTotalNumOfRegiments", &MapUnitTotal<&T::GetTotalNumOfRegiments>)
        .def("GetTotalNumOfPlanes", &MapUnitTotal<&T::GetTotalNumOfPlanes>)
        .def("GetTotalNumOfShips", &MapUnitTotal<&T::GetTotalNumOfShips>)
        .def("GetTotalNumOfWarShips", &MapUnitTotal<&T::GetTotalNumOfWarShips>)
        .def("GetTotalNumOfTransports", &MapUnitTotal<&T::GetTotalNumOfTransports>)
        .def("GetCount", &MapUnitCount);
}

luabind::scope BindSubUnitList()
{
    using namespace luabind;
    // The one class here with a constructor, so scripts can make such lists themselves. Append and
    // RemoveAll sit in the class scope and take the list as first argument, as in
    // SubUnitList.Append(list, type), while GetSize and IsEmpty are called on the list.
    return class_<CScriptSubUnitList>("SubUnitList")
        .def(constructor<>())
        .def("GetSize", &MapListSize)
        .def("IsEmpty", &MapListIsEmpty)
        .scope[(def("Append", &MapListAppend), def("RemoveAll", &MapListRemoveAll))];
}

luabind::scope BindBuilding()
{
    using namespace luabind;
    return class_<CBuilding>("CBuilding").def("GetName", &MapBuildingName).def("GetIndex", &MapBuildingIndex);
}

luabind::scope BindProvinceBuilding()
{
    using namespace luabind;
    return class_<CProvinceBuilding>("CProvinceBuilding")
        .def("GetCurrent", &MapBuildingCurrent)
        .def("GetMax", &MapBuildingMax);
}

luabind::scope BindBuildingDataBase()
{
    using namespace luabind;
    // Class-scope functions, as for the unit types: one looks a building up by key, the other by
    // index, and the result can be handed to the province methods that take a building type.
    return class_<CBuildingDataBase>("CBuildingDataBase")
        .scope[(def("GetBuilding", &MapFindBuilding), def("GetBuildingFromIndex", &MapBuildingAt))];
}

luabind::scope BindConvoy()
{
    using namespace luabind;
    // GetEfficiency is calculated anew at each call, so a script that needs it repeatedly does
    // better to keep the number.
    return class_<CConvoy>("CConvoy")
        .def("GetDesiredTransports", &MapDesiredTransports)
        .def("GetDesiredEscorts", &MapDesiredEscorts)
        .def("GetEfficiency", &MapConvoyEfficiency)
        .def("IsForTradeRoute", &MapIsForTradeRoute);
}

luabind::scope BindTheatre()
{
    using namespace luabind;
    return class_<CTheatre>("CTheatre").def("GetPriority", &MapTheatrePriority);
}

luabind::scope BindRegion()
{
    using namespace luabind;
    return class_<CRegion>("CRegion")
        .def("GetKey", &MapRegionKey)
        .def("UseForPeace", &MapUseForPeace)
        .def("GetProvinceIter", &MapRegionProvinces, valkenrath_iterator_policy);
}

// The overloads are ordinary functions so that callers need neither the template nor luabind's
// conversion; the pointer's type picks the script class. A further type needs both an overload and
// a registered class, since luabind cannot convert an unregistered one.
void PushScriptValue(lua_State* state, const CProvince* province)
{
    MapPushReference(state, province);
}

void PushScriptValue(lua_State* state, const CUnitList* units)
{
    MapPushReference(state, units);
}

void PushScriptValue(lua_State* state, const CConstruction* item)
{
    MapPushReference(state, item);
}

void PushScriptValue(lua_State* state, const CConvoy* convoy)
{
    MapPushReference(state, convoy);
}

void PushScriptValue(lua_State* state, const CRegion* region)
{
    MapPushReference(state, region);
}

void PushScriptValue(lua_State* state, const CContinent* continent)
{
    MapPushReference(state, continent);
}
