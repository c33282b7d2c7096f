#pragma once
// CSidePanel: a panel that opens beside the production screen, built from
// its window type under the shell's root window and built again when the
// interface file that declares the type is reloaded (hidden, with its
// elements bound again). A derived panel binds its elements, builds its
// window at the end of its own construction and lets go of it in its
// destructor.

#include "gui/reloadable.h"

#include <string>

class CInGameIdler;
class CWindow;

class CSidePanel : public CReloadableInterface
{
public:
    CSidePanel(CInGameIdler& shell, std::string windowType);
    CSidePanel(const CSidePanel&) = delete;
    CSidePanel& operator=(const CSidePanel&) = delete;

    bool Reload() override;
    virtual void Hide();
    bool IsVisible() const;
    CWindow* GetWindow() const { return m_Window; }

protected:
    // The hook runs first; the window comes hidden, its elements bound.
    void CreateWindow();
    void DestroyWindow();
    // False without a window.
    bool ShowInFront() const;
    virtual void BeforeCreate() {}
    virtual void BindElements(bool attach) = 0;
    CInGameIdler& GetShell() const { return m_Shell; }

private:
    CInGameIdler& m_Shell;
    std::string m_WindowType;
    CWindow* m_Window = nullptr;
    CReloadDispatcher m_Reload;
};
