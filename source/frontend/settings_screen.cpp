// The settings screen's controls, their steps and Apply.

#include "frontend/settings_screen.h"

#include "application/orv_dialog.h"
#include "application/orv_idler.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "map/map.h"
#include "platform/exception.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>

namespace
{
// The apply that picked another mode than the one running, for every
// settings screen of the process until the program starts again.
int g_PendingModeIndex = -1;
// An index into the refresh rates of the mode at the pending mode index, so it means nothing
// without that one. Apply sets both together and ClearPending resets both to -1.
int g_PendingRateIndex = -1;

// These page names repeat entries of PAGES in the header and must stay equal to them. FindPage
// returns null for a name the window lacks, and the controls looked up there are then skipped.
constexpr const char* AUDIO_PAGE = "menu_settings_AUDIO";
constexpr const char* CONTROLS_PAGE = "menu_settings_CONTROLS";
constexpr const char* GAME_PAGE = "menu_settings_GAME";
// The order is shared with the toggles in BindBoxes and the flags in LoadControls, which are
// matched by index: trees, water, hierarchy, unit names. Reordering one list alone would tie a box
// to another option.
constexpr std::array<const char*, 4> OPTION_BOXES = {"trees_checkbox", "water_checkbox", "hierarchy_checkbox",
                                                     "unit_name_checkbox"};
// Master, effects, music: the same order as m_Volumes and as the indexes used in PreviewVolumes.
constexpr std::array<const char*, 3> VOLUME_SLIDERS = {"mastervolume_slider", "effectvolume_slider",
                                                       "musicvolume_slider"};

// A slider's position for a value: whole thousandths, rounded at the half.
std::int32_t SliderPosition(float value)
{
    // The half thousandth is added before the floor because a float may lie just below its decimal
    // value: 0.7f is about 0.69999999, which a plain floor would turn into 699, while here 700.49
    // gives 700. Adding in double keeps the small term from being lost in float rounding.
    return static_cast<std::int32_t>(std::floor((static_cast<double>(value) + 0.0005) * 1000.0));
}

void SetSlider(CScrollbar* slider, float value)
{
    // Controls a window form lacks are null pointers, so loading passes over them instead of
    // failing.
    if (slider != nullptr)
        slider->SetValue(SliderPosition(value), false, false);
}

float SliderValue(const CScrollbar* slider, float fallback)
{
    // Callers pass the value already stored as the fallback, so with a missing slider the setting
    // is written back unchanged.
    return slider != nullptr ? slider->GetScrollValue() : fallback;
}

void SetBox(CCheckBox* box, bool checked)
{
    // The silent setters are used because the option boxes' observers flip a flag on each
    // notification. LoadControls has set the flags already, and a notification here would invert
    // them again.
    if (box == nullptr)
        return;
    if (checked)
        box->SetCheckedSilently();
    else
        box->ResetSilently();
}

std::string ModeSize(const CGraphicsSettings::SDisplayMode& mode)
{
    return std::to_string(mode.m_Width) + "x" + std::to_string(mode.m_Height);
}

int RateOf(const CGraphicsSettings::SDisplayMode& mode, int index)
{
    // A mode without rates, or an index of -1, gives 0, which the texts show as "0 Hz".
    if (index < 0 || index >= static_cast<int>(mode.m_RefreshRates.size()))
        return 0;
    return mode.m_RefreshRates[static_cast<std::size_t>(index)];
}

int Wrap(int index, int count)
{
    // The remainder of a negative number is negative in C++, hence the added count and the second
    // remainder. With a count of 6, -1 gives 5 and 6 gives 0. An empty list gives 0 without
    // dividing by zero.
    return count <= 0 ? 0 : ((index % count) + count) % count;
}
} // namespace

// A button's click calls the screen's step with the button's argument.
struct CSettingsScreen::SButtonGlue : CButtonObserver
{
    // The glue owns neither the screen nor the button. Both must outlive it, since its destructor
    // still calls the button.
    CSettingsScreen* m_Owner;
    CButton* m_Button;
    void (CSettingsScreen::*m_Handler)(int);
    int m_Argument;

    SButtonGlue(CSettingsScreen* owner, CButton* button, void (CSettingsScreen::*handler)(int), int argument)
        : m_Owner(owner), m_Button(button), m_Handler(handler), m_Argument(argument)
    {
        m_Button->AddObserver(this);
    }
    ~SButtonGlue() override { m_Button->RemoveObserver(this); }
    // The button holds this object's address as its observer, so a copy would be unregistered and
    // its destructor would remove an observer that was never added.
    SButtonGlue(const SButtonGlue&) = delete;
    SButtonGlue& operator=(const SButtonGlue&) = delete;

