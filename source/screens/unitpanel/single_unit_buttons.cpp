// The command button row of the unit panel.

#include "screens/unitpanel/single_unit_buttons.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "commands/create_unit_command.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "screens/unitpanel/unit_panel_confirmations.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/split_command.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <memory>

namespace
{
// The refresh hides these and then shows at most one, and all of them share one click glue. The
// destructor spells the same names out again, so a name added here has to be added there too.
constexpr const char* HEADQUARTERS_BUTTONS[] = {"create_corps", "create_army", "create_armygroup", "create_theatre"};
constexpr const char* EDIT_THEATRE = "edit_theatre";

// A null province and a province without a template both count as not land, so callers can hand
// over a unit's location unchecked.
bool IsLandProvince(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// The headquarters button of a level: a division gets a corps, a corps an
// army and so on; a theatre edits its area; fleets and air units get none.
const char* GetHeadquartersButton(int level)
{
    switch (level)
    {
    case LEVEL_DIVISION: return "create_corps";
    case LEVEL_CORPS: return "create_army";
    case LEVEL_ARMY: return "create_armygroup";
    case LEVEL_ARMYGROUP: return "create_theatre";
    case LEVEL_THEATRE: return EDIT_THEATRE;
    // Null tells RefreshHeadquarters to show nothing, so the buttons hidden at the start of the
    // refresh stay hidden.
    default: return nullptr;
    }
}

// True for an army aboard a fleet or a plane. Any other unit gives false, because AsArmy is null
// for it.
bool IsCarried(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr && (army->GetCarryingNavy() != nullptr || army->GetCarryingAir() != nullptr);
}

bool IsExpeditionary(const CUnit& unit)
{
    return unit.GetExpeditionaryOwner().IsValid();
}

// The reverse of IsCarried: it asks a fleet or an air unit whether armies are aboard. An army
// falls through both casts and gives false.
bool CarriesArmies(const CUnit& unit)
{
    if (const CNavy* navy = unit.AsNavy())
        return !navy->GetCarriedUnits().empty();
    if (const CAir* air = unit.AsAir())
        return !air->GetCarriedUnits().empty();
    return false;
}

// The level is tested first, so a lower unit that merely belongs to a theatre with fronts does not
// count; only the theatre's own unit does.
bool HasFrontTheatre(const CUnit& unit)
{
    if (unit.GetLevel() != LEVEL_THEATRE)
        return false;
    const CTheatre* theatre = unit.GetTheatre();
    return theatre != nullptr && !theatre->GetFronts().empty();
}

std::string Render(const char* key)
{
    return ElementTooltips::Render(key);
}
} // namespace

// Wires the widgets to the handlers, then runs a first refresh so that the row shows the unit's
// state at once. A widget the window lacks is skipped, both here and in the destructor.
CSingleUnitButtons::CSingleUnitButtons(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Shell(shell), m_Unit(&unit), m_PriorityGlue(this),
      m_UpgradeGlue(this), m_ReinforceGlue(this), m_DetachGlue(this), m_AttachGlue(this), m_HeadquartersGlue(this),
      m_LoadGlue(this), m_UnloadGlue(this), m_LoadPlaneGlue(this), m_UnloadPlaneGlue(this), m_DisbandGlue(this),
      m_NewUnitGlue(this), m_EditTheatreGlue(this)
{
    ConnectBox("prio_checkbox", m_PriorityGlue, &CSingleUnitButtons::OnTogglePrioritize);
    ConnectBox("upgrade_checkbox", m_UpgradeGlue, &CSingleUnitButtons::OnToggleUpgrade);
    ConnectBox("reinf_checkbox", m_ReinforceGlue, &CSingleUnitButtons::OnToggleReinforce);
    Connect("detach_button", m_DetachGlue, &CSingleUnitButtons::OnDetach);
    Connect("attach_button", m_AttachGlue, &CSingleUnitButtons::OnAttach);
    // Four names end up on one glue. Connect stores the same handler each time, and
    // OnCreateHeadquarters needs no hint of which button was pressed because only the unit goes
    // into the command.
    for (const char* name : HEADQUARTERS_BUTTONS)
        Connect(name, m_HeadquartersGlue, &CSingleUnitButtons::OnCreateHeadquarters);
    Connect("load_button", m_LoadGlue, &CSingleUnitButtons::OnLoad);
    Connect("unload_button", m_UnloadGlue, &CSingleUnitButtons::OnUnload);
    Connect("load_plane_button", m_LoadPlaneGlue, &CSingleUnitButtons::OnLoadPlane);
    Connect("unload_plane_button", m_UnloadPlaneGlue, &CSingleUnitButtons::OnUnloadPlane);
    Connect("disbandbutton", m_DisbandGlue, &CSingleUnitButtons::OnDisband);
    Connect("newunitbutton", m_NewUnitGlue, &CSingleUnitButtons::OnNewUnit);
    Connect(EDIT_THEATRE, m_EditTheatreGlue, &CSingleUnitButtons::OnEditTheatre);
    SetFrame(EDIT_THEATRE, THEATRE_EDIT_OFF_FRAME);
    Refresh();
}

// The glues are members and die before the base class part of this object, while the buttons hold
// plain pointers to them. Each glue is taken off its button first, or a button could call into a
// destroyed observer. Every Connect and ConnectBox in the constructor needs its entry in these
// tables.
CSingleUnitButtons::~CSingleUnitButtons()
{
    const std::pair<const char*, CButtonObserverGlue<CSingleUnitButtons>*> buttons[] = {
        {"detach_button", &m_DetachGlue},       {"attach_button", &m_AttachGlue},
        {"create_corps", &m_HeadquartersGlue},  {"create_army", &m_HeadquartersGlue},
        {"create_armygroup", &m_HeadquartersGlue}, {"create_theatre", &m_HeadquartersGlue},
        {"load_button", &m_LoadGlue},           {"unload_button", &m_UnloadGlue},
        {"load_plane_button", &m_LoadPlaneGlue}, {"unload_plane_button", &m_UnloadPlaneGlue},
        {"disbandbutton", &m_DisbandGlue},      {"newunitbutton", &m_NewUnitGlue},
        {EDIT_THEATRE, &m_EditTheatreGlue}};
    for (const auto& [name, glue] : buttons)
        if (CButton* button = FindButton(name))
            button->RemoveObserver(glue);
    const std::pair<const char*, CCheckBoxObserverGlue<CSingleUnitButtons>*> boxes[] = {
        {"prio_checkbox", &m_PriorityGlue}, {"upgrade_checkbox", &m_UpgradeGlue}, {"reinf_checkbox", &m_ReinforceGlue}};
    for (const auto& [name, glue] : boxes)
        if (CCheckBox* box = FindCheckBox(name))
            box->RemoveObserver(glue);
}

void CSingleUnitButtons::Connect(const char* name, CButtonObserverGlue<CSingleUnitButtons>& glue,
                                 void (CSingleUnitButtons::*handler)())
{
    // The handler is set before the glue is registered, so the button never holds a glue without a
    // target.
    glue.m_OnClick = handler;
    if (CButton* button = FindButton(name))
        button->AddObserver(&glue);
}

void CSingleUnitButtons::ConnectBox(const char* name, CCheckBoxObserverGlue<CSingleUnitButtons>& glue,
                                    void (CSingleUnitButtons::*handler)(CCheckBox*))
{
    // The refresh sets the boxes without events: a change is the player's.
    glue.m_OnChanged = handler;
    if (CCheckBox* box = FindCheckBox(name))
        box->AddObserver(&glue);
}

bool CSingleUnitButtons::IsLocked() const
{
    return m_Shell.IsUnitPanelLocked();
}

void CSingleUnitButtons::Enable(const char* name, bool enabled) const
{
    CButton* button = FindButton(name);
    // IsDisabled is the opposite of the wanted state, so the two being unequal means the button is
    // already right. With enabled true and a button that is not disabled, false != true returns
    // early; Enable and Disable run only on a real change.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

// Brings the whole row in line with the unit and may be repeated at will. Once the unit is gone
// the reference gives null and the row is left as it was. The headquarters buttons are hidden
// before RefreshHeadquarters picks one, since the level decides which is shown and the previous
// one must not linger.
void CSingleUnitButtons::Refresh()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    const bool locked = IsLocked();
    for (const char* name : HEADQUARTERS_BUTTONS)
        ShowElement(name, false);
    ShowElement(EDIT_THEATRE, false);
    RefreshAttachment(*unit, locked);
    RefreshHeadquarters(*unit, locked);
    RefreshCheckBoxes(*unit, locked);
    RefreshTransport(*unit);
    // The disband and new unit rules look only at the unit, not at the lock, so they are skipped
    // here; running them would turn the buttons on again.
    if (locked)
    {
        Enable("disbandbutton", false);
        Enable("newunitbutton", false);
    }
    else
    {
        RefreshDisband(*unit);
        RefreshNewUnit(*unit);
    }
    // Runs even while the panel is locked, so a unit ordered before the lock is still picked up
    // when it appears.
    CompleteNewUnit(*unit);
}

// Walks the units of the owner's country and stops at the first that would take this unit as a
// child. The unit itself is passed over, and a unit without an owning country cannot be attached.
bool CSingleUnitButtons::CanBeAttached(const CUnit& unit) const
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return false;
    for (const auto& candidate : owner->GetUnits().GetUnits())
        if (candidate.get() != &unit && candidate->CanAttachChild(unit, false))
            return true;
    return false;
}

void CSingleUnitButtons::RefreshAttachment(const CUnit& unit, bool locked)
{
    // Without a parent there is nothing to detach from, so only the attach button shows. It is off
    // when the panel is locked, for a carrier air group, or when no unit would take this one.
    // CanBeAttached comes last because it walks the country's units.
    if (unit.GetParent() == nullptr)
    {
        ShowElement("attach_button", true);
        ShowElement("detach_button", false);
        Enable("attach_button", !locked && !unit.IsCarrierAirGroup() && CanBeAttached(unit));
        return;
    }
    if (locked)
    {
        Enable("detach_button", false);
        return;
    }
    ShowElement("attach_button", false);
    // A carrier air group with a parent shows neither button.
    ShowElement("detach_button", !unit.IsCarrierAirGroup());
}

// Decides whether there is room for a headquarters directly above the unit and whether the shell
// allows the cost. Manpower is checked separately by RefreshHeadquarters.
bool CSingleUnitButtons::MayGetHeadquarters(const CUnit& unit, bool locked) const
{
    if (locked)
        return false;
    const CUnit* parent = unit.GetParent();
    // Room exists only if the parent's level number is at least two below the unit's. A unit at 4
    // under a parent at 3 gives 3 + 1 >= 4 and is refused; under a parent at 2 it gives 3 >= 4,
    // which fails, so a headquarters fits between. A unit without a parent passes.
    if (parent != nullptr && parent->GetLevel() + 1 >= unit.GetLevel())
        return false;
    return m_Shell.CanAffordHeadquarters();
}

void CSingleUnitButtons::RefreshHeadquarters(const CUnit& unit, bool locked)
{
    if (const char* button = GetHeadquartersButton(unit.GetLevel()))
        ShowElement(button, true);
    const CCountry* owner = unit.GetOwner().GetCountry();
    // Cost and manpower are compared as raw values of the same fixed-point kind, without rounding.
    // Having exactly the cost is enough.
    const std::int64_t cost = CSubUnitDataBase::GetInstance()
                                  .GetSlot(SLOT_HQ_BRIGADE)
                                  .GetStatistic(STAT_BUILD_COST_MANPOWER)
                                  .GetRaw();
    const bool enabled =
        MayGetHeadquarters(unit, locked) && owner != nullptr && owner->GetManpower().GetRaw() >= cost;
    // All four get the same state, hidden ones included, so whichever is shown is right. The
    // theatre's edit button is not in this list and its state is not touched here.
    for (const char* name : HEADQUARTERS_BUTTONS)
        Enable(name, enabled);
}

void CSingleUnitButtons::RefreshCheckBoxes(const CUnit& unit, bool locked)
{
    const std::pair<const char*, bool> boxes[] = {
        {"prio_checkbox", unit.IsPrioritised()}, {"reinf_checkbox", unit.CanReinforce()}, {"upgrade_checkbox", unit.CanUpgrade()}};
    for (const auto& [name, checked] : boxes)
    {
        CCheckBox* box = FindCheckBox(name);
        if (box == nullptr)
            continue;
        // The silent setters matter: an ordinary change would reach the toggle handlers, which
        // would post a command on every refresh and flip the unit's setting back.
        if (checked)
            box->SetCheckedSilently();
        else
            box->ResetSilently();
        if (locked)
            box->Deactivate();
        else
            box->Activate();
    }
}

// An army is on a fleet, on a plane or on neither, and each state picks one button per pair. On a
// fleet only the sea unload shows, on a plane only the plane unload, otherwise both load buttons.
// A unit that is not an army gets none of the four.
void CSingleUnitButtons::RefreshTransport(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    const bool onFleet = army != nullptr && army->GetCarryingNavy() != nullptr;
    const bool onPlanes = army != nullptr && army->GetCarryingAir() != nullptr;
    if (onFleet)
    {
        ShowElement("unload_button", true);
        ShowElement("load_button", false);
        // Unloading from a fleet needs land under the army; at sea the button stays visible but
        // off.
        Enable("unload_button", IsLandProvince(unit.GetLocation()));
    }
    else if (army != nullptr && !onPlanes)
    {
        ShowElement("unload_button", false);
        ShowElement("load_button", true);
        Enable("load_button", FindTransportFleet() != nullptr);
    }
    else
    {
        ShowElement("unload_button", false);
        ShowElement("load_button", false);
    }
    if (onPlanes)
    {
        ShowElement("unload_plane_button", true);
        ShowElement("load_plane_button", false);
        // The carrying plane is known to exist here, as onPlanes was worked out from the same
        // pointer.
        Enable("unload_plane_button", army->GetCarryingAir()->IsAtBase());
    }
    else if (army != nullptr && !onFleet)
    {
        ShowElement("unload_plane_button", false);
        ShowElement("load_plane_button", true);
        Enable("load_plane_button", FindTransportPlane() != nullptr);
    }
    else
    {
        ShowElement("unload_plane_button", false);
        ShowElement("load_plane_button", false);
    }
}

// A unit that is carried, is a theatre with fronts, serves as an expeditionary force or is
// fighting cannot be disbanded.
void CSingleUnitButtons::RefreshDisband(const CUnit& unit)
{
    const bool forbidden = IsCarried(unit) || HasFrontTheatre(unit) || IsExpeditionary(unit) || unit.IsInCombat();
    Enable("disbandbutton", !forbidden);
}

void CSingleUnitButtons::RefreshNewUnit(const CUnit& unit)
{
    // An army with a leader needs one more subunit than one without. With a leader, 2 subunits
    // give 2 <= 2 and are refused while 3 pass; without a leader, 2 <= 1 fails and 2 are enough.
    const int least = unit.GetLeader().IsValid() ? 2 : 1;
    const bool forbidden = (unit.AsArmy() != nullptr && unit.GetSubUnitCount() <= least) || unit.IsInCombat() ||
                           IsExpeditionary(unit) || CarriesArmies(unit) || IsCarried(unit) ||
                           unit.GetAttackDelay().GetRaw() > 0;
    // The count above one repeats the army rule but is what holds for fleets and air units, which
    // skip the test on least. With several units selected the button is off.
    Enable("newunitbutton", !forbidden && m_Shell.GetSelectionCount() == 1 && unit.GetSubUnitCount() > 1);
}

// Second half of OnNewUnit. The posted command creates the unit later, so each refresh looks up
// the identity that was kept and returns until it resolves. Then the new unit joins the selection,
// the reorganise window opens and, where the parent allows it, an attach command is posted.
void CSingleUnitButtons::CompleteNewUnit(CUnit& unit)
{
    if (m_PendingNewUnit.IsNull())
        return;
    CUnit* created = CRef<CUnit>::Resolve(m_PendingNewUnit);
    if (created == nullptr)
        return;
    // Cleared before the calls into the shell, so the follow-up is done once per created unit and
    // OnNewUnit can order another.
    m_PendingNewUnit = CID();
    m_Shell.AddToSelection(*created);
    m_Shell.OpenReorganiseWindow();
    CUnit* parent = unit.GetParent();
    if (parent != nullptr && parent->CanAttachChild(unit, false) && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CAttachUnitCommand>(*created, *parent));
}

// Returns the first fleet in the army's province that can load it, or null. The army must stand on
// land, out of combat, in a province whose naval base has a size above zero. The button state, the
// tooltip and OnLoad all ask here, so they agree.
CNavy* CSingleUnitButtons::FindTransportFleet() const
{
    CUnit* unit = m_Unit.Get();
    CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
    CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    if (army == nullptr || !IsLandProvince(location) || unit->IsInCombat() ||
        location->GetNavalBaseBuilding() == nullptr || location->GetNavalBaseBuilding()->GetSize().GetRaw() <= 0)
        return nullptr;
    for (CUnit* present : location->GetUnits())
        if (CNavy* fleet = present->AsNavy(); fleet != nullptr && fleet->CanLoadArmy(*army))
            return fleet;
    return nullptr;
}

// Like FindTransportFleet, but it needs an air base and searches the units based there rather than
// those present in the province. The plane must be at its base and able to paradrop this very
// army.
CAir* CSingleUnitButtons::FindTransportPlane() const
{
    CUnit* unit = m_Unit.Get();
    CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
    CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    if (army == nullptr || !IsLandProvince(location) || unit->IsInCombat() ||
        location->GetAirBaseBuilding() == nullptr || location->GetAirBaseBuilding()->GetSize().GetRaw() <= 0)
        return nullptr;
    for (CUnit* based : location->GetAirBase().GetUnits())
        if (CAir* air = based->AsAir(); air != nullptr && air->IsAtBase() && air->CanParadropArmy(*army))
            return air;
    return nullptr;
}

// The command handlers fetch the unit again at each click and check it for null, since it may have
// gone after the last refresh. They change nothing themselves; the posted command does, and a
// later refresh shows the result.
void CSingleUnitButtons::OnDetach()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    m_Shell.GetSession()->PostCommand(std::make_unique<CDetachUnitCommand>(*unit));
}

