// The vertex-animated mesh type and its objects.

#include "graphics/animated_type.h"

#include "graphics/3d_object_group.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Turns a vertex-animation document into one vertex buffer holding the frames end to end plus one
// shared index buffer, and plays it for many objects. An object's Render runs Update, which writes
// that object's time and world matrix into the shared type, and the type then draws the frame this
// selects. Because frame and matrix live in the type, they must be set again before a draw
// whenever another object may have used it. Showing an object takes a reference that builds the
// buffers for the first user, and hiding gives it back.
constexpr std::uint32_t ANIMATED_FVF = FVF_XYZ | FVF_NORMAL | FVF_TEX1;
// LOCK_DISCARD, used when the buffers are filled, is meant for dynamic buffers in Direct3D, so
// USAGE_DYNAMIC has to stay with it.
constexpr std::uint32_t ANIMATED_USAGE = USAGE_WRITEONLY | USAGE_DYNAMIC;
constexpr const char* SPECULAR_KEY = "spec";

SVector4 ToVector4(const SColorValue& color) { return {color.r, color.g, color.b, color.a}; }
} // namespace

// The fixed seed gives a type the same sequence of object phases on each run.
CAnimatedType::CAnimatedType(CGraphics* graphics) : C3dObjectType(graphics) { m_Random.Seed(42); }

CAnimatedType::~CAnimatedType() { ReleaseBuffers(); }

bool CAnimatedType::ReadMember(CReader& reader, int token)
{
    // The comma expression consumes the string and then answers true, which marks the token as
    // handled.
    if (token == TOKEN_xFile)
        return reader.ReadString(m_XFile), true;
    return C3dObjectType::ReadMember(reader, token);
}

// Sets up the document and the effect; the buffers follow at once only if objects already hold
// references, otherwise the first AddReference builds them. With no file name it stops after
// storing the device and the handlers.
void CAnimatedType::Initialise(CGraphics& graphics)
{
    // With a frame count of 0 BindFrame refuses to draw, so nothing is drawn from old buffers
    // while the document is replaced.
    m_FrameIndex = 0;
    m_FrameCount = 0;
    m_Graphics = &graphics;
    m_Device = graphics.GetDevice();
    m_TextureHandler = &graphics.GetTextureHandler();
    if (m_XFile.empty())
        return;
    m_Document.Clear();
    if (!LoadMeshAnimation(m_Document, m_XFile))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error opeing file: " << m_XFile << std::endl;
    // Without a device the effect stays null, and DrawObject then takes the fixed-function path
    // while RenderColored draws nothing.
    m_Effect = nullptr;
    if (m_Device != nullptr)
        m_Effect = graphics.GetEffectHandler().GetEffect(
            graphics.GetEffectHandler().LoadEffect(SPECULAR_EFFECT_FILE, SPECULAR_KEY, *m_Device));
    if (m_Users > 0)
        BuildBuffers();
}

// The buffers are left to ReleaseBuffers, but the zero frame count already keeps BindFrame from
// using them.
void CAnimatedType::Uninitialise(CGraphics&)
{
    m_FrameIndex = 0;
    m_FrameCount = 0;
    m_Document.Clear();
}

void CAnimatedType::AddReference()
{
    C3dObjectType::AddReference();
    if (++m_Users == 1)
        BuildBuffers();
}

void CAnimatedType::RemoveReference()
{
    C3dObjectType::RemoveReference();
    // Keeps the count from going below 0; at -1 the next AddReference would reach 0 instead of 1
    // and build no buffers.
    if (m_Users == 0)
        return;
    if (--m_Users == 0)
        ReleaseBuffers();
}

// Default-pool buffers do not survive a Direct3D device reset, so they are given up here. The user
// count is left alone, and OnDeviceReset reads it to decide whether to rebuild.
void CAnimatedType::OnDeviceLost()
{
    if (m_Users > 0)
        ReleaseBuffers();
}

