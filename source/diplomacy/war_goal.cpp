// War goals: their saved form, equality and validity.

#include "diplomacy/war_goal.h"

#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_members.h"
#include "map/map.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <charconv>

namespace
{
void WriteTagIfSet(CWriter& writer, int key, const CCountryTag& tag)
{
    if (tag.IsValid())
        writer.WriteStringMember(key, tag.GetLetters());
}
} // namespace

CWarGoal::CWarGoal() : m_Type(&CCasusBelliTypeDataBase::GetInstance().GetByIndex(0))
{
}

CWarGoal::CWarGoal(const CCasusBelliType& type, const CCountryTag& actor, const CCountryTag& receiver)
    : m_Type(&type), m_Actor(actor), m_Receiver(receiver)
{
}

CWarGoal::CWarGoal(const std::string& typeName, const CCountryTag& actor, const CCountryTag& receiver)
    : m_Type(&CCasusBelliTypeDataBase::GetInstance().GetByName(typeName)), m_Actor(actor), m_Receiver(receiver)
{
}

CWarGoal::~CWarGoal() = default;

void CWarGoal::WriteMembers(CWriter& writer) const
{
    if (m_Region != nullptr)
        writer.WriteStringMember(TOKEN_region, m_Region->GetKey());
    if (m_Type->IsDefined())
        writer.WriteStringMember(TOKEN_casus_belli, m_Type->GetName());
    WriteTagIfSet(writer, TOKEN_country, m_Country);
    WriteTagIfSet(writer, TOKEN_actor, m_Actor);
    WriteTagIfSet(writer, TOKEN_receiver, m_Receiver);
}

bool CWarGoal::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_actor: m_Actor = ReadTagMember(reader); return true;
    case TOKEN_receiver: m_Receiver = ReadTagMember(reader); return true;
    case TOKEN_country: m_Country = ReadTagMember(reader); return true;
    case TOKEN_casus_belli: ReadType(reader); return true;
    case TOKEN_region: ReadRegion(reader); return true;
    default: return false;
    }
}

// By name; failing that, a number is an index into the types.
void CWarGoal::ReadType(CReader& reader)
{
    std::string text;
    reader.ReadString(text);
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    m_Type = &types.GetByName(text);
    if (m_Type->IsDefined())
        return;
    int index = 0;
    std::from_chars(text.data(), text.data() + text.size(), index);
    m_Type = &types.GetByIndex(index);
}

void CWarGoal::ReadRegion(CReader& reader)
{
    std::string name;
    reader.ReadString(name);
    const CMap* map = CMap::GetInstance();
    m_Region = map != nullptr ? map->FindRegionByName(name) : nullptr;
}

bool CWarGoal::operator==(const CWarGoal& other) const
{
    return m_Type == other.m_Type && m_Actor == other.m_Actor && m_Receiver == other.m_Receiver &&
           m_Country == other.m_Country && m_Region == other.m_Region;
}

bool CWarGoal::IsValid() const
{
    return m_Type->IsDefined();
}

bool CWarGoal::IsValidWithTrigger() const
{
    return m_Type->IsDefined() && m_Type->IsValidFor(m_Actor, m_Receiver);
}

std::string CWarGoal::GetTypeName() const
{
    return m_Type->GetLocalisedName();
}

std::string CWarGoal::GetCBTypeTag() const
{
    return m_Type->IsDefined() ? m_Type->GetName() : std::string();
}

bool CWarGoal::IsCivilWar() const
{
    return m_Type->IsCivilWar();
}
