// The mode of a program that has no map to play on.

#include "application/no_map_idler.h"

#include "application/graphical_map.h"
#include "application/orv_gui.h"
#include "application/startup_window_controller.h"
#include "application/no_map_pictures.h"

#include "graphics/2d_object.h"
#include "graphics/mouse_listener.h"
#include "graphics/sprite.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/freetype_font.h"
#include "graphics/effect_handler.h"
#include "graphics/font.h"
#include "graphics/object_type_tables.h"
#include "graphics/graphics.h"
#include "graphics/screen_quads.h"
#include "graphics/texture_handler.h"
#include "country/country.h"
#include "country/country_database.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "gui/sprite_button.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/profile_node.h"
#include "platform/sdl_window.h"

#include <algorithm>
#include <optional>

namespace
{
// Packs the three clear parts into one opaque 32-bit colour, alpha in the top byte, then red,
// green and blue. The parts 0.12, 0.20 and 0.32 become 31, 51 and 82, so the result is 0xFF1F3352.
std::uint32_t NoMapClearColour()
{
    // Adding a half before the cast rounds to the nearest step instead of cutting off. A part must
    // stay within 0 to 1, since a larger one would spill into the next channel's bits.
    const auto part = [](float value) { return static_cast<std::uint32_t>(value * 255.0f + 0.5f); };
    return 0xFF000000u | part(CNoMapIdler::CLEAR_RED) << 16 | part(CNoMapIdler::CLEAR_GREEN) << 8 |
           part(CNoMapIdler::CLEAR_BLUE);
}
// The other sprites of the scene: (type, x, y).
struct SNoMapSprite
{
    const char* m_Type;
    int m_X;
    int m_Y;
};
// BuildScene hands each row to AddSprite and ignores the result, so a type that cannot be made
// leaves out its own row and nothing else.
constexpr SNoMapSprite NO_MAP_SPRITES[] = {
    {"GFX_frame_tile", 320, 32},         {"GFX_tooltip_money", 720, 124},
    {"GFX_tooltip_strength", 744, 126},  {"GFX_frame_masked_icon", 768, 124},
    {"GFX_counter_infantry_brigade", 800, 124}, {"GFX_small_counter_infantry_brigade", 832, 128},
};
} // namespace

// Marks its button as lying under the pointer when it is the top-most hit.
class CNoMapIdler::CButtonListener : public CMouseListener
{
public:
    // The flag is joined with "or", so a later hit report with another place in the same pass
    // cannot undo a top-most hit.
    void OnMouseHit(int placeFromEnd) override { m_Hovered = m_Hovered || placeFromEnd == 0; }
    bool m_Hovered = false;
};

// The cast leaves m_Window null when the application's window is of another kind, and Enter then
// skips the title. The quit button waits for Enter and the scene for the first Draw.
CNoMapIdler::CNoMapIdler(CApplication& application, CGraphics* graphics, COrvGui* gui)
    : m_Application(application), m_Graphics(graphics), m_Gui(gui),
      m_Window(dynamic_cast<CSdlWindow*>(application.GetWindow())), m_QuitGlue(this)
{
    // A sprite button is a drag handle: it clicks while held and moved, and
    // a press on it ends with its release.
    m_QuitGlue.m_OnRelease = &CNoMapIdler::Quit;
}

// The graphics object must outlive this mode: the body hands sprites and textures back to it, and
// m_Pictures, destroyed as a member after the body, deletes its own objects through it.
CNoMapIdler::~CNoMapIdler()
{
    // The killed button lives on for a while after this object, so the glue, a member here, must
    // be taken off first or the button would keep a pointer to a destroyed observer.
    if (m_QuitButton != nullptr)
    {
        // The GUI manager deletes the killed button at its next dispatch.
        m_QuitButton->RemoveObserver(&m_QuitGlue);
        m_QuitButton->Kill();
    }
    // Once this object is gone, a device reset must not call OnDeviceLost or OnDeviceReset on it.
    if (m_Graphics)
        m_Graphics->UnregisterLostDeviceInterface(this);
    // m_Sprites also holds the text button, the row of buttons and the shields. m_TextButton,
    // m_Buttons and m_Shields merely point at the same objects, so deleting through them as well
    // would delete twice.
    if (m_Graphics)
        for (C2dObject* sprite : m_Sprites)
            m_Graphics->Delete2dObject(sprite, false);
    if (m_NoticeTexture)
        m_NoticeTexture->Release();
    // The slot is -1 until LoadResources has run, so a mode that never drew has no texture to give
    // back.
    if (m_Graphics && m_PictureSlot >= 0)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_PictureSlot);
}

