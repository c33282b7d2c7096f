#pragma once
// The battle plan window: three tabs (the plans in play, the historical plan
// files of the player's country, the files the player saved for it), a row
// per plan, the actions new, remove, rename, save, import and delete, and
// the drawing tools that edit the selected plan on the map.
//
// The plans in play are the game state's plan store, which changes only
// when the share and delete commands execute. The window edits working
// copies of the player's own plans, slot for slot, and sends each changed
// copy to the store every 2 seconds; the allies' shared plans it shows
// straight from the store. It owns the header-only plans that stand for
// plan files.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBattlePlan;
class CBattlePlanDrawing;
class CBattlePlanToolSettings;
class CButton;
class CEditBox;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CKeyboard;
class CListBox;
class CMapCamera;
class CMouse;
class CWindow;
struct SInputEvent;
struct SVector2;

class CBattlePlanManager : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "battleplans_window";
    static constexpr const char* OPTION_ENTRY_TYPE = "battleplan_tool_option_entry";
    static constexpr const char* NEW_TEXT = "New Text";
    static constexpr double SEND_INTERVAL = 2.0;
    static constexpr float ROTATION_STEP = 0.15f;
    static constexpr float SIZE_STEP = 0.75f;
    static constexpr float MIN_TEXT_SIZE = 0.25f;
    static constexpr float MAX_TEXT_SIZE = 20.0f;
    static constexpr float PICK_DISTANCE = 5.0f;
    static constexpr float PICK_FACTOR = 1.25f;
    static constexpr std::size_t MAX_FILE_NAME = 100;

    enum ETab : int
    {
        TAB_CURRENT = 0,
        TAB_HISTORICAL = 1,
        TAB_SAVED = 2,
    };

    // Built hidden; the window type missing leaves it without a window.
    explicit CBattlePlanManager(CInGameIdler& shell);
    ~CBattlePlanManager() override;
    CBattlePlanManager(const CBattlePlanManager&) = delete;
    CBattlePlanManager& operator=(const CBattlePlanManager&) = delete;

    // Builds the window anew (open when it was) with the tool settings read again.
    bool Reload() override;
    void Show();
    void Hide();
    bool IsVisible() const;

    STooltip GetTooltip(const CGuiObject* element) const;
    bool IsOwnElement(const CGuiObject* element) const;

    // The frame's upkeep before the game's step: the working copies follow
    // the store, and the map layer is told which plans to draw.
    void Update();
    // The window's upkeep (the player's country, the rows, the tab frames),
    // then the tools on the map: marks the events they take as handled.
    void HandleMapInput(const CMapCamera* camera, CMouse* mouse, const CKeyboard* keyboard,
                        std::vector<SInputEvent>& events);
    // Every SEND_INTERVAL seconds, a share command for each changed own plan.
    void SendChangedPlans(double now);
    // The player's own plans, then the allies' shared ones.
    void RebuildCurrentPlans();

    // The tabs, the action panels and the name prompt.
    void OnTabCurrent();
    void OnTabHistorical();
    void OnTabSaved();
    void OnNewPlan();
    void OnRenamePlan();
    void OnSavePlan();
    void OnSaveConfirm();
    void OnSaveCancel();
    void OnRemovePlan();
    void OnDeletePlan();
    void OnLoadPlan();
    // The tools.
    void OnToolSelected(CButton* button);
    void OnToolOptionSelected(CButton* button);
    void OnApplyText();

    // What the rows and the confirmations ask. A row's plan is looked at
    // only while the lists it was made from still stand.
    bool AreRowsCurrent() const { return m_RowRevision == (m_RowsOfFiles ? m_FileRevision : m_PlayRevision); }
    bool IsEditable(const CBattlePlan* plan) const;
    bool IsPlanShown(const CBattlePlan& plan) const;
    void SetPlanShown(const CBattlePlan& plan, bool shown);
    void OnRowSelected(CBattlePlan* plan);
    void FillSaveNameFromPlan(const CBattlePlan& plan);
    // The plan being saved, when it is still there, is written to the path.
    void SavePlanToFile(const std::string& path);
    // The delete command for the own plan of the slot, when it is still the
    // one the question was asked for.
    void PostDeletePlan(int slot, std::uint32_t serial);
    // Deletes the saved plan file, when it is still listed.
    void DeleteSavedPlan(const std::string& path);

    // The typed save name as the file's name: ".pln" appended unless the
    // name ends in it after a first character; empty when the name cannot be
    // one plain file name of the saved folder.
    static std::string MakePlanFileName(const std::string& typed);
    // A title or text the window takes: no quote, no control byte, at most
    // the length.
    static bool IsAcceptedText(const std::string& text, std::size_t maxLength);

    // What the window shows, for the shell and the tests.
    CWindow* GetWindow() const { return m_Window; }
    int GetCurrentTab() const { return m_CurrentTab; }
    bool IsSaveMode() const { return m_SaveMode; }
    bool IsRenameMode() const { return m_RenameMode; }
    CBattlePlan* GetSelectedPlan() const { return m_SelectedPlan; }
    const std::vector<CBattlePlan*>& GetCurrentPlans() const { return m_CurrentPlans; }
    const std::vector<std::unique_ptr<CBattlePlan>>& GetHistoricalPlans() const { return m_HistoricalPlans; }
    const std::vector<std::unique_ptr<CBattlePlan>>& GetSavedPlans() const { return m_SavedPlans; }
    // The working copies by slot; a slot may be empty.
    std::vector<const CBattlePlan*> GetOwnPlans() const;
    int GetOwnSlot(const CBattlePlan* plan) const;
    std::uint32_t GetOwnSerial(int slot) const;
    const CCountryTag& GetLocalCountry() const { return m_LocalCountry; }
    CBattlePlanToolSettings* GetToolSettings() const { return m_Settings.get(); }
    CListBox* GetPlanList() const { return m_PlanList; }
    CEditBox* GetNameBox() const { return m_NameBox; }
    CEditBox* GetTextBox() const { return m_TextBox; }
    CWindow* GetToolsPanel() const { return m_ToolsPanel; }
    CWindow* GetOptionsPanel() const { return m_OptionsPanel; }
    CWindow* GetTextPrompt() const { return m_TextPrompt; }
    const std::vector<CButton*>& GetToolButtons() const { return m_ToolButtons; }
    const std::vector<CButton*>& GetOptionEntries() const { return m_OptionEntries; }
    std::string GetSavedPlansFolder() const;
    std::string GetHistoricalPlansFolder() const;

