#pragma once
// What lost sub-units, strength, convoys and cargo cost, in IC (and on land
// in manpower), as 64-bit fixed-point values. Every thousandths value is
// converted before it is multiplied or divided; products and quotients
// saturate in 64 bits, and a zero divisor makes its term 0.

#include "maths/fixed_point.h"

class CCombatant;
class CConvoy;
class CCountry;
class CGoodsPool;
class CSubUnit;
class CSubUnitDefinition;

struct SLossValue
{
    void Add(const SLossValue& other);

    CFixedPoint64 m_IC;
    CFixedPoint64 m_Manpower;
};

// The kinds of sub-unit types a side's losses are summed over.
enum class ELossKind
{
    REGIMENTS,
    SHIPS,
    BOMBERS
};

namespace strat_warfare
{
// Thousandths as the 64-bit value: raw x 32768 / 1000, truncated.
CFixedPoint64 FromThousandths(std::int64_t raw);
// The saturating product and quotient of the 15-bit values; a zero divisor gives 0.
CFixedPoint64 Multiply(CFixedPoint64 a, CFixedPoint64 b);
CFixedPoint64 Divide(CFixedPoint64 a, CFixedPoint64 b);
CFixedPoint64 Sum(CFixedPoint64 a, CFixedPoint64 b);
} // namespace strat_warfare

// One whole sub-unit of the type as the country builds it: its build days
// times its IC and manpower cost.
SLossValue GetSubUnitValue(const CSubUnitDefinition& type, const CCountry& country);
// The lost strength (a 64-bit amount of strength) as the country repairs it.
SLossValue GetRepairValue(const CCountry& country, const CSubUnitDefinition& type, CFixedPoint64 amount);
// The sub-unit's loss of the amount (thousandths of strength): its whole
// value when it is wiped out, the repair of the amount otherwise; nothing
// for no amount or no owner.
SLossValue GetLossValue(const CSubUnit& subUnit, CFixedPoint amount);
// The IC of what the side lost of the types of the kind, valued for the country.
CFixedPoint64 GetSideLossValue(const CCombatant& side, const CCountry& country, ELossKind kind);
// The cargo of the ships sunk out of the ships.
CFixedPoint64 GetCargoValue(const CGoodsPool& cargo, int sunk, int ships);
// The convoy's sunk transports as their owner builds them, and their share
// of its lend-lease to the convoy's target.
CFixedPoint64 GetConvoyValue(const CConvoy& convoy, const CCountry& owner, int sunk, int ships);