void CAnimatedType::OnDeviceReset()
{
    if (m_Users > 0)
        BuildBuffers();
}

// Mirrors the model along x, in position and normal alike, and flips the vertical texture
// coordinate: 0.25 becomes 0.75. The input's fourth float, in[3], is not read, so the normal
// starts at in[4].
void CAnimatedType::ConvertVertex(const float* in, float* out)
{
    out[0] = -in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = -in[4];
    out[4] = in[5];
    out[5] = in[6];
    out[6] = in[7];
    out[7] = 1.0f - in[8];
}

// Checks the whole document before creating anything, then fills both buffers. A failure on the
// way leaves the type without buffers, which BindFrame reports as nothing to draw.
void CAnimatedType::BuildBuffers()
{
    ReleaseBuffers();
    if (m_Device == nullptr || m_Document.m_Frames.empty())
        return;
    const CMeshAnimationFrame& first = *m_Document.m_Frames.front();
    const std::size_t vertices = first.m_Vertices.size() / FLOATS_PER_DOCUMENT_VERTEX;
    // Every frame must hold the first frame's vertices, which size the
    // buffer, and the shared indices must name them.
    for (const auto& frame : m_Document.m_Frames)
        if (frame->m_Vertices.size() / FLOATS_PER_DOCUMENT_VERTEX != vertices)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Animation frames differ in vertex count: " << m_XFile << std::endl;
            return;
        }
    for (std::uint16_t index : first.m_Indices)
        if (index >= vertices)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Animation index past the vertices: " << m_XFile << std::endl;
            return;
        }
    const std::size_t frames = m_Document.m_Frames.size();
    const std::size_t bytes = frames * vertices * VERTEX_STRIDE;
    // CreateVertexBuffer takes the size as an int, so a larger product must be turned away before
    // the cast.
    if (vertices == 0 || first.m_Indices.empty() || bytes > static_cast<std::size_t>(INT32_MAX))
        return;
    if (m_Device->CreateVertexBuffer(static_cast<int>(bytes), ANIMATED_USAGE, ANIMATED_FVF, POOL_DEFAULT,
                                     m_VertexBuffer) != 0 ||
        m_VertexBuffer == nullptr)
        return;
    auto* out = static_cast<float*>(m_VertexBuffer->Lock(0, 0, LOCK_DISCARD));
    if (out == nullptr)
        return ReleaseBuffers();
    // Frames are written one after another without gaps, the layout BindFrame's offset relies on.
    // For 10 frames of 100 vertices the buffer holds 10 x 100 x 32 = 32000 bytes.
    for (const auto& frame : m_Document.m_Frames)
        for (std::size_t v = 0; v < vertices; ++v, out += 8)
        {
            ConvertVertex(frame->m_Vertices.data() + v * FLOATS_PER_DOCUMENT_VERTEX, out);
            // Uses the converted position, so the box matches the mirrored model that is drawn. It
            // spans the frames together, and picking therefore does not depend on the current
            // frame.
            m_BoxMin = {std::min(m_BoxMin.x, out[0]), std::min(m_BoxMin.y, out[1]), std::min(m_BoxMin.z, out[2])};
            m_BoxMax = {std::max(m_BoxMax.x, out[0]), std::max(m_BoxMax.y, out[1]), std::max(m_BoxMax.z, out[2])};
        }
    m_VertexBuffer->Unlock();

    // Indices are 16 bits wide, two bytes apiece. The first frame's set serves the others too.
    const std::size_t indexBytes = first.m_Indices.size() * 2;
    if (m_Device->CreateIndexBuffer(static_cast<int>(indexBytes), ANIMATED_USAGE, FMT_INDEX16, POOL_DEFAULT,
                                    m_IndexBuffer) != 0 ||
        m_IndexBuffer == nullptr)
        return ReleaseBuffers();
    void* indices = m_IndexBuffer->Lock(0, 0, LOCK_DISCARD);
    if (indices == nullptr)
        return ReleaseBuffers();
    std::memcpy(indices, first.m_Indices.data(), indexBytes);
    m_IndexBuffer->Unlock();
    // Stored only after both buffers are filled, so a first build that fails leaves the count at
    // 0.
    m_FrameCount = static_cast<int>(frames);
    m_VerticesPerFrame = static_cast<int>(vertices);
    // The triangles drawn are bounded by the indices there are.
    m_TrianglesPerFrame = std::clamp(first.m_NoOfTriangles, 0, static_cast<int>(first.m_Indices.size() / 3));
}

