/*
 * Gives unit panel tests a player country, a recording shell and a panel host, all built afresh in
 * SetUp on a newly started game. Rows call the shell and the host through their overridden virtual
 * methods, which mostly count or note the call so that a test can check it afterwards. Orders that
 * rows post wait in the session's endpoint, where Posted and PostedOf read copies of them, while
 * Run executes a command directly. The panel refers to the shell, so it is built after it and
 * taken down before it.
 */
#pragma once
// The unit panel's rows on the tiny generated world: a shell that records
// what the rows ask of it (brigade views, the country screens' refresh, the
// staged setup's stage and lock, the Control key), a host that fills the
// generated "single_unitpanel" window's lists, units made for the player in
// its acting capital, and the commands the rows post.

#include "application/in_game_idler.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "net/command.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/unit_view_base_entry.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "worldgen/unit_panel_writer.h"

#include "../screen_world_fixture.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

// Replaces the shell's outward actions with counters and notes, and its questions with flags a
// test can set. No override calls the base class, so none of these actions opens a real window or
// moves the map.
class CUnitPanelTestShell : public CInGameIdler
{
public:
    // Only the GUI is real here. The session is handed over later by SetSession, so a shell used
    // without the fixture's SetUp has none.
    explicit CUnitPanelTestShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}

    void OpenBrigadeView(CSubUnit&) override { ++m_BrigadeViews; }
    void PickUpForOrderOfBattle(CReferenceObject* object) override { m_PickedUp = object; }
    void OpenAttachmentPanel(CUnit&) override { ++m_AttachmentPanels; }
    void RequestCountryViewRefresh() override { ++m_CountryRefreshes; }
    bool IsSetupInDeploymentStage() const override { return m_Deployment; }
    // Counts every question as well as answering it, so a test can tell that a row asked about the
    // lock and didn't just happen to act as if unlocked.
    bool IsUnitPanelLocked() const override
    {
        ++m_LockQueries;
        return m_Locked;
    }
    bool IsControlKeyDown() const override { return m_Control; }
    void OpenReorganiseWindow() override { ++m_ReorganiseWindows; }
    void CentreOnProvince(CProvince& province) override { m_Centred.push_back(province.GetProvinceID()); }

    int m_BrigadeViews = 0;
    // Only the last object handed over is kept, and it isn't owned, so compare it while the object
    // still lives.
    CReferenceObject* m_PickedUp = nullptr;
    int m_AttachmentPanels = 0;
    int m_CountryRefreshes = 0;
    bool m_Deployment = false;
    bool m_Locked = false;
    // Mutable because the query that raises it is const.
    mutable int m_LockQueries = 0;
    bool m_Control = false;
    int m_ReorganiseWindows = 0;
    // One province ID per call, in order, so a test sees both how often and where the map was
    // centred.
    std::vector<int> m_Centred;
};

// The panel the rows stand in: the generated window, its list, and the
// upgrade selection filled with one entry per open target and a cancel
// entry; closing hides the selection.
class CTestUnitPanel : public CUnitPanelHost
{
public:
    // Each lookup may come back null and the members then stay null, which the other methods check
    // for. SetUp insists on the window alone.
    explicit CTestUnitPanel(CInGameIdler& shell) : m_Shell(shell)
    {
        m_Window = shell.GetGui()->CreateWindowIn("single_unitpanel", shell.GetRootWindow());
        if (m_Window == nullptr)
            return;
        m_List = m_Window->FindListBox("list");
        m_Selection = m_Window->FindWindow("select_upgrade_window");
        if (m_Selection != nullptr)
        {
            // Both lists are called "list", so this one is looked up inside the selection window
            // and not from the panel.
            m_SelectionList = m_Selection->FindListBox("list");
            m_Selection->Hide();
        }
    }
    // The rows go before the window that holds their lists. The selection's entries go first of
    // all, since each was made with a reference to a brigade row, which may stand in the other
    // list.
    ~CTestUnitPanel() override
    {
        if (m_SelectionList != nullptr)
            m_SelectionList->DeleteAllRows();
        if (m_List != nullptr)
            m_List->DeleteAllRows();
        if (m_Window != nullptr)
            m_Window->Destroy();
    }

