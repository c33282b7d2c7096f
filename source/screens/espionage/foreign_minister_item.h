#pragma once
// CForeignMinisterItem: a row of the target's cabinet on the intelligence
// screen: the position, the minister who holds it, his personality there,
// his ideology's colour and his portrait; "???" for a vacant position. The
// row keeps the position's index and the country's tag and shows the
// cabinet as it stood when the row was made.

#include "gui/listbox_item.h"
#include "persistence/country_tag.h"

#include <string>

class CGovernmentPosition;
class CInGameIdler;
class CMinister;
struct STooltip;

class CForeignMinisterItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "foreign_minister_entry";
    static constexpr const char* TITLE = "title";
    static constexpr const char* NAME = "name";
    static constexpr const char* PERSONALITY = "personality";
    static constexpr const char* LEGEND_COLOUR = "legend_color";
    static constexpr const char* PHOTO = "photo";
    static constexpr const char* UNKNOWN = "???";
    static constexpr const char* PORTRAIT_FRAME = "GFX_empty_position";

    CForeignMinisterItem(CInGameIdler& shell, int position, const CCountryTag& country);
    CForeignMinisterItem(const CForeignMinisterItem&) = delete;
    CForeignMinisterItem& operator=(const CForeignMinisterItem&) = delete;

    // The colour legend hidden again for a vacant position: a list shows its
    // rows whole when it lays them out.
    void Refresh() override;
    // The ideology's party for the colour; the personality's description
    // for any other element; empty for a vacant position.
    STooltip GetTooltip(const CGuiObject* element) const;

    int GetPositionIndex() const { return m_Position; }
    const CCountryTag& GetCountry() const { return m_Country; }
    // The portrait file the row showed; empty when it keeps the frame alone.
    const std::string& GetShownPortrait() const { return m_ShownPortrait; }

private:
    const CGovernmentPosition& FindPosition() const;
    // The valid minister in the position; null when it is vacant.
    const CMinister* FindMinister() const;
    void ShowMinister(const CMinister& minister);
    void ShowPortrait(const CMinister& minister);
    void ShowVacancy();
    void SetText(const char* name, const std::string& text) const;

    CInGameIdler& m_Shell;
    int m_Position;
    CCountryTag m_Country;
    std::string m_ShownPortrait;
    bool m_Vacant = true;
};
