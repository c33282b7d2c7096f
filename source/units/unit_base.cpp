// The home bases of fleets and air units.

#include "units/unit_base.h"

CUnitBase::~CUnitBase() = default;
