// The script face of a country, second of three files: borders, war and peace,
// friends and enemies, alliances, factions, puppets and liberations, neutrality
// and threat, and the relation record towards each other country.
//
// The lists of puppet and liberation candidates are built afresh by each call
// and owned by the iterator that walks them; nothing here writes into a
// country.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <vector>

namespace
{
// May return null, and the callers below test for that before they use the country.
const CCountry* RelationCountryOf(const CCountryTag& tag)
{
    return tag.GetCountry();
}

// The first member in the list is taken as the leader, so the order of the member list matters
// here. An invalid or empty faction has none and gives null. The pointer leads into the faction's
// own list and is good only while that entry stays there.
const CCountryTag* RelationFactionLeader(const CFaction& faction)
{
    if (!faction.IsValid() || faction.GetMembers().IsEmpty())
        return nullptr;
    return &faction.GetMembers().GetHead()->GetValue();
}

// Reads the war from this country's relation record towards the other. Null covers two cases
// alike: there is no record, or there is a record without a war.
const CWar* RelationWarWith(const CCountry& country, const CCountryTag& other)
{
    const CDiplomacyStatus* status = country.GetRelation(other.GetIndex());
    return status != nullptr ? status->GetWar() : nullptr;
}

bool RelationIsNeighbour(const CCountry& country, const CCountryTag& tag)
{
    return country.IsNeighbour(CheckScriptCountryTag(country, tag));
}

bool RelationIsNonExileNeighbour(const CCountry& country, const CCountryTag& tag)
{
    return country.IsNonExileNeighbour(CheckScriptCountryTag(country, tag));
}

// Here the check only guards the call and the tag itself is passed on, unlike in
// RelationIsNeighbour, which passes on the result of the check. Which form is used depends on what
// the country's member takes.
bool RelationIsEnemy(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.IsEnemy(tag);
}

bool RelationIsFriend(const CCountry& country, const CCountryTag& tag, bool countMilitaryAccess)
{
    CheckScriptCountryTag(country, tag);
    return country.IsFriend(tag, countMilitaryAccess);
}

CFixedPoint RelationDiplomaticDistance(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.GetDiplomaticDistance(tag);
}

bool RelationDiplomatEnroute(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.HasDiplomatEnroute(tag);
}

// The result may be null when no record exists towards that country, and luabind hands a null
// pointer to the script as nil.
const CDiplomacyStatus* RelationGetRelation(const CCountry& country, const CCountryTag& tag)
{
    return country.GetRelation(CheckScriptCountryTag(country, tag));
}

// The address of a reference is never null, so a script gets a faction object even for a country
// outside any faction. HasFaction is the way to tell, as it asks whether that object is valid.
CFaction* RelationGetFaction(const CCountry& country)
{
    return &country.GetFaction();
}

bool RelationHasFaction(const CCountry& country)
{
    return country.GetFaction().IsValid();
}

bool RelationIsAllied(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.CalculateIsAllied(tag);
}

bool RelationCanBreakNap(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.CanBreakNAPWith(tag);
}

CFixedPoint RelationMaxNeutralityForWar(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return country.GetMaxNeutralityForWarWith(tag);
}

// Each call gets its own candidate list: the iterator owns the copy.
void RelationPossibleLiberations(lua_State* state, const CCountry& country)
{
    PushOwnedScriptIterator(state, country.GetPossibleLiberations());
}

// Follows the same pattern as RelationPossibleLiberations: nothing is returned in C++, and the
// script's result is the iterator pushed on the Lua state.
void RelationPossiblePuppets(lua_State* state, const CCountry& country)
{
    PushOwnedScriptIterator(state, country.GetPossiblePuppets());
}

CCountryTag RelationOverlord(const CCountry& country)
{
    return country.GetOverlord();
}

CFixedPoint RelationNeutrality(const CCountry& country)
{
    return country.GetNeutrality();
}

CFixedPoint RelationEffectiveNeutrality(const CCountry& country)
{
    return country.GetEffectiveNeutrality();
}

CCountryTag RelationHighestThreat(const CCountry& country)
{
    return country.GetHighestThreat();
}

CFixedPoint RelationDiplomaticInfluence(const CCountry& country)
{
    return country.GetDiplomaticInfluence();
}

// Takes a country object where the other two-country queries take a tag, so there is no tag to
// check.
bool RelationSameContinent(const CCountry& country, const CCountry& other)
{
    return country.GetAreActingCapitalsOnSameContinent(&other);
}
} // namespace

// True if some neighbour that belongs to a valid faction is at war with the leader of the given
// one. With limitedOnly set, only a limited war counts. A faction without a leader gives false, as
// does a country without neighbours.
bool IsScriptNeighbourToFactionHostile(const CCountry& country, const CFaction& faction, bool limitedOnly)
{
    const CCountryTag* leader = RelationFactionLeader(faction);
    if (leader == nullptr)
        return false;
    for (const CCountryTag& tag : country.GetNeighbours())
    {
        const CCountry* neighbour = RelationCountryOf(tag);
        // Neighbours outside any faction are passed over even if they are fighting the leader. The
        // neighbour's faction is not compared with the given one, so the war alone decides.
        if (neighbour == nullptr || !neighbour->GetFaction().IsValid())
            continue;
        const CWar* war = RelationWarWith(*neighbour, *leader);
        if (war != nullptr && (!limitedOnly || war->IsLimited()))
            return true;
    }
    return false;
}

