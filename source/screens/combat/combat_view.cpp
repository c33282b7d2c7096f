// The battle window: its build, its frame and its tooltips.

#include "screens/combat/combat_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_tactic.h"
#include "combat/combatant.h"
#include "combat/combatant_kinds.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/terrain.h"
#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "orders/order.h"
#include "platform/log.h"
#include "screens/combat/combat_rows.h"
#include "screens/province_view.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"
#include "unitcommands/move_commands.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <ctime>
#include <memory>

namespace
{
// Opens the window of one battle with a window for each side, keeps both in step with the battle
// and answers their tooltips. The constructor builds the windows and fills them once; each Update
// then finds the battle again, refreshes the shared figures, checks whether the fight is over and
// brings the side lists up to date. Lists are rebuilt when their rows no longer match the battle,
// and otherwise refreshed in place. The kind of battle, read once at the start, chooses the
// windows, lists and row types throughout. Close takes everything down and may be called again
// without effect.
constexpr const char* BATTLE_PORTRAIT_SPRITE = "GFX_empty_position";
constexpr const char* BATTLE_PORTRAIT_FOLDER = "gfx/pictures/portraits/";
constexpr const char* BATTLE_TACTIC_SPRITE = "GFX_empty_tactics";
constexpr const char* BATTLE_TACTIC_FOLDER = "gfx/pictures/tactics/";
constexpr const char* BATTLE_MODIFIER_SPRITE_PREFIX = "CMOD_";
// NO_GOODS is 7, so the loop over goods runs from 0 to 6 and the marker itself is not visited.
constexpr int TARGET_GOODS_COUNT = CWingOption::NO_GOODS;
// Leaves each province eight ids, one for each value of the kind from 0 to 7.
constexpr int BATTLE_KIND_SLOTS = 8;

bool IsElementNamed(const CGuiObject* element, const char* name)
{
    return element != nullptr && element->GetName() == name;
}

// Compares addresses without reading the unit, so a null or outdated pointer is simply not found.
bool IsAmong(const std::vector<CUnit*>& units, const CUnit* unit)
{
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// Copies the pointers into a vector, which can be searched and walked while the side itself is
// left alone. The units still belong to the game.
std::vector<CUnit*> SideUnits(const CCombatant& side)
{
    return std::vector<CUnit*>(side.GetUnits().begin(), side.GetUnits().end());
}

CListBox* FindSideList(CWindow* window, const char* name)
{
    return window != nullptr ? window->FindListBox(name) : nullptr;
}

CGraphics* ShellGraphics(const CInGameIdler& shell)
{
    return shell.GetGui() != nullptr ? shell.GetGui()->GetGraphics() : nullptr;
}

bool ShellHasSprite(const CInGameIdler& shell, const std::string& sprite)
{
    const CGraphics* graphics = ShellGraphics(shell);
    return graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr;
}

bool IsBattlePicture(const std::string& name, const std::string& path)
{
    // The name is joined to a folder path, so it must be non-empty and plain before the disk is
    // asked for the file.
    return !name.empty() && CVirtualFileSystem::IsPlainName(name) && CFile::Exists(path);
}

// The row of the list that holds the element; null when none does.
template <class TRow>
TRow* FindBattleRowOf(CListBox* list, const CGuiObject* element)
{
    if (list == nullptr || element == nullptr)
        return nullptr;
    // Rows of another class fail the cast and are skipped, so a list may hold mixed items.
    for (CStandardlistboxItem* option : list->GetOptions())
        if (auto* row = dynamic_cast<TRow*>(option); row != nullptr && row->ContainsObject(element))
            return row;
    return nullptr;
}

// Each row refreshed; true when every row passes the test.
template <class TRow, class FTest>
bool RefreshBattleRowsWhile(CListBox& list, FTest test)
{
    bool current = true;
    for (CStandardlistboxItem* option : list.GetOptions())
    {
        // A row that fails the test, or has the wrong class, is not refreshed, but the loop goes
        // on and still refreshes the rest. An empty list counts as current. Callers compare the
        // row count first, because this pass cannot notice a missing row.
        auto* row = dynamic_cast<TRow*>(option);
        if (row == nullptr || !test(*row))
        {
            current = false;
            continue;
        }
        row->Refresh();
    }
    return current;
}

void AppendBattleRow(CListBox& list, CStandardlistboxItem* row)
{
    list.AddRow(row, true);
}
} // namespace

namespace combat_figures
{
// Example: province 120 with kind 1 gives 120 * 8 + 1 = 961, so two battles of different kinds in
// one province get different ids. A battle without a location gives 0.
int GetCombatViewId(const CCombat& battle)
{
    const CProvince* location = battle.GetLocation();
    return location != nullptr ? location->GetProvinceID() * BATTLE_KIND_SLOTS + battle.GetKind() : 0;
}

std::string ChooseBattleSound(int kind, std::int32_t draw)
{
    // Widened before std::abs so that the lowest 32-bit draw has a magnitude too. The remainder
    // plus 1 picks the variant: a land draw of -8 gives 8 % 6 + 1 = 3, so land_combat_3.
    const std::int64_t m = std::abs(std::int64_t{draw});
    switch (kind)
    {
    case CCombat::KIND_LAND: return "land_combat_" + std::to_string(m % 6 + 1);
    case CCombat::KIND_NAVAL: return "naval_combat_" + std::to_string(m % 3 + 1);
    case CCombat::KIND_AIR: return "air_combat_" + std::to_string(m % 2 + 1);
    default: return "bomb_" + std::to_string(m % 3 + 1);
    }
}

int GetAttackIndicatorFrame(const CCombatTactic* attacker, const CCombatTactic* defender)
{
    // Frame 1 is the neutral one, used when a side has no tactic yet or neither counters the
    // other.
    if (attacker == nullptr || defender == nullptr)
        return 1;
    // The defender's tactic is countered by the attacker's. This is tested first, so it wins if
    // the two tactics counter each other.
    if (attacker->GetIndex() == defender->GetCounterIndex())
        return 2;
    if (defender->GetIndex() == attacker->GetCounterIndex())
        return 3;
    return 1;
}
} // namespace combat_figures

// Stops early without a gui or a window. The view then has no window, Update answers false and
// Close has nothing to do.
CCombatView::CCombatView(CInGameIdler& shell, CCombat& battle)
    : m_Shell(shell), m_Battle(&battle), m_Id(combat_figures::GetCombatViewId(battle)), m_Kind(battle.GetKind()),
      m_CloseGlue(this), m_RetreatGlue(this)
{
    m_CloseGlue.m_OnClick = &CCombatView::OnClose;
    m_RetreatGlue.m_OnClick = &CCombatView::OnRetreat;
    // The draws choose just the variant of the battle sound, so seeding from the clock does not
    // touch the course of the game.
    m_Random.Seed(static_cast<std::int32_t>(std::time(nullptr)));
    CGui* gui = shell.GetGui();
    if (gui == nullptr)
        return;
    m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    // Needs m_Window in place, because ShowTerrain looks up its icon there.
    BuildSides(m_Kind);
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    for (CWindow* side : {m_AttackerSide, m_DefenderSide})
        if (side != nullptr)
            side->SetTooltipScope(TOOLTIP_SCOPE);
    // The buttons are optional in the interface data; Close takes the observers off again.
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("closebutton")))
        close->AddObserver(&m_CloseGlue);
    if (auto* retreat = dynamic_cast<CButton*>(m_Window->FindButton("retreat_button")))
        retreat->AddObserver(&m_RetreatGlue);
    m_Window->Show();
    for (CWindow* side : {m_AttackerSide, m_DefenderSide})
        if (side != nullptr)
            side->Show();
    // The rows must exist before the first Update, since IsOver counts them and would otherwise
    // take the battle for finished.
    UpdateSides(battle, true);
    // Comes after Show, so that the backgrounds of the other kinds of battle are hidden again in
    // the visible window.
    ShowBackgrounds(m_Kind);
    SetText(m_Window, "label_battlename", battle.GetName());
    PlaceSides();
}

