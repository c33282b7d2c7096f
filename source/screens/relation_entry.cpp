// The relation row of the country screens.

#include "screens/relation_entry.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Half the width of the colour scale, in whole relation points and not in the raw thousandths that
// the functions below take in.
constexpr double RELATION_RANGE = 200.0;

// Gives the raw relation in thousandths. A tag of index 0, a tag without a country and a missing
// relation record all give 0, so such a row shows a neutral relation.
int RelationTowards(const CCountryTag& owner, const CCountryTag& other)
{
    const CCountry* country = owner.GetIndex() != 0 ? owner.GetCountry() : nullptr;
    const CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(other.GetIndex()) : nullptr;
    return relation != nullptr ? relation->GetValue().GetRaw() : 0;
}

void ShowText(CGuiTextBox* box, const std::string& text, const CColor* colour)
{
    if (box == nullptr)
        return;
    if (colour != nullptr)
        box->SetCurrentColour(*colour);
    box->SetText(text);
    box->Show();
}
} // namespace

SRelationLook GetRelationLook(int relationRaw)
{
    SRelationLook look;
    // The division is done in floating point and cut towards zero, so a raw -1500 shows as -1 and
    // a raw 999 as 0.
    look.m_Value = static_cast<int>(std::trunc(relationRaw / 1000.0));
    // Maps -200 to 0, 0 to 0.5 and +200 to 1. A relation of 100 gives 300 / 400 = 0.75; the clamp
    // keeps the colour parts in range for a relation of 250.
    const double shade = std::clamp((look.m_Value + RELATION_RANGE) / (2.0 * RELATION_RANGE), 0.0, 1.0);
    // Blue is the distance from the middle: relation 0 gives (0.5, 0.5, 0), relation 100 gives
    // (0.25, 0.75, 0.25).
    look.m_Colour = CColor(static_cast<float>(1.0 - shade), static_cast<float>(shade),
                           static_cast<float>(std::fabs(0.5 - shade)), 1.0f);
    return look;
}

std::string FormatRelationChange(int changeRaw)
{
    const float change = static_cast<float>(changeRaw / 1000.0);
    // A raw change of -50 is -0.05, shown as -0.60 in red.
    return GetLocalisedText(CRelationEntry::CHANGE_KEY) + " " + (change < 0.0f ? "\xA7R" : "\xA7G") +
           FloatToString(change * 12.0f, 2) + "\xA7W";
}

CRelationEntry::CRelationEntry(CInGameIdler& shell, const CCountryTag& other, const CCountryTag& owner)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Other(other), m_Owner(owner)
{
    // The tags are stored by now, so GetTooltip still answers for a row without a window.
    if (m_Window == nullptr)
        return;
    const SRelationLook look = GetRelationLook(RelationTowards(m_Owner, m_Other));
    ShowText(m_Window->FindTextBox(NAME), "@" + m_Other.ToString() + m_Other.GetName(), nullptr);
    ShowText(m_Window->FindTextBox(VALUE), std::to_string(look.m_Value), &look.m_Colour);
}

bool CRelationEntry::OwnsElement(const CGuiObject* element) const
{
    // A null element has to be turned away here: a text box that is not found is null too and
    // would compare equal to it.
    if (m_Window == nullptr || element == nullptr)
        return false;
    return element == m_Window->FindTextBox(NAME) || element == m_Window->FindTextBox(VALUE);
}

STooltip CRelationEntry::GetTooltip() const
{
    STooltip tooltip;
    const CCountry* owner = m_Owner.GetIndex() != 0 ? m_Owner.GetCountry() : nullptr;
    if (owner == nullptr)
        return tooltip;
    tooltip.m_Texts[0] = FormatRelationChange(owner->CalcRelationChange(m_Other).GetRaw());
    tooltip.m_Texts[1] = owner->GetRelationChangeText(m_Other);
    return tooltip;
}
