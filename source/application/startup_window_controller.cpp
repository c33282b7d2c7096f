// The start-up window's controller.

#include "application/startup_window_controller.h"

#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "gui/3d_button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_elements_box.h"
#include "gui/radio_button_group.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_group.h"
#include "gui/scrolling_area.h"
#include "gui/window.h"
#include "gui/window_type.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float GLOBE_FIELD_OF_VIEW = 0.7853982f;
// The globe view shows the mesh's height and this share more.
constexpr float GLOBE_VIEW_MARGIN = 1.25f;

// A row of the country list, or an entry of the flag row: the country's flag
// (a frame of the flag picture) and, where the row has them, its name and a
// button over the row that selects it when clicked and stays down while it
// is selected.
class CCountryRow : public CStandardlistboxItem, public CWindowObserver
{
public:
    // A row of a list passes the wheel turned over its window on to the list.
    CCountryRow(CGui& gui, const char* windowType, const SStartupCountry& country, int index, CListBox* list)
        : CStandardlistboxItem(&gui, gui.GetRootGroup(), windowType), m_Tag(country.m_Tag), m_List(list),
          m_Glue(this)
    {
        m_Glue.m_OnClick = &CCountryRow::Select;
        if (m_Window == nullptr)
            return;
        if (m_List != nullptr)
            m_Window->AddObserver(this);
        if (CIcon* flag = m_Window->FindIcon("rowFlag"))
            flag->SetState(index % CStartupWindowController::FLAG_FRAMES);
        if (CInstantTextBox* name = m_Window->FindInstantTextBox("rowName"))
            name->SetText(country.m_Name);
        m_Button = dynamic_cast<CButton*>(m_Window->FindButton("rowSelect"));
        if (m_Button != nullptr)
            m_Button->AddObserver(&m_Glue);
    }
    ~CCountryRow() override { LetGoOfButton(); }

    void Select() override
    {
        CStandardlistboxItem::Select();
        ShowSelection();
    }
    void Deselect() override
    {
        CStandardlistboxItem::Deselect();
        ShowSelection();
    }
    // The choice moves the selection off the other rows with it.
    void SetSelected(bool selected) override
    {
        CStandardlistboxItem::SetSelected(selected);
        ShowSelection();
    }
    // The button goes with the window: the row stops listening first.
    void DestroyWindow() override
    {
        LetGoOfButton();
        CStandardlistboxItem::DestroyWindow();
    }

    const std::string& GetTag() const { return m_Tag; }

private:
    void LetGoOfButton()
    {
        if (m_Button != nullptr)
            m_Button->RemoveObserver(&m_Glue);
        m_Button = nullptr;
        if (m_Window != nullptr)
            m_Window->RemoveObserver(this);
    }
    // One row a notch: away from the user scrolls down.
    void OnWheel(float delta) override
    {
        if (m_List == nullptr || delta == 0.0f)
            return;
        m_List->SetScrollPosition(m_List->GetScrollPosition() + (delta < 0.0f ? 1.0f : -1.0f));
    }
    void ShowSelection()
    {
        if (m_Button == nullptr)
            return;
        m_Button->SetStayDown(IsSelected());
        m_Button->SetState(IsSelected() ? CButton::STATE_PRESSED : CButton::STATE_IDLE);
        m_Button->ApplyState(nullptr);
    }

    std::string m_Tag;
    CListBox* m_List;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CCountryRow> m_Glue;
};
} // namespace

CStartupWindowController::CStartupWindowController(CGui& gui, std::vector<SStartupCountry> countries)
    : m_Gui(gui), m_Countries(std::move(countries)), m_OkGlue(this), m_ChoiceGlue(this, &CStartupWindowController::OnChoice)
{
    m_OkGlue.m_OnClick = &CStartupWindowController::OnOk;
    Build();
}

CStartupWindowController::~CStartupWindowController() { Release(); }

