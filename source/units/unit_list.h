#pragma once
// A list of units, not owned, in the order added: the ships in a port, the
// units of a country, the units in a province.

#include "core/list.h"

class CUnit;

class CUnitList : public CList<CUnit*>
{
};
