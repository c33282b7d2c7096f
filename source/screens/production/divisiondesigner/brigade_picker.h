#pragma once
// CBrigadePicker: the division designer's list of the land brigade types
// that the player's country may still build, with their figures at the
// country's technology levels, sorted by the column last pressed; each
// column remembers its own direction. A row's "select" adds a brigade of
// its type to the designer. CPossibleBrigadeEntry is that row.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "screens/production/build_type_entry.h"
#include "screens/production/panel_window.h"

#include <memory>
#include <string>
#include <vector>

class CBuildSortInterface;
class CButton;
class CDivisionDesigner;
class CInGameIdler;
class CListBox;
class CWindow;

class CBrigadePicker final : public CReloadableInterface
{
public:
    static constexpr const char* LIST = "queue";

    // Hidden at first.
    CBrigadePicker(CInGameIdler& shell, const std::string& windowType, CDivisionDesigner& designer);
    ~CBrigadePicker() override;
    CBrigadePicker(const CBrigadePicker&) = delete;
    CBrigadePicker& operator=(const CBrigadePicker&) = delete;

    // The window made anew with its column buttons bound; order and
    // directions stay.
    bool Reload() override;
    void Show();
    void Hide();
    bool IsVisible() const;
    void OnSort(CButton* button);
    void RebuildQueue();

    CDivisionDesigner& GetDesigner() const { return m_Designer; }
    CWindow* GetWindow() const { return m_Window.Get(); }
    CListBox* FindList() const;
    const CBuildSortInterface& GetComparator() const { return *m_Comparator; }

private:
    void Bind(bool attach);

    CInGameIdler& m_Shell;
    CDivisionDesigner& m_Designer;
    CPanelWindow m_Window;
    CButtonObserverGlue<CBrigadePicker> m_SortGlue;
    std::vector<bool> m_Directions;
    std::unique_ptr<CBuildSortInterface> m_Comparator;
};

class CPossibleBrigadeEntry final : public CBuildTypeEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "brigade_entry_2";
    CPossibleBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CBrigadePicker& picker);

    void OnSelect() override;

private:
    CBrigadePicker& m_Picker;
};
