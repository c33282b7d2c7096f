// Objects with an identity: their block member and their registration.

#include "persistence/reference_object.h"

#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// Keeps two identities apart: the one the object carries, which assignment and ReadMember may
// change at will, and the one it is filed under in the registry. RegisterId sets both, and
// UnregisterId, which the destructor also runs, removes the entry by the filed one.
CReferenceObject::CReferenceObject(const CReferenceObject& other)
    : CPersistent(other), m_Id(other.m_Id), m_Name(other.m_Name)
{
}

CReferenceObject& CReferenceObject::operator=(const CReferenceObject& other)
{
    if (this != &other)
    {
        CPersistent::operator=(other);
        m_Id = other.m_Id;
        m_Name = other.m_Name;
    }
    return *this;
}

CReferenceObject::~CReferenceObject()
{
    UnregisterId();
}

void CReferenceObject::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
}

bool CReferenceObject::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_id)
        return false;
    reader.ReadId(m_Id);
    return true;
}

void CReferenceObject::RegisterId(const CID& id)
{
    CIdRegistry& registry = CIdRegistry::GetInstance();
    const CID taken = registry.TakeId(*this, id);
    // The old entry goes only after TakeId has answered, so during that call the object is still
    // filed as before.
    UnregisterId();
    m_Id = taken;
    m_Registered = registry.Insert(*this, taken);
    m_RegisteredId = taken;
}

void CReferenceObject::CreateId()
{
    RegisterId(CIdRegistry::GetInstance().CreateId());
}

bool CReferenceObject::IsSurelyFoundUnder(const CID& id) const
{
    // A type equal to HIGHEST_SHARED_TYPE still counts as shared and needs a registry without
    // hidden entries.
    return m_Registered && m_RegisteredId == id &&
           (id.GetType() > CIdRegistry::HIGHEST_SHARED_TYPE || !CIdRegistry::GetInstance().HasHiddenEntries());
}

void CReferenceObject::UnregisterId()
{
    // Checked first: an object that is not registered never touches the registry.
    if (!m_Registered)
        return;
    m_Registered = false;
    // Not m_Id, which may have changed since the object was filed.
    CIdRegistry::GetInstance().Remove(*this, m_RegisteredId);
}

void CIdRegistry::ClearRegistered(CReferenceObject& object)
{
    object.m_Registered = false;
}