// Close returns at once if the window is already gone, so an earlier explicit call does no harm.
CCombatView::~CCombatView()
{
    Close();
}

// Land and naval battles have a window type for the left and another for the right; air battles
// and bombings use the same type twice. For a kind that fits none of these both sides stay null,
// which the other methods allow for.
void CCombatView::BuildSides(int kind)
{
    const char* attacker = nullptr;
    const char* defender = nullptr;
    if (kind == CCombat::KIND_LAND)
    {
        ShowTerrain();
        attacker = "combat_side_l";
        defender = "combat_side_r";
    }
    else if (kind == CCombat::KIND_NAVAL)
    {
        attacker = "naval_l_combat_side";
        defender = "naval_r_combat_side";
    }
    else if (kind == CCombat::KIND_AIR || m_Battle->IsBombing())
        attacker = defender = "air_combat_side";
    if (attacker == nullptr)
        return;
    m_AttackerSide = m_Shell.GetGui()->CreateWindowIn(attacker, m_Shell.GetRootWindow());
    m_DefenderSide = m_Shell.GetGui()->CreateWindowIn(defender, m_Shell.GetRootWindow());
}

// The province's own picture when the data has one, else the terrain's.
void CCombatView::ShowTerrain() const
{
    CIcon* terrain = FindIcon("combat_terrain");
    CGraphics* graphics = ShellGraphics(m_Shell);
    const CProvince* province = m_Battle->GetLocation();
    // Without an icon, graphics or location there is nothing to draw on or to choose by, so the
    // icon keeps what it has.
    if (terrain == nullptr || graphics == nullptr || province == nullptr)
        return;
    const std::string path = CProvinceView::PICTURE_FOLDER + std::to_string(province->GetProvinceID()) + ".dds";
    C2dObject* picture = nullptr;
    // The file is looked for first because many provinces may have no picture; a null result from
    // the graphics also leads to the terrain sprite.
    if (CFile::Exists(path))
        picture = graphics->CreateAnimated2dObject(CProvinceView::PICTURE_SPRITE, path, nullptr);
    if (picture != nullptr)
        terrain->ReplaceObject(picture);
    else
    {
        // A battle without a terrain falls back to the plains picture.
        const CTerrain* type = m_Battle->GetTerrain();
        terrain->ReplaceSprite(CProvinceView::TERRAIN_SPRITE_PREFIX +
                               (type != nullptr ? type->GetKey() : std::string("plains")));
    }
    if (m_Window->IsVisible())
        terrain->Show();
}

