// The recording back-end of the graphics device.

#include "graphics/device/recording_device.h"

#include <cstdio>
#include <map>
#include <utility>

namespace
{
// Stands in for a graphics driver by writing the device's calls down as text. Apply methods first
// call Skip, which advances the call count and says whether text is wanted; if it is, they format
// one line and hand it to Record. CreateProgram answers with a program whose uniforms are found by
// scanning the two sources, so effects can look names up and set values without a GPU. Pixels are
// never drawn: SetBackBufferPixels supplies a picture, ApplyPresent copies it to the presented
// one, and a reset drops both.
std::string RecordHex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A program of the recording back-end: its uniforms are the names declared
// with "uniform" in either source, each remembering the floats last set.
class CRecordedProgram : public CShaderProgram
{
public:
    CRecordedProgram(CDevice* device, const std::string& vertexSource, const std::string& fragmentSource)
        : CShaderProgram(device)
    {
        // The vertex source is scanned first, so its uniforms get the lower locations. A name
        // declared in both sources keeps the location from the first scan, so the two stages share
        // one value.
        CollectUniforms(vertexSource);
        CollectUniforms(fragmentSource);
    }
    int FindUniform(const std::string& name) const override
    {
        const auto found = m_Locations.find(name);
        return found == m_Locations.end() ? -1 : found->second;
    }
    // The names come in the map's alphabetical order, not in the order of their locations.
    std::vector<std::string> GetUniformNames() const override
    {
        std::vector<std::string> names;
        for (const auto& [name, location] : m_Locations)
            names.push_back(name);
        return names;
    }
    // A location of -1, which FindUniform gives for an unknown name, is ignored here, so callers
    // may pass its result straight on. The assign replaces the whole stored value, so a later call
    // may bring fewer or more floats than the one before.
    void SetFloats(int location, const float* values, int count) override
    {
        if (location >= 0 && location < static_cast<int>(m_Values.size()))
            m_Values[static_cast<std::size_t>(location)].assign(values, values + count);
    }
    // Integers such as sampler units share the float storage, as a single value.
    void SetInt(int location, int value) override
    {
        const float asFloat = static_cast<float>(value);
        SetFloats(location, &asFloat, 1);
    }

private:
    // Finds uniforms by plain text search. For example "uniform vec4 tint = vec4(1.0);" is cut at
    // the '=' to "vec4 tint" and gives "tint", while "uniform mat4 bones[64];" is cut at the
    // bracket to "mat4 bones" and gives "bones".
    void CollectUniforms(const std::string& source)
    {
        std::size_t at = 0;
        while ((at = source.find("uniform ", at)) != std::string::npos)
        {
            // Steps over the eight characters of "uniform ", so the next search cannot find the
            // same declaration again.
            at += 8;
            const std::size_t end = source.find(';', at);
            if (end == std::string::npos)
                break;
            std::string declaration = source.substr(at, end - at);
            // A default value follows the name.
            const std::size_t initialiser = declaration.find('=');
            // The blanks before the '=' must go too, or the search for the last space below would
            // find the one after the name and give an empty name.
            if (initialiser != std::string::npos)
                declaration.resize(declaration.find_last_not_of(" \t", initialiser - 1) + 1);
            const std::size_t bracket = declaration.find('[');
            if (bracket != std::string::npos)
                declaration.resize(bracket);
            const std::size_t space = declaration.find_last_of(" \t");
            const std::string name = space == std::string::npos ? declaration : declaration.substr(space + 1);
            if (!name.empty() && m_Locations.find(name) == m_Locations.end())
            {
                // The location is the index of the value slot added on the next line, so the two
                // containers must grow together: the first name gets 0, the second 1.
                m_Locations[name] = static_cast<int>(m_Values.size());
                m_Values.emplace_back();
            }
        }
    }

    // Maps each uniform name to its index in m_Values.
    std::map<std::string, int> m_Locations;
    std::vector<std::vector<float>> m_Values;
};
} // namespace

