// Masked 3-D flags: the shared effect, the type's quad and the drawing.

#include "mapobjects/masked_3d_flag.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "mapobjects/flag_texture_map.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"

#include <cstdlib>
#include <cstring>

namespace
{
// One declaration and effect for every masked flag type: the types borrow
// them, so unloading one type leaves them to the others.
struct SSharedFlagEffect
{
    // Remembers which device the declaration was made on; only a release naming that device takes
    // effect.
    CDevice* m_Device = nullptr;
    CVertexDeclaration* m_Declaration = nullptr;
    int m_EffectId = 0;
};

SSharedFlagEffect& Shared()
{
    static SSharedFlagEffect shared;
    return shared;
}
} // namespace

void InitMasked3dFlagEffect(CGraphics& graphics)
{
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    SSharedFlagEffect& shared = Shared();
    // Drops what an earlier call created before its pointers are overwritten. On the first call
    // the recorded device is null and the release does nothing. It also resets the whole record,
    // so the new device has to be stored after it.
    ReleaseMasked3dFlagEffect(shared.m_Device);
    shared.m_Device = device;
    // Two floats of position, then two of texture coordinates from byte 8: the same order as the
    // corners Initialise writes into the quad.
    const std::vector<SVertexElement> elements = {
        {0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
        {0, 8, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
    };
    // Failure here ends the program, so code after this block can count on a declaration.
    if (device->CreateVertexDeclaration(elements, shared.m_Declaration) != DEVICE_OK || shared.m_Declaration == nullptr)
    {
        // The text names the fronts' declaration, whose layout this one shares.
        const std::string text = "CreateVertexDeclaration failed!! (FrontVertexDecl)";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        if (CSystem* system = CSystem::GetInstance())
            system->ShowMessageBox("ERROR", text);
        std::exit(1);
    }
    const std::string path = CDirectorySettings::Get().GetFilePath(DIRECTORY_GFX, CMasked3dFlagType::EFFECT_FILE);
    CEffectHandler& effects = graphics.GetEffectHandler();
    effects.ReloadEffect(CMasked3dFlagType::EFFECT_NAME, *device);
    shared.m_EffectId = effects.LoadEffect(path, CMasked3dFlagType::EFFECT_NAME, *device);
}

void ReleaseMasked3dFlagEffect(const CDevice* device)
{
    SSharedFlagEffect& shared = Shared();
    // A null device or one other than the recorded device leaves the shared declaration alone.
    if (device == nullptr || shared.m_Device != device)
        return;
    if (shared.m_Declaration != nullptr)
        shared.m_Declaration->Release();
    // Clears the pointer along with the id, so a second release finds no device and cannot release
    // the declaration twice.
    shared = SSharedFlagEffect{};
}

CVertexDeclaration* GetMasked3dFlagDeclaration() { return Shared().m_Declaration; }

int GetMasked3dFlagEffectId() { return Shared().m_EffectId; }

// The flag map is only borrowed: the destructor does not delete it. It may be null, which
// GetFlagOffset and DrawFlag both allow for.
CMasked3dFlagType::CMasked3dFlagType(CGraphics* graphics, CFlagTextureMap* flags)
    : C3dObjectType(graphics), m_Flags(flags)
{
}

// ReleaseSlots goes through m_Graphics, so the graphics object must still exist when a type
// holding textures is destroyed. After Uninitialise the slots are already -1 and no texture is
// released again.
CMasked3dFlagType::~CMasked3dFlagType()
{
    m_Quad.Release();
    ReleaseSlots();
}

bool CMasked3dFlagType::ReadMember(CReader& reader, int token)
{
    // The file names and the size take effect at the next Initialise, which loads the textures and
    // builds the quad from them; the frame count is read at each draw.
    switch (token)
    {
    case TOKEN_noOfFrames:
        reader.ReadInt(m_FrameCount);
        return true;
    case TOKEN_textureFile1:
        reader.ReadString(m_FrameFile);
        return true;
    case TOKEN_textureFile2:
        reader.ReadString(m_MaskFile);
        return true;
    case TOKEN_size:
        reader.ReadPointFloat(m_Width, m_Height);
        return true;
    default:
        return C3dObjectType::ReadMember(reader, token);
    }
}

void CMasked3dFlagType::ReleaseSlots()
{
    if (m_Graphics == nullptr)
        return;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    for (int* slot : {&m_MaskSlot, &m_FrameSlot})
    {
        // Setting the slot to -1 afterwards makes repeated calls harmless; the range test skips
        // slots that were never loaded.
        if (*slot >= 0 && *slot < CTextureHandler::SLOT_COUNT)
            textures.ReleaseTexture(*slot);
        *slot = -1;
    }
}

CBaseTexture* CMasked3dFlagType::GetSlotTexture(int slot) const
{
    if (m_Graphics == nullptr || slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_Graphics->GetTextureHandler().GetTexture(slot);
}

void CMasked3dFlagType::Initialise(CGraphics& graphics)
{
    // The old slots belong to the texture handler of the graphics object used so far, so they are
    // released before m_Graphics is replaced.
    ReleaseSlots();
    m_Graphics = &graphics;
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_MaskSlot = textures.LoadTexture(m_MaskFile, true);
    m_FrameSlot = textures.LoadTexture(m_FrameFile, true);
    m_Quad.Release();
    CDevice* device = graphics.GetDevice();
    // Without a device the textures have been requested but the quad stays empty.
    if (device == nullptr)
        return;
    m_Quad.SetManaged(true);
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Quad.CreateVertexBuffer(*device, 4, sizeof(SQuadVertex), 0, false);
    m_Quad.CreateIndexBuffer(*device, 6);
    if (std::uint16_t* indices = m_Quad.LockIndices())
    {
        // Two triangles, 2-0-1 and 0-3-2, share the diagonal between corners 0 and 2.
        const std::uint16_t order[6] = {2, 0, 1, 0, 3, 2};
        std::memcpy(indices, order, sizeof order);
        m_Quad.UnlockIndices();
    }
    const float w = m_Width / 2.0f;
    const float h = m_Height / 2.0f;
    // The quad is centred on the origin: a size of 40 x 20 gives corners at ±20 and ±10. The v
    // coordinate is 1 on the -h edge and 0 on the +h edge, so the picture's top row lies at +h.
    const SQuadVertex corners[4] = {{-w, -h, 0.0f, 1.0f}, {w, -h, 1.0f, 1.0f}, {w, h, 1.0f, 0.0f}, {-w, h, 0.0f, 0.0f}};
    if (void* vertices = m_Quad.LockVertices())
    {
        std::memcpy(vertices, corners, sizeof corners);
        m_Quad.UnlockVertices();
    }
}

void CMasked3dFlagType::Uninitialise(CGraphics&)
{
    m_Quad.Release();
    ReleaseSlots();
}

// The object keeps a plain pointer to this type and draws through it, so the type must outlive its
// objects.
C3dVisibleObject* CMasked3dFlagType::CreateObject() { return new CMasked3dFlag(this); }

void CMasked3dFlagType::GetFlagOffset(std::array<float, 4>& offset, const CCountryTag&, int index) const
{
    // The four values are columns, rows, cell x and cell y. Without a flag map they describe a
    // single-cell atlas, 1 x 1 with cell 0, 0.
    if (m_Flags == nullptr)
    {
        offset = {1.0f, 1.0f, 0.0f, 0.0f};
        return;
    }
    // Index 0 takes the cell of index 1; the tag itself plays no part in the choice.
    const SVector2 cell = m_Flags->GetFlagCoords(index == 0 ? 1 : index);
    offset = {static_cast<float>(m_Flags->GetColumns()), static_cast<float>(m_Flags->GetRows()), cell.x, cell.y};
}

std::array<float, 2> CMasked3dFlagType::GetFrameOffset(int frame) const
{
    // The frames lie side by side, each 1 / count wide: frame 2 of 4 gives a width of 0.25 and a
    // start of 0.5. A count of zero or less is treated as 1, which avoids dividing by zero.
    const float f = 1.0f / static_cast<float>(m_FrameCount > 0 ? m_FrameCount : 1);
    return {f, static_cast<float>(frame) * f};
}

void CMasked3dFlagType::DrawFlag(CGraphics& graphics, CDevice& device, const SVector3& position,
                                 const std::array<float, 4>& flagOffset, int frame)
{
    // The camera and effect checks come before any device state is touched, so a skipped draw
    // changes nothing on the device.
    CCamera* camera = graphics.GetCurrentCamera();
    if (camera == nullptr)
        return;
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(GetMasked3dFlagEffectId());
    if (effect == nullptr)
    {
        // Logged once for each type, since this path would otherwise write a line for every flag
        // drawn.
        if (!m_MissingEffectLogged)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The masked flag type " << GetName()
                                               << " has no effect: its flags are not drawn" << std::endl;
        m_MissingEffectLogged = true;
        return;
    }
    // With depth testing off the flag is drawn over whatever is already on the screen.
    device.SetRenderState(RS_ZENABLE, 0);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    effect->SetTechniqueByName(EFFECT_NAME);
    const int passes = effect->Begin();
    effect->SetFloatArray("FlagOffset", flagOffset.data(), 4);
    // Despite the parameter's name this is the flag's own position, not the camera's.
    const float centre[3] = {position.x, position.y, position.z};
    effect->SetFloatArray("CameraPosition", centre, 3);
    const C3dCamera& eye = camera->Get3dCamera();
    // No world matrix goes in: the quad's corners are the same for every flag of the type, and the
    // position above is what tells one flag's place from another's.
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    device.SetVertexDeclaration(GetMasked3dFlagDeclaration());
    effect->SetTexture("FrameTexture", GetSlotTexture(m_FrameSlot));
    effect->SetTexture("MaskTexture", GetSlotTexture(m_MaskSlot));
    effect->SetTexture("FlagTexture", m_Flags != nullptr ? m_Flags->GetAtlas() : nullptr);
    const std::array<float, 2> frameOffset = GetFrameOffset(frame);
    effect->SetFloatArray("FrameOffset", frameOffset.data(), 2);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        effect->CommitChanges();
        m_Quad.Draw(device);
        effect->EndPass();
    }
    effect->End();
}

CMasked3dFlag::CMasked3dFlag(CMasked3dFlagType* type) : C3dVisibleObject(type), m_FlagType(type) {}

void CMasked3dFlag::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                           CBaseTexture*)
{
    // Row 3 of the world matrix holds the translation; its rotation and scale are not used. The
    // frame drawn is the object's own m_Frame, not the frame argument.
    m_FlagType->DrawFlag(graphics, device, {world.m[3][0], world.m[3][1], world.m[3][2]}, m_FlagOffset, m_Frame);
}

// Ignores the ray and leaves the hit record untouched; the answer is the same for every call.
float CMasked3dFlag::Pick(float, float, const SMatrix&, float, float, float, SPickHit*, bool) { return 1000.0f; }

void CMasked3dFlag::SetCountry(const CCountryTag& tag)
{
    m_Tag = tag;
    // The cell is worked out here and kept for Render, so a change in the flag map's layout
    // reaches this flag only when the country is set again.
    m_FlagType->GetFlagOffset(m_FlagOffset, tag, tag.GetIndex());
}
