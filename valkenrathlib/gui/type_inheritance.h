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

// Logs that a type's parent chain met a type of another kind, which it cannot
// take values from.
void LogParentOfOtherKind(const CGuiType& type, const std::string& parentName);

// Walks the parent chain through the table until every listed key is set.
// The walk ends at a name the table lacks, at the type itself, at the first
// type met a second time (a loop that does not pass through the type) and at
// a type of another kind (logged). Answers whether any ancestor was copied
// from, which is when the button kinds give their still unset keys defaults.
template <class TType>
bool InheritFromParents(TType& type, const CGuiTypeTable& table, std::span<const SInheritedKey<TType>> keys)
{
    const auto allSet = [&] {
        return std::all_of(keys.begin(), keys.end(), [&](const SInheritedKey<TType>& key) { return key.m_IsSet(type); });
    };
    if (allSet())
        return false;
    std::vector<const CGuiType*> visited{&type};
    bool copied = false;
    for (std::string parentName = type.GetParentName();
         !parentName.empty() && !IsSameGuiTypeName(parentName, type.GetName());)
    {
        const CGuiType* found = table.Find(parentName);
        if (found == nullptr || std::find(visited.begin(), visited.end(), found) != visited.end())
            break;
        visited.push_back(found);
        const TType* ancestor = dynamic_cast<const TType*>(found);
        if (ancestor == nullptr)
        {
            LogParentOfOtherKind(type, parentName);
            break;
        }
        for (const SInheritedKey<TType>& key : keys)
            if (key.m_Copy != nullptr && !key.m_IsSet(type))
                key.m_Copy(type, *ancestor);
        copied = true;
        if (allSet())
            break;
        parentName = ancestor->GetParentName();
    }
    return copied;
}

// The rules of what counts as set.
inline bool IsGuiPointSet(const CPoint<int>& point)
{
    return point.m_X != 0 && point.m_Y != 0;
}
