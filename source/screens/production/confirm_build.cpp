/*
 * Runs the window in which the player sets the size of a building, convoy or escort order and
 * accepts it. The step buttons change the counts in m_Runs, and Update turns those counts into
 * texts, button states, cost, time and colour mark. OnAccept posts the session commands and sets
 * m_Finished, which Update returns so that its caller learns the order is done. The window may be
 * absent or be recreated by Reload, while the counts and button bindings live in this object and
 * outlast it.
 */
#include "screens/production/confirm_build.h"

#include "application/in_game_idler.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "net/session.h"
#include "platform/clock.h"
#include "input/keyboard.h"
#include "screens/production/build_runs.h"
#include "screens/production/unit_build_panel.h"
#include "text/localised_text.h"

// Without a GUI the object still works as a holder of the counts, with m_Window left null. The
// shell is kept by reference and the building by pointer, so both must outlive the confirmation.
CConfirmBuild::CConfirmBuild(CInGameIdler& shell, const std::string& windowType, int kind, const CBuilding* building)
    : m_Shell(shell), m_WindowType(windowType), m_Kind(kind), m_Building(building),
      m_Runs(std::make_unique<CBuildRuns>())
{
    CGui* gui = m_Shell.GetGui();
    if (gui != nullptr)
        if (const CGuiType* type = gui->FindType(m_WindowType))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    const std::pair<const char*, void (CConfirmBuild::*)()> clicks[] = {{"accept", &CConfirmBuild::OnAccept},
                                                                         {"cancel", &CConfirmBuild::OnCancel}};
    for (const auto& [name, onClick] : clicks)
    {
        m_Buttons.push_back({name, CButtonObserverGlue<CConfirmBuild>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    using FStep = void (CConfirmBuild::*)();
    // The handlers are matched to RUN_BUTTONS by index, so both lists must keep the same order:
    // minus before plus, parallel before serial. These buttons act on press rather than on click,
    // and the release resets the repeat gate.
    const FStep steps[] = {&CConfirmBuild::OnParallelMinus, &CConfirmBuild::OnParallelPlus,
                           &CConfirmBuild::OnSerialMinus, &CConfirmBuild::OnSerialPlus};
    for (std::size_t index = 0; index < std::size(build_figures::RUN_BUTTONS); ++index)
    {
        m_Buttons.push_back({build_figures::RUN_BUTTONS[index], CButtonObserverGlue<CConfirmBuild>(this)});
        m_Buttons.back().m_Glue.m_OnPress = steps[index];
        m_Buttons.back().m_Glue.m_OnRelease = &CConfirmBuild::OnStepReleased;
    }
    if (gui != nullptr)
        m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window != nullptr)
    {
        m_Window->Show();
        m_Window->BringToFront();
    }
    // Binding waits until m_Buttons is complete, because the buttons are given the addresses of
    // the glues stored in it and a growing container may move its elements.
    Bind(true);
    ShowPicture();
}

// Reloading is unregistered first, so that no reload reaches an object being torn down. The
// observers are then detached while the window still exists, as Bind looks the buttons up in it.
CConfirmBuild::~CConfirmBuild()
{
    m_Reload.UnregisterForReload();
    Bind(false);
    if (m_Window != nullptr)
        m_Window->Destroy();
}

// Attaches or detaches every glue by button name. A name the window lacks, or one that is not a
// CButton, is skipped.
void CConfirmBuild::Bind(bool attach)
{
    if (m_Window == nullptr)
        return;
    for (SBinding& binding : m_Buttons)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(binding.m_Name)))
        {
            if (attach)
                button->AddObserver(&binding.m_Glue);
            else
                button->RemoveObserver(&binding.m_Glue);
        }
}

// The old window must lose its observers before it is destroyed, and the new one gets the same
// glues. m_Runs is not touched, so the chosen counts survive.
bool CConfirmBuild::Reload()
{
    Hide();
    Bind(false);
    if (m_Window != nullptr)
        m_Window->Destroy();
    // Cleared so that, without a GUI, the other methods find no window instead of a destroyed one.
    m_Window = nullptr;
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    Bind(true);
    return true;
}

void CConfirmBuild::Show()
{
    if (m_Window != nullptr)
        m_Window->Show();
}