// Posts nothing: it opens the panel in which the new parent is chosen.
void CSingleUnitButtons::OnAttach()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked())
        return;
    m_Shell.OpenAttachmentPanel(*unit);
}

// Serves all four headquarters buttons. The price is asked again because it may have become too
// high since the button was enabled.
void CSingleUnitButtons::OnCreateHeadquarters()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || !m_Shell.CanAffordHeadquarters() || m_Shell.GetSession() == nullptr)
        return;
    m_Shell.GetSession()->PostCommand(std::make_unique<CCreateHigherCommand>(*unit));
}

void CSingleUnitButtons::OnEditTheatre()
{
    CUnit* unit = m_Unit.Get();
    CButton* button = FindButton(EDIT_THEATRE);
    if (unit == nullptr || button == nullptr || IsLocked())
        return;
    // Each press flips the mode. On the first the map mode is set for the unit, on the second it
    // is given null; the button's frame follows the flag so that the two stay in step.
    m_EditingTheatre = !m_EditingTheatre;
    m_Shell.SetMapModeForObject(m_EditingTheatre ? unit : nullptr);
    SetFrame(EDIT_THEATRE, m_EditingTheatre ? THEATRE_EDIT_ON_FRAME : THEATRE_EDIT_OFF_FRAME);
}

