// The script faces of the political and research definitions and of a
// country's records of them: laws and law groups, governments, ministers,
// minister types and positions, ideologies, their groups and values, factions,
// alignment, spy presences, strategic warfare, technologies with their
// folders, categories and bonuses, and a country's research state.
//
// The databases are reached through static functions that never make a
// database: every one exists before any script runs, and making a singleton
// from a worker thread would race. A missing database answers nil, 0 or an
// empty walk.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "core/string.h"
#include "country/alignment.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "institutions/spy_presence.h"
#include "institutions/strategic_warfare.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/lua_interface.h"
#include "persistence/point.h"
#include "rules/date.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Works on raw fixed-point values and gives the square of the distance, with no root taken. Each
// axis is squared and divided by 1000, then the two are added: differences of 2000 and 500 give
// 4000 + 250 = 4250. Because both differences are squared, swapping the two points changes
// nothing. The result lies between 0 and INT32_MAX, which DefDistanceFrom relies on when it
// narrows it to 32 bits.
std::int64_t GetScriptSquaredDistanceRaw(std::int32_t x, std::int32_t y, std::int32_t cornerX, std::int32_t cornerY)
{
    // A difference of two 32-bit values is below 2^32 in size, so its square
    // fits in 64 unsigned bits; after the division each term is below 2^54.
    const auto square = [](std::int64_t difference) {
        // The size is taken as unsigned because the largest square, close to 2^64, would overflow
        // a signed 64-bit value. Negating is sound here since the difference was already widened
        // to 64 bits.
        const std::uint64_t size = static_cast<std::uint64_t>(difference < 0 ? -difference : difference);
        // The division drops its remainder for each axis before the sum, so small differences
        // vanish: 31 gives 961 / 1000 = 0, while 32 gives 1. Two axes of 31 therefore sum to 0,
        // although 1922 / 1000 would be 1.
        return size * size / 1000;
    };
    // The first operand is widened before the subtraction, which makes the whole subtraction
    // 64-bit. In 32 bits, two coordinates near opposite ends of the range would overflow.
    const std::uint64_t sum = square(std::int64_t{y} - cornerY) + square(std::int64_t{x} - cornerX);
    // The cap is applied while the sum is still 64-bit and unsigned, so a far corner reads as very
    // far and cannot wrap to a negative distance. On a single axis it takes effect from a raw
    // difference of 1465430, whose square over 1000 is 2147485084.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(sum, INT32_MAX));
}