    void OnClick() override { (m_Owner->*m_Handler)(m_Argument); }
    void OnRepeat() override {}
    void OnPress() override {}
    void OnRelease() override {}
    void OnMouseOver() override {}
};

// Ties one option box to one of the screen's toggles. The box is registered with the address of
// the inner glue, so the object must stay in place, and the screen holds it through a unique_ptr
// for that. The box must not be null.
struct CSettingsScreen::SBoxGlue
{
    CCheckBoxObserverGlue<CSettingsScreen> m_Glue;
    CCheckBox* m_Box = nullptr;

    SBoxGlue(CSettingsScreen* owner, CCheckBox* box, void (CSettingsScreen::*toggle)()) : m_Glue(owner), m_Box(box)
    {
        // Checking and unchecking call the same toggle, which inverts the flag without asking the
        // box. Flag and box therefore have to agree beforehand, and LoadControls sets the two
        // together.
        m_Glue.m_OnCheck = toggle;
        m_Glue.m_OnUncheck = toggle;
        m_Box->AddObserver(&m_Glue);
    }
    ~SBoxGlue() { m_Box->RemoveObserver(&m_Glue); }
};

CSettingsScreen::CSettingsScreen(COrvIdler& idler, CGraphics* graphics, CGui* gui, C3dObjectGroup* root,
                                 const std::string& windowType)
    : m_Idler(idler), m_Graphics(graphics), m_Gui(gui), m_GammaGlue(this, &CSettingsScreen::OnGammaSlider),
      m_CounterGlue(this, &CSettingsScreen::OnCounterSlider),
      m_CounterScaleGlue(this, &CSettingsScreen::OnCounterScaleSlider)
{
    // An unknown window type leaves m_Window null. The screen object still exists then, but with
    // no controls and nothing bound, and the lookups and Show return early.
    if (gui != nullptr && gui->FindType(windowType) != nullptr)
        m_Window = gui->CreateWindowIn(windowType, root);
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    for (const char* page : PAGES)
        if (CWindow* window = FindPage(page))
            window->Hide();
    // The current page is remembered by pointer, so Show can bring back the page that was last
    // open. ShowTab replaces it.
    m_CurrentPage = FindPage(VIDEO_PAGE);
    if (m_CurrentPage != nullptr)
        m_CurrentPage->Show();
    // The controls are looked up before the binding and loading steps below, which work on these
    // stored pointers.
    for (std::size_t index = 0; index < OPTION_BOXES.size(); ++index)
        m_OptionBoxes[index] = FindBox(VIDEO_PAGE, OPTION_BOXES[index]);
    m_GammaSlider = FindSlider(VIDEO_PAGE, "gamma_slider");
    m_CounterSlider = FindSlider(VIDEO_PAGE, "counter_slider");
    m_CounterScaleSlider = FindSlider(VIDEO_PAGE, "counter_scale_slider");
    for (std::size_t index = 0; index < VOLUME_SLIDERS.size(); ++index)
        m_VolumeSliders[index] = FindSlider(AUDIO_PAGE, VOLUME_SLIDERS[index]);
    m_ScrollSlider = FindSlider(CONTROLS_PAGE, "scrollspeed_slider");
    m_ZoomSlider = FindSlider(CONTROLS_PAGE, "zoomspeed_slider");
    BindButtons();
    BindBoxes();
    BindSliders();
    // A stored interval outside the table is pulled to its nearest end, for example 9 to 5. The
    // result serves as an index, for the text here and for the wrapping in StepAutosave.
    m_Autosave = std::clamp<int>(CSettings::GetInstance().GetAutosave(), 0, AUTOSAVE_INTERVALS - 1);
    ShowAutosaveText();
    LoadControls();
}

CSettingsScreen::~CSettingsScreen()
{
    // The observers are removed while the controls still exist. Once the window is destroyed, the
    // glues would call RemoveObserver on dead buttons, boxes and sliders.
    Unbind();
    if (m_Window != nullptr)
    {
        m_Window->Hide();
        m_Window->Destroy();
    }
}

