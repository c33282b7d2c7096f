#pragma once
// The outliner: the window beside the map that lists, in the sections the
// player chooses with its nine toggles, the battles, forces, raids and
// allied objectives of the player's country. The top bar owns it, opens and
// closes it and refreshes it every frame while it is open. A refresh brings
// the rows up to date in place and makes them anew only when the objects of
// a section changed. The chosen sections, and whether the outliner is open,
// are kept in the user settings.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "screens/top_bar_panels.h"

#include <array>
#include <memory>
#include <vector>

class CCheckBox;
class CInGameIdler;
class CListBox;
class COutLiner;
class COutLinerMember;
class CTitleMember;
class CWindow;
struct COutLinerCollection;
template <class T>
class CList;

// One section of the list: whether its rows are in the list as last laid
// out, whether the player wants it, and its rows, owned, in display order.
struct COutLinerSection
{
    int m_Number = 0;
    bool m_Shown = false;
    bool m_Wanted = false;
    std::vector<std::unique_ptr<COutLinerMember>> m_Rows;
};

// A row of the configuration list: a section's toggle and name.
class CConfigMember : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_configuration_entry";

    CConfigMember(COutLiner& outliner, int number, bool checked);
    ~CConfigMember() override;
    CConfigMember(const CConfigMember&) = delete;
    CConfigMember& operator=(const CConfigMember&) = delete;

    int GetNumber() const { return m_Number; }
    CCheckBox* GetCheckBox() const;

private:
    void OnCheck();
    void OnUncheck();

    CCheckBoxObserverGlue<CConfigMember> m_Glue;
    int m_Number;
    COutLiner& m_Outliner;
};

class COutLiner : public ITopBarOutliner
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner";
    static constexpr const char* CONFIGURATION_TYPE = "outliner_configuration";
    static constexpr const char* BOTTOM_TYPE = "outliner_bottom";
    static constexpr const char* LIST = "outliner_list";
    static constexpr const char* CONFIGURATION_LIST = "outliner_configuration_list";
    static constexpr int SECTION_COUNT = 12;
    static constexpr int TOGGLE_COUNT = 10;
    // Room the screen keeps above and below the list, and the step of its height.
    static constexpr int RESERVED_HEIGHT = 358;
    static constexpr int HEIGHT_STEP = 16;
    static constexpr int HEIGHT_MARGIN = 48;

    // Built hidden; opened at once when the settings say it was left open.
    explicit COutLiner(CInGameIdler& shell);
    ~COutLiner() override;
    COutLiner(const COutLiner&) = delete;
    COutLiner& operator=(const COutLiner&) = delete;

    bool IsOpen() const override;
    // Shows the window with the titles and the battles, and marks it open
    // in the settings.
    void Open() override;
    // Hides the window, deletes the rows and marks it closed in the settings.
    void Close() override;
    void Refresh() override;
    // A view toggle's section name, else the tooltip of the row that owns
    // the element; none otherwise.
    STooltip GetTooltip(const CGuiObject* element) const override;
    // The next refresh makes every row anew.
    void RequestRebuild() override { m_RebuildRequested = true; }

    // The wanted flag, kept in step with the settings' list: a wanted number
    // is added once, an unwanted one loses its entry.
    void SetSectionWanted(int number, bool wanted);
    // Hides the configuration window and saves the user settings.
    void OnConfigurationClose();

    // trunc((height - 358) / 16) * 16 - 48, at least 0.
    static int ComputeMaxListHeight(int screenHeight);

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetConfigurationWindow() const { return m_Configuration; }
    CWindow* GetBottom() const { return m_Bottom; }
    CListBox* GetList() const;
    CCheckBox* GetToggle(int number) const;
    const COutLinerSection& GetSection(int number) const { return m_Sections[static_cast<std::size_t>(number)]; }
    int GetMaxListHeight() const { return m_MaxListHeight; }
    bool IsRebuildRequested() const { return m_RebuildRequested; }
    // How often a refresh made the rows anew.
    int GetRebuildCount() const { return m_Rebuilds; }
    CInGameIdler& GetShell() const { return m_Shell; }

private:
    static CList<int>& Settings();
    void LookUpToggles();
    void CheckTogglesFromSettings();
    void PollToggles();
    void DeleteRows();
    void DeleteTitles();
    CTitleMember* FindTitle(int number) const;
    void Layout();
    bool NeedsRebuild(const COutLinerCollection& collection);
    int Rebuild(const COutLinerCollection& collection);
    void MakeRows(int number, const COutLinerCollection& collection);
    int InsertSection(int number, const std::vector<COutLinerMember*>& rows);
    // The list's height and the bottom piece's place; laid out again only
    // when the height changed or the rows did.
    void Size(int total, bool rowsChanged);
    void UnlinkRows();

    CInGameIdler& m_Shell;
    CWindow* m_Window = nullptr;
    int m_MaxListHeight = 0;
    std::vector<COutLinerSection> m_Sections;
    CWindow* m_Configuration = nullptr;
    CButtonObserverGlue<COutLiner> m_CloseGlue;
    CWindow* m_Bottom = nullptr;
    std::array<CCheckBox*, TOGGLE_COUNT> m_Toggles = {};
    bool m_RebuildRequested = false;
    int m_Rebuilds = 0;
    int m_ShownHeight = -1;
};
