// The billboard type: its keys, its square, the batch that draws a queue and
// the pixel-exact hit test.

#include "graphics/billboard_type.h"

#include "graphics/billboard_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Holds what all billboards of a type share and draws the queue in one effect pass. Initialise
// loads the texture and effect and builds the square; objects then enter the queue through Queue.
// DrawQueuedBillboards opens the first object's effect, lets each object draw with its own type's
// texture and square, closes the effect, draws the labels and empties the queue. The open effect
// is kept in g_BatchEffect, without which DrawBillboard does nothing. HitTest builds the same
// camera-facing matrix, projects a rectangle to the screen and reads the alpha of the texel under
// the point.
constexpr float HIGHLIGHT_MULTIPLIER = 1.5f;

// The smallest power of two not below the width; 1 for 0 and 1.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t width)
{
    // A width of 100 doubles up to 128, while 64 stays 64.
    std::uint32_t p = 1;
    while (p < width)
        p <<= 1;
    return p;
}

// The effect a batch is drawn with, set between BeginBatch and EndBatch.
CShaderEffect* g_BatchEffect = nullptr;
} // namespace

TBillboardQueue& GetBillboardQueue()
{
    // One queue serves all types and is made on first use, whichever type or object asks first.
    static TBillboardQueue queue;
    return queue;
}

CBillboardType::CBillboardType(CGraphics* graphics) : C3dObjectType(graphics) {}

CBillboardType::~CBillboardType()
{
    m_Square.Release();
    if (m_Declaration)
        m_Declaration->Release();
}

