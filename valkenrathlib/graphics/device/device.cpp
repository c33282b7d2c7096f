// The graphics device's state cache, draw checks, resources and lost/reset protocol.

#include "graphics/device/device.h"

#include <cstring>

namespace
{
std::uint32_t DeviceFloatBits(float value)
{
    // Render states are stored as 32-bit integers, so a float goes in as its bit pattern: 1.0f
    // becomes 0x3F800000. Copying the bytes avoids an aliasing violation.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

// Fills the cache without calling the back end. The setters drop values equal to the cached ones,
// so the back end has to start from these same defaults, or setting a default explicitly would
// have no effect there.
CDevice::CDevice() { InitialiseStateDefaults(); }

CDevice::~CDevice() = default;

void CDevice::InitialiseStateDefaults()
{
    // Clears the whole table first, so states not named below are 0.
    m_RenderStates = {};
    m_RenderStates[RS_ZENABLE] = 1;
    m_RenderStates[RS_FILLMODE] = FILL_SOLID;
    m_RenderStates[RS_ZWRITEENABLE] = 1;
    m_RenderStates[RS_SRCBLEND] = BLEND_ONE;
    m_RenderStates[RS_DESTBLEND] = BLEND_ZERO;
    m_RenderStates[RS_CULLMODE] = CULL_CCW;
    m_RenderStates[RS_ZFUNC] = CMP_LESSEQUAL;
    m_RenderStates[RS_ALPHAFUNC] = CMP_ALWAYS;
    m_RenderStates[RS_LIGHTING] = 1;
    m_RenderStates[RS_TEXTUREFACTOR] = 0xFFFFFFFF;
    m_RenderStates[RS_POINTSIZE] = DeviceFloatBits(1.0f);
    m_RenderStates[RS_POINTSIZE_MIN] = DeviceFloatBits(1.0f);
    m_RenderStates[RS_POINTSCALE_A] = DeviceFloatBits(1.0f);
    m_RenderStates[RS_POINTSCALE_B] = DeviceFloatBits(0.0f);
    m_RenderStates[RS_POINTSCALE_C] = DeviceFloatBits(0.0f);
    m_RenderStates[RS_COLORWRITEENABLE] = 0xF;
    m_RenderStates[RS_BLENDOP] = BLENDOP_ADD;
    for (int stage = 0; stage < MAX_TEXTURE_STAGES; ++stage)
    {
        auto& states = m_StageStates[static_cast<std::size_t>(stage)];
        // Only stage 0 starts active. The later stages are disabled, but still get arguments and
        // coordinates ready for use.
        states[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        states[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        states[TSS_COLORARG1] = TA_TEXTURE;
        states[TSS_COLORARG2] = TA_CURRENT;
        states[TSS_ALPHAARG1] = TA_TEXTURE;
        states[TSS_ALPHAARG2] = TA_CURRENT;
        // Each stage reads the texture coordinate set with its own number.
        states[TSS_TEXCOORDINDEX] = static_cast<std::uint32_t>(stage);
        states[TSS_TEXTURETRANSFORMFLAGS] = 0;
        auto& sampler = m_SamplerStates[static_cast<std::size_t>(stage)];
        sampler[SAMP_ADDRESSU] = sampler[SAMP_ADDRESSV] = sampler[SAMP_ADDRESSW] = ADDRESS_WRAP;
        sampler[SAMP_MAGFILTER] = sampler[SAMP_MINFILTER] = FILTER_POINT;
        sampler[SAMP_MIPFILTER] = FILTER_NONE;
        sampler[SAMP_MAXANISOTROPY] = 1;
    }
    m_Textures = {};
    // An SMatrix made from empty braces is the identity, so this does not zero the transforms.
    m_Transforms = {};
    m_Material = SMaterial();
    // The viewport and scissor cover the back buffer of m_Parameters, so new parameters must be
    // stored before this method runs, as Reset does.
    m_Viewport = {0, 0, static_cast<std::uint32_t>(m_Parameters.m_BackBufferWidth),
                  static_cast<std::uint32_t>(m_Parameters.m_BackBufferHeight), 0.0f, 1.0f};
    m_Scissor = {0, 0, m_Parameters.m_BackBufferWidth, m_Parameters.m_BackBufferHeight};
    m_Fvf = 0;
    m_Declaration = nullptr;
    m_Streams = {};
    m_Indices = nullptr;
    m_Program = nullptr;
}

void CDevice::ApplyAllStates()
{
    // Sends cached values without comparing them, because after a reset the back end cannot be
    // assumed to hold them. CountBackEndCall is not involved, so this does not add to the state
    // call counter.
    for (int state = 0; state < RS_COUNT; ++state)
        ApplyRenderState(static_cast<ERenderState>(state), m_RenderStates[static_cast<std::size_t>(state)]);
    for (int stage = 0; stage < MAX_TEXTURE_STAGES; ++stage)
    {
        for (int state = 0; state < TSS_COUNT; ++state)
            ApplyTextureStageState(stage, static_cast<ETextureStageState>(state),
                                   m_StageStates[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)]);
        for (int state = 0; state < SAMP_COUNT; ++state)
            ApplySamplerState(stage, static_cast<ESamplerState>(state),
                              m_SamplerStates[static_cast<std::size_t>(stage)][static_cast<std::size_t>(state)]);
    }
    for (int transform = 0; transform < TS_COUNT; ++transform)
        ApplyTransform(static_cast<ETransform>(transform), m_Transforms[static_cast<std::size_t>(transform)]);
    ApplyMaterial(m_Material);
    ApplyViewport(m_Viewport);
    ApplyScissorRect(m_Scissor);
    // Both the flexible format and the declaration are passed, as in the setters of the layout.
    ApplyVertexLayout(m_Fvf, m_Declaration);
}

int CDevice::BeginScene()
{
    // Scenes do not nest: a second begin without an end is refused and leaves the open scene as it
    // is.
    if (m_InScene)
        return DEVICE_INVALID_CALL;
    m_InScene = true;
    ApplyBeginScene();
    return DEVICE_OK;
}

int CDevice::EndScene()
{
    if (!m_InScene)
        return DEVICE_INVALID_CALL;
    m_InScene = false;
    ApplyEndScene();
    return DEVICE_OK;
}

int CDevice::Present()
{
    // A simulated loss is counted down by the calls themselves. After SimulateLoss(2) the first
    // call leaves 1, the second leaves 0 and raises m_NeedsReset, and both report the loss.
    if (m_LostFrames > 0)
    {
        if (--m_LostFrames == 0)
            m_NeedsReset = true;
        return DEVICE_LOST;
    }
    // Once the countdown has ended, presenting still fails until Reset succeeds.
    if (m_NeedsReset)
        return DEVICE_LOST;
    ApplyPresent();
    return DEVICE_OK;
}

int CDevice::Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil)
{
    ApplyClear(flags, argb, z, stencil);
    return DEVICE_OK;
}

void CDevice::SetRenderState(ERenderState state, std::uint32_t value)
{
    // The range is tested first, since the comparison after it indexes the table. An unchanged
    // value stops here and costs neither a back-end call nor a count.
    if (state < 0 || state >= RS_COUNT || m_RenderStates[state] == value)
        return;
    // The cache is updated before the back end is called, so code reached through ApplyRenderState
    // already sees the new value. The other cached setters keep the same order.
    m_RenderStates[state] = value;
    CountBackEndCall();
    ApplyRenderState(state, value);
}

void CDevice::SetTextureStageState(int stage, ETextureStageState state, std::uint32_t value)
{
    if (stage < 0 || stage >= MAX_TEXTURE_STAGES || state < 0 || state >= TSS_COUNT)
        return;
    // A reference, so the assignment below writes into the cache itself.
    std::uint32_t& cached = m_StageStates[static_cast<std::size_t>(stage)][state];
    if (cached == value)
        return;
    cached = value;
    CountBackEndCall();
    ApplyTextureStageState(stage, state, value);
}

std::uint32_t CDevice::GetTextureStageState(int stage, ETextureStageState state) const
{
    // Out-of-range arguments return 0, which a caller cannot tell from a state that really is 0.
    if (stage < 0 || stage >= MAX_TEXTURE_STAGES || state < 0 || state >= TSS_COUNT)
        return 0;
    return m_StageStates[static_cast<std::size_t>(stage)][state];
}

void CDevice::SetSamplerState(int sampler, ESamplerState state, std::uint32_t value)
{
    if (sampler < 0 || sampler >= MAX_TEXTURE_STAGES || state < 0 || state >= SAMP_COUNT)
        return;
    // Samplers share the stage limit, as there is one set of sampler states per texture stage.
    std::uint32_t& cached = m_SamplerStates[static_cast<std::size_t>(sampler)][state];
    if (cached == value)
        return;
    cached = value;
    CountBackEndCall();
    ApplySamplerState(sampler, state, value);
}

std::uint32_t CDevice::GetSamplerState(int sampler, ESamplerState state) const
{
    if (sampler < 0 || sampler >= MAX_TEXTURE_STAGES || state < 0 || state >= SAMP_COUNT)
        return 0;
    return m_SamplerStates[static_cast<std::size_t>(sampler)][state];
}

void CDevice::SetTexture(int stage, CBaseTexture* texture)
{
    // Textures are compared by address. This relies on OnResourceDestroyed clearing the slot,
    // otherwise a new texture placed at a freed address would be taken for the old one and never
    // applied.
    if (stage < 0 || stage >= MAX_TEXTURE_STAGES || m_Textures[static_cast<std::size_t>(stage)] == texture)
        return;
    m_Textures[static_cast<std::size_t>(stage)] = texture;
    CountBackEndCall();
    ApplyTexture(stage, texture);
}

CBaseTexture* CDevice::GetTexture(int stage) const
{
    return stage >= 0 && stage < MAX_TEXTURE_STAGES ? m_Textures[static_cast<std::size_t>(stage)] : nullptr;
}

void CDevice::SetTransform(ETransform transform, const SMatrix& matrix)
{
    // The matrices are compared element by element. One that contains a NaN never equals itself
    // and is sent again on each call.
    if (transform < 0 || transform >= TS_COUNT || m_Transforms[transform] == matrix)
        return;
    m_Transforms[transform] = matrix;
    CountBackEndCall();
    ApplyTransform(transform, matrix);
}

void CDevice::SetMaterial(const SMaterial& material)
{
    if (m_Material == material)
        return;
    m_Material = material;
    CountBackEndCall();
    ApplyMaterial(material);
}

void CDevice::SetLight(int index, const SLight& light)
{
    if (index < 0 || index >= MAX_LIGHTS)
        return;
    // Lights are stored without a comparison, so each call with a valid index reaches the back end
    // and is counted, even when nothing changed.
    m_Lights[static_cast<std::size_t>(index)] = light;
    CountBackEndCall();
    ApplyLight(index, light);
}

void CDevice::LightEnable(int index, bool enable)
{
    if (index < 0 || index >= MAX_LIGHTS)
        return;
    // Independent of the light's data: a light can be switched on before or after SetLight fills
    // it.
    m_LightsEnabled[static_cast<std::size_t>(index)] = enable;
    CountBackEndCall();
    ApplyLightEnable(index, enable);
}

// Empty defaults: with these bodies a light change is cached and counted but has no further
// effect.
void CDevice::ApplyLight(int, const SLight&) {}
void CDevice::ApplyLightEnable(int, bool) {}

void CDevice::SetViewport(const SViewport& viewport)
{
    if (m_Viewport == viewport)
        return;
    m_Viewport = viewport;
    CountBackEndCall();
    ApplyViewport(viewport);
}

void CDevice::SetScissorRect(const SRect& rect)
{
    if (m_Scissor == rect)
        return;
    m_Scissor = rect;
    CountBackEndCall();
    ApplyScissorRect(rect);
}

void CDevice::SetFVF(std::uint32_t fvf)
{
    // Setting a flexible format ends the use of a declaration.
    if (m_Fvf == fvf && m_Declaration == nullptr)
        return;
    // The early return above needs both conditions, because the same format set while a
    // declaration is active still changes the layout.
    m_Fvf = fvf;
    m_Declaration = nullptr;
    CountBackEndCall();
    ApplyVertexLayout(m_Fvf, nullptr);
}

void CDevice::SetVertexDeclaration(CVertexDeclaration* declaration)
{
    if (m_Declaration == declaration)
        return;
    // m_Fvf is kept, so passing null later goes back to the flexible format that was set before.
    m_Declaration = declaration;
    CountBackEndCall();
    ApplyVertexLayout(m_Fvf, m_Declaration);
}

void CDevice::SetStreamSource(int stream, CVertexBuffer* buffer, int offset, int stride)
{
    if (stream < 0 || stream >= MAX_STREAMS)
        return;
    // Buffer, offset and stride are compared as one value: the same buffer with another offset is
    // a change and is applied.
    const SStreamSource source{buffer, offset, stride};
    if (m_Streams[static_cast<std::size_t>(stream)] == source)
        return;
    m_Streams[static_cast<std::size_t>(stream)] = source;
    CountBackEndCall();
    ApplyStreamSource(stream, source);
}

void CDevice::SetIndices(CIndexBuffer* indices)
{
    if (m_Indices == indices)
        return;
    m_Indices = indices;
    CountBackEndCall();
    ApplyIndices(indices);
}

void CDevice::SetProgram(CShaderProgram* program)
{
    if (m_Program == program)
        return;
    m_Program = program;
    CountBackEndCall();
    ApplyProgram(program);
}

int CDevice::Draw(const SDrawCall& draw)
{
    // The four draw methods end here, so this one test refuses zero or negative primitive counts
    // for them all. Refused draws are not counted.
    if (draw.m_Primitives <= 0)
        return DEVICE_INVALID_CALL;
    ++m_DrawCalls;
    ApplyDraw(draw);
    return DEVICE_OK;
}

int CDevice::DrawPrimitive(EPrimitiveType type, int startVertex, int primitives)
{
    // Only stream 0 is checked, and the vertex count is measured against its buffer.
    const SStreamSource& stream = m_Streams[0];
    if (stream.m_Buffer == nullptr || startVertex < 0 || stream.m_Stride <= 0)
        return DEVICE_INVALID_CALL;
    // The byte just past the last vertex read, with the stride widened to 64 bits before
    // multiplying. With offset 64, stride 32, start 2 and 6 vertices it is 64 + 32 * 8 = 320,
    // which a buffer of exactly 320 bytes still satisfies.
    const std::int64_t end = stream.m_Offset + static_cast<std::int64_t>(stream.m_Stride) *
                                                   (startVertex + GetPrimitiveVertexCount(type, primitives));
    if (end > stream.m_Buffer->GetLength())
        return DEVICE_INVALID_CALL;
    SDrawCall draw;
    draw.m_Type = type;
    draw.m_Primitives = primitives;
    draw.m_Start = startVertex;
    return Draw(draw);
}

int CDevice::DrawIndexedPrimitive(EPrimitiveType type, int baseVertex, int minIndex, int numVertices,
                                  int startIndex, int primitives)
{
    if (m_Streams[0].m_Buffer == nullptr || m_Indices == nullptr || startIndex < 0)
        return DEVICE_INVALID_CALL;
    // The index format decides the element size: 36 indices take 72 bytes at 16 bits and 144 at 32
    // bits.
    const int indexBytes = m_Indices->GetFormat() == FMT_INDEX32 ? 4 : 2;
    const std::int64_t end =
        static_cast<std::int64_t>(startIndex + GetPrimitiveVertexCount(type, primitives)) * indexBytes;
    if (end > m_Indices->GetLength())
        return DEVICE_INVALID_CALL;
    SDrawCall draw;
    draw.m_Type = type;
    draw.m_Primitives = primitives;
    draw.m_Indexed = true;
    // The vertex range is handed on as given. The length check above concerns the index buffer
    // alone.
    draw.m_BaseVertex = baseVertex;
    draw.m_MinIndex = minIndex;
    draw.m_NumVertices = numVertices;
    draw.m_Start = startIndex;
    return Draw(draw);
}

int CDevice::DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices, int stride)
{
    if (vertices == nullptr || stride <= 0)
        return DEVICE_INVALID_CALL;
    SDrawCall draw;
    draw.m_Type = type;
    draw.m_Primitives = primitives;
    // The draw call borrows the caller's memory without copying it here, so it must stay valid
    // until this method returns.
    draw.m_UserVertices = vertices;
    draw.m_UserStride = stride;
    // Without indices the vertices are read in sequence, so their number follows from the
    // primitive type and count.
    draw.m_NumVertices = GetPrimitiveVertexCount(type, primitives);
    // Drawing from memory leaves stream 0 unset, as the device defines it.
    m_Streams[0] = SStreamSource();
    return Draw(draw);
}

int CDevice::DrawIndexedPrimitiveUP(EPrimitiveType type, int minIndex, int numVertices, int primitives,
                                    const void* indices, EFormat indexFormat, const void* vertices, int stride)
{
    // numVertices has to come from the caller here, since the primitive count gives the number of
    // indices and not how many vertices they refer to.
    if (vertices == nullptr || indices == nullptr || stride <= 0 || numVertices <= 0)
        return DEVICE_INVALID_CALL;
    SDrawCall draw;
    draw.m_Type = type;
    draw.m_Primitives = primitives;
    draw.m_Indexed = true;
    draw.m_MinIndex = minIndex;
    draw.m_NumVertices = numVertices;
    draw.m_UserVertices = vertices;
    draw.m_UserStride = stride;
    draw.m_UserIndices = indices;
    draw.m_UserIndexFormat = indexFormat;
    // The index buffer is dropped together with stream 0. With both cache entries empty, setting
    // the earlier buffers again counts as a change and reaches the back end.
    m_Streams[0] = SStreamSource();
    m_Indices = nullptr;
    return Draw(draw);
}

namespace
{
bool DeviceSizeAllowed(int size, int limit) { return size > 0 && size <= limit; }

int DeviceFullMipCount(int width, int height, int depth)
{
    int largest = width > height ? width : height;
    if (depth > largest)
        largest = depth;
    int levels = 1;
    // Halves the largest dimension, rounding down, until it is 1, so the smaller sides do not
    // affect the count. 256 gives 9 levels, and 300 also gives 9: 300, 150, 75, 37, 18, 9, 4, 2,
    // 1.
    while (largest > 1)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}
} // namespace

int CDevice::CreateTexture(int width, int height, int levels, std::uint32_t usage, EFormat format, EPool pool,
                           CBaseTexture*& out)
{
    // Cleared before any check, so a failed call leaves the caller with null and not an old
    // pointer. The other create methods do the same.
    out = nullptr;
    // Without a reported maximum in the caps a fixed limit applies.
    const int limit = m_Caps.m_MaxTextureSize > 0 ? m_Caps.m_MaxTextureSize : 16384;
    // A format whose byte size is 0 cannot be given storage and is refused along with sizes
    // outside the limit.
    if (!DeviceSizeAllowed(width, limit) || !DeviceSizeAllowed(height, limit) || GetFormatBytes(format) == 0)
        return DEVICE_INVALID_CALL;
    // Zero or a negative number asks for the full chain down to a single texel.
    if (levels <= 0)
        levels = DeviceFullMipCount(width, height, 1);
    out = new CBaseTexture(this, CBaseTexture::TEXTURE_2D, width, height, 1, levels, usage, format, pool);
    return DEVICE_OK;
}

int CDevice::CreateVolumeTexture(int width, int height, int depth, int levels, std::uint32_t usage, EFormat format,
                                 EPool pool, CBaseTexture*& out)
{
    out = nullptr;
    // Volumes use a fixed limit for all three dimensions and do not consult the caps.
    if (!DeviceSizeAllowed(width, 2048) || !DeviceSizeAllowed(height, 2048) || !DeviceSizeAllowed(depth, 2048) ||
        GetFormatBytes(format) == 0)
        return DEVICE_INVALID_CALL;
    // The depth takes part in the count: 16 x 16 x 64 gives 7 levels, not 5.
    if (levels <= 0)
        levels = DeviceFullMipCount(width, height, depth);
    out = new CBaseTexture(this, CBaseTexture::TEXTURE_VOLUME, width, height, depth, levels, usage, format, pool);
    return DEVICE_OK;
}

int CDevice::CreateVertexBuffer(int length, std::uint32_t usage, std::uint32_t fvf, EPool pool, CVertexBuffer*& out)
{
    out = nullptr;
    // The upper bound is 268,435,456 bytes, inclusive.
    if (length <= 0 || length > (1 << 28))
        return DEVICE_INVALID_CALL;
    out = new CVertexBuffer(this, length, usage, fvf, pool);
    return DEVICE_OK;
}

int CDevice::CreateIndexBuffer(int length, std::uint32_t usage, EFormat format, EPool pool, CIndexBuffer*& out)
{
    out = nullptr;
    // Restricting the format to these two is what lets DrawIndexedPrimitive treat everything but
    // FMT_INDEX32 as 2 bytes.
    if (length <= 0 || length > (1 << 28) || (format != FMT_INDEX16 && format != FMT_INDEX32))
        return DEVICE_INVALID_CALL;
    out = new CIndexBuffer(this, length, usage, format, pool);
    return DEVICE_OK;
}

int CDevice::CreateVertexDeclaration(const std::vector<SVertexElement>& elements, CVertexDeclaration*& out)
{
    out = nullptr;
    // Each element must name an existing stream, a real type and a usage that has an attribute
    // location. An empty list passes and gives a declaration without elements.
    for (const SVertexElement& element : elements)
        if (element.m_Stream >= MAX_STREAMS || element.m_Type >= DECLTYPE_UNUSED ||
            GetAttributeLocation(element.m_Usage, element.m_UsageIndex) < 0)
            return DEVICE_INVALID_CALL;
    out = new CVertexDeclaration(this, elements);
    return DEVICE_OK;
}

void CDevice::SetGammaRamp(const SGammaRamp& ramp)
{
    if (m_GammaRamp == ramp)
        return;
    m_GammaRamp = ramp;
    CountBackEndCall();
    ApplyGammaRamp(ramp);
}

int CDevice::TestCooperativeLevel()
{
    // Shares its countdown with Present, so one call to each uses up two lost frames.
    if (m_LostFrames > 0)
    {
        if (--m_LostFrames == 0)
            m_NeedsReset = true;
        return DEVICE_LOST;
    }
    // This answer differs from DEVICE_LOST to tell the caller that the waiting is over and Reset
    // may now be called.
    if (m_NeedsReset)
        return DEVICE_NOT_RESET;
    return DEVICE_OK;
}

int CDevice::Reset(const SPresentParameters& parameters)
{
    // Resetting is refused while the loss lasts and while any resource of the default pool is
    // alive, so the caller has to release those first.
    if (m_LostFrames > 0 || m_DefaultPoolResources > 0)
        return DEVICE_INVALID_CALL;
    // The back end goes first. If it fails, the parameters, the cached states and m_NeedsReset
    // stay as they were and the caller can try again.
    if (!ApplyReset(parameters))
        return DEVICE_FAIL;
    // The order matters: the defaults take the viewport and scissor size from these parameters,
    // and ApplyAllStates then sends what the defaults have filled in.
    m_Parameters = parameters;
    m_NeedsReset = false;
    InitialiseStateDefaults();
    ApplyAllStates();
    return DEVICE_OK;
}

void CDevice::SimulateLoss(int frames)
{
    // Zero or a negative number skips the lost phase and goes straight to needing a reset.
    m_LostFrames = frames > 0 ? frames : 0;
    m_NeedsReset = m_LostFrames == 0;
}

// The default reads nothing: it returns false and leaves the arguments alone.
bool CDevice::ReadFrame(std::vector<std::uint8_t>&, int&, int&) { return false; }

bool CDevice::ReadPresentedFrame(std::vector<std::uint8_t>&, int&, int&) { return false; }

void CDevice::ResetCounters()
{
    m_BackEndStateCalls = 0;
    m_DrawCalls = 0;
}

void CDevice::OnResourceCreated(CDeviceResource& resource)
{
    // This count is what Reset checks. It balances only if a resource reports the same pool when
    // it is created and when it is destroyed.
    if (resource.GetPool() == POOL_DEFAULT)
        ++m_DefaultPoolResources;
}

void CDevice::OnResourceDestroyed(CDeviceResource& resource)
{
    if (resource.GetPool() == POOL_DEFAULT)
        --m_DefaultPoolResources;
    // A resource still bound is unbound, so that the cache never holds a freed object.
    for (CBaseTexture*& texture : m_Textures)
        if (texture == &resource)
            texture = nullptr;
    // The whole entry is cleared, offset and stride included, so it compares equal to an unset
    // stream.
    for (SStreamSource& stream : m_Streams)
        if (stream.m_Buffer == &resource)
            stream = SStreamSource();
    if (m_Indices == &resource)
        m_Indices = nullptr;
    if (m_Declaration == &resource)
        m_Declaration = nullptr;
    if (m_Program == &resource)
        m_Program = nullptr;
    // Goes through the setter, unlike the bindings above, because the back end must leave the
    // target and the viewport must return to the back buffer's size. m_RenderTarget is null
    // afterwards.
    if (m_RenderTarget == &resource)
        SetRenderTarget(nullptr);
    // Comes last, so the cache no longer refers to the resource when its back-end part is
    // released.
    ReleaseBackEnd(resource);
}

void CDevice::SetRenderTarget(CBaseTexture* texture)
{
    if (texture == m_RenderTarget)
        return;
    m_RenderTarget = texture;
    CountBackEndCall();
    ApplyRenderTarget(texture);
    // A copy, so the current depth range carries over while position and size are replaced.
    // Changing the target therefore discards a viewport set earlier.
    SViewport viewport = m_Viewport;
    viewport.m_X = 0;
    viewport.m_Y = 0;
    SSurfaceDesc desc;
    // Level 0 gives the size of the target. With no texture, or when the level cannot be
    // described, the back buffer's size is used.
    if (texture != nullptr && texture->GetLevelDesc(0, desc))
    {
        viewport.m_Width = static_cast<std::uint32_t>(desc.m_Width);
        viewport.m_Height = static_cast<std::uint32_t>(desc.m_Height);
    }
    else
    {
        viewport.m_Width = static_cast<std::uint32_t>(m_Parameters.m_BackBufferWidth);
        viewport.m_Height = static_cast<std::uint32_t>(m_Parameters.m_BackBufferHeight);
    }
    // Sent through SetViewport, so a target of the same size with the viewport already at the
    // origin causes no second back-end call.
    SetViewport(viewport);
}

void CDevice::ApplyRenderTarget(CBaseTexture*) {}

bool CDevice::CheckDeviceFormat(std::uint32_t usage, EFormat format) const
{
    // Render targets are limited to this short list, while other uses accept any format with a
    // known byte size.
    if ((usage & USAGE_RENDERTARGET) != 0)
        return format == FMT_A8R8G8B8 || format == FMT_X8R8G8B8 || format == FMT_R16F || format == FMT_R32F;
    return GetFormatBytes(format) > 0;
}

bool CDevice::ReadTextureRed(CBaseTexture& texture, std::vector<float>& red)
{
    SSurfaceDesc desc;
    if (texture.IsVolume() || !texture.GetLevelDesc(0, desc))
        return false;
    const std::vector<std::uint8_t>& data = texture.GetLevelData(0);
    // Widened before multiplying, so that large dimensions do not overflow an int.
    const auto count = static_cast<std::size_t>(desc.m_Width) * static_cast<std::size_t>(desc.m_Height);
    red.assign(count, 0.0f);
    // Float texels are copied as they are. In the 8-bit formats the bytes lie in the order blue,
    // green, red, alpha, so red is byte 2 of each texel and is scaled to 0 to 1: 51 becomes 0.2.
    // Data shorter than 4 bytes per texel fails both tests and ends in false.
    if (desc.m_Format == FMT_R32F && data.size() >= count * 4)
        std::memcpy(red.data(), data.data(), count * 4);
    else if ((desc.m_Format == FMT_A8R8G8B8 || desc.m_Format == FMT_X8R8G8B8) && data.size() >= count * 4)
        for (std::size_t i = 0; i < count; ++i)
            red[i] = static_cast<float>(data[i * 4 + 2]) / 255.0f;
    else if (desc.m_Format != FMT_R16F)
        return false;
    return true;
}