void CCombatView::ShowBackgrounds(int kind) const
{
    const bool land = kind == CCombat::KIND_LAND;
    const bool naval = kind == CCombat::KIND_NAVAL;
    // Sets all four icons on each call, visible or not. Bombings share the air background, because
    // it covers whatever is neither land nor naval.
    const std::pair<const char*, bool> shown[] = {
        {"combat_bg", land}, {"combat_terrain", land}, {"combat_naval_bg", naval}, {"combat_air_bg", !land && !naval}};
    for (const auto& [name, visible] : shown)
        if (CIcon* icon = FindIcon(name))
        {
            if (visible)
                icon->Show();
            else
                icon->Hide();
        }
}

// Takes things down from the inside out: observers, rows, side windows, then the main window. The
// pointers are cleared at the end, which makes a second call return at the first test.
void CCombatView::Close()
{
    if (m_Window == nullptr)
        return;
    // The glue objects are members of this view, so the buttons must let go of them before the
    // view goes away.
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("closebutton")))
        close->RemoveObserver(&m_CloseGlue);
    if (auto* retreat = dynamic_cast<CButton*>(m_Window->FindButton("retreat_button")))
        retreat->RemoveObserver(&m_RetreatGlue);
    for (CWindow* side : {m_AttackerSide, m_DefenderSide})
    {
        if (side == nullptr)
            continue;
        // The names cover the lists of every kind of side window; a window has just some of them,
        // and the others are not found.
        for (const char* list : {"committed", "reserves", "ships", "planes"})
            if (CListBox* box = side->FindListBox(list))
                box->DeleteAllRows();
        side->Hide();
        side->Destroy();
    }
    if (CListBox* box = m_Window->FindListBox("combat_modifiers"))
        box->DeleteAllRows();
    m_Window->Hide();
    m_Window->Destroy();
    m_Window = nullptr;
    m_AttackerSide = nullptr;
    m_DefenderSide = nullptr;
}

// Walks the manager's battles and compares addresses, so m_Battle is not read until it is known to
// be still there. Whatever needs the live battle after construction goes through here.
CCombat* CCombatView::FindBattle() const
{
    const CCombatManager* manager = CCombatManager::GetCurrent();
    if (manager == nullptr)
        return nullptr;
    for (CCombat* battle : manager->GetBattles())
        if (battle == m_Battle)
            return battle;
    return nullptr;
}

const CCombat* CCombatView::GetBattle() const
{
    return FindBattle();
}

// Answers false when the battle is gone, the window is missing, the battle is over or the player
// has asked to close. A true result means the view is still in use.
bool CCombatView::Update()
{
    CCombat* battle = FindBattle();
    if (battle == nullptr || m_Window == nullptr)
        return false;
    UpdateFigures(*battle);
    UpdateModifierBox(*battle);
    // Checked before the lists are updated, so the row counts are those of the previous fill. The
    // window is hidden at once, while its parts are left for Close to take down.
    if (IsOver(*battle))
    {
        m_Window->Hide();
        return false;
    }
    UpdateSides(*battle, false);
    // Repeated on each update so that the side windows follow the main window when it is moved.
    PlaceSides();
    // The close button just sets a flag, which is read here, so the windows are not destroyed from
    // within their own click.
    if (m_CloseRequested)
        return false;
    PlaySound(m_Kind);
    return true;
}

void CCombatView::UpdateFigures(const CCombat& battle) const
{
    CFixedPoint share;
    battle.GetAttackerShare(share);
    // The attacker's share becomes a frame from 0 to 100: a share of 0.625 is 625 and gives 62.
    // SetState takes it without the added 1 that the rows need for SetFrame.
    if (CIcon* progress = FindIcon("combat_progress"))
        progress->SetState(combat_figures::GetRatioFrame(share.GetRaw()));
    // The width is read from the attacker's side; outside a land battle the cast gives null and
    // the text shows 0.
    std::int32_t width = 0;
    if (const auto* land = dynamic_cast<const CLandCombatant*>(&battle.GetAttacker()))
        width = land->GetCombatWidth().GetRaw();
    SetText(m_Window, "combat_width", combat_figures::FormatWholePart(width));
    if (CIcon* indicator = FindIcon("combat_attack_indicator"))
    {
        // GetAttackIndicatorFrame counts from 1 and SetState from 0, hence the subtraction. Other
        // kinds of battle have no tactics to compare here, so the icon is hidden.
        if (m_Kind == CCombat::KIND_LAND)
            indicator->SetState(combat_figures::GetAttackIndicatorFrame(battle.GetAttacker().GetTactic(),
                                                                        battle.GetDefender().GetTactic()) -
                                1);
        else
            indicator->Hide();
    }
    // A fleet may pull out only after three hours of fighting.
    const bool retreat = m_Kind != CCombat::KIND_NAVAL || battle.GetDuration() > 3;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton("retreat_button")))
    {
        // Changes the button just when its state is wrong, so Enable and Disable are not repeated
        // on each update.
        if (retreat && button->IsDisabled())
            button->Enable();
        else if (!retreat && !button->IsDisabled())
            button->Disable();
    }
}