void CSettingsScreen::BindButtons()
{
    struct SBinding
    {
        const char* m_Name;
        void (CSettingsScreen::*m_Handler)(int);
        int m_Argument;
    };
    // The argument is a page index for the tabs, in the order of PAGES (0 game, 1 video, 2 audio,
    // 3 controls), and a direction for the steps. Apply and Back ignore theirs.
    static constexpr SBinding BINDINGS[] = {
        {"ApplyButton", &CSettingsScreen::OnApplyButton, 0},
        {"BackButton", &CSettingsScreen::OnBackButton, 0},
        {"settings_tab_1", &CSettingsScreen::ShowTab, 0},
        {"settings_tab_2", &CSettingsScreen::ShowTab, 1},
        {"settings_tab_3", &CSettingsScreen::ShowTab, 2},
        {"settings_tab_4", &CSettingsScreen::ShowTab, 3},
        {"decrease_resolution_button", &CSettingsScreen::StepResolution, -1},
        {"increase_resolution_button", &CSettingsScreen::StepResolution, 1},
        {"decrease_refreshrate_button", &CSettingsScreen::StepRefreshRate, -1},
        {"increase_refreshrate_button", &CSettingsScreen::StepRefreshRate, 1},
        {"decrease_multisample_button", &CSettingsScreen::StepMultisample, -1},
        {"increase_multisample_button", &CSettingsScreen::StepMultisample, 1},
        {"decrease_autosave_button", &CSettingsScreen::StepAutosave, -1},
        {"increase_autosave_button", &CSettingsScreen::StepAutosave, 1},
    };
    // A name that isn't found, or belongs to an element that is no CButton, is left out, so a
    // window form may lack some of these buttons.
    for (const SBinding& binding : BINDINGS)
        if (auto* button = dynamic_cast<CButton*>(FindButtonAnywhere(binding.m_Name)))
            m_ButtonGlues.push_back(
                std::make_unique<SButtonGlue>(this, button, binding.m_Handler, binding.m_Argument));
}

void CSettingsScreen::BindBoxes()
{
    // Matched by index with m_OptionBoxes, which the constructor filled in the order of
    // OPTION_BOXES.
    void (CSettingsScreen::*toggles[])() = {&CSettingsScreen::ToggleTrees, &CSettingsScreen::ToggleWater,
                                            &CSettingsScreen::ToggleHierarchy, &CSettingsScreen::ToggleUnitNames};
    for (std::size_t index = 0; index < m_OptionBoxes.size(); ++index)
        if (m_OptionBoxes[index] != nullptr)
            m_BoxGlues.push_back(std::make_unique<SBoxGlue>(this, m_OptionBoxes[index], toggles[index]));
}

// These three sliders report their moves. The volume sliders are read by PreviewVolumes instead,
// and the scroll and zoom sliders when the values are stored.
void CSettingsScreen::BindSliders()
{
    if (m_GammaSlider != nullptr)
        m_GammaSlider->AddObserver(&m_GammaGlue);
    if (m_CounterSlider != nullptr)
        m_CounterSlider->AddObserver(&m_CounterGlue);
    if (m_CounterScaleSlider != nullptr)
        m_CounterScaleSlider->AddObserver(&m_CounterScaleGlue);
}

void CSettingsScreen::Unbind()
{
    // Clearing the lists runs the glues' destructors, which unregister them. The slider glues are
    // members of the screen and have to be removed by hand.
    m_ButtonGlues.clear();
    m_BoxGlues.clear();
    if (m_GammaSlider != nullptr)
        m_GammaSlider->RemoveObserver(&m_GammaGlue);
    if (m_CounterSlider != nullptr)
        m_CounterSlider->RemoveObserver(&m_CounterGlue);
    if (m_CounterScaleSlider != nullptr)
        m_CounterScaleSlider->RemoveObserver(&m_CounterScaleGlue);
}

// The window's own elements first, then each page's.
CGuiObject* CSettingsScreen::FindButtonAnywhere(const char* name) const
{
    if (m_Window == nullptr)
        return nullptr;
    // If a name occurs in the window and in a page, the window's own element wins. Among the pages
    // the first in PAGES order wins.
    if (CGuiObject* button = m_Window->FindButton(name))
        return button;
    for (const char* page : PAGES)
        if (CWindow* window = FindPage(page))
            if (CGuiObject* button = window->FindButton(name))
                return button;
    return nullptr;
}

CWindow* CSettingsScreen::FindPage(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindWindow(name) : nullptr;
}

CScrollbar* CSettingsScreen::FindSlider(const char* page, const char* name) const
{
    CWindow* window = FindPage(page);
    return window != nullptr ? window->FindScrollbar(name) : nullptr;
}

CCheckBox* CSettingsScreen::FindBox(const char* page, const char* name) const
{
    CWindow* window = FindPage(page);
    return window != nullptr ? window->FindCheckBox(name) : nullptr;
}

void CSettingsScreen::SetPageText(const char* page, const char* name, const std::string& text) const
{
    if (CWindow* window = FindPage(page))
        SetElementText(*window, name, text);
}

