#pragma once
// CMessageSettingsItem: a row of the in-game menu's message settings: one
// message type's name and its four check boxes (logged, pops up, written on
// the map, pauses the game). A box stands unchecked while its setting is on;
// any box's change writes all four settings of the type from the boxes.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>

class CCheckBox;
class CGuiObject;
class CMessageType;
class CWindow;

class CMessageSettingsItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "message_entry";
    static constexpr const char* ELEMENT_NAME = "message_setting_item";
    static constexpr const char* TEXT = "text";
    static constexpr const char* LOG_BOX = "messageicon_log";
    static constexpr const char* POPUP_BOX = "messageicon_dialog";
    static constexpr const char* MAP_BOX = "messageicon_map";
    static constexpr const char* PAUSE_BOX = "messageicon_pause";

    // The boxes set quietly from the type's settings.
    CMessageSettingsItem(CGui* gui, C3dObjectGroup* parent, CMessageType& type);
    ~CMessageSettingsItem() override;
    CMessageSettingsItem(const CMessageSettingsItem&) = delete;
    CMessageSettingsItem& operator=(const CMessageSettingsItem&) = delete;
    void DestroyWindow() override;

    void OnCheckBoxChanged();
    bool OwnsCheckBox(const CGuiObject* element) const;
    // The box's key with TRUTH saying whether its setting is on.
    std::string GetCheckBoxTooltip(const CGuiObject* element) const;
    CMessageType& GetType() const { return m_Type; }

private:
    void OnBoxChanged(CCheckBox*) { OnCheckBoxChanged(); }
    CCheckBox* FindBox(const char* name) const;
    void Detach();

    CMessageType& m_Type;
    CCheckBoxObserverGlue<CMessageSettingsItem> m_Glue;
    bool m_Attached = false;
};

// The tooltip of the box under the mouse among the rows of the panel's list
// "settings"; empty when no row owns it.
std::string FindMessageSettingsTooltip(const CWindow* settings, const CGuiObject* element);