// The box follows the set of modifiers the hour's rounds left on either
// side; a modifier replaced by another in the same hour is shown too.
void CCombatView::UpdateModifierBox(const CCombat& battle)
{
    // Collected in rising index order, so the comparison with the shown list is a plain vector
    // comparison and the rows keep a steady order.
    std::vector<int> active;
    for (int index = 0; index < CCombatant::MODIFIER_COUNT; ++index)
        if (battle.GetAttacker().GetModifierFlag(index) || battle.GetDefender().GetModifierFlag(index))
            active.push_back(index);
    CListBox* box = FindSideList(m_Window, "combat_modifiers");
    // With no change the rows stay as they are. Without a box the remembered list is left alone,
    // so it still describes what was really shown.
    if (active == m_ShownModifiers || box == nullptr)
        return;
    m_ShownModifiers = active;
    box->DeleteAllRows();
    for (const int index : active)
    {
        auto* row = new CStandardlistboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), MODIFIER_ROW_TYPE);
        if (CWindow* window = row->GetWindow())
        {
            const std::string sprite = BATTLE_MODIFIER_SPRITE_PREFIX + std::string(GetBattleModifierKey(index));
            // The row keeps its default picture when the data has no sprite for this modifier.
            if (CIcon* icon = window->FindIcon("combat_mod_icon"); icon != nullptr && ShellHasSprite(m_Shell, sprite))
                icon->ReplaceSprite(sprite);
            // The modifier's index, written as text, serves as the scope by which the row's
            // tooltip is told apart.
            window->SetTooltipScope(std::to_string(index));
        }
        AppendBattleRow(*box, row);
    }
    box->Show();
}

// A missing side window or list counts as having no rows, which IsOver then reads as an empty
// side.
int CCombatView::CountRows(bool attacker, const char* list) const
{
    const CListBox* box = FindSideList(GetSide(attacker), list);
    return box != nullptr ? box->GetRowCount() : 0;
}

// Each kind of battle has its own test, and a kind that fits none of them is not ended from here.
bool CCombatView::IsOver(const CCombat& battle) const
{
    const bool emptySide = battle.GetAttacker().GetUnits().IsEmpty() || battle.GetDefender().GetUnits().IsEmpty();
    // Naval battles look at the units themselves and not at the rows.
    if (m_Kind == CCombat::KIND_NAVAL)
        return emptySide;
    // Tested before the air case and for the attacker alone: the bombed side may have no planes of
    // its own, so its list says nothing about the end.
    if (battle.IsBombing())
        return CountRows(true, "planes") == 0;
    if (m_Kind == CCombat::KIND_AIR)
        return CountRows(true, "planes") == 0 || CountRows(false, "planes") == 0;
    // A land side is finished when front and reserves are both empty; a side with all its
    // divisions in reserve keeps the battle open.
    if (m_Kind == CCombat::KIND_LAND)
        return emptySide || CountRows(true, "committed") + CountRows(true, "reserves") == 0 ||
               CountRows(false, "committed") + CountRows(false, "reserves") == 0;
    return false;
}

void CCombatView::UpdateSides(CCombat& battle, bool firstFill)
{
    UpdateSide(battle, battle.GetAttacker(), m_AttackerSide, firstFill);
    UpdateSide(battle, battle.GetDefender(), m_DefenderSide, firstFill);
}

// Fills the lists according to the kind, then the commander and tactic, which every kind shares. A
// side whose window was not created is skipped.
void CCombatView::UpdateSide(CCombat& battle, CCombatant& side, CWindow* window, bool firstFill)
{
    if (window == nullptr)
        return;
    if (m_Kind == CCombat::KIND_LAND)
        UpdateLandSide(side, *window);
    else if (m_Kind == CCombat::KIND_NAVAL)
        UpdateNavalSide(side, *window);
    else if (m_Kind == CCombat::KIND_AIR)
        UpdateAirSide(side, *window);
    else if (battle.IsBombing())
        UpdateBombingSide(battle, side, *window, firstFill);
    // Runs after the lists but does not depend on them; it reads the side directly.
    UpdateCommander(battle, side, *window);
    UpdateTactic(battle, side, *window);
}

