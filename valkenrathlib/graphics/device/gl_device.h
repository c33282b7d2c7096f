#pragma once
// The OpenGL 3.3 back-end of the graphics device, on the SDL window's
// context. Frames are drawn into an off-screen back buffer with clip-space y
// negated and depth mapped from [0, 1] to [-1, 1], so that row 0 is the top;
// Present resolves multisampling, flips the picture into the window and
// applies the gamma ramp. The fixed-function stages run on one shader whose
// uniforms carry the stage operations, the texture factor and the alpha test.

#include "graphics/device/device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

class CGlDevice : public CDevice
{
public:
    // Makes the device on the window's current context; windowed parameters
    // with a size of 0 take the window's drawable size. Check IsValid.
    CGlDevice(SDL_Window* window, const SPresentParameters& parameters);
    ~CGlDevice() override;

    // False when the context lacks GL 3.3 or the back buffer could not be made.
    bool IsValid() const { return m_Valid; }
    const std::string& GetError() const { return m_Error; }

    CShaderProgram* CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                  std::string& errors) override;
    bool ReadFrame(std::vector<std::uint8_t>& pixels, int& width, int& height) override;
    // Present copies the resolved back buffer on the GPU; this reads the copy.
    bool ReadPresentedFrame(std::vector<std::uint8_t>& pixels, int& width, int& height) override;
    // What the GPU holds: render targets are drawn there, not in the CPU copy.
    bool ReadTextureRed(CBaseTexture& texture, std::vector<float>& red) override;

    // The source each effect shader gets before its own: the device's
    // epilogue functions and their uniforms.
    static const char* GetVertexPrelude();
    static const char* GetFragmentPrelude();

protected:
    void ApplyRenderState(ERenderState state, std::uint32_t value) override;
    void ApplyTextureStageState(int stage, ETextureStageState state, std::uint32_t value) override;
    void ApplySamplerState(int sampler, ESamplerState state, std::uint32_t value) override;
    void ApplyTexture(int stage, CBaseTexture* texture) override;
    void ApplyTransform(ETransform transform, const SMatrix& matrix) override;
    void ApplyMaterial(const SMaterial& material) override;
    void ApplyViewport(const SViewport& viewport) override;
    void ApplyScissorRect(const SRect& rect) override;
    void ApplyVertexLayout(std::uint32_t fvf, CVertexDeclaration* declaration) override;
    void ApplyStreamSource(int stream, const SStreamSource& source) override;
    void ApplyIndices(CIndexBuffer* indices) override;
    void ApplyProgram(CShaderProgram* program) override;
    void ApplyGammaRamp(const SGammaRamp& ramp) override;
    void ApplyClear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override;
    void ApplyDraw(const SDrawCall& draw) override;
    void ApplyBeginScene() override;
    void ApplyEndScene() override;
    void ApplyPresent() override;
    bool ApplyReset(const SPresentParameters& parameters) override;
    void ReleaseBackEnd(CDeviceResource& resource) override;
    void ApplyRenderTarget(CBaseTexture* texture) override;

private:
    // The framebuffer the draws go to: a render target's, or the back buffer's.
    std::uint32_t DrawFramebuffer() const;
    bool CreateBackBuffer();
    void DestroyBackBuffer();
    bool CreateFixedFunctionProgram();
    bool CreatePresentProgram();
    void ResolveBackBuffer();
    // The colour of one framebuffer of the back buffer's size into another.
    void CopyBackBufferColour(std::uint32_t from, std::uint32_t to);
    // The framebuffer's colour as ReadFrame answers it.
    void ReadFramebuffer(std::uint32_t framebuffer, std::vector<std::uint8_t>& pixels, int& width, int& height);
    void UploadTexture(CBaseTexture& texture);
    void BindTextureUnit(int stage);
    std::uint32_t UploadVertexBuffer(CVertexBuffer& buffer);
    std::uint32_t UploadIndexBuffer(CIndexBuffer& buffer);
    void SetUpAttributes(std::uintptr_t base, int stride);
    void SetFixedFunctionUniforms(bool points);
    void SetEpilogueUniforms(std::uint32_t program);
    void ApplyBlendFunction();
    void ApplyCull(std::uint32_t value);
    // Puts the GL state the present pass changed back as the cache has it.
    void RestoreDrawState();

    SDL_Window* m_Window;
    bool m_Valid = false;
    std::string m_Error;
    int m_Samples = 0;
    std::uint32_t m_Framebuffer = 0;
    std::uint32_t m_ColourTexture = 0;
    std::uint32_t m_DepthBuffer = 0;
    std::uint32_t m_MultiFramebuffer = 0;
    std::uint32_t m_MultiColour = 0;
    std::uint32_t m_MultiDepth = 0;
    // The picture of the last Present, kept for ReadPresentedFrame.
    std::uint32_t m_PresentedFramebuffer = 0;
    std::uint32_t m_PresentedTexture = 0;
    bool m_HasPresented = false;
    std::uint32_t m_VertexArray = 0;
    std::uint32_t m_StreamBuffer = 0;
    std::uint32_t m_StreamIndexBuffer = 0;
    std::uint32_t m_FixedProgram = 0;
    std::map<std::string, int> m_FixedUniforms;
    std::uint32_t m_PresentProgram = 0;
    std::uint32_t m_GammaTexture = 0;
    std::uint32_t m_EmptyVertexArray = 0;
    std::uint32_t m_TargetFramebuffer = 0;
};
