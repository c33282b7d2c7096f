// Weather billboards: reading the layers, their quads and the draw of one
// card in the weather batch.

#include "mapobjects/weather_billboard_type.h"

#include "graphics/billboard_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace
{
// Two triangles that share the edge from vertex 1 to vertex 2 and wind the same way. They rely on
// the vertex order of BuildQuadVertices: bottom left, top left, bottom right, top right.
constexpr std::uint16_t WEATHER_QUAD_INDICES[] = {0, 1, 2, 2, 1, 3};

// Gives the smallest power of two not below the value: 600 gives 1024, and 0 gives 1, so
// Initialise can divide by it. The cap at 2^30 keeps the shift from overflowing.
int WeatherPowerOfTwo(std::uint32_t value)
{
    std::uint32_t power = 1;
    while (power < value && power < (1u << 30))
        power <<= 1;
    return static_cast<int>(power);
}
} // namespace

CWeatherBillboardType::CWeatherBillboardType(CGraphics* graphics) : CBillboardType(graphics), m_pGraphics(graphics) {}

CWeatherBillboardType::~CWeatherBillboardType() { OnDeviceLost(); }

bool CWeatherBillboardType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile:
        // Repeated keys append, and the order counts: the first file is the upper layer, the
        // second the lower one, and later ones are alternatives for the lower layer.
        m_TextureFiles.push_back(reader.ReadString());
        return true;
    case TOKEN_animation:
    {
        const std::string text = reader.ReadString();
        float value = 0.0f;
        char rest = 0;
        // A result of 1 means a number with nothing behind it. "1.5x" also fills rest and gives 2,
        // "abc" gives 0; both are reported and m_Animation keeps its value.
        if (std::sscanf(text.c_str(), "%f%c", &value, &rest) == 1)
            m_Animation = value;
        else
            reader.ReportMalformed(text);
        return true;
    }
    case TOKEN_simple:
        reader.ReadBool(m_bSimple);
        return true;
    default:
        return CBillboardType::ReadMember(reader, token);
    }
}

std::vector<CBillboardType::SVertex> CWeatherBillboardType::BuildQuadVertices(float s, float offset, float uMax,
                                                                            float vMax, float aspect)
{
    // The card is 2 * s high, and offset moves it down: s = 2 with offset 3 puts the bottom at
    // CARD_HEIGHT - 5 and the top at CARD_HEIGHT - 1. The v coordinate runs downwards, from 0 at
    // the top to vMax.
    const float bottom = CARD_HEIGHT - (s + offset);
    const float top = s - offset + CARD_HEIGHT;
    return {{-s * aspect, bottom, 0.0f, 0.0f, vMax},
            {-s * aspect, top, 0.0f, 0.0f, 0.0f},
            {s * aspect, bottom, 0.0f, uMax, vMax},
            {s * aspect, top, 0.0f, uMax, 0.0f}};
}

std::unique_ptr<CPrimitivesContainer> CWeatherBillboardType::BuildQuad(CDevice* device,
                                                                       const std::vector<SVertex>& vertices)
{
    auto quad = std::make_unique<CPrimitivesContainer>();
    // Without a device the result is an empty container, not a null pointer.
    if (device == nullptr)
        return quad;
    quad->SetManaged(true);
    quad->SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    quad->CreateVertexBuffer(*device, static_cast<int>(vertices.size()), sizeof(SVertex), 0, false);
    if (void* locked = quad->LockVertices())
    {
        std::copy(vertices.begin(), vertices.end(), static_cast<SVertex*>(locked));
        quad->UnlockVertices();
    }
    quad->CreateIndexBuffer(*device, static_cast<int>(std::size(WEATHER_QUAD_INDICES)));
    if (std::uint16_t* indices = quad->LockIndices())
    {
        std::copy(std::begin(WEATHER_QUAD_INDICES), std::end(WEATHER_QUAD_INDICES), indices);
        quad->UnlockIndices();
    }
    return quad;
}

