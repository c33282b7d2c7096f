#pragma once
// A row of one country's relation towards another: the other's flag and
// name, and the relation value coloured from red (-200) to green (+200),
// with a tooltip of the monthly change and its causes. The row is filled
// once; its list builds it again for a change.

#include "gui/listbox_item.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include "core/color.h"

class CGuiObject;
class CInGameIdler;

// The whole relation (towards zero) and its colour; values beyond +-200
// take the colour of the end of the scale.
struct SRelationLook
{
    int m_Value = 0;
    CColor m_Colour;
};
SRelationLook GetRelationLook(int relationRaw);
// The change times 12 with two decimals, red below 0, green otherwise,
// after the key's text and a space.
std::string FormatRelationChange(int changeRaw);

class CRelationEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "domesticpanel_relation_entry";
    static constexpr const char* NAME = "name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* CHANGE_KEY = "RELATION_CHANGE_VALUE";

    // other: the country the relation is towards; owner: whose it is.
    CRelationEntry(CInGameIdler& shell, const CCountryTag& other, const CCountryTag& owner);

    bool OwnsElement(const CGuiObject* element) const;
    STooltip GetTooltip() const;

    const CCountryTag& GetOther() const { return m_Other; }
    const CCountryTag& GetOwner() const { return m_Owner; }

private:
    CCountryTag m_Other;
    CCountryTag m_Owner;
};