void CStartupWindowController::Build()
{
    m_Window = m_Gui.CreateWindow(WINDOW_TYPE);
    if (m_Window == nullptr)
        return;
    m_FileName = m_Window->GetWindowType()->GetSourceFile();
    m_Registration.RegisterForReload(m_FileName, this);
    if (auto* ok = dynamic_cast<CButton*>(m_Window->FindButton(OK_BUTTON)))
        ok->AddObserver(&m_OkGlue);
    m_TooltipButton = m_Gui.CreateButtonVariant(TOOLTIP_BUTTON_TYPE);
    if (m_TooltipButton != nullptr)
        m_Window->AddElement(TOOLTIP_BUTTON_TYPE, m_TooltipButton);
    m_Choices = new CRadioButtonGroup(&m_Gui, m_Gui.GetGraphics());
    m_Gui.AddElement(m_Choices);
    for (const char* name : CHOICES)
        m_Choices->AddMember(m_Window->FindCheckBox(name), name);
    m_Choices->AddObserver(&m_ChoiceGlue);
    m_Label = m_Window->FindInstantTextBox(LABEL);
    m_NameField = m_Window->FindEditBox(NAME_FIELD);
    m_Window->Show();
    m_Choices->Show();
    BuildCountries();
    BuildSliders();
    m_Area = m_Gui.CreateScrollingArea(AREA_TYPE);
    if (m_Area != nullptr)
        m_Area->Show();
    BuildGlobeCamera();
}

void CStartupWindowController::BuildGlobeCamera()
{
    m_GlobeButton = dynamic_cast<C3dButton*>(m_Window->FindButton(GLOBE_BUTTON));
    CGraphics* graphics = m_Gui.GetGraphics();
    if (m_GlobeButton == nullptr || m_GlobeButton->GetMesh() == nullptr || graphics == nullptr)
    {
        m_GlobeButton = nullptr;
        return;
    }
    const C3dVisibleObject& mesh = *m_GlobeButton->GetMesh();
    const SVector4 low = mesh.GetBoundsMin();
    const SVector4 high = mesh.GetBoundsMax();
    const float* place = m_GlobeButton->GetWorldPosition();
    const SVector3 centre{place[0] + (low.x + high.x) / 2.0f, place[1] + (low.y + high.y) / 2.0f,
                          place[2] + (low.z + high.z) / 2.0f};
    const float height = std::max(high.y - low.y, 0.01f);
    const float distance =
        (high.z - low.z) / 2.0f + GLOBE_VIEW_MARGIN * height / 2.0f / std::tan(GLOBE_FIELD_OF_VIEW / 2.0f);
    const SViewport viewport = GetGlobeViewport();
    m_GlobeCamera = graphics->CreateCamera(
        {centre.x, centre.y, centre.z - distance}, centre, {0.0f, 1.0f, 0.0f}, GLOBE_FIELD_OF_VIEW,
        static_cast<float>(viewport.m_Width) / static_cast<float>(viewport.m_Height), 0.1f, 100.0f,
        viewport.m_X | viewport.m_Y << 16, viewport.m_Width | viewport.m_Height << 16);
    // Shown, so that the pointer picks through it.
    m_GlobeCamera->Get3dCamera().Show();
}

SViewport CStartupWindowController::GetGlobeViewport() const
{
    const C3dVisibleObject& mesh = *m_GlobeButton->GetMesh();
    const float width = mesh.GetBoundsMax().x - mesh.GetBoundsMin().x;
    const float height = std::max(mesh.GetBoundsMax().y - mesh.GetBoundsMin().y, 0.01f);
    const SGuiPoint window = m_Window->GetLayoutPosition();
    const SGuiPoint button = m_GlobeButton->GetLayoutPosition();
    SViewport viewport;
    viewport.m_X = static_cast<std::uint32_t>(std::max(0, window.m_X + button.m_X));
    viewport.m_Y = static_cast<std::uint32_t>(std::max(0, window.m_Y + button.m_Y));
    viewport.m_Height = GLOBE_VIEW_HEIGHT;
    viewport.m_Width = static_cast<std::uint32_t>(std::lround(GLOBE_VIEW_HEIGHT * width / height));
    viewport.m_Width = std::max<std::uint32_t>(viewport.m_Width, 1);
    return viewport;
}

void CStartupWindowController::DrawScene()
{
    CGraphics* graphics = m_Gui.GetGraphics();
    if (m_GlobeCamera == nullptr || graphics == nullptr)
        return;
    m_GlobeCamera->SetViewport(GetGlobeViewport());
    C3dObjectGroup& scene = *m_Gui.GetRootGroup();
    scene.Update();
    scene.RebuildDrawList();
    graphics->RenderScene(*m_GlobeCamera, scene);
}

