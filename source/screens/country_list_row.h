#pragma once
// A row of the country screens' country lists: one country, a check box
// "country_button" behind the row that marks it chosen. When the list moves
// its selection the row stores the new state and clears the mark silently;
// the row that was clicked sets its own mark again.

#include "gui/listbox_item.h"
#include "persistence/country_tag.h"

class CCheckBox;
class CGui;

class CCountryListRow : public CStandardlistboxItem
{
public:
    static constexpr const char* CHECK_BOX = "country_button";

    CCountryListRow(CGui* gui, C3dObjectGroup* parent, const std::string& windowType, const CCountryTag& country);

    void SetSelected(bool selected) override;

    const CCountryTag& GetCountry() const { return m_Country; }
    CCheckBox* GetCheckBox() const;

protected:
    // The row's mark set without telling anybody.
    void MarkChosen() const;

private:
    CCountryTag m_Country;
};