namespace
{
// An empty walk for a database that is missing.
template <class T>
const std::vector<T*>& DefEmptyList()
{
    // One list per entry type, static so that the reference handed out stays valid after the
    // return. The language makes its first construction safe when several threads arrive together,
    // and as a const object it is never filled.
    static const std::vector<T*> empty;
    return empty;
}

// The entry at a position; null outside the list.
template <class T>
T* DefEntryAt(const std::vector<T*>& entries, int index)
{
    // With three entries, 0 to 2 give an entry, while -1 and 3 give null. The sign is tested
    // before the cast, since a negative index turned into size_t becomes a huge number.
    return index >= 0 && static_cast<std::size_t>(index) < entries.size() ? entries[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

// Members declared by a base that scripts do not see are bound through
// functions of the class itself.
template <class T>
bool DefIsValid(const T& entry)
{
    return entry.IsValid();
}

// The address of an inherited member has the base's type, even when written with the derived
// class's name, so binding it directly would bring the hidden base into the binding. This template
// names the class itself as its argument.
template <class T>
int DefIndex(const T& entry)
{
    return entry.GetIndex();
}

// The order of the two calls matters: GetInstance is reached only after HasInstance has answered
// true. Callers must test the result for null and supply their own empty answer, as the list and
// lookup functions below do.
template <class TDataBase>
const TDataBase* DefDataBase()
{
    return TDataBase::HasInstance() ? &TDataBase::GetInstance() : nullptr;
}

// ---- Ministers, positions, governments and laws

const CMinisterType* DefPersonality(const CMinister& minister, const CGovernmentPosition& position)
{
    // GetPersonality answers with a reference, so the pointer made from it is not null and scripts
    // need no nil test for it.
    return &minister.GetPersonality(position);
}

const CIdeology* DefMinisterIdeology(const CMinister& minister)
{
    return &minister.GetIdeology();
}

// Lua also uses the function bound as __eq for its ~= operator and negates the answer, so no
// separate inequality is bound.
bool DefSameMinister(const CMinister& left, const CMinister& right)
{
    return left == right;
}

// Both branches must be references to the same vector type. If one of them gave a list by value,
// the conditional would make a temporary and the returned reference would dangle. The same holds
// for the other list functions here.
const std::vector<CMinisterType*>& DefMinisterTypeList()
{
    const CMinisterTypeDataBase* database = DefDataBase<CMinisterTypeDataBase>();
    return database != nullptr ? database->GetEntries() : DefEmptyList<CMinisterType>();
}

const CMinisterType* DefFindMinisterType(const std::string& key)
{
    const CMinisterTypeDataBase* database = DefDataBase<CMinisterTypeDataBase>();
    return database != nullptr ? database->FindByName(key) : nullptr;
}

// Counts the very list that DefMinisterTypeList hands out, so the number agrees with a walk over
// the types and is 0 when the database is missing.
int DefMinisterTypeCount()
{
    return static_cast<int>(DefMinisterTypeList().size());
}

const std::vector<CGovernmentPosition*>& DefPositionList()
{
    const CGovernmentPositionDataBase* database = DefDataBase<CGovernmentPositionDataBase>();
    return database != nullptr ? database->GetEntries() : DefEmptyList<CGovernmentPosition>();
}

// Shares its list with DefPositionAt, so the positions that answer an entry run from 0 to this
// count minus one.
int DefPositionCount()
{
    return static_cast<int>(DefPositionList().size());
}

const CGovernmentPosition* DefFindPosition(const std::string& key)
{
    const CGovernmentPositionDataBase* database = DefDataBase<CGovernmentPositionDataBase>();
    return database != nullptr ? database->FindByName(key) : nullptr;
}

// Takes a place in the position list, counted from 0. With ten positions, 9 is the last and 10
// gives null, which a script must be ready for.
const CGovernmentPosition* DefPositionAt(int index)
{
    return DefEntryAt(DefPositionList(), index);
}

CString DefPositionKey(const CGovernmentPosition& position)
{
    return position.GetKey();
}

CString DefMinisterTypeKey(const CMinisterType& type)
{
    return type.GetKey();
}

// A category that does not exist is a script's mistake, not a zero decay. The
// categories are the technology database's: a type made before they were
// read (the database's null entry) has no decay of its own for any of them.
CFixedPoint DefDecay(const CMinisterType& type, int category)
{
    // The checked number is itself the argument, so CheckScriptIndex has done its work before
    // GetDecay is entered. The limit is read anew at each call.
    return type.GetDecay(CheckScriptIndex(category, GetTechnologies().GetCategoryCount(), "technology category"));
}

const std::vector<CLaw*>& DefLawList()
{
    const CLawDataBase* database = DefDataBase<CLawDataBase>();
    return database != nullptr ? database->GetLawList() : DefEmptyList<CLaw>();
}

// Groups are a list of their own beside the laws. A place in this list means nothing to DefLawAt,
// nor a place among the laws to DefLawGroupAt.
const std::vector<CLawGroup*>& DefLawGroups()
{
    const CLawDataBase* database = DefDataBase<CLawDataBase>();
    return database != nullptr ? database->GetGroups() : DefEmptyList<CLawGroup>();
}

int DefLawCount()
{
    return static_cast<int>(DefLawList().size());
}

int DefLawGroupCount()
{
    return static_cast<int>(DefLawGroups().size());
}

const CLawGroup* DefLawGroupAt(int index)
{
    return DefEntryAt(DefLawGroups(), index);
}

// Pairs with DefLawCount, which reads the same list: with five laws, 0 to 4 give a law and 5 gives
// null.
const CLaw* DefLawAt(int index)
{
    return DefEntryAt(DefLawList(), index);
}

// Governments are equal when their names' keywords are.
bool DefSameGovernment(const CGovernment& left, const CGovernment& right)
{
    // Two separate objects with the same token count as the same government, so a script may
    // compare governments it got from different calls.
    return left.GetToken() == right.GetToken();
}

CString DefLawKey(const CLaw& law)
{
    return law.GetKey();
}

const CLawGroup* DefLawGroupOf(const CLaw& law)
{
    return law.GetGroup();
}

CString DefLawGroupKey(const CLawGroup& group)
{
    return group.GetKey();
}

// ---- Ideologies, factions and alignment

CFixedPoint DefLastDrift(const CAlignment& alignment, const CIdeologyGroup& group)
{
    // The alignment keeps its drift by group index. That index comes from the group object and not
    // from a number a script typed, so there is no range check as in DefMissionPriority.
    return alignment.GetLastDrift(group.GetIndex());
}

// Scripts get a squared distance, so it suits comparing which corner is nearer, and a limit set
// against it must be squared too. Raw differences of 3000 and 4000 give 9000 + 16000 = 25000 raw.
// FromRaw takes that number as it stands, and the cast loses nothing because the helper caps its
// result at INT32_MAX.
CFixedPoint DefDistanceFrom(const CAlignment& alignment, const CIdeologyGroup& group)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(GetScriptSquaredDistanceRaw(
        alignment.GetX().GetRaw(), alignment.GetY().GetRaw(), group.GetX().GetRaw(), group.GetY().GetRaw())));
}

CCountryTag DefFactionLeader(const CFaction& faction)
{
    return faction.GetFactionLeader();
}

// A faction's progress is normalized against a list of factions, which lives in the game state.
// Without a state an empty list is passed instead, so the faction still gives the answer. That
// empty list is a temporary and is gone once the return statement ends.
CFixedPoint DefNormalizedProgress(const CFaction& faction)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? faction.GetNormalizedProgress(state->GetFactions())
                            : faction.GetNormalizedProgress(std::vector<CFaction*>{});
}

