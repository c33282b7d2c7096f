#pragma once
// What a saved game keeps of one military or invasion agent: each member the
// agent's later hours read, written under its own keyword as a list of whole
// numbers (provinces by id, units by identity, owner areas by their lowest
// province, real values by their bits), so that a loaded game's agent goes on
// exactly as the saving one. A member the loaded game cannot place (a unit
// or province it lacks) is dropped from its list.

#include "persistence/id.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <utility>
#include <vector>

class CAir;
class CArmy;
class CNavy;
class COwnerArea;
class CProvince;
class CUnit;

class CAIAgentState final : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // An empty list is not kept (nor written).
    void Set(int token, std::vector<int> values);
    // Empty for a member not kept.
    const std::vector<int>& Get(int token) const;
    bool Has(int token) const;

private:
    std::vector<std::pair<int, std::vector<int>>> m_Members;
};

// The encodings of the members.
namespace ai_agent_state
{
int FloatBits(float value);
float BitsFloat(int bits);
// A province by id, -1 for none; back, null for an id the game lacks.
int ProvinceValue(const CProvince* province);
CProvince* ProvinceFrom(int id);
std::vector<int> ProvinceValues(const std::vector<CProvince*>& provinces);
std::vector<CProvince*> ProvincesFrom(const std::vector<int>& values);
// Owner areas by their lowest province; back, the valid areas only.
std::vector<int> AreaValues(const std::vector<COwnerArea*>& areas);
std::vector<COwnerArea*> AreasFrom(const std::vector<int>& values);
// Identities as (type, number) pairs.
void AppendId(std::vector<int>& values, const CID& id);
CID IdAt(const std::vector<int>& values, std::size_t index);
// Units by identity; back, the units of the kind the game has.
std::vector<int> UnitValues(const std::vector<CUnit*>& units);
std::vector<int> UnitValues(const std::vector<CArmy*>& units);
std::vector<int> UnitValues(const std::vector<CNavy*>& units);
std::vector<int> UnitValues(const std::vector<CAir*>& units);
void UnitsFrom(const std::vector<int>& values, std::vector<CUnit*>& units);
void UnitsFrom(const std::vector<int>& values, std::vector<CArmy*>& units);
void UnitsFrom(const std::vector<int>& values, std::vector<CNavy*>& units);
void UnitsFrom(const std::vector<int>& values, std::vector<CAir*>& units);
} // namespace ai_agent_state