void CStartupWindowController::BuildCountries()
{
    m_CountryList = m_Window->FindListBox(COUNTRY_LIST);
    if (m_CountryList != nullptr)
    {
        m_CountryList->SetSingleChoice(true);
        for (std::size_t i = 0; i < m_Countries.size(); ++i)
            m_CountryList->AddRow(
                new CCountryRow(m_Gui, COUNTRY_ROW_TYPE, m_Countries[i], static_cast<int>(i), m_CountryList), false);
        m_CountryList->Show();
        m_CountryList->Relayout();
    }
    m_FlagRow = m_Window->FindOverlappingElementsBox(FLAG_ROW);
    if (m_FlagRow != nullptr)
    {
        const std::size_t count = std::min<std::size_t>(m_Countries.size(), FLAG_ROW_COUNT);
        for (std::size_t i = 0; i < count; ++i)
            m_FlagRow->Append(new CCountryRow(m_Gui, FLAG_ENTRY_TYPE, m_Countries[i], static_cast<int>(i), nullptr), false);
        m_FlagRow->Show();
    }
}

void CStartupWindowController::BuildSliders()
{
    m_Sliders = m_Gui.CreateScrollbarGroup(SLIDER_GROUP_TYPE);
    if (m_Sliders == nullptr)
        return;
    // The bars hang in the window, so that they move with it.
    for (const char* name : SLIDERS)
        if (CScrollbar* bar = m_Sliders->FindBar(name))
        {
            m_Window->AddElement(name, bar);
            bar->Show();
        }
    m_Sliders->Show();
}

std::string CStartupWindowController::GetSelectedCountry() const
{
    if (m_CountryList == nullptr || m_CountryList->GetChoice().GetSelected().empty())
        return {};
    const auto* row = dynamic_cast<const CCountryRow*>(m_CountryList->GetChoice().GetSelected().front());
    return row != nullptr ? row->GetTag() : std::string();
}

void CStartupWindowController::Release()
{
    if (m_GlobeCamera != nullptr)
        m_Gui.GetGraphics()->DeleteCamera(m_GlobeCamera);
    m_GlobeCamera = nullptr;
    m_GlobeButton = nullptr;
    if (m_Window == nullptr)
        return;
    if (auto* ok = dynamic_cast<CButton*>(m_Window->FindButton(OK_BUTTON)))
        ok->RemoveObserver(&m_OkGlue);
    m_Choices->RemoveObserver(&m_ChoiceGlue);
    m_Choices->Clear();
    m_Choices->Kill();
    if (m_FlagRow != nullptr)
        m_FlagRow->DeleteAll();
    if (m_Sliders != nullptr)
        m_Sliders->Kill();
    if (m_Area != nullptr)
        m_Area->Destroy();
    // The manager deletes the window, its children and the added tooltip
    // button at its next dispatch.
    m_Window->Destroy();
    m_Window = nullptr;
    m_Choices = nullptr;
    m_TooltipButton = nullptr;
    m_Label = nullptr;
    m_NameField = nullptr;
    m_CountryList = nullptr;
    m_FlagRow = nullptr;
    m_Sliders = nullptr;
    m_Area = nullptr;
}

bool CStartupWindowController::Reload()
{
    Release();
    Build();
    return m_Window != nullptr;
}

std::string CStartupWindowController::GetChoice() const
{
    if (m_Choices == nullptr)
        return {};
    for (const char* name : CHOICES)
        if (m_Choices->GetSelected() != nullptr && m_Choices->GetSelected() == m_Choices->FindMember(name))
            return name;
    return {};
}

std::string CStartupWindowController::GetLabelText() const
{
    return m_Label != nullptr ? m_Label->GetShownText() : std::string();
}

void CStartupWindowController::OnOk()
{
    ++m_OkClicks;
    ShowState();
}

void CStartupWindowController::OnChoice() { ShowState(); }

void CStartupWindowController::ShowState()
{
    if (m_Label == nullptr)
        return;
    std::string text = "OK " + std::to_string(m_OkClicks) + "x";
    const std::string choice = GetChoice();
    if (!choice.empty())
        text += ", choice " + choice.substr(choice.size() - 1);
    m_Label->SetText(text);
}
