#pragma once
// The naval planner's plain rules: when a fleet pulls out of a battle, how
// much a convoy route's sea province weighs for raiders, which provinces
// raiders never go to, and when a port is full.

#include <cstdint>

namespace naval_rules
{
// A naval battle's first hours count for nothing: the sides are still closing.
inline constexpr int NAVAL_BATTLE_SETTLING_HOURS = 4;

// The fleet's side holds less than half of both sides' combat values (raw,
// each counted as at least 1), in a battle that counts: a naval battle from
// its fourth hour on, any other at once.
bool IsLosingBattle(bool naval, int hours, std::int64_t own, std::int64_t enemy);
// The weight of the route entry at the index (from 0) of a route of the
// length: the convoy's need times the entry's distance from the middle
// entry (halves dropped), so that an odd route's middle weighs nothing.
std::int64_t RaidWeight(std::int64_t needed, std::int64_t index, std::int64_t length);
// Raiders may be sent to the province: it lies outside the rules table's
// range of provinces no raider enters.
bool MayRaidIn(int provinceId);
// More ships are there and on their way than the naval base's size
// (raw, a thousand a level) in whole levels, plus two.
bool IsPortFull(std::int64_t ships, std::int64_t baseSizeRaw);
} // namespace naval_rules
