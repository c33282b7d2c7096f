#pragma once
// The base of game objects that others refer to by identity (units, leaders,
// ministers, theatres, convoys...): it writes and reads its identity, enters
// itself in the identity registry, and leaves it when destroyed.

#include "core/string.h"
#include "persistence/id.h"
#include "persistence/persistent.h"

#include <string_view>

class CReferenceObject : public CPersistent
{
public:
    CReferenceObject() = default;
    // A copy carries the identity and the name but is not registered.
    CReferenceObject(const CReferenceObject& other);
    // Takes the identity and the name; this object's registration stays where it
    // was filed until it registers again.
    CReferenceObject& operator=(const CReferenceObject& other);
    ~CReferenceObject() override;

    // id={ id=.. type=.. }
    void WriteMembers(CWriter& writer) const override;
    // The key id is read straight into the identity, without registering it.
    bool ReadMember(CReader& reader, int token) override;

    // Enters the object in the registry under the identity, or under another
    // when that one is taken: a type up to 100 is shared with the object that
    // holds it, any other type gets a new run-time identity (the clash is
    // logged); the null identity also gets a new run-time identity. Before the
    // registry is set up a run-time identity is only stored; a data-file one
    // is filed all the same, as no set-up forgets it.
    virtual void RegisterId(const CID& id);
    // Registers the object under a new run-time identity.
    virtual void CreateId();
    void UnregisterId();

    const CID& GetId() const { return m_Id; }
    bool IsRegistered() const { return m_Registered; }
    // True when the registry's FindById(id) is sure to give this object, known
    // without a look-up: the object is filed under id, and no other object
    // hides it there (the type is not a shared one, or no object of the
    // registry is hidden). False says nothing.
    bool IsSurelyFoundUnder(const CID& id) const;
    // The name is for texts and logs; this class neither writes nor reads it.
    const CString& GetName() const { return m_Name; }
    void SetName(std::string_view name) { m_Name.assign(name.data(), name.size()); }

private:
    friend class CIdRegistry;

    CID m_Id;
    // The identity the registry filed the object under, while registered.
    CID m_RegisteredId;
    bool m_Registered = false;
    CString m_Name;
};
