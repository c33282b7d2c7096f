// The scroll-bar group.

#include "gui/scrollbar_group.h"

#include "gui/gui.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_type.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace
{
// Keeps a set of scroll bars in step, so that a change to one is balanced by the others. The
// constructor makes and registers the bars, gives each an entry in the distributor and stores the
// entry's index in the bar as its user value. A bar's notification runs through CBarObserver to
// the group, which changes the distributor and then writes the resulting values back to the bars.
// That write-back notifies again, so m_Updating must be set around it. Kill and the destructor
// both take the observer off the bars.
std::string LoweredBarName(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
} // namespace

class CScrollbarGroup::CBarObserver : public CScrollbarObserver
{
public:
    explicit CBarObserver(CScrollbarGroup& group) : m_Group(group) {}
    void OnScroll() override {}
    void OnValueChanged(CScrollbar* bar, int value) override { m_Group.OnValueChanged(bar, value); }
    void OnRaise(CScrollbar* bar, int amount) override { m_Group.OnRaise(bar, amount); }
    void OnLower(CScrollbar* bar, int amount) override { m_Group.OnLower(bar, amount); }

private:
    CScrollbarGroup& m_Group;
};

CScrollbarGroup::CScrollbarGroup(CGui* gui, const CScrollbarGroupType* type, CGraphics* graphics)
    : CGuiObject(type, gui), m_Observer(std::make_unique<CBarObserver>(*this)), m_Graphics(graphics)
{
    // Half of each bar's span goes into the total: a range of 0 to 100000 adds 50000, so two such
    // bars share 100000. The sum is 64-bit because max minus min can exceed 32 bits; it is clamped
    // before it is narrowed for SetTotal.
    std::int64_t total = 0;
    if (type != nullptr)
        for (const std::string& name : type->m_Members)
        {
            CScrollbar* bar = type->CreateMember(name, this);
            if (bar == nullptr)
            {
                LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Scroll-bar group " << type->GetName() << " has no scroll bar "
                                                   << name << "; skipped" << std::endl;
                continue;
            }
            AddBar(name, bar);
            const SScrollRange& range = bar->GetRange();
            total += (static_cast<std::int64_t>(range.m_Max) - range.m_Min) / 2;
        }
    m_Timer = CSystem::GetInstance()->CreateClock();
    m_Distributor.SetTotal(static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)));
    m_Distributor.Rebalance();
    UpdateBars();
}

CScrollbarGroup::~CScrollbarGroup()
{
    // The bars may outlive the group in the manager's list.
    for (const auto& entry : m_Bars)
        if (entry.second != nullptr)
            entry.second->RemoveObserver(m_Observer.get());
}

void CScrollbarGroup::Kill()
{
    for (auto& entry : m_Bars)
        if (entry.second != nullptr)
        {
            entry.second->RemoveObserver(m_Observer.get());
            entry.second->Kill();
            // A null pointer marks the bar as gone: the destructor and UpdateBars pass over it,
            // and FindBar returns null for its name.
            entry.second = nullptr;
        }
    CGuiObject::Kill();
}

void CScrollbarGroup::AddBar(const std::string& name, CScrollbar* bar)
{
    if (m_Gui != nullptr)
        m_Gui->AddElement(bar);
    bar->AddObserver(m_Observer.get());
    const SScrollRange& range = bar->GetRange();
    const int index = m_Distributor.AddEntry({0, range.m_Min, range.m_Max, range.m_Step, range.m_Positions, false});
    // The index ties the bar to its entry. The handlers and SetLocked reach the entry through it,
    // so a member bar's user value must not be put to another use.
    bar->SetUserValue(index);
    m_Bars.emplace_back(LoweredBarName(name), bar);
}

CScrollbar* CScrollbarGroup::FindBar(const std::string& name) const
{
    const std::string lowered = LoweredBarName(name);
    for (const auto& entry : m_Bars)
        if (entry.first == lowered)
            return entry.second;
    return nullptr;
}

float CScrollbarGroup::GetBarValue(const std::string& name) const
{
    const CScrollbar* bar = FindBar(name);
    return bar != nullptr ? bar->GetScrollValue() : 0.0f;
}

void CScrollbarGroup::SetLocked(const std::string& name, bool locked)
{
    if (const CScrollbar* bar = FindBar(name))
        m_Distributor.SetLocked(bar->GetUserValue(), locked);
}

void CScrollbarGroup::UpdateBars()
{
    // SetValue calls back into OnValueChanged; without the flag the first bar written would start
    // another redistribution in the middle of this loop.
    m_Updating = true;
    const auto& entries = m_Distributor.GetEntries();
    for (const auto& entry : m_Bars)
    {
        if (entry.second == nullptr)
            continue;
        const int index = entry.second->GetUserValue();
        if (index >= 0 && index < static_cast<int>(entries.size()))
            entry.second->SetValue(entries[static_cast<std::size_t>(index)].m_Value, true, true);
    }
    m_Updating = false;
}

void CScrollbarGroup::OnValueChanged(CScrollbar* bar, int value)
{
    if (m_Updating)
        return;
    // The entry may stop short of the value when ranges or locks leave no room, so UpdateBars also
    // sets the moved bar to what was reached.
    m_Distributor.SetEntry(bar->GetUserValue(), value);
    UpdateBars();
}

void CScrollbarGroup::OnRaise(CScrollbar* bar, int amount)
{
    if (m_Updating)
        return;
    m_Distributor.Raise(bar->GetUserValue(), amount);
    UpdateBars();
}

void CScrollbarGroup::OnLower(CScrollbar* bar, int amount)
{
    if (m_Updating)
        return;
    m_Distributor.Lower(bar->GetUserValue(), amount);
    UpdateBars();
}

CScrollbarGroup* CScrollbarGroupType::CreateGroup(CGraphics* graphics, CGui* gui) const
{
    return new CScrollbarGroup(gui, this, graphics);
}

CScrollbar* CScrollbarGroupType::CreateMember(const std::string& name, CGuiObject*) const
{
    // No child of that name and a child of another type both end as null, which the group's
    // constructor logs and skips. The bar is not registered here; AddBar does that.
    const auto* type = dynamic_cast<const CScrollbarType*>(FindChildType(name));
    return type != nullptr ? type->CreateScrollbar(GetGraphics(), GetGui(), 0) : nullptr;
}