    void RequestRebuild() override { ++m_Rebuilds; }
    void OpenUpgradeSelection(CSubUnitEntry& row) override
    {
        // Another row that has the selection open is told to close before the owner changes.
        // CloseUpgradeSelection clears m_Owner, so if that call comes back here, setting the new
        // owner first would lose it.
        if (m_Owner != nullptr && m_Owner != &row)
            m_Owner->CloseUpgradeSelection();
        m_Owner = &row;
        if (m_SelectionList == nullptr)
            return;
        // The entries of the last opening are still there, as closing only hides the window;
        // without this they would pile up.
        m_SelectionList->DeleteAllRows();
        if (const CSubUnit* subUnit = row.GetSubUnit())
            for (int target : CSubUnitEntry::GetOpenTargets(subUnit->GetType(),
                                                             subUnit->GetOwnerCountry()))
                m_SelectionList->AddRow(new CSelectUpgradeEntry(m_Shell, target, row), false);
        // Added even when the row has no sub-unit or no open target, so the shown list is never
        // empty.
        m_SelectionList->AddRow(new CSelectUpgradeEntry(m_Shell, CSelectUpgradeEntry::CANCEL, row), true);
        m_Selection->Show();
    }
    void CloseUpgradeSelection() override
    {
        // Forgets the owner and hides the window but leaves the entries, so FindEntry can still
        // find them until the next opening.
        m_Owner = nullptr;
        if (m_Selection != nullptr)
            m_Selection->Hide();
    }
    const CSubUnitEntry* GetUpgradeSelectionOwner() const override { return m_Owner; }
    CWindow* GetStanceChangeWindow() const override
    {
        return m_Window != nullptr ? m_Window->FindWindow("sup_stance_change_window") : nullptr;
    }

    // Finds the entry for a target type and returns null when there is none. Rows of another kind
    // are skipped.
    CSelectUpgradeEntry* FindEntry(int target) const
    {
        if (m_SelectionList == nullptr)
            return nullptr;
        for (CStandardlistboxItem* row : m_SelectionList->GetOptions())
            if (auto* entry = dynamic_cast<CSelectUpgradeEntry*>(row); entry != nullptr && entry->GetTarget() == target)
                return entry;
        return nullptr;
    }
    bool IsSelectionShown() const { return m_Selection != nullptr && m_Selection->IsVisible(); }

    CInGameIdler& m_Shell;
    CWindow* m_Window = nullptr;
    CListBox* m_List = nullptr;
    CWindow* m_Selection = nullptr;
    CListBox* m_SelectionList = nullptr;
    // The row that opened the selection, not owned; null while it is closed.
    CSubUnitEntry* m_Owner = nullptr;
    int m_Rebuilds = 0;
};

class UnitPanelRowsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH}; }

    // Loads the game's defines from Lua before the world is loaded. The base step is called by its
    // class name, LocalSessionWorldTest.
    void BeforeLoad() override
    {
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be checked
        // here before the state is used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The country that controls the most provinces among those that may
        // upgrade a brigade.
        int most = 0;
        for (CCountry* country : State().GetCountries())
        {
            // The acting capital is required because MakeUnit places units there by default, and
            // the upgradable type because the tests build their brigades from it.
            if (country == nullptr || !country->GetTag().IsValid() || country->GetActingCapitalLocation() == nullptr ||
                FindUpgradableType(*country) == nullptr)
                continue;
            int count = 0;
            // Adds one for each province whose controller is this country; empty places in the
            // province list add nothing.
            for (const CProvince* province : State().GetProvinces())
                count += province != nullptr && province->GetController() == country->GetTag();
            // On a tie the earlier country stays, and one that controls no province is never
            // chosen. With counts of 12, 15 and 15 the second is taken.
            if (count > most)
            {
                most = count;
                m_Player = country;
            }
        }
        ASSERT_NE(m_Player, nullptr) << "no country may upgrade a brigade";
        State().SetLocalTag(m_Player->GetTag());
        m_Shell = std::make_unique<CUnitPanelTestShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
        m_Panel = std::make_unique<CTestUnitPanel>(*m_Shell);
        ASSERT_NE(m_Panel->m_Window, nullptr);
    }
    void TearDown() override
    {
        // The panel goes first because it refers to the shell, then the selection is emptied while
        // the shell still exists, and the world goes last. SetUp may have stopped early, so the
        // shell can be null.
        m_Panel.reset();
        if (m_Shell != nullptr)
            m_Shell->RemoveAllFromSelection();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // A land type with an upgrade target the country may build.
    static const CSubUnitDefinition* FindUpgradableType(const CCountry& country)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsLand() && !CSubUnitEntry::GetOpenTargets(*type, &country).empty())
                return type;
        return nullptr;
    }
    // An unknown name is reported as a failure but doesn't stop the test; the first type in the
    // database stands in so that the reference stays valid.
    static const CSubUnitDefinition& Type(const char* name)
    {
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
        EXPECT_NE(type, nullptr) << name;
        return type != nullptr ? *type : *CSubUnitDataBase::GetInstance().GetTypes().front();
    }

    // A unit of the level for the player in the province (its acting
    // capital by default), one sub-unit per type at full strength.
    CUnit& MakeUnit(int level, const std::vector<const CSubUnitDefinition*>& types, CProvince* where = nullptr,
                    CCountry* country = nullptr)
    {
        CCountry& owner = country != nullptr ? *country : *m_Player;
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(owner.GetTag());
        // Ownership passes to the country here, so everything after this works on the returned
        // reference; the local pointer is empty.
        CUnit& added = owner.AddUnit(std::move(unit));
        for (const CSubUnitDefinition* type : types)
        {
            // The kind of sub-unit follows the type: land makes a regiment, naval a ship, and
            // whatever is left a wing.
            std::unique_ptr<CSubUnit> subUnit =
                CSubUnit::Create(type->IsLand() ? TOKEN_regiment : type->IsNaval() ? TOKEN_ship : TOKEN_wing);
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetDefinition(*type);
            subUnit->SetStrength(type->GetStatistic(STAT_MAX_STRENGTH));
            added.AddSubUnit(std::move(subUnit));
        }
        // Comes after the loop because the unit's figures depend on the sub-units and strengths
        // set there.
        added.RecalculateStats(true);
        added.SetLocation(where != nullptr ? where : owner.GetActingCapitalLocation());
        // The ID is newly taken for each unit, so the names differ and a text check can't match
        // the wrong unit.
        added.SetName("Unit " + std::to_string(added.GetId().GetId()));
        return added;
    }
    CUnit& UpgradableDivision(int brigades)
    {
        return MakeUnit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, FindUpgradableType(*m_Player)));
    }

    // Executes the command on the spot as the host, without posting it to the session. Returns
    // false, with nothing executed, when the command says it isn't valid.
    static bool Run(CCommand& command)
    {
        command.SetSender(CCommand::HOST_MACHINE_ID);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // Copies the waiting commands and leaves the queue as it was, so repeated calls also return
    // the earlier ones.
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    // Picks the posted commands of one type. The parameter from counts commands of every type:
    // with three already waiting, passing 3 gives only those posted since. The pointers lead to
    // the commands themselves, so they stay good when the list is moved into m_Kept.
    template <typename T>
    std::vector<const T*> PostedOf(std::size_t from = 0) const
    {
        CCommandList commands = Posted();
        std::vector<const T*> found;
        for (std::size_t i = from; i < commands.size(); ++i)
            if (const auto* command = dynamic_cast<const T*>(commands[i].get()))
                found.push_back(command);
        // The copies live as long as the test.
        m_Kept.push_back(std::move(commands));
        return found;
    }

    static std::string Rendered(const char* key) { return CLocalisedText(key).Format(GetCurrentTextFormat()); }
    // Fills in the named parameters before formatting, so an expected text goes through the same
    // localisation as the shown one.
    static std::string Rendered(const char* key, std::initializer_list<std::pair<const char*, std::string>> parameters)
    {
        CLocalisedText text(key);
        for (const auto& [name, value] : parameters)
            text.SetParameter(name, value);
        return text.Format(GetCurrentTextFormat());
    }
    static std::string TextOf(const CWindow* window, const char* name)
    {
        const CGuiTextBox* box = window != nullptr ? window->FindTextBox(name) : nullptr;
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    // The icon's frame from 1; 0 while it is hidden.
    static int FrameOf(const CWindow* window, const char* name)
    {
        // Icons are tried first, then buttons of the same name. The result is -1 when neither
        // exists, 0 when hidden, otherwise the state plus one, so state 0 reads as frame 1.
        const CButton* icon = window != nullptr ? window->FindIcon(name) : nullptr;
        if (icon == nullptr && window != nullptr)
            icon = dynamic_cast<const CButton*>(window->FindButton(name));
        if (icon == nullptr)
            return -1;
        return icon->IsVisible() ? icon->GetState() + 1 : 0;
    }

    // The player's own units leave for the test, so that the lists hold
    // only the units the test makes; they come back at its end.
    void ParkPlayerUnits()
    {
        // The units are gathered first because ReleaseUnit takes them out of the very list being
        // walked.
        std::vector<const CUnit*> owned;
        for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
            owned.push_back(unit.get());
        for (const CUnit* unit : owned)
            m_Parked.push_back(m_Player->ReleaseUnit(*unit));
    }
    void RestoreParkedUnits()
    {
        if (m_Player != nullptr)
            for (std::unique_ptr<CUnit>& unit : m_Parked)
                m_Player->AddUnit(std::move(unit));
        // After the move only empty pointers are left, and clearing them lets the units be parked
        // again.
        m_Parked.clear();
    }

    // Belongs to the game state, not to the fixture; null until SetUp has found a country.
    CCountry* m_Player = nullptr;
    std::vector<std::unique_ptr<CUnit>> m_Parked;
    std::unique_ptr<CUnitPanelTestShell> m_Shell;
    std::unique_ptr<CTestUnitPanel> m_Panel;
    // Keeps the copies behind the pointers that PostedOf returns; mutable because that method is
    // const.
    mutable std::vector<CCommandList> m_Kept;
};
