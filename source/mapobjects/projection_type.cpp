// Projections: reading the look, its growth, pulse and fade, and the draw
// over a province's surface or a square at sea.

#include "mapobjects/projection_type.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "maprender/map_quad.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// The phase of the pulse and the spin are turned by this approximation of pi.
constexpr double PROJECTION_PI = 3.14;
// The projection looks down from this height onto the province.
constexpr float PROJECTION_EYE_HEIGHT = 50.0f;
// Measured from the eye 50 above the centre, the near and far planes span heights from 49 above
// the centre down to 20 below it.
constexpr float PROJECTION_NEAR = 1.0f;
constexpr float PROJECTION_FAR = 70.0f;
// A growing projection starts this large.
constexpr float PROJECTION_GROWTH_START = 0.1f;

// One queue shared by all projections, built on first use. It holds plain pointers, so an object
// has to leave it before its memory goes; the object's destructor sees to that.
std::vector<CProjectionObject*>& FinishedProjectionQueue()
{
    static std::vector<CProjectionObject*> queue;
    return queue;
}

struct SProjectionSeaCorner
{
    // Two packed floats: the layout has to match the FLOAT2 position declared in Initialise, and
    // the struct's size is the stride of the sea draw.
    float x, y;
};
// The corners run round the edge, as a triangle fan needs: the first corner is shared by the
// triangles 0-1-2 and 0-2-3. Another order would fold the square.
constexpr SProjectionSeaCorner PROJECTION_SEA_SQUARE[] = {{-CProjectionType::SEA_HALF_SIDE, -CProjectionType::SEA_HALF_SIDE},
                                     {-CProjectionType::SEA_HALF_SIDE, CProjectionType::SEA_HALF_SIDE},
                                     {CProjectionType::SEA_HALF_SIDE, CProjectionType::SEA_HALF_SIDE},
                                     {CProjectionType::SEA_HALF_SIDE, -CProjectionType::SEA_HALF_SIDE}};

// From the projector's clip space to texture coordinates; the depth row
// keeps every point inside the texture's depth range.
SMatrix ProjectorTextureSpace()
{
    SMatrix m;
    // Clip x and y from -1..1 become 0..1 by halving and adding 0.5. The y scale is negative
    // because v grows downwards: clip y 1 gives v 0, clip y -1 gives v 1.
    m.m[0][0] = 0.5f;
    m.m[1][1] = -0.5f;
    m.m[2][2] = std::numeric_limits<float>::max();
    m.m[3][0] = 0.5f;
    m.m[3][1] = 0.5f;
    m.m[3][2] = std::numeric_limits<float>::min();
    m.m[3][3] = 1.0f;
    return m;
}

// Vectors are rows here, so the translation stands in the fourth row.
SVector3 ProjectionTranslationOf(const SMatrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
} // namespace

CProjectionType::CProjectionType(CGraphics* graphics) : C3dObjectType(graphics), m_pGraphics(graphics) {}

// The release goes through the graphics object's texture handler, so that object has to outlive
// the type.
CProjectionType::~CProjectionType() { OnDeviceLost(); }

void CProjectionType::ReleaseTexture()
{
    if (m_pGraphics != nullptr && m_TextureSlot >= 0)
        m_pGraphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    // Marks the slot as given back, so a second call, such as the destructor's after a lost
    // device, does not release it twice.
    m_TextureSlot = -1;
}

bool CProjectionType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_additative: reader.ReadBool(m_bAdditive); return true;
    case TOKEN_pulsating: reader.ReadBool(m_bPulsating); return true;
    case TOKEN_expanding: reader.ReadFloat(m_Expanding); return true;
    case TOKEN_size: reader.ReadFloat(m_Size); return true;
    case TOKEN_pulseLowest: reader.ReadFloat(m_PulseLowest); return true;
    case TOKEN_pulseSpeed: reader.ReadFloat(m_PulseSpeed); return true;
    case TOKEN_spin: reader.ReadFloat(m_Spin); return true;
    case TOKEN_duration: reader.ReadFloat(m_Duration); return true;
    case TOKEN_fadeout: reader.ReadFloat(m_FadeOut); return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

