/*
 * Keeps an agent's state as lists of whole numbers, one list per keyword, and turns provinces,
 * areas, units and real values into such numbers and back. An agent fills the store with Set
 * before WriteMembers saves it; on loading, ReadMember fills it again and the agent asks with Get.
 * Pointers are never stored: the encoders write ids, and the decoders look each id up in the
 * running game and leave out what they cannot find. A decoded list can therefore be shorter than
 * the saved one, so its positions need not match those of another list.
 */
#include "ai/ai_agent_state.h"

#include "map/owner_area.h"
#include "map/province.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit_kinds.h"
#include "units/unit.h"

#include <algorithm>
#include <bit>

void CAIAgentState::WriteMembers(CWriter& writer) const
{
    for (const auto& [token, values] : m_Members)
        WriteIntVector(writer, token, values);
}

bool CAIAgentState::ReadMember(CReader& reader, int token)
{
    // A value that is not a block is refused; any keyword with a block is taken, whether or not an
    // agent will ask for it.
    if (!reader.IsValueBlock())
        return false;
    std::vector<int> values;
    ReadIntVector(reader, values);
    Set(token, std::move(values));
    return true;
}

void CAIAgentState::Set(int token, std::vector<int> values)
{
    // The old entry goes before the new one is appended, so a keyword occurs at most once. Setting
    // an empty list thus removes the member.
    const auto found = std::find_if(m_Members.begin(), m_Members.end(),
                                    [token](const auto& member) { return member.first == token; });
    if (found != m_Members.end())
        m_Members.erase(found);
    if (!values.empty())
        m_Members.emplace_back(token, std::move(values));
}

const std::vector<int>& CAIAgentState::Get(int token) const
{
    // Static, so that the reference returned for a missing member stays valid. A reference to a
    // kept member holds only until the next Set, which may move the entries.
    static const std::vector<int> s_None;
    for (const auto& [key, values] : m_Members)
        if (key == token)
            return values;
    return s_None;
}

bool CAIAgentState::Has(int token) const
{
    // Set never stores an empty list, so not empty means kept.
    return !Get(token).empty();
}

namespace ai_agent_state
{
namespace
{
template <class TUnit>
std::vector<int> IdsOf(const std::vector<TUnit*>& units)
{
    std::vector<int> values;
    for (const TUnit* unit : units)
        if (unit != nullptr)
            AppendId(values, unit->GetId());
    return values;
}

template <class TUnit, class TCast>
void Resolve(const std::vector<int>& values, std::vector<TUnit*>& units, TCast cast)
{
    units.clear();
    // Steps over (type, number) pairs; a last value without a partner is ignored, so five values
    // give two lookups. A unit that is not found, or that the cast turns into null, is left out,
    // and the rest keep their order.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        if (CUnit* unit = FindObjectById(IdAt(values, i)))
            if (TUnit* typed = cast(*unit))
                units.push_back(typed);
}
} // namespace

int FloatBits(float value)
{
    // The bits survive exactly, where a conversion to a whole number would lose the fraction: 1.0f
    // becomes 1065353216.
    return std::bit_cast<int>(value);
}

float BitsFloat(int bits)
{
    return std::bit_cast<float>(bits);
}

int ProvinceValue(const CProvince* province)
{
    return province != nullptr ? province->GetProvinceID() : -1;
}

CProvince* ProvinceFrom(int id)
{
    // The -1 written for no province is caught here, before the lookup.
    return id >= 0 ? CUnit::FindProvince(id) : nullptr;
}

std::vector<int> ProvinceValues(const std::vector<CProvince*>& provinces)
{
    std::vector<int> values;
    values.reserve(provinces.size());
    // A null province keeps its place as -1, but ProvincesFrom drops it: 12, -1, 30 comes back as
    // two provinces at most.
    for (const CProvince* province : provinces)
        values.push_back(ProvinceValue(province));
    return values;
}

std::vector<CProvince*> ProvincesFrom(const std::vector<int>& values)
{
    std::vector<CProvince*> provinces;
    provinces.reserve(values.size());
    for (const int id : values)
        if (CProvince* province = ProvinceFrom(id))
            provinces.push_back(province);
    return provinces;
}

std::vector<int> AreaValues(const std::vector<COwnerArea*>& areas)
{
    std::vector<int> values;
    for (const COwnerArea* area : areas)
        if (area != nullptr)
            values.push_back(area->GetFirstProvinceId());
    return values;
}

std::vector<COwnerArea*> AreasFrom(const std::vector<int>& values)
{
    std::vector<COwnerArea*> areas;
    // The saved province leads to the area it belongs to now, which may differ from the saved one
    // if ownership has changed. Areas found twice are not merged.
    for (const int id : values)
        if (CProvince* province = ProvinceFrom(id); province != nullptr && province->GetOwnerArea().IsValid())
            areas.push_back(&province->GetOwnerArea());
    return areas;
}

void AppendId(std::vector<int>& values, const CID& id)
{
    values.push_back(static_cast<int>(id.GetType()));
    values.push_back(static_cast<int>(id.GetId()));
}

CID IdAt(const std::vector<int>& values, std::size_t index)
{
    // The index is the place of the type, not the number of the pair: the second pair starts at 2.
    // A cut-off pair or a negative part gives a default identity.
    if (index + 1 >= values.size() || values[index] < 0 || values[index + 1] < 0)
        return CID();
    return CID(static_cast<std::uint32_t>(values[index]), static_cast<std::uint32_t>(values[index + 1]));
}

std::vector<int> UnitValues(const std::vector<CUnit*>& units)
{
    return IdsOf(units);
}

std::vector<int> UnitValues(const std::vector<CArmy*>& units)
{
    return IdsOf(units);
}

std::vector<int> UnitValues(const std::vector<CNavy*>& units)
{
    return IdsOf(units);
}

std::vector<int> UnitValues(const std::vector<CAir*>& units)
{
    return IdsOf(units);
}

void UnitsFrom(const std::vector<int>& values, std::vector<CUnit*>& units)
{
    Resolve(values, units, [](CUnit& unit) { return &unit; });
}

void UnitsFrom(const std::vector<int>& values, std::vector<CArmy*>& units)
{
    // AsArmy decides the kind, so a saved identity that now belongs to another kind of unit is
    // dropped.
    Resolve(values, units, [](CUnit& unit) { return unit.AsArmy(); });
}

void UnitsFrom(const std::vector<int>& values, std::vector<CNavy*>& units)
{
    Resolve(values, units, [](CUnit& unit) { return unit.AsNavy(); });
}

void UnitsFrom(const std::vector<int>& values, std::vector<CAir*>& units)
{
    Resolve(values, units, [](CUnit& unit) { return unit.AsAir(); });
}
} // namespace ai_agent_state