void CSettingsScreen::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    // The current page is left out of the hiding, so the screen opens again on the tab the player
    // left.
    for (const char* page : PAGES)
        if (CWindow* window = FindPage(page); window != nullptr && window != m_CurrentPage)
            window->Hide();
    if (m_CurrentPage != nullptr)
        m_CurrentPage->Show();
    // The controls are filled anew at each showing, because the settings may have changed since
    // and edits may have been left behind without an Apply. The autosave step isn't part of this;
    // its value is read in the constructor.
    LoadControls();
    m_Window->BringToFront();
    m_Open = true;
    ShowReadProblems();
}

// Once in a run: the first showing of the screen tells what the settings
// file held that could not be read, with the first problem; the error log
// has them all.
void CSettingsScreen::ShowReadProblems()
{
    CSettings& settings = CSettings::GetInstance();
    const std::vector<std::string> problems = settings.TakeReadProblems();
    if (problems.empty())
        return;
    // The limit counts bytes, the dots included: a problem of 100 bytes is cut to its first 61 and
    // "..." is added, 64 in all.
    constexpr std::size_t SHOWN_LENGTH = 64;
    std::string first = problems.front();
    if (first.size() > SHOWN_LENGTH)
        first = first.substr(0, SHOWN_LENGTH - 3) + "...";
    // The file's own bytes are shown as text, never as colour or icon codes.
    for (char& c : first)
        if (const auto byte = static_cast<unsigned char>(c); byte < 0x20 || byte == 0x7F || byte == 0xA7 || byte == 0xA3)
            c = '?';
    OpenInfoText("SETTINGS_UNREAD",
                 LocalizeWithTwoParams("SETTINGS_UNREAD_DESC", "FILE", settings.GetUnreadFileName(), "LINE", first));
}

void CSettingsScreen::OpenInfoText(const char* titleKey, const std::string& description)
{
    // Without the GUI or the dialog type no dialog opens and the caller isn't told.
    if (m_Gui == nullptr || m_Gui->FindType(INFO_DIALOG) == nullptr)
        return;
    auto* dialog = new COrvDialog(&m_Idler, *m_Gui, INFO_DIALOG);
    dialog->SetTitle(GetLocalisedText(titleKey));
    dialog->SetDescription(description);
    m_Idler.AddUpdateable(dialog);
}

void CSettingsScreen::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    m_Open = false;
}

void CSettingsScreen::ShowTab(int page)
{
    // An index outside PAGES leaves the page as it is. A valid index whose page is missing from
    // the window hides the old page and leaves no current one.
    if (page < 0 || page >= static_cast<int>(PAGES.size()))
        return;
    if (m_CurrentPage != nullptr)
        m_CurrentPage->Hide();
    m_CurrentPage = FindPage(PAGES[static_cast<std::size_t>(page)]);
    if (m_CurrentPage != nullptr)
        m_CurrentPage->Show();
}

void CSettingsScreen::OnApplyButton(int)
{
    Apply();
}

void CSettingsScreen::OnBackButton(int)
{
    Close();
}

void CSettingsScreen::GetBackBufferSize(int& width, int& height) const
{
    const CGraphicsSettings& graphics = CSettings::GetInstance().GetGraphics();
    width = graphics.GetWidth();
    height = graphics.GetHeight();
    // The device's size is preferred because after an Apply the settings hold the chosen size,
    // while the device may still run in the old one until the restart. Without a device the stored
    // size is the only one known.
    if (m_Graphics != nullptr && m_Graphics->HasDevice())
    {
        width = m_Graphics->GetDevice()->GetBackBufferWidth();
        height = m_Graphics->GetDevice()->GetBackBufferHeight();
    }
}

int CSettingsScreen::FindCurrentMode() const
{
    int width = 0;
    int height = 0;
    GetBackBufferSize(width, height);
    const auto& modes = CSettings::GetInstance().GetGraphics().GetDisplayModes();
    for (std::size_t index = 0; index < modes.size(); ++index)
        if (modes[index].m_Width == width && modes[index].m_Height == height)
            return static_cast<int>(index);
    // No listed mode has this size, as can happen with a window of a free size. LoadControls keeps
    // the -1 as the selection, and Apply then leaves size and rate alone.
    return -1;
}

int CSettingsScreen::FindRateIndex(int mode, int rate) const
{
    const auto& modes = CSettings::GetInstance().GetGraphics().GetDisplayModes();
    if (mode < 0 || mode >= static_cast<int>(modes.size()))
        return 0;
    const std::vector<int>& rates = modes[static_cast<std::size_t>(mode)].m_RefreshRates;
    const auto found = std::find(rates.begin(), rates.end(), rate);
    // A rate the mode doesn't list gives -1, which stays distinct from index 0, the first rate. An
    // invalid mode gave 0 above.
    return found != rates.end() ? static_cast<int>(found - rates.begin()) : -1;
}

