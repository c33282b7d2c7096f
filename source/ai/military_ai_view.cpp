// The installed answers of the computer opponent to the unit plans.

#include "ai/military_ai_view.h"

namespace
{
const CMilitaryAIView s_Empty;
const CMilitaryAIView* s_View = &s_Empty;
} // namespace

CMilitaryAIView::~CMilitaryAIView() = default;

const CMilitaryAIView& GetMilitaryAIView()
{
    return *s_View;
}

void SetMilitaryAIView(const CMilitaryAIView* view)
{
    s_View = view != nullptr ? view : &s_Empty;
}
