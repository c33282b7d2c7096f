// The theatre screen's theatre and front rows.

#include "screens/theatres/theatre_rows.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/area_border.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "orders/unit_plan.h"
#include "screens/theatres/theatre_build_orders.h"
#include "screens/theatres/theatre_figures.h"
#include "screens/theatres/theatre_view.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"

namespace
{
// Fills and drives the two kinds of row of the theatre screen, one per theatre and one per front.
// Both keep the theatre's id instead of a pointer and look it up at each use, so a row whose
// theatre is gone leaves its last figures standing. A click on a theatre row just passes the
// choice to the view. A front row picks its province first, then fills its texts, and after that
// redraws in Refresh while its m_Refresh flag is set; its buttons step the stance, centre the map
// or order units from the row's own needs.
const CUnit* HeadquartersOf(const CID& theatre)
{
    const CTheatre* found = FindTheatreById(theatre);
    return found != nullptr ? found->GetUnit() : nullptr;
}

std::int32_t OddsOf(const CUnit& headquarters)
{
    return headquarters.GetPlan().GetPowerRatio().GetRaw();
}

void ShowFrame(const CWindow* window, const char* name, int frame)
{
    // Bands count from 1 and icon states from 0, so band 3 shows state 2.
    if (CIcon* icon = window != nullptr ? window->FindIcon(name) : nullptr)
        icon->SetState(frame - 1);
}

CButton* FindRowButton(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

void EnableButton(CButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}
} // namespace

CTheatreEntry::CTheatreEntry(CInGameIdler& shell, CTheatreView& view, const CTheatre& theatre)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Glue(this),
      m_Theatre(theatre.GetId()), m_View(view)
{
    m_Glue.m_OnClick = &CTheatreEntry::OnClick;
    m_Button = FindRowButton(m_Window, "background_button");
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
    Fill();
}

CTheatreEntry::~CTheatreEntry()
{
    Detach();
}

// The observer has to come off while the button still exists, so this goes before the base class
// takes the window down.
void CTheatreEntry::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

// Runs from DestroyWindow and again from the destructor; clearing the pointer makes the second
// call do nothing.
void CTheatreEntry::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

void CTheatreEntry::Fill()
{
    const CUnit* headquarters = HeadquartersOf(m_Theatre);
    if (headquarters == nullptr || m_Window == nullptr)
        return;
    SetElementText(*m_Window, "title", headquarters->GetName());
    if (CIcon* flag = m_Window->FindIcon("country_icon"))
        flag->SetCountryIndex(headquarters->GetOwner().GetIndex());
    Refresh();
}

void CTheatreEntry::Refresh()
{
    if (const CUnit* headquarters = HeadquartersOf(m_Theatre))
        ShowFrame(m_Window, "theatre_plupp", theatres::GetOddsBand(OddsOf(*headquarters)));
}

void CTheatreEntry::OnClick()
{
    // The row may outlive its theatre, and a dead id must not become the selection.
    if (FindTheatreById(m_Theatre) != nullptr)
        m_View.SelectTheatre(m_Theatre);
}

CAreaEntry::CAreaEntry(CInGameIdler& shell, CTheatreView& view, const CTheatre& theatre, const CAreaBorder& front)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_GotoGlue(this),
      m_BuildGlue(this), m_StanceGlue(this), m_Theatre(theatre.GetId()), m_View(view),
      m_OtherSide(front.GetLocalEnemy()),
      m_Needs(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0)
{
    m_GotoGlue.m_OnClick = &CAreaEntry::OnGoto;
    m_BuildGlue.m_OnClick = &CAreaEntry::OnBuild;
    m_StanceGlue.m_OnClick = &CAreaEntry::OnStance;
    for (const CProvince* province : front.GetProvinces())
        if (province != nullptr)
            m_FrontProvinces.push_back(province->GetProvinceID());
    ChooseProvince();
    if (const CUnit* headquarters = theatre.GetUnit())
        Fill(*headquarters);
}

CAreaEntry::~CAreaEntry()
{
    Detach();
}

void CAreaEntry::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CAreaEntry::Detach()
{
    // Each pair names the glue that was added to the button, so exactly those come off again; the
    // cleared list lets the destructor call this after DestroyWindow.
    for (const auto& [button, glue] : m_Attached)
        button->RemoveObserver(glue);
    m_Attached.clear();
}

void CAreaEntry::Attach(const char* name, CButtonObserverGlue<CAreaEntry>& glue)
{
    if (CButton* button = FindRowButton(m_Window, name))
    {
        button->AddObserver(&glue);
        m_Attached.emplace_back(button, &glue);
    }
}

std::vector<CProvince*> CAreaEntry::GetProvinces() const
{
    std::vector<CProvince*> provinces;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return provinces;
    // Ids the map does not resolve are left out, so a position in this result need not match one
    // in m_FrontProvinces.
    for (int id : m_FrontProvinces)
        if (CProvince* province = map->GetProvince(id))
            provinces.push_back(province);
    return provinces;
}

const CUnit* CAreaEntry::FindHeadquarters() const
{
    return HeadquartersOf(m_Theatre);
}

void CAreaEntry::ChooseProvince()
{
    const std::vector<CProvince*> provinces = GetProvinces();
    std::vector<std::int64_t> values;
    // Values and provinces run in step, which lets the chosen position pick from the same list
    // below. Fewer than 2 provinces give -1 and so id 0.
    for (const CProvince* province : provinces)
        values.push_back(theatres::GetProvinceWeightValue(*province));
    const int chosen = theatres::ChooseFrontProvince(values);
    m_Province = chosen >= 0 ? provinces[static_cast<std::size_t>(chosen)]->GetProvinceID() : 0;
}

void CAreaEntry::ShowPicture(const CProvince& province) const
{
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    CIcon* icon = m_Window != nullptr ? m_Window->FindIcon("theatres_continent") : nullptr;
    if (graphics == nullptr || icon == nullptr)
        return;
    const std::string sprite = theatres::ChooseFrontPicture(province, m_OtherSide.GetCountry(), [graphics](const std::string& name) {
        return graphics->GetTypes().FindSpriteType(name) != nullptr;
    });
    if (!sprite.empty())
        icon->ReplaceSprite(sprite);
}

void CAreaEntry::Fill(const CUnit& headquarters)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* province = map != nullptr && m_Province != 0 ? map->GetProvince(m_Province) : nullptr;
    // Returns before the buttons are attached, so a row without a province does not react to
    // clicks.
    if (province == nullptr || m_Window == nullptr)
        return;
    ShowPicture(*province);
    const CCountry* other = m_OtherSide.GetCountry();
    SetElementText(*m_Window, "title",
                   LocalizeWithTwoParams("FRONT_TITLE", "FROM", province->GetName(), "TO",
                                         other != nullptr ? other->GetName() : std::string()));
    Attach("goto_button", m_GotoGlue);
    Attach("build", m_BuildGlue);
    Attach("stance", m_StanceGlue);
    // Taken before Refresh, which writes the name of m_Stance; from here on the row steps its own
    // copy and leaves the plan alone.
    m_Stance = headquarters.GetPlan().GetStance();
    Refresh();
}