// The box itself is ignored, because the command toggles the unit's own setting. The next refresh
// then sets the box from the unit, whatever the click made it show.
void CSingleUnitButtons::OnTogglePrioritize(CCheckBox*)
{
    if (CUnit* unit = m_Unit.Get(); unit != nullptr && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CTogglePrioritizeCommand>(*unit));
}

void CSingleUnitButtons::OnToggleUpgrade(CCheckBox*)
{
    if (CUnit* unit = m_Unit.Get(); unit != nullptr && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CToggleUpgradeCommand>(*unit));
}

void CSingleUnitButtons::OnToggleReinforce(CCheckBox*)
{
    if (CUnit* unit = m_Unit.Get(); unit != nullptr && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CToggleReinforceCommand>(*unit));
}

void CSingleUnitButtons::OnLoad()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    // The fleet is searched anew, as it may have left since the refresh. A fleet found also proves
    // that the unit is an army, which makes the dereference of AsArmy valid.
    if (CNavy* fleet = FindTransportFleet())
        m_Shell.GetSession()->PostCommand(std::make_unique<CLoadArmyCommand>(*unit->AsArmy(), *fleet));
}

void CSingleUnitButtons::OnUnload()
{
    CUnit* unit = m_Unit.Get();
    // No search vouches for the army here, so the cast is checked before it is dereferenced.
    if (unit == nullptr || unit->AsArmy() == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    m_Shell.GetSession()->PostCommand(std::make_unique<CUnloadArmyCommand>(*unit->AsArmy()));
}

void CSingleUnitButtons::OnLoadPlane()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    // As in OnLoad, a plane found implies that the unit is an army.
    if (CAir* air = FindTransportPlane())
        m_Shell.GetSession()->PostCommand(std::make_unique<CLoadOnPlaneCommand>(*unit->AsArmy(), *air));
}

