// The order dialogs' shared base: rows, buttons, date widgets, day and night.

#include "screens/orders/orders_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/position_type.h"
#include "gui/radio_button_group.h"
#include "gui/window.h"
#include "map/province.h"
#include "orders/order.h"
#include "persistence/keyword_table.h"
#include "screens/date_widget.h"
#include "map/province_building.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <charconv>

namespace
{
constexpr const char* ORDERS_LIST = "orders_list";
constexpr const char* ROW_TYPE = "order_entry";
constexpr int DAY_FRAME = 1;
constexpr int NIGHT_FRAME = 2;

// The decimal number at the start of the text; reading stops at the first
// other character, and no digit reads as 0.
std::int64_t LeadingNumber(std::string_view text)
{
    std::int64_t value = 0;
    // On overflow from_chars leaves the value untouched, so a number too large for 64 bits also
    // reads as 0. A minus sign is accepted, which is why the caller tests for values above 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

CButton* FindButtonIn(const CWindow* window, const char* name)
{
    // Null stands for a missing window, a missing element and an element that is not a CButton
    // alike; callers test for it.
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}
} // namespace

std::string MakeOrderEntryName(const COrder& order)
{
    std::string name = GetTokenText(order.GetType());
    const CID& target = order.GetTargetId();
    // The name is both the key of the row in the radio group and the only thing the accept step
    // reads the order back from. A target of type 4 and id 27 adds "*4*27", which keeps apart two
    // rows of the same order type.
    if (!target.IsNull())
        name += "*" + std::to_string(target.GetType()) + "*" + std::to_string(target.GetId());
    return name;
}

SOrderEntry ParseOrderEntryName(std::string_view name)
{
    SOrderEntry entry;
    std::string_view keyword = name;
    const std::size_t first = name.find('*');
    if (first != std::string_view::npos)
    {
        // In a name ending in "*4*27" the first star ends the keyword, the type is read from
        // "4*27" and stops at the second star as 4, and the id 27 follows the last star.
        const std::size_t last = name.rfind('*');
        keyword = name.substr(0, first);
        const std::int64_t type = LeadingNumber(name.substr(first + 1));
        const std::int64_t id = LeadingNumber(name.substr(last + 1));
        // The range is tested before the cast to 32 bits, so an oversized number cannot wrap into
        // some other object's identity. A missing, zero or negative part leaves the target null.
        if (type > 0 && id > 0 && type <= INT32_MAX && id <= INT32_MAX)
            entry.m_Target = CID(static_cast<std::int32_t>(type), static_cast<std::int32_t>(id));
    }
    const int token = FindKeyword(keyword);
    entry.m_Type = token != 0 ? token : COrdersView::UNKNOWN_ORDER_TOKEN;
    return entry;
}

bool MayBaseIn(const CUnit& unit, const CProvince& province)
{
    const CCountry* controller = province.GetController().GetCountry();
    // This asks who controls the province, while IsOwnerAtWarWith asks who owns it. The two can
    // differ, so a caller that needs both answers has to make both calls. A province without a
    // controlling country gives false.
    return controller != nullptr && (province.GetController() == unit.GetOwner() || controller->IsFriend(unit.GetOwner(), true));
}

bool IsOwnerAtWarWith(const CUnit& unit, const CProvince& province)
{
    const CCountry* owner = province.GetOwner().GetCountry();
    // A province without an owner country, or one owned by the unit's own country, counts as not
    // at war.
    return owner != nullptr && province.GetOwner() != unit.GetOwner() && owner->IsAtWarWith(unit.GetOwner(), &province);
}

bool CarriesUnits(const CUnit& unit)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&unit);
    return carrier != nullptr && !carrier->GetCarriedUnits().empty();
}

bool HasBuildingLevel(const CProvinceBuilding* building)
{
    // The raw fixed-point value is compared, so a fraction of a level above zero is enough.
    return building != nullptr && building->GetSize().GetRaw() > 0;
}

bool IsNamedOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char* other) { return name == other; });
}

std::string StanceText(int stance)
{
    return COrder::GetStanceName(stance);
}

int StepWrapped(int value, int step, int maximum)
{
    const int stepped = value + step;
    // With a maximum of 2, stepping up from 2 gives 3 and wraps to 0, stepping down from 0 gives
    // -1 and wraps to 2, and 1 plus 1 stays 2.
    return stepped < 0 ? maximum : stepped > maximum ? 0 : stepped;
}

// Pairs a date window with the object that drives it. The widget is owned here; the window is only
// pointed to and goes away with the dialog window it was added to.
struct COrdersView::SDateWidget
{
    CWindow* m_Window = nullptr;
    std::unique_ptr<CDateWidget> m_Widget;
};

COrdersView::COrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target, const char* windowType)
    : m_Shell(shell), m_Unit(&unit), m_Target(&target), m_RadioGlue(this, &COrdersView::OnSelectionChanged)
{
    // Without a GUI the group and the window stay null. The helpers below test for that, so the
    // dialog can still hold orders and names.
    if (CGui* gui = shell.GetGui())
    {
        m_Radio = new CRadioButtonGroup(gui, shell.GetGraphics());
        gui->AddElement(m_Radio);
        m_Radio->AddObserver(&m_RadioGlue);
        m_Window = gui->CreateWindowIn(windowType, shell.GetRootWindow());
    }
    SetText("title", target.GetName());
}

