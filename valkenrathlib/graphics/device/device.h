#pragma once
// The graphics device: the state the drawing code sets (render, texture-stage
// and sampler states, transforms, material, lights' switch, viewport and
// scissor, textures, vertex layout, streams and indices, the shader program),
// the draw calls, the resources it makes, the gamma ramp and the lost/reset
// protocol. A state cache stands in front of the back-end: setting a state to
// the value it has costs nothing and reaches no back-end. Two back-ends: the
// OpenGL one (gl_device.h) and the recording one (recording_device.h).

#include "graphics/device/device_resources.h"
#include "graphics/device/device_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One draw call as the back-end receives it.
struct SDrawCall
{
    EPrimitiveType m_Type = PT_TRIANGLELIST;
    int m_Primitives = 0;
    bool m_Indexed = false;
    int m_BaseVertex = 0;
    int m_MinIndex = 0;
    int m_NumVertices = 0;
    // The first vertex (not indexed) or the first index (indexed).
    int m_Start = 0;
    // Drawing from memory: the vertices, their stride, and the indices.
    const void* m_UserVertices = nullptr;
    int m_UserStride = 0;
    const void* m_UserIndices = nullptr;
    EFormat m_UserIndexFormat = FMT_INDEX16;
};

struct SStreamSource
{
    CVertexBuffer* m_Buffer = nullptr;
    int m_Offset = 0;
    int m_Stride = 0;
    bool operator==(const SStreamSource&) const = default;
};

class CDevice
{
public:
    CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;
    virtual ~CDevice();