private:
    struct SOwnPlan
    {
        std::unique_ptr<CBattlePlan> m_Plan;
        // The store held the slot once: the slot emptied there is a plan deleted.
        bool m_InStore = false;
        // A delete command was posted: the copy goes once the store's slot is empty.
        bool m_Removing = false;
        std::uint32_t m_Serial = 0;
    };

    void DestroyWindow();
    bool BuildWindow();
    void BindElements();
    void BindButton(CWindow* parent, const char* name, CButtonObserverGlue<CBattlePlanManager>& glue);
    void BuildToolPanels();
    void UnbindElements();
    void LoadToolSettings();
    void LoadHistoricalPlans();
    void LoadSavedPlans();
    void LoadHeaders(const std::string& folder, std::vector<std::unique_ptr<CBattlePlan>>& list, bool keepInvalid);
    void ChangeLocalCountry();
    bool FollowStore();
    void AdoptStorePlans();
    void DropRemovedPlans();
    std::unique_ptr<CBattlePlan> MakeWorkingCopy(const CBattlePlan& source) const;
    void AttachDrawing(CBattlePlan& plan) const;
    void ShowTab(int tab, bool endSaveMode);
    void FillPlanList(const std::vector<CBattlePlan*>& plans, bool files = false);
    void FillPlanList(const std::vector<std::unique_ptr<CBattlePlan>>& plans);
    void RefillShownList();
    void SyncSelection();
    void SelectPlan(CBattlePlan* plan);
    void UpdateActionPanels();
    void UpdateToolPanel();
    void ShowTabFrames();
    void OpenNamePrompt(const std::string& text);
    void ShowInfo(const char* titleKey, const char* descriptionKey);
    void ConfirmSaveName();
    void ConfirmRename();
    CBattlePlan* FindOwnPlan(int slot, std::uint32_t serial) const;
    int ShownSlot(const CBattlePlan& plan) const;
    bool IsOwnPlanSlot(int slot) const;

    // The editor (battle_plan_editor.cpp).
    CBattlePlanDrawing* EditedDrawing() const;
    void TakeToolEvents(int tool, bool shift, bool control, std::vector<SInputEvent>& events, bool& click) const;
    int TurnWheel(const CMouse* mouse);
    void ResizeTexts(int tool, bool control, int& direction, const CMouse* mouse);
    void RunTool(int tool, const SVector2& point, const SVector2& origin, bool held, bool click, bool shift,
                 int direction);
    void RunSelectTool(CBattlePlanDrawing& drawing, const SVector2& point, const SVector2& origin, bool held,
                       int direction);
    void RunTextTool(CBattlePlanDrawing& drawing, const SVector2& point, const SVector2& origin, bool held,
                     bool click);
    void EraseSelection();
    void ChooseTextTool();
    void MarkEdited();
    int ChosenOption(int tool) const;
    std::string ChosenType(int tool) const;
    int ChosenColor() const;

    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
    CWindow* m_CurrentActions = nullptr;
    CWindow* m_HistoricalActions = nullptr;
    CWindow* m_SavedActions = nullptr;
    CWindow* m_ToolsPanel = nullptr;
    CWindow* m_OptionsPanel = nullptr;
    CWindow* m_TextPrompt = nullptr;
    std::vector<CButton*> m_ToolButtons;
    std::vector<CButton*> m_OptionEntries;
    CIcon* m_ToolMarker = nullptr;
    CIcon* m_OptionMarker = nullptr;
    CButton* m_ConfirmButton = nullptr;
    CButton* m_CancelButton = nullptr;
    CButton* m_TabButtons[3] = {nullptr, nullptr, nullptr};
    CEditBox* m_NameBox = nullptr;
    CEditBox* m_TextBox = nullptr;
    CListBox* m_PlanList = nullptr;
    // Every button a glue was hung on, with it, so that they come off again.
    std::vector<std::pair<CButton*, CButtonObserver*>> m_Bound;
    CButtonObserverGlue<CBattlePlanManager> m_TabCurrentGlue;
    CButtonObserverGlue<CBattlePlanManager> m_TabHistoricalGlue;
    CButtonObserverGlue<CBattlePlanManager> m_TabSavedGlue;
    CButtonObserverGlue<CBattlePlanManager> m_CloseGlue;
    CButtonObserverGlue<CBattlePlanManager> m_ConfirmGlue;
    CButtonObserverGlue<CBattlePlanManager> m_CancelGlue;
    CButtonObserverGlue<CBattlePlanManager> m_NewGlue;
    CButtonObserverGlue<CBattlePlanManager> m_RemoveGlue;
    CButtonObserverGlue<CBattlePlanManager> m_SaveGlue;
    CButtonObserverGlue<CBattlePlanManager> m_RenameGlue;
    CButtonObserverGlue<CBattlePlanManager> m_LoadHistoricalGlue;
    CButtonObserverGlue<CBattlePlanManager> m_LoadSavedGlue;
    CButtonObserverGlue<CBattlePlanManager> m_DeleteGlue;
    CButtonObserverGlue<CBattlePlanManager> m_ApplyGlue;
    CButtonObserverGlue<CBattlePlanManager> m_ToolGlue;
    CButtonObserverGlue<CBattlePlanManager> m_OptionGlue;

    int m_CurrentTab = TAB_CURRENT;
    std::vector<SOwnPlan> m_OwnPlans;
    std::uint32_t m_NextSerial = 1;
    std::vector<CBattlePlan*> m_CurrentPlans;
    std::vector<std::unique_ptr<CBattlePlan>> m_HistoricalPlans;
    std::vector<std::unique_ptr<CBattlePlan>> m_SavedPlans;
    CBattlePlan* m_SelectedPlan = nullptr;
    // The own plan being saved, by its slot and serial.
    int m_SavingSlot = -1;
    std::uint32_t m_SavingSerial = 0;
    std::unique_ptr<CBattlePlanToolSettings> m_Settings;
    bool m_SaveMode = false;
    bool m_RenameMode = false;
    CCountryTag m_LocalCountry;
    bool m_TextPlaced = false;
    int m_LastWheel = 0;
    double m_LastSendTime = -SEND_INTERVAL;
    // The store's revision the working copies follow.
    std::uint32_t m_StoreRevision = 0;
    bool m_StoreFollowed = false;
    // Count the times plans in play, or plan files, were destroyed; the rows
    // were made from one kind at one count.
    std::uint32_t m_PlayRevision = 0;
    std::uint32_t m_FileRevision = 0;
    std::uint32_t m_RowRevision = 0;
    bool m_RowsOfFiles = false;
};
