#pragma once
// The command-chain bonuses of units, as the land rounds read them, kept by
// a country's computer opponent between its planning runs for its combat
// estimates. A unit's bonuses come from its own leader and those above it,
// each reached by radio from where it stands, so an entry, filed under the
// unit's identity, holds while the change counts (CUnit::GetValuesChanged)
// of the unit and of every unit up its chain stay those the entry was made
// with; each bonus is looked up on its first use. Only the AI that owns the
// cache reads or writes it, from its own call; it reads other countries'
// units, never writes them.

#include "combat/land_modifier_values.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CUnit;

class CCombatValueCache : public land_modifier_values::CChainBonusSource
{
public:
    // A unit without an identity, or with a chain deeper than this, is
    // answered from the unit each time.
    static constexpr int MAX_CHAIN = 8;
    // Entries nobody asked for over this many runs are dropped.
    static constexpr std::uint32_t KEPT_RUNS = 64;
    // Room for every trait kind (units/traits.h).
    static constexpr int KIND_ROOM = 48;

    std::int64_t GetBonus(const CUnit& unit, int kind) const override;
    std::int64_t GetTerrainBonus(const CUnit& unit, int kind, const std::string& terrain) const override;

    // A planning run starts: now and then the entries left unused go.
    void BeginRun();
    std::size_t GetSize() const { return m_Entries.size(); }
    // How often a bonus was worked out from the units rather than found.
    std::uint64_t GetLookUps() const { return m_LookUps; }

private:
    struct STerrainBonus
    {
        int m_Kind;
        std::string m_Terrain;
        std::int64_t m_Value;
    };
    struct SEntry
    {
        std::array<std::uint32_t, MAX_CHAIN> m_Changes{};
        int m_Depth = 0;
        std::array<std::int64_t, KIND_ROOM> m_Bonuses{};
        std::bitset<KIND_ROOM> m_Known;
        std::vector<STerrainBonus> m_TerrainBonuses;
        std::uint32_t m_LastRun = 0;
    };

    // The unit's entry, emptied when its chain changed; null when the unit
    // is not kept.
    SEntry* FindEntry(const CUnit& unit) const;

    mutable std::unordered_map<std::uint64_t, SEntry> m_Entries;
    mutable std::uint64_t m_LookUps = 0;
    std::uint32_t m_Run = 0;
};