void CSingleUnitButtons::OnUnloadPlane()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || unit->AsArmy() == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    m_Shell.GetSession()->PostCommand(std::make_unique<CUnloadFromPlaneCommand>(*unit->AsArmy()));
}

// Opens a confirmation and posts nothing itself. It needs the shell's gui to build the dialog.
void CSingleUnitButtons::OnDisband()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || m_Shell.GetGui() == nullptr)
        return;
    m_Shell.AddUpdateable(new CConfirmDisband(m_Shell, *m_Shell.GetGui(), *unit));
}

// Two ways: with the control key held the unit is split by one command, otherwise an empty-handed
// request for one new unit is posted and CompleteNewUnit finishes the job.
void CSingleUnitButtons::OnNewUnit()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || IsLocked() || m_Shell.GetSession() == nullptr)
        return;
    if (m_Shell.IsControlKeyDown())
    {
        // The command reserves one identity per new unit as it is made.
        if (CUnitSplitCommand::CanSplit(*unit))
            m_Shell.GetSession()->PostCommand(std::make_unique<CUnitSplitCommand>(*unit, true));
        return;
    }
    // Only one new unit may be on order at a time, since a second identity would overwrite the
    // first and its unit would never be picked up. The location is needed below for the province.
    if (!m_PendingNewUnit.IsNull() || unit->GetLocation() == nullptr)
        return;
    const CUnitBase* base = unit->GetBase();
    // A unit without a base, or whose base has no province, sends -1 as its base province.
    const CProvince* baseProvince = base != nullptr ? base->GetProvince() : nullptr;
    const std::int32_t kind = unit->IsNaval() ? CCreateUnitCommand::KIND_NAVY
                              : unit->IsAir() ? CCreateUnitCommand::KIND_AIR
                                              : CCreateUnitCommand::KIND_ARMY;
    auto command = std::make_unique<CCreateUnitCommand>(unit->GetOwner(), unit->GetLocation()->GetProvinceID(), kind,
                                                        baseProvince != nullptr ? baseProvince->GetProvinceID() : -1,
                                                        true);
    // The identity has to be read before the command is moved into the session; afterwards the
    // pointer is empty.
    m_PendingNewUnit = command->GetUnitId();
    m_Shell.GetSession()->PostCommand(std::move(command));
}