const CIdeologyGroup* DefFactionGroup(const CFaction& faction)
{
    return faction.GetIdeologyGroup();
}

CString DefFactionTag(const CFaction& faction)
{
    return faction.GetTag();
}

bool DefSameFaction(const CFaction& left, const CFaction& right)
{
    return left == right;
}

CString DefIdeologyKey(const CIdeology& ideology)
{
    return ideology.GetKey();
}

const CIdeologyGroup* DefIdeologyGroupOf(const CIdeology& ideology)
{
    return ideology.GetGroup();
}

// The frame's point class, which scripts read but cannot make.
CPoint<CFixedPoint> DefGroupPosition(const CIdeologyGroup& group)
{
    // The point is built here from the group's two coordinates and returned by value, so a script
    // that keeps it holds its own copy and not a view into the group.
    CPoint<CFixedPoint> corner;
    corner.m_X = group.GetX();
    corner.m_Y = group.GetY();
    return corner;
}

// The pointer is modifiable even though the group is const, unlike the const pointers most getters
// here return. DefSameFaction takes const references and so accepts this faction as well as a
// read-only one.
CFaction* DefGroupFaction(const CIdeologyGroup& group)
{
    return &group.GetFaction();
}

CString DefGroupKey(const CIdeologyGroup& group)
{
    return group.GetKey();
}

bool DefSameGroup(const CIdeologyGroup& left, const CIdeologyGroup& right)
{
    return left == right;
}

CFixedPoint DefIdeologyValue(const CIdeologyData& data, const CIdeology& ideology)
{
    return data.GetValue(ideology);
}

// ---- Espionage and strategic warfare

struct SScriptSpyMission
{
};

int DefMissionPriority(const CSpyPresence& presence, int mission)
{
    // The mission arrives as a plain script number, so it is checked against SPYMISSION_MAX before
    // the presence is asked.
    return presence.GetMissionPriority(CheckScriptIndex(mission, SPYMISSION_MAX, "spy mission"));
}

COrvDate DefLastMissionChange(const CSpyPresence& presence)
{
    return presence.GetLastMissionChangeDate();
}

// Returned as a plain number, which scripts compare with the constants bound under SpyMission.
int DefPrimaryMission(const CSpyPresence& presence)
{
    return presence.GetPrimaryMission();
}

// Needs no spy presence, since the answer rests on the mission and the two countries. It is
// therefore bound as a static function, and a script can ask before any presence is at hand.
bool DefMissionAllowed(int mission, const CCountryTag& spying, const CCountryTag& target)
{
    return MissionAllowed(mission, spying, target);
}

// ---- Technology and research

CString DefFolderKey(const CTechnologyFolder& folder)
{
    return folder.GetKey();
}

