#pragma once
// What scope switches and the effects over many targets read of the
// countries and units: the country table, capitals, overlords, allies, owned
// and controlled provinces, neighbours and whether a unit holds a sub-unit.
// The game state installs the answers of the live countries and units; until
// it does, the null world finds nothing, so a switch that needs it finds no
// target.

#include "persistence/country_tag.h"

#include <type_traits>

class CUnit;

// A call for each member of a set, answering true to end the walk. It refers
// to the callable it was made from and allocates nothing, so conditions can
// walk sets every day without touching the heap; it must not outlive the
// full expression it was made in.
template <typename TMember>
class CScopeVisit
{
public:
    template <typename TFunction>
        requires(!std::is_same_v<std::remove_cvref_t<TFunction>, CScopeVisit>)
    explicit CScopeVisit(TFunction&& function)
        : m_Function(const_cast<void*>(static_cast<const void*>(&function))),
          m_Call([](void* callable, TMember member) {
              return static_cast<bool>((*static_cast<std::remove_reference_t<TFunction>*>(callable))(member));
          })
    {
    }

    bool operator()(TMember member) const { return m_Call(m_Function, member); }

private:
    void* m_Function;
    bool (*m_Call)(void*, TMember);
};

using CCountryVisit = CScopeVisit<const CCountryTag&>;
using CProvinceVisit = CScopeVisit<int>;

class CScopeWorld
{
public:
    virtual ~CScopeWorld();
    // The acting capital's province id; 0 for none.
    virtual int GetCapital(const CCountryTag& country) const;
    // The null tag for a country without an overlord.
    virtual CCountryTag GetOverlord(const CCountryTag& country) const;
    // The walks visit the set in its order until a visit answers true, and
    // tell whether one did.
    virtual bool ForEachAlly(const CCountryTag& country, const CCountryVisit& visit) const;
    virtual bool ForEachNeighbour(const CCountryTag& country, const CCountryVisit& visit) const;
    // Province ids.
    virtual bool ForEachOwnedProvince(const CCountryTag& country, const CProvinceVisit& visit) const;
    virtual bool ForEachControlledProvince(const CCountryTag& country, const CProvinceVisit& visit) const;
    // The country table by position, the null country at 0 included.
    virtual int GetCountryCount() const;
    // The tag of the country at the position; the null tag outside the table.
    virtual CCountryTag GetCountryAt(int position) const;
    virtual bool HoldsSubUnit(const CUnit& unit) const;
};

// The installed world (not owned; it must outlive its use); null restores the
// null world.
void SetScopeWorld(const CScopeWorld* world);
const CScopeWorld& GetScopeWorld();