// The widgets let go of their buttons before the window and its added
// date windows are killed; the manager deletes the elements afterwards.
COrdersView::~COrdersView()
{
    if (m_Radio != nullptr)
    {
        // The observer goes first, so that clearing the group cannot call back into a dialog that
        // is being destroyed.
        m_Radio->RemoveObserver(&m_RadioGlue);
        m_Radio->Clear();
        m_Radio->Kill();
    }
    for (std::unique_ptr<SDateWidget>& widget : m_DateWidgets)
        widget->m_Widget.reset();
    if (CListBox* list = m_Window != nullptr ? m_Window->FindListBox(ORDERS_LIST) : nullptr)
        list->DeleteAllRows();
    if (m_Window != nullptr)
        m_Window->Destroy();
}

bool COrdersView::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

bool COrdersView::OwnsElement(const CGuiObject* element) const
{
    return element != nullptr && m_Window != nullptr && m_Window->IsSame(element);
}

void COrdersView::OnCancel()
{
    // Only the open flag is cleared. The window stays up until the destructor runs, and the
    // derived Update reports the closed state to its caller.
    Close();
}

void COrdersView::Open()
{
    if (m_Window != nullptr)
    {
        m_Window->Show();
        m_Window->BringToFront();
    }
    // Raised after the dialog window so that they lie above it. Widgets added after this call are
    // not shown by it, so a dialog adds them before it opens.
    for (const std::unique_ptr<SDateWidget>& widget : m_DateWidgets)
        if (widget->m_Window != nullptr)
        {
            widget->m_Window->Show();
            widget->m_Window->BringToFront();
        }
    m_Open = true;
}

bool COrdersView::AddRow(std::unique_ptr<COrder> order, bool valid)
{
    // The name is taken before the order is moved away. Order and name are stored even when there
    // is no list, so GetRowOrders and GetRowNames do not depend on the GUI.
    const std::string name = MakeOrderEntryName(*order);
    m_Orders.push_back(std::move(order));
    m_RowNames.push_back(name);
    CListBox* list = m_Window != nullptr ? m_Window->FindListBox(ORDERS_LIST) : nullptr;
    if (list == nullptr)
        return valid;
    auto* row = new CStandardlistboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), ROW_TYPE);
    row->SetWindowName(name);
    // With a list every call adds one entry to each of the three vectors, and without one m_Rows
    // stays empty. FindRowNameOf relies on this when it uses an index into m_Rows for m_RowNames.
    m_Rows.push_back(row);
    if (CWindow* window = row->GetWindow())
    {
        SetElementText(*window, "name", m_Orders.back()->GetName());
        if (CCheckBox* box = window->FindCheckBox("checkbox"))
        {
            // GetSelectedName returns the name of the selected box, so the box must carry the
            // order's name and not the one from its window type.
            box->SetName(name);
            if (m_Radio != nullptr)
                m_Radio->AddMember(box, name);
            // An order that is not valid stays listed with an inactive box. IsSelectionValid reads
            // this same state back, so even if such a row is selected it cannot be accepted.
            if (valid)
                box->Activate();
            else
                box->Deactivate();
        }
    }
    list->AddRow(row, true);
    return valid;
}

void COrdersView::SelectRow(const std::string& name)
{
    if (m_Radio != nullptr)
        m_Radio->Select(name);
}

void COrdersView::ClearRows()
{
    // The group refers to check boxes inside the rows, so it is emptied before the rows are
    // deleted. The pointers in m_Rows are stale after that and are cleared together with the names
    // and orders they match.
    if (m_Radio != nullptr)
        m_Radio->Clear();
    if (CListBox* list = m_Window != nullptr ? m_Window->FindListBox(ORDERS_LIST) : nullptr)
        list->DeleteAllRows();
    m_Rows.clear();
    m_RowNames.clear();
    m_Orders.clear();
}

std::string COrdersView::GetSelectedName() const
{
    const CCheckBox* selected = m_Radio != nullptr ? m_Radio->GetSelected() : nullptr;
    return selected != nullptr ? selected->GetName() : std::string();
}

bool COrdersView::IsSelectionValid() const
{
    const CCheckBox* selected = m_Radio != nullptr ? m_Radio->GetSelected() : nullptr;
    return selected != nullptr && selected->IsActive();
}

CCheckBox* COrdersView::FindRowBox(const std::string& name) const
{
    return m_Radio != nullptr ? m_Radio->FindMember(name) : nullptr;
}

std::string COrdersView::FindRowNameOf(const CGuiObject* element) const
{
    for (std::size_t index = 0; index < m_Rows.size(); ++index)
    {
        const CWindow* window = m_Rows[index]->GetWindow();
        // The element may be the row's window itself or something the window recognises as its
        // own, such as the check box or the name text.
        if (window != nullptr && (window == element || window->IsSame(element)))
            return m_RowNames[index];
    }
    return std::string();
}