SPresentParameters CRecordingDevice::DefaultParameters()
{
    SPresentParameters parameters;
    parameters.m_BackBufferWidth = 1024;
    parameters.m_BackBufferHeight = 768;
    parameters.m_BackBufferFormat = FMT_A8R8G8B8;
    parameters.m_BackBufferCount = 1;
    parameters.m_Windowed = true;
    parameters.m_EnableAutoDepthStencil = true;
    parameters.m_AutoDepthStencilFormat = FMT_D24S8;
    return parameters;
}

SDeviceCaps CRecordingDevice::DefaultCaps()
{
    SDeviceCaps caps;
    caps.m_HardwareTransformAndLighting = true;
    caps.m_MaxAnisotropy = 16;
    caps.m_VertexShaderVersion = 0x300;
    caps.m_PixelShaderVersion = 0x300;
    caps.m_MaxSimultaneousTextures = 8;
    caps.m_MaxTextureBlendStages = 8;
    caps.m_MaxVertexBlendMatrices = 4;
    caps.m_MaxVertexBlendMatrixIndex = 255;
    caps.m_MaxTextureSize = 16384;
    caps.m_MaxSamples = 8;
    caps.m_Instancing = true;
    return caps;
}

// The parameters, capabilities and display format are inherited from CDevice, so they are assigned
// in the body and not in an initialiser list.
CRecordingDevice::CRecordingDevice(const SPresentParameters& parameters, const SDeviceCaps& caps)
{
    m_Parameters = parameters;
    m_Caps = caps;
    m_DisplayFormat = FMT_X8R8G8B8;
    InitialiseStateDefaults();
}

CRecordingDevice::~CRecordingDevice() = default;

std::vector<std::string> CRecordingDevice::GetRecordsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    // The match is on raw text, so "DRAW" also finds the "DRAWUP" lines while "DRAW " with its
    // space does not. A record shorter than the prefix does not match, and an empty prefix returns
    // all the records.
    for (const std::string& record : m_Records)
        if (record.compare(0, prefix.size(), prefix) == 0)
            found.push_back(record);
    return found;
}

// A refusal returns null with the reason in errors; on success errors is left as it was. The
// caller gets a raw pointer and gives it back with Release, as CShaderEffect does in its
// destructor.
CShaderProgram* CRecordingDevice::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                                std::string& errors)
{
    if (vertexSource.find("void main") == std::string::npos || fragmentSource.find("void main") == std::string::npos)
    {
        errors = "no main function";
        return nullptr;
    }
    // Program creation does not go through Skip, so it leaves this line without adding to the call
    // count.
    Record("PROGRAM CREATED");
    return new CRecordedProgram(this, vertexSource, fragmentSource);
}

void CRecordingDevice::ApplyRenderState(ERenderState state, std::uint32_t value)
{
    if (Skip())
        return;
    // The texture factor is a packed colour and is written in hex, so that its channels can be
    // read off; other states are written in decimal.
    Record("RS " + std::string(GetRenderStateName(state)) + " " +
           (state == RS_TEXTUREFACTOR ? RecordHex(value) : std::to_string(value)));
}

void CRecordingDevice::ApplyTextureStageState(int stage, ETextureStageState state, std::uint32_t value)
{
    if (Skip())
        return;
    Record("TSS " + std::to_string(stage) + " " + std::string(GetTextureStageStateName(state)) + " " +
           std::to_string(value));
}

void CRecordingDevice::ApplySamplerState(int sampler, ESamplerState state, std::uint32_t value)
{
    if (Skip())
        return;
    Record("SAMP " + std::to_string(sampler) + " " + std::string(GetSamplerStateName(state)) + " " +
           std::to_string(value));
}

void CRecordingDevice::ApplyTexture(int stage, CBaseTexture* texture)
{
    if (Skip())
        return;
    Record("TEXTURE " + std::to_string(stage) + (texture ? " set" : " none"));
}

