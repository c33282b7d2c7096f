// The installed answers of the computer opponent to the unit plans.

#include "ai/military_ai_view.h"

#include "ai/ai_agent.h"
#include "ai/ai_unit.h"
#include "units/unit.h"

namespace
{
// Holds the one view the whole process shares: s_View starts at the built-in s_Empty, and
// SetMilitaryAIView redirects it. Agent questions are answered from the unit's own link.
const CMilitaryAIView s_Empty;
const CMilitaryAIView* s_View = &s_Empty;
} // namespace

CMilitaryAIView::~CMilitaryAIView() = default;

bool CMilitaryAIView::HasAgent(const CUnit& unit) const
{
    return unit.GetAIAgent() != nullptr;
}

bool CMilitaryAIView::IsSubscribed(const CUnit& unit) const
{
    const CAIAgent* agent = unit.GetAIAgent();
    return agent != nullptr && agent->IsSubscribedAnywhere();
}

const std::vector<CProvince*>* CMilitaryAIView::GetRootProvinces(const CUnit& unit) const
{
    // Null for a missing agent and for one that is no CAIUnit, so one test covers both.
    const auto* agent = dynamic_cast<const CAIUnit*>(unit.GetAIAgent());
    return agent != nullptr ? agent->GetRootProvinces() : nullptr;
}

const CMilitaryAIView& GetMilitaryAIView()
{
    return *s_View;
}

void SetMilitaryAIView(const CMilitaryAIView* view)
{
    // Falling back to s_Empty keeps the pointer non-null, which GetMilitaryAIView relies on.
    s_View = view != nullptr ? view : &s_Empty;
}