std::vector<int> CSettingsScreen::SupportedMultisampleLevels()
{
    std::vector<int> levels;
    // Types 0 and 1 count as no multisampling on this screen and are represented by the level 0,
    // so they stay out of the list.
    for (const SMultiSampleEntry& entry : CGraphicsSettings::GetMultiSampleTable())
        if (entry.m_Supported && entry.m_Type > 1)
            levels.push_back(entry.m_Type);
    // StepMultisampleLevel searches the list by bisection and relies on this order.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Moves through a ring made of 0 and the ascending levels. With 2, 4 and 8 supported, steps up
// from 0 give 2, 4, 8 and 0 again, and a step down from 0 gives 8. The list must be sorted.
int CSettingsScreen::StepMultisampleLevel(int level, int direction, const std::vector<int>& supported)
{
    if (supported.empty())
        return 0;
    if (direction > 0)
    {
        if (level == 0)
            return supported.front();
        // The search finds the first level above the current one, so a level missing from the list
        // still moves sensibly: 3 goes to 4, and 16 goes to 0.
        const auto next = std::upper_bound(supported.begin(), supported.end(), level);
        return next != supported.end() ? *next : 0;
    }
    if (level == 0)
        return supported.back();
    // This finds the first level not below the current one, so the element before it is the next
    // lower: 8 goes to 4. From the lowest level there is none, and the step ends at 0.
    const auto below = std::lower_bound(supported.begin(), supported.end(), level);
    return below != supported.begin() ? *(below - 1) : 0;
}

void CSettingsScreen::LoadControls()
{
    CSettings& settings = CSettings::GetInstance();
    const CGraphicsSettings& graphics = settings.GetGraphics();
    m_SelectedMode = FindCurrentMode();
    // The mode has to be known first, since the rate is an index into that mode's own list.
    m_SelectedRate = FindRateIndex(m_SelectedMode, graphics.GetRefreshRate());
    const std::vector<int> levels = SupportedMultisampleLevels();
    const int stored = graphics.GetMultiSampling();
    // A stored level the device doesn't support is shown as 0. The setting itself isn't changed
    // here.
    m_SelectedMultisample =
        stored > 1 && std::find(levels.begin(), levels.end(), stored) != levels.end() ? stored : 0;
    // The steps go on again once the device offers a level.
    for (const char* name : {"decrease_multisample_button", "increase_multisample_button"})
        if (CGuiObject* button = FindButtonAnywhere(name))
            button->SetEnabled(!levels.empty());
    ShowMultisampleText();

    const CMapRenderingOptions& map = settings.GetMapRenderingOptions();
    SetSlider(m_GammaSlider, graphics.GetGamma());
    // The setting is a distance and the slider a percentage: 250 of 500 becomes 50.
    // StoreControlValues does the reverse.
    m_CounterPercent = map.m_CounterDistance / COUNTER_DISTANCE_AT_FULL * MAX_COUNTER_PERCENT;
    SetSlider(m_CounterSlider, m_CounterPercent);
    m_CounterScale = map.m_CounterScale;
    SetSlider(m_CounterScaleSlider, m_CounterScale);

    // The box says the opposite of the setting: checked means that simple water is off.
    // StoreControlValues inverts it back.
    m_Water = !map.m_SimpleWater;
    m_Hierarchy = map.m_RenderHierarchy;
    m_UnitNames = map.m_ShowUnitNames;
    m_Trees = map.m_RenderTrees;
    // Same order as OPTION_BOXES.
    const bool flags[] = {m_Trees, m_Water, m_Hierarchy, m_UnitNames};
    for (std::size_t index = 0; index < m_OptionBoxes.size(); ++index)
        SetBox(m_OptionBoxes[index], flags[index]);
    // This box and the camera's have no observer and no flag in the screen. Their state is read
    // from the box itself when the values are stored.
    SetBox(FindBox(VIDEO_PAGE, "counters_checkbox"), map.m_AlwaysCounters);
    SetBox(FindBox(CONTROLS_PAGE, "legacy_camera_checkbox"), settings.UseLegacyCamera());

    ShowModeTexts();

    // These are the volumes RestoreVolumes goes back to, so they are taken before any slider can
    // change the settings.
    m_Volumes = {settings.GetMasterVolume(), settings.GetSoundFxVolume(), settings.GetMusicVolume()};
    // A master volume of 0 still counts as on, with the sliders usable. Off needs a value below
    // -0.01.
    m_SoundOff = m_Volumes[0] < SOUND_OFF_VOLUME;
    for (std::size_t index = 0; index < m_VolumeSliders.size(); ++index)
        if (CScrollbar* slider = m_VolumeSliders[index])
        {
            SetSlider(slider, m_Volumes[index]);
            slider->SetEnabled(!m_SoundOff);
        }
    SetSlider(m_ScrollSlider, settings.GetScrollSpeed());
    SetSlider(m_ZoomSlider, settings.GetZoomSpeed());
}

// The volumes are the settings' only while sound is on: the sliders of a
// switched-off sound stand disabled and their values are not the player's.
void CSettingsScreen::PreviewVolumes()
{
    // The master slider stands for all three here: without it no volume is written, even if the
    // other two exist.
    if (m_SoundOff || m_VolumeSliders[0] == nullptr)
        return;
    CSettings& settings = CSettings::GetInstance();
    settings.SetMasterVolume(SliderValue(m_VolumeSliders[0], settings.GetMasterVolume()));
    settings.SetSoundFxVolume(SliderValue(m_VolumeSliders[1], settings.GetSoundFxVolume()));
    settings.SetMusicVolume(SliderValue(m_VolumeSliders[2], settings.GetMusicVolume()));
}

void CSettingsScreen::RestoreVolumes()
{
    CSettings& settings = CSettings::GetInstance();
    settings.SetMasterVolume(m_Volumes[0]);
    settings.SetSoundFxVolume(m_Volumes[1]);
    settings.SetMusicVolume(m_Volumes[2]);
}

void CSettingsScreen::StoreControlValues()
{
    CSettings& settings = CSettings::GetInstance();
    CMapRenderingOptions& map = settings.GetMapRenderingOptions();
    map.m_RenderTrees = m_Trees;
    // The trees' bit in the layer mask has to follow the flag. The other layers' bits are kept.
    map.m_LayerMask = m_Trees ? (map.m_LayerMask | CMapRenderingOptions::LAYER_TREES)
                              : (map.m_LayerMask & ~CMapRenderingOptions::LAYER_TREES);
    map.m_SimpleWater = !m_Water;
    map.m_RenderHierarchy = m_Hierarchy;
    // Compared before the next assignment overwrites the old value. Only a real change of the unit
    // names raises the mark.
    if (map.m_ShowUnitNames != m_UnitNames)
        map.m_SettingsChanged = true;
    map.m_ShowUnitNames = m_UnitNames;
    map.m_CounterDistance = m_CounterPercent / MAX_COUNTER_PERCENT * COUNTER_DISTANCE_AT_FULL;
    map.m_CounterScale = m_CounterScale;
    SetGlobalCounterScale(m_CounterScale);
    settings.SetAutosave(m_Autosave);
    if (m_GammaSlider != nullptr)
    {
        // The settings keep the slider's scale of 0 to 100, while the graphics take it divided by
        // 50: 50 becomes 1.0 and 75 becomes 1.5.
        settings.GetGraphics().SetGamma(std::clamp(m_GammaSlider->GetScrollValue(), 0.0f, MAX_GAMMA));
        if (m_Graphics != nullptr)
            m_Graphics->SetGamma(settings.GetGraphics().GetGamma() / GAMMA_DIVISOR);
    }
    if (!m_SoundOff)
    {
        PreviewVolumes();
        // The applied volumes become the ones to go back to. Without this a later RestoreVolumes
        // would undo what the player has just applied.
        m_Volumes = {settings.GetMasterVolume(), settings.GetSoundFxVolume(), settings.GetMusicVolume()};
    }
    // A slider at its lowest end would give a speed near zero, so the stored speed is held at 5 or
    // more for scrolling and, below, 1 or more for zooming.
    settings.SetScrollSpeed(std::max(SliderValue(m_ScrollSlider, settings.GetScrollSpeed()), MIN_SCROLL_SPEED));
    settings.SetZoomSpeed(std::max(SliderValue(m_ZoomSlider, settings.GetZoomSpeed()), MIN_ZOOM_SPEED));
    if (CCheckBox* box = FindBox(VIDEO_PAGE, "counters_checkbox"))
        map.m_AlwaysCounters = box->IsChecked();
    if (CCheckBox* box = FindBox(CONTROLS_PAGE, "legacy_camera_checkbox"))
        settings.SetUseLegacyCamera(box->IsChecked());
    // Comes last, after the drawing options have been written, so that the refresh is requested
    // for the new values.
    RedrawMap();
}

void CSettingsScreen::RedrawMap() const
{
    // There may be no map, and then there is nothing to redraw.
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const int count = static_cast<int>(map->GetProvinceTemplates().size());
    // Index 0 is passed over, and so are indexes without a template.
    for (int province = 1; province < count; ++province)
        if (map->GetProvinceTemplate(province) != nullptr)
            m_Idler.RequestProvinceRefresh(province, REDRAW_BITS);
}

void CSettingsScreen::Apply()
{
    // The control values go into the settings first, so that the save below writes them. The mode
    // and the multisampling level are handled separately, because a change of them needs a
    // restart.
    StoreControlValues();
    CSettings& settings = CSettings::GetInstance();
    CGraphicsSettings& graphics = settings.GetGraphics();
    const auto& modes = graphics.GetDisplayModes();
    bool restart = false;
    const int stored = graphics.GetMultiSampling();
    const std::vector<int> levels = SupportedMultisampleLevels();
    // The same reduction as in LoadControls, so that an untouched selection compares equal. A
    // stored 8 on a device offering 2 and 4 counts as 0; with 0 still selected no restart is asked
    // for and the stored 8 remains.
    const int effective = stored > 1 && std::find(levels.begin(), levels.end(), stored) != levels.end() ? stored : 0;
    if (effective != m_SelectedMultisample)
    {
        graphics.SetMultiSampling(m_SelectedMultisample);
        restart = true;
    }
    // Without a list of modes, or while the player keeps the current mode
    // (listed or not), the size and the rate stay as they are.
    if (m_SelectedMode >= 0 && m_SelectedMode < static_cast<int>(modes.size()))
    {
        // Taken before SetSize: without a device FindCurrentMode works from the stored size, which
        // SetSize replaces.
        const int current = FindCurrentMode();
        const CGraphicsSettings::SDisplayMode& mode = modes[static_cast<std::size_t>(m_SelectedMode)];
        if (m_SelectedMode == current && m_SelectedRate == FindRateIndex(m_SelectedMode, graphics.GetRefreshRate()))
            ClearPending();
        else
        {
            g_PendingModeIndex = m_SelectedMode;
            g_PendingRateIndex = m_SelectedRate;
            restart = true;
            graphics.SetSize(mode.m_Width, mode.m_Height);
            // A mode that lists no rates keeps the stored rate, instead of the 0 RateOf would
            // give.
            if (m_SelectedRate >= 0 && m_SelectedRate < static_cast<int>(mode.m_RefreshRates.size()))
                graphics.SetRefreshRate(RateOf(mode, m_SelectedRate));
        }
    }
    else
        ClearPending();
    bool saved = true;
    try
    {
        // The only failure handled here is CFileException; another exception would leave Apply
        // before the screen closes.
        settings.Save();
    }
    catch (const CFileException&)
    {
        saved = false;
    }
    SetButtonsEnabled(false);
    if (!saved)
    {
        // The early return keeps the screen open after a failed save, so the player can try again
        // or go back.
        OpenInfoDialog("SM_ALERT", "SM_WP");
        SetButtonsEnabled(true);
        return;
    }
    SetButtonsEnabled(true);
    if (restart)
    {
        OpenInfoDialog("RESTART_REQ", "RESTART_REQ_DESC");
        // Sets the selection back to the mode that is running. The chosen one remains visible as
        // the pending mode in brackets.
        LoadControls();
        Close();
        return;
    }
    Close();
    LoadControls();
    Close();
}

// The dialog stays with the idler's updateables until the player closes it.
void CSettingsScreen::OpenInfoDialog(const char* titleKey, const char* descriptionKey)
{
    OpenInfoText(titleKey, GetLocalisedText(descriptionKey));
}

void CSettingsScreen::SetButtonsEnabled(bool enabled) const
{
    for (const char* name : {"BackButton", "ApplyButton"})
        if (CGuiObject* button = FindButtonAnywhere(name))
            button->SetEnabled(enabled);
}

void CSettingsScreen::StepResolution(int direction)
{
    const int count = static_cast<int>(CSettings::GetInstance().GetGraphics().GetDisplayModes().size());
    // From a current mode the list lacks, the first step leads to the first
    // mode or the last.
    if (m_SelectedMode < 0)
        m_SelectedMode = direction > 0 ? 0 : count - 1;
    else
        m_SelectedMode = Wrap(m_SelectedMode + direction, count);
    // The old index belonged to the previous mode's list, which may be longer, so the new mode
    // starts at its first rate.
    m_SelectedRate = 0;
    ShowModeTexts();
}

void CSettingsScreen::StepRefreshRate(int direction)
{
    const auto& modes = CSettings::GetInstance().GetGraphics().GetDisplayModes();
    // With no listed mode selected there is no list of rates to step through.
    if (m_SelectedMode < 0 || m_SelectedMode >= static_cast<int>(modes.size()))
        return;
    const int count = static_cast<int>(modes[static_cast<std::size_t>(m_SelectedMode)].m_RefreshRates.size());
    m_SelectedRate = Wrap(m_SelectedRate + direction, count);
    ShowModeTexts();
}

void CSettingsScreen::StepMultisample(int direction)
{
    // The supported levels are asked for at each step, so the step follows what the table reports
    // at that moment.
    m_SelectedMultisample = StepMultisampleLevel(m_SelectedMultisample, direction, SupportedMultisampleLevels());
    ShowMultisampleText();
}

void CSettingsScreen::StepAutosave(int direction)
{
    // Goes round through the six intervals: one step down from 0 gives 5. The value reaches the
    // settings in StoreControlValues.
    m_Autosave = Wrap(m_Autosave + direction, AUTOSAVE_INTERVALS);
    ShowAutosaveText();
}

void CSettingsScreen::ShowModeTexts() const
{
    const CGraphicsSettings& graphics = CSettings::GetInstance().GetGraphics();
    const auto& modes = graphics.GetDisplayModes();
    // A running mode the list lacks is shown by its actual size and the stored rate. With an empty
    // list this branch is skipped, and the next check leaves both texts untouched.
    if (m_SelectedMode < 0 && !modes.empty())
    {
        int width = 0;
        int height = 0;
        GetBackBufferSize(width, height);
        SetPageText(VIDEO_PAGE, "resolution_value", std::to_string(width) + "x" + std::to_string(height));
        SetPageText(VIDEO_PAGE, "refreshrate_value", std::to_string(graphics.GetRefreshRate()) + " Hz");
        return;
    }
    if (m_SelectedMode < 0 || m_SelectedMode >= static_cast<int>(modes.size()))
        return;
    const CGraphicsSettings::SDisplayMode& mode = modes[static_cast<std::size_t>(m_SelectedMode)];
    std::string size = ModeSize(mode);
    std::string rate = std::to_string(RateOf(mode, m_SelectedRate)) + " Hz";
    // The pending mode follows in brackets, as in "1920x1080 (1280x720)", the selection standing
    // first. The index is checked against the list because it outlives the screen that set it.
    if (g_PendingModeIndex >= 0 && g_PendingModeIndex < static_cast<int>(modes.size()))
    {
        const CGraphicsSettings::SDisplayMode& pending = modes[static_cast<std::size_t>(g_PendingModeIndex)];
        size += " (" + ModeSize(pending) + ")";
        rate += " (" + std::to_string(RateOf(pending, g_PendingRateIndex)) + " Hz)";
    }
    SetPageText(VIDEO_PAGE, "resolution_value", size);
    SetPageText(VIDEO_PAGE, "refreshrate_value", rate);
}

void CSettingsScreen::ShowAutosaveText() const
{
    SetPageText(GAME_PAGE, "autosave_value", GetLocalisedText(CSettings::IntervalToString(m_Autosave)));
}

void CSettingsScreen::ShowMultisampleText() const
{
    // Off is shown as "0".
    SetPageText(VIDEO_PAGE, "multisample_value", std::to_string(m_SelectedMultisample));
}

void CSettingsScreen::OnGammaSlider()
{
    if (m_GammaSlider == nullptr)
        return;
    // Moving the slider changes the gamma of the graphics alone. The setting is written by
    // StoreControlValues, from the slider again.
    const float gamma = std::clamp(m_GammaSlider->GetScrollValue(), 0.0f, MAX_GAMMA);
    if (m_Graphics != nullptr)
        m_Graphics->SetGamma(gamma / GAMMA_DIVISOR);
}

void CSettingsScreen::OnCounterSlider()
{
    // Kept in the screen until the values are stored, so the map's options don't change while the
    // slider moves.
    if (m_CounterSlider != nullptr)
        m_CounterPercent = std::clamp(m_CounterSlider->GetScrollValue(), 0.0f, MAX_COUNTER_PERCENT);
}

void CSettingsScreen::OnCounterScaleSlider()
{
    if (m_CounterScaleSlider != nullptr)
        m_CounterScale = std::clamp(m_CounterScaleSlider->GetScrollValue(), 0.0f, MAX_COUNTER_SCALE);
}

int CSettingsScreen::GetPendingModeIndex()
{
    return g_PendingModeIndex;
}

int CSettingsScreen::GetPendingRateIndex()
{
    return g_PendingRateIndex;
}

void CSettingsScreen::ClearPending()
{
    g_PendingModeIndex = -1;
    g_PendingRateIndex = -1;
}