// Picks the texts by the element's name. An unknown name, a null element or a unit that is gone
// gives an empty tooltip. The two references write straight into the result.
STooltip CSingleUnitButtons::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    std::string& first = tooltip.m_Texts[0];
    std::string& second = tooltip.m_Texts[1];
    const CArmy* army = unit->AsArmy();
    if (name == "attach_button")
    {
        const CButton* button = FindButton("attach_button");
        // Follows the button's present state instead of repeating the search through the country's
        // units, so text and button cannot differ.
        first = Render(button != nullptr && button->IsDisabled() ? "UW_NOT_POSSIBLE_TO_ATTACH" : "UW_ATTACH");
    }
    else if (name == "detach_button")
        first = Render("UW_DETACH");
    else if (name == "oob_button")
        first = Render("UW_OPEN_OOB_BROWSER");
    else if (name == "disbandbutton")
    {
        first = Render("DISBAND_UNIT");
        second = Render("DISBAND_UNIT_DRO");
    }
    else if (name == "newunitbutton")
    {
        first = Render("NEW_UNIT");
        second = Render("NEW_UNIT_DRO") + "\n\n" +
                 ElementTooltips::Render("SPLIT_UNITS_DESC", {{"NUM", std::to_string(unit->GetSubUnitCount())}});
    }
    else if (name == "prio_checkbox")
        first = Render(unit->IsPrioritised() ? "UW_TURN_OFF_PRIO" : "UW_TURN_ON_PRIO");
    else if (name == "reinf_checkbox")
        first = Render(unit->CanReinforce() ? "UW_TURN_OFF_REINF" : "UW_TURN_ON_REINF");
    else if (name == "upgrade_checkbox")
        first = Render(unit->CanUpgrade() ? "UW_TURN_OFF_UPGRADE" : "UW_TURN_ON_UPGRADE");
    else if (name == "create_corps" || name == "create_army" || name == "create_armygroup" || name == "create_theatre")
    {
        const char* key = name == "create_corps"  ? "UW_CREATE_CORPS"
                          : name == "create_army" ? "UW_CREATE_ARMY"
                          : name == "create_armygroup" ? "UW_CREATE_ARMYGROUP"
                                                       : "UW_CREATE_THEATHRE";
        first = Render(key);
        second = GetHeadquartersTooltip("UW_CREATE_ABOVE_DRO");
    }
    else if (name == EDIT_THEATRE)
    {
        first = Render("UW_EDIT_THEATRE");
        second = Render("UW_EDIT_THEATRE_DRO");
    }
    else if (name == "unload_button")
        first = Render(IsLandProvince(unit->GetLocation()) ? "UW_UNLOAD_VALID" : "UW_UNLOAD_NOT_VALID");
    else if (name == "load_button")
        first = Render(FindTransportFleet() != nullptr ? "UW_LOAD_IS_VALID" : "UW_LOAD_NO_FLEET_FOUND");
    else if (name == "unload_plane_button")
    {
        const CAir* carrier = army != nullptr ? army->GetCarryingAir() : nullptr;
        first = Render(carrier != nullptr && carrier->IsAtBase() ? "UW_UNLOAD_PLANE_BASE_OK" : "UW_UNLOAD_PLANE_BASE_ONLY");
    }
    else if (name == "load_plane_button" && army != nullptr)
        first = GetLoadPlaneTooltip(*army);
    return tooltip;
}

