// The placeholder mode that runs until the front end exists.

#include "application/placeholder_idler.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/system_font.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/screen_quads.h"
#include "graphics/texture_handler.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/sdl_window.h"

#include <algorithm>

namespace
{
// Keeps a window alive with one simple picture and a notice until Escape is pressed. OnInput only
// queues events; Update polls the devices, handles the queue, draws and then presents the frame.
// Draw loads its resources on the first frame that has a device, so nothing is loaded before then.
// Leave empties the queue, while the loaded resources stay until destruction.
std::uint32_t PlaceholderClearColour()
{
    // Adding a half rounds to the nearest step: 0.12 gives 31, 0.20 gives 51 and 0.32 gives 82,
    // packed as 0xFF1F3352 with full alpha on top.
    const auto part = [](float value) { return static_cast<std::uint32_t>(value * 255.0f + 0.5f); };
    return 0xFF000000u | part(CPlaceholderIdler::CLEAR_RED) << 16 | part(CPlaceholderIdler::CLEAR_GREEN) << 8 |
           part(CPlaceholderIdler::CLEAR_BLUE);
}
} // namespace

CPlaceholderIdler::CPlaceholderIdler(CApplication& application, CGraphics* graphics)
    : m_Application(application), m_Graphics(graphics),
      m_Window(dynamic_cast<CSdlWindow*>(application.GetWindow()))
{
}

CPlaceholderIdler::~CPlaceholderIdler()
{
    // The notice texture is held here directly and released here, while the picture goes back to
    // the texture handler by its slot. The graphics object must therefore outlive this one.
    if (m_NoticeTexture)
        m_NoticeTexture->Release();
    if (m_Graphics && m_PictureSlot >= 0)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_PictureSlot);
}

void CPlaceholderIdler::Update(bool)
{
    if (m_Keyboard)
        m_Keyboard->Update();
    if (m_Mouse)
        m_Mouse->Update();
    // The events are taken first: posting the quit message may come from any of them.
    std::vector<SInputEvent> events;
    // The swap leaves the member empty, so an event queued while the loop runs waits for the next
    // frame and cannot disturb the iteration.
    events.swap(m_Events);
    for (const SInputEvent& event : events)
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == VK_ESCAPE)
            m_Application.PostQuitMessage(0);
    ++m_Frames;
    Draw();
    // Presenting stays outside Draw, so Draw alone only fills the back buffer.
    if (m_Graphics && m_Graphics->HasDevice())
        m_Graphics->GetDevice()->Present();
}

void CPlaceholderIdler::LoadResources()
{
    // Set before loading, so a file that fails to load is not tried again on every frame. Draw has
    // already checked for the graphics and the device used below.
    m_Loaded = true;
    CDevice& device = *m_Graphics->GetDevice();
    m_PictureSlot = m_Graphics->GetTextureHandler().LoadTexture(PICTURE, true);
    m_EffectId = m_Graphics->GetEffectHandler().LoadEffect(EFFECT_FILE, EFFECT_KEY, device);
    CSystemFont font;
    if (font.Load(CSystemFont::DEFAULT_FONT_PATH, NOTICE_PIXEL_HEIGHT))
        m_NoticeTexture = font.MakeTextTexture(device, NOTICE, m_NoticeWidth, m_NoticeHeight);
}

void CPlaceholderIdler::Draw()
{
    if (m_Graphics == nullptr || !m_Graphics->HasDevice())
        return;
    if (!m_Loaded)
        LoadResources();
    CDevice& device = *m_Graphics->GetDevice();
    const int width = device.GetBackBufferWidth();
    const int height = device.GetBackBufferHeight();
    device.SetViewport({0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, PlaceholderClearColour(), 1.0f, 0);

    std::uint32_t pictureWidth = 0;
    std::uint32_t pictureHeight = 0;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    // The sizes start at zero, and the test below skips the picture while either is zero, which
    // also keeps the scale from dividing by zero.
    textures.GetTextureSize(m_PictureSlot, pictureWidth, pictureHeight);
    CBaseTexture* picture = textures.GetTexture(m_PictureSlot);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
    if (picture && effect && pictureWidth > 0 && pictureHeight > 0)
    {
        // The picture twice its size, centred a little above the middle.
        SSurfaceDesc desc;
        picture->GetLevelDesc(0, desc);
        SScreenQuad quad;
        // At most double size, and at most four fifths of the window's width: a picture 512 wide
        // in a window of 1024 gets 819.2 / 512 = 1.6. The height is not limited.
        const float scale = std::min(2.0f, static_cast<float>(width) * 0.8f / static_cast<float>(pictureWidth));
        quad.m_Width = static_cast<float>(pictureWidth) * scale;
        quad.m_Height = static_cast<float>(pictureHeight) * scale;
        // Cut to whole pixels: (1024 - 819.2) / 2 = 102.4 becomes 102.
        quad.m_X = static_cast<float>(static_cast<int>((static_cast<float>(width) - quad.m_Width) / 2));
        quad.m_Y = static_cast<float>(static_cast<int>((static_cast<float>(height) - quad.m_Height) / 2 - 24));
        // The texture can be larger than the picture in it, so only the filled part is sampled:
        // 600 of 1024 texels gives 0.586.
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
        // A notice wider than the window starts at the left edge and loses its right end.
        quad.m_X = static_cast<float>(std::max(0, (width - m_NoticeWidth) / 2));
        // The top stands three notice heights above the bottom edge, which leaves two heights free
        // below the text.
        quad.m_Y = static_cast<float>(height - 3 * m_NoticeHeight);
        quad.m_U = static_cast<float>(m_NoticeWidth) / static_cast<float>(desc.m_Width);
        quad.m_V = static_cast<float>(m_NoticeHeight) / static_cast<float>(desc.m_Height);
        device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        DrawScreenQuad(device, m_NoticeTexture, quad);
        // Unbinds the notice so that it does not stay set on the device after the draw.
        device.SetTexture(0, nullptr);
    }
    device.EndScene();
}

void CPlaceholderIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
    // Both are borrowed and either may be null; Update checks each before using it.
    m_Mouse = mouse;
    m_Keyboard = keyboard;
}

void CPlaceholderIdler::Enter()
{
    if (m_Announced)
        return;
    m_Announced = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << NOTICE << std::endl;
    if (m_Window)
        m_Window->SetTitle(TITLE);
}

// Dropping what is still queued keeps an old Escape from quitting when the mode is entered again.
void CPlaceholderIdler::Leave() { m_Events.clear(); }

void CPlaceholderIdler::OnInput(const SInputEvent& event) { m_Events.push_back(event); }