void CRecordingDevice::ApplyTransform(ETransform transform, const SMatrix& matrix)
{
    if (Skip())
        return;
    // Only the difference between identity and anything else is kept, so two different matrices
    // give the same line.
    const bool identity = matrix == SMatrix::Identity();
    Record("TRANSFORM " + std::to_string(transform) + (identity ? " identity" : " matrix"));
}

void CRecordingDevice::ApplyLight(int index, const SLight& light)
{
    if (Skip())
        return;
    char text[160];
    // %g drops trailing zeros, so 1.0f is written as 1, and keeps six significant digits. Text
    // compared with these lines has to use the same form.
    std::snprintf(text, sizeof text, "LIGHT %d type %u diffuse %g %g %g %g direction %g %g %g", index,
                  static_cast<unsigned>(light.m_Type), light.m_Diffuse.r, light.m_Diffuse.g, light.m_Diffuse.b,
                  light.m_Diffuse.a, light.m_Direction.x, light.m_Direction.y, light.m_Direction.z);
    Record(text);
}

void CRecordingDevice::ApplyLightEnable(int index, bool enable)
{
    if (Skip())
        return;
    Record("LIGHTENABLE " + std::to_string(index) + (enable ? " 1" : " 0"));
}

void CRecordingDevice::ApplyMaterial(const SMaterial& material)
{
    if (Skip())
        return;
    char text[160];
    std::snprintf(text, sizeof text, "MATERIAL diffuse %g %g %g %g emissive %g %g %g %g power %g", material.m_Diffuse.r,
                  material.m_Diffuse.g, material.m_Diffuse.b, material.m_Diffuse.a, material.m_Emissive.r,
                  material.m_Emissive.g, material.m_Emissive.b, material.m_Emissive.a, material.m_Power);
    Record(text);
}

void CRecordingDevice::ApplyViewport(const SViewport& viewport)
{
    if (Skip())
        return;
    Record("VIEWPORT " + std::to_string(viewport.m_X) + " " + std::to_string(viewport.m_Y) + " " +
           std::to_string(viewport.m_Width) + " " + std::to_string(viewport.m_Height));
}

void CRecordingDevice::ApplyScissorRect(const SRect& rect)
{
    if (Skip())
        return;
    Record("SCISSOR " + std::to_string(rect.m_Left) + " " + std::to_string(rect.m_Top) + " " +
           std::to_string(rect.m_Right) + " " + std::to_string(rect.m_Bottom));
}

void CRecordingDevice::ApplyVertexLayout(std::uint32_t fvf, CVertexDeclaration* declaration)
{
    if (Skip())
        return;
    // A declaration takes precedence: when one is given, the fvf value does not show in the line.
    Record(declaration ? "LAYOUT declaration" : "LAYOUT fvf " + RecordHex(fvf));
}

void CRecordingDevice::ApplyStreamSource(int stream, const SStreamSource& source)
{
    if (Skip())
        return;
    Record("STREAM " + std::to_string(stream) + (source.m_Buffer ? " buffer" : " none") + " stride " +
           std::to_string(source.m_Stride));
}

void CRecordingDevice::ApplyIndices(CIndexBuffer* indices)
{
    if (Skip())
        return;
    Record(indices ? "INDICES buffer" : "INDICES none");
}

void CRecordingDevice::ApplyProgram(CShaderProgram* program)
{
    if (Skip())
        return;
    Record(program ? "PROGRAM set" : "PROGRAM none");
}

void CRecordingDevice::ApplyGammaRamp(const SGammaRamp& ramp)
{
    if (Skip())
        return;
    // Three red entries stand for the whole ramp: one near black, one in the middle and the last.
    // Ramps that agree on these give the same line.
    Record("GAMMA " + std::to_string(ramp.m_Red[1]) + " " + std::to_string(ramp.m_Red[128]) + " " +
           std::to_string(ramp.m_Red[255]));
}

