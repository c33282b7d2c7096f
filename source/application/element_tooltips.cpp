// The shared pieces of the element tooltips.

#include "application/element_tooltips.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "maths/fixed_point.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/traits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ElementTooltips
{
namespace
{
// Limits a value to what 16 bits hold, since each half of a packed point has that width: 40000
// becomes 32767, where a bare cast would wrap to -25536.
std::int16_t Clamped16(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                                                static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}
} // namespace

std::string Render(const std::string& key)
{
    return CLocalisedText(key).Format(GetCurrentTextFormat());
}

std::string Render(const std::string& key, TParameters parameters)
{
    CLocalisedText text(key);
    for (const auto& [name, value] : parameters)
        text.SetParameter(name, value);
    return text.Format(GetCurrentTextFormat());
}

// Empty pieces are kept, so the result has one piece more than the text has separators: "a;;b"
// split at ";" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin))
    {
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

// The anchor is the element's position, plus the offset already packed in m_Number when
// addToOffset is set. An anchor low on the screen clears m_Flag and stays at the element;
// otherwise it moves down by BELOW_OFFSET. A tooltip whose flag is already clear, or a screen
// height of 0, skips the low test and moves down.
void AnchorBelow(STooltip& tooltip, SGuiPoint element, int screenHeight, bool addToOffset)
{
    // Must be read before the last line overwrites m_Number with the new anchor.
    const SGuiPoint offset = addToOffset ? SGuiPoint::Unpack(static_cast<std::uint32_t>(tooltip.m_Number)) : SGuiPoint();
    SGuiPoint anchor{Clamped16(offset.m_X + element.m_X), Clamped16(offset.m_Y + element.m_Y)};
    if (tooltip.m_Flag && screenHeight > 0 && anchor.m_Y > LOW_ANCHOR_SHARE * static_cast<float>(screenHeight))
        tooltip.m_Flag = false;
    else
        anchor.m_Y = Clamped16(anchor.m_Y + BELOW_OFFSET);
    tooltip.m_Number = static_cast<int>(anchor.Pack());
}

void AddShortcutLine(STooltip& tooltip, const CGuiObject& element)
{
    const std::string shortcut = element.GetShortcutText();
    // Keeps a third line that is already filled, and adds no bare label for an element without a
    // shortcut.
    if (!tooltip.m_Texts[2].empty() || shortcut.empty())
        return;
    static const std::string label = GetLocalisedText("SHORTCUT");
    tooltip.m_Texts[2] = label + shortcut;
}

std::optional<STooltip> FindMenuBarTooltip(const std::string& name)
{
    struct SKeyed
    {
        const char* m_Name;
        const char* m_Key;
    };
    static constexpr SKeyed ROWS[] = {
        {"messagecat_combat", "MESSAGECAT_COMBAT"},
        {"messagecat_diplomacy", "MESSAGECAT_DIPLOMACY"},
        {"messagecat_units", "MESSAGECAT_UNITS"},
        {"messagecat_provinces", "MESSAGECAT_PROVS"},
        {"messagecat_events", "MESSAGECAT_EVENTS"},
        {"messagecat_others", "MESSAGECAT_OTHERS"},
        {"messagecat_all", "MESSAGECAT_ALL"},
        {"menubar_plans_open", "BP_OPEN_TOOLTIP"},
        {"menubar_plans_toggle", "BP_TOGGLE_TOOLTIP"},
        {"menubar_goals_button", "VC_BUTTON_TOOLTIP"},
        {"menubar_modifiers_button", "STRATEGIC_EFFECT_BUTTON_TOOLTIP"},
    };
    // Names must match in full; an unlisted one gives nullopt, which a caller can tell from an
    // empty tooltip.
    for (const SKeyed& row : ROWS)
        if (name == row.m_Name)
        {
            STooltip tooltip;
            tooltip.m_Texts[0] = Render(row.m_Key);
            return tooltip;
        }
    return std::nullopt;
}

STooltip PracticalCategoryTooltip(const std::string& key, const CCountry* country)
{
    STooltip tooltip;
    const CTechnologyCategory* category = CTechnologyDataBase::GetInstance().FindCategory(key);
    if (category == nullptr || country == nullptr)
        return tooltip;
    // Raw values count thousandths, so 250 (0.25) becomes 25000, which is 25 percent in
    // thousandths. The product needs 64 bits: in 32, raw values above 21474 would overflow.
    const std::int64_t percent = static_cast<std::int64_t>(country->GetPracticalBonus(*category).GetRaw()) * 100000 / 1000;
    const auto shown = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        percent, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    tooltip.m_Texts[0] = category->GetName() + " " + Render("TC_BUILD_COST_AND_TIME") + " \xA7Y" +
                         ThousandthsToString(shown, 1) + "%\xA7W";
    return tooltip;
}

STooltip TraitTooltip(const std::string& name)
{
    const CTrait* trait = CTraitDataBase::GetInstance().FindByName(name);
    // An unknown name falls back to the null trait, so both texts below can be read without a
    // further test.
    if (trait == nullptr)
        trait = &CNullTrait::GetInstance();
    STooltip tooltip;
    tooltip.m_Texts[0] = trait->GetName();
    tooltip.m_Texts[1] = trait->GetTooltip();
    return tooltip;
}
} // namespace ElementTooltips
