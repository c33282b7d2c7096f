// The adapter probe over SDL and GL.

#include "graphics/sdl_adapter_probe.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

// Asks SDL and OpenGL what the machine's displays and graphics driver offer, with an adapter
// number being an SDL display index. The constructor starts SDL's video subsystem, and if that
// fails the queries return empty lists or false. Names and modes come straight from SDL, while the
// capability report needs a real context, made on a hidden window and destroyed before the call
// returns.
CSdlAdapterProbe::CSdlAdapterProbe() { m_VideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

CSdlAdapterProbe::~CSdlAdapterProbe()
{
    // SDL counts the starts of a subsystem, so only a successful start may be matched by a quit;
    // otherwise another user's video could be shut down.
    if (m_VideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::string> CSdlAdapterProbe::GetAdapterNames()
{
    std::vector<std::string> names;
    if (!m_VideoStarted)
        return names;
    const int displays = SDL_GetNumVideoDisplays();
    // SDL reports an error as a negative count, in which case the loop does not run and the list
    // stays empty.
    for (int i = 0; i < displays; ++i)
    {
        const char* name = SDL_GetDisplayName(i);
        // A display without a name still gets an entry, so that a position in the list remains a
        // valid adapter number.
        names.emplace_back(name ? name : "");
    }
    return names;
}

namespace
{
// Needs a current context. glGetString returns null on an error, which becomes an empty string
// because a std::string cannot be built from null.
std::string ProbeGlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

int ProbeGlInteger(GLenum name)
{
    // Starts at 0 because GL leaves the variable untouched when it rejects the name.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}
} // namespace

// The report is written only once a context exists, so a false result leaves it as the caller
// passed it.
bool CSdlAdapterProbe::CreateTestContext(int adapter, SAdapterReport& report)
{
    if (!m_VideoStarted || adapter < 0 || adapter >= SDL_GetNumVideoDisplays())
        return false;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("KvnrDetectWindow", SDL_WINDOWPOS_UNDEFINED_DISPLAY(adapter),
                         SDL_WINDOWPOS_UNDEFINED_DISPLAY(adapter), 128, 128, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return false;
    // SDL also makes the new context current, which the GL queries below rely on.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        SDL_DestroyWindow(window);
        return false;
    }
    report.m_Renderer = ProbeGlString(GL_RENDERER);
    report.m_Vendor = ProbeGlString(GL_VENDOR);
    report.m_Driver = ProbeGlString(GL_VERSION);
    // A GL 3.3 context has shader model 3 stages, transform in hardware and instancing.
    report.m_TransformAndLighting = true;
    report.m_VertexShaderVersion = 0x300;
    report.m_PixelShaderVersion = 0x300;
    report.m_Instancing = true;
    // Without either extension the query would be a GL error, so the report keeps the anisotropy
    // it came with.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    {
        GLfloat anisotropy = 0.0f;
        glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &anisotropy);
        report.m_MaxAnisotropy = static_cast<int>(anisotropy);
    }
    // GL 3.3 guarantees at least 16 units per fragment shader, so the cap of 8 decides the result
    // on a conforming driver.
    report.m_MaxSimultaneousTextures = std::min(ProbeGlInteger(GL_MAX_TEXTURE_IMAGE_UNITS), 8);
    report.m_MaxTextureBlendStages = report.m_MaxSimultaneousTextures;
    report.m_MaxVertexBlendMatrices = 4;
    report.m_MaxVertexBlendMatrixIndex = 255;
    GLint counts = 0;
    // The first query gives only how many sample counts there are; the second fills a buffer of
    // exactly that size.
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &counts);
    if (counts > 0 && counts < 64)
    {
        std::vector<GLint> samples(static_cast<std::size_t>(counts));
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, counts, samples.data());
        report.m_SampleCounts.assign(samples.begin(), samples.end());
    }
    // The context goes before the window it was made for. The report holds copies of the strings,
    // so nothing in it depends on the context.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return true;
}

// An adapter number SDL does not know gives a negative count and so an empty list.
std::vector<CAdapterProbe::SMode> CSdlAdapterProbe::GetDisplayModes(int adapter)
{
    std::vector<SMode> modes;
    if (!m_VideoStarted)
        return modes;
    const int count = SDL_GetNumDisplayModes(adapter);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        // A mode that cannot be read is skipped. The pixel format is not kept, so modes differing
        // only in format appear as equal entries.
        if (SDL_GetDisplayMode(adapter, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
}
