#pragma once
// What the map modes read of the in-game shell: the continent painting, the
// theatre being edited, the object being deployed and whether units are
// selected. The shell installs its own on the province manager; the default
// has none of them. The theatres of a country come through one function,
// which reads the country's strategy unless another source is installed.

#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <vector>

class CTheatre;
class CUnit;

class CMapModeShell
{
public:
    virtual ~CMapModeShell();
    // The console's "cpaint": the regions mode paints the continents.
    virtual bool IsContinentPainting() const { return false; }
    // The theatre edit: its head-quarters unit (null: no edit) and the
    // province ids chosen for it.
    virtual const CUnit* GetTheatreEditUnit() const { return nullptr; }
    virtual const std::vector<int>& GetTheatreEditProvinces() const;
    // The identity of the object being deployed; the null identity for none.
    virtual CID GetDeployedObjectId() const { return CID(); }
    // Whether an object of the selection is a unit.
    virtual bool HasSelectedUnits() const { return false; }
};

// The shell with none of them.
const CMapModeShell& GetDefaultMapModeShell();

// The country's theatres in its list order, appended to the list; the owner
// of the theatres may install a source; without one the country's strategy
// answers.
using FCountryTheatres = void (*)(const CCountryTag& country, std::vector<const CTheatre*>& theatres);
void SetCountryTheatreSource(FCountryTheatres source);
std::vector<const CTheatre*> GetCountryTheatres(const CCountryTag& country);
