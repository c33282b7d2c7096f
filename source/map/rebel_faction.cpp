// Rebel factions: construction, the save block and the faction operations.

#include "map/rebel_faction.h"

#include "map/rebel_type.h"

CRebelFaction::CRebelFaction() = default;

CRebelFaction::CRebelFaction(const CRebelType* type, CProvince* home, const CCountryTag& country,
                             const CCountryTag& firstTarget)
    : m_Type(type), m_HomeProvince(home), m_Country(country)
{
    AddTarget(firstTarget);
}

CRebelFaction::~CRebelFaction() = default;

void CRebelFaction::WriteMembers(CWriter&) const {}
bool CRebelFaction::ReadMember(CReader&, int) { return false; }
void CRebelFaction::End() {}
CID CRebelFaction::SpawnArmy(CProvince&, int, bool, const CCountryTag&) { return CID(); }
void CRebelFaction::AddProvince(int) {}
void CRebelFaction::AddTarget(const CCountryTag& tag)
{
    for (const CCountryTag& target : m_Targets)
        if (target.GetIndex() == tag.GetIndex())
            return;
    m_Targets.push_back(tag);
}
bool CRebelFaction::IsFriendly(const CCountryTag&) const { return true; }
bool CRebelFaction::IsValidTarget(const CProvince&) const { return false; }
std::vector<CUnit*> CRebelFaction::GetUnits() const { return {}; }
void CRebelFaction::RemoveUnit(const CUnit&) {}
bool CRebelFaction::HasUnit(const CID&) const { return false; }
std::string CRebelFaction::FormatText(const std::string&) const { return {}; }
std::string CRebelFaction::GetArmyText() const { return {}; }
std::string CRebelFaction::GetDescription() const { return {}; }
std::string CRebelFaction::MakeArmyName() const { return {}; }
bool CRebelFaction::IsArmyNameUsed(std::string_view) const { return false; }
bool CRebelFaction::IsRegimentNameUsed(std::string_view) const { return false; }
void CRebelFaction::DailyUpdate() {}
void CRebelFaction::EvaluateCombats() {}
CProvince* CRebelFaction::ChooseMoveTarget(const CUnit&) const { return nullptr; }
void CRebelFaction::MonthlyUpdate() {}
std::vector<CProvince*> CRebelFaction::GetDemandedProvinces() const { return {}; }
std::vector<CProvince*> CRebelFaction::GetReleasableProvinces(const CCountryTag&) const { return {}; }
bool CRebelFaction::IsReleasable(const CProvince&) const { return false; }
CCountryTag CRebelFaction::GetDefectionTarget(const CProvince&) const { return CCountryTag(); }
bool CRebelFaction::GainIndependence(const CCountryTag&) { return false; }
void CRebelFaction::GrantIndependence(const std::vector<CProvince*>&, const CCountryTag&) {}
void CRebelFaction::ChooseGovernment() {}

CCountryTag CRebelType::GetIndependenceTag(const CProvince*) const { return CCountryTag(); }

CRebelType* ChooseRebelType(const CRebelTypeDataBase&, const CProvince&, bool, const CCountryTag&) { return nullptr; }
void CRebelFaction::RemoveProvince(int) {}
