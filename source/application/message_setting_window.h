#pragma once
// CMessageSettingWindow: the small window of one message type's four
// settings: whether its messages are logged, pop up, are written on the map
// and pause the game, each a check box. OK stores them in the type and writes
// the player's custom message type file; Cancel leaves both alone. A popup's
// right click, the message log and the in-game shell's message settings menu
// open it; it lives among the shell's updateables and goes with them.

#include "application/updateable.h"
#include "gui/observers.h"

#include <string>
#include <string_view>

class CGui;
class CMessageType;
class COrvDialogGui;
class COrvIdler;

// The type's "_SETUP" text, as the settings window's title and the rows of
// the message settings menu show it.
std::string MakeMessageSetupText(const CMessageType& type);

class CMessageSettingWindow : public CUpdateable
{
public:
    static constexpr const char* OK_BUTTON = "ok_button";
    static constexpr const char* CANCEL_BUTTON = "cancel_button";
    static constexpr const char* TITLE = "title_text";
    static constexpr const char* LOG_BOX = "log_button";
    static constexpr const char* POPUP_BOX = "popup_button";
    static constexpr const char* ON_MAP_BOX = "onmap_button";
    static constexpr const char* PAUSE_BOX = "pause_button";

    // Builds and shows the window of the dialog type, its boxes ticked as the
    // type's settings are, in front of the others. A name without a dialog
    // type is logged; the object then closes at its first update.
    CMessageSettingWindow(COrvIdler* shell, CGui& gui, std::string_view windowType, CMessageType& type);
    // Takes the window off the screen.
    ~CMessageSettingWindow() override;
    CMessageSettingWindow(const CMessageSettingWindow&) = delete;
    CMessageSettingWindow& operator=(const CMessageSettingWindow&) = delete;

    // True until OK or Cancel closed it.
    bool Update() override;
    bool OwnsElement(const CGuiObject* element) const override;

    void OnOk();
    void OnCancel();

    COrvDialogGui* GetWindow() const { return m_Window; }
    CMessageType& GetType() const { return *m_Type; }
    bool IsClosed() const { return m_Closed; }

private:
    void Tick(const char* box, bool ticked) const;
    bool IsTicked(const char* box, bool otherwise) const;
    void Hook(const char* button, CButtonObserver& observer) const;
    void Unhook(const char* button, CButtonObserver& observer) const;

    COrvIdler* m_Shell;
    CMessageType* m_Type;
    COrvDialogGui* m_Window = nullptr;
    bool m_Closed = false;
    CButtonObserverGlue<CMessageSettingWindow> m_OkGlue;
    CButtonObserverGlue<CMessageSettingWindow> m_CancelGlue;
};
