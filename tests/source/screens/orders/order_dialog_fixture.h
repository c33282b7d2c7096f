/*
 * Gives the dialog tests a running game, a shell and helpers that press the dialogs' widgets.
 * SetUp loads the world, starts the game from its history, looks for a front and then makes the
 * shell for the country found there. A test makes units for that country, selects them, opens a
 * dialog through the shell and clicks in it. It then reads the commands waiting at the session's
 * endpoint, so the tests judge what was posted and not its effect on the world. TearDown closes
 * the dialog and empties the selection while the units and provinces still exist.
 */
#pragma once
// The order dialogs on the tiny generated world: a shell that counts the
// map modes the air dialog asks for and answers the Control key, the
// player's country at war with a neighbour across a land border, units made
// for it, and the commands the dialogs post.

#include "application/in_game_idler.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/owner_area.h"
#include "map/region.h"
#include "map/map.h"
#include "map/unit_base_province.h"
#include "persistence/keyword_table.h"
#include "units/owned_units.h"
#include "net/command.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "screens/orders/orders_view.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "unitcommands/order_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "worldgen/order_dialog_writer.h"
#include "worldgen/panel_widget_writer.h"

#include "../screen_world_fixture.h"

#include <memory>
#include <string>
#include <vector>

// The map mode calls are replaced by counters, so no map is needed to see them, and a test sets
// m_Control to play a held Control key.
class COrderDialogTestShell : public CInGameIdler
{
public:
    explicit COrderDialogTestShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}

    void PushMapMode() override { ++m_Pushes; }
    void PopMapMode() override { ++m_Pops; }
    void SetMapModeFifteen() override { ++m_AirModes; }
    bool IsControlKeyDown() const override { return m_Control; }

    int m_Pushes = 0;
    int m_Pops = 0;
    int m_AirModes = 0;
    bool m_Control = false;
};

