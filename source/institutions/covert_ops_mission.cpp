// Covert-operation definitions and their database.

#include "institutions/covert_ops_mission.h"

#include "country/country.h"
#include "institutions/spy_presence.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "rules/data_file_reader.h"
#include "text/localised_text.h"

#include <cstdint>
#include <string>
#include <utility>

namespace
{
// The sender's presence in the province's controller; null when the
// province, its controller or either country is unknown.
CSpyPresence* FindPresenceOverProvince(const CCountryTag& sender, int provinceId)
{
    const CProvince* province = FindGameStateProvince(provinceId);
    CCountry* country = FindTagCountry(sender);
    // The controller counts here, not the owner: in an occupied province the points are those
    // gathered in the occupying country.
    if (province == nullptr || country == nullptr || !province->GetController().IsValid())
        return nullptr;
    return country->GetSpyPresence(province->GetController().GetIndex());
}

// The sender is both the scope's country and its from-country, so that
// conditions and effects written either way act for it.
CEventScope MakeSendScope(const CCountryTag& sender, int provinceId)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(sender);
    scope.SetFromCountry(sender);
    scope.SetProvince(provinceId);
    return scope;
}
} // namespace

CCovertOpsMission::CCovertOpsMission(std::string name, int index) : m_Name(std::move(name)), m_Index(index)
{
}

CCovertOpsMission::~CCovertOpsMission() = default;

void CCovertOpsMission::WriteMembers(CWriter&) const
{
}

bool CCovertOpsMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_effect: reader.ReadBlock(m_Effect); return true;
    case TOKEN_is_valid: reader.ReadBlock(m_IsValid); return true;
    case TOKEN_is_selectable: reader.ReadBlock(m_IsSelectable); return true;
    case TOKEN_cost: ReadCost(reader); return true;
    // Tells the caller that the member is not one of this definition's.
    default: return false;
    }
}

void CCovertOpsMission::ReadCost(CReader& reader)
{
    reader.ReadInt(m_Cost);
    if (m_Cost < 0)
    {
        reader.ReportMalformed(std::to_string(m_Cost));
        m_Cost = 0;
    }
}

bool CCovertOpsMission::CanSend(const CCountryTag& sender, int provinceId) const
{
    // Refuses province 0 before any lookup.
    if (provinceId == 0)
        return false;
    const CSpyPresence* presence = FindPresenceOverProvince(sender, provinceId);
    // The division drops the fraction: 7999 raw points are 7 whole points, which do not pay a cost
    // of 8, while 8000 do.
    if (presence == nullptr || presence->GetCovertPoints().GetRaw() / 1000 < m_Cost)
        return false;
    if (m_IsSelectable.IsEmpty())
        return true;
    // Evaluated in the same scope that Send gives the effect, so condition and effect see the same
    // countries and province.
    return m_IsSelectable.IsTrue(MakeSendScope(sender, provinceId));
}

void CCovertOpsMission::Send(const CCountryTag& sender, int provinceId) const
{
    if (CSpyPresence* presence = FindPresenceOverProvince(sender, provinceId))
    {
        // Only whole points are charged and the fraction stays: 12500 raw less a cost of 8 leaves
        // 4500. The sum is done in 64 bits because cost times 1000 may not fit in 32, and
        // SaturatedRaw brings the result back into range.
        const std::int64_t paid = std::int64_t{presence->GetCovertPoints().GetRaw()} - std::int64_t{m_Cost} * 1000;
        presence->SetCovertPoints(SaturatedRaw(paid));
    }
    if (m_Effect.IsEmpty())
        return;
    CEventScope scope = MakeSendScope(sender, provinceId);
    // Runs after the payment, so an effect that looks at the covert points finds them already
    // lowered.
    m_Effect.Execute(scope, 0);
}

std::string CCovertOpsMission::GetDescription() const
{
    return GetLocalisedText(m_Name + "_desc");
}

void CCovertOpsMissionDataBase::Load(std::unique_ptr<CReader> reader)
{
    int index = 0;
    std::string name;
    // A null reader ends the loop at once, leaving the database as it was.
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        // The index advances per block in file order, so reordering the file's blocks changes the
        // indices.
        auto mission = std::make_unique<CCovertOpsMission>(name, index++);
        reader->ReadBlock(*mission);
        // The mission is added once its block has been read, and release gives up ownership to the
        // database.
        Add(mission.release());
    }
}
