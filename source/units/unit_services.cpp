// The inert unit services and the installed ones.

#include "units/unit_services.h"

namespace
{
// Keeps one constant fallback object and a pointer that starts at it, so a query made before
// anything is installed still gets an answer. The base methods ignore their arguments and give
// fixed replies, and an implementation overrides what it can really answer. Callers go through
// GetUnitServices, so a change of services takes effect with their next call.
const CUnitServices s_InertServices;
const CUnitServices* s_InstalledServices = &s_InertServices;
} // namespace

CUnitServices::~CUnitServices() = default;

bool CUnitServices::IsGameRunning() const
{
    return false;
}

bool CUnitServices::IsOfficerRatioApplied(const CCountry&) const
{
    return true;
}

bool CUnitServices::IsMobilised(const CCountry&) const
{
    return false;
}

bool CUnitServices::IsAtWar(const CCountry&) const
{
    return false;
}

bool CUnitServices::IsAtWarWith(const CCountry&, const CCountryTag&) const
{
    return false;
}

CCountryTag CUnitServices::GetLocalPlayer() const
{
    return CCountryTag();
}

CFixedPoint CUnitServices::GetOfficerRatio(const CCountry&) const
{
    // With 1.000, CUnit::GetRequiredOrganisationRatio starts from 1000 - 500 = 500, exactly its
    // cap.
    return CFixedPoint(1);
}

CFixedPoint CUnitServices::GetManpower(const CCountry&) const
{
    return CFixedPoint();
}

void CUnitServices::AddUsedUnitName(CCountry&, const std::string&) const {}

void CUnitServices::RemoveUsedUnitName(CCountry&, const std::string&) const {}

CFixedPoint CUnitServices::GetPrecipitation(const CProvince&) const
{
    return CFixedPoint();
}

COrvDate CUnitServices::GetDate() const
{
    return DEFAULT_DATE;
}

bool CUnitServices::IsArcade() const
{
    return false;
}

bool CUnitServices::KeepsTime() const
{
    return false;
}

bool CUnitServices::IsComputerControlled(const CCountry&) const
{
    return true;
}

void CUnitServices::QueueForRemoval(const CUnit&) const {}

const CUnitServices& GetUnitServices()
{
    return *s_InstalledServices;
}

void SetUnitServices(const CUnitServices* services)
{
    // Null is turned into the inert object here, so GetUnitServices can dereference the pointer
    // without a check.
    s_InstalledServices = services != nullptr ? services : &s_InertServices;
}