void COrdersView::BindButton(const char* name, CButtonObserver& glue) const
{
    // A window type without this button is tolerated: nothing is bound. The button gets the
    // address of the glue, not a copy.
    if (CButton* button = FindButtonIn(m_Window, name))
        button->AddObserver(&glue);
}

CDateWidget& COrdersView::AddDateWidget(const COrvDate& date, const char* positionType, const char* place)
{
    auto widget = std::make_unique<SDateWidget>();
    CGui* gui = m_Shell.GetGui();
    widget->m_Window = gui != nullptr ? gui->CreateWindowIn(CDateWidget::WINDOW_TYPE, m_Shell.GetRootWindow()) : nullptr;
    // Created even when there is no window, so that the reference returned below always has an
    // object behind it.
    widget->m_Widget = std::make_unique<CDateWidget>(widget->m_Window);
    widget->m_Widget->m_Date = date;
    widget->m_Widget->Refresh();
    const auto* position = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(positionType)) : nullptr;
    if (widget->m_Window != nullptr && m_Window != nullptr)
    {
        if (position != nullptr)
        {
            // The position type is an offset from the dialog's corner: with the dialog at 200, 150
            // and an offset of 10, 40 the date window lands at 210, 190. If the type is not found,
            // the window keeps its own position and is still added.
            const SGuiPoint origin = m_Window->GetLayoutPosition();
            widget->m_Window->SetPositionByOrientation({static_cast<std::int16_t>(origin.m_X + position->GetPosition().m_X),
                                                        static_cast<std::int16_t>(origin.m_Y + position->GetPosition().m_Y)});
        }
        m_Window->AddWindow(place, widget->m_Window);
    }
    m_DateWidgets.push_back(std::move(widget));
    // The widget is a separate heap object, so this reference stays valid when later calls make
    // the vector grow. It ends with the dialog.
    return *m_DateWidgets.back()->m_Widget;
}

bool COrdersView::OwnsDateWidgetElement(const CGuiObject* element) const
{
    for (const std::unique_ptr<SDateWidget>& widget : m_DateWidgets)
        if (widget->m_Window != nullptr && widget->m_Window->IsSame(element))
            return true;
    return false;
}

bool COrdersView::IsNightAt(const COrvDate& date) const
{
    return m_Target->IsNightAtDate(date);
}

void COrdersView::ShowDayTime(const COrvDate& date) const
{
    // Worked out once, so the icon and its text cannot disagree.
    const bool night = IsNightAt(date);
    SetText("daytime_title", ElementTooltips::Render("ORDER_DAY_TIME", {{"PROV", m_Target->GetName()}}));
    SetIconFrame("daytime_icon", night ? NIGHT_FRAME : DAY_FRAME);
    SetText("daytime_icondesc", ElementTooltips::Render(night ? "ORDER_NIGHT" : "ORDER_DAY"));
}

bool COrdersView::IsDayTimeElement(const std::string& name)
{
    return name == "daytime_title" || name == "daytime_icon" || name == "daytime_icondesc";
}

STooltip COrdersView::DayTimeTooltip(const COrvDate& date) const
{
    STooltip tooltip;
    tooltip.m_Texts[0] = ElementTooltips::Render(
        "ORDER_DAY_TIME_DESC",
        {{"PROV", m_Target->GetName()}, {"TIME", ElementTooltips::Render(IsNightAt(date) ? "ORDER_NIGHT" : "ORDER_DAY")}});
    return tooltip;
}

void COrdersView::EnableButton(const char* name, bool enabled) const
{
    CButton* button = FindButtonIn(m_Window, name);
    // IsDisabled differs from the wanted enabled state exactly when nothing needs to change: a
    // button that is not disabled gives false against true and returns here. This lets Update call
    // it repeatedly without touching the button each time.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

bool COrdersView::IsButtonEnabled(const char* name) const
{
    const CButton* button = FindButtonIn(m_Window, name);
    // A button that does not exist counts as not enabled.
    return button != nullptr && !button->IsDisabled();
}

void COrdersView::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

void COrdersView::SetIconFrame(const char* name, int frame) const
{
    CGuiObject* element = m_Window != nullptr ? m_Window->FindIcon(name) : nullptr;
    // An icon of that name is preferred; a button of the same name is the fallback, so either kind
    // of element can show the frame.
    if (element == nullptr && m_Window != nullptr)
        element = m_Window->FindButton(name);
    if (element != nullptr)
        element->SetObjectParameter(frame);
}

std::vector<CUnit*> COrdersView::GetSelectedUnits() const
{
    std::vector<CUnit*> units;
    // The selection is read anew on each call, so accepting acts on what is selected at that
    // moment, which need not include the unit the dialog was opened for. Objects that are not
    // units and units of other countries are skipped, and the result may be empty.
    for (CSelectable* object : m_Shell.GetSelection())
        if (auto* unit = dynamic_cast<CUnit*>(object); unit != nullptr && unit->GetOwner() == m_Shell.GetPlayerTag())
            units.push_back(unit);
    return units;
}
