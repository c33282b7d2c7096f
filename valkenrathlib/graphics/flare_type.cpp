// Flare types: textures, the point buffer and the grouped point-sprite draw.

#include "graphics/flare_type.h"

#include "graphics/device/device.h"
#include "graphics/flare_object.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "graphics/value_lists.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cstring>

namespace
{
// Render states take a 32-bit integer, so a float has to travel as its bit pattern: 1.0f is passed
// as 0x3F800000, while a plain conversion would pass 1.
std::uint32_t FlareFloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

// Uses exactly three draws in the order x, y, z. One draw more or less would shift the velocity of
// every particle that later draws from the same generator.
void CParticleRandom::DrawVelocity(SParticle& particle)
{
    const auto unit = [this]() { return static_cast<float>(Next()) / static_cast<float>(MAX); };
    particle.m_VelocityX = unit() * 0.1f - 0.05f;
    particle.m_VelocityY = unit() * 0.1f;
    particle.m_VelocityZ = unit() * 0.1f - 0.05f;
}

// The graphics object is also kept in m_Registered, apart from the m_Graphics that Initialise
// sets, so that the destructor unregisters from the very object it registered with.
CFlareType::CFlareType(CGraphics* graphics) : C3dObjectType(graphics)
{
    if (graphics != nullptr)
    {
        graphics->RegisterLostDeviceInterface(this);
        m_Registered = graphics;
    }
}

// Unregisters before anything is released, so no device callback can reach the type while its
// buffer and textures go away.
CFlareType::~CFlareType()
{
    if (m_Registered != nullptr)
        m_Registered->UnregisterLostDeviceInterface(this);
    ReleaseTextures();
    if (m_PointBuffer != nullptr)
        m_PointBuffer->Release();
}

bool CFlareType::ReadMember(CReader& reader, int token)
{
    // With -1 DrawParticles draws nothing until FillPointBuffer has stored a new count.
    m_PointCount = -1;
    switch (token)
    {
    case TOKEN_textureFile:
        ReadNameList(reader, m_TextureFiles);
        // LoadTextures uses the position in this list as an index into the fixed array m_Textures,
        // so the list must not grow past it: of 30 names the last 5 are dropped.
        if (static_cast<int>(m_TextureFiles.size()) > MAX_TEXTURES)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The flare type " << GetName() << " in " << reader.GetPath()
                                               << " names " << m_TextureFiles.size() << " textures; those past "
                                               << MAX_TEXTURES << " are skipped" << std::endl;
            m_TextureFiles.resize(MAX_TEXTURES);
        }
        return true;
    case TOKEN_nr:
    {
        // The value is read and dropped; GetTextureCount goes by the list of names.
        int ignored = 0;
        reader.ReadInt(ignored);
        return true;
    }
    // The emitter keys are tried first, so the base class sees a key only when it is none of those
    // four.
    default: return ReadEmitterSetting(reader) || CObjectType::ReadMember(reader, token);
    }
}

// The emitter's settings go by their key texts, which the static keyword
// list does not hold.
bool CFlareType::ReadEmitterSetting(CReader& reader)
{
    // For an unknown key no value is read, which leaves the reader as it was for the base class. A
    // repeated key overwrites the earlier setting.
    const std::string_view key = reader.GetKeyText();
    if (key == "mode")
        m_Settings.m_Mode = reader.ReadInt();
    else if (key == "radius")
        m_Settings.m_Radius = reader.ReadFloat();
    else if (key == "interval")
        m_Settings.m_Interval = reader.ReadFloat();
    else if (key == "fraction")
        m_Settings.m_Fraction = reader.ReadFloat();
    else
        return false;
    return true;
}

CBaseTexture* CFlareType::GetTexture(int index) const
{
    // Null also comes back for an index in range whose slot holds no texture.
    return index >= 0 && index < MAX_TEXTURES ? m_Textures[index] : nullptr;
}

void CFlareType::LoadTextures()
{
    if (m_Graphics == nullptr)
        return;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    for (std::size_t i = 0; i < m_TextureFiles.size(); ++i)
    {
        // Initialise and OnDeviceReset both come through here, so a reference still held in the
        // slot is given back before it is overwritten.
        if (m_Textures[i] != nullptr)
            m_Textures[i]->Release();
        m_Textures[i] = textures.LoadTextureFile(m_TextureFiles[i], nullptr, nullptr, true);
    }
}

