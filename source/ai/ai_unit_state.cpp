// The military agent's members as a saved game keeps them: each under its
// keyword, scalars in fixed groups, lists in their order.

#include "ai/ai_unit.h"

#include "ai/ai_agent_state.h"
#include "ai/ai_target.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "units/unit.h"

#include <algorithm>

using namespace ai_agent_state;

namespace
{
// The groups of scalars, each written as one list in this order; a later
// member is added at the end of its group, so that older lists still read.
constexpr bool CAIUnit::* FLAGS[] = {
    &CAIUnit::m_NeedsTransportCheck, &CAIUnit::m_StanceSet,     &CAIUnit::m_TargetsBuilt,
    &CAIUnit::m_BaseScoresBuilt,     &CAIUnit::m_RunDaily,      &CAIUnit::m_NavalReplan,
    &CAIUnit::m_Reclassify,          &CAIUnit::m_ReplanTheatre, &CAIUnit::m_AirReorganise,
    &CAIUnit::m_Offensive,           &CAIUnit::m_FacesHostile,  &CAIUnit::m_HoldsGround,
    &CAIUnit::m_Ready,               &CAIUnit::m_InvasionIssued,
};
constexpr int CAIUnit::* COUNTS[] = {
    &CAIUnit::m_TransportWeightNeeded, &CAIUnit::m_SubmarineNeed,    &CAIUnit::m_ContestedFront,
    &CAIUnit::m_EnemyDivisions,        &CAIUnit::m_OwnDivisions,     &CAIUnit::m_OurPower,
    &CAIUnit::m_TheirPower,            &CAIUnit::m_TransportsNeeded, &CAIUnit::m_DivisionsNeeded,
    &CAIUnit::m_WantedForce,           &CAIUnit::m_PresentForce,     &CAIUnit::m_ConvoyCount,
};
// The floats share the int lists of the state: SaveState encodes them with FloatBits and
// RestoreState decodes them with BitsFloat, so the two calls have to stay a pair.
constexpr float CAIUnit::* STRENGTHS[] = {
    &CAIUnit::m_EnemyNavalStrength, &CAIUnit::m_NavalStrength, &CAIUnit::m_AttackWeight,
    &CAIUnit::m_StrengthRatio,      &CAIUnit::m_FrontValue,
};

// Ties a keyword to the member it stands for. SaveState and RestoreState walk the same tables of
// these, so a list added as a row is both written and read back without touching either method.
template <class TMember>
struct SListMember
{
    int m_Token;
    TMember CAIUnit::* m_Member;
};
// Rows are found by their keyword, not by their position, so unlike the scalar groups above they
// can be reordered or inserted anywhere. Changing the keyword of a row cuts it off from the lists
// already saved under the old one.
constexpr SListMember<std::vector<CProvince*>> PROVINCE_LISTS[] = {
    {TOKEN_operations_area, &CAIUnit::m_OperationsArea},
    {TOKEN_outer_ring, &CAIUnit::m_OuterRing},
    {TOKEN_border_provinces, &CAIUnit::m_BorderProvinces},
    {TOKEN_strategic_targets, &CAIUnit::m_StrategicTargets},
    {TOKEN_naval_strike_targets, &CAIUnit::m_NavalStrikeTargets},
    {TOKEN_invasion_targets, &CAIUnit::m_InvasionTargets},
    {TOKEN_relief_path, &CAIUnit::m_ReliefPath},
    {TOKEN_cut_off_provinces, &CAIUnit::m_CutOffProvinces},
    {TOKEN_convoy_routes, &CAIUnit::m_ConvoyRoutes},
};
constexpr SListMember<std::vector<CNavy*>> NAVY_LISTS[] = {
    {TOKEN_navies, &CAIUnit::m_Navies},
    {TOKEN_transport_fleets, &CAIUnit::m_TransportFleets},
};
constexpr SListMember<std::vector<CAir*>> AIR_LISTS[] = {
    {TOKEN_air_units, &CAIUnit::m_AirUnits},
    {TOKEN_air_transports, &CAIUnit::m_AirTransports},
};
constexpr SListMember<std::vector<CArmy*>> ARMY_LISTS[] = {
    {TOKEN_armies, &CAIUnit::m_Armies},
    {TOKEN_reserve_divisions, &CAIUnit::m_ReserveDivisions},
    {TOKEN_divisions, &CAIUnit::m_Divisions},
    {TOKEN_sub_hqs, &CAIUnit::m_SubHQs},
    {TOKEN_front_divisions, &CAIUnit::m_FrontDivisions},
    {TOKEN_paratroopers, &CAIUnit::m_Paratroopers},
};
constexpr SListMember<std::vector<CProvinceFloat>> SCORE_LISTS[] = {
    {TOKEN_base_scores, &CAIUnit::m_BaseScores},
    {TOKEN_strategic_base_scores, &CAIUnit::m_StrategicBaseScores},
    {TOKEN_naval_base_scores, &CAIUnit::m_NavalBaseScores},
    {TOKEN_paradrop_base_scores, &CAIUnit::m_ParadropBaseScores},
};
constexpr SListMember<CList<CID>> ID_LISTS[] = {
    {TOKEN_enemy_units, &CAIUnit::m_EnemyUnits},
    {TOKEN_enemy_fleets, &CAIUnit::m_EnemyFleets},
    {TOKEN_friendly_fleets, &CAIUnit::m_FriendlyFleets},
};

// Ints per target: the province, two floats as bits and four counters. TakeTargets steps by this
// number, so it must change together with the list TargetValues inserts.
constexpr std::size_t TARGET_SIZE = 7;
// Ints per front entry: the province, two floats as bits and four counts, in the order EntryValues
// inserts them.
constexpr std::size_t ENTRY_SIZE = 7;
// Ints per request: two for the unit's id, then the token and the flags.
constexpr std::size_t REQUEST_SIZE = 4;

// Reads the members in table order and turns each into an int through encode. N comes from the
// table itself, so a member added to a group is picked up here and in TakeGroup without a separate
// count.
template <class TValue, std::size_t N, class TEncode>
std::vector<int> GroupValues(const CAIUnit& agent, TValue CAIUnit::* const (&members)[N], TEncode encode)
{
    std::vector<int> values;
    for (TValue CAIUnit::* member : members)
        values.push_back(encode(agent.*member));
    return values;
}

// Only as many members as the list holds: a shorter list of an older save
// leaves the later ones at their defaults.
template <class TValue, std::size_t N, class TDecode>
void TakeGroup(CAIUnit& agent, TValue CAIUnit::* const (&members)[N], const std::vector<int>& values,
               TDecode decode)
{
    // Both bounds are needed: N stops a list longer than the table, the size stops a shorter one.
    // With the 14 flags, a list of 12 sets the first 12 and leaves m_Ready and m_InvasionIssued as
    // they were.
    for (std::size_t i = 0; i < N && i < values.size(); ++i)
        agent.*members[i] = decode(values[i]);
}

// Flattens the list to two ints per id. Nodes marked as removed are still linked, so they are
// passed over here; otherwise a load would bring their ids back as live ones.
std::vector<int> IdListValues(const CList<CID>& ids)
{
    std::vector<int> values;
    for (const CList<CID>::CNode* node = ids.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            AppendId(values, node->GetValue());
    return values;
}

void TakeIdList(const std::vector<int>& values, CList<CID>& ids)
{
    ids.RemoveAll();
    // Takes whole pairs, so a stray last int is dropped: five ints give two ids. The test adds to
    // i instead of subtracting from the unsigned size, which would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        ids.AddTail(IdAt(values, i));
}

// Two ints per score: the province id as it stands, then the bits of the value.
std::vector<int> ScoreValues(const std::vector<CProvinceFloat>& scores)
{
    std::vector<int> values;
    for (const CProvinceFloat& score : scores)
        values.insert(values.end(), {score.m_Province, FloatBits(score.m_Value)});
    return values;
}

// The province stays a plain id and is not looked up, so a score is kept even where TakeTargets or
// TakeEntries would drop its record for want of a province.
void TakeScores(const std::vector<int>& values, std::vector<CProvinceFloat>& scores)
{
    scores.clear();
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        scores.emplace_back(values[i], BitsFloat(values[i + 1]));
}

// Null targets are left out, so the saved list closes up and a target's position after a load can
// differ from the one it had before.
std::vector<int> TargetValues(const std::vector<std::unique_ptr<SAITarget>>& targets)
{
    std::vector<int> values;
    for (const std::unique_ptr<SAITarget>& target : targets)
        if (target != nullptr)
            values.insert(values.end(), {ProvinceValue(target->m_Province), FloatBits(target->m_Value),
                                         FloatBits(target->m_Weight), target->m_Counters[0], target->m_Counters[1],
                                         target->m_Counters[2], target->m_Counters[3]});
    return values;
}

void TakeTargets(const std::vector<int>& values, std::vector<std::unique_ptr<SAITarget>>& targets)
{
    targets.clear();
    // A record is read when all seven of its ints are there: 15 ints give two targets and the last
    // int is ignored.
    for (std::size_t i = 0; i + TARGET_SIZE <= values.size(); i += TARGET_SIZE)
    {
        CProvince* province = ProvinceFrom(values[i]);
        // A province that can't be found drops its whole record. The loop still steps over all
        // seven ints, so the records after it stay aligned.
        if (province == nullptr)
            continue;
        auto target = std::make_unique<SAITarget>();
        target->m_Province = province;
        target->m_Value = BitsFloat(values[i + 1]);
        target->m_Weight = BitsFloat(values[i + 2]);
        // The counters follow the three leading ints, at offsets 3 to 6 of the record.
        for (int counter = 0; counter < 4; ++counter)
            target->m_Counters[counter] = values[i + 3 + static_cast<std::size_t>(counter)];
        targets.push_back(std::move(target));
    }
}

// Writes the entries without their index: that holds pointers, which mean nothing in a saved game,
// and TakeEntries builds it again from the provinces.
std::vector<int> EntryValues(const std::vector<std::unique_ptr<SFrontEntry>>& entries)
{
    std::vector<int> values;
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
        if (entry != nullptr)
            values.insert(values.end(), {ProvinceValue(entry->m_Province), FloatBits(entry->m_Value),
                                         FloatBits(entry->m_Weight), entry->m_Allotted, entry->m_Assigned,
                                         entry->m_Present, entry->m_Needed});
    return values;
}

// The index keeps the first entry of each province, as the derivations do.
void TakeEntries(const std::vector<int>& values, std::vector<std::unique_ptr<SFrontEntry>>& entries,
                 std::unordered_map<int, SFrontEntry*>& index)
{
    // The vector owns the entries and the index points at them, so this leaves the index dangling
    // until it is cleared too. The two have to be emptied and refilled together.
    entries.clear();
    index.clear();
    for (std::size_t i = 0; i + ENTRY_SIZE <= values.size(); i += ENTRY_SIZE)
    {
        CProvince* province = ProvinceFrom(values[i]);
        if (province == nullptr)
            continue;
        auto entry = std::make_unique<SFrontEntry>();
        entry->m_Province = province;
        entry->m_Value = BitsFloat(values[i + 1]);
        entry->m_Weight = BitsFloat(values[i + 2]);
        entry->m_Allotted = values[i + 3];
        entry->m_Assigned = values[i + 4];
        entry->m_Present = values[i + 5];
        entry->m_Needed = values[i + 6];
        // The pointer is taken before the move below empties entry. It stays valid when the vector
        // grows, since the entry itself lives on the heap. For a province already in the index
        // emplace changes nothing, yet the later entry still joins the vector.
        index.emplace(province->GetProvinceID(), entry.get());
        entries.push_back(std::move(entry));
    }
}

// Looked up, never walked: written in the order of the provinces.
std::vector<int> ClosenessValues(const std::unordered_map<int, float>& closeness)
{
    // An unordered map has no fixed order of iteration, so equal maps could be written
    // differently. The sorted copy makes the saved list depend on the contents alone; the keys are
    // unique, so comparing them settles the order completely.
    std::vector<std::pair<int, float>> sorted(closeness.begin(), closeness.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> values;
    for (const auto& [province, value] : sorted)
        values.insert(values.end(), {province, FloatBits(value)});
    return values;
}

void TakeCloseness(const std::vector<int>& values, std::unordered_map<int, float>& closeness)
{
    closeness.clear();
    // If a province occurs twice, the later value replaces the earlier one, the opposite of the
    // entry index, which keeps the first.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        closeness[values[i]] = BitsFloat(values[i + 1]);
}

// The id comes first because AppendId adds it to the end of the list; the token and the flags then
// fill places 2 and 3 of the record, where TakeRequests looks for them.
std::vector<int> RequestValues(const std::vector<SRequestedUnit>& requests)
{
    std::vector<int> values;
    for (const SRequestedUnit& request : requests)
    {
        AppendId(values, request.m_Unit);
        // The unsigned token is stored as an int and cast back on loading, which gives the same 32
        // bits even when the stored number is negative.
        values.insert(values.end(), {static_cast<int>(request.m_Token), request.m_Flags});
    }
    return values;
}

void TakeRequests(const std::vector<int>& values, std::vector<SRequestedUnit>& requests)
{
    requests.clear();
    // Steps by whole requests, so an incomplete one at the end is ignored.
    for (std::size_t i = 0; i + REQUEST_SIZE <= values.size(); i += REQUEST_SIZE)
        requests.push_back({IdAt(values, i), static_cast<std::uint32_t>(values[i + 2]),
                            static_cast<unsigned char>(values[i + 3])});
}

// This member is a linked list, not a vector like those in PROVINCE_LISTS, hence its own pair of
// functions; removed nodes are skipped as in IdListValues.
std::vector<int> ThreatenedValues(const CList<CProvince*>& provinces)
{
    std::vector<int> values;
    for (const CList<CProvince*>::CNode* node = provinces.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            values.push_back(ProvinceValue(node->GetValue()));
    return values;
}

// Replaces what the list held and adds at the tail, so the provinces keep their saved order.
void TakeThreatened(const std::vector<int>& values, CList<CProvince*>& provinces)
{
    provinces.RemoveAll();
    for (CProvince* province : ProvincesFrom(values))
        provinces.AddTail(province);
}
} // namespace

// Turns the agent into lists of ints, each under a keyword, after the base class has written its
// own part. Units, provinces and areas go through helpers that encode them, as pointers can't
// outlive the session. A member without a line or table row here is lost on saving.
void CAIUnit::SaveState(CAIAgentState& state) const
{
    CAIAgent::SaveState(state);
    // An agent without a unit writes no entry for it, and the same goes for a null theatre id
    // below.
    if (m_Unit != nullptr)
    {
        std::vector<int> unit;
        AppendId(unit, m_Unit->GetId());
        state.Set(TOKEN_unit, unit);
    }
    if (!m_TheatreId.IsNull())
    {
        std::vector<int> theatre;
        AppendId(theatre, m_TheatreId);
        state.Set(TOKEN_theatre, theatre);
    }
    state.Set(TOKEN_flags, GroupValues(*this, FLAGS, [](bool value) { return value ? 1 : 0; }));
    state.Set(TOKEN_counts, GroupValues(*this, COUNTS, [](int value) { return value; }));
    state.Set(TOKEN_strengths, GroupValues(*this, STRENGTHS, [](float value) { return FloatBits(value); }));
    // Both places are written even if one is null, so the anchor stays at index 0 and the port at
    // index 1.
    state.Set(TOKEN_places, {ProvinceValue(m_AnchorProvince), ProvinceValue(m_PortProvince)});
    for (const auto& list : PROVINCE_LISTS)
        state.Set(list.m_Token, ProvinceValues(this->*list.m_Member));
    for (const auto& list : NAVY_LISTS)
        state.Set(list.m_Token, UnitValues(this->*list.m_Member));
    for (const auto& list : AIR_LISTS)
        state.Set(list.m_Token, UnitValues(this->*list.m_Member));
    for (const auto& list : ARMY_LISTS)
        state.Set(list.m_Token, UnitValues(this->*list.m_Member));
    for (const auto& list : SCORE_LISTS)
        state.Set(list.m_Token, ScoreValues(this->*list.m_Member));
    for (const auto& list : ID_LISTS)
        state.Set(list.m_Token, IdListValues(this->*list.m_Member));
    state.Set(TOKEN_threatened_provinces, ThreatenedValues(m_ThreatenedProvinces));
    state.Set(TOKEN_ai_targets, TargetValues(m_Targets));
    state.Set(TOKEN_requested_units, RequestValues(m_RequestedUnits));
    state.Set(TOKEN_objective_closeness, ClosenessValues(m_ObjectiveCloseness));
    state.Set(TOKEN_attack_entries, EntryValues(m_AttackEntries));
    state.Set(TOKEN_withdraw_entries, EntryValues(m_WithdrawEntries));
    state.Set(TOKEN_theatre_areas, AreaValues(m_TheatreAreas));
    // Already a list of ints, so it goes in and comes back without encoding.
    state.Set(TOKEN_transfer_requests, m_SubUnitRequests);
}

// Reads back what SaveState wrote, keyword by keyword. A scalar missing from its group keeps the
// value the agent has, whereas the lists are replaced, so an empty saved list empties the member.
void CAIUnit::RestoreState(const CAIAgentState& state)
{
    CAIAgent::RestoreState(state);
    // Ids and provinces are resolved to pointers during this call, so the units and the map have
    // to be in place before the agents are restored.
    m_Unit = FindObjectById(IdAt(state.Get(TOKEN_unit), 0));
    m_TheatreId = IdAt(state.Get(TOKEN_theatre), 0);
    TakeGroup(*this, FLAGS, state.Get(TOKEN_flags), [](int value) { return value != 0; });
    TakeGroup(*this, COUNTS, state.Get(TOKEN_counts), [](int value) { return value; });
    TakeGroup(*this, STRENGTHS, state.Get(TOKEN_strengths), [](int value) { return BitsFloat(value); });
    const std::vector<int>& places = state.Get(TOKEN_places);
    // Each place has its own size test: a list of one int restores the anchor and sets the port to
    // null instead of reading past the end.
    m_AnchorProvince = !places.empty() ? ProvinceFrom(places[0]) : nullptr;
    m_PortProvince = places.size() > 1 ? ProvinceFrom(places[1]) : nullptr;
    for (const auto& list : PROVINCE_LISTS)
        this->*list.m_Member = ProvincesFrom(state.Get(list.m_Token));
    for (const auto& list : NAVY_LISTS)
        UnitsFrom(state.Get(list.m_Token), this->*list.m_Member);
    for (const auto& list : AIR_LISTS)
        UnitsFrom(state.Get(list.m_Token), this->*list.m_Member);
    for (const auto& list : ARMY_LISTS)
        UnitsFrom(state.Get(list.m_Token), this->*list.m_Member);
    for (const auto& list : SCORE_LISTS)
        TakeScores(state.Get(list.m_Token), this->*list.m_Member);
    for (const auto& list : ID_LISTS)
        TakeIdList(state.Get(list.m_Token), this->*list.m_Member);
    TakeThreatened(state.Get(TOKEN_threatened_provinces), m_ThreatenedProvinces);
    TakeTargets(state.Get(TOKEN_ai_targets), m_Targets);
    TakeRequests(state.Get(TOKEN_requested_units), m_RequestedUnits);
    TakeCloseness(state.Get(TOKEN_objective_closeness), m_ObjectiveCloseness);
    // Entries and index are handed over as a pair; passing the index of the other list would leave
    // lookups pointing at the wrong entries.
    TakeEntries(state.Get(TOKEN_attack_entries), m_AttackEntries, m_AttackIndex);
    TakeEntries(state.Get(TOKEN_withdraw_entries), m_WithdrawEntries, m_WithdrawIndex);
    m_TheatreAreas = AreasFrom(state.Get(TOKEN_theatre_areas));
    // SaveState writes just the agent's side of this link, so the areas found are told here which
    // AI holds them. Areas that came back null are skipped.
    for (const COwnerArea* area : m_TheatreAreas)
        if (area != nullptr)
            area->NoteHeldBy(GetAI().GetIndex());
    m_SubUnitRequests = state.Get(TOKEN_transfer_requests);
}