    // Frames.
    int BeginScene();
    int EndScene();
    bool IsInScene() const { return m_InScene; }
    // Shows the frame; while the device is lost nothing is shown and the lost
    // frames count down.
    int Present();
    int Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil);

    // States, through the cache.
    void SetRenderState(ERenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(ERenderState state) const { return m_RenderStates[state]; }
    void SetTextureStageState(int stage, ETextureStageState state, std::uint32_t value);
    std::uint32_t GetTextureStageState(int stage, ETextureStageState state) const;
    void SetSamplerState(int sampler, ESamplerState state, std::uint32_t value);
    std::uint32_t GetSamplerState(int sampler, ESamplerState state) const;
    void SetTexture(int stage, CBaseTexture* texture);
    CBaseTexture* GetTexture(int stage) const;
    void SetTransform(ETransform transform, const SMatrix& matrix);
    const SMatrix& GetTransform(ETransform transform) const { return m_Transforms[transform]; }
    void SetMaterial(const SMaterial& material);
    const SMaterial& GetMaterial() const { return m_Material; }
    // The lights pass the cache: every call reaches the back-end, as the
    // group's light set-up expects. An index outside 0..7 is ignored.
    void SetLight(int index, const SLight& light);
    void LightEnable(int index, bool enable);
    const SLight& GetLight(int index) const { return m_Lights[static_cast<std::size_t>(index)]; }
    bool IsLightEnabled(int index) const { return m_LightsEnabled[static_cast<std::size_t>(index)]; }
    void SetViewport(const SViewport& viewport);
    const SViewport& GetViewport() const { return m_Viewport; }
    void SetScissorRect(const SRect& rect);
    const SRect& GetScissorRect() const { return m_Scissor; }
    void SetFVF(std::uint32_t fvf);
    std::uint32_t GetFVF() const { return m_Fvf; }
    void SetVertexDeclaration(CVertexDeclaration* declaration);
    CVertexDeclaration* GetVertexDeclaration() const { return m_Declaration; }
    void SetStreamSource(int stream, CVertexBuffer* buffer, int offset, int stride);
    const SStreamSource& GetStreamSource(int stream) const { return m_Streams[stream]; }
    void SetIndices(CIndexBuffer* indices);
    CIndexBuffer* GetIndices() const { return m_Indices; }
    // Null goes back to the fixed-function stages.
    void SetProgram(CShaderProgram* program);
    CShaderProgram* GetProgram() const { return m_Program; }

    // Draws.
    int DrawPrimitive(EPrimitiveType type, int startVertex, int primitives);
    int DrawIndexedPrimitive(EPrimitiveType type, int baseVertex, int minIndex, int numVertices, int startIndex,
                             int primitives);
    int DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices, int stride);
    int DrawIndexedPrimitiveUP(EPrimitiveType type, int minIndex, int numVertices, int primitives,
                               const void* indices, EFormat indexFormat, const void* vertices, int stride);

    // Resources; the out pointer is null on failure.
    int CreateTexture(int width, int height, int levels, std::uint32_t usage, EFormat format, EPool pool,
                      CBaseTexture*& out);
    int CreateVolumeTexture(int width, int height, int depth, int levels, std::uint32_t usage, EFormat format,
                            EPool pool, CBaseTexture*& out);
    int CreateVertexBuffer(int length, std::uint32_t usage, std::uint32_t fvf, EPool pool, CVertexBuffer*& out);
    int CreateIndexBuffer(int length, std::uint32_t usage, EFormat format, EPool pool, CIndexBuffer*& out);
    int CreateVertexDeclaration(const std::vector<SVertexElement>& elements, CVertexDeclaration*& out);
    // Compiles and links the two shaders of an effect pass; null with the
    // compiler's text in errors on failure.
    virtual CShaderProgram* CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                          std::string& errors) = 0;

    // Where draws go: level 0 of a render-target texture, or the back buffer
    // (null). Setting a target sets the viewport to its whole size.
    void SetRenderTarget(CBaseTexture* texture);
    CBaseTexture* GetRenderTarget() const { return m_RenderTarget; }

    // Whether textures of the format can be made with the usage: render
    // targets are 32-bit colour or single-channel float.
    virtual bool CheckDeviceFormat(std::uint32_t usage, EFormat format) const;
    // The red channel of level 0 of a 2-D texture as floats, row by row;
    // false for a format the device cannot read back.
    virtual bool ReadTextureRed(CBaseTexture& texture, std::vector<float>& red);

    void SetGammaRamp(const SGammaRamp& ramp);
    const SGammaRamp& GetGammaRamp() const { return m_GammaRamp; }

    // Lost and reset.
    // DEVICE_OK, DEVICE_LOST while lost frames remain, then DEVICE_NOT_RESET.
    // Each test while lost counts one lost frame, as each Present does.
    int TestCooperativeLevel();
    // Fails while resources of the default pool are alive, and when the
    // device is lost but not yet ready to be reset.
    int Reset(const SPresentParameters& parameters);
    // Test and console hook: the device reports lost for the given frames.
    void SimulateLoss(int frames);
    int GetDefaultPoolResourceCount() const { return m_DefaultPoolResources; }
    // How long the graphics object waits at the first lost frame, in milliseconds.
    int GetLossPause() const { return m_LossPause; }
    void SetLossPause(int milliseconds) { m_LossPause = milliseconds; }

    const SDeviceCaps& GetCaps() const { return m_Caps; }
    const SPresentParameters& GetPresentParameters() const { return m_Parameters; }
    int GetBackBufferWidth() const { return m_Parameters.m_BackBufferWidth; }
    int GetBackBufferHeight() const { return m_Parameters.m_BackBufferHeight; }
    EFormat GetDisplayFormat() const { return m_DisplayFormat; }
    // The back buffer as the draws have left it so far (after a Present and
    // before the next draw, the frame presented), 8-bit B, G, R, A, top row
    // first, with the gamma ramp applied; false when the back-end keeps no
    // pixels.
    virtual bool ReadFrame(std::vector<std::uint8_t>& pixels, int& width, int& height);
    // The frame the last Present showed, whatever has been drawn since: the
    // copy of the front buffer that screenshots take. The same layout as
    // ReadFrame; false before the first Present after the device was made or
    // reset, and when the back-end keeps no pixels.
    virtual bool ReadPresentedFrame(std::vector<std::uint8_t>& pixels, int& width, int& height);

    // Calls that passed the cache and reached the back-end, and draws.
    int GetBackEndStateCalls() const { return m_BackEndStateCalls; }
    int GetDrawCalls() const { return m_DrawCalls; }
    void ResetCounters();

    // Resources tell the device of their life.
    void OnResourceCreated(CDeviceResource& resource);
    void OnResourceDestroyed(CDeviceResource& resource);