// Runs again after each device reset, so each step copes with earlier results: the old slot is
// released before loading, and an existing declaration is kept.
void CProjectionType::Initialise(CGraphics& graphics)
{
    m_pGraphics = &graphics;
    ReleaseTexture();
    m_TextureSlot = graphics.GetTextureHandler().LoadTexture(m_TextureFile, true);
    CDevice* device = graphics.GetDevice();
    // Without a device the texture is still requested, but the effect and the declaration wait for
    // a later call.
    if (device == nullptr)
        return;
    m_EffectId = graphics.GetEffectHandler().LoadEffect(EFFECT_FILE, EFFECT_NAME, *device);
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr && !m_MissingEffectLogged)
    {
        m_MissingEffectLogged = true;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The projection type " << GetName() << " has no effect ("
                                           << EFFECT_FILE << "): its projections are not drawn" << std::endl;
    }
    if (m_pDeclaration != nullptr)
        return;
    const std::vector<SVertexElement> elements = {{0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0}};
    // A failure code and a null declaration are both fatal: the error is logged, shown when there
    // is a system object, and the program exits with code 1.
    if (device->CreateVertexDeclaration(elements, m_pDeclaration) != DEVICE_OK || m_pDeclaration == nullptr)
    {
        const std::string text = "CreateVertexDeclaration failed!! (WaterVertexDecl, projection)";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        if (CSystem* system = CSystem::GetInstance())
            system->ShowMessageBox("ERROR", text);
        std::exit(1);
    }
}

void CProjectionType::Uninitialise(CGraphics&) { OnDeviceLost(); }

void CProjectionType::OnDeviceLost()
{
    ReleaseTexture();
    if (m_pDeclaration != nullptr)
        m_pDeclaration->Release();
    // The null makes the next Initialise create a new declaration and keeps a repeated call from
    // releasing the old one again.
    m_pDeclaration = nullptr;
}

void CProjectionType::OnDeviceReset()
{
    if (m_pGraphics != nullptr)
        Initialise(*m_pGraphics);
}

// The object has no province yet, so Render draws nothing for it, though its time still runs and
// it can finish and be queued.
C3dVisibleObject* CProjectionType::CreateObject() { return new CProjectionObject(this, nullptr, nullptr); }

SProjectionLook CProjectionType::Evaluate(double now, double start, double& pulseTime) const
{
    SProjectionLook look;
    const double elapsed = now - start;
    const auto e = static_cast<float>(elapsed);
    look.m_Size = m_Size;
    // With expanding at 0 this is false from the start time on, so the division below is not
    // reached and the full size shows at once.
    if (start + m_Expanding > now)
    {
        // Linear growth from 0.1 to the full size. With expanding 2 and size 5, at elapsed 1 the
        // size is 0.5 * 4.9 + 0.1 = 2.55.
        look.m_Size = (e / m_Expanding) * (m_Size - PROJECTION_GROWTH_START) + PROJECTION_GROWTH_START;
        // The pulse starts when the growth ends.
        pulseTime = now;
    }
    // The sine is moved from -1..1 to 0..1, so a pulse starts at its middle, 0.5. With the lowest
    // alpha at 0.4 that gives 0.4 + 0.6 * 0.5 = 0.7.
    const auto pulse =
        static_cast<float>((std::sin((now - pulseTime) * PROJECTION_PI * m_PulseSpeed) + 1.0) * 0.5);
    const float lowest = m_PulseLowest;
    // A duration of 0 means the projection does not end by itself.
    if (m_Duration > 0.0f && e > m_Duration)
    {
        // The fade factor falls from 1 to 0 after the duration. With duration 10 and fadeout 4,
        // elapsed 11 gives 0.75; at 14 the test fails and the look is finished. With no fadeout it
        // finishes as soon as the duration is passed.
        if (m_FadeOut > 0.0f && m_FadeOut + m_Duration > e)
            look.m_Alpha = (lowest + (1.0f - lowest) * pulse) * (1.0f - (e - m_Duration) / m_FadeOut);
        else
            look.m_Finished = true;
    }
    else if (look.m_Size >= m_Size && m_bPulsating)
        look.m_Alpha = lowest + (1.0f - lowest) * pulse;
    return look;
}