// May be called again at no cost: the pointers are cleared after the release, so a second call
// finds nothing to give back.
void CAnimatedType::ReleaseBuffers()
{
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Release();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release();
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
}

// With speed 10 and 4 frames, t = 0.35 gives time 3.5 and frame 3, while t = 0.95 gives 9.5 and
// frame 9 mod 4 = 1. The count test also keeps fmod from dividing by 0 before the buffers exist.
void CAnimatedType::SetAnimationTime(float t)
{
    m_Time = std::max(0.0f, m_Document.m_Speed * t);
    if (m_Time < 1.0f || m_FrameCount == 0)
        m_FrameIndex = 0;
    else
        m_FrameIndex = static_cast<int>(std::fmod(std::floor(m_Time), static_cast<float>(m_FrameCount)));
}

// The result refers into the document or to the type's identity matrix, so it must not be kept
// past a Clear of the document. The range test covers a document that is empty.
const SMatrix& CAnimatedType::GetLocatorMatrix(const std::string& name) const
{
    if (m_FrameIndex < 0 || static_cast<std::size_t>(m_FrameIndex) >= m_Document.m_Frames.size())
        return m_Identity;
    const auto& locators = m_Document.m_Frames[static_cast<std::size_t>(m_FrameIndex)]->m_Locators;
    const auto found = locators.find(name);
    return found == locators.end() ? m_Identity : found->second;
}

float CAnimatedType::NextPhase()
{
    // Clearing the top bit keeps the value from being negative. Divided by 2 to the 31st and
    // scaled by 5, 0x40000000 gives 0.5 x 5 = 2.5.
    const std::int32_t value = m_Random.Next() & 0x7FFFFFFF;
    return static_cast<float>(static_cast<double>(value) * (1.0 / 2147483648.0) * 5.0);
}

// The caller receives a newly allocated object with a phase of its own, so objects of one type do
// not move in step.
C3dVisibleObject* CAnimatedType::CreateObject()
{
    return new CAnimatedTypeObject(this, m_Graphics, m_Document.GetTextureFile(), NextPhase());
}

// Answers hit or miss against the box, not a distance. The box is in the model's own space, and no
// world matrix is applied here.
float CAnimatedType::IntersectRay(SVector3 origin, SVector3 direction, bool, SPickHit*)
{
    return BoxBoundProbe(m_BoxMin, m_BoxMax, origin, direction) ? 1.0f : -1.0f;
}

bool CAnimatedType::BindFrame(CDevice& device) const
{
    if (m_VertexBuffer == nullptr || m_IndexBuffer == nullptr || m_FrameIndex >= m_FrameCount)
        return false;
    // The stream offset selects the frame, so the shared indices can count from 0 in any frame.
    // Frame 3 of a model with 100 vertices starts at byte 3 x 32 x 100 = 9600.
    device.SetStreamSource(0, m_VertexBuffer, m_FrameIndex * VERTEX_STRIDE * m_VerticesPerFrame, VERTEX_STRIDE);
    device.SetFVF(ANIMATED_FVF);
    device.SetIndices(m_IndexBuffer);
    return true;
}

// Needs a successful BindFrame before it, since it relies on the bound stream and indices.
void CAnimatedType::DrawFrame(CDevice& device) const
{
    device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, m_VerticesPerFrame, 0, m_TrianglesPerFrame);
}

