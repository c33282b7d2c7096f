#pragma once
// The arithmetic of a few script reads, apart from the bindings so that it
// can be checked on its own numbers. Raw values are thousandths.

#include <cstdint>
#include <string>
#include <vector>

class CCountry;
class CFaction;
class CFixedPoint;
class CTradeRoute;
class CCountryTag;
class CDiplomacyStatus;
template <class T>
class CList;

// dy * dy / 1000 + dx * dx / 1000 from the point to the corner, each product
// in 64 bits and each quotient truncated; saturated at the largest value.
std::int64_t GetScriptSquaredDistanceRaw(std::int32_t x, std::int32_t y, std::int32_t cornerX, std::int32_t cornerY);

// Assigned over needed transports (1.000 when none are needed), times the
// delivery factor for lend-lease; not capped above 1.000, saturated at the
// ends of the range.
std::int32_t GetScriptConvoyEfficiencyRaw(std::int64_t assigned, std::int64_t needed, bool lendLease,
                                          std::int32_t deliveryFactorRaw);

// The country's trade routes, gathered from its relation records in country
// index order: a new list on every call.
std::vector<const CTradeRoute*> GetScriptTradeRoutes(const CCountry& country);
// 1.000 plus the country's reinforcement bonus.
CFixedPoint GetScriptReinforcementMultiplier(const CCountry& country);
// The day's expense of the goods, at least the floor that the maximum IC
// sets for metal, energy (twice) and rare materials (half).
float GetScriptExpenseEstimate(const CCountry& country, int goods);
// 0 in exile; 1.000 without a controlled province or without national unity.
CFixedPoint GetScriptSurrenderLevel(const CCountry& country);
bool IsScriptNeighbourToFactionHostile(const CCountry& country, const CFaction& faction, bool limitedOnly);
bool IsScriptLandSafeToJoin(const CCountry& country, const CFaction& faction);
bool HasScriptNeighborInFaction(const CCountry& country, const CFaction& faction);

// The modifier indices that scripts have constants for: 0 to 82, without 57.
inline constexpr int SCRIPT_MODIFIER_CONSTANT_COUNT = 83;
// "_MODIFIER_", the key in capitals, "_"; empty for an index without a constant.
std::string GetScriptModifierConstantName(int index);
// Some country of the list other than the tagged one is at war with it, or
// one of the two is the rebels.
bool IsScriptListEnemy(const CList<CCountryTag>& list, const CCountryTag& tag);
// No war between the two and the current date within 100 days from the last
// war's (false without a game state).
bool HasScriptTruce(const CDiplomacyStatus& status);
