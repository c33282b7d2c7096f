// The script faces of the command classes. A command a script constructs
// belongs to the script (freed when its Lua value is collected); posting
// sends a copy. Where a script's arguments need more than the command's own
// constructor, a script face class derived from the command refuses them
// with a script error first: nil where a game object is needed, an amount
// outside the production bound, sliders whose values are all 0 or below.
// The orders that create objects take their identities only when the pass's
// outbox posts them, in country order, never on the worker thread that runs
// the script.

#include "ai/script_binding.h"

#include <luabind/adopt_policy.hpp>

#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/distribution_commands.h"
#include "commands/government_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/queue_commands.h"
#include "commands/rebel_commands.h"
#include "commands/record_commands.h"
#include "commands/research_commands.h"
#include "commands/spy_commands.h"
#include "commands/unit_construction_commands.h"
#include "commands/vassal_commands.h"
#include "core/string.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "unitcommands/upgrade_commands.h"
#include "units/brigade_construction_definition.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using CScriptSubUnitList = CList<const CSubUnitDefinition*>;

// The bound of the production orders: at most this many units, ships or
// levels in one order (the identity blocks grow with it).
constexpr std::int32_t SCRIPT_ORDER_MAX_AMOUNT = 1000;
// Keeps the script bound equal to the bounds of the three commands, so an amount accepted here is
// one they accept as their maximum too. Changing one of the constants alone stops the build.
static_assert(SCRIPT_ORDER_MAX_AMOUNT == CConstructUnitCommand::MAX_AMOUNT &&
              SCRIPT_ORDER_MAX_AMOUNT == CConstructConvoyCommand::MAX_AMOUNT &&
              SCRIPT_ORDER_MAX_AMOUNT == CConstructBuildingCommand::MAX_AMOUNT);

// Passes the amount through unchanged so that it can be used inside a base constructor's argument
// list. Both ends are allowed: 0 and 1000 pass, -1 and 1001 throw.
std::int32_t CheckOrderAmount(int amount, const char* what)
{
    if (amount < 0 || amount > SCRIPT_ORDER_MAX_AMOUNT)
        throw std::out_of_range(std::string(what) + ": amount " + std::to_string(amount) + " outside 0 to " +
                                std::to_string(SCRIPT_ORDER_MAX_AMOUNT));
    return amount;
}

// Turns a pointer from a script into a reference, or throws with the given text in front of "is
// nil". Callers that need a pointer again take the address of the result, which is then known not
// to be null.
template <class T>
T& CheckObject(T* object, const char* what)
{
    if (object == nullptr)
        throw std::invalid_argument(std::string(what) + " is nil");
    return *object;
}

// Copies the script's list into a vector in the same order. A single nil entry refuses the whole
// order, while an empty list gives an empty vector.
std::vector<const CSubUnitDefinition*> ListedTypes(const CScriptSubUnitList& list)
{
    std::vector<const CSubUnitDefinition*> types;
    for (const CListNode<const CSubUnitDefinition*>* node = list.GetHead(); node != nullptr; node = node->GetNext())
        types.push_back(&CheckObject(node->GetValue(), "CConstructUnitCommand: a sub-unit of the list"));
    return types;
}

// ---- Script faces

class CScriptConvoyOrder : public CConstructConvoyCommand
{
public:
    // The check is part of the base constructor's arguments, so a refused amount throws before any
    // command exists.
    CScriptConvoyOrder(const CCountryTag& country, bool escorts, int amount)
        : CConstructConvoyCommand(SIdsAtPost{}, country, escorts, CheckOrderAmount(amount, "CConstructConvoyCommand"))
    {
    }
};

class CScriptBuildingOrder : public CConstructBuildingCommand
{
public:
    // Two arguments can be refused here. C++ does not fix the order in which they are evaluated,
    // so when both are wrong the script may see either message.
    CScriptBuildingOrder(const CCountryTag& country, const CBuilding* building, int province, int amount)
        : CConstructBuildingCommand(SIdsAtPost{}, country,
                                    &CheckObject(building, "CConstructBuildingCommand: the building"), province,
                                    CheckOrderAmount(amount, "CConstructBuildingCommand"))
    {
    }
};

