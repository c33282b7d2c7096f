#pragma once
// A building row of the province window: the building's button, which
// queues one level in every selected province the player controls and may
// build in, and a pip per level showing what the player knows of the
// levels built, damaged and under construction. Each row takes the first
// letter or digit of its building's name that no earlier row took as its
// button's keyboard shortcut, marked in the name.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CBuilding;
class CButton;
class CCountry;
class CGui;
class CIcon;
class CInGameIdler;
class CProvince;
class CProvinceView;
class IProvinceSetupHooks;

// A name with its shortcut marked ("§Y" before it, "§W" after it) and the
// shortcut; an empty shortcut when every letter was taken.
struct SShortcutName
{
    std::string m_Highlighted;
    std::string m_Shortcut;
};

// The first letter or digit of the name that is not in the taken list
// becomes the shortcut and joins the list; case counts. Colour codes (0xA7
// and the character after it), inline icons (0xA3 and the name after it)
// and every other byte are copied as they are.
SShortcutName MarkShortcutLetter(const std::string& name, std::string& taken);

// What a row's pips show of a building in a province.
struct SBuildingLevels
{
    int m_MaxLevel = 0;
    // The player's intelligence level on the province.
    int m_Intel = 0;
    bool m_Infrastructure = false;
    // The province's infrastructure value, thousandths.
    int m_InfrastructureValue = 0;
    // Whole levels built, the built level as it stands now (damage lowers
    // it) and the levels the player has under construction there.
    int m_Size = 0;
    double m_Current = 0.0;
    int m_Queued = 0;
};

// One entry per level: 0 hides the pip, 1 built, 2 damaged, 3 under
// construction. Full knowledge from intelligence 6 (from 1 for
// infrastructure) shows every level; below it a built building shows only
// its first pip, and infrastructure under 0.200 shows none.
std::vector<int> ComputeLevelPipFrames(const SBuildingLevels& levels);

class CBuildingMember : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "building_member";
    static constexpr const char* BUTTON = "building_icon";
    static constexpr const char* SPRITE_PREFIX = "GFX_provinceview_";
    static constexpr int PIP_COUNT = 10;

    // The taken letters are shared by all rows of one window, in building
    // order.
    CBuildingMember(CInGameIdler& shell, C3dObjectGroup* parent, const CBuilding& building, std::string& taken);
    ~CBuildingMember() override;
    CBuildingMember(const CBuildingMember&) = delete;
    CBuildingMember& operator=(const CBuildingMember&) = delete;
    // Lets go of the button before the window goes.
    void DestroyWindow() override;

    // The province the row shows; null for none.
    void SetProvince(const CProvince* province);
    // The window whose staged-setup side the row follows; without one the
    // row is a normal game's.
    void SetView(const CProvinceView* view) { m_View = view; }
    // Once a frame: the button's state and the pips.
    void Update() override;
    // A normal game queues a level in every selected province the player
    // may build in; the staged setup sets one level more (with Control the
    // level the stage began with) as far as the points left go.
    void OnClick();
    // The staged setup's alone: one level less, down to the level the stage
    // began with unless the setup lets the building be torn down; the last
    // level of a base in use or of the roads under a unit stays.
    void OnRightClick(CButton* button);

    const CBuilding& GetBuilding() const { return m_Building; }
    const std::string& GetHighlightedName() const { return m_Name.m_Highlighted; }
    const std::string& GetShortcut() const { return m_Name.m_Shortcut; }
    CIcon* GetButton() const { return m_Button; }
    // The shown province, looked up again; null when it is gone.
    CProvince* GetProvince() const;

    // The province is controlled by the country and the country may build
    // the building there: in the staged setup whatever is queued.
    static bool MayBuildIn(const CCountry& country, const CBuilding& building, const CProvince& province,
                           bool staged = false);
    // The last level stays: the air base or naval base where units of its
    // kind are based, the infrastructure where any unit stands.
    static bool KeepsLastLevel(const CBuilding& building, const CProvince& province);

private:
    void DetachButton();
    IProvinceSetupHooks& Setup() const;
    bool IsBuildable() const;
    void PostSetupLevelsUp(const CCountry& player);
    SBuildingLevels ReadLevels(const CProvince& province) const;
    void ShowPips(const std::vector<int>& frames);

    CInGameIdler& m_Shell;
    const CBuilding& m_Building;
    const CProvinceView* m_View = nullptr;
    int m_ProvinceId = 0;
    SShortcutName m_Name;
    CIcon* m_Button = nullptr;
    CButtonObserverGlue<CBuildingMember> m_Glue;
};
