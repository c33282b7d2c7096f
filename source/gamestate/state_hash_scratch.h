#pragma once
// The lists an hour's hash fills: the objects in the order their hashes are
// combined, and their hashes. Whoever hashes keeps them from hour to hour, so
// that a hash allocates nothing once they have grown to the game's size.

#include <cstdint>
#include <variant>
#include <vector>

class CCountry;
class CProvince;
class CUnit;

using THashedObject = std::variant<const CProvince*, const CCountry*, const CUnit*>;

struct SStateHashScratch
{
    std::vector<THashedObject> m_Objects;
    std::vector<std::uint64_t> m_Hashes;
};