protected:
    // Back-end operations; each state change arrives once, after the cache
    // has taken it.
    virtual void ApplyRenderState(ERenderState state, std::uint32_t value) = 0;
    virtual void ApplyTextureStageState(int stage, ETextureStageState state, std::uint32_t value) = 0;
    virtual void ApplySamplerState(int sampler, ESamplerState state, std::uint32_t value) = 0;
    virtual void ApplyTexture(int stage, CBaseTexture* texture) = 0;
    virtual void ApplyTransform(ETransform transform, const SMatrix& matrix) = 0;
    virtual void ApplyMaterial(const SMaterial& material) = 0;
    // The fixed-function lighting is drawn by the back-ends that emulate it;
    // the others ignore the lights.
    virtual void ApplyLight(int index, const SLight& light);
    virtual void ApplyLightEnable(int index, bool enable);
    virtual void ApplyViewport(const SViewport& viewport) = 0;
    virtual void ApplyScissorRect(const SRect& rect) = 0;
    virtual void ApplyVertexLayout(std::uint32_t fvf, CVertexDeclaration* declaration) = 0;
    virtual void ApplyStreamSource(int stream, const SStreamSource& source) = 0;
    virtual void ApplyIndices(CIndexBuffer* indices) = 0;
    virtual void ApplyProgram(CShaderProgram* program) = 0;
    virtual void ApplyGammaRamp(const SGammaRamp& ramp) = 0;
    virtual void ApplyClear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) = 0;
    virtual void ApplyDraw(const SDrawCall& draw) = 0;
    virtual void ApplyBeginScene() = 0;
    virtual void ApplyEndScene() = 0;
    virtual void ApplyPresent() = 0;
    virtual bool ApplyReset(const SPresentParameters& parameters) = 0;
    // The back-ends that draw bind the target; the others ignore it.
    virtual void ApplyRenderTarget(CBaseTexture* texture);
    // A resource is going away: the back-end frees its part.
    virtual void ReleaseBackEnd(CDeviceResource& resource) = 0;

    // Sets every state to its default through the back-end (at construction
    // of a back-end and after a reset).
    void ApplyAllStates();
    // The defaults of a fresh device, in the cache only.
    void InitialiseStateDefaults();

    SDeviceCaps m_Caps;
    SPresentParameters m_Parameters;
    EFormat m_DisplayFormat = FMT_X8R8G8B8;

private:
    int Draw(const SDrawCall& draw);
    void CountBackEndCall() { ++m_BackEndStateCalls; }

    std::array<std::uint32_t, RS_COUNT> m_RenderStates{};
    std::array<std::array<std::uint32_t, TSS_COUNT>, MAX_TEXTURE_STAGES> m_StageStates{};
    std::array<std::array<std::uint32_t, SAMP_COUNT>, MAX_TEXTURE_STAGES> m_SamplerStates{};
    std::array<CBaseTexture*, MAX_TEXTURE_STAGES> m_Textures{};
    std::array<SMatrix, TS_COUNT> m_Transforms{};
    SMaterial m_Material;
    std::array<SLight, MAX_LIGHTS> m_Lights{};
    std::array<bool, MAX_LIGHTS> m_LightsEnabled{};
    SViewport m_Viewport;
    SRect m_Scissor;
    std::uint32_t m_Fvf = 0;
    CVertexDeclaration* m_Declaration = nullptr;
    std::array<SStreamSource, MAX_STREAMS> m_Streams{};
    CIndexBuffer* m_Indices = nullptr;
    CShaderProgram* m_Program = nullptr;
    CBaseTexture* m_RenderTarget = nullptr;
    SGammaRamp m_GammaRamp;
    bool m_InScene = false;
    int m_LostFrames = 0;
    bool m_NeedsReset = false;
    int m_LossPause = 1000;
    int m_DefaultPoolResources = 0;
    int m_BackEndStateCalls = 0;
    int m_DrawCalls = 0;
};