// m_Player, m_Front, m_Enemy and m_Behind are set together by TryFront, so a player that is not
// null means that the three provinces are there too.
class OrderDialogTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {ORDER_DIALOG_GUI_PATH, PANEL_WIDGET_GUI_PATH}; }

    // The defines are read here so that they are in place when the world loads.
    void BeforeLoad() override
    {
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        BuildOwnerAreas();
        FindLandFront();
        ASSERT_NE(m_Player, nullptr) << "no country is at war across a land border";
        // The owner of the front becomes the local country, so the units from MakeUnit belong to
        // the one who plays.
        State().SetLocalTag(m_Player->GetTag());
        m_Shell = std::make_unique<COrderDialogTestShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The shell is null when SetUp stopped early, for instance because no front was found.
        if (m_Shell != nullptr)
        {
            m_Shell->CloseOrdersView();
            m_Shell->RemoveAllFromSelection();
        }
        // The shell was given bare pointers to the GUI and the session, so it goes before the base
        // class takes those down.
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // A land province of a country at war next to a land province of its
    // enemy, and a land neighbour of it that the country controls.
    // An air base at the front is preferred.
    void FindLandFront()
    {
        // The first pass accepts only fronts with an air base, the second accepts any. Once
        // TryFront has set m_Player, the test in the loop passes over all the rest.
        for (const bool airBase : {true, false})
            for (CProvince* province : State().GetProvinces())
                if (m_Player == nullptr && (!airBase || HasAirBase(province)))
                    TryFront(province);
    }
    // An air base building can be there with size zero, and that does not count.
    static bool HasAirBase(const CProvince* province)
    {
        return province != nullptr && province->GetAirBaseBuilding() != nullptr &&
               province->GetAirBaseBuilding()->GetSize().GetRaw() > 0;
    }
    void TryFront(CProvince* province)
    {
        // Land held by somebody other than its owner is no front, so owner and controller must
        // agree.
        if (!IsLand(province) || province->GetOwner().GetCountry() == nullptr ||
            province->GetOwner() != province->GetController())
            return;
        CCountry* owner = province->GetOwner().GetCountry();
        CProvince* enemy = nullptr;
        CProvince* own = nullptr;
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            if (!IsLand(neighbour) || neighbour->GetOwner().GetCountry() == nullptr)
                continue;
            // The enemy test goes by the owner and comes first; the own test goes by the
            // controller. An enemy's province that the player occupies therefore counts as the
            // enemy's. The loop runs on, so the last neighbour of each sort is kept.
            if (neighbour->GetOwner() != owner->GetTag() &&
                neighbour->GetOwner().GetCountry()->IsAtWarWith(owner->GetTag(), neighbour))
                enemy = neighbour;
            else if (neighbour->GetController() == owner->GetTag())
                own = neighbour;
        }
        // Nothing is stored unless both neighbours exist, so a failed try leaves the search as it
        // was.
        if (enemy == nullptr || own == nullptr)
            return;
        m_Player = owner;
        m_Front = province;
        m_Enemy = enemy;
        m_Behind = own;
    }
    // Accepts null, so that the result of a province search can be passed straight in.
    static bool IsLand(const CProvince* province)
    {
        return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsSea() &&
               province->GetTemplate()->IsInPlay();
    }
    // A land province of the enemy that borders none of the player's.
    CProvince* FarEnemyProvince() const
    {
        // Adjacency is tested against m_Front alone. The result is null when the enemy has no such
        // province, which the caller has to check.
        for (CProvince* province : State().GetProvinces())
            if (IsLand(province) && province->GetOwner() == m_Enemy->GetOwner() &&
                !m_Front->GetTemplate()->IsAdjacentTo(province->GetProvinceID()) && province != m_Enemy)
                return province;
        return nullptr;
    }

    static const CSubUnitDefinition* Type(const char* name)
    {
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
        EXPECT_NE(type, nullptr) << name;
        return type;
    }
    // A unit of the level for the player in the province, one sub-unit per
    // type at full strength.
    CUnit& MakeUnit(int level, const std::vector<const char*>& types, CProvince& where)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(m_Player->GetTag());
        // The country takes over the unit, so the local pointer is empty from here on and the rest
        // works through the returned reference.
        CUnit& added = m_Player->AddUnit(std::move(unit));
        for (const char* name : types)
        {
            // The type decides the kind of sub-unit: "infantry_brigade" makes a regiment,
            // "destroyer" a ship, and what is neither land nor naval a wing.
            const CSubUnitDefinition* type = Type(name);
            std::unique_ptr<CSubUnit> subUnit =
                CSubUnit::Create(type->IsLand() ? TOKEN_regiment : type->IsNaval() ? TOKEN_ship : TOKEN_wing);
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetDefinition(*type);
            subUnit->SetStrength(type->GetStatistic(STAT_MAX_STRENGTH));
            added.AddSubUnit(std::move(subUnit));
        }
        // The statistics are worked out once all sub-units have joined. With an empty list of
        // types the loop adds nothing, which is how the tests get a unit that cannot move.
        added.RecalculateStats(true);
        added.SetLocation(&where);
        added.SetName("Unit " + std::to_string(added.GetId().GetId()));
        return added;
    }
    void Select(std::initializer_list<CUnit*> units)
    {
        for (CUnit* unit : units)
            m_Shell->AddToSelection(*unit);
    }

    // Each call empties m_Commands and fills it again, and the result points into that list. Use
    // the pointers of one call before making the next. The commands keep their waiting order, and
    // those of another type are left out.
    template <typename T>
    std::vector<const T*> PostedOf() const
    {
        m_Commands.clear();
        m_Session->GetEndpoint().CopyWaitingCommands(m_Commands);
        std::vector<const T*> found;
        for (const auto& command : m_Commands)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }
    std::size_t PostedCount() const { return PostedOf<CCommand>().size(); }

    CWindow& Window(const COrdersView& view) const
    {
        EXPECT_NE(view.GetWindow(), nullptr);
        return *view.GetWindow();
    }
    // A missing button ends only this helper, as a fatal assertion returns from the function it
    // stands in; the test itself runs on.
    static void Click(const COrdersView& view, const char* name)
    {
        auto* button = dynamic_cast<CButton*>(view.GetWindow()->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        ClickButton(*button);
    }
    // A left press over the box, as the GUI hands it on.
    static void ClickBox(CCheckBox& box)
    {
        // The box is told of the pointer first, so that the press that follows falls on it.
        box.OnCollision(0);
        SInputEvent press;
        press.m_Button = INPUT_BUTTON_LEFT;
        press.m_Action = INPUT_ACTION_PRESSED;
        box.HandleInput(press, nullptr);
    }
    // The name must be the row's full name, for an escort with the convoy's identity behind the
    // keyword.
    static void SelectRowNamed(const COrdersView& view, const std::string& name)
    {
        CCheckBox* box = view.FindRowBox(name);
        ASSERT_NE(box, nullptr) << name;
        ClickBox(*box);
    }
    // A button that is missing counts as not enabled.
    static bool IsEnabled(const COrdersView& view, const char* name)
    {
        const auto* button = dynamic_cast<const CButton*>(view.GetWindow()->FindButton(name));
        return button != nullptr && !button->IsDisabled();
    }
    // A missing box gives a text that names it, so a failed comparison shows which one was not
    // found.
    static std::string TextOf(const COrdersView& view, const char* name)
    {
        const CInstantTextBox* text = view.GetWindow()->FindInstantTextBox(name);
        return text != nullptr ? text->GetShownText() : std::string("<missing " + std::string(name) + ">");
    }
    // Expected texts go through the same localisation as the dialog's, so the tests do not depend
    // on the wording.
    static std::string Rendered(const char* key) { return CLocalisedText(key).Format(GetCurrentTextFormat()); }

    CCountry* m_Player = nullptr;
    CProvince* m_Front = nullptr;
    CProvince* m_Enemy = nullptr;
    CProvince* m_Behind = nullptr;
    std::unique_ptr<COrderDialogTestShell> m_Shell;
    // Mutable, because PostedOf is const and yet refills the list.
    mutable CCommandList m_Commands;
};
