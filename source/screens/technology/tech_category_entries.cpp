// The research category icons and skill entries of the technology screen.

#include "screens/technology/tech_category_entries.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/gui.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "maths/fixed_point.h"
#include "screens/technology/technology_elements.h"
#include "screens/technology/technology_figures.h"
#include "screens/top_bar_figures.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

namespace
{
// A key "abc" gives "icon_abc", or "icon_abc_small" for the small icon.
std::string IconName(const CTechnologyCategory& category, bool small)
{
    return "icon_" + category.GetKey() + (small ? "_small" : "");
}
} // namespace

// The game keeps its staged start for good; the mode ends with the stages.
bool IsStagedSetupActive()
{
    return CStagedSetupManager::GetInstance().IsActive();
}

// The bonus, ability and share are kept for GetTooltip, which writes them out; the constructor
// itself puts only the category's icon into the window.
CEntryForTechCategory::CEntryForTechCategory(CInGameIdler& shell, const CTechnologyCategory& category,
                                             std::int32_t speedBonus, std::int32_t ability, std::int32_t share,
                                             bool small)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Category(category),
      m_SpeedBonus(speedBonus), m_Ability(ability), m_Share(share)
{
    technology_elements::ShowSprite(m_Window, ICON, IconName(category, small), small);
}

bool CEntryForTechCategory::IsTechIcon(const CGuiObject* element) const
{
    return technology_elements::IsElement(m_Window, ICON, element);
}

STooltip CEntryForTechCategory::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    // Only the icon has a tooltip; for anything else the result stays empty.
    if (!IsTechIcon(element))
        return tooltip;
    CLocalisedText text("TECH_ICON_SPEED_MOD");
    text.SetParameter("NAME", m_Category.GetName());
    text.SetParameter("SKILL", ThousandthsToString(m_Ability, 1));
    // A share of 250 is a quarter: times 100 it is 25000 thousandths, written as 25 without
    // decimals. It is widened before the product, since 32 bits would overflow from a share of
    // 21474837 on.
    text.SetParameter("PERCENT", ThousandthsToString(top_bar_figures::SaturatedInt32(std::int64_t{m_Share} * 100), 0));
    text.SetParameter("SPEED", technology_figures::FormatSpeed(m_SpeedBonus));
    tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
    return tooltip;
}

CTechCategorySkillEntry::CTechCategorySkillEntry(CInGameIdler& shell, const CTechnologyCategory& category)
    : m_Shell(shell), m_Category(category)
{
    if (CGui* gui = shell.GetGui())
        m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    technology_elements::ShowSprite(m_Window, ICON, IconName(category, false), false);
    // Fills in the skill and the bar at once, so the entry does not wait for its owner's first
    // Update.
    Update();
}

CTechCategorySkillEntry::~CTechCategorySkillEntry()
{
    // This entry makes its window itself and so has to destroy it.
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void CTechCategorySkillEntry::Update()
{
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    // Without a country or a window the last shown values are kept, and a later call compares
    // against those.
    if (country == nullptr || m_Window == nullptr)
        return;
    const std::int32_t ability = country->GetAbility(m_Category).GetRaw();
    // Index 0 as the source means that the ability is the country's own; any other index is the
    // country it is shared from. GetTooltip makes the same test.
    const bool shared = country->GetAbilitySource(m_Category.GetIndex()).GetIndex() != 0;
    const bool staged = IsStagedSetupActive();
    // The text and the bar are set again only when one of the three has changed. The staged mode
    // is among them because the same ability is written and drawn differently in it, so its end
    // must refresh the entry even if the skill stayed the same.
    if (ability == m_ShownAbility && shared == m_ShownShared && staged == m_ShownStaged)
        return;
    m_ShownAbility = ability;
    m_ShownShared = shared;
    m_ShownStaged = staged;
    technology_elements::SetText(m_Window, SKILL, technology_figures::FormatSkill(ability, shared, staged));
    technology_elements::SetIconFrame(m_Window, BAR, technology_figures::GetSkillFrame(ability, staged));
}

// GetTooltip takes no element, so this is the test for whether an element belongs to the entry:
// its icon, its bar or its skill text.
bool CTechCategorySkillEntry::IsOwnElement(const CGuiObject* element) const
{
    using technology_elements::IsElement;
    return IsElement(m_Window, ICON, element) || IsElement(m_Window, BAR, element) ||
           IsElement(m_Window, SKILL, element);
}

STooltip CTechCategorySkillEntry::GetTooltip() const
{
    STooltip tooltip;
    tooltip.m_Texts[0] = m_Category.GetName();
    if (IsStagedSetupActive())
        tooltip.m_Texts[0] += "\n" + GetLocalisedText("CGM_TOOLTIP_THEORY_PRACTICE");
    tooltip.m_Flag = false;
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr)
        return tooltip;
    const CCountryTag& source = country->GetAbilitySource(m_Category.GetIndex());
    // The second text is for a shared skill only; with the country's own there is nothing to
    // compare.
    if (source.GetIndex() == 0)
        return tooltip;
    CLocalisedText text("TW_SKILL_SHARE");
    text.SetParameter("COUNTRY", source.GetName());
    // While the skill is shared, GetAbility gives the value in effect, shown as theirs, and
    // GetOwnAbility what the country has by itself. A raw 7500 is written as 7.5.
    text.SetParameter("THEIR", ThousandthsToString(country->GetAbility(m_Category).GetRaw(), 1));
    text.SetParameter("OUR", ThousandthsToString(country->GetOwnAbility(m_Category.GetIndex()).GetRaw(), 1));
    tooltip.m_Texts[1] = top_bar_figures::RenderText(text);
    return tooltip;
}