bool DefSameCategory(const CTechnologyCategory& left, const CTechnologyCategory& right)
{
    return left == right;
}

CString DefTechnologyKey(const CTechnology& technology)
{
    return technology.GetKey();
}

// The folder is held by reference in the technology's interface, so this pointer is not null.
// Whether the folder is a real one is a separate question, which scripts put to its IsValid.
const CTechnologyFolder* DefTechnologyFolder(const CTechnology& technology)
{
    return &technology.GetFolder();
}

const CTechnologyCategory* DefOnCompletion(const CTechnology& technology)
{
    return &technology.GetOnCompletion();
}

bool DefTechnologyCanResearch(const CTechnology& technology, const CCountryTag& country, int level)
{
    return technology.CanResearch(country, level);
}

bool DefSameTechnology(const CTechnology& left, const CTechnology& right)
{
    return left == right;
}

const CTechnologyCategory* DefBonusCategory(const CResearchBonus& bonus)
{
    return bonus._pCategory;
}

CFixedPoint DefBonusWeight(const CResearchBonus& bonus)
{
    return bonus._vWeight;
}

bool DefSubUnitAvailable(const CTechnologyStatus& status, int typeIndex)
{
    // A negative index answers false without reaching the status, because the && stops at the
    // first test. The upper end is left to IsSubUnitAvailable.
    return typeIndex >= 0 && status.IsSubUnitAvailable(typeIndex);
}

CFixedPoint DefIcModifier(const CTechnologyStatus& status)
{
    return status.GetIcModifier();
}

const std::vector<CTechnology*>& DefTechnologies()
{
    const CTechnologyDataBase* database = DefDataBase<CTechnologyDataBase>();
    return database != nullptr ? database->GetTechnologyList() : DefEmptyList<CTechnology>();
}

const std::vector<CTechnologyCategory*>& DefCategories()
{
    const CTechnologyDataBase* database = DefDataBase<CTechnologyDataBase>();
    return database != nullptr ? database->GetCategories() : DefEmptyList<CTechnologyCategory>();
}

// Gives -1 both when the database is missing and when no folder has the key, so scripts cannot
// tell the two apart. They must test for it before using the number as an index, since 0 may be a
// real folder.
int DefFolderIndex(const std::string& key)
{
    const CTechnologyDataBase* database = DefDataBase<CTechnologyDataBase>();
    const CTechnologyFolder* folder = database != nullptr ? database->FindFolder(key) : nullptr;
    return folder != nullptr ? folder->GetIndex() : -1;
}

// The explicit string_view picks the lookup by name. It points into the key's own characters
// without copying them, so it is good for the length of this call and must not be kept.
const CTechnology* DefFindTechnology(const std::string& key)
{
    const CTechnologyDataBase* database = DefDataBase<CTechnologyDataBase>();
    return database != nullptr ? database->GetTechnology(std::string_view(key)) : nullptr;
}

// The 0 for a missing database is an ordinary number to a script, so a calculation that uses this
// year must allow for it.
int DefLatestTechYear()
{
    const CTechnologyDataBase* database = DefDataBase<CTechnologyDataBase>();
    return database != nullptr ? database->GetLatestTechYear() : 0;
}
} // namespace

// Like the other Bind functions, this one only describes the class. Luabind registers it once the
// returned scope is placed in a module, so a class left out there stays unknown to scripts.
luabind::scope BindLawGroup()
{
    using namespace luabind;
    return class_<CLawGroup>("CLawGroup")
        .def("IsValid", &CLawGroup::IsValid)
        .def("GetIndex", &CLawGroup::GetIndex)
        .def("GetKey", &DefLawGroupKey);
}

// IsValid and GetIndex go through the templates, while ValidFor is bound as a member of the law
// itself. Use a template when a method turns out to be declared by a base that scripts do not
// know.
luabind::scope BindLaw()
{
    using namespace luabind;
    return class_<CLaw>("CLaw")
        .def("IsValid", &DefIsValid<CLaw>)
        .def("GetKey", &DefLawKey)
        .def("GetIndex", &DefIndex<CLaw>)
        .def("ValidFor", &CLaw::ValidFor)
        .def("GetGroup", &DefLawGroupOf);
}

