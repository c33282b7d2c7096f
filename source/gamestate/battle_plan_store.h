#pragma once
// Every country's battle plans, the same on every machine: one list of 64
// slots per country (by the country's tag index). The lists change only
// when the share and delete commands execute; a slot keeps its index, and
// a deleted plan leaves its slot empty. Written into saved games after
// every other member, country by country; not part of the state hash, which
// no later hour reads it for.

#include "gamestate/battle_plan.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CReader;
class CWriter;

// A plan as the block of a member: `battle_plan = { ... }`.
class CBattlePlanBlock : public CPersistent
{
public:
    explicit CBattlePlanBlock(CBattlePlan& plan);
    // The plan's members, then the closing brace.
    void Read(CReader& reader) override;
    // The current member's block; false when it is none or was refused.
    bool ReadFrom(CReader& reader);
    // The plan from its records or live form, without visibility.
    void WriteMembers(CWriter& writer) const override;

private:
    CBattlePlan& m_Plan;
    bool m_Read = false;
};

class CBattlePlanStore
{
public:
    using TSlots = std::vector<std::unique_ptr<CBattlePlan>>;

    static bool IsSlot(int slot) { return slot >= 0 && slot < BattlePlanLimits::SLOT_COUNT; }

    // The country's slots; empty for a country without plans.
    const TSlots& GetPlans(int countryIndex) const;
    CBattlePlan* GetPlan(int countryIndex, int slot) const;
    int GetCountryCount() const { return static_cast<int>(m_Lists.size()); }

    // The plan of the source's country at the slot takes the source's
    // shapes, title and shared flag (the same object when there was one);
    // slots before it that had none stay empty. Nothing for a bad slot or
    // the null country.
    void Put(const CBattlePlan& source, int slot);
    // Empties the slot; nothing when it holds no plan.
    void Remove(int countryIndex, int slot);
    void Clear();

    // One `battle_plan` block per plan, in country order and slot order,
    // each ending with its slot as `index`.
    void Write(CWriter& writer) const;
    // The current member's block. A plan without `index` takes the next slot of its
    // country; a refused plan, one of no country, or one past the slots is
    // dropped with a log line.
    void ReadBlock(CReader& reader);

    // Counts every change, so that a showing machine knows to look again.
    std::uint32_t GetRevision() const { return m_Revision; }

private:
    TSlots& SlotsOf(int countryIndex);

    std::vector<TSlots> m_Lists;
    std::uint32_t m_Revision = 0;
};