void CFlareType::ReleaseTextures()
{
    // The loop variable is a reference to the pointer, so the slot itself is cleared and a second
    // call, as from the destructor after Uninitialise, releases nothing twice.
    for (CBaseTexture*& texture : m_Textures)
    {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

void CFlareType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_PointCount = -1;
    LoadTextures();
}

void CFlareType::Uninitialise(CGraphics&) { ReleaseTextures(); }

// Direct3D 9 refuses to reset a device while buffers of the default pool exist, so the point
// buffer must go here. Capacity 0 and count -1 make the next fill create a new one.
void CFlareType::OnDeviceLost()
{
    if (m_PointBuffer != nullptr)
        m_PointBuffer->Release();
    m_PointBuffer = nullptr;
    m_PointCapacity = 0;
    m_PointCount = -1;
    ReleaseTextures();
}

// Only the textures are restored here; the point buffer comes back with the next FillPointBuffer.
void CFlareType::OnDeviceReset() { LoadTextures(); }

C3dVisibleObject* CFlareType::CreateObject()
{
    if (m_Graphics == nullptr)
        return nullptr;
    // The object keeps a pointer to this type and references to the graphics object and the
    // texture handler, so all three must outlive it.
    return new CFlareObject(this, *m_Graphics, m_Graphics->GetTextureHandler());
}

void CFlareType::FillPointBuffer(const std::vector<SParticle>& particles)
{
    CDevice* device = m_Graphics ? m_Graphics->GetDevice() : nullptr;
    const int count = static_cast<int>(particles.size());
    if (device == nullptr || count == 0)
    {
        m_PointCount = count;
        return;
    }
    // The buffer only grows: after 24 particles, 30 need a new one of 360 bytes, and 10 later
    // reuse that. The new buffer is made before the old one is released, so a failed creation
    // leaves buffer, capacity and count unchanged.
    if (m_PointBuffer == nullptr || count > m_PointCapacity)
    {
        CVertexBuffer* made = nullptr;
        if (device->CreateVertexBuffer(count * 12, USAGE_DYNAMIC | USAGE_WRITEONLY, FVF_XYZ, POOL_DEFAULT, made) !=
            DEVICE_OK)
            return;
        if (m_PointBuffer != nullptr)
            m_PointBuffer->Release();
        m_PointBuffer = made;
        m_PointCapacity = count;
    }
    // Offset and size 0 lock the whole buffer. Discarding drops the old contents, so that the
    // device may still read them elsewhere, and therefore every position is written again.
    auto* target = static_cast<float*>(m_PointBuffer->Lock(0, 0, LOCK_DISCARD));
    if (target == nullptr)
        return;
    for (const SParticle& particle : particles)
    {
        *target++ = particle.m_X;
        *target++ = particle.m_Y;
        *target++ = particle.m_Z;
    }
    m_PointBuffer->Unlock();
    m_PointCount = count;
}

void CFlareType::DrawParticles(CGraphics&, CDevice& device, const std::vector<SParticle>& particles,
                               int textureOffset, CBaseTexture* own)
{
    if (m_PointBuffer == nullptr)
        return;
    // These three states are put back at the end. The source blend factor is not set here and
    // stays the caller's.
    const std::uint32_t zWrite = device.GetRenderState(RS_ZWRITEENABLE);
    const std::uint32_t blend = device.GetRenderState(RS_ALPHABLENDENABLE);
    const std::uint32_t destination = device.GetRenderState(RS_DESTBLEND);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    // The particles are added to the picture, and without depth writes they do not hide each
    // other, so they need no sorting.
    device.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    device.SetRenderState(RS_POINTSPRITEENABLE, 1);
    device.SetRenderState(RS_POINTSCALEENABLE, 1);
    // One size serves the whole draw, that of the first particle; the sizes of the others are not
    // read.
    device.SetRenderState(RS_POINTSIZE, FlareFloatBits(particles.empty() ? EMPTY_POINT_SIZE : particles[0].m_PointSize));
    device.SetRenderState(RS_POINTSIZE_MIN, FlareFloatBits(0.0f));
    // The size is multiplied by 1 / sqrt(A + B d + C d²) at distance d: about 0.71 at 0, 0.41 at 1
    // and 0.20 at 3.
    device.SetRenderState(RS_POINTSCALE_A, FlareFloatBits(2.0f));
    device.SetRenderState(RS_POINTSCALE_B, FlareFloatBits(2.0f));
    device.SetRenderState(RS_POINTSCALE_C, FlareFloatBits(2.0f));
    device.SetStreamSource(0, m_PointBuffer, 0, 12);
    device.SetFVF(FVF_XYZ);
    // Only what the buffer holds is drawn.
    const int count = std::min(static_cast<int>(particles.size()), std::max(m_PointCount, 0));
    const int textures = GetTextureCount();
    if (textures == 0 || own != nullptr)
    {
        device.SetTexture(0, own);
        if (count > 0)
            device.DrawPrimitive(PT_POINTLIST, 0, count);
    }
    else
    {
        // Whole groups only: 24 particles and 5 textures give groups of 4, so 20 are drawn. With
        // fewer particles than textures the group is 0 and the loop does not run.
        const int group = count / textures;
        // The remainder of a negative number is negative in C++, hence the second step: with 5
        // textures, -1 becomes 4 and 7 becomes 2.
        const int offset = ((textureOffset % textures) + textures) % textures;
        for (int i = 0; i < textures && group > 0; ++i)
        {
            device.SetTexture(0, m_Textures[(offset + i) % textures]);
            device.DrawPrimitive(PT_POINTLIST, i * group, group);
        }
    }
    device.SetRenderState(RS_POINTSPRITEENABLE, 0);
    device.SetRenderState(RS_POINTSCALEENABLE, 0);
    device.SetRenderState(RS_ZWRITEENABLE, zWrite);
    device.SetRenderState(RS_ALPHABLENDENABLE, blend);
    device.SetRenderState(RS_DESTBLEND, destination);
}