luabind::scope BindIdeologyData()
{
    using namespace luabind;
    return class_<CIdeologyData>("CIdeologyData")
        .def("GetValue", &DefIdeologyValue)
        .def("CalculateTotalSum", &CIdeologyData::CalculateTotalSum);
}

// A script can test a government and compare two of them but cannot read a name or key from it.
luabind::scope BindGovernment()
{
    using namespace luabind;
    return class_<CGovernment>("CGovernment").def("IsValid", &DefIsValid<CGovernment>).def("__eq", &DefSameGovernment);
}

luabind::scope BindIdeologyGroup()
{
    using namespace luabind;
    return class_<CIdeologyGroup>("CIdeologyGroup")
        .def("GetPosition", &DefGroupPosition)
        .def("GetFaction", &DefGroupFaction)
        .def("GetKey", &DefGroupKey)
        .def("__eq", &DefSameGroup);
}

luabind::scope BindIdeology()
{
    using namespace luabind;
    return class_<CIdeology>("CIdeology").def("GetKey", &DefIdeologyKey).def("GetGroup", &DefIdeologyGroupOf);
}

// One equality serves read-only and modifiable references alike.
luabind::scope BindFaction()
{
    using namespace luabind;
    return class_<CFaction>("CFaction")
        .def("IsValid", &CFaction::IsValid)
        .def("GetFactionLeader", &DefFactionLeader)
        .def("GetProgress", &CFaction::GetProgress)
        .def("GetNormalizedProgress", &DefNormalizedProgress)
        .def("GetIdeologyGroup", &DefFactionGroup)
        .def("GetNumberOfMembers", &CFaction::GetNumberOfMembers)
        .def("GetMembers", &CFaction::GetMembers, valkenrath_iterator_policy)
        .def("GetTag", &DefFactionTag)
        .def("__eq", &DefSameFaction);
}

// Both methods take an ideology group object, not its number, so a script first needs a group, for
// example from an ideology's GetGroup.
luabind::scope BindAlignment()
{
    using namespace luabind;
    return class_<CAlignment>("CAlignment")
        .def("GetLastDrift", &DefLastDrift)
        .def("GetDistanceFrom", &DefDistanceFrom);
}

luabind::scope BindStrategicWarfare()
{
    using namespace luabind;
    return class_<CStrategicWarfare>("CStrategicWarfare")
        .def("GetBombingImpact", &CStrategicWarfare::GetBombingImpact)
        .def("GetAlliesImpact", &CStrategicWarfare::GetAlliesImpact)
        .def("GetConvoyImpact", &CStrategicWarfare::GetConvoyImpact);
}

luabind::scope BindSpyMission()
{
    using namespace luabind;
    // The empty struct is there to give the constants a table, and with no constructor bound
    // scripts cannot make one. The parentheses inside the brackets join the values with luabind's
    // comma operator into the one argument that the subscript takes. SPYMISSION_MAX stands among
    // the missions but serves as the limit in DefMissionPriority.
    return class_<SScriptSpyMission>("SpyMission")
        .enum_("constants")[(value("SPYMISSION_COUNTER_ESPIONAGE", SPYMISSION_COUNTER_ESPIONAGE),
                            value("SPYMISSION_MILITARY", SPYMISSION_MILITARY),
                            value("SPYMISSION_TECH", SPYMISSION_TECH),
                            value("SPYMISSION_BOOST_RULING_PARTY", SPYMISSION_BOOST_RULING_PARTY),
                            value("SPYMISSION_BOOST_OUR_PARTY", SPYMISSION_BOOST_OUR_PARTY),
                            value("SPYMISSION_LOWER_NATIONAL_UNITY", SPYMISSION_LOWER_NATIONAL_UNITY),
                            value("SPYMISSION_INCREASE_THREAT", SPYMISSION_INCREASE_THREAT),
                            value("SPYMISSION_RAISE_NATIONAL_UNITY", SPYMISSION_RAISE_NATIONAL_UNITY),
                            value("SPYMISSION_COVERT_OPS", SPYMISSION_COVERT_OPS),
                            value("SPYMISSION_MAX", SPYMISSION_MAX))];
}