void CAreaEntry::Refresh()
{
    // The view calls this at each update while it is open, so the flag limits the needs
    // calculation to the first pass and to stance clicks.
    if (!m_Refresh)
        return;
    const CUnit* headquarters = FindHeadquarters();
    if (headquarters == nullptr || m_Window == nullptr)
    {
        // Cleared here as well, so a row without a headquarters gives up until the next stance
        // click.
        m_Refresh = false;
        return;
    }
    const CUnitPlan& plan = headquarters->GetPlan();
    const std::string stance = CUnitPlan::GetStanceName(m_Stance);
    SetButtonLabel(m_Window->FindButton("stance"), stance);
    SetElementText(*m_Window, "stance_label", stance);
    CFixedPoint ourPower;
    CFixedPoint theirPower;
    plan.CalculateForceNeeds(*headquarters, GetProvinces(), m_Needs, ourPower, theirPower, true);
    if (!theatres::HasPositiveCount(m_Needs))
    {
        SetElementText(*m_Window, "forces_needs", GetLocalisedText(CTheatreView::NO_NEEDS_KEY));
        EnableButton(FindRowButton(m_Window, "build"), false);
    }
    else
    {
        // Needs can fall to 0 or below here, which is why ShowNeeds tests them again: a need of 2
        // with 2 in production ends as no need.
        if (const CCountry* player = m_Shell.GetPlayerTag().GetCountry())
            theatres::LowerByConstructions(m_Needs, *player, headquarters->GetId());
        ShowNeeds(*headquarters);
    }
    const std::int32_t odds = OddsOf(*headquarters);
    // The words follow the stance of the plan, while the label above follows the row's own
    // m_Stance, so a stance click changes the label and not this choice.
    SetElementText(*m_Window, "odds_description", GetLocalisedText(theatres::GetOddsKey(plan.GetStance(), odds)));
    m_Refresh = false;
    ShowFrame(m_Window, "current_odds", theatres::GetOddsBand(odds));
}

void CAreaEntry::ShowNeeds(const CUnit& headquarters)
{
    if (m_Window == nullptr)
        return;
    CButton* build = FindRowButton(m_Window, "build");
    if (!theatres::HasPositiveCount(m_Needs))
    {
        SetElementText(*m_Window, "forces_needs", GetLocalisedText(CTheatreView::NO_NEEDS_KEY));
        EnableButton(build, false);
        return;
    }
    SetElementText(*m_Window, "forces_needs", theatres::GetForceListText(m_Needs));
    const CCountryTag player = m_Shell.GetPlayerTag();
    // A theatre of an ally shows its needs too, but units can be ordered for the player's own
    // alone.
    EnableButton(build, headquarters.GetOwner() == player && theatres::CanOrderUnits(player.GetCountry()));
}

void CAreaEntry::OnStance()
{
    // Steps 0, 1, 2, 3, 4 and back to 0. The new text appears at the next Refresh, which the flag
    // lets through.
    m_Stance = m_Stance + 1 >= STANCE_COUNT ? 0 : m_Stance + 1;
    m_Refresh = true;
}

void CAreaEntry::OnGoto()
{
    if (m_Province == 0)
        return;
    m_Shell.CentreOnProvinceById(m_Province);
    m_View.Close();
}

void CAreaEntry::OnBuild()
{
    const CUnit* headquarters = FindHeadquarters();
    if (headquarters == nullptr)
        return;
    std::int64_t budget = theatres::GetManpowerBudget(m_Shell);
    theatres::BuildFromNeeds(m_Shell, m_Theatre, m_Needs, budget, m_View.GetDrawSource());
    // Shows m_Needs as the build left them; Refresh would work them out again from the plan.
    ShowNeeds(*headquarters);
}