bool CBillboardType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_effect: reader.ReadString(m_EffectName); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_font: reader.ReadString(m_FontName); return true;
    case TOKEN_noOfFrames: reader.ReadInt(m_FrameCount); return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    case TOKEN_offset: reader.ReadFloat(m_Offset); return true;
    case TOKEN_font_size: reader.ReadFloat(m_FontSize); return true;
    case TOKEN_offset2:
    {
        // Starts from the present offset, which stays as it is when the read fails. The key counts
        // as handled either way.
        float values[3] = {m_LabelOffset.x, m_LabelOffset.y, m_LabelOffset.z};
        if (reader.ReadVector3(values))
            m_LabelOffset = {values[0], values[1], values[2]};
        return true;
    }
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CBillboardType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    m_TextureSlot = m_TextureHandler->LoadTexture(m_TextureFile, true);
    CDevice* device = graphics.GetDevice();
    // Without a device only the texture is loaded, and BeginBatch refuses to draw as well.
    if (device == nullptr)
        return;
    m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), m_EffectName, *device);
    m_Effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    // The flag limits the message to one per type, however often Initialise runs.
    if (m_Effect == nullptr && !m_ReportedNoEffect)
    {
        m_ReportedNoEffect = true;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The billboard type " << GetName() << " has no effect ("
                                           << m_EffectFile << "); its billboards are not drawn" << std::endl;
    }
    if (m_Declaration == nullptr)
    {
        // Three position floats fill bytes 0 to 11, so the texture coordinates start at 12. This
        // order must match the five values per vertex written in BuildSquare.
        const std::vector<SVertexElement> elements = {
            {0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
            {0, 12, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
        };
        device->CreateVertexDeclaration(elements, m_Declaration);
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_TextureHandler->GetTextureSize(m_TextureSlot, width, height);
    // A zero width gives a used part of 0 / 1, so the frame width becomes 0 without a division by
    // zero.
    if (m_TextureHandler->GetTexture(m_TextureSlot) == nullptr)
        width = 0;
    // The image is taken to fill the left part of a texture widened to a power of two. A width of
    // 384 uses 384 / 512 = 0.75 of it, and three frames would then be 0.25 wide each.
    const float used = static_cast<float>(width) / static_cast<float>(PowerOfTwoAtLeast(width));
    m_FrameWidth = used / static_cast<float>(FramesForDivision());
    BuildSquare(*device);
    // Stays null when no font is named or the one found is not a CFont; DrawLabel skips the text
    // when it gets no font.
    m_Font = nullptr;
    if (!m_FontName.empty())
        m_Font = dynamic_cast<CFont*>(graphics.GetTypes().FindFont(m_FontName));
}

void CBillboardType::BuildSquare(CDevice& device)
{
    // Dropping the old buffers first lets Initialise run again on the same type.
    m_Square.Release();
    m_Square.SetManaged(true);
    m_Square.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Square.CreateVertexBuffer(device, 4, sizeof(SVertex), 0, false);
    m_Square.CreateIndexBuffer(device, 6);
    auto* vertices = static_cast<SVertex*>(m_Square.LockVertices());
    std::uint16_t* indices = m_Square.LockIndices();
    const float s = m_Scale;
    const float f = m_FrameWidth;
    if (vertices)
    {
        // The type's scale is baked into the corners, so a new scale needs a rebuild. The
        // coordinates cover the first frame only; DrawBillboard reaches the others with an offset.
        // The v coordinate is 0 at the top edge.
        vertices[0] = {-s, -s, 0.0f, 0.0f, 1.0f};
        vertices[1] = {-s, s, 0.0f, 0.0f, 0.0f};
        vertices[2] = {s, -s, 0.0f, f, 1.0f};
        vertices[3] = {s, s, 0.0f, f, 0.0f};
    }
    if (indices)
    {
        // Two triangles share the edge from corner 1 to corner 2 and wind the same way, so culling
        // treats both alike.
        const std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        std::copy(std::begin(order), std::end(order), indices);
    }
    m_Square.UnlockVertices();
    m_Square.UnlockIndices();
}

void CBillboardType::Uninitialise(CGraphics&)
{
    if (m_TextureHandler && m_TextureSlot >= 0)
        m_TextureHandler->ReleaseTexture(m_TextureSlot);
    // Marks the slot as given back, so a second call does not release it again.
    m_TextureSlot = -1;
    if (m_Declaration)
        m_Declaration->Release();
    // Keeps the destructor from releasing the declaration twice and makes a later Initialise
    // create a new one.
    m_Declaration = nullptr;
}

C3dVisibleObject* CBillboardType::CreateObject()
{
    return new CBillboardObject(this, m_Graphics, m_Graphics ? &m_Graphics->GetTextureHandler() : nullptr,
                                m_Graphics ? &m_Graphics->GetEffectHandler() : nullptr);
}

// m_Effect is a cached pointer; this looks it up again by its id, in case the handler now holds
// another effect there.
void CBillboardType::RefreshEffect()
{
    if (m_Graphics)
        m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
}

int CBillboardType::GetFrameCount() const { return 0; }

// Takes the camera's axes from the inverse view and only the position from the world matrix, so
// the object's own rotation and scale have no effect. An object at (5, 0, 2) gets 5, 0, 2, 1 as
// its last row.
SMatrix CBillboardType::MakeFacingMatrix(const SMatrix& inverseView, const SMatrix& world)
{
    SMatrix facing = inverseView;
    for (int column = 0; column < 3; ++column)
        facing.m[3][column] = world.m[3][column];
    facing.m[3][3] = 1.0f;
    for (int row = 0; row < 3; ++row)
        facing.m[row][3] = 0.0f;
    return facing;
}

bool CBillboardType::BeginBatch(CGraphics& graphics)
{
    CDevice* device = graphics.GetDevice();
    CCamera* camera = graphics.GetCurrentCamera();
    // Checked before any device state is touched, so a refused batch has nothing to undo.
    if (m_Effect == nullptr || device == nullptr || camera == nullptr)
        return false;
    device->SetVertexDeclaration(m_Declaration);
    m_Effect->SetTechniqueByName("standard");
    const C3dCamera& eye = camera->Get3dCamera();
    m_Effect->SetMatrix("ViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    m_Effect->Begin();
    m_Effect->BeginPass(0);
    // Set last, so DrawBillboard never sees an effect whose pass is not yet open.
    g_BatchEffect = m_Effect;
    return true;
}

void CBillboardType::EndBatch()
{
    if (g_BatchEffect == nullptr)
        return;
    g_BatchEffect->EndPass();
    g_BatchEffect->End();
    // Makes a second EndBatch, or a DrawBillboard outside a batch, return at once.
    g_BatchEffect = nullptr;
}

// Nothing filters duplicates: an object queued twice in a frame is drawn twice.
void CBillboardType::Queue(CBillboardObject* object) { GetBillboardQueue().push_back(object); }

void CBillboardType::DrawBillboard(int, CGraphics& graphics, CDevice& device, const SMatrix& world, float,
                                   std::uint16_t highlight, std::uint32_t, int frameIndex, bool flip, float rotation,
                                   std::uint32_t, float size)
{
    // This is the batch's effect, not this type's own, so every type in a mixed queue is drawn
    // with the first object's effect.
    CShaderEffect* effect = g_BatchEffect;
    CCamera* camera = graphics.GetCurrentCamera();
    if (effect == nullptr || camera == nullptr)
        return;
    effect->SetFloat("vMultiplier", highlight == 1 ? HIGHLIGHT_MULTIPLIER : 1.0f);
    effect->SetTexture("tex0", m_TextureHandler ? m_TextureHandler->GetTexture(m_TextureSlot) : nullptr);
    // The offset is applied before the turn, so the square swings round the object's position
    // instead of spinning about its own centre.
    const SMatrix turn = MatrixMultiply(MatrixTranslation(m_Offset, 0.0f, 0.0f), MatrixRotationZ(rotation));
    const SMatrix facing = MakeFacingMatrix(camera->Get3dCamera().GetInverseViewMatrix(), world);
    effect->SetMatrix("WorldMatrix", MatrixMultiply(turn, facing));
    // A negative index falls back to the first frame. With frames 0.25 wide, index 3 starts at
    // 0.75.
    effect->SetFloat("vXOffset", m_FrameWidth * static_cast<float>(std::max(frameIndex, 0)));
    effect->SetFloat("vScale", size);
    effect->SetFloat("vFlip", flip ? -1.0f : 1.0f);
    // The pass is already open, so changed parameters reach the device only through this call.
    effect->CommitChanges();
    m_Square.Draw(device);
}

bool CBillboardType::HitTest(float x, float y, const SMatrix& world, int frame, float size)
{
    CCamera* camera = m_Graphics ? m_Graphics->GetCurrentCamera() : nullptr;
    if (camera == nullptr || m_TextureHandler == nullptr)
        return false;
    const C3dCamera& eye = camera->Get3dCamera();
    const SMatrix facing = MakeFacingMatrix(eye.GetInverseViewMatrix(), world);
    const SMatrix m = MatrixMultiply(MatrixMultiply(facing, eye.GetViewMatrix()), eye.GetProjectionMatrix());
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    m_TextureHandler->GetTextureSize(m_TextureSlot, textureWidth, textureHeight);
    const int frameWidth = static_cast<int>(textureWidth) / FramesForDivision();
    // Also guards the division by the texture height below.
    if (frameWidth <= 0 || textureHeight == 0)
        return false;
    const float g = m_Scale * size;
    const float k = g * static_cast<float>(frameWidth) / static_cast<float>(textureHeight);
    const SVector4 a = Vec4Transform({-g, -k, 0.0f, 1.0f}, m);
    const SVector4 b = Vec4Transform({g, k, 0.0f, 1.0f}, m);
    // A corner with w of 0 has no screen position, and dividing by it would be meaningless.
    if (a.w == 0.0f || b.w == 0.0f)
        return false;
    const float screenWidth = static_cast<float>(m_Graphics->GetScreenWidth());
    const float screenHeight = static_cast<float>(m_Graphics->GetScreenHeight());
    // Maps -1 to 1 onto the screen: 0.5 on a width of 1024 gives 768. The y formula is reversed
    // because screen rows count downwards.
    const float xa = (a.x / a.w + 1.0f) * screenWidth / 2.0f;
    const float ya = (1.0f - a.y / a.w) * screenHeight / 2.0f;
    const float xb = (b.x / b.w + 1.0f) * screenWidth / 2.0f;
    const float yb = (1.0f - b.y / b.w) * screenHeight / 2.0f;
    // Passing this test proves xb > xa and ya > yb, so the divisions below are by positive
    // numbers. Written as a negation, it also rejects NaN.
    if (!(xa < x && x < xb && yb < y && y < ya))
        return false;
    // With edges at 100 and 200, a point at 150 on a frame 64 texels wide gives column 32.
    const auto tx = static_cast<std::int16_t>((x - xa) / (xb - xa) * static_cast<float>(frameWidth));
    const auto ty = static_cast<std::int16_t>((y - yb) / (ya - yb) * static_cast<float>(textureHeight));
    return !IsTexelTransparent(tx, ty, frame >= 1 ? frame - 1 : 0);
}

bool CBillboardType::IsTexelTransparent(int x, int y, int frame)
{
    CBaseTexture* texture = m_TextureHandler ? m_TextureHandler->GetTexture(m_TextureSlot) : nullptr;
    SSurfaceDesc desc;
    // A texture that cannot be read counts as transparent, so HitTest reports a miss.
    if (texture == nullptr || !texture->GetLevelDesc(0, desc))
        return true;
    const std::int64_t frames = FramesForDivision();
    std::int64_t column = 0;
    if (desc.m_Format == FMT_DXT3)
        column = static_cast<std::int64_t>(frame) * desc.m_Width / frames + x;
    else
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        m_TextureHandler->GetTextureSize(m_TextureSlot, width, height);
        // In a strip 256 wide with 4 frames, frame 2 starts at column 128, and x of 10 gives 138.
        // The 64-bit type keeps the product from overflowing an int.
        column = static_cast<std::int64_t>(frame) * width / frames + x;
    }
    // The frame comes from the owner and can be anything: read only texels of the level.
    if (column < 0 || column >= desc.m_Width || y < 0 || y >= desc.m_Height)
        return true;
    SLockedRect locked;
    if (!texture->LockRect(0, locked, LOCK_READONLY))
        return true;
    const auto* bits = static_cast<const std::uint8_t*>(locked.m_Bits);
    int alpha = 0;
    if (desc.m_Format == FMT_DXT3)
    {
        // DXT3 stores 4 by 4 texels in 16 bytes, the first 8 holding four bits of alpha per texel,
        // and the pitch spans a row of blocks. Column 6, y 5 falls in block 1 of block row 1 as
        // texel 6, the low half of byte 3.
        const std::uint8_t* block = bits + static_cast<std::ptrdiff_t>(y / 4) * locked.m_Pitch + (column / 4) * 16;
        const int i = static_cast<int>(column % 4) + 4 * (y % 4);
        alpha = (i % 2 == 0) ? (block[i / 2] & 0x0F) : (block[i / 2] >> 4);
    }
    else
        alpha = bits[static_cast<std::ptrdiff_t>(y) * locked.m_Pitch + column * 4 + 3];
    texture->UnlockRect(0);
    // Only an alpha of exactly 0 lets the point through; the faintest visible texel is a hit.
    return alpha == 0;
}

void DrawQueuedBillboards(TBillboardQueue& queue, CGraphics& graphics)
{
    if (queue.empty())
        return;
    CDevice* device = graphics.GetDevice();
    CBillboardType* batchType = queue.front()->GetBillboardType();
    if (device && batchType->BeginBatch(graphics))
    {
        for (CBillboardObject* object : queue)
            object->DrawQueued(graphics, *device, object->GetWorldMatrix(), object->GetValue());
        // The pass must be closed before the labels, which the font draws outside the billboard
        // effect. It also puts all labels after all squares.
        batchType->EndBatch();
        for (CBillboardObject* object : queue)
            object->DrawLabel(graphics, *device, object->GetWorldMatrix());
    }
    // Runs even when the batch could not begin, so entries do not pile up from frame to frame.
    queue.clear();
}