class CScriptUnitOrder : public CConstructUnitCommand
{
public:
    // The list itself is checked before ListedTypes walks it, and ListedTypes then checks the
    // entries; the inner call has to stay inside the outer one.
    CScriptUnitOrder(const CCountryTag& country, const CScriptSubUnitList* list, int province, int amount,
                     bool reserve, const CCountryTag& builder, const CID& target)
        : CConstructUnitCommand(SIdsAtPost{}, country,
                                ListedTypes(CheckObject(list, "CConstructUnitCommand: the sub-unit list")), province,
                                CheckOrderAmount(amount, "CConstructUnitCommand"), reserve, builder, target)
    {
    }
};

// The databases hand their entries to scripts read-only; the commands keep
// them as the game's own entries, which they only name.
class CScriptMinisterChange : public CChangeMinisterCommand
{
public:
    // Each pointer is tested for nil before its constness is cast away. The cast is needed because
    // the base constructor takes pointers to non-const objects.
    CScriptMinisterChange(const CCountryTag& country, const CMinister* minister, const CGovernmentPosition* position)
        : CChangeMinisterCommand(
              country, const_cast<CMinister*>(&CheckObject(minister, "CChangeMinisterCommand: the minister")),
              const_cast<CGovernmentPosition*>(&CheckObject(position, "CChangeMinisterCommand: the position")))
    {
    }
};

// Both flags are on once the game runs, off before.
class CScriptLawChange : public CChangeLawCommand
{
public:
    // Scripts name the country first, but the base constructor wants it last, behind the two
    // flags.
    CScriptLawChange(const CCountryTag& country, const CLaw* law, const CLawGroup* group)
        : CChangeLawCommand(const_cast<CLaw*>(&CheckObject(law, "CChangeLawCommand: the law")),
                            const_cast<CLawGroup*>(&CheckObject(group, "CChangeLawCommand: the law group")), true,
                            true, country)
    {
    }
};

class CScriptResearchStart : public CStartResearchCommand
{
public:
    // The technology is stored by the base class as a pointer, so the nil test has to come before
    // that constructor runs.
    CScriptResearchStart(const CCountryTag& country, const CTechnology* technology)
        : CStartResearchCommand(country, &CheckObject(technology, "CStartResearchCommand: the technology"))
    {
    }
};

// Refuses the weights when none is above 0 (they are divided by their sum);
// gives the first.
float CheckedFirstWeight(const std::vector<float>& weights, const char* what)
{
    // One positive value is enough, wherever it stands, but the value returned is the first one:
    // weights of 0, 0, 0.5 and 0 pass and return 0. An empty list never reaches front() and throws
    // instead.
    for (const float weight : weights)
        if (weight > 0.0f)
            return weights.front();
    throw std::invalid_argument(std::string(what) + ": at least one value must be above 0");
}

class CScriptLeadershipChange : public CChangeLeadershipCommand
{
public:
    // The check of all four weights rides on the first argument, since nothing can run ahead of a
    // base constructor. The officers' weight must therefore stay first in the braces, because that
    // is the value handed back and passed on.
    CScriptLeadershipChange(const CCountryTag& country, float officers, float diplomacy, float espionage,
                            float research)
        : CChangeLeadershipCommand(
              CheckedFirstWeight({officers, diplomacy, espionage, research}, "CChangeLeadershipCommand"), diplomacy,
              espionage, research, country)
    {
    }
};

class CScriptInvestmentChange : public CChangeInvestmentCommand
{
public:
    // Works as in the leadership change: all six weights are checked together, and the lend-lease
    // weight must stay first in the braces.
    CScriptInvestmentChange(const CCountryTag& country, float lendLease, float consumer, float production,
                            float supply, float reinforcement, float upgrade)
        : CChangeInvestmentCommand(CheckedFirstWeight({lendLease, consumer, production, supply, reinforcement, upgrade},
                                                      "CChangeInvestmentCommand"),
                                   consumer, production, supply, reinforcement, upgrade, country)
    {
    }
};

// ---- Members

// The copy belongs to the script, as a constructed command does.
CCommand* CommandClone(const CCommand& command, const CString&)
{
    // Releasing the smart pointer leaves nobody but the caller to delete the copy. Each
    // registration of this function therefore needs adopt(result), which makes Lua the owner;
    // without it every copy would leak.
    return command.Clone(std::string()).release();
}

