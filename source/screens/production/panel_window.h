#pragma once
// CPanelWindow: the window of a production panel, made hidden from its
// window type under the shell's root window, its owner registered for
// reloads of the interface file that defines the type; destroyed and
// unregistered with the panel. The owner binds its elements after each
// build and releases them before the window goes.

#include "gui/reloadable.h"

#include <string>

class CButtonObserver;
class CGuiObject;
class CInGameIdler;
class CWindow;

class CPanelWindow
{
public:
    CPanelWindow(CInGameIdler& shell, std::string windowType, CReloadableInterface& owner);
    ~CPanelWindow();
    CPanelWindow(const CPanelWindow&) = delete;
    CPanelWindow& operator=(const CPanelWindow&) = delete;

    // The old window destroyed and a new one made, hidden.
    void Rebuild();
    // Shown in front of the other windows.
    void Show();
    void Hide();
    bool IsVisible() const;
    CWindow* Get() const { return m_Window; }

private:
    void Build();

    CInGameIdler& m_Shell;
    std::string m_WindowType;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
};

// Any element of the window by name: buttons, texts, icons, check boxes,
// lists and sub-windows; null when absent.
CGuiObject* FindWindowElement(const CWindow* window, const char* name);
// Shows or hides the element; a hidden window shows none of its elements
// (it shows them with itself).
void ShowPanelElement(const CWindow* window, const char* name, bool shown);
void EnablePanelButton(const CWindow* window, const char* name, bool enabled);
// The sprite frame, from 1, of the icon or button.
void SetPanelFrame(const CWindow* window, const char* name, int frame);
// The observer added to, or taken from, the window's button of that name;
// nothing without one.
void BindButton(const CWindow* window, const std::string& name, CButtonObserver* observer, bool attach);
