#pragma once
// The strip of proposals waiting for the local player's answer: one icon a
// proposal, with its kind and the proposer's flag. A left click opens the
// answer dialog, a right click declines; an icon blinks after five days and
// declines its proposal after seven.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <list>
#include <memory>
#include <string>

class C3dObjectGroup;
class CDiploIconStrip;
class CDiplomacyDialog;
class CGui;
class CGuiObject;
class COrvIdler;
class CWindow;

class CDiploIcon
{
public:
    static constexpr const char* WINDOW_TYPE = "diplomessageicon_entry_window";
    static constexpr const char* BUTTON = "diplomessageicon_button";
    static constexpr const char* FLAG = "flag";
    static constexpr const char* OVERLAY = "messageicon_bg_overlay";
    static constexpr const char* TOOLTIP_SCOPE = "diplo_message";
    static constexpr int BLINK_HOURS = 120;
    static constexpr int EXPIRY_HOURS = 168;

    // The icon takes the dialog over and hides its window.
    CDiploIcon(int type, CDiplomacyDialog* dialog, CDiploIconStrip& strip, const CCountryTag& actor);
    ~CDiploIcon();
    CDiploIcon(const CDiploIcon&) = delete;
    CDiploIcon& operator=(const CDiploIcon&) = delete;

    // Whether the icon stays: it goes once used, and declines its proposal
    // once it has waited longer than its expiry date.
    bool Update(double elapsed);
    void OnClick();
    void OnRightClick(CButton*);

    CWindow* GetWindow() const { return m_Window; }
    CDiplomacyDialog* GetDialog() const { return m_Dialog.get(); }
    int GetType() const { return m_Type; }
    const CCountryTag& GetActor() const { return m_Actor; }
    const COrvDate& GetExpiryDate() const { return m_ExpiryDate; }
    bool IsPlaced() const { return m_Placed; }
    void SetPlaced(bool placed) { m_Placed = placed; }
    bool IsDone() const { return m_Done; }
    // The button or the flag of this icon.
    bool Owns(const CGuiObject* element) const;

private:
    CGuiObject* FindButton() const;

    CWindow* m_Window = nullptr;
    std::unique_ptr<CDiplomacyDialog> m_Dialog;
    int m_Type;
    CCountryTag m_Actor;
    CDiploIconStrip* m_Strip;
    COrvDate m_ArrivalDate;
    COrvDate m_BlinkDate;
    COrvDate m_ExpiryDate;
    CButtonObserverGlue<CDiploIcon> m_ClickGlue;
    bool m_Done = false;
    bool m_Placed = false;
};

class CDiploIconStrip
{
public:
    static constexpr const char* OFFSET_POSITION = "diplomessageicon_offset";
    static constexpr const char* START_POSITION = "diplomessageicon_start";
    static constexpr const char* ICON_NAME_PREFIX = "diploicon_";

    // The icons go into the window (not owned) under the shell's interface;
    // the blinking counts from the start time, in the shell's seconds.
    CDiploIconStrip(COrvIdler& shell, CWindow* window, C3dObjectGroup* root, double startTime);
    ~CDiploIconStrip();
    CDiploIconStrip(const CDiploIconStrip&) = delete;
    CDiploIconStrip& operator=(const CDiploIconStrip&) = delete;

    // Parks the dialog, which the strip takes over, as the last icon and
    // plays its arrival sound.
    void AddProposal(CDiplomacyDialog* dialog, int type, const CCountryTag& actor);
    // Each frame: the strip stands at its place, the icons blink, and used
    // or expired icons go.
    void Update(double time);
    STooltip GetTooltip(const CGuiObject* element) const;
    // Drops every waiting proposal unanswered.
    void Clear();

    const std::list<std::unique_ptr<CDiploIcon>>& GetIcons() const { return m_Icons; }
    COrvIdler& GetShell() const { return *m_Shell; }
    CGui* GetGui() const;
    C3dObjectGroup* GetRoot() const { return m_Root; }

private:
    void Relayout();
    // Walks the icons that fit in the window with their slot numbers.
    template <class F>
    void ForEachFitting(F visit) const;
    void PlaceIcon(CDiploIcon& icon, int slot, int step) const;
    int GetOffsetX() const;

    COrvIdler* m_Shell;
    CWindow* m_Window;
    C3dObjectGroup* m_Root;
    std::list<std::unique_ptr<CDiploIcon>> m_Icons;
    double m_StartTime;
};
