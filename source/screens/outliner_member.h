#pragma once
// The rows of the outliner's list. Every row owns one window made from a
// window type, tells the outliner its section, answers the tooltips of its
// elements and is refreshed in place; the title row heads a section.

#include "gui/listbox_item.h"
#include "gui/tooltip.h"

#include <string>

class CGuiObject;
class CInGameIdler;
class CWindow;
struct COutLinerCollection;

// The sections of the outliner, by number. 10 never holds rows: the user
// settings' list takes it to mean that the outliner is open.
enum EOutLinerSection : int
{
    OUTLINER_NO_SECTION = 0,
    OUTLINER_LAND_COMBATS = 1,
    OUTLINER_NAVAL_COMBATS = 2,
    OUTLINER_AIR_COMBATS = 3,
    OUTLINER_ARMIES = 4,
    OUTLINER_NAVIES = 5,
    OUTLINER_AIR_UNITS = 6,
    OUTLINER_ALLIED_OBJECTIVES = 7,
    OUTLINER_WE_BOMB = 8,
    OUTLINER_BOMB_ON_US = 9,
    OUTLINER_OPEN_MARK = 10,
    OUTLINER_TITLES = 11,
};

// The colour codes of the rows' texts.
namespace outliner_colour
{
inline constexpr const char* RED = "\xA7R";
inline constexpr const char* GREEN = "\xA7G";
inline constexpr const char* WHITE = "\xA7W";
inline constexpr const char* YELLOW = "\xA7Y";
} // namespace outliner_colour

// The localised name of a section 1 to 9; empty for any other number.
std::string GetOutLinerSectionName(int number);

class COutLinerMember : public CStandardlistboxItem
{
public:
    static constexpr const char* TOOLTIP_SCOPE = "outliner";
    // The button under the row's texts that takes its clicks.
    static constexpr const char* STANDARD_BUTTON = "outliner_standard";

    // The row's window from the type, in the shell's root window, with the
    // outliner's tooltip scope.
    COutLinerMember(CInGameIdler& shell, const std::string& windowType);
    ~COutLinerMember() override = default;
    COutLinerMember(const COutLinerMember&) = delete;
    COutLinerMember& operator=(const COutLinerMember&) = delete;

    // The row's texts again from the game state, each written only when
    // its value changed.
    void Update() override = 0;
    virtual int GetSection() const = 0;
    virtual STooltip GetTooltip(const CGuiObject* element) const = 0;
    virtual bool OwnsElement(const CGuiObject* element) const = 0;
    // The row's object is still current and among the fresh collection's.
    virtual bool IsStillListed(const COutLinerCollection& collection) const = 0;
    virtual void AddToList(COutLinerCollection& collection) const = 0;
    // The object the row shows, compared with what a collection found;
    // null when it is gone (the title rows show none).
    virtual const void* GetCurrentObject() const { return nullptr; }
    // The height the row takes in the list.
    int GetHeight() const { return GetSize().m_Y; }

protected:
    CInGameIdler& GetShell() const { return m_Shell; }
    // Writes the text into the row window's text box of that name, when
    // it has one.
    void SetText(const char* name, const std::string& text) const;
    static void SetTextIn(const CWindow* window, const char* name, const std::string& text);
    // The element is one of the row window's "entry_text", "outliner_standard"
    // and, with the info box, "info_text".
    bool IsTitleOrBattleElement(const CGuiObject* element, bool withInfo) const;

private:
    CInGameIdler& m_Shell;
};

// The title of a section.
class CTitleMember : public COutLinerMember
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_header_entry";

    CTitleMember(CInGameIdler& shell, int number);

    void Update() override {}
    int GetSection() const override { return OUTLINER_TITLES; }
    STooltip GetTooltip(const CGuiObject*) const override { return {}; }
    bool OwnsElement(const CGuiObject* element) const override { return IsTitleOrBattleElement(element, false); }
    bool IsStillListed(const COutLinerCollection&) const override { return true; }
    void AddToList(COutLinerCollection&) const override {}
    // The section it heads.
    int GetNumber() const { return m_Number; }

private:
    int m_Number;
};
