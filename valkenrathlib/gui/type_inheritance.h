#pragma once
// The inheritance walk of the element kinds that name a parent: a type takes,
// for every key of its inheritance list that it does not set itself, the value
// of its nearest ancestor that sets it. Used by the kinds' Resolve.

#include "gui/gui_type.h"
#include "gui/gui_type_table.h"
#include "persistence/point.h"
#include "platform/log.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

// One key of a kind's inheritance list.
template <class TType>
struct SInheritedKey
{
    int m_Token;                                   // the key's keyword
    bool (*m_IsSet)(const TType& type);
    void (*m_Copy)(TType& type, const TType& ancestor);  // null: never copied
};

// Logs that a type names a type of another kind as its parent, which it
// cannot take values from.
void LogParentOfOtherKind(const CGuiType& type, const std::string& parentName);

// The type's parent in the table when it is of the kind; null when the type
// names none, names itself or names a type that the table lacks, and null,
// logged, when that type is of another kind.
template <class TType>
const TType* FindGuiParentOfKind(const CGuiType& type, const CGuiTypeTable& table)
{
    const std::string parentName = type.GetParentName();
    if (parentName.empty() || IsSameGuiTypeName(parentName, type.GetName()))
        return nullptr;
    const CGuiType* found = table.Find(parentName);
    const TType* parent = dynamic_cast<const TType*>(found);
    if (found != nullptr && parent == nullptr)
        LogParentOfOtherKind(type, parentName);
    return parent;
}

// Resolves, farthest first, the ancestors of the type that are of its kind
// and not yet resolved against the table's revision, so that each of them,
// and then the type, need only take from its parent. They are marked as on
// the path meanwhile. A chain that comes back to a type on the path is a
// loop, logged once with the file and the types; the farthest type, whose
// parent closes it, resolves first by walking the loop. A type that names
// itself is logged as a loop of one.
void ResolveAncestorsFirst(CGuiType& type, const CGuiTypeTable& table, bool (*isSameKind)(const CGuiType&));

// The inheritance walk: a type takes, for every listed key it does not set,
// the value of its nearest ancestor that sets it (copying a value that the
// ancestor does not set either leaves the key unset). The chain ends at a
// name the table lacks, at the type itself and at a type of another kind
// (logged). A type is resolved once per table revision and after its
// ancestors, so it takes from its parent alone and a chain costs its length.
// Answers whether any ancestor was copied from, which is when the button
// kinds give their still unset keys defaults.
template <class TType>
bool InheritFromParents(TType& type, const CGuiTypeTable& table, std::span<const SInheritedKey<TType>> keys)
{
    CGuiType::SInheritanceMark& mark = type.GetInheritanceMark();
    if (mark.m_Revision == table.GetRevision())
        return mark.m_Copied;
    const auto allSet = [&] {
        return std::all_of(keys.begin(), keys.end(), [&](const SInheritedKey<TType>& key) { return key.m_IsSet(type); });
    };
    bool copied = false;
    if (!allSet() && !type.GetParentName().empty())
    {
        // A type on the path is being resolved by a descendant's walk, which
        // has already resolved this type's ancestors.
        if (!mark.m_OnPath)
            ResolveAncestorsFirst(type, table,
                                  [](const CGuiType& other) { return dynamic_cast<const TType*>(&other) != nullptr; });
        // A resolved parent holds what its chain gives. A parent still on the
        // path closes a loop whose members are unresolved: the walk goes round
        // it once, back to this type.
        const TType* parent = FindGuiParentOfKind<TType>(type, table);
        for (int steps = table.GetKeptCount(); parent != nullptr && steps > 0; --steps)
        {
            for (const SInheritedKey<TType>& key : keys)
                if (key.m_Copy != nullptr && !key.m_IsSet(type))
                    key.m_Copy(type, *parent);
            copied = true;
            if (!parent->GetInheritanceMark().m_OnPath || allSet())
                break;
            const CGuiType* next = table.Find(parent->GetParentName());
            parent = next == &type || next == nullptr || !next->GetInheritanceMark().m_OnPath
                         ? nullptr
                         : dynamic_cast<const TType*>(next);
        }
    }
    mark.m_Revision = table.GetRevision();
    mark.m_Copied = copied;
    return copied;
}

// The rules of what counts as set.
inline bool IsGuiPointSet(const CPoint<int>& point)
{
    return point.m_X != 0 && point.m_Y != 0;
}
