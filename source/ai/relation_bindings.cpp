// The script faces of the relation records, wars and war goals. Records and
// wars are the game's and only read; a war goal is either the game's or one
// that the script built, which the script then owns.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "core/array.h"
#include "core/string.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "diplomacy/war.h"
#include "diplomacy/war_goal.h"
#include "gamestate/current_game_state.h"
#include "map/region.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <cstdint>
#include <string>
#include <vector>

// Presents diplomacy records, wars and war goals to Lua through luabind. The free functions take
// the object as their first parameter, which lets luabind call them as methods of that object, and
// they sit beside member functions bound directly. Each Bind function only describes its class and
// returns a scope; a script sees the class once that scope has been registered in a Lua state. The
// truce check is the one read here that also needs the running game, for its current date.
bool HasScriptTruce(const CDiplomacyStatus& status)
{
    const CCurrentGameState* game = CCurrentGameState::Peek();
    // Without a game there is no date to test against, so the answer is false; the null test has
    // to stay in front of the call that reads the date.
    return game != nullptr && status.HasTruce(game->GetDate());
}

namespace
{
CFixedPoint StatusValue(const CDiplomacyStatus& status)
{
    return status.GetValue();
}

CFixedPoint StatusThreat(const CDiplomacyStatus& status)
{
    return status.GetThreat();
}

bool StatusHostileAgreement(const CDiplomacyStatus& status, const CCountryTag& actor, const CCountryTag& target)
{
    return status.HasHostileAgreement(actor, target);
}

CCountryTag StatusTarget(const CDiplomacyStatus& status)
{
    return status.GetTarget();
}

// Handed out as a plain pointer without an adopt policy, so luabind does not delete the war when
// the script drops its reference.
const CWar* StatusWar(const CDiplomacyStatus& status)
{
    return status.GetWar();
}

// The script owns the copies of the two sides.
CArray<CCountryTag> WarSide(const std::vector<CCountryTag>& side)
{
    // A new array is filled in the order of the side, so three attackers give three tags and an
    // empty side gives an empty array. Changing the array in a script leaves the war's own list as
    // it was.
    CArray<CCountryTag> tags;
    for (const CCountryTag& tag : side)
        tags.push_back(tag);
    return tags;
}

CArray<CCountryTag> WarAttackers(const CWar& war)
{
    return WarSide(war.GetAttackers());
}

CArray<CCountryTag> WarDefenders(const CWar& war)
{
    return WarSide(war.GetDefenders());
}

bool WarIsPartOf(const CWar& war, const CCountryTag& tag)
{
    return war.IsPartOfWar(tag);
}

COrvDate WarStartDate(const CWar& war)
{
    return war.GetStartDate();
}

CString GoalTypeTag(const CWarGoal& goal)
{
    return CString(goal.GetCBTypeTag());
}

CCountryTag GoalActor(const CWarGoal& goal)
{
    return goal.GetActor();
}

CCountryTag GoalRecipient(const CWarGoal& goal)
{
    return goal.GetRecipient();
}

CCountryTag GoalCountry(const CWarGoal& goal)
{
    return goal.GetCountry();
}

const CRegion* GoalRegion(const CWarGoal& goal)
{
    return goal.GetRegion();
}

// Needs a goal that is not const, so luabind refuses the call on one that reached the script as
// const. A nil from the script arrives as a null region and is passed on as it comes.
void GoalSetRegion(CWarGoal& goal, const CRegion* region)
{
    goal.SetRegion(region);
}

void GoalSetCountry(CWarGoal& goal, const CCountryTag& tag)
{
    goal.SetCountry(tag);
}
} // namespace

// No constructor is bound, so scripts can only use records they are given. The quoted names are
// what scripts call, and changing one breaks its callers at run time, not at compile time.
luabind::scope BindDiplomacyStatus()
{
    using namespace luabind;
    return class_<CDiplomacyStatus>("CDiplomacyStatus")
        .def("GetValue", &StatusValue)
        .def("GetFloatValue", &CDiplomacyStatus::GetFloatValue)
        .def("IsGuaranting", &CDiplomacyStatus::IsGuaranting)
        .def("IsGuaranteed", &CDiplomacyStatus::IsGuaranteed)
        .def("HasNap", &CDiplomacyStatus::HasNap)
        .def("HasEmbargo", &CDiplomacyStatus::HasEmbargo)
        .def("IsBeingInfluenced", &CDiplomacyStatus::IsBeingInfluenced)
        .def("HasAlliance", &CDiplomacyStatus::HasAlliance)
        .def("GetThreat", &StatusThreat)
        .def("HasMilitaryAccess", &CDiplomacyStatus::HasMilitaryAccess)
        .def("IsFightingWarTogether", &CDiplomacyStatus::IsFightingWarTogether)
        .def("HasWar", &CDiplomacyStatus::HasWar)
        .def("HasTruce", &HasScriptTruce)
        .def("AllowDebts", &CDiplomacyStatus::AllowDebts)
        .def("HasAnyAgreement", &CDiplomacyStatus::HasAnyAgreement)
        .def("HasFriendlyAgreement", &CDiplomacyStatus::HasFriendlyAgreement)
        .def("HasHostileAgreement", &StatusHostileAgreement)
        .def("GetTarget", &StatusTarget)
        .def("GetWar", &StatusWar)
        .def("IsAligning", &CDiplomacyStatus::IsAligning)
        .def("GetTradeRoutes", &CDiplomacyStatus::GetTradeRoutes, valkenrath_iterator_policy);
}

luabind::scope BindWar()
{
    using namespace luabind;
    return class_<CWar>("CWar")
        .def("IsLimited", &CWar::IsLimited)
        .def("GetAttackers", &WarAttackers)
        .def("GetDefenders", &WarDefenders)
        .def("IsPartOfWar", &WarIsPartOf)
        .def("GetStartDate", &WarStartDate)
        .def("GetCurrentRunningTimeInMonths", &CWar::GetCurrentRunningTimeInMonths);
}

// Both constructors create a goal that Lua owns and frees when it is collected. The last entry
// makes == in a script compare two goals through the C++ operator instead of by object identity.
luabind::scope BindWarGoal()
{
    using namespace luabind;
    return class_<CWarGoal>("CWarGoal")
        .def(constructor<>())
        .def(constructor<const CCountryTag&, const CCountryTag&, const CString&>())
        .def("GetCBTypeTag", &GoalTypeTag)
        .def("IsValid", &CWarGoal::IsValid)
        .def("IsValidWithTrigger", &CWarGoal::IsValidWithTrigger)
        .def("GetActor", &GoalActor)
        .def("GetRecipient", &GoalRecipient)
        .def("GetRegion", &GoalRegion)
        .def("HasRegion", &CWarGoal::HasRegion)
        .def("IsCivilWar", &CWarGoal::IsCivilWar)
        .def("SetRegion", &GoalSetRegion)
        .def("SetCountry", &GoalSetCountry)
        .def("GetCountry", &GoalCountry)
        .def(const_self == const_self);
}