// Looks for a reason against joining and returns false at the first: a neighbour from another
// faction that is at war with this faction's leader. It walks the controller neighbours, whereas
// the two queries around it use GetNeighbours.
bool IsScriptLandSafeToJoin(const CCountry& country, const CFaction& faction)
{
    const CCountryTag* leaderTag = RelationFactionLeader(faction);
    // The two early exits differ. A faction with no leader gives false, while a leader that
    // resolves to no country, or is at peace, gives true without looking at any neighbour.
    if (leaderTag == nullptr)
        return false;
    const CCountry* leader = RelationCountryOf(*leaderTag);
    if (leader == nullptr || !leader->IsAtWar())
        return true;
    for (const CCountryTag& tag : country.GetControllerNeighbours())
    {
        const CCountry* neighbour = RelationCountryOf(tag);
        // Rebels, governments in exile and countries that do not exist cannot make the land
        // unsafe, so they are dropped before their faction is read.
        if (neighbour == nullptr || tag.GetLetters() == "REB" || neighbour->IsGovernmentInExile() ||
            !neighbour->Exists())
            continue;
        const CFaction& other = neighbour->GetFaction();
        // Factions are compared by address, so the argument must be the faction object itself and
        // not a copy. RelationGetFaction hands scripts exactly that address.
        if (!other.IsValid() || &other == &faction)
            continue;
        if (RelationWarWith(*neighbour, *leaderTag) != nullptr)
            return false;
    }
    return true;
}

// The leader is looked up only to turn away an invalid or empty faction. After that one neighbour
// with the same faction object is enough, whether or not anyone is at war.
bool HasScriptNeighborInFaction(const CCountry& country, const CFaction& faction)
{
    if (RelationFactionLeader(faction) == nullptr)
        return false;
    for (const CCountryTag& tag : country.GetNeighbours())
    {
        const CCountry* neighbour = RelationCountryOf(tag);
        if (neighbour != nullptr && neighbour->GetFaction().IsValid() && &neighbour->GetFaction() == &faction)
            return true;
    }
    return false;
}

void AddCountryRelationMembers(luabind::class_<CCountry>& country)
{
    // IsSubject and IsPuppet are two script names for the same member and always agree.
    // GetPossibleLiberations and GetPossiblePuppets take no iterator policy because they push
    // their own iterators, while the lists kept by the country need it.
    country.def("GetDiplomaticInfluence", &RelationDiplomaticInfluence)
        .def("IsNeighbour", &RelationIsNeighbour)
        .def("IsNonExileNeighbour", &RelationIsNonExileNeighbour)
        .def("GetNeighbours", &CCountry::GetNeighbours, valkenrath_iterator_policy)
        .def("GetControllerNeighbours", &CCountry::GetControllerNeighbours, valkenrath_iterator_policy)
        .def("GetCurrentAtWarWith", &CCountry::GetCurrentAtWarWith, valkenrath_iterator_policy)
        .def("IsAtWar", &CCountry::IsAtWar)
        .def("IsEnemy", &RelationIsEnemy)
        .def("IsFriend", &RelationIsFriend)
        .def("GetDiplomaticDistance", &RelationDiplomaticDistance)
        .def("GetNumOfAllies", &CCountry::GetNumOfAllies)
        .def("GetAllies", &CCountry::GetAllies, valkenrath_iterator_policy)
        .def("HasDiplomatEnroute", &RelationDiplomatEnroute)
        .def("GetRelation", &RelationGetRelation)
        .def("GetFaction", &RelationGetFaction)
        .def("HasFaction", &RelationHasFaction)
        .def("IsFactionLeader", &CCountry::IsFactionLeader)
        .def("CalculateIsAllied", &RelationIsAllied)
        .def("MayLiberateCountries", &CCountry::MayLiberateCountries)
        .def("GetPossibleLiberations", &RelationPossibleLiberations)
        .def("CanCreatePuppet", &CCountry::CanCreatePuppet)
        .def("CanBreakNAPWith", &RelationCanBreakNap)
        .def("GetPossiblePuppets", &RelationPossiblePuppets)
        .def("GetMaxNeutralityForWarWith", &RelationMaxNeutralityForWar)
        .def("GetDiplomacy", &CCountry::GetDiplomacy, valkenrath_iterator_policy)
        .def("GetOverlord", &RelationOverlord)
        .def("GetVassals", &CCountry::GetVassals, valkenrath_iterator_policy)
        .def("GetNeutrality", &RelationNeutrality)
        .def("GetEffectiveNeutrality", &RelationEffectiveNeutrality)
        .def("GetHighestThreat", &RelationHighestThreat)
        .def("IsSubject", &CCountry::IsPuppet)
        .def("IsPuppet", &CCountry::IsPuppet)
        .def("IsNeighbourToFactionHostile", &IsScriptNeighbourToFactionHostile)
        .def("IsLandSafeToJoin", &IsScriptLandSafeToJoin)
        .def("HasNeighborInFaction", &HasScriptNeighborInFaction)
        .def("CalculateNumberOfActiveInfluences", &CCountry::CalculateNumberOfActiveInfluences)
        .def("GetAreActingCapitalsOnSameContinent", &RelationSameContinent);
}