SMatrix CProjectionType::ComputeProjector(const SVector3& centre, float size, double elapsed) const
{
    // The spin counts half turns per unit of clock time: at spin 1, one unit turns the picture by
    // 3.14 radians.
    const auto r = static_cast<float>(elapsed * PROJECTION_PI * m_Spin);
    // The view looks straight down, so the up vector has to lie in the horizontal plane; a
    // vertical one would be parallel to the view and give no valid matrix. Without spin it is +z.
    const SVector3 up{std::sin(r), 0.0f, std::cos(r)};
    const SMatrix view = MatrixLookAtLH(centre + SVector3{0.0f, PROJECTION_EYE_HEIGHT, 0.0f},
                                        centre + SVector3{0.0f, PROJECTION_EYE_HEIGHT - 1.0f, 0.0f}, up);
    // The picture's edge lies half the size from the centre. With size 20 and no spin, a point 5
    // units along +x has clip x 0.5 and so u 0.75.
    const SMatrix projection = MatrixOrthoLH(size, size, PROJECTION_NEAR, PROJECTION_FAR);
    return MatrixMultiply(MatrixMultiply(view, projection), ProjectorTextureSpace());
}

void CProjectionType::SetRenderStates(CDevice& device) const
{
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Additive markers add their colour to the map; the others mix with it by source alpha.
    device.SetRenderState(RS_SRCBLEND, m_bAdditive ? BLEND_ONE : BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, m_bAdditive ? BLEND_ONE : BLEND_INVSRCALPHA);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    // The marker lies on the same surface as the terrain, so a depth test could reject parts of
    // it. Without the test it covers whatever was drawn before it, which makes the draw order
    // matter.
    device.SetRenderState(RS_ZENABLE, 0);
}

// Sets fixed values, not the ones found before the draw; a caller that had others has to set them
// again.
void CProjectionType::RestoreRenderStates(CDevice& device)
{
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
}

void CProjectionType::DrawSeaSquare(CDevice& device) const
{
    device.SetVertexDeclaration(m_pDeclaration);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 2, PROJECTION_SEA_SQUARE, sizeof(SProjectionSeaCorner));
}

