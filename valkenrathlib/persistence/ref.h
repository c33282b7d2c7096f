#pragma once
// A reference to a game object that may disappear while the reference lives: the
// object's identity and name, and the object as last found. Every Get looks the
// identity up in the registry again, so a destroyed object resolves to null.

#include "core/string.h"
#include "persistence/id.h"
#include "persistence/id_registry.h"
#include "persistence/reference_object.h"

template <class T>
class CRef
{
public:
    CRef() = default;
    // Null gives the empty reference: no object, the null identity, no name.
    explicit CRef(T* object)
    {
        if (object == nullptr)
            return;
        const CReferenceObject* base = object;
        m_Cached = object;
        m_Id = base->GetId();
        m_Name = base->GetName();
    }

    // The registered object of the identity, when it is still there and of
    // class T; null otherwise. The result is also kept as the cached object.
    T* Get()
    {
        m_Cached = Resolve(m_Id);
        return m_Cached;
    }
    // The object as last found, without a look-up.
    T* GetCached() const { return m_Cached; }

    const CID& GetId() const { return m_Id; }
    // Points the reference at another identity (read from a file or a
    // message); the name is dropped and nothing is resolved yet.
    void SetId(const CID& id)
    {
        m_Id = id;
        m_Cached = nullptr;
        m_Name.clear();
    }
    const CString& GetName() const { return m_Name; }
    bool IsNull() const { return m_Id.IsNull(); }

    bool operator==(const CRef& other) const { return m_Id == other.m_Id; }
    bool operator!=(const CRef& other) const { return m_Id != other.m_Id; }

    // The registered object of the identity if it is of class T. The class is
    // checked because an identity may come from another machine's message.
    static T* Resolve(const CID& id)
    {
        if (id.IsNull())
            return nullptr;
        return dynamic_cast<T*>(CIdRegistry::GetInstance().FindById(id));
    }

private:
    T* m_Cached = nullptr;
    CID m_Id;
    CString m_Name;
};
