#pragma once
// What the units ask of countries and of the running game that those objects
// do not answer yet: whether the game runs, the scenario's countries, a
// country's mobilisation, war, officers, manpower and names in use, and a
// province's weather. The country object and the game state install their
// implementation once they hold these; until then the inert one answers as a
// country after its reset does: not mobilised, at peace, officer ratio 1.000,
// no manpower, no names kept, dry weather, no local player and no game
// running.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <string>

class CCountry;
class CProvince;
class CUnit;

class CUnitServices
{
public:
    virtual ~CUnitServices();

    virtual bool IsGameRunning() const;
    // Whether the officer ratio counts for the country: true unless the game
    // has a scenario record that does not list it.
    virtual bool IsOfficerRatioApplied(const CCountry& country) const;

    virtual bool IsMobilised(const CCountry& country) const;
    virtual bool IsAtWar(const CCountry& country) const;
    virtual bool IsAtWarWith(const CCountry& country, const CCountryTag& other) const;
    // The country of the local player; the null tag when there is none.
    virtual CCountryTag GetLocalPlayer() const;
    virtual CFixedPoint GetOfficerRatio(const CCountry& country) const;
    virtual CFixedPoint GetManpower(const CCountry& country) const;
    virtual void AddUsedUnitName(CCountry& country, const std::string& name) const;
    virtual void RemoveUsedUnitName(CCountry& country, const std::string& name) const;

    // The precipitation of the province's weather.
    virtual CFixedPoint GetPrecipitation(const CProvince& province) const;

    // What the units' hours and days read of the running game: the date,
    // arcade play, whether this machine keeps time, whether the computer
    // runs a country, and the queue of units to destroy (safe from the
    // parallel pass).
    virtual COrvDate GetDate() const;
    virtual bool IsArcade() const;
    virtual bool KeepsTime() const;
    virtual bool IsComputerControlled(const CCountry& country) const;
    virtual void QueueForRemoval(const CUnit& unit) const;
    // The unit is on that queue (main thread, outside the parallel passes).
    virtual bool IsQueuedForRemoval(const CUnit&) const { return false; }
    // The province's views are brought up to date with the next update
    // (main thread only).
    virtual void QueueProvinceUpdate(const CProvince&) const {}
};

// The installed services; the inert ones when none is installed.
const CUnitServices& GetUnitServices();
// The game date as the installed services give it.
inline COrvDate UnitServicesDate()
{
    return GetUnitServices().GetDate();
}
// Installs services (not owned; they must outlive their use); null installs
// the inert ones again.
void SetUnitServices(const CUnitServices* services);
