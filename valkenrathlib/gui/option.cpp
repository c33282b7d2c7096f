// The selectable option.

#include "gui/option.h"

namespace
{
// Options are made and destroyed on the main thread only.
int s_LiveOptions = 0;
} // namespace

COption::COption() { ++s_LiveOptions; }

COption::~COption() { --s_LiveOptions; }

int COption::GetLiveCount() { return s_LiveOptions; }

void COption::Select()
{
    m_Selected = true;
    Notify([this](COptionObserver& observer) { observer.OnSelected(this); });
}

void COption::Deselect()
{
    m_Selected = false;
    Notify([this](COptionObserver& observer) { observer.OnDeselected(this); });
}