void CConfirmBuild::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CConfirmBuild::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CConfirmBuild::SetClock(std::unique_ptr<CClock> clock)
{
    m_Runs->SetClock(std::move(clock));
}

void CConfirmBuild::SetText(const char* name, const std::string& text) const
{
    CUnitBuildPanel::SetTextIn(m_Window, name, text);
}

// A dynamic_cast of null gives null, so a missing window and a missing button both end here
// without effect.
void CConfirmBuild::Enable(const char* name, bool enabled) const
{
    if (auto* button = dynamic_cast<CButton*>(m_Window != nullptr ? m_Window->FindButton(name) : nullptr))
    {
        if (enabled)
            button->Enable();
        else
            button->Disable();
    }
}

// Convoys and escorts have fixed pictures and localised labels; a building supplies its own, with
// the sprite named "picture_" plus its key. An unknown sprite leaves the photo as it was.
void CConfirmBuild::ShowPicture()
{
    if (m_Window == nullptr)
        return;
    std::string sprite;
    std::string label;
    switch (m_Kind)
    {
    case KIND_ESCORTS: sprite = "picture_escort"; label = GetLocalisedText("ESCORTS"); break;
    case KIND_CONVOYS: sprite = "picture_convoy"; label = GetLocalisedText("CONVOYS"); break;
    default:
        if (m_Building != nullptr)
        {
            sprite = "picture_" + m_Building->GetKey();
            label = m_Building->GetName();
        }
        break;
    }
    CIcon* photo = m_Window->FindIcon("photo");
    const CGraphics* graphics = m_Shell.GetGraphics();
    if (photo != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        photo->ReplaceSprite(sprite);
    SetText("label", label);
    if (photo != nullptr)
        photo->Show();
}

// Cost of one unit, before the parallel runs are counted; zero when a building order has no
// building.
CFixedPoint CConfirmBuild::GetUnitCost(const CCountry& country) const
{
    switch (m_Kind)
    {
    case KIND_CONVOYS: return country.GetConvoyBuildCost();
    case KIND_ESCORTS: return country.GetEscortBuildCost();
    default: return m_Building != nullptr ? country.GetBuildCost(*m_Building) : CFixedPoint();
    }
}

// Time of one unit in days, as a fixed-point number. The building's time is a plain count, so it
// is multiplied by a fixed-point 1: 120 days become 120000 thousandths, saturated if too large.
CFixedPoint CConfirmBuild::GetUnitTime(const CCountry& country) const
{
    switch (m_Kind)
    {
    case KIND_CONVOYS: return country.GetConvoyBuildTime();
    case KIND_ESCORTS: return country.GetEscortBuildTime();
    default:
        return m_Building != nullptr ? build_figures::Multiply(country.GetBuildTimeWithPractical(*m_Building),
                                                               CFixedPoint(1))
                                     : CFixedPoint();
    }
}

bool CConfirmBuild::Update()
{
    using namespace build_figures;
    SetText("paralell_value", std::to_string(m_Runs->GetParallel()));
    SetText("serial_value", std::to_string(m_Runs->GetSerial()));
    // From here on both counts are at least 1, so the figures below are those of a real order.
    m_Runs->RaiseToOne();
    const int parallel = m_Runs->GetParallel();
    const int serial = m_Runs->GetSerial();
    // At 1 the minus button is disabled, at 99 the plus button.
    Enable("parallel_minus", CBuildRuns::CanLower(parallel));
    Enable("parallell_plus", CBuildRuns::CanRaise(parallel));
    Enable("serial_minus", CBuildRuns::CanLower(serial));
    Enable("serial_plus", CBuildRuns::CanRaise(serial));
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr || m_Window == nullptr)
        return m_Finished;
    // Serial runs lengthen the order and parallel runs raise its cost. With 5 serial and 2
    // parallel runs of a unit taking 100 days at 5 IC, the time is 500 days, shown as 16 months,
    // and the cost is 10.00 IC.
    const CFixedPoint time = Multiply(serial, GetUnitTime(*country));
    const CFixedPoint cost = Multiply(parallel, GetUnitCost(*country));
    SetText("ic_cost_value", ThousandthsToString(cost.GetRaw(), 2));
    SetText("build_time_value", FormatBuildDays(time.GetRaw() / 1000));
    const EColourMark mark = ChooseColourMark(GetFreeProductionIC(*country), cost);
    // COLOUR_MARKS is indexed by EColourMark, so the two must keep the same order. The other marks
    // are hidden each time, because the free IC or the cost may have changed since the last call.
    for (int index = MARK_RED; index <= MARK_GREEN; ++index)
        if (CIcon* icon = m_Window->FindIcon(COLOUR_MARKS[index]))
        {
            if (index == mark)
                icon->Show();
            else
                icon->Hide();
        }
    ShowOnCompletion();
    return m_Finished;
}