void CWeatherBillboardType::Initialise(CGraphics& graphics)
{
    m_pGraphics = &graphics;
    // Frees what an earlier call made, so that Initialise can run again after a reset. m_pGraphics
    // is set before it, because the texture slots are released through it.
    OnDeviceLost();
    m_TextureSlots.assign(m_TextureFiles.size(), -1);
    CDevice* device = graphics.GetDevice();
    if (device != nullptr)
    {
        m_WeatherEffectId = graphics.GetEffectHandler().LoadEffect(GetEffectFile(), GetEffectName(), *device);
        // Must match the layout of SVertex: three floats of position take 12 bytes, and the two
        // texture coordinates follow at offset 12.
        const std::vector<SVertexElement> elements = {{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
                                                      {0, 12, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0}};
        if (device->CreateVertexDeclaration(elements, m_pWeatherDeclaration) != DEVICE_OK)
            m_pWeatherDeclaration = nullptr;
    }
    // The flag keeps the repeated calls after device resets from logging the same missing effect
    // again.
    if (graphics.GetEffectHandler().GetEffect(m_WeatherEffectId) == nullptr && !m_MissingEffectLogged)
    {
        m_MissingEffectLogged = true;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The weather billboard type " << GetName() << " has no effect ("
                                           << GetEffectFile() << "): its billboards are not drawn" << std::endl;
    }
    CTextureHandler& textures = graphics.GetTextureHandler();
    const float scale = GetScale();
    const int frames = std::max(GetNumberOfFrames(), 1);
    float offset = 0.0f;
    for (std::size_t i = 0; i < m_TextureFiles.size(); ++i)
    {
        m_TextureSlots[i] = textures.LoadTexture(m_TextureFiles[i], true);
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Without a valid slot both sizes stay 0; the aspect is then 0 too, and the quad has no
        // width.
        if (m_TextureSlots[i] >= 0 && m_TextureSlots[i] < CTextureHandler::SLOT_COUNT)
            textures.GetTextureSize(m_TextureSlots[i], width, height);
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // The share of the power-of-two width that one animation frame covers: an image 768 wide
        // with 4 frames gives 768 / 1024 / 4 = 0.1875.
        m_LayerFrameWidth = w / static_cast<float>(WeatherPowerOfTwo(width)) / static_cast<float>(frames);
        const float vMax = h / static_cast<float>(WeatherPowerOfTwo(height));
        const float aspect = height > 0 ? w / h : 0.0f;
        if (i == 0)
        {
            m_UpperVertices = BuildQuadVertices(scale, 0.0f, m_LayerFrameWidth, vMax, aspect);
            m_pUpperQuad = BuildQuad(device, m_UpperVertices);
            // Places the lower card so that its top edge lies LAYER_OVERLAP above the bottom edge
            // of the upper one, which hides the seam. It is set in the first pass because the
            // second needs it.
            offset = static_cast<float>(scale * 2.0f) - LAYER_OVERLAP;
        }
        else if (i == 1)
        {
            m_LowerVertices = BuildQuadVertices(scale, offset, m_LayerFrameWidth, vMax, aspect);
            m_pLowerQuad = BuildQuad(device, m_LowerVertices);
        }
    }
}

void CWeatherBillboardType::Uninitialise(CGraphics&) { OnDeviceLost(); }

// Clears each list and pointer after releasing it, so a second call, such as the destructor's
// after Uninitialise, finds nothing left to release.
void CWeatherBillboardType::OnDeviceLost()
{
    if (m_pGraphics != nullptr)
        for (const int slot : m_TextureSlots)
            if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
                m_pGraphics->GetTextureHandler().ReleaseTexture(slot);
    m_TextureSlots.clear();
    if (m_pWeatherDeclaration != nullptr)
        m_pWeatherDeclaration->Release();
    m_pWeatherDeclaration = nullptr;
    for (std::unique_ptr<CPrimitivesContainer>* quad : {&m_pUpperQuad, &m_pLowerQuad})
        if (*quad)
        {
            (*quad)->Release();
            quad->reset();
        }
}

void CWeatherBillboardType::OnDeviceReset()
{
    if (m_pGraphics != nullptr)
        Initialise(*m_pGraphics);
}

// Reloads in place: slots, quads and texture coordinates stay as Initialise made them.
void CWeatherBillboardType::ReloadEffectAndTextures()
{
    if (m_pGraphics == nullptr)
        return;
    if (CDevice* device = m_pGraphics->GetDevice())
        m_pGraphics->GetEffectHandler().ReloadEffect(GetEffectName(), *device);
    for (const int slot : m_TextureSlots)
        if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
            m_pGraphics->GetTextureHandler().ReloadTexture(slot);
}

bool CWeatherBillboardType::HitTest(float, float, const SMatrix&, int, float) { return false; }

// Counts the loaded texture slots, not the animation frames within a texture; it is 0 before
// Initialise and after a device loss.
int CWeatherBillboardType::GetFrameCount() const { return static_cast<int>(m_TextureSlots.size()); }

// Sets the vertex declaration once for the batch. DrawBillboard does not set it, so this must have
// returned true before cards are drawn.
bool CWeatherBillboardType::BeginBatch(CGraphics& graphics)
{
    CDevice* device = graphics.GetDevice();
    if (device == nullptr || graphics.GetEffectHandler().GetEffect(m_WeatherEffectId) == nullptr)
        return false;
    device->SetVertexDeclaration(m_pWeatherDeclaration);
    return true;
}

// Stores the bare pointer, so the object has to outlive its stay in the queue. Without a
// COrvGraphics the card is dropped.
void CWeatherBillboardType::Queue(CBillboardObject* object)
{
    if (COrvGraphics* game = COrvGraphics::Get())
        game->GetWeatherBillboardQueue().push_back(object);
}

CBaseTexture* CWeatherBillboardType::GetSlotTexture(int index) const
{
    if (m_pGraphics == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_TextureSlots.size())
        return nullptr;
    const int slot = m_TextureSlots[static_cast<std::size_t>(index)];
    if (slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_pGraphics->GetTextureHandler().GetTexture(slot);
}

// Runs inside an open pass, where changed parameters take effect only after CommitChanges. The
// effect is not tested here; DrawBillboard has done so.
void CWeatherBillboardType::DrawLayer(CDevice& device, CBaseTexture* texture, float time, CPrimitivesContainer* quad)
{
    CShaderEffect* effect = m_pGraphics->GetEffectHandler().GetEffect(m_WeatherEffectId);
    effect->SetTexture("tex0", texture);
    effect->SetFloat("vTime", time);
    effect->CommitChanges();
    if (quad != nullptr)
        quad->Draw(device);
}

void CWeatherBillboardType::DrawBillboard(int extraIndex, CGraphics& graphics, CDevice& device, const SMatrix& world,
                                          float time, std::uint16_t, std::uint32_t, int frameIndex, bool mirrored,
                                          float, std::uint32_t, float)
{
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_WeatherEffectId);
    CCamera* camera = graphics.GetCurrentCamera();
    if (effect == nullptr || camera == nullptr)
        return;
    // DrawLayer and GetSlotTexture reach the handlers through this member, so it has to be the
    // graphics object drawn with.
    m_pGraphics = &graphics;
    effect->SetTechniqueByName(GetEffectName());
    const C3dCamera& eye = camera->Get3dCamera();
    effect->SetMatrix("ViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    // A mirrored card makes a half turn about its own vertical axis before the facing matrix
    // places it; vFlip tells the shader about it.
    const SMatrix turn = mirrored ? MatrixRotationY(3.1415927f) : SMatrix::Identity();
    effect->SetMatrix("WorldMatrix", MatrixMultiply(turn, MakeFacingMatrix(eye.GetInverseViewMatrix(), world)));
    // Moves the texture window to the frame: frame 2 at a frame width of 0.1875 starts at 0.375. A
    // negative index counts as frame 0.
    effect->SetFloat("vXOffset", m_LayerFrameWidth * static_cast<float>(std::max(frameIndex, 0)));
    effect->SetFloat("vFlip", mirrored ? -1.0f : 1.0f);
    effect->Begin();
    if (effect->BeginPass(0))
    {
        const int textures = static_cast<int>(m_TextureSlots.size());
        // The lower layer goes first, so the upper one is drawn over the overlap. Two textures
        // give a lower layer that receives the time. With four, extraIndex 3 picks slot 3, while 0
        // or 4 leaves the upper layer alone, as does a single texture.
        if (textures == 2)
            DrawLayer(device, GetSlotTexture(1), time, m_pLowerQuad.get());
        // An extra texture the table does not hold shows no lower layer.
        else if (textures > 2 && extraIndex > 0 && extraIndex < textures)
            DrawLayer(device, GetSlotTexture(extraIndex), 0.0f, m_pLowerQuad.get());
        DrawLayer(device, GetSlotTexture(0), 0.0f, m_pUpperQuad.get());
        effect->EndPass();
    }
    effect->End();
}