void CCombatView::UpdateLandSide(CCombatant& side, CWindow& window) const
{
    auto* land = dynamic_cast<CLandCombatant*>(&side);
    if (land == nullptr)
        return;
    // Adds up the width of the divisions in the front line. Three divisions of 10000 each show as
    // 30; reserves are counted in their own label without a width.
    std::int64_t width = 0;
    for (const CUnit* unit : land->GetFront())
        width += unit->GetCombatWidth().GetRaw();
    SetText(&window, "committed_label",
            ElementTooltips::Render("COMMITED_LABEL",
                                    {{"COUNT", std::to_string(land->GetFront().size())},
                                     {"WIDTH", combat_figures::FormatWholePart(static_cast<std::int32_t>(width))}}));
    SetText(&window, "reserves_label",
            ElementTooltips::Render("RESERVES_LABEL", {{"COUNT", std::to_string(land->GetReserves().size())}}));
    FillUnitList(window.FindListBox("committed"), side.IsAttacker(), land->GetFront());
    FillUnitList(window.FindListBox("reserves"), side.IsAttacker(), land->GetReserves());
}

// Keeps the rows when the count matches and each row's unit is still in the list; this same pass
// refreshes them. Otherwise the whole list is built anew, for instance when a division moves up
// from the reserves.
void CCombatView::FillUnitList(CListBox* list, bool attacker, const std::vector<CUnit*>& units) const
{
    if (list == nullptr)
        return;
    // The count is compared first, so a list of the wrong length is not refreshed just to be
    // thrown away. A row whose unit is gone answers null, is not found among the units and forces
    // the rebuild.
    if (list->GetRowCount() == static_cast<int>(units.size()) &&
        RefreshBattleRowsWhile<CUnitOption>(*list, [&units](CUnitOption& row) { return IsAmong(units, row.GetUnit()); }))
        return;
    list->DeleteAllRows();
    for (CUnit* unit : units)
        AppendBattleRow(*list, new CUnitOption(m_Shell, *unit, attacker, m_Battle));
}

void CCombatView::UpdateNavalSide(CCombatant& side, CWindow& window) const
{
    if (const auto* naval = dynamic_cast<const CNavalCombatant*>(&side))
        SetText(&window, "positioning",
                ThousandthsToString(combat_figures::ToPercent(naval->GetPositioning().GetRaw()), 1) + "%");
    // Counts ships, not fleets, since each ship has a row of its own.
    const int ships = side.GetUnits().GetTotalNumOfSubUnits();
    SetText(&window, "ships_label", "\xA7Y" + std::to_string(ships) + "\xA7W " + ElementTooltips::Render("SHIPS_LABEL"));
    CListBox* list = window.FindListBox("ships");
    if (list == nullptr)
        return;
    const std::vector<CUnit*> units = SideUnits(side);
    // Ships are checked through the unit they belong to: a ship that is gone, or has left for a
    // unit outside this side, makes the list out of date.
    const auto current = [&units](CShipOption& row) {
        const CSubUnit* ship = row.GetShip();
        return ship != nullptr && IsAmong(units, ship->GetUnit());
    };
    if (list->GetRowCount() == ships && RefreshBattleRowsWhile<CShipOption>(*list, current))
        return;
    list->DeleteAllRows();
    // One row per ship, grouped by unit in the side's order. The unit owns the ship, and the row
    // is given a reference to it.
    for (CUnit* unit : units)
        for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
            AppendBattleRow(*list, new CShipOption(m_Shell, *ship, side.IsAttacker(), m_Battle));
}

// Works like the naval list, with wings in place of ships. The rows are not told their side,
// because a wing row looks the same on both.
void CCombatView::UpdateAirSide(CCombatant& side, CWindow& window) const
{
    const int wings = side.GetUnits().GetTotalNumOfSubUnits();
    SetText(&window, "planes_label",
            "\xA7Y" + std::to_string(wings) + "\xA7W " + ElementTooltips::Render("PLANES_LABEL"));
    CListBox* list = window.FindListBox("planes");
    if (list == nullptr)
        return;
    const std::vector<CUnit*> units = SideUnits(side);
    // GetWing resolves the stored id on each call, so a destroyed wing is noticed here as null.
    const auto current = [&units](CWingOption& row) {
        const CSubUnit* wing = row.GetWing();
        return wing != nullptr && IsAmong(units, wing->GetUnit());
    };
    if (list->GetRowCount() == wings && RefreshBattleRowsWhile<CWingOption>(*list, current))
        return;
    list->DeleteAllRows();
    for (CUnit* unit : units)
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
            AppendBattleRow(*list, new CWingOption(m_Shell, *wing, m_Battle));
}