void CAnimatedType::Draw(CGraphics& graphics, int)
{
    CDevice* device = graphics.GetDevice();
    if (device != nullptr && BindFrame(*device))
        DrawFrame(*device);
}

// Fills the parameters that both effect techniques share. It uses m_Effect without a test, so
// callers check it first, and it reads m_World, which must already be set for the object being
// drawn.
void CAnimatedType::SetEffectParameters(CDevice& device)
{
    const SMatrix& view = device.GetTransform(TS_VIEW);
    const SMatrix& projection = device.GetTransform(TS_PROJECTION);
    const SMatrix worldView = MatrixMultiply(m_World, view);
    m_Effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(worldView, projection));
    m_Effect->SetMatrix("WorldViewMatrix", worldView);
    m_Effect->SetMatrix("WorldMatrix", m_World);
    // The map's light is the device's first light.
    SLight light;
    if (device.IsLightEnabled(0))
        light = device.GetLight(0);
    const SVector3 direction = Vec3Normalize(light.m_Direction);
    m_Effect->SetVector("LightDirection", {direction.x, direction.y, direction.z, 0.0f});
    m_Effect->SetVector("LightColor", ToVector4(light.m_Diffuse));
    m_Effect->SetVector("LightAmbient", ToVector4(light.m_Ambient));
    SMatrix inverseView;
    SVector4 eye = {0, 0, 0, 1};
    // The last row of the inverted view matrix is the camera's place in the world. If the view
    // cannot be inverted, the eye stays at the origin.
    if (MatrixInverse(view, inverseView))
        eye = {inverseView.m[3][0], inverseView.m[3][1], inverseView.m[3][2], 1.0f};
    m_Effect->SetVector("CameraPosition", eye);
}

// Draws with the matrix given to SetWorldMatrix; the matrix parameter is not used. Binding comes
// first, so a type without buffers returns before any render state is changed.
void CAnimatedType::DrawObject(CGraphics&, CDevice& device, const SMatrix&, float, std::int16_t,
                               CBaseTexture* texture)
{
    if (!BindFrame(device))
        return;
    if (m_Effect != nullptr && m_Effect->SetTechniqueByName("spec"))
    {
        // The effect path draws opaque and leaves blending switched on afterwards, whatever it was
        // before.
        device.SetRenderState(RS_ALPHABLENDENABLE, 0);
        SetEffectParameters(device);
        m_Effect->SetTexture("tex0", texture);
        const int passes = m_Effect->Begin();
        for (int pass = 0; pass < passes; ++pass)
        {
            m_Effect->BeginPass(pass);
            m_Effect->CommitChanges();
            DrawFrame(device);
            m_Effect->EndPass();
        }
        m_Effect->End();
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        return;
    }
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    // Alpha comes from the current colour rather than the texture, so the texture's alpha channel
    // has no effect on this path. Stage 0 is put back to modulate after the draw.
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    device.SetTexture(0, texture);
    device.SetTransform(TS_WORLD, m_World);
    DrawFrame(device);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
}

// Unlike DrawObject it has no fixed-function fallback: without the effect or its technique,
// nothing is drawn.
void CAnimatedType::RenderColored(CDevice& device, CBaseTexture* texture0, CBaseTexture* texture1,
                                  const SVector4 (&colors)[3])
{
    if (m_Effect == nullptr || !m_Effect->SetTechniqueByName("spec_color") || !BindFrame(device))
        return;
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    SetEffectParameters(device);
    m_Effect->SetTexture("tex0", texture0);
    m_Effect->SetTexture("tex1", texture1);
    m_Effect->SetVector("Color1", colors[0]);
    m_Effect->SetVector("Color2", colors[1]);
    m_Effect->SetVector("Color3", colors[2]);
    const int passes = m_Effect->Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        m_Effect->BeginPass(pass);
        m_Effect->CommitChanges();
        DrawFrame(device);
        m_Effect->EndPass();
    }
    m_Effect->End();
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
}