void CRecordingDevice::ApplyClear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil)
{
    if (Skip())
        return;
    char text[96];
    std::snprintf(text, sizeof text, "CLEAR %u %s %g %u", flags, RecordHex(argb).c_str(), z, stencil);
    Record(text);
}

// An indexed draw of type 4 with 12 primitives, 24 vertices and start 0 reads "DRAW indexed 4 12
// vertices 24 start 0". The vertex count and start are left out of lines for draws without
// indices.
void CRecordingDevice::ApplyDraw(const SDrawCall& draw)
{
    if (Skip())
        return;
    std::string line = draw.m_UserVertices ? "DRAWUP " : "DRAW ";
    line += draw.m_Indexed ? "indexed " : "";
    line += std::to_string(draw.m_Type) + " " + std::to_string(draw.m_Primitives);
    if (draw.m_Indexed)
        line += " vertices " + std::to_string(draw.m_NumVertices) + " start " + std::to_string(draw.m_Start);
    Record(line);
}

void CRecordingDevice::ApplyBeginScene()
{
    if (Skip())
        return;
    Record("BEGINSCENE");
}

void CRecordingDevice::ApplyEndScene()
{
    if (Skip())
        return;
    Record("ENDSCENE");
}

bool CRecordingDevice::SetBackBufferPixels(std::vector<std::uint8_t> pixels)
{
    // Four bytes a pixel: the default 1024 by 768 buffer needs 3145728 bytes. The casts come
    // before the product so that it is computed in size_t and not in int.
    const std::size_t size = static_cast<std::size_t>(GetBackBufferWidth()) *
                             static_cast<std::size_t>(GetBackBufferHeight()) * 4;
    // A back buffer without area would match an empty vector, which ReadKeptPixels takes to mean
    // that no picture was given, so a size of 0 is refused as well. After a refusal the earlier
    // picture stays.
    if (pixels.size() != size || size == 0)
        return false;
    m_BackBufferPixels = std::move(pixels);
    return true;
}

bool CRecordingDevice::ReadFrame(std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    return ReadKeptPixels(m_BackBufferPixels, pixels, width, height);
}

bool CRecordingDevice::ReadPresentedFrame(std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    return ReadKeptPixels(m_PresentedPixels, pixels, width, height);
}

// The size reported is the current back buffer's, not one stored with the pixels, which is why
// ApplyReset empties both pictures. On failure the output arguments are left untouched.
bool CRecordingDevice::ReadKeptPixels(const std::vector<std::uint8_t>& kept, std::vector<std::uint8_t>& pixels,
                                      int& width, int& height) const
{
    if (kept.empty())
        return false;
    pixels = kept;
    width = GetBackBufferWidth();
    height = GetBackBufferHeight();
    return true;
}

void CRecordingDevice::ApplyPresent()
{
    // Copied before Skip can return, so ReadPresentedFrame works with records turned off. It is a
    // copy and not a move because ReadFrame still answers the back buffer after a Present.
    m_PresentedPixels = m_BackBufferPixels;
    if (Skip())
        return;
    Record("PRESENT");
}

bool CRecordingDevice::ApplyReset(const SPresentParameters&)
{
    // The new parameters may change the back buffer's size, and the old pixels would then be
    // reported with the wrong width and height. They are dropped even when the reset is set to
    // fail.
    m_BackBufferPixels.clear();
    m_PresentedPixels.clear();
    if (!Skip())
        Record("RESET");
    return !m_ResetFails;
}

// Resources get no back-end objects here, so there is nothing to release, and the call is neither
// counted nor recorded.
void CRecordingDevice::ReleaseBackEnd(CDeviceResource&) {}

void CRecordingDevice::ApplyRenderTarget(CBaseTexture* texture)
{
    if (Skip())
        return;
    // A null texture means that drawing goes back to the back buffer.
    Record(texture != nullptr ? "SETRENDERTARGET texture" : "SETRENDERTARGET backbuffer");
}
