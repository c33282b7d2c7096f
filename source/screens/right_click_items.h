#pragma once
// The rows of the right-click menu. Each row is a list row whose window, made
// from the GUI type "right_click_entry", holds one element "button": its text
// names the row's action, a click on it takes the action, and the per-frame
// refresh enables it only while the action can be taken. Selecting the row in
// its list box takes the action too. A row without a window or without a
// button does nothing on the screen but still answers its queries. A new row
// shows its button's state at once.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>

class CButton;
class CProvince;

// What a build-units row offers: a name for its button, and whether building
// it takes manpower.
struct SBuildUnitsEntry
{
    std::string m_Name;
    bool m_NeedsManpower = false;
};

class CRightClickItemInterface
{
public:
    static constexpr const char* ENTRY_TYPE = "right_click_entry";
    static constexpr const char* BUTTON_NAME = "button";

    virtual ~CRightClickItemInterface() = default;
    // Whether the row's action can be taken now.
    virtual bool IsAvailable() const = 0;
    // Enables the row's button while the action is available, else disables it.
    virtual void Refresh() = 0;
    // Takes the row's action.
    virtual void Activate() = 0;
};

// Closes the menu: the owner sees the row done and closes it.
class CRightClickCloseItem : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
    static constexpr const char* TEXT_KEY = "CLOSE";

    CRightClickCloseItem(CGui* gui, C3dObjectGroup* parent);
    ~CRightClickCloseItem() override;
    CRightClickCloseItem(const CRightClickCloseItem&) = delete;
    CRightClickCloseItem& operator=(const CRightClickCloseItem&) = delete;

    bool IsAvailable() const override { return true; }
    void Refresh() override;
    void Activate() override { m_Pressed = true; }

    void Select() override;
    void Update() override { Refresh(); }
    void DestroyWindow() override;
    // Whether the row was activated; it stays so.
    bool IsDone() const { return m_Pressed; }
    CButton* GetButton() const { return m_Button; }

private:
    CButtonObserverGlue<CRightClickCloseItem> m_Glue;
    CButton* m_Button = nullptr;
    bool m_Pressed = false;
};

// Reads one file again. A reload may delete windows, this row's among them,
// so the row's action only marks the reload due: the menu's owner calls
// RunPendingReload after the GUI's dispatch, outside every handler.
class CRightClickReloadItem : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
    static constexpr const char* TEXT_PREFIX = "Reload: ";

    CRightClickReloadItem(CGui* gui, C3dObjectGroup* parent, const std::string& fileName);
    ~CRightClickReloadItem() override;
    CRightClickReloadItem(const CRightClickReloadItem&) = delete;
    CRightClickReloadItem& operator=(const CRightClickReloadItem&) = delete;

    // A file to reload: the name is not empty.
    bool IsAvailable() const override { return !m_FileName.empty(); }
    void Refresh() override;
    // Marks the row done and, when available, the reload due.
    void Activate() override;

    // The due reload through CReloadDispatcher::ReloadFile, once; whether one
    // was due. Its result is not looked at: the reloaded objects log their errors.
    bool RunPendingReload();
    bool IsReloadPending() const { return m_ReloadPending; }

    void Select() override;
    void Update() override { Refresh(); }
    void DestroyWindow() override;
    bool IsDone() const { return m_Pressed; }
    const std::string& GetFileName() const { return m_FileName; }
    CButton* GetButton() const { return m_Button; }

private:
    std::string m_FileName;
    CButtonObserverGlue<CRightClickReloadItem> m_Glue;
    CButton* m_Button = nullptr;
    bool m_Pressed = false;
    bool m_ReloadPending = false;
};

// Offers one thing to build in a province. It can be taken while the player's
// country controls the province, has at least 1.000 manpower unless the entry
// takes none, and no land battle is fought there. Taking it only marks the
// row done: the menus give no such row yet. Neither the entry nor the
// province is owned; both must outlive the row (null answers unavailable).
class CRightClickBuildUnitsItem : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
    CRightClickBuildUnitsItem(CGui* gui, C3dObjectGroup* parent, const SBuildUnitsEntry* entry, CProvince* province);
    ~CRightClickBuildUnitsItem() override;
    CRightClickBuildUnitsItem(const CRightClickBuildUnitsItem&) = delete;
    CRightClickBuildUnitsItem& operator=(const CRightClickBuildUnitsItem&) = delete;

    bool IsAvailable() const override;
    void Refresh() override;
    void Activate() override { m_Pressed = true; }

    void Select() override;
    void Update() override { Refresh(); }
    void DestroyWindow() override;
    bool IsDone() const { return m_Pressed; }
    CButton* GetButton() const { return m_Button; }

private:
    const SBuildUnitsEntry* m_Entry;
    CProvince* m_Province;
    CButtonObserverGlue<CRightClickBuildUnitsItem> m_Glue;
    CButton* m_Button = nullptr;
    bool m_Pressed = false;
};
