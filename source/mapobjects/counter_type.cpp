// The counter type: its keys, its pictures, effect and quad.

#include "mapobjects/counter_type.h"

#include "graphics/color_io.h"
#include "graphics/device/device.h"
#include "graphics/effect_handler.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <iterator>

namespace
{
// The smallest power of two not below the value; 1 for values up to 1.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t value)
{
    std::uint32_t power = 1;
    // The second condition stops at the highest bit; one more shift would make power 0 and the
    // loop endless. A value of 100 gives 128, and 128 stays 128.
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

bool ReadOffset(CReader& reader, SVector3& offset)
{
    // Starts from the present offset, so a component the reader does not write keeps its value.
    float values[3] = {offset.x, offset.y, offset.z};
    const bool read = reader.ReadVector3(values);
    offset = {values[0], values[1], values[2]};
    return read;
}
} // namespace

CCounterType::CCounterType(CGraphics* graphics) : C3dObjectType(graphics) {}

// ReleaseTextures goes through m_Graphics, so the graphics object has to outlive the type.
CCounterType::~CCounterType()
{
    m_Quad.Release();
    if (m_Declaration)
        m_Declaration->Release();
    ReleaseTextures();
}

bool CCounterType::ReadMember(CReader& reader, int token)
{
    // Only stores the values; textures, effect, quad and font are made from them in Initialise.
    // True means that the token was recognised, whatever the read itself returned.
    switch (token)
    {
    case TOKEN_noOfFrames: reader.ReadInt(m_FrameCount); return true;
    case TOKEN_font: reader.ReadString(m_FontName); return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFiles[TEXTURE_BACKGROUND]); return true;
    case TOKEN_textureFile2: reader.ReadString(m_TextureFiles[TEXTURE_MASK]); return true;
    case TOKEN_textureFile3: reader.ReadString(m_TextureFiles[TEXTURE_SIZE]); return true;
    case TOKEN_textureFile4: reader.ReadString(m_TextureFiles[TEXTURE_FOURTH]); return true;
    case TOKEN_size: reader.ReadFloat(m_TextSize); return true;
    case TOKEN_effect: reader.ReadString(m_EffectKey); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    case TOKEN_offset: ReadOffset(reader, m_ShieldOffset); return true;
    case TOKEN_offset2: ReadOffset(reader, m_FirstTextOffset); return true;
    case TOKEN_offset3: ReadOffset(reader, m_SecondTextOffset); return true;
    case TOKEN_shieldtype:
    {
        // The key is read as three numbers, of which the third is dropped. Its mere presence
        // switches the shield on.
        float values[3] = {m_ShieldWidth, m_ShieldHeight, 0.0f};
        reader.ReadVector3(values);
        m_ShieldWidth = values[0];
        m_ShieldHeight = values[1];
        m_HasShield = true;
        return true;
    }
    case TOKEN_color1: ReadColor(reader, m_Color1); return true;
    case TOKEN_color2: ReadColor(reader, m_Color2); return true;
    case TOKEN_level_scale: reader.ReadFloat(m_LevelScale); return true;
    case TOKEN_delayAfterAttackColor: ReadColor(reader, m_DelayAfterAttackColor); return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

CBaseTexture* CCounterType::GetSlotTexture(int slot) const
{
    // Slot -1 stands for no texture and ends here as null, so callers can pass a slot on
    // unchecked.
    if (m_Graphics == nullptr || slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_Graphics->GetTextureHandler().GetTexture(slot);
}

CShaderEffect* CCounterType::GetCounterEffect() const
{
    return m_Graphics != nullptr ? m_Graphics->GetEffectHandler().GetEffect(m_EffectId) : nullptr;
}

bool CCounterType::CanDraw() const
{
    if (m_BackgroundWidth > 0 && m_BackgroundHeight > 0)
        return true;
    // The plate run asks again in every frame, so the flag limits the message to one per type.
    if (!m_ReportedNoSize)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The counter type " << GetName() << " has no background picture ("
                                           << m_TextureFiles[TEXTURE_BACKGROUND] << "): its counters are not drawn"
                                           << std::endl;
    m_ReportedNoSize = true;
    return false;
}

void CCounterType::LoadTextures()
{
    // Needs m_Graphics, which Initialise sets just before the call.
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    for (int i = 0; i < TEXTURE_COUNT; ++i)
        m_TextureSlots[i] = textures.LoadTexture(m_TextureFiles[i], true);
}

void CCounterType::ReleaseTextures()
{
    if (m_Graphics == nullptr)
        return;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    for (int& slot : m_TextureSlots)
    {
        if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
            textures.ReleaseTexture(slot);
        // Marks the slot as given back, so a further call, such as the destructor's after a lost
        // device, releases nothing twice.
        slot = -1;
    }
}

void CCounterType::MeasureBackground()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const int slot = m_TextureSlots[TEXTURE_BACKGROUND];
    if (GetSlotTexture(slot) != nullptr)
        m_Graphics->GetTextureHandler().GetTextureSize(slot, width, height);
    m_BackgroundWidth = static_cast<int>(width);
    m_BackgroundHeight = static_cast<int>(height);
    // A missing background leaves the quad without a size rather than NaN.
    m_HalfWidth = height > 0 ? m_Scale * static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    // The texture coordinates assume a picture stored in the corner of a texture whose sides are
    // powers of two. A width of 100 lies in 128 texels, so m_MaxU is 100 / 128 = 0.78125; a
    // missing picture gives 0 / 1 = 0.
    const std::uint32_t powerW = width <= 1 ? 1 : PowerOfTwoAtLeast(width);
    const std::uint32_t powerH = height <= 1 ? 1 : PowerOfTwoAtLeast(height);
    m_MaxU = static_cast<float>(width) / static_cast<float>(powerW);
    m_MaxV = static_cast<float>(height) / static_cast<float>(powerH);

    std::uint32_t sizeWidth = 0;
    std::uint32_t sizeHeight = 0;
    if (GetSlotTexture(m_TextureSlots[TEXTURE_SIZE]) != nullptr)
        m_Graphics->GetTextureHandler().GetTextureSize(m_TextureSlots[TEXTURE_SIZE], sizeWidth, sizeHeight);
    const float used =
        sizeWidth > 0 ? static_cast<float>(sizeWidth) / static_cast<float>(PowerOfTwoAtLeast(sizeWidth)) : 0.0f;
    // The share of one frame in the size texture's width. A strip 96 wide with 3 frames uses 96 /
    // 128 = 0.75, so a frame is 0.25 wide. A frame count of 0 or less is taken as 1 to avoid the
    // division by zero.
    m_FrameWidth = used / static_cast<float>(m_FrameCount > 0 ? m_FrameCount : 1);
}

void CCounterType::BuildQuad(CDevice& device)
{
    // Initialise can run again after a device reset, so the old buffers go before new ones are
    // made.
    m_Quad.Release();
    m_Quad.SetManaged(true);
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Quad.CreateVertexBuffer(device, 4, sizeof(SVertex), 0, false);
    m_Quad.CreateIndexBuffer(device, 6);
    const float w = m_HalfWidth;
    const float s = m_Scale;
    // Heights run upwards but texture rows downwards, so the two lower corners take m_MaxV and the
    // upper ones 0.
    const SVertex corners[4] = {
        {-w, -s, 0.0f, 0.0f, m_MaxV},
        {-w, s, 0.0f, 0.0f, 0.0f},
        {w, -s, 0.0f, m_MaxU, m_MaxV},
        {w, s, 0.0f, m_MaxU, 0.0f},
    };
    if (auto* vertices = static_cast<SVertex*>(m_Quad.LockVertices()))
    {
        std::copy(std::begin(corners), std::end(corners), vertices);
        m_Quad.UnlockVertices();
    }
    if (std::uint16_t* indices = m_Quad.LockIndices())
    {
        // Two triangles share the diagonal from corner 1 to corner 2 and have the same winding, so
        // culling treats both halves alike.
        const std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        std::copy(std::begin(order), std::end(order), indices);
        m_Quad.UnlockIndices();
    }
    if (m_Declaration)
        m_Declaration->Release();
    m_Declaration = nullptr;
    // Must match the layout of SVertex: three floats of position take 12 bytes, and the texture
    // coordinates follow there.
    const std::vector<SVertexElement> elements = {
        {0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
        {0, 12, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
    };
    device.CreateVertexDeclaration(elements, m_Declaration);
}

void CCounterType::Initialise(CGraphics& graphics)
{
    // Comes first because the old slots belong to the texture handler of the graphics object held
    // so far. The later order matters too: the textures have to be loaded before they are
    // measured, and the quad is built from the measured size.
    ReleaseTextures();
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    LoadTextures();
    // Without a key of its own the effect is registered under its file name.
    if (m_EffectKey.empty())
        m_EffectKey = m_EffectFile;
    CDevice* device = graphics.GetDevice();
    // Without a device only the effect and the quad are left out; textures, sizes and font are
    // still set up.
    if (device != nullptr)
        m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), m_EffectKey, *device);
    MeasureBackground();
    if (device != nullptr)
        BuildQuad(*device);
    m_Font = m_FontName.empty() ? nullptr : dynamic_cast<CFont*>(graphics.GetTypes().FindFont(m_FontName));
}

void CCounterType::Uninitialise(CGraphics&) { OnDeviceLost(); }

void CCounterType::OnDeviceLost()
{
    // The slots become none rather than 0, which may be another holder's.
    ReleaseTextures();
    if (m_Declaration)
        m_Declaration->Release();
    // Cleared so that neither BuildQuad nor the destructor releases it again.
    m_Declaration = nullptr;
    m_Quad.Release();
}

void CCounterType::OnDeviceReset()
{
    // Builds everything anew from the stored keys, which OnDeviceLost leaves alone along with
    // m_Graphics.
    if (m_Graphics != nullptr)
        Initialise(*m_Graphics);
}

C3dVisibleObject* CCounterType::CreateObject()
{
    // The caller owns the counter. It keeps a plain pointer to this type and reads the shield's
    // size at once, so the keys must be read before and the type must outlive it.
    return new CCounterObject(this, m_Graphics);
}
