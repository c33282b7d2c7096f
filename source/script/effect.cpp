// The effect base: lists of child effects, their execution and their texts.

#include "script/effect.h"

#include "map/map.h"
#include "map/map_province.h"
#include "persistence/country_tag.h"
#include "script/event_scope.h"

namespace
{
// White for the comma, then yellow for the next name. A hex escape takes in every hex digit after
// it; W and Y are none, so the colour letters stay characters of their own.
const char* const MERGE_SEPARATOR = "\xA7W,\xA7Y ";
} // namespace

std::string EffectIndent(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "   ";
    return text;
}

CCountryTag GetProvinceOwner(int province)
{
    const CMap* map = CMap::GetInstance();
    // Without a map, or for province 0, no lookup is made and the result is the null tag, so
    // callers can pass an unset province.
    const CProvince* found = map != nullptr && province != 0 ? map->GetProvince(province) : nullptr;
    return found != nullptr ? found->GetOwner() : CCountryTag();
}

CEffect::CEffect() = default;

CEffect::~CEffect() = default;

void CEffect::Write(CWriter&) const
{
}

void CEffect::WriteMembers(CWriter&) const
{
}

void CEffect::ReadValue(CToken)
{
}

std::string CEffect::GetDescription(const CEventScope&, std::string, int) const
{
    return std::string();
}

std::string CEffect::GetTargetName(const CEventScope&) const
{
    return std::string();
}

std::string CEffect::GetValueDescription(const CEventScope&, const std::string&) const
{
    return std::string();
}

std::string CEffect::DescribeChildren(const CEventScope& scope, int depth, const std::string& indent, int counter,
                                      bool counting) const
{
    std::string text;
    std::string pending;
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        const CEffect& child = *m_Children[i];
        const CEffect* next = i + 1 < m_Children.size() ? m_Children[i + 1].get() : nullptr;
        const std::string name = child.GetTargetName(scope);
        // A named child followed by one of its own type only leaves its name behind. For like
        // siblings A, B and C, the names A and B gather in pending, each with a separator after
        // it, and C writes the one text for all three.
        if (next != nullptr && next->GetType() == child.GetType() && !name.empty())
        {
            pending += name + MERGE_SEPARATOR;
            continue;
        }
        text += indent + child.GetListDescription(scope, depth, pending, counter);
        // The names were handed over as a copy, so without this they would turn up again in the
        // next text. The counter below rises once per text, which makes a merged run count as one.
        pending.clear();
        if (counting)
            ++counter;
    }
    return text;
}

std::string CEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged, int counter) const
{
    // The children get the same depth and counter as this effect, as counting is off here.
    const std::string indent = EffectIndent(depth);
    const std::string own = GetDescription(scope, std::move(merged), counter);
    // A text of one character is no text: the children are still listed.
    std::string text = own.size() > 1 ? indent + own : std::string();
    return text + DescribeChildren(scope, depth, indent, counter, false);
}

void CEffect::ExecuteChildren(CEventScope& scope, int option) const
{
    // The children share one scope and run in turn, so each meets the state that those before it
    // left behind; reordering them can change the outcome.
    for (const std::unique_ptr<CEffect>& child : m_Children)
        child->Execute(scope, option);
}

void CEffect::Execute(CEventScope& scope, int option) const
{
    ExecuteChildren(scope, option);
}

CCountry* CEffect::GetScopeCountry(const CEventScope& scope)
{
    return scope.GetCountry().GetCountry();
}

CProvince* CEffect::GetScopeProvince(const CEventScope& scope)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(scope.GetProvince()) : nullptr;
}
