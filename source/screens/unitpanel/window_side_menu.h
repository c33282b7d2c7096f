#pragma once
// The side bars' common part: one window made from a window type under the
// shell's root, made again when its .gui file is reloaded (keeping whether
// it was shown), and an optional mouse hook run every frame while the bar
// is open. The bars of battles and provinces are plain users of it.

#include "gui/reloadable.h"
#include "screens/side_menu.h"

#include <memory>
#include <string>

class CInGameIdler;
class CWindow;

// A per-frame hook of a bar on the mouse; the deployment bar's watches drags.
class CSideMenuMouseObserver
{
public:
    virtual ~CSideMenuMouseObserver() = default;
    virtual void Update() {}
};

class CWindowSideMenu : public CSideMenu, public CReloadableInterface
{
public:
    CWindowSideMenu(CInGameIdler& shell, std::string windowType, std::unique_ptr<CSideMenuMouseObserver> observer);
    ~CWindowSideMenu() override;
    CWindowSideMenu(const CWindowSideMenu&) = delete;
    CWindowSideMenu& operator=(const CWindowSideMenu&) = delete;

    // Shown at the top of the drawing order.
    void Show() override;
    void Hide() override;
    bool IsOpen() const override;
    void Refresh() override {}
    void Update() override;
    int GetWidth() const override;
    // The window made anew from its type; shown again only when it was.
    bool Reload() override;

    CWindow* GetWindow() const { return m_Window; }
    CInGameIdler& GetShell() const { return m_Shell; }
    CSideMenuMouseObserver* GetMouseObserver() const { return m_Observer.get(); }

protected:
    // The new window stands; the bars bind their buttons again.
    virtual void OnWindowMade() {}

private:
    void MakeWindow();
    void DestroyWindow();

    CInGameIdler& m_Shell;
    std::string m_WindowType;
    CWindow* m_Window = nullptr;
    std::unique_ptr<CSideMenuMouseObserver> m_Observer;
    CReloadDispatcher m_Reload;
};

// The battles and the provinces: the bar's window and nothing more.
class CSideMenuCombat final : public CWindowSideMenu
{
public:
    explicit CSideMenuCombat(CInGameIdler& shell);
};

class CSideMenuProvinces final : public CWindowSideMenu
{
public:
    explicit CSideMenuProvinces(CInGameIdler& shell);
};