// Runs a frame in a fixed order: devices, widgets, Escape, pointer states, drawing. Input is
// handled before the device check, so the program can still be quit while the device is not ready.
void CNoMapIdler::Update(bool)
{
    // The optional lets one variable time two stretches: the second emplace ends the "update"
    // scope before it starts "draw". An early return ends whichever scope is open.
    std::optional<CProfileScope> timed;
    timed.emplace(CProfileNode::GetRoot().GetChild("update"));
    if (m_Keyboard)
        m_Keyboard->Update();
    if (m_Mouse)
        m_Mouse->Update();
    // The events are taken first: posting the quit message may come from any of them.
    std::vector<SInputEvent> events;
    // The swap empties the queue before anything is dispatched, so an event that arrives through
    // OnInput during the dispatch waits for the next frame and cannot disturb the loop below.
    events.swap(m_Events);
    // The widgets see the input first; what they leave stays for the mode.
    if (m_Gui != nullptr)
        m_Gui->DispatchInput(m_Mouse, m_Keyboard, events);
    for (const SInputEvent& event : events)
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == VK_ESCAPE)
            m_Application.PostQuitMessage(0);
    // Counted even when the device is not ready, so the progress animation driven by this number
    // moves on through frames that are not drawn.
    ++m_Frames;
    if (m_Graphics == nullptr || !m_Graphics->CheckDevice())
        return;
    if (m_GraphicalMap != nullptr)
        m_GraphicalMap->Update();
    // Comes before Draw so that the buttons show this frame's pointer. On the first frame the
    // scene is not built yet, and the pass finds no buttons to update.
    if (m_Mouse)
        TrackPointer(m_Mouse->GetPosition().m_X, m_Mouse->GetPosition().m_Y, m_Mouse->IsLeftDown());
    timed.emplace(CProfileNode::GetRoot().GetChild("draw"));
    Draw();
    m_Graphics->Present();
    m_Graphics->UpdateTimedObjects();
}

// Makes the button at most once. Without a GUI manager, a graphics object or the button's type the
// pointer stays null, and Escape is left as the way to quit.
void CNoMapIdler::CreateQuitButton()
{
    if (m_Gui == nullptr || m_Graphics == nullptr || m_QuitButton != nullptr)
        return;
    m_QuitButton = m_Gui->CreateButton(QUIT_BUTTON_TYPE);
    if (m_QuitButton == nullptr)
        return;
    m_QuitButton->AddObserver(&m_QuitGlue);
    m_QuitButton->Show();
}

void CNoMapIdler::Quit() { m_Application.PostQuitMessage(0); }

// Works in three steps: clear the row's flags, let ProcessMouse report hits to the listeners, then
// turn the flags into frames. Frame 1 is the normal state.
void CNoMapIdler::TrackPointer(int x, int y, bool leftDown)
{
    if (m_Graphics == nullptr)
        return;
    // A hit can only set a flag, so without this step a button of the row would stay lit after the
    // pointer had left it.
    for (const auto& listener : m_Listeners)
        listener->m_Hovered = false;
    m_Graphics->ProcessMouse(static_cast<float>(x), static_cast<float>(y));
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
    {
        // The last button stays disabled.
        std::uint16_t frame = CSprite::FRAME_DISABLE;
        // Listener i belongs to button i, because BuildScene adds to both lists together. With
        // four buttons, indices 0 to 2 follow the pointer and index 3 takes the disabled frame.
        if (i + 1 < m_Buttons.size())
            frame = m_Listeners[i]->m_Hovered ? (leftDown ? CSprite::FRAME_DOWN : CSprite::FRAME_OVER) : 1;
        m_Buttons[i]->SetFrame(frame);
    }
    if (m_TextButton != nullptr && m_TextListener != nullptr)
        m_TextButton->SetFrame(m_TextListener->m_Hovered ? CSprite::FRAME_OVER : 1);
}

