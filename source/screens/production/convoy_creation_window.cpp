// The convoy creation window and its port rows.

#include "screens/production/convoy_creation_window.h"

#include "application/in_game_idler.h"
#include "commands/convoy_commands.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/production/convoy_settings.h"
#include "text/localised_text.h"

#include <memory>

namespace
{
// A supply convoy of any country ends in the province.
bool HasSupplyConvoyEnding(const CProvince& province)
{
    // The arriving convoys are listed for the whole owner area, so the end province is compared to
    // narrow them down to this one port.
    for (const CConvoy* convoy : province.GetOwnerArea().GetArrivingConvoys())
        if (convoy != nullptr && convoy->GetEndProvinceId() == province.GetProvinceID() && convoy->IsSupplyConvoy())
            return true;
    return false;
}

int GetSupplyCutoff()
{
    // The raw value is in thousandths and the division drops the fraction: 2500 gives a cutoff of
    // 2.
    return CDefines::GetInstance().Get(EMilitaryDefine::SUPPLY_SAME_AREA_DIST_CUTOFF).GetRaw() / 1000;
}
} // namespace

// The window starts hidden, and the list is first filled with the member defaults, the origin step
// of a resource convoy. Open resets the state and fills it again.
CConvoyCreationWindow::CConvoyCreationWindow(CInGameIdler& shell, CConvoySettings& settings)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Settings(settings),
      m_Shell(shell), m_CancelGlue(this)
{
    m_CancelGlue.m_OnClick = &CConvoyCreationWindow::OnCancel;
    if (m_Window != nullptr)
    {
        m_Window->Hide();
        if (auto* cancel = dynamic_cast<CButton*>(m_Window->FindButton("cancel")))
            cancel->AddObserver(&m_CancelGlue);
    }
    RebuildList();
}

// The button must let go of the glue, a member of this object, before it is destroyed. The rows
// are deleted here too, because each holds a reference to this window.
CConvoyCreationWindow::~CConvoyCreationWindow()
{
    if (m_Window == nullptr)
        return;
    if (auto* cancel = dynamic_cast<CButton*>(m_Window->FindButton("cancel")))
        cancel->RemoveObserver(&m_CancelGlue);
    if (CListBox* list = m_Window->FindListBox("list"))
        list->DeleteAllRows();
}

void CConvoyCreationWindow::SetTitle(const char* key) const
{
    if (m_Window != nullptr)
        if (CInstantTextBox* title = m_Window->FindInstantTextBox("title"))
            title->SetText(GetLocalisedText(key));
}

void CConvoyCreationWindow::Open(bool supply)
{
    m_Supply = supply;
    m_OriginStep = true;
    m_Origin = nullptr;
    // Drops a pick left over from an earlier run, which ProcessPick would otherwise take as the
    // new origin. m_Picked may keep its old value, since it is not read while the flag is false.
    m_Pending = false;
    SetTitle("CDW_ORIGIN");
    RebuildList();
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CConvoyCreationWindow::Pick(CProvince& province)
{
    m_Picked = &province;
    m_Pending = true;
}

void CConvoyCreationWindow::OnCancel()
{
    m_Settings.HideCreationWindow();
}

void CConvoyCreationWindow::ProcessPick()
{
    if (!m_Pending || m_Picked == nullptr)
        return;
    // Cleared before acting, so that one click cannot serve as the origin now and as the
    // destination on the next update.
    m_Pending = false;
    if (m_OriginStep)
    {
        // The origin and the step must be set before RebuildList, which filters the destinations
        // by both.
        m_Origin = m_Picked;
        m_OriginStep = false;
        SetTitle("CDW_DESTINATION");
        RebuildList();
        return;
    }
    // The second pick completes the pair. Without a session nothing is ordered, but the window
    // closes all the same.
    if (CSession* session = m_Shell.GetSession(); session != nullptr && m_Origin != nullptr)
        session->PostCommand(std::make_unique<CCreateConvoyCommand>(m_Origin->GetProvinceID(), m_Picked->GetProvinceID(), m_Supply));
    m_Settings.HideCreationWindow();
}

bool CConvoyCreationWindow::IsNavalBasePort(const CProvince& province)
{
    if (!province.GetOwner().IsValid() || province.GetPort() == nullptr)
        return false;
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    // Any raw size above zero counts, so a base at a fraction of a level, such as raw 400, still
    // makes the port usable.
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

bool CConvoyCreationWindow::IsAtHome(const CCountry& country, const CProvince& province)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    // Areas are compared by identity, not by owner. Without a capital location no province is at
    // home, so no origin is listed for a supply convoy.
    return capital != nullptr && &capital->GetOwnerArea() == &province.GetOwnerArea();
}

bool CConvoyCreationWindow::IsEligible(const CCountry& country, const CProvince& province, bool supply,
                                       bool originStep, const CProvince* origin)
{
    // The origin is null during the first step after Open, so the second test only bites at the
    // destination step, where it keeps a convoy from ending where it starts.
    if (!IsNavalBasePort(province) || &province == origin)
        return false;
    const bool home = IsAtHome(country, province);
    if (supply)
    {
        if (originStep && !home)
            return false;
        // Only home destinations are held to the distance. With a cutoff of 10, a home port at
        // distance 10 is refused and one at 11 is listed, while an overseas port is listed at
        // either.
        if (!originStep && home && province.GetSupplyDistance() <= GetSupplyCutoff())
            return false;
        // Applies to both steps: a port where a supply convoy already ends is offered neither as
        // origin nor as destination.
        return !HasSupplyConvoyEnding(province);
    }
    // Overseas to home; one resource convoy leaves an area.
    if (home == originStep)
        return false;
    // Departing convoys matter only for the origin; a home area that has some can still receive a
    // new resource convoy.
    return !originStep || province.GetOwnerArea().GetDepartingConvoys().empty();
}

void CConvoyCreationWindow::RebuildList()
{
    CListBox* list = m_Window != nullptr ? m_Window->FindListBox("list") : nullptr;
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (list == nullptr)
        return;
    // Cleared before the country is checked, so that a player tag without a country leaves an
    // empty list and not the rows of the previous step.
    list->DeleteAllRows();
    if (country == nullptr)
        return;
    for (CProvince* province : country->GetOwnedProvinces())
        if (province != nullptr && IsEligible(*country, *province, m_Supply, m_OriginStep, m_Origin))
            list->AddRow(new CConvoyProvinceEntry(m_Shell, *this, *province), true);
}

CConvoyProvinceEntry::CConvoyProvinceEntry(CInGameIdler& shell, CConvoyCreationWindow& window, CProvince& province)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Province(province),
      m_Owner(window), m_SelectGlue(this)
{
    // The handler is set before the glue is attached to the button, so a click cannot find it
    // without one.
    m_SelectGlue.m_OnClick = &CConvoyProvinceEntry::OnSelect;
    if (m_Window == nullptr)
        return;
    if (CInstantTextBox* name = m_Window->FindInstantTextBox("name"))
        name->SetText(province.GetName());
    if (auto* select = dynamic_cast<CButton*>(m_Window->FindButton("select")))
        select->AddObserver(&m_SelectGlue);
}

CConvoyProvinceEntry::~CConvoyProvinceEntry()
{
    // Mirrors the constructor: the glue dies with the row, so the button must not keep a pointer
    // to it.
    if (m_Window != nullptr)
        if (auto* select = dynamic_cast<CButton*>(m_Window->FindButton("select")))
            select->RemoveObserver(&m_SelectGlue);
}