// A free function whose first parameter is the command, which luabind lets scripts call as a
// member.
void LawSetEnablePostMessage(CScriptLawChange& command, bool postMessage)
{
    command.SetEnablePostMessage(postMessage);
}

void LendLeaseSetData(CChangeLendLeaseDistributionCommand& command, const CArray<CCountryTag>& recipients,
                      const CArray<CFixedPoint>& shares)
{
    // The two arrays are matched by position, so lengths that differ cannot be paired. The command
    // then keeps the data it had, and the script gets no error.
    if (recipients.GetSize() != shares.GetSize())
        return;
    std::vector<CCountryTag> tags;
    std::vector<CFixedPoint> values;
    for (int i = 0; i < recipients.GetSize(); ++i)
    {
        // Both vectors grow together, so a recipient and its share keep the same index.
        tags.push_back(recipients.GetAt(i));
        values.push_back(shares.GetAt(i));
    }
    command.SetData(tags, values);
}
} // namespace

// No constructor is registered, so scripts can only copy such a command. As with the other
// functions below, the class reaches Lua only when the returned scope is registered in a module.
luabind::scope BindConstructSingleUnitCommand()
{
    using namespace luabind;
    return class_<CConstructSingleUnitCommand, CCommand>("CConstructSingleUnitCommand")
        .def("Clone", &CommandClone, adopt(result));
}

// Lua sees the command's plain name, while the object built is the script face with its checks.
// The types in constructor must follow the face's constructor: country, list, province, amount,
// reserve, builder, target.
luabind::scope BindConstructUnitCommand()
{
    using namespace luabind;
    return class_<CScriptUnitOrder, CCommand>("CConstructUnitCommand")
        .def(constructor<const CCountryTag&, const CScriptSubUnitList*, int, int, bool, const CCountryTag&,
                         const CID&>())
        .def("Clone", &CommandClone, adopt(result));
}

// Registers the command itself, without a script face, so its arguments reach the constructor with
// no check beyond luabind's type matching.
luabind::scope BindCancelUnitConstructionCommand()
{
    using namespace luabind;
    return class_<CCancelUnitConstructionCommand, CCommand>("CCancelUnitConstructionCommand")
        .def(constructor<const CCountryTag&, const CID&>())
        .def("Clone", &CommandClone, adopt(result));
}

// The identity is taken by reference, so luabind does not accept nil for it.
luabind::scope BindChangePriorityCommand()
{
    using namespace luabind;
    return class_<CChangePriorityCommand, CCommand>("CChangePriorityCommand")
        .def(constructor<const CCountryTag&, const CID&, int>())
        .def("Clone", &CommandClone, adopt(result));
}

// The regiment has no script class: scripts cannot make this command, only
// copy one the game hands them.
luabind::scope BindUpgradeRegimentCommand()
{
    using namespace luabind;
    return class_<CUpgradeRegimentCommand, CCommand>("CUpgradeRegimentCommand")
        .def("Clone", &CommandClone, adopt(result));
}

// A script first constructs the command with the country alone and then fills it through SetData,
// which takes the recipients and the shares as two arrays of equal length.
luabind::scope BindChangeLendLeaseDistributionCommand()
{
    using namespace luabind;
    return class_<CChangeLendLeaseDistributionCommand, CCommand>("CChangeLendLeaseDistributionCommand")
        .def(constructor<const CCountryTag&>())
        .def("SetData", &LendLeaseSetData)
        .def("Clone", &CommandClone, adopt(result));
}

luabind::scope BindSetFlagCommand()
{
    using namespace luabind;
    return class_<CSetFlagCommand, CCommand>("CSetFlagCommand")
        .def(constructor<const CCountryTag&, const CString&, bool>())
        .def("Clone", &CommandClone, adopt(result));
}

// The value is a fixed-point object, not a Lua number, so a script has to pass one of that type.
luabind::scope BindSetVariableCommand()
{
    using namespace luabind;
    return class_<CSetVariableCommand, CCommand>("CSetVariableCommand")
        .def(constructor<const CCountryTag&, const CString&, CFixedPoint>())
        .def("Clone", &CommandClone, adopt(result));
}