// Needs a graphics object; LoadResources, reached from Draw after its check, is the way here. A
// sprite that was made goes into m_Sprites, which is what gets it deleted in the destructor.
C2dObject* CNoMapIdler::AddSprite(const char* type, int x, int y)
{
    C2dObject* sprite = m_Graphics->Create2dObject(type, nullptr, "");
    if (sprite == nullptr)
        return nullptr;
    sprite->Show();
    sprite->SetPosition({x, y});
    m_Sprites.push_back(sprite);
    return sprite;
}

// Must run once only, as a second run would add every sprite again; m_Loaded sees to that. The
// pictures are built first, so that their panel lies under the sprites added here.
void CNoMapIdler::BuildScene()
{
    m_Pictures = std::make_unique<CNoMapPictures>(*m_Graphics);
    m_Pictures->Build(m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight());
    // The text button is left out when its font is unknown, and the rest of the scene is built
    // without it.
    if (m_Graphics->GetTypes().FindFont(TEXT_BUTTON_FONT) != nullptr)
    {
        CGraphics::STextDescription text;
        text.m_TypeName = TEXT_BUTTON_TYPE;
        text.m_Text = TEXT_BUTTON_TEXT;
        text.m_FontName = TEXT_BUTTON_FONT;
        text.m_BackgroundName = TEXT_BUTTON_BACKGROUND;
        text.m_MarginX = 10;
        text.m_MarginY = 6;
        m_TextButton = m_Graphics->CreateTextObject(text, nullptr);
        if (m_TextButton != nullptr)
        {
            m_TextButton->Show();
            m_TextButton->SetPosition({BUTTON_ROW_X, TEXT_BUTTON_Y});
            m_Sprites.push_back(m_TextButton);
            m_TextListener = std::make_unique<CButtonListener>();
            m_Graphics->AddMouseListener(m_TextListener.get(), m_TextButton);
        }
    }
    for (const SNoMapSprite& entry : NO_MAP_SPRITES)
        AddSprite(entry.m_Type, entry.m_X, entry.m_Y);
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        C2dObject* button = AddSprite(BUTTON_SPRITE, BUTTON_ROW_X + i * BUTTON_SPACING, BUTTON_ROW_Y);
        if (button == nullptr)
            return;
        button->SetScale(2.0f);
        button->SetPosition({BUTTON_ROW_X + i * BUTTON_SPACING, BUTTON_ROW_Y});
        button->SetFrame(i + 1 == BUTTON_COUNT ? CSprite::FRAME_DISABLE : 1);
        // Each listener is allocated on its own because the graphics object is given its address:
        // when the vector grows, the pointers move but the listeners stay where they are.
        m_Listeners.push_back(std::make_unique<CButtonListener>());
        m_Graphics->AddMouseListener(m_Listeners.back().get(), button);
        m_Buttons.push_back(button);
    }
    BuildShields();
}

// Shows the countries from index 1 on, at most SHIELD_COUNT of them. A count of 4 gives the three
// shields 1 to 3, and without a database the count is 0 and the loop does not run.
void CNoMapIdler::BuildShields()
{
    // Normal, over, down and disabled, in turn.
    static constexpr std::uint16_t STATES[] = {1, CSprite::FRAME_OVER, CSprite::FRAME_DOWN, CSprite::FRAME_DISABLE};
    const int countries = CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountryCount() : 0;
    for (int index = 1; index < countries && index <= SHIELD_COUNT; ++index)
    {
        // The cast gives null both for a sprite that could not be made and for one of another
        // class, and either ends the row. A sprite of another class is already in m_Sprites and is
        // deleted with the rest.
        auto* shield =
            dynamic_cast<CShieldObject*>(AddSprite(SHIELD_SPRITE, SHIELD_ROW_X + (index - 1) * SHIELD_SPACING, SHIELD_ROW_Y));
        if (shield == nullptr)
            return;
        shield->SetCountryIndex(index);
        // The four states repeat along the row: index 1 is normal, index 4 disabled, and index 5
        // gives 4 % 4 = 0, normal again.
        shield->SetFrame(STATES[(index - 1) % 4]);
        m_Shields.push_back(shield);
    }
}

