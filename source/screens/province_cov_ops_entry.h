#pragma once
// A covert operation row of the province window: a button with the
// operation's name that sends it against the province. The list holds the
// operations whose visibility condition the province meets for the player;
// a row is enabled while the player's spies there can pay for it and its
// allow condition holds. Conditions and effect texts are read in scopes of
// their own, never with the game's random generator.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>

class C3dObjectGroup;
class CButton;
class CCovertOpsMission;
class CEventScope;
class CInGameIdler;
class CListBox;
class CProvince;
struct STooltip;

class CCovOpsMissionEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "cov_ops_mission_entry";
    static constexpr const char* BUTTON = "selectbutton";
    static constexpr const char* TOOLTIP_SCOPE = "province_view";

    CCovOpsMissionEntry(CInGameIdler& shell, C3dObjectGroup* parent, const CCovertOpsMission& mission,
                        int provinceId);
    ~CCovOpsMissionEntry() override;
    CCovOpsMissionEntry(const CCovOpsMissionEntry&) = delete;
    CCovOpsMissionEntry& operator=(const CCovOpsMissionEntry&) = delete;
    void DestroyWindow() override;

    // Enables the button while the operation can be sent.
    void Update() override;
    void OnSelect();
    // The description at once; the cost (or what is lacking), the allow
    // condition while the row is disabled, and the effects after a delay.
    STooltip GetTooltip() const;

    const CCovertOpsMission& GetMission() const { return m_Mission; }
    int GetProvinceId() const { return m_ProvinceId; }
    CButton* GetButton() const { return m_Button; }

    // The mission's visibility condition holds for the player on the
    // province (always, without one).
    static bool IsVisibleFor(const CCovertOpsMission& mission, const CInGameIdler& shell, int provinceId);

private:
    bool CanSend() const;
    // The player's covert points in the province's controller, whole points;
    // 0 when either is unknown.
    int GetPlayerPoints() const;
    void DetachButton();

    CInGameIdler& m_Shell;
    const CCovertOpsMission& m_Mission;
    int m_ProvinceId;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CCovOpsMissionEntry> m_Glue;
};

// Fills the list with the rows of the operations the player may see on the
// province, in the database's order, and updates them; empties it for no
// province.
void FillCovertOpsList(CInGameIdler& shell, CListBox& list, const CProvince* province);