luabind::scope BindSpyPresence()
{
    using namespace luabind;
    // MissionAllowed sits in the class's scope, so scripts call it on the class with a dot,
    // passing no presence. The other functions need an object and are called with a colon.
    return class_<CSpyPresence>("CSpyPresence")
        .def("GetLevel", &CSpyPresence::GetLevel)
        .def("GetPriority", &CSpyPresence::GetPriority)
        .def("GetMissionPriority", &DefMissionPriority)
        .def("GetLastMissionChangeDate", &DefLastMissionChange)
        .def("GetPrimaryMission", &DefPrimaryMission)
        .scope[def("MissionAllowed", &DefMissionAllowed)]
        .enum_("constants")[(value("MAX_SPY_PRIORITY", CSpyPresence::MAX_SPY_PRIORITY),
                            value("MAX_SPY_LEVEL", CSpyPresence::MAX_SPY_LEVEL))];
}

luabind::scope BindTechnologyCategory()
{
    using namespace luabind;
    return class_<CTechnologyCategory>("CTechnologyCategory")
        .def("GetKey", &DefFolderKey)
        .def("GetIndex", &DefIndex<CTechnologyCategory>)
        .def("__eq", &DefSameCategory);
}

luabind::scope BindTechnologyStatus()
{
    using namespace luabind;
    // IsSubUnitAvailable is bound through its wrapper to catch negative indexes. Binding the
    // member directly would let them through to the status.
    return class_<CTechnologyStatus>("CTechnologyStatus")
        .def("CanResearch", &CTechnologyStatus::CanResearch)
        .def("GetEffectiveYear", &CTechnologyStatus::GetEffectiveYear)
        .def("GetLevel", &CTechnologyStatus::GetLevel)
        .def("GetCost", &CTechnologyStatus::GetCost)
        .def("IsUnitAvailable", &CTechnologyStatus::IsUnitAvailable)
        .def("IsSubUnitAvailable", &DefSubUnitAvailable)
        .def("IsBuildingAvailable", &CTechnologyStatus::IsBuildingAvailable)
        .def("GetIcModifier", &DefIcModifier)
        .def("GetYear", &CTechnologyStatus::GetYear);
}

luabind::scope BindResearchBonus()
{
    using namespace luabind;
    // The properties have a getter and no setter, so scripts can read a bonus but an assignment to
    // either field is an error.
    return class_<CResearchBonus>("CResearchBonus")
        .property("_pCategory", &DefBonusCategory)
        .property("_vWeight", &DefBonusWeight);
}

luabind::scope BindTechnologyFolder()
{
    using namespace luabind;
    return class_<CTechnologyFolder>("CTechnologyFolder")
        .def("GetKey", &DefFolderKey)
        .def("GetIndex", &CTechnologyFolder::GetIndex)
        .def("IsValid", &CTechnologyFolder::IsValid);
}

luabind::scope BindTechnology()
{
    using namespace luabind;
    // CanResearch here takes a country and a level, and is a different function from the one of
    // the same name on CTechnologyStatus.
    return class_<CTechnology>("CTechnology")
        .def("GetKey", &DefTechnologyKey)
        .def("GetIndex", &CTechnology::GetIndex)
        .def("IsValid", &CTechnology::IsValid)
        .def("IsOneLevelOnly", &CTechnology::IsOneLevelOnly)
        .def("CanUpgrade", &CTechnology::CanUpgrade)
        .def("GetFolder", &DefTechnologyFolder)
        .def("GetDifficulty", &CTechnology::GetDifficulty)
        .def("CanResearch", &DefTechnologyCanResearch)
        .def("GetResearchBonus", &CTechnology::GetResearchBonus, valkenrath_iterator_policy)
        .def("GetOnCompletion", &DefOnCompletion)
        .def("__eq", &DefSameTechnology);
}

luabind::scope BindNullTechnology()
{
    using namespace luabind;
    // Naming CTechnology as the base lets a null technology be passed wherever a technology is
    // expected and answer the same methods. Luabind needs the base registered first, so
    // BindTechnology must come before this one in the module.
    return class_<CNullTechnology, CTechnology>("CNullTechnology");
}

luabind::scope BindTechnologyDataBase()
{
    using namespace luabind;
    // Every function is static, so scripts call them on the class and hold no database object. The
    // two lists carry the iterator policy and are walked, not indexed.
    return class_<CTechnologyDataBase>("CTechnologyDataBase")
        .scope[(def("GetTechnologies", &DefTechnologies, valkenrath_iterator_policy),
               def("GetCategories", &DefCategories, valkenrath_iterator_policy),
               def("GetFolderIndex", &DefFolderIndex), def("GetTechnology", &DefFindTechnology),
               def("GetLatestTechYear", &DefLatestTechYear))];
}