// An index without a country is skipped, so a place in the list need not be the country's index
// less one.
std::vector<SStartupCountry> CNoMapIdler::ListCountries()
{
    std::vector<SStartupCountry> countries;
    if (!CCountryDataBase::HasInstance())
        return countries;
    const CCountryDataBase& database = CCountryDataBase::GetInstance();
    // Index 0 is no country of the world.
    for (int index = 1; index < database.GetCountryCount(); ++index)
        if (const CCountry* country = database.GetCountryByIndex(index))
            countries.push_back({country->GetTag().ToString(), country->GetName()});
    return countries;
}

std::string CNoMapIdler::MakeIconText()
{
    // The dashes stand in when there is no database or no country at index 1.
    std::string tag = "---";
    if (CCountryDataBase::HasInstance())
        if (const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(1))
            tag = country->GetTag().ToString();
    // The space after \xA4 also ends the hex escape; a hex digit placed there would be read as
    // part of it.
    return "Treasury \xA4 1250   Strength {05   Flag @" + tag + " " + tag;
}

void CNoMapIdler::DrawIconText()
{
    auto* font = dynamic_cast<CFont*>(m_Graphics->GetTypes().FindFont(ICON_TEXT_FONT));
    if (font == nullptr)
        return;
    CDevice& device = *m_Graphics->GetDevice();
    // The screen text of the 2-D pass: centred space, y up, depth -1.
    SMatrix world;
    world.m[3][2] = -1.0f;
    device.SetTransform(TS_WORLD, world);
    int width = 0;
    int height = 0;
    font->DrawText(MakeIconText(), 0, 0, SHIELD_ROW_X, ICON_TEXT_Y, 640, 40, 0, 0, width, height);
}

void CNoMapIdler::LoadResources()
{
    // Set before the loading, so that a missing picture, effect or font is not tried again on
    // every frame.
    m_Loaded = true;
    CDevice& device = *m_Graphics->GetDevice();
    m_PictureSlot = m_Graphics->GetTextureHandler().LoadTexture(PICTURE, true);
    m_EffectId = m_Graphics->GetEffectHandler().LoadEffect(EFFECT_FILE, EFFECT_KEY, device);
    m_Graphics->RegisterLostDeviceInterface(this);
    MakeNotice();
    BuildScene();
    // Made after the scene, so that the window stands over its sprites.
    if (m_Gui != nullptr)
        m_StartupWindow = std::make_unique<CStartupWindowController>(*m_Gui, ListCountries());
}

// Clearing the pointer keeps the destructor from releasing the texture a second time, and Draw
// leaves the notice out while it is null.
void CNoMapIdler::OnDeviceLost()
{
    if (m_NoticeTexture)
        m_NoticeTexture->Release();
    m_NoticeTexture = nullptr;
}

void CNoMapIdler::OnDeviceReset() { MakeNotice(); }

// Overwrites m_NoticeTexture without releasing it, so the old texture must be gone already: it is
// null at the first load, and OnDeviceLost clears it before a reset.
void CNoMapIdler::MakeNotice()
{
    CDevice& device = *m_Graphics->GetDevice();
    if (auto* bitmapFont = dynamic_cast<CFont*>(m_Graphics->GetTypes().FindFont(NOTICE_FONT)))
    {
        STextTextureRequest request;
        request.m_Text = NOTICE;
        request.m_Width = device.GetBackBufferWidth() - 32;
        m_NoticeTexture = bitmapFont->RenderTextToTexture(request);
        // The box size is read from the request after the rendering. Draw needs it because the
        // texture may be larger than the text in it.
        m_NoticeWidth = request.m_BoxWidth;
        m_NoticeHeight = request.m_BoxHeight;
    }
    else
    {
        CFreeTypeFont font;
        // When this font does not load either, the texture stays null and the frame is drawn
        // without a notice.
        if (font.Load(CFreeTypeFont::DEFAULT_FONT_PATH, NOTICE_PIXEL_HEIGHT))
            m_NoticeTexture = font.MakeTextTexture(device, NOTICE, m_NoticeWidth, m_NoticeHeight);
    }
}