// After the country come lend-lease, consumer, production, supply, reinforcement and upgrade. All
// six are floats, so a swapped pair would compile and quietly mix up the sliders.
luabind::scope BindChangeInvestmentCommand()
{
    using namespace luabind;
    return class_<CScriptInvestmentChange, CCommand>("CChangeInvestmentCommand")
        .def(constructor<const CCountryTag&, float, float, float, float, float, float>());
}

// The floats stand for officers, diplomacy, espionage and research, in that order; here too the
// compiler cannot notice a swap.
luabind::scope BindChangeLeadershipCommand()
{
    using namespace luabind;
    return class_<CScriptLeadershipChange, CCommand>("CChangeLeadershipCommand")
        .def(constructor<const CCountryTag&, float, float, float, float>());
}

// The building is taken as a pointer, for which luabind turns nil into null. That is what lets the
// script face answer with its own message instead of a failed overload match.
luabind::scope BindConstructBuildingCommand()
{
    using namespace luabind;
    return class_<CScriptBuildingOrder, CCommand>("CConstructBuildingCommand")
        .def(constructor<const CCountryTag&, const CBuilding*, int, int>());
}

// Both tags have the same type, so their order matters and nothing checks it.
luabind::scope BindChangeSpyPriority()
{
    using namespace luabind;
    return class_<CChangeSpyPriority, CCommand>("CChangeSpyPriority")
        .def(constructor<const CCountryTag&, const CCountryTag&, int>());
}

luabind::scope BindChangeSpyMission()
{
    using namespace luabind;
    return class_<CChangeSpyMission, CCommand>("CChangeSpyMission")
        .def(constructor<const CCountryTag&, const CCountryTag&, int, int>());
}

// Nil for the technology arrives as a null pointer and is refused by the script face.
luabind::scope BindStartResearchCommand()
{
    using namespace luabind;
    return class_<CScriptResearchStart, CCommand>("CStartResearchCommand")
        .def(constructor<const CCountryTag&, const CTechnology*>());
}

// SetEnablePostMessage takes the script face by reference, so the class registered here must stay
// CScriptLawChange for the member to match.
luabind::scope BindChangeLawCommand()
{
    using namespace luabind;
    return class_<CScriptLawChange, CCommand>("CChangeLawCommand")
        .def(constructor<const CCountryTag&, const CLaw*, const CLawGroup*>())
        .def("SetEnablePostMessage", &LawSetEnablePostMessage);
}

// The parameters are pointers to const because that is how scripts receive ministers and
// positions; luabind would not match them to non-const parameters.
luabind::scope BindChangeMinisterCommand()
{
    using namespace luabind;
    return class_<CScriptMinisterChange, CCommand>("CChangeMinisterCommand")
        .def(constructor<const CCountryTag&, const CMinister*, const CGovernmentPosition*>());
}

luabind::scope BindLiberateCountryCommand()
{
    using namespace luabind;
    return class_<CLiberateCountryCommand, CCommand>("CLiberateCountryCommand")
        .def(constructor<const CCountryTag&, const CCountryTag&>());
}

luabind::scope BindCreateVassalCommand()
{
    using namespace luabind;
    return class_<CCreateVassalCommand, CCommand>("CCreateVassalCommand")
        .def(constructor<const CCountryTag&, const CCountryTag&>());
}

luabind::scope BindToggleMobilizationCommand()
{
    using namespace luabind;
    return class_<CToggleMobilizationCommand, CCommand>("CToggleMobilizationCommand")
        .def(constructor<const CCountryTag&, bool>());
}

// The amount is the last argument and passes through the production bound; the bool before it
// selects escorts.
luabind::scope BindConstructConvoyCommand()
{
    using namespace luabind;
    return class_<CScriptConvoyOrder, CCommand>("CConstructConvoyCommand")
        .def(constructor<const CCountryTag&, bool, int>());
}

// Unlike the other constructors registered here, this one takes no country tag, only two numbers.
luabind::scope BindChangeUndergroundMission()
{
    using namespace luabind;
    return class_<CChangeUndergroundMission, CCommand>("CChangeUndergroundMission").def(constructor<int, int>());
}