// Uses m_Window unchecked and relies on Update having returned early without one. An order with no
// building, or whose building has no valid category, leaves these elements alone.
void CConfirmBuild::ShowOnCompletion() const
{
    const CTechnologyCategory* category = m_Building != nullptr ? m_Building->GetCompletionCategory() : nullptr;
    if (category == nullptr || !category->IsValid())
        return;
    CIcon* icon = m_Window->FindIcon("on_complete_icon");
    const CGraphics* graphics = m_Shell.GetGraphics();
    const std::string sprite = "icon_" + category->GetKey();
    if (icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
    for (const char* name : {"on_complete_icon", "on_complete_impact"})
        if (CGuiObject* element = FindWindowElement(m_Window, name))
            element->SetTooltipScope(category->GetKey());
    // A completion size of 500 thousandths reads "+0.5".
    SetText("on_complete_impact", "+" + ThousandthsToString(m_Building->GetCompletionSize().GetRaw(), 1));
    if (icon != nullptr)
        icon->Show();
}

// The runs are raised to 1 first: a minus and an accept in one frame order 1.
void CConfirmBuild::OnAccept()
{
    // Set before the session is checked, so accepting ends the confirmation even when nothing can
    // be posted.
    m_Finished = true;
    m_Runs->RaiseToOne();
    CSession* session = m_Shell.GetSession();
    const CCountryTag tag = m_Shell.GetPlayerTag();
    if (session == nullptr)
        return;
    // Each parallel run is a command of its own that carries the serial count: 2 parallel and 3
    // serial runs post two commands of 3 units, 6 in all. Convoys and escorts share one command
    // type, told apart by a flag.
    for (int run = 0; run < m_Runs->GetParallel(); ++run)
    {
        if (m_Kind == KIND_BUILDING)
        {
            if (m_Building != nullptr)
                session->PostCommand(std::make_unique<CConstructBuildingCommand>(tag, m_Building, 0, m_Runs->GetSerial()));
        }
        else
            session->PostCommand(
                std::make_unique<CConstructConvoyCommand>(m_Runs->GetSerial(), m_Kind == KIND_ESCORTS, tag));
    }
}

// Without a GUI or keyboard Ctrl counts as up, so the buttons step by 1.
bool CConfirmBuild::IsCtrlDown() const
{
    const CKeyboard* keyboard = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetKeyboard() : nullptr;
    return keyboard != nullptr && keyboard->IsControlDown();
}

void CConfirmBuild::OnSerialPlus()
{
    m_Runs->StepSerial(1, IsCtrlDown());
}

void CConfirmBuild::OnSerialMinus()
{
    m_Runs->StepSerial(-1, IsCtrlDown());
}

void CConfirmBuild::OnParallelPlus()
{
    m_Runs->StepParallel(1, IsCtrlDown());
}

void CConfirmBuild::OnParallelMinus()
{
    m_Runs->StepParallel(-1, IsCtrlDown());
}

// Shared by the four run buttons, as they use one repeat gate.
void CConfirmBuild::OnStepReleased()
{
    m_Runs->OnStepReleased();
}

// The run buttons are recognised by name and share one text; other elements get an empty tooltip.
// The "10" is the Ctrl step written out, so it has to change together with CBuildRuns::CTRL_STEP.
STooltip CConfirmBuild::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    for (const char* button : build_figures::RUN_BUTTONS)
        if (element->GetName() == button)
            tooltip.m_Texts[0] = GetLocalisedTextWithParameter("NUM", "BUILD_ADD_REM_BUNDLE", "10");
    return tooltip;
}
