// Government positions and their database.

#include "institutions/government_position.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <utility>

// Reads the seats of a cabinet as modifier sets and hands them out by index. Load fills the
// database through the shared loader, passing the null position separately from the factory that
// makes the others. ReadMember takes one key itself and leaves the rest to the modifier base.
CGovernmentPosition::CGovernmentPosition(std::string key, int index) : CDefinitionModifier(std::move(key), index)
{
}

CGovernmentPosition::~CGovernmentPosition() = default;

bool CGovernmentPosition::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_changeable)
    {
        reader.ReadBool(m_Changeable);
        return true;
    }
    return CModifier::ReadMember(reader, token);
}

CNullGovernmentPosition::CNullGovernmentPosition() : CGovernmentPosition("noGovernmentPosition", 0)
{
}

CNullGovernmentPosition& CNullGovernmentPosition::GetInstance()
{
    static CNullGovernmentPosition* const instance = new CNullGovernmentPosition();
    return *instance;
}

void CGovernmentPositionDataBase::Load(std::unique_ptr<CReader> reader)
{
    LoadDefinitions(*this, static_cast<CGovernmentPosition&>(CNullGovernmentPosition::GetInstance()),
                    std::move(reader),
                    [](const std::string& key, int index) { return new CGovernmentPosition(key, index); });
    LogDefinitions(*this, "GovernmentPosition");
}

CGovernmentPosition& CGovernmentPositionDataBase::GetGovernmentPositionByIndex(int index) const
{
    // An index GetAt has no entry for yields the null position, so callers get a reference they
    // can test with IsValid.
    CGovernmentPosition* position = GetAt(index);
    return position != nullptr ? *position : CNullGovernmentPosition::GetInstance();
}