// The bombed side lists what the bombers' order strikes in the province:
// its buildings, then each goods stock and production, then its own wings.
void CCombatView::UpdateBombingSide(CCombat& battle, CCombatant& side, CWindow& window, bool firstFill) const
{
    const int wings = side.GetUnits().GetTotalNumOfSubUnits();
    // The count of planes is shown for the bombers alone; on the other side the list begins with
    // targets, so its label is cleared.
    if (side.IsAttacker())
        SetText(&window, "planes_label",
                "\xA7Y" + std::to_string(wings) + "\xA7W " + ElementTooltips::Render("PLANES_LABEL"));
    else
        SetText(&window, "planes_label", std::string());
    CListBox* list = window.FindListBox("planes");
    CProvince* province = battle.GetLocation();
    if (list == nullptr || province == nullptr)
        return;
    std::vector<int> buildings;
    std::vector<std::pair<int, int>> goods;  // (production, stock) per row
    const CCombatant& bombers = battle.GetAttacker();
    // The attacker's list skips this block and holds wings alone. The empty test is needed before
    // the first unit is read.
    if (!side.IsAttacker() && !bombers.GetUnits().IsEmpty())
    {
        // The targets are taken from the order of the bombers' first unit; the orders of further
        // units are not consulted.
        const COrder& order = (*bombers.GetUnits().begin())->GetOrder();
        for (const CBuilding* type : CBuildingDataBase::GetInstance().GetEntries())
        {
            if (type == nullptr || !order.BombsBuilding(type->GetModifierDefinition().GetIndex()))
                continue;
            // The order names buildings by their modifier's index, but the province and the row
            // use the building type's own index. A type the province lacks, or has at size 0, gets
            // no row.
            const CProvinceBuilding* record = province->GetBuilding(type->GetIndex());
            if (record != nullptr && record->GetSize().GetRaw() > 0)
                buildings.push_back(type->GetIndex());
        }
        for (int good = 0; good < TARGET_GOODS_COUNT; ++good)
        {
            // One good can give two rows, the stock before the production. A stock is listed even
            // when it is empty, a production just where the province can produce the good. In each
            // pair the unused half is NO_GOODS, which tells the row which sort it is.
            if (order.DestroysStock(good))
                goods.emplace_back(CWingOption::NO_GOODS, good);
            if (order.CutsOutput(good) && province->GetMaxProduction().Get(good).GetRaw() > 0)
                goods.emplace_back(good, CWingOption::NO_GOODS);
        }
    }
    // Example: 2 buildings, 3 goods rows and 4 defending wings make 9 expected rows.
    const int expected = wings + static_cast<int>(buildings.size() + goods.size());
    const std::vector<CUnit*> units = SideUnits(side);
    const auto current = [&units](CWingOption& row) {
        // Target rows have no unit, so they pass once they are valid; wing rows must also belong
        // to a unit of this side.
        if (!row.IsValid())
            return false;
        const CSubUnit* wing = row.GetWing();
        return !row.IsWingRow() || (wing != nullptr && IsAmong(units, wing->GetUnit()));
    };
    // The first fill skips the comparison and builds the list whatever it holds.
    if (!firstFill && list->GetRowCount() == expected && RefreshBattleRowsWhile<CWingOption>(*list, current))
        return;
    list->DeleteAllRows();
    for (const int building : buildings)
        AppendBattleRow(*list, new CWingOption(m_Shell, *province, building, CWingOption::NO_GOODS, CWingOption::NO_GOODS,
                                         m_Battle));
    // The -1 in place of a building type marks a goods row; the pair then says whether it shows
    // production or stock.
    for (const auto& [production, stock] : goods)
        AppendBattleRow(*list, new CWingOption(m_Shell, *province, -1, production, stock, m_Battle));
    for (CUnit* unit : units)
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
            AppendBattleRow(*list, new CWingOption(m_Shell, *wing, m_Battle));
}

// Sets the name, portrait and shield. The shield's country comes from the leader's unit, else from
// the side's first country, else from the province's controller, and -1 leaves the icon alone.
void CCombatView::UpdateCommander(const CCombat& battle, const CCombatant& side, CWindow& window)
{
    SSideCache& cache = side.IsAttacker() ? m_AttackerCache : m_DefenderCache;
    const CLeader& leader = side.GetBestLeader();
    int shield = -1;
    if (leader.IsValid() && leader.GetUnit() != nullptr)
    {
        shield = leader.GetUnit()->GetOwner().GetIndex();
        // The name and portrait are set again just when the leader changes, which saves loading
        // the picture on each update. The address is compared, not the contents.
        if (&leader != cache.m_Leader)
        {
            cache.m_Leader = &leader;
            SetText(&window, "leader_name", leader.GetName().GetString());
            CIcon* photo = window.FindIcon("leader_photo");
            CGraphics* graphics = ShellGraphics(m_Shell);
            const std::string texture = BATTLE_PORTRAIT_FOLDER + leader.GetPicture() + ".tga";
            if (photo != nullptr && graphics != nullptr && IsBattlePicture(leader.GetPicture(), texture))
            {
                photo->ReplaceObject(graphics->CreateAnimated2dObject(BATTLE_PORTRAIT_SPRITE, texture, nullptr));
                photo->Show();
            }
        }
    }
    else if (!side.GetCountries().empty())
    {
        // Without a leader the name says so, and the cache is cleared so that the same leader
        // coming back is drawn again.
        shield = side.GetCountries().front().GetIndex();
        SetText(&window, "leader_name", ElementTooltips::Render("NO_COMMANDER"));
        cache.m_Leader = nullptr;
    }
    else if (const CProvince* province = battle.GetLocation())
        shield = province->GetController().GetIndex();
    // Set on each update, outside the cache, because the shield can change while the leader stays
    // the same.
    if (CIcon* icon = window.FindIcon("shield"); icon != nullptr && shield >= 0)
        icon->SetCountryIndex(shield);
}

