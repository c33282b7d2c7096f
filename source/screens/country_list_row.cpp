// The country lists' shared row.

#include "screens/country_list_row.h"

#include "gui/check_box.h"
#include "gui/window.h"

// Ties a list row to one country and keeps its check box in step with the selection: SetSelected
// clears the mark for either state, and MarkChosen sets it afterwards.
CCountryListRow::CCountryListRow(CGui* gui, C3dObjectGroup* parent, const std::string& windowType,
                                 const CCountryTag& country)
    : CStandardlistboxItem(gui, parent, windowType), m_Country(country)
{
}

CCheckBox* CCountryListRow::GetCheckBox() const
{
    // Null for a row without a window, which both callers test for.
    return m_Window != nullptr ? m_Window->FindCheckBox(CHECK_BOX) : nullptr;
}

void CCountryListRow::SetSelected(bool selected)
{
    CStandardlistboxItem::SetSelected(selected);
    if (CCheckBox* box = GetCheckBox())
        box->ResetSilently();
}

void CCountryListRow::MarkChosen() const
{
    if (CCheckBox* box = GetCheckBox())
        box->SetCheckedSilently();
}
