#pragma once
// A window of the game screen made of one list and a close button, built
// hidden from a window type of the generated interface and built again when
// its interface file is reloaded. Screens of that shape derive from it and
// fill the list; the base keeps the window's life.

#include "gui/observers.h"
#include "gui/reloadable.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CGui;
class CInGameIdler;
class CListBox;
class CStandardlistboxItem;
class CWindow;

class CShellListWindow : public CReloadableInterface
{
public:
    ~CShellListWindow() override;
    CShellListWindow(const CShellListWindow&) = delete;
    CShellListWindow& operator=(const CShellListWindow&) = delete;

    // Builds the window anew, open when the old one was, with an empty list;
    // the derived screen's next update fills it.
    bool Reload() final;

    void Show();
    void Hide();
    bool IsVisible() const;

    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const { return m_List; }

protected:
    // The list is the window's list box of that name; the tooltip scope is
    // the window's for the element tooltips.
    CShellListWindow(CInGameIdler& shell, std::string windowType, const char* listName,
                     const char* tooltipScope);

    // The derived constructor's last step: registers for the reload of the
    // type's interface file and builds the window hidden.
    void Build();
    // What the derived screen remembers of the old window, forgotten before
    // the new one is built.
    virtual void ForgetShown() {}
    // The new window's own elements, set before it is shown or hidden.
    virtual void OnBuilt() {}

    template <class TRow>
    std::vector<TRow*> RowsOf() const
    {
        std::vector<TRow*> rows;
        for (CStandardlistboxItem* option : ListOptions())
            if (auto* row = dynamic_cast<TRow*>(option))
                rows.push_back(row);
        return rows;
    }

    // Rows are added or removed at the end only; the others keep their
    // windows.
    template <class TRow>
    void ResizeRows(int count)
    {
        while (RowCount() < count)
            AddRow(new TRow(ShellGui(), ShellRoot()));
        TrimRows(count);
    }

    CInGameIdler& m_Shell;

private:
    std::vector<CStandardlistboxItem*> ListOptions() const;
    int RowCount() const;
    void AddRow(CStandardlistboxItem* row);
    void TrimRows(int count);
    CGui* ShellGui() const;
    C3dObjectGroup* ShellRoot() const;
    void DestroyWindow();

    std::string m_WindowType;
    const char* m_ListName;
    const char* m_TooltipScope;
    CWindow* m_Window = nullptr;
    CListBox* m_List = nullptr;
    CButtonObserverGlue<CShellListWindow> m_CloseGlue;
    CReloadDispatcher m_Reload;
};