void CCombatView::UpdateTactic(const CCombat& battle, const CCombatant& side, CWindow& window)
{
    const CCombatTactic* tactic = side.GetTactic();
    // A side without a tactic leaves the whole panel as it is, the initiative icon included.
    if (tactic == nullptr)
        return;
    // A side without a valid leader counts as skill 0, so a leader of skill 1 is ahead of none at
    // all.
    const int attackerSkill = battle.GetAttacker().GetBestLeader().IsValid() ? battle.GetAttacker().GetBestLeader().GetSkill() : 0;
    const int defenderSkill = battle.GetDefender().GetBestLeader().IsValid() ? battle.GetDefender().GetBestLeader().GetSkill() : 0;
    if (CIcon* initiative = window.FindIcon("initiative_indicator"))
    {
        // The comparison is strict for both sides, so with equal skill neither shows the icon.
        const bool ahead = side.IsAttacker() ? attackerSkill > defenderSkill : defenderSkill > attackerSkill;
        if (ahead)
            initiative->Show();
        else
            initiative->Hide();
    }
    SSideCache& cache = side.IsAttacker() ? m_AttackerCache : m_DefenderCache;
    // The skills are compared on each update, but the tactic's name and picture are set again just
    // when the tactic changes.
    if (tactic == cache.m_Tactic)
        return;
    cache.m_Tactic = tactic;
    SetText(&window, "tactic_name", tactic->GetName());
    const std::string texture = BATTLE_TACTIC_FOLDER + tactic->GetPicture() + ".dds";
    CIcon* picture = window.FindIcon("tactic_picture");
    CGraphics* graphics = ShellGraphics(m_Shell);
    if (picture != nullptr && graphics != nullptr && IsBattlePicture(tactic->GetPicture(), texture))
    {
        picture->ReplaceObject(graphics->CreateAnimated2dObject(BATTLE_TACTIC_SPRITE, texture, nullptr));
        picture->Show();
    }
}

// Two icons in the main window serve as anchors. With the window at 100, 50 and an anchor at 20,
// 30, the side window goes to 120, 80. Callers must make sure that m_Window exists.
void CCombatView::PlaceSides() const
{
    const std::pair<CWindow*, const char*> places[] = {{m_AttackerSide, "left_pos"}, {m_DefenderSide, "right_pos"}};
    const SGuiPoint origin = m_Window->GetLayoutPosition();
    for (const auto& [side, anchor] : places)
    {
        const CIcon* icon = FindIcon(anchor);
        if (side == nullptr || icon == nullptr)
            continue;
        const SGuiPoint at = icon->GetLayoutPosition();
        const SGuiPoint target{static_cast<std::int16_t>(origin.m_X + at.m_X),
                               static_cast<std::int16_t>(origin.m_Y + at.m_Y)};
        // A side window already in place is not moved again, since this runs on each update.
        if (side->GetLayoutPosition().m_X != target.m_X || side->GetLayoutPosition().m_Y != target.m_Y)
            side->SetPosition(target);
    }
}

// Starts a new sound when the last one has ended, so the battle is heard as a chain of random
// variants without overlap.
void CCombatView::PlaySound(int kind)
{
    CSound* sound = CSound::GetInstance();
    if (sound != nullptr && m_Sound >= 0 && sound->IsPlaying(m_Sound))
        return;
    const std::string name = combat_figures::ChooseBattleSound(kind, m_Random.Next());
    m_Sound = CSoundConfigurator::GetSound(name, false);
    // A negative number means the configurator does not know the name; it is logged and nothing is
    // played.
    if (m_Sound < 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "Attempting bad sound " << name << std::endl;
        return;
    }
    if (sound != nullptr)
        sound->PlayOnce(m_Sound);
}

// The player's own units of both sides fall back; allies' stay.
void CCombatView::OnRetreat()
{
    CCombat* battle = FindBattle();
    CSession* session = m_Shell.GetSession();
    if (battle == nullptr || session == nullptr)
        return;
    const CCountryTag player = CCurrentGameState::Get().GetLocalTag();
    for (const CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
        for (CUnit* unit : SideUnits(*side))
            if (unit->GetOwner() == player)
                session->PostCommand(std::make_unique<CMoveCommand>(*unit, CMoveCommand::WITHDRAW, true, false, false));
}

// Goes from the particular to the general: elements of the main window first, then the rows, then
// the side panels. The rows use their battle pointer for their texts, so the battle must be found
// alive before they are asked.
STooltip CCombatView::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CCombat* battle = FindBattle();
    if (battle == nullptr || element == nullptr || IsElementNamed(element, "combat_battle_events_icon"))
        return tooltip;
    if (IsElementNamed(element, "combat_terrain"))
    {
        if (const CTerrain* terrain = battle->GetTerrain())
            tooltip.m_Texts[0] = terrain->GetName();
        return tooltip;
    }
    // These elements have a fixed text each, so a name and its key are enough.
    const std::pair<const char*, const char*> keyed[] = {
        {"combat_width", "COMBAT_WIDTH"}, {"positioning", "FLEET_POSITIONING"}, {"retreat_button", "COMBAT_RETREAT"}};
    for (const auto& [name, key] : keyed)
        if (IsElementNamed(element, name))
        {
            tooltip.m_Texts[0] = ElementTooltips::Render(key);
            return tooltip;
        }
    tooltip = GetRowTooltip(*battle, element);
    // An empty row tooltip means that no row holds the element or that the row has nothing to say,
    // so the side panels get their turn.
    if (!tooltip.m_Texts[0].empty() || !tooltip.m_Texts[1].empty())
        return tooltip;
    return GetSideTooltip(*battle, element);
}