namespace animated_type_object
{
// One count for the objects of all animated types together, raised in the constructor and lowered
// in the destructor.
int g_LiveCount = 0;
} // namespace animated_type_object

CAnimatedTypeObject::CAnimatedTypeObject(CAnimatedType* type, CGraphics* graphics, const std::string& textureName,
                                         float phase)
    : C3dVisibleObject(type),
      m_AnimatedType(type),
      m_Graphics(graphics),
      m_Phase(phase),
      m_TextureName(MakeForwardSlashPath(textureName))
{
    ++animated_type_object::g_LiveCount;
}

CAnimatedTypeObject::~CAnimatedTypeObject()
{
    // Gives back the type reference and the textures if the object is still shown, so the type
    // must outlive its objects.
    Hide();
    for (SAttachment& attachment : m_Attachments)
    {
        if (attachment.m_Child == nullptr)
            continue;
        if (m_Graphics != nullptr)
            m_Graphics->DeleteObject(attachment.m_Child, nullptr);
        else
            delete attachment.m_Child;
    }
    --animated_type_object::g_LiveCount;
}

int CAnimatedTypeObject::GetLiveCount() { return animated_type_object::g_LiveCount; }

// For example "tank.tga" becomes "tank_col" and then "tank_color.tga".
std::string CAnimatedTypeObject::MakeMaskName(const std::string& textureName)
{
    std::string name = textureName;
    const std::size_t at = name.find(".tga");
    if (at != std::string::npos)
        name.replace(at, 4, "_col");
    return name + "or.tga";
}