luabind::scope BindLawDataBase()
{
    using namespace luabind;
    // GetLaw and GetLawGroup count from 0, unlike Lua's own tables. A loop from 1 to
    // GetNumberOfLaws would skip the first law and get nil at the end, so it must run from 0 to
    // the count minus one.
    return class_<CLawDataBase>("CLawDataBase")
        .scope[(def("GetLawList", &DefLawList, valkenrath_iterator_policy),
               def("GetGroups", &DefLawGroups, valkenrath_iterator_policy), def("GetNumberOfLaws", &DefLawCount),
               def("GetNumberOfLawGroups", &DefLawGroupCount), def("GetLawGroup", &DefLawGroupAt),
               def("GetLaw", &DefLawAt))];
}

luabind::scope BindMinisterType()
{
    using namespace luabind;
    return class_<CMinisterType>("CMinisterType")
        .def("GetKey", &DefMinisterTypeKey)
        .def("GetIndex", &DefIndex<CMinisterType>)
        .def("GetDecay", &DefDecay);
}

luabind::scope BindGovernmentPosition()
{
    using namespace luabind;
    return class_<CGovernmentPosition>("CGovernmentPosition")
        .def("GetKey", &DefPositionKey)
        .def("GetIndex", &DefIndex<CGovernmentPosition>)
        .def("IsChangeable", &CGovernmentPosition::IsChangeable);
}

luabind::scope BindGovernmentPositionDataBase()
{
    using namespace luabind;
    // GetGovernmentPosition looks up a key, and the ByIndex function takes a number. The law
    // database differs: its GetLaw takes a number.
    return class_<CGovernmentPositionDataBase>("CGovernmentPositionDataBase")
        .scope[(def("GetGovernmentPositionList", &DefPositionList, valkenrath_iterator_policy),
               def("GetNumberOfGovernmentPositions", &DefPositionCount),
               def("GetGovernmentPosition", &DefFindPosition),
               def("GetGovernmentPositionByIndex", &DefPositionAt))];
}

luabind::scope BindMinisterTypeDataBase()
{
    using namespace luabind;
    return class_<CMinisterTypeDataBase>("CMinisterTypeDataBase")
        .scope[(def("GetMinisterTypeList", &DefMinisterTypeList, valkenrath_iterator_policy),
               def("GetMinisterType", &DefFindMinisterType),
               def("GetNumberOfMinisterTypes", &DefMinisterTypeCount))];
}

luabind::scope BindMinister()
{
    using namespace luabind;
    // GetPersonality and CanTakePosition are asked per position, so a script needs a position
    // object from CGovernmentPositionDataBase first.
    return class_<CMinister>("CMinister")
        .def("IsValid", &CMinister::IsValid)
        .def("GetPersonality", &DefPersonality)
        .def("CanTakePosition", &CMinister::CanTakePosition)
        .def("GetIdeology", &DefMinisterIdeology)
        .def("__eq", &DefSameMinister);
}

// The overload is picked by the pointer's type at compile time, constness included. A const
// pointer such as this one reaches scripts as a read-only reference.
void PushScriptValue(lua_State* state, const CAlignment* alignment)
{
    PushScriptReference(state, alignment);
}

// Takes a modifiable faction. A const CFaction pointer does not convert to this parameter, so
// callers must hold a non-const one.
void PushScriptValue(lua_State* state, CFaction* faction)
{
    PushScriptReference(state, faction);
}

void PushScriptValue(lua_State* state, const CIdeologyData* data)
{
    PushScriptReference(state, data);
}

// Modifiable like the faction overload above, while the remaining overloads here take const
// pointers.
void PushScriptValue(lua_State* state, CMinister* minister)
{
    PushScriptReference(state, minister);
}

void PushScriptValue(lua_State* state, const CSpyPresence* presence)
{
    PushScriptReference(state, presence);
}

void PushScriptValue(lua_State* state, const CStrategicWarfare* warfare)
{
    PushScriptReference(state, warfare);
}

void PushScriptValue(lua_State* state, const CTechnologyStatus* status)
{
    PushScriptReference(state, status);
}
