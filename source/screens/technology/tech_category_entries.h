#pragma once
// The research categories on the technology screen. CEntryForTechCategory:
// the icon of one category a technology draws a research bonus from, in the
// tree entries and the details panel, with the player's skill, the share
// and the speed it gives as its tooltip. CTechCategorySkillEntry: one
// category of the categories panel with the player's skill as a number and
// a bar of up to 20 frames, refreshed only when the skill or its source
// changed.

#include "gui/listbox_item.h"

#include <cstdint>

class CGuiObject;
class CInGameIdler;
class CTechnologyCategory;
struct STooltip;

class CEntryForTechCategory : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "tech_category_entry";
    static constexpr const char* ICON = "tech_icon";

    // speedBonus, ability and share in thousandths; small: the small icon.
    CEntryForTechCategory(CInGameIdler& shell, const CTechnologyCategory& category, std::int32_t speedBonus,
                          std::int32_t ability, std::int32_t share, bool small);

    bool IsTechIcon(const CGuiObject* element) const;
    // Only for the icon; empty for any other element.
    STooltip GetTooltip(const CGuiObject* element) const;

private:
    const CTechnologyCategory& m_Category;
    std::int32_t m_SpeedBonus;
    std::int32_t m_Ability;
    std::int32_t m_Share;
};

class CTechCategorySkillEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "tech_category_skill_entry";
    static constexpr const char* ICON = "tech_cat_icon";
    static constexpr const char* BAR = "tech_skill_indicator";
    static constexpr const char* SKILL = "skill";

    CTechCategorySkillEntry(CInGameIdler& shell, const CTechnologyCategory& category);
    ~CTechCategorySkillEntry();
    CTechCategorySkillEntry(const CTechCategorySkillEntry&) = delete;
    CTechCategorySkillEntry& operator=(const CTechCategorySkillEntry&) = delete;

    void Update();
    // Whether the element is the icon, the bar or the skill text.
    bool IsOwnElement(const CGuiObject* element) const;
    STooltip GetTooltip() const;

    CWindow* GetWindow() const { return m_Window; }
    const CTechnologyCategory& GetCategory() const { return m_Category; }

private:
    CInGameIdler& m_Shell;
    const CTechnologyCategory& m_Category;
    CWindow* m_Window = nullptr;
    std::int32_t m_ShownAbility = -1000;
    bool m_ShownShared = false;
    bool m_ShownStaged = false;
};

// Whether the staged setup's stages run: then skills show no number.
bool IsStagedSetupActive();
