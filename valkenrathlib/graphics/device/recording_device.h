#pragma once
// The recording back-end: keeps every call that passes the state cache as a
// line of text and draws nothing. Tests of what a frame draws read the lines;
// the benchmark counts them. Shader programs "compile" when both sources have
// a main function.

#include "graphics/device/device.h"

#include <cstdint>
#include <string>
#include <vector>

class CRecordingDevice : public CDevice
{
public:
    // A device of the back-buffer size and capabilities given (the defaults
    // are those of a GL 3.3 adapter).
    explicit CRecordingDevice(const SPresentParameters& parameters = DefaultParameters(),
                              const SDeviceCaps& caps = DefaultCaps());
    ~CRecordingDevice() override;

    static SPresentParameters DefaultParameters();
    static SDeviceCaps DefaultCaps();

    CShaderProgram* CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                  std::string& errors) override;

    const std::vector<std::string>& GetRecords() const { return m_Records; }
    void ClearRecords() { m_Records.clear(); }
    // The records that start with the prefix, in order.
    std::vector<std::string> GetRecordsStartingWith(const std::string& prefix) const;
    // Off: the calls are counted but kept as no text (a benchmark's frame then
    // allocates nothing of the device's own).
    void SetKeepRecords(bool keep) { m_KeepRecords = keep; }
    // Every call that passed the state cache, kept or not.
    long long GetCallCount() const { return m_CallCount; }
    // Makes Reset fail (tests of a failed reset).
    void SetResetFails(bool fails) { m_ResetFails = fails; }
    // Stands in for the pixels a frame's draws leave in the back buffer
    // (B, G, R, A, top row first, of the back buffer's size; any other size is
    // refused): ReadFrame answers them, and the next Present shows them to
    // ReadPresentedFrame. Until they are given, both read nothing.
    bool SetBackBufferPixels(std::vector<std::uint8_t> pixels);
    bool ReadFrame(std::vector<std::uint8_t>& pixels, int& width, int& height) override;
    bool ReadPresentedFrame(std::vector<std::uint8_t>& pixels, int& width, int& height) override;

protected:
    void ApplyRenderState(ERenderState state, std::uint32_t value) override;
    void ApplyTextureStageState(int stage, ETextureStageState state, std::uint32_t value) override;
    void ApplySamplerState(int sampler, ESamplerState state, std::uint32_t value) override;
    void ApplyTexture(int stage, CBaseTexture* texture) override;
    void ApplyTransform(ETransform transform, const SMatrix& matrix) override;
    void ApplyMaterial(const SMaterial& material) override;
    void ApplyLight(int index, const SLight& light) override;
    void ApplyLightEnable(int index, bool enable) override;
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
    void Record(std::string line) { m_Records.push_back(std::move(line)); }
    bool ReadKeptPixels(const std::vector<std::uint8_t>& kept, std::vector<std::uint8_t>& pixels, int& width,
                        int& height) const;
    // Counts the call; true when it is kept as no text.
    bool Skip()
    {
        ++m_CallCount;
        return !m_KeepRecords;
    }

    std::vector<std::string> m_Records;
    bool m_ResetFails = false;
    std::vector<std::uint8_t> m_BackBufferPixels;
    std::vector<std::uint8_t> m_PresentedPixels;
    bool m_KeepRecords = true;
    long long m_CallCount = 0;
};