// A slot outside the handler's range, such as the -1 of an unloaded texture, yields null.
CBaseTexture* CAnimatedTypeObject::SlotTexture(int slot) const
{
    if (m_Graphics == nullptr || slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_Graphics->GetTextureHandler().GetTexture(slot);
}

void CAnimatedTypeObject::LoadTextures()
{
    if (m_TextureName.empty() || m_Graphics == nullptr)
        return;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    if (m_MaskMode)
    {
        m_ColorSlot = textures.LoadTexture(m_TextureName, true);
        m_MaskSlot = textures.LoadTexture(MakeMaskName(m_TextureName), false);
        m_ColorTexture = SlotTexture(m_ColorSlot);
        m_MaskTexture = SlotTexture(m_MaskSlot);
        return;
    }
    m_TextureSlot = textures.LoadTexture(m_TextureName, true);
    m_Texture = SlotTexture(m_TextureSlot);
}

// Gives back both sets of slots whatever the mode is now, since SetMaskMode may have changed it
// after they were loaded. Slots return to -1, so a repeated call releases nothing twice.
void CAnimatedTypeObject::ReleaseTextures()
{
    if (m_TextureName.empty() || m_Graphics == nullptr)
        return;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    for (int* slot : {&m_ColorSlot, &m_MaskSlot})
    {
        if (*slot >= 0)
            textures.ReleaseTexture(*slot);
        *slot = -1;
    }
    m_ColorTexture = m_MaskTexture = nullptr;
    if (m_TextureSlot >= 0)
        textures.ReleaseTexture(m_TextureSlot);
    m_TextureSlot = -1;
    m_Texture = nullptr;
}

void CAnimatedTypeObject::Show()
{
    // Tested before the base call, so showing a shown object again takes no second reference and
    // loads no texture twice.
    if (!IsVisible())
    {
        m_AnimatedType->AddReference();
        LoadTextures();
    }
    C3dVisibleObject::Show();
    for (SAttachment& attachment : m_Attachments)
        if (attachment.m_Child != nullptr)
            attachment.m_Child->Show();
}

void CAnimatedTypeObject::Hide()
{
    // Mirrors Show: the base's Hide comes last because IsVisible must still tell here whether
    // there is anything to give back.
    if (IsVisible())
    {
        m_AnimatedType->RemoveReference();
        ReleaseTextures();
    }
    for (SAttachment& attachment : m_Attachments)
        if (attachment.m_Child != nullptr)
            attachment.m_Child->Hide();
    C3dVisibleObject::Hide();
}

bool CAnimatedTypeObject::SetText(const std::string& name)
{
    if (name.empty())
        return false;
    const bool held = IsVisible();
    // The old slots must go back before LoadTextures overwrites their numbers, or they could no
    // longer be released.
    if (held)
        ReleaseTextures();
    m_TextureName = MakeForwardSlashPath(name);
    if (held)
        LoadTextures();
    return true;
}

void CAnimatedTypeObject::SetAutoRemove(int) { m_AutoRemove = true; }

void CAnimatedTypeObject::AddAttachment(const std::string& point, C3dVisibleObject* child)
{
    if (child == nullptr)
        return;
    // Ownership passes here; the destructor deletes the child. A child added to a shown object is
    // shown at once, as Show has already run.
    m_Attachments.push_back({point, child});
    if (IsVisible())
        child->Show();
}

void CAnimatedTypeObject::SetOwnerColor(int index, const SVector4& color)
{
    if (index >= 0 && index < 3)
        m_OwnerColors[index] = color;
}

// Hides first, which returns the reference and the textures, then leaves the group. The object
// itself is not deleted here; m_Removed tells Render to stop and the owner to delete it.
void CAnimatedTypeObject::RemoveAtLastFrame()
{
    Hide();
    Detach();
    if (void* container = GetContainer())
        static_cast<C3dObjectGroup*>(container)->RemoveObject(this);
    m_Removed = true;
}

void CAnimatedTypeObject::Update()
{
    // The clock is read once per frame counter value, so repeated updates in a frame keep the same
    // time. m_Stamped forces the first reading even when the counter equals the initial stamp of
    // 0.
    if (m_Graphics != nullptr && (!m_Stamped || m_Graphics->GetFrameCounter() != m_FrameStamp))
    {
        m_Stamped = true;
        m_FrameStamp = m_Graphics->GetFrameCounter();
        m_Time = static_cast<float>(m_Graphics->GetClock().GetTime()) + m_Phase;
    }
    // Done on each call, even when the time has not changed, because another object may have set
    // the shared type since.
    m_AnimatedType->SetAnimationTime(m_Time);
    m_AnimatedType->SetWorldMatrix(GetWorldMatrix());
    const int frame = m_AnimatedType->GetFrameIndex();
    // With 10 frames this fires at frame 9. The m_Removed test keeps it from running twice.
    if (m_AutoRemove && !m_Removed && m_AnimatedType->GetFrameCount() > 0 &&
        frame == m_AnimatedType->GetFrameCount() - 1)
        RemoveAtLastFrame();
    for (SAttachment& attachment : m_Attachments)
    {
        if (attachment.m_Child == nullptr)
            continue;
        attachment.m_Child->SetInView(true);
        // The locator matrix comes first in the product: the child is placed relative to the
        // model, then moved with it into the world.
        attachment.m_Child->SetWorldMatrix(
            MatrixMultiply(m_AnimatedType->GetLocatorMatrix(attachment.m_Point), GetWorldMatrix()));
        if (frame == GetEventFrame())
            attachment.m_Child->Simulate();
    }
}

void CAnimatedTypeObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                                 std::int16_t frame, CBaseTexture*)
{
    Update();
    // Update may just have removed the object, and its textures and type reference are then
    // already given back.
    if (m_Removed)
        return;
    // The matrix drawn with: the object's own when the scene draws it.
    m_AnimatedType->SetWorldMatrix(world);
    if (m_MaskMode)
        m_AnimatedType->RenderColored(device, m_ColorTexture, m_MaskTexture, m_OwnerColors);
    else
        m_AnimatedType->DrawObject(graphics, device, world, value, frame, m_Texture);
}

int CAnimatedTypeObject::GetEventFrame() const { return m_AnimatedType->GetEffectStartFrame(); }