void CNoMapIdler::Draw()
{
    if (m_Graphics == nullptr || !m_Graphics->HasDevice())
        return;
    // Loading comes before BeginScene, so that the notice's render target is filled outside this
    // frame's own scene.
    if (!m_Loaded)
        LoadResources();
    CDevice& device = *m_Graphics->GetDevice();
    const int width = device.GetBackBufferWidth();
    const int height = device.GetBackBufferHeight();
    device.SetViewport({0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, NoMapClearColour(), 1.0f, 0);

    std::uint32_t pictureWidth = 0;
    std::uint32_t pictureHeight = 0;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    textures.GetTextureSize(m_PictureSlot, pictureWidth, pictureHeight);
    CBaseTexture* picture = textures.GetTexture(m_PictureSlot);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
    if (picture && effect && pictureWidth > 0 && pictureHeight > 0)
    {
        // The picture twice its size, centred a little above the middle.
        SSurfaceDesc desc;
        picture->GetLevelDesc(0, desc);
        SScreenQuad quad;
        // The width is capped at 80% of the screen. A picture 640 wide on a 1024 screen gets
        // min(2, 819.2 / 640) = 1.28, while one 320 wide keeps the full 2.
        const float scale = std::min(2.0f, static_cast<float>(width) * 0.8f / static_cast<float>(pictureWidth));
        quad.m_Width = static_cast<float>(pictureWidth) * scale;
        quad.m_Height = static_cast<float>(pictureHeight) * scale;
        // The cast through int drops the fraction, so the quad starts on a whole pixel: (1024 -
        // 819.2) / 2 = 102.4 becomes 102.
        quad.m_X = static_cast<float>(static_cast<int>((static_cast<float>(width) - quad.m_Width) / 2));
        quad.m_Y = static_cast<float>(static_cast<int>((static_cast<float>(height) - quad.m_Height) / 2 - 24));
        // A texture may be larger than the picture it holds, so only the filled share is sampled:
        // 600 pixels in a 1024 texture end at about 0.586.
        quad.m_U = static_cast<float>(pictureWidth) / static_cast<float>(desc.m_Width);
        quad.m_V = static_cast<float>(pictureHeight) / static_cast<float>(desc.m_Height);
        DrawEffectQuad(device, *effect, "up", picture, quad);
    }
    if (m_NoticeTexture)
    {
        SSurfaceDesc desc;
        m_NoticeTexture->GetLevelDesc(0, desc);
        SScreenQuad quad;
        quad.m_Width = static_cast<float>(m_NoticeWidth);
        quad.m_Height = static_cast<float>(m_NoticeHeight);
        // A notice wider than the screen starts at the left edge instead of at a negative
        // position.
        quad.m_X = static_cast<float>(std::max(0, (width - m_NoticeWidth) / 2));
        quad.m_Y = static_cast<float>(height - m_NoticeHeight - NOTICE_BOTTOM_MARGIN);
        quad.m_U = static_cast<float>(m_NoticeWidth) / static_cast<float>(desc.m_Width);
        quad.m_V = static_cast<float>(m_NoticeHeight) / static_cast<float>(desc.m_Height);
        device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        DrawScreenQuad(device, m_NoticeTexture, quad);
        // Unbinds the notice so that the device does not hold on to a texture that OnDeviceLost
        // has to release before a reset.
        device.SetTexture(0, nullptr);
    }
    m_Graphics->RenderGui();
    // The window's 3-D button stands in front of the window.
    if (m_StartupWindow)
        m_StartupWindow->DrawScene();
    m_Graphics->RenderOverlay();
    if (m_Pictures)
        m_Pictures->DrawProgress(m_Frames);
    DrawIconText();
    device.EndScene();
}

// Either pointer may be null, as Update checks each before use. The mode does not delete them.
void CNoMapIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
    m_Mouse = mouse;
    m_Keyboard = keyboard;
}

void CNoMapIdler::Enter()
{
    // Everything below happens on the first Enter only; entering again neither logs nor sets the
    // title again.
    if (m_Announced)
        return;
    m_Announced = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << NOTICE << std::endl;
    CreateQuitButton();
    // The mode stands where the front end will: the loading pictures but the
    // first are let go once it is entered.
    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->ReleaseLoadingScreens();
    if (m_Window)
        m_Window->SetTitle(TITLE);
}

// Drops input that no frame has handled, so that an old Escape cannot quit when the mode is
// entered again.
void CNoMapIdler::Leave() { m_Events.clear(); }

void CNoMapIdler::OnInput(const SInputEvent& event) { m_Events.push_back(event); }