void CProjectionType::DrawProjection(CGraphics& graphics, CProvinceManager& provinces, const CProvinceCollisionObject& pick,
                           const SVector3& offset, const SProjectionLook& look, double elapsed)
{
    CDevice* device = graphics.GetDevice();
    CCamera* camera = graphics.GetCurrentCamera();
    CShaderEffect* effect = m_EffectId > 0 ? graphics.GetEffectHandler().GetEffect(m_EffectId) : nullptr;
    // The checks come before the first render state is set, so an early return leaves the device
    // as it was.
    if (device == nullptr || camera == nullptr || effect == nullptr)
        return;
    const int province = pick.GetIndex();
    const SQuad* quad = provinces.FindVisibleQuadOfProvince(province);
    if (quad == nullptr)
        return;
    const bool land = pick.IsLandProvince();
    // The land surface is placed by its quad's matrix, and the offset moves just the picture
    // across it. The sea square is built round the origin, so it is itself shifted by the offset's
    // x and z and then placed by the pick object.
    const SMatrix world = land ? quad->m_World
                               : MatrixMultiply(MatrixTranslation(offset.x, 0.0f, offset.z), pick.GetWorldMatrix());
    const SMatrix projector = ComputeProjector(ProjectionTranslationOf(pick.GetWorldMatrix()) + offset, look.m_Size, elapsed);
    const C3dCamera& eye = camera->Get3dCamera();
    SetRenderStates(*device);
    // Takes a vertex from its own space through the map to texture coordinates, so the same world
    // matrix has to be used here and for the position.
    effect->SetMatrix("TextureMatrix", MatrixMultiply(world, projector));
    effect->SetFloat("Alpha", look.m_Alpha);
    effect->SetMatrix("WorldViewMatrix", MatrixMultiply(world, eye.GetViewMatrix()));
    effect->SetMatrix("WorldMatrix", world);
    effect->SetMatrix("ViewMatrix", eye.GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", eye.GetProjectionMatrix());
    if (effect->HasParameter("tex0"))
        effect->SetTexture("tex0", m_TextureSlot >= 0 && m_TextureSlot < CTextureHandler::SLOT_COUNT
                                       ? graphics.GetTextureHandler().GetTexture(m_TextureSlot)
                                       : nullptr);
    const int passes = effect->Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that did not begin is skipped together with its EndPass.
        if (!effect->BeginPass(pass))
            continue;
        effect->CommitChanges();
        if (land)
            provinces.DrawProvinceSurface(province);
        else
            DrawSeaSquare(*device);
        effect->EndPass();
    }
    effect->End();
    RestoreRenderStates(*device);
}

CProjectionObject::CProjectionObject(CProjectionType* type, CProvinceCollisionObject* pick,
                                     CProvinceManager* provinces)
    : C3dVisibleObject(type), m_pProjectionType(type), m_pPickObject(pick), m_pProvinces(provinces)
{
    if (type != nullptr && type->GetGraphics() != nullptr)
        m_StartTime = type->GetGraphics()->GetClock().GetTime();
    // The pulse counts from the start until a growth phase moves its reference forward.
    m_PulseTime = m_StartTime;
}

CProjectionObject::~CProjectionObject()
{
    std::vector<CProjectionObject*>& queue = FinishedProjectionQueue();
    // Does nothing when the object is not queued, as after TakeFinishedProjections has handed it
    // out.
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

void CProjectionObject::SetStartTime(double time)
{
    // Both times move together so that the pulse restarts too. A projection already finished stays
    // finished.
    m_StartTime = time;
    m_PulseTime = time;
}

void CProjectionObject::RenderAtIdentity(CGraphics& graphics)
{
    if (CDevice* device = graphics.GetDevice())
        Render(graphics, *device, SMatrix::Identity(), 0.0f, 0, nullptr);
}

// The device, matrix and other drawing arguments are ignored: the place comes from the pick object
// and the local matrix, the look from the type.
void CProjectionObject::Render(CGraphics& graphics, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    Update();
    if (m_pProjectionType == nullptr || m_bFinished)
        return;
    const double now = graphics.GetClock().GetTime();
    // Evaluate moves m_PulseTime to now while the projection grows, so the object has to keep it
    // between frames.
    const SProjectionLook look = m_pProjectionType->Evaluate(now, m_StartTime, m_PulseTime);
    if (look.m_Finished)
        m_bFinished = true;
    else if (m_pPickObject != nullptr && m_pProvinces != nullptr)
        m_pProjectionType->DrawProjection(graphics, *m_pProvinces, *m_pPickObject, ProjectionTranslationOf(GetLocalMatrix()), look,
                                now - m_StartTime);
    if (m_bFinished && !m_bQueued)
    {
        m_bQueued = true;
        Hide();
        // The object is queued, not deleted, because its own Render is still running.
        FinishedProjectionQueue().push_back(this);
    }
}

std::vector<CProjectionObject*> TakeFinishedProjections()
{
    std::vector<CProjectionObject*> finished;
    // The swap leaves the shared queue empty and hands the pointers to the caller, who has to
    // delete them. Their destructors then search the queue, not this list, so the list can be
    // walked while deleting.
    finished.swap(FinishedProjectionQueue());
    return finished;
}