// Searches the attacker's lists before the defender's. The row class must be the one the lists
// were filled with for this kind of battle, or the cast would find nothing.
STooltip CCombatView::GetRowTooltip(const CCombat& battle, const CGuiObject* element) const
{
    if (m_Kind == CCombat::KIND_NAVAL)
    {
        for (const bool attacker : {true, false})
            if (const CShipOption* row = FindBattleRowOf<CShipOption>(FindSideList(GetSide(attacker), "ships"), element))
                return row->GetTooltip(element);
    }
    else if (m_Kind == CCombat::KIND_AIR || battle.IsBombing())
    {
        for (const bool attacker : {true, false})
            if (const CWingOption* row = FindBattleRowOf<CWingOption>(FindSideList(GetSide(attacker), "planes"), element))
                return row->GetTooltip(element);
    }
    else if (m_Kind == CCombat::KIND_LAND)
        for (const bool attacker : {true, false})
        {
            if (const CUnitOption* row = FindBattleRowOf<CUnitOption>(FindSideList(GetSide(attacker), "committed"), element))
                return row->GetTooltip(element);
            // A division in reserve shows its chance to join instead of the details, so the two
            // lists are searched one after the other.
            if (const CUnitOption* row = FindBattleRowOf<CUnitOption>(FindSideList(GetSide(attacker), "reserves"), element))
                return row->GetReserveTooltip();
        }
    return STooltip();
}

STooltip CCombatView::GetSideTooltip(const CCombat& battle, const CGuiObject* element) const
{
    STooltip tooltip;
    // Both side windows use the same element names, so the name alone does not tell the sides
    // apart; the side window has to accept the element as well.
    const auto isIn = [element](CWindow* side, const char* name) {
        return side != nullptr && element->GetName() == name && side->IsSame(element);
    };
    if (m_Kind == CCombat::KIND_LAND)
    {
        // The tactic's description is offered in land battles alone, and a side without a tactic
        // is passed over.
        for (const bool attacker : {true, false})
        {
            const CCombatTactic* tactic = (attacker ? battle.GetAttacker() : battle.GetDefender()).GetTactic();
            if (tactic != nullptr && (isIn(GetSide(attacker), "tactic_name") || isIn(GetSide(attacker), "tactic_picture")))
            {
                tooltip.m_Texts[0] = tactic->GetDescription();
                return tooltip;
            }
        }
        if (IsElementNamed(element, "combat_attack_indicator"))
        {
            // The defender is asked first, the same order of precedence as in
            // GetAttackIndicatorFrame.
            const char* key = battle.IsDefenderTacticCountered()   ? "DEFENDER_COUNTERED"
                              : battle.IsAttackerTacticCountered() ? "ATTACKER_COUNTERED"
                                                                   : "NONE_COUNTERED";
            tooltip.m_Texts[0] = ElementTooltips::Render(key);
            return tooltip;
        }
    }
    for (const bool attacker : {true, false})
        if (isIn(GetSide(attacker), "leader_name") || isIn(GetSide(attacker), "leader_photo"))
        {
            const CLeader& ours = (attacker ? battle.GetAttacker() : battle.GetDefender()).GetBestLeader();
            const CLeader& theirs = (attacker ? battle.GetDefender() : battle.GetAttacker()).GetBestLeader();
            // Hovering the panel of a side without a valid leader gives an empty tooltip and ends
            // the search.
            if (!ours.IsValid())
                return tooltip;
            tooltip.m_Texts[0] = ours.GetTooltip();
            // Uses the same strict comparison as the initiative icon, with a missing opponent
            // counted as skill 0, so the line appears together with the icon.
            if (ours.GetSkill() > (theirs.IsValid() ? theirs.GetSkill() : 0))
                tooltip.m_Texts[1] += ElementTooltips::Render("LEADER_INITIATIVE");
            return tooltip;
        }
    return tooltip;
}

CIcon* CCombatView::FindIcon(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindIcon(name) : nullptr;
}

// Tries the ordinary text box first and the instant one second, so callers need not know which
// sort the interface uses. A name that fits neither is ignored.
void CCombatView::SetText(CWindow* window, const char* name, const std::string& text) const
{
    if (window == nullptr)
        return;
    if (CGuiTextBox* box = window->FindTextBox(name))
    {
        // Compares with the shown text first, since most callers pass the same text on each
        // update.
        if (box->GetShownText() != text)
            box->SetText(text);
    }
    else if (CInstantTextBox* instant = window->FindInstantTextBox(name))
        instant->SetText(text);
}
