// Selectable objects and the selection.

#include "map/selectable.h"

#include "net/command.h"

#include <utility>

namespace
{
// Keeps the selection list, the selected flags and the notifications in step, and reports selected
// or queued objects that are destroyed to one installed holder. All objects share this pointer and
// it is not owned, so a holder must be removed before it is destroyed.
CSelectionHolder* s_Holder = nullptr;
} // namespace

CSelectionHolder::~CSelectionHolder() = default;

CSelectable::~CSelectable()
{
    // The derived part is already destroyed here, so the holder can use the object's address but
    // not its overrides.
    if ((m_Selected || m_Queued) && s_Holder != nullptr)
        s_Holder->OnSelectedObjectDestroyed(*this);
}

void CSelectable::SetSelectionHolder(CSelectionHolder* holder)
{
    s_Holder = holder;
}

std::unique_ptr<CCommand> CSelectable::MakeRightClickOrder(CProvince&, bool) const
{
    return nullptr;
}

void CSelectable::ClearSelectionHolder(const CSelectionHolder* holder)
{
    // The comparison keeps a holder that leaves late from removing its successor.
    if (s_Holder == holder)
        s_Holder = nullptr;
}

void CSelectionList::AddUnit(CSelection& selection, CSelectable& object)
{
    selection.AddTail(&object);
    // List and flag are both up to date before the object is told.
    object.SetSelected(true);
    object.OnSelected(selection);
}

void CSelectionList::RemoveFromSelection(CSelection& selection, CSelectable& object)
{
    selection.RemoveValue(&object);
    object.SetSelected(false);
    object.OnDeselected();
}

bool CSelectionList::CanAddToSelection(const CSelection& selection, const CSelectable& object)
{
    if (object.IsSelected() || !object.CanBeSelected())
        return false;
    if (selection.IsEmpty())
        return true;
    return selection.GetHead()->GetValue()->GetSelectableType() == object.GetSelectableType();
}

void CSelectionList::ClearSelection(CSelection& selection)
{
    CSelection cleared(std::move(selection));
    for (CSelection::CNode* node = cleared.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        CSelectable* object = node->GetValue();
        object->SetSelected(false);
        object->OnDeselected();
    }
}