std::string CSingleUnitButtons::GetHeadquartersTooltip(const char* key) const
{
    std::string text = Render(key);
    // In the deployment stage the line break is added even when the cost text is empty; outside it
    // only a text that exists is appended.
    if (m_Shell.IsSetupInDeploymentStage() || !m_Shell.GetHeadquartersCostText().empty())
        text += "\n" + m_Shell.GetHeadquartersCostText();
    return text;
}

// Explains the load button in order: a plane is ready, a subunit lacks organisation, or some other
// condition fails. The first weak subunit settles it.
std::string CSingleUnitButtons::GetLoadPlaneTooltip(const CArmy& army) const
{
    if (FindTransportPlane() != nullptr)
        return Render("UW_LOAD_PLANE");
    const std::int64_t least = MilitaryDefine(EMilitaryDefine::PARATROOP_MISSION_ORG_REQ).GetRaw();
    for (const auto& subUnit : army.GetSubUnits())
    {
        const std::int64_t maximum = subUnit->GetMaxOrganisation(false, false).GetRaw();
        // The share of organisation is worked out in thousandths to match the raw define: raw
        // 20000 of 50000 gives 400. The product is taken in 64 bits, as 3000000 * 1000 would not
        // fit in 32. A maximum of zero or less counts as too low and is tested first, which keeps
        // it out of the division.
        if (maximum <= 0 || std::int64_t{subUnit->GetOrganisation().GetRaw()} * 1000 / maximum < least)
            return Render("UW_LOAD_PLANE_FAIL_LOW_ORG");
    }
    return Render("UW_LOAD_PLANE_FAIL");
}
