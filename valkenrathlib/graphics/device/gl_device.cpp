// The OpenGL 3.3 back-end of the graphics device.

#include "graphics/device/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The offset of one half pixel is 1/width in clip units, since a pixel is 2/width there; it is
// multiplied by w to survive the perspective divide. Depth 0 becomes -w and depth w stays w. The
// prelude only defines the function: a shader has to call it after writing gl_Position, as the
// fixed-function one does.
const char* const GL_VERTEX_PRELUDE = R"(
uniform vec2 uDeviceHalfPixel;
// Direct3D clip space into GL's: y negated (row 0 is the top of the back
// buffer), depth 0..1 into -1..1, and the half-pixel offset of Direct3D's
// rasterisation.
void DeviceVertexEpilogue()
{
    vec4 p = gl_Position;
    p.y = -p.y;
    p.xy += p.w * uDeviceHalfPixel;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
}
)";

// The comparison numbers are those of ECompare; 8 and unknown values let the pixel pass. Alpha is
// rounded to a whole number first, so 0.5 becomes 128 and the equality tests are exact. The
// function reads outColor, so it has to be called after the colour is written, and a shader using
// this prelude must not declare outColor again.
const char* const GL_FRAGMENT_PRELUDE = R"(
layout(location = 0) out vec4 outColor;
uniform int uDeviceAlphaTest;
uniform int uDeviceAlphaFunc;
uniform float uDeviceAlphaRef;
// The alpha test of the render states: the colour's alpha as 0..255 against
// the reference with the comparison.
void DeviceFragmentEpilogue()
{
    if (uDeviceAlphaTest == 0)
        return;
    float a = floor(clamp(outColor.a, 0.0, 1.0) * 255.0 + 0.5);
    bool pass = true;
    if (uDeviceAlphaFunc == 1) pass = false;
    else if (uDeviceAlphaFunc == 2) pass = a < uDeviceAlphaRef;
    else if (uDeviceAlphaFunc == 3) pass = a == uDeviceAlphaRef;
    else if (uDeviceAlphaFunc == 4) pass = a <= uDeviceAlphaRef;
    else if (uDeviceAlphaFunc == 5) pass = a > uDeviceAlphaRef;
    else if (uDeviceAlphaFunc == 6) pass = a != uDeviceAlphaRef;
    else if (uDeviceAlphaFunc == 7) pass = a >= uDeviceAlphaRef;
    if (!pass)
        discard;
}
)";

// Vertices with screen positions are turned back into clip space, so that they go through the same
// epilogue as the others: x at the viewport's left edge gives -1. A scaled point of size 1 at
// distance 10, with factors 0, 0, 1 and a viewport 600 high, is 600 * sqrt(1/100) = 60 pixels.
// Lighting takes no lights into account: the colour is emissive plus diffuse.
const char* const FIXED_VERTEX_SOURCE = R"(
in vec4 inPosition;
in vec4 inColor0;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
uniform mat4 uWorldViewProj;
uniform int uPretransformed;
uniform vec4 uViewportRect;
uniform int uLighting;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialEmissive;
uniform mat4 uWorldView;
uniform int uPointScale;
uniform float uPointSize;
uniform float uPointSizeMin;
uniform vec3 uPointScaleABC;
out vec4 vColor;
out vec2 vTex[2];
// The size of a point in pixels: with scaling, by its distance from the eye
// as Direct3D scales point sprites, never below the minimum.
float PointSizeInPixels()
{
    float size = uPointSize;
    if (uPointScale != 0)
    {
        float d = length((uWorldView * vec4(inPosition.xyz, 1.0)).xyz);
        float q = uPointScaleABC.x + uPointScaleABC.y * d + uPointScaleABC.z * d * d;
        size = uViewportRect.w * uPointSize * (q > 0.0 ? sqrt(1.0 / q) : 1.0);
    }
    return max(size, max(uPointSizeMin, 1.0));
}
void main()
{
    gl_PointSize = PointSizeInPixels();
    if (uPretransformed != 0)
    {
        vec2 ndc = vec2((inPosition.x - uViewportRect.x) / uViewportRect.z * 2.0 - 1.0,
                        1.0 - (inPosition.y - uViewportRect.y) / uViewportRect.w * 2.0);
        gl_Position = vec4(ndc, inPosition.z, 1.0);
    }
    else
        gl_Position = uWorldViewProj * vec4(inPosition.xyz, 1.0);
    vColor = uLighting != 0 ? vec4(clamp(uMaterialEmissive.rgb + uMaterialDiffuse.rgb, 0.0, 1.0), uMaterialDiffuse.a)
                            : inColor0;
    vTex[0] = inTexCoord0;
    vTex[1] = inTexCoord1;
    DeviceVertexEpilogue();
}
)";

// Runs two texture stages, each feeding its result to the next through current; a colour operation
// of 1 ends the chain. The numbers compared are the values of ETextureOp and ETextureArg, so a
// change to those enumerations has to be made here too. A stage without a texture reads white,
// which makes a modulate return its other argument. Colour and alpha are both worked out from the
// previous current before it is replaced.
const char* const FIXED_FRAGMENT_SOURCE = R"(
in vec4 vColor;
in vec2 vTex[2];
uniform int uPointSprite;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform int uHasTex[2];
uniform int uTexCoord[2];
uniform int uColorOp[2];
uniform int uColorArg1[2];
uniform int uColorArg2[2];
uniform int uAlphaOp[2];
uniform int uAlphaArg1[2];
uniform int uAlphaArg2[2];
uniform vec4 uTextureFactor;
vec4 StageArg(int a, vec4 current, vec4 tex)
{
    if (a == 0) return vColor;
    if (a == 1) return current;
    if (a == 2) return tex;
    if (a == 3) return uTextureFactor;
    return vec4(0.0);
}
vec4 StageOp(int op, vec4 a1, vec4 a2, vec4 tex)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return clamp(a1 * a2 * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a1 * a2 * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a1 + a2, 0.0, 1.0);
    if (op == 8) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op == 9) return clamp(a1 - a2, 0.0, 1.0);
    if (op == 10) return mix(a2, a1, tex.a);
    if (op == 11) return mix(a2, a1, vColor.a);
    return a1;
}
void main()
{
    vec4 current = vColor;
    for (int stage = 0; stage < 2; ++stage)
    {
        if (uColorOp[stage] == 1)
            break;
        // A point sprite spans the whole texture.
        vec2 uv = uPointSprite != 0 ? gl_PointCoord : vTex[uTexCoord[stage] == 1 ? 1 : 0];
        vec4 tex = vec4(1.0);
        if (uHasTex[stage] != 0)
            tex = stage == 0 ? texture(uTex0, uv) : texture(uTex1, uv);
        vec4 colour = StageOp(uColorOp[stage], StageArg(uColorArg1[stage], current, tex),
                              StageArg(uColorArg2[stage], current, tex), tex);
        float alpha = current.a;
        if (uAlphaOp[stage] != 1)
            alpha = StageOp(uAlphaOp[stage], StageArg(uAlphaArg1[stage], current, tex),
                            StageArg(uAlphaArg2[stage], current, tex), tex).a;
        current = vec4(colour.rgb, alpha);
    }
    outColor = current;
    DeviceFragmentEpilogue();
}
)";

// Makes one triangle from the vertex number alone: corners (0,0), (2,0) and (0,2) become (-1,-1),
// (3,-1) and (-1,3), which covers the whole window. It has its own version line and stays clear of
// the prelude, whose y flip it must not get.
const char* const PRESENT_VERTEX_SOURCE = R"(#version 330 core
out vec2 vUv;
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    // The window's top row shows the back buffer's row 0.
    vUv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each channel of the frame is looked up separately in the 256-texel gamma row, with red, green
// and blue ramps held in the texture's three channels.
const char* const PRESENT_FRAGMENT_SOURCE = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
uniform sampler2D uGamma;
layout(location = 0) out vec4 outColor;
void main()
{
    vec4 c = texture(uFrame, vUv);
    outColor = vec4(texture(uGamma, vec2(c.r, 0.5)).r, texture(uGamma, vec2(c.g, 0.5)).g,
                    texture(uGamma, vec2(c.b, 0.5)).b, 1.0);
}
)";

// On success the caller owns the shader. On failure the shader is already deleted and set to 0,
// and the driver's log is appended to errors, keeping what was there.
bool GlCompileShader(GLenum kind, const std::string& source, GLuint& shader, std::string& errors)
{
    shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that there is a buffer even when the driver reports no log. Going
    // through c_str() below drops the terminating zero that GL counts in the length.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    errors += (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.c_str());
    glDeleteShader(shader);
    shader = 0;
    return false;
}

// Compiles and links, with the attribute locations of the program-wide rule.
GLuint GlLinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& errors)
{
    GLuint vertex = 0;
    GLuint fragment = 0;
    if (!GlCompileShader(GL_VERTEX_SHADER, vertexSource, vertex, errors))
        return 0;
    // The vertex shader has compiled by now, so it must be deleted before giving up.
    if (!GlCompileShader(GL_FRAGMENT_SHADER, fragmentSource, fragment, errors))
    {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at the link, so they are bound before it. Names the
    // shaders don't use do no harm. SetUpAttributes relies on these same 16 locations for every
    // program.
    for (int location = 0; location < 16; ++location)
        glBindAttribLocation(program, static_cast<GLuint>(location), GetAttributeName(location));
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go when the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    errors += "link: " + std::string(log.c_str());
    glDeleteProgram(program);
    return 0;
}

// The source with the prelude put after its #version line.
std::string GlWithPrelude(const std::string& source, const char* prelude)
{
    const std::size_t version = source.find("#version");
    if (version == std::string::npos)
        return std::string("#version 330 core\n") + prelude + source;
    const std::size_t lineEnd = source.find('\n', version);
    if (lineEnd == std::string::npos)
        return source + "\n" + prelude;
    return source.substr(0, lineEnd + 1) + prelude + source.substr(lineEnd + 1);
}

// Maps each active uniform to its location. GL reports an array as "uColorOp[0]"; the bracket is
// cut off so that the plain name finds it, and the location is that of the first element. Uniforms
// the linker removed are absent.
std::map<std::string, int> GlUniforms(GLuint program)
{
    std::map<std::string, int> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string text(name, static_cast<std::size_t>(length));
        const std::size_t bracket = text.find('[');
        if (bracket != std::string::npos)
            text.resize(bracket);
        uniforms[text] = glGetUniformLocation(program, text.c_str());
    }
    return uniforms;
}

// A linked program with its uniforms looked up once. It takes over the GL name it is given, which
// CGlDevice::ReleaseBackEnd deletes.
class CGlProgram : public CShaderProgram
{
public:
    CGlProgram(CDevice* device, GLuint program) : CShaderProgram(device), m_Uniforms(GlUniforms(program))
    {
        m_BackEndName = program;
        for (const auto& [name, location] : m_Uniforms)
            m_Types[location] = 0;
        // A second pass over the uniforms records their GL types by location, because SetFloats
        // knows only the location and must choose the matching glUniform call.
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char name[256];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            std::string text(name, static_cast<std::size_t>(length));
            const std::size_t bracket = text.find('[');
            if (bracket != std::string::npos)
                text.resize(bracket);
            m_Types[m_Uniforms[text]] = type;
        }
    }
    // A name that isn't active gives -1, which SetFloats and SetInt ignore, so callers need not
    // check whether the linker kept a uniform.
    int FindUniform(const std::string& name) const override
    {
        const auto found = m_Uniforms.find(name);
        return found == m_Uniforms.end() ? -1 : found->second;
    }
    std::vector<std::string> GetUniformNames() const override
    {
        std::vector<std::string> names;
        for (const auto& [name, location] : m_Uniforms)
            names.push_back(name);
        return names;
    }
    // The count is in floats, not in elements: 32 floats for a mat4 uniform set two matrices. The
    // call is picked by the uniform's type, since GL rejects one that doesn't match and leaves the
    // value unchanged.
    void SetFloats(int location, const float* values, int count) override
    {
        if (location < 0 || values == nullptr || count <= 0)
            return;
        // glUniform acts on the current program, so this one is made current for the call.
        glUseProgram(m_BackEndName);
        const auto type = m_Types.find(location);
        const GLenum kind = type == m_Types.end() ? 0 : type->second;
        if (kind == GL_FLOAT_MAT4 && count >= 16)
            glUniformMatrix4fv(location, count / 16, GL_FALSE, values);
        else if (kind == GL_FLOAT_VEC4 && count % 4 == 0)
            glUniform4fv(location, count / 4, values);
        else if (kind == GL_FLOAT_VEC4)
        {
            // A shorter value (a direction for a float4) fills the rest
            // with zeros: the driver reads whole vectors.
            std::vector<float> whole(static_cast<std::size_t>((count + 3) / 4 * 4), 0.0f);
            // Three floats become one vector with a zero w; six become two vectors with two zeros
            // at the end. The count is no multiple of 4 in this branch, so count / 4 + 1 is the
            // rounded-up number of vectors.
            std::copy(values, values + count, whole.begin());
            glUniform4fv(location, count / 4 + 1, whole.data());
        }
        else if (kind == GL_FLOAT_VEC3 && count >= 3)
            glUniform3fv(location, count / 3, values);
        else if (kind == GL_FLOAT_VEC2 && count >= 2)
            glUniform2fv(location, count / 2, values);
        else if (kind == GL_INT || kind == GL_SAMPLER_2D || kind == GL_SAMPLER_3D)
            glUniform1i(location, static_cast<GLint>(values[0]));
        else
            glUniform1fv(location, count, values);
        RestoreProgram();
    }
    void SetInt(int location, int value) override
    {
        if (location < 0)
            return;
        glUseProgram(m_BackEndName);
        glUniform1i(location, value);
        RestoreProgram();
    }

private:
    // If this program is the device's own, it stays current. Otherwise none is left current, which
    // ApplyDraw can take because it selects its program again at each draw.
    void RestoreProgram()
    {
        CShaderProgram* bound = GetDevice()->GetProgram();
        if (bound != this)
            glUseProgram(0);
    }

    // Declared before m_Types and filled in the initialiser list, as the constructor's body goes
    // through it.
    std::map<std::string, int> m_Uniforms;
    std::map<int, GLenum> m_Types;
};

// CMP_ALWAYS and unknown values share the default, so a bad value lets every pixel through.
GLenum GlCompare(std::uint32_t value)
{
    switch (value)
    {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// BLEND_ONE and unknown values both give GL_ONE.
GLenum GlBlend(std::uint32_t value)
{
    switch (value)
    {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// Triangle lists and unknown types both come out as GL_TRIANGLES.
GLenum GlPrimitive(EPrimitiveType type)
{
    switch (type)
    {
    case PT_POINTLIST: return GL_POINTS;
    case PT_LINELIST: return GL_LINES;
    case PT_LINESTRIP: return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// How a device format is handed to GL: the storage, the layout of the texels in memory, and the
// swizzle that gives shaders the four channels Direct3D would.
struct SGlTexelFormat
{
    GLint m_Internal;
    GLenum m_Format;
    GLenum m_Type;
    GLint m_Swizzle[4];
};

// Little-endian A8R8G8B8 lies in memory as B, G, R, A, hence GL_BGRA. The 16-bit _REV types put
// the first component in the lowest bits, so 0xFC00 in A1R5G5B5 is opaque red. The swizzle does
// the rest: formats with X bits read alpha 1 whatever is stored, L8 repeats its one channel in all
// three colours, and A8 moves it to alpha over black.
SGlTexelFormat GlTexelFormat(EFormat format)
{
    switch (format)
    {
    case FMT_X8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case FMT_R5G6B5: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case FMT_A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case FMT_X1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case FMT_A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case FMT_A2R10G10B10:
        return {GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case FMT_L8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case FMT_A8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    case FMT_A8L8: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
    case FMT_R16F: return {GL_R16F, GL_RED, GL_HALF_FLOAT, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case FMT_R32F: return {GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    }
}

GLint GlAddress(std::uint32_t value)
{
    switch (value)
    {
    case ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// Float states are stored as the bits of a float in an integer. Copying the bytes gives the value
// back, 0x3F800000 as 1.0, where a cast would convert the number.
float GlFloatFromBits(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One attribute of a vertex layout.
struct SGlAttribute
{
    // Negative when the element has no place in a shader; SetUpAttributes then skips it.
    int m_Location;
    // The number of components, or GL_BGRA for a colour stored as B, G, R, A.
    GLint m_Size;
    GLenum m_Type;
    GLboolean m_Normalised;
    int m_Offset;
};

// Walks the format bits in the order the parts lie in a vertex, moving the offset on by each one's
// size. Transformed position, diffuse and one texture coordinate set come out at 0, 16 and 20.
// Reordering the tests would shift every later attribute.
std::vector<SGlAttribute> GlFvfAttributes(std::uint32_t fvf)
{
    std::vector<SGlAttribute> attributes;
    int offset = 0;
    if (fvf & FVF_XYZRHW)
    {
        attributes.push_back({0, 4, GL_FLOAT, GL_FALSE, offset});
        offset += 16;
    }
    else if (fvf & FVF_XYZ)
    {
        attributes.push_back({0, 3, GL_FLOAT, GL_FALSE, offset});
        offset += 12;
    }
    if (fvf & FVF_NORMAL)
    {
        attributes.push_back({1, 3, GL_FLOAT, GL_FALSE, offset});
        offset += 12;
    }
    if (fvf & FVF_DIFFUSE)
    {
        // GL accepts GL_BGRA only with normalised bytes, so the two go together.
        attributes.push_back({2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset});
        offset += 4;
    }
    if (fvf & FVF_SPECULAR)
    {
        attributes.push_back({3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset});
        offset += 4;
    }
    // FVF_TEX2 stands for two sets, so it brings in the first one here as well as the second
    // below.
    if (fvf & (FVF_TEX1 | FVF_TEX2))
    {
        attributes.push_back({4, 2, GL_FLOAT, GL_FALSE, offset});
        offset += 8;
    }
    if (fvf & FVF_TEX2)
        attributes.push_back({5, 2, GL_FLOAT, GL_FALSE, offset});
    return attributes;
}

// UBYTE4 reaches the shader as whole numbers, 255 as 255.0, while UBYTE4N scales it to 1.0. Types
// without a GL counterpart here get location -1 and are left out.
SGlAttribute GlDeclarationAttribute(const SVertexElement& element)
{
    const int location = GetAttributeLocation(element.m_Usage, element.m_UsageIndex);
    switch (element.m_Type)
    {
    case DECLTYPE_FLOAT1: return {location, 1, GL_FLOAT, GL_FALSE, element.m_Offset};
    case DECLTYPE_FLOAT2: return {location, 2, GL_FLOAT, GL_FALSE, element.m_Offset};
    case DECLTYPE_FLOAT3: return {location, 3, GL_FLOAT, GL_FALSE, element.m_Offset};
    case DECLTYPE_FLOAT4: return {location, 4, GL_FLOAT, GL_FALSE, element.m_Offset};
    case DECLTYPE_COLOR: return {location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, element.m_Offset};
    case DECLTYPE_UBYTE4: return {location, 4, GL_UNSIGNED_BYTE, GL_FALSE, element.m_Offset};
    case DECLTYPE_UBYTE4N: return {location, 4, GL_UNSIGNED_BYTE, GL_TRUE, element.m_Offset};
    case DECLTYPE_SHORT2: return {location, 2, GL_SHORT, GL_FALSE, element.m_Offset};
    case DECLTYPE_SHORT4: return {location, 4, GL_SHORT, GL_FALSE, element.m_Offset};
    default: return {-1, 0, GL_FLOAT, GL_FALSE, 0};
    }
}
} // namespace

const char* CGlDevice::GetVertexPrelude() { return GL_VERTEX_PRELUDE; }

const char* CGlDevice::GetFragmentPrelude() { return GL_FRAGMENT_PRELUDE; }

// Needs the GL context to be current already. Failure shows as m_Error and an early return, with
// no exception; what was created until then is left to the destructor.
CGlDevice::CGlDevice(SDL_Window* window, const SPresentParameters& parameters) : m_Window(window)
{
    m_Parameters = parameters;
    if (m_Window == nullptr || epoxy_gl_version() < 33)
    {
        m_Error = "no OpenGL 3.3 context";
        return;
    }
    // A windowed device with either size missing takes both from the window. CreateBackBuffer
    // refuses a size of zero.
    if (m_Parameters.m_Windowed && (m_Parameters.m_BackBufferWidth == 0 || m_Parameters.m_BackBufferHeight == 0))
        SDL_GL_GetDrawableSize(m_Window, &m_Parameters.m_BackBufferWidth, &m_Parameters.m_BackBufferHeight);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    m_Caps.m_HardwareTransformAndLighting = true;
    m_Caps.m_VertexShaderVersion = 0x300;
    m_Caps.m_PixelShaderVersion = 0x300;
    m_Caps.m_MaxSimultaneousTextures = 8;
    m_Caps.m_MaxTextureBlendStages = 8;
    m_Caps.m_MaxVertexBlendMatrices = 4;
    m_Caps.m_MaxVertexBlendMatrixIndex = 255;
    m_Caps.m_MaxTextureSize = maxTexture;
    m_Caps.m_MaxSamples = maxSamples;
    m_Caps.m_Instancing = true;
    m_DisplayFormat = FMT_X8R8G8B8;
    // A core profile draws nothing without a bound vertex array. One serves all the draws and is
    // set up again each time; the empty one is for ApplyPresent, which reads no attributes.
    glGenVertexArrays(1, &m_VertexArray);
    glGenVertexArrays(1, &m_EmptyVertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_StreamBuffer);
    glGenBuffers(1, &m_StreamIndexBuffer);
    // Texel rows are packed without gaps. With GL's default of 4, a one-byte format 3 texels wide
    // would be read as 4 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Point sizes come from the vertex shaders.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // The checks run in this order and stop at the first failure, so m_Error holds the first
    // reason.
    if (!CreateFixedFunctionProgram() || !CreatePresentProgram() || !CreateBackBuffer())
        return;
    glGenTextures(1, &m_GammaTexture);
    SGammaRamp identity;
    // 257 stretches a byte exactly over 16 bits: 0 stays 0 and 255 * 257 = 65535. This ramp
    // therefore leaves colours unchanged.
    for (int i = 0; i < 256; ++i)
        identity.m_Red[i] = identity.m_Green[i] = identity.m_Blue[i] = static_cast<std::uint16_t>(i * 257);
    ApplyGammaRamp(identity);
    SDL_GL_SetSwapInterval(m_Parameters.m_PresentationInterval != 0 ? 1 : 0);
    InitialiseStateDefaults();
    ApplyAllStates();
    // Reached only after every step has succeeded.
    m_Valid = true;
}

// The context has to be current here too, since the names are deleted through GL.
CGlDevice::~CGlDevice()
{
    DestroyBackBuffer();
    if (m_FixedProgram)
        glDeleteProgram(m_FixedProgram);
    if (m_PresentProgram)
        glDeleteProgram(m_PresentProgram);
    if (m_GammaTexture)
        glDeleteTextures(1, &m_GammaTexture);
    if (m_StreamBuffer)
        glDeleteBuffers(1, &m_StreamBuffer);
    if (m_StreamIndexBuffer)
        glDeleteBuffers(1, &m_StreamIndexBuffer);
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
    if (m_EmptyVertexArray)
        glDeleteVertexArrays(1, &m_EmptyVertexArray);
}

bool CGlDevice::CreateFixedFunctionProgram()
{
    std::string errors;
    m_FixedProgram = GlLinkProgram(GlWithPrelude(FIXED_VERTEX_SOURCE, GL_VERTEX_PRELUDE),
                                   GlWithPrelude(FIXED_FRAGMENT_SOURCE, GL_FRAGMENT_PRELUDE), errors);
    if (m_FixedProgram == 0)
    {
        m_Error = "fixed-function shader: " + errors;
        return false;
    }
    // The locations are kept, so SetFixedFunctionUniforms needn't ask the driver at each draw.
    m_FixedUniforms = GlUniforms(m_FixedProgram);
    glUseProgram(m_FixedProgram);
    // The samplers are tied to units 0 and 1 once and keep that value with the program.
    // BindTextureUnit puts stage 0 and stage 1 on the same units.
    glUniform1i(glGetUniformLocation(m_FixedProgram, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(m_FixedProgram, "uTex1"), 1);
    return true;
}

// The units set here, 0 for the frame and 1 for the gamma ramp, have to match the bindings in
// ApplyPresent.
bool CGlDevice::CreatePresentProgram()
{
    std::string errors;
    m_PresentProgram = GlLinkProgram(PRESENT_VERTEX_SOURCE, PRESENT_FRAGMENT_SOURCE, errors);
    if (m_PresentProgram == 0)
    {
        m_Error = "present shader: " + errors;
        return false;
    }
    glUseProgram(m_PresentProgram);
    glUniform1i(glGetUniformLocation(m_PresentProgram, "uFrame"), 0);
    glUniform1i(glGetUniformLocation(m_PresentProgram, "uGamma"), 1);
    glUseProgram(0);
    return true;
}

// Builds up to three framebuffers of one size: the plain back buffer, a copy of the last presented
// frame and, if wanted, a multisampled one to draw into. The old ones must be destroyed first,
// because the names are overwritten. After a failure the part already made stays in the members
// for DestroyBackBuffer.
bool CGlDevice::CreateBackBuffer()
{
    const int width = m_Parameters.m_BackBufferWidth;
    const int height = m_Parameters.m_BackBufferHeight;
    if (width <= 0 || height <= 0)
    {
        m_Error = "back buffer of no size";
        return false;
    }
    // The colour is a texture and not a renderbuffer because ApplyPresent samples it.
    glGenTextures(1, &m_ColourTexture);
    glBindTexture(GL_TEXTURE_2D, m_ColourTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColourTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        m_Error = "back buffer incomplete";
        return false;
    }
    // The new copy holds no frame yet, so ReadPresentedFrame has to refuse until the next present.
    m_HasPresented = false;
    glGenTextures(1, &m_PresentedTexture);
    glBindTexture(GL_TEXTURE_2D, m_PresentedTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &m_PresentedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_PresentedFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_PresentedTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        m_Error = "copy of the presented frame incomplete";
        return false;
    }
    // A sample count the driver can't give turns multisampling off and isn't lowered to the
    // nearest: with a maximum of 8, a request of 4 gives 4, but 16, 1 or 0 give 0.
    m_Samples = m_Parameters.m_MultiSampleType >= 2 && m_Parameters.m_MultiSampleType <= m_Caps.m_MaxSamples
                    ? m_Parameters.m_MultiSampleType
                    : 0;
    if (m_Samples >= 2)
    {
        glGenRenderbuffers(1, &m_MultiColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_MultiColour);
        // Colour and depth must have the same number of samples, or the framebuffer would be
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &m_MultiDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_MultiDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &m_MultiFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_MultiFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_MultiColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_MultiDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            m_Error = "multisampled back buffer incomplete";
            return false;
        }
    }
    return true;
}

// Works on a half-built back buffer too, since GL ignores the name 0 in its delete calls. Clearing
// the names afterwards makes a second call harmless, as when the destructor follows a failed
// reset.
void CGlDevice::DestroyBackBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffers[3] = {m_Framebuffer, m_MultiFramebuffer, m_PresentedFramebuffer};
    glDeleteFramebuffers(3, framebuffers);
    const GLuint renderbuffers[3] = {m_DepthBuffer, m_MultiColour, m_MultiDepth};
    glDeleteRenderbuffers(3, renderbuffers);
    const GLuint textures[2] = {m_ColourTexture, m_PresentedTexture};
    glDeleteTextures(2, textures);
    m_Framebuffer = m_MultiFramebuffer = m_DepthBuffer = m_MultiColour = m_MultiDepth = m_ColourTexture = 0;
    m_PresentedFramebuffer = m_PresentedTexture = 0;
    m_HasPresented = false;
}

// Returns null with the log in errors if either shader or the link fails. Otherwise the new object
// holds the GL program.
CShaderProgram* CGlDevice::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                         std::string& errors)
{
    const GLuint program = GlLinkProgram(GlWithPrelude(vertexSource, GL_VERTEX_PRELUDE),
                                         GlWithPrelude(fragmentSource, GL_FRAGMENT_PRELUDE), errors);
    if (program == 0)
        return nullptr;
    return new CGlProgram(this, program);
}

void CGlDevice::ApplyBlendFunction()
{
    // GL sets both factors in one call, so a change of either reads both from the stored states.
    // The new value must therefore be stored before ApplyRenderState is called.
    glBlendFunc(GlBlend(GetRenderState(RS_SRCBLEND)), GlBlend(GetRenderState(RS_DESTBLEND)));
}

void CGlDevice::ApplyCull(std::uint32_t value)
{
    if (value == CULL_NONE)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    // The y flip in the vertex epilogue reverses the winding: a triangle clockwise in Direct3D is
    // counter-clockwise for GL, which is GL's front. Culling the counter-clockwise ones thus means
    // culling GL's back faces.
    glCullFace(value == CULL_CCW ? GL_BACK : GL_FRONT);
}

// Passes on the states that GL keeps itself. RestoreDrawState calls it again with stored values,
// so each case has to set GL fully from the value and not depend on what was set before.
void CGlDevice::ApplyRenderState(ERenderState state, std::uint32_t value)
{
    switch (state)
    {
    case RS_ZENABLE: value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); break;
    case RS_FILLMODE:
        glPolygonMode(GL_FRONT_AND_BACK, value == FILL_POINT ? GL_POINT : value == FILL_WIREFRAME ? GL_LINE : GL_FILL);
        break;
    case RS_ZWRITEENABLE: glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case RS_SRCBLEND:
    case RS_DESTBLEND: ApplyBlendFunction(); break;
    case RS_CULLMODE: ApplyCull(value); break;
    case RS_ZFUNC: glDepthFunc(GlCompare(value)); break;
    case RS_DITHERENABLE: value ? glEnable(GL_DITHER) : glDisable(GL_DITHER); break;
    case RS_ALPHABLENDENABLE: value ? glEnable(GL_BLEND) : glDisable(GL_BLEND); break;
    case RS_SCISSORTESTENABLE: value ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST); break;
    case RS_DEPTHBIAS:
    {
        const float bias = GlFloatFromBits(value);
        bias != 0.0f ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
        // The bias is given in depth units of 0 to 1 while GL counts in smallest steps of the
        // depth buffer; with 24 bits there are 2^24 of them. A bias of 0.0001 becomes about 1678
        // steps.
        glPolygonOffset(0.0f, bias * 16777216.0f);
        break;
    }
    case RS_COLORWRITEENABLE:
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha: 7 writes the colour and leaves alpha
        // alone.
        glColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
        break;
    case RS_BLENDOP:
        glBlendEquation(value == BLENDOP_SUBTRACT      ? GL_FUNC_SUBTRACT
                        : value == BLENDOP_REVSUBTRACT ? GL_FUNC_REVERSE_SUBTRACT
                        : value == BLENDOP_MIN         ? GL_MIN
                        : value == BLENDOP_MAX         ? GL_MAX
                                                       : GL_FUNC_ADD);
        break;
    default:
        // The alpha test, lighting and texture factor reach the shaders at the draw.
        break;
    }
}

// Nothing to do at the change: SetFixedFunctionUniforms reads the stage states when a draw uses
// the fixed-function program.
void CGlDevice::ApplyTextureStageState(int, ETextureStageState, std::uint32_t) {}

// BindTextureUnit reads the sampler states at each draw and writes them to the texture.
void CGlDevice::ApplySamplerState(int, ESamplerState, std::uint32_t) {}

// Textures are bound, and uploaded if needed, by ApplyDraw, so one changed several times between
// draws costs nothing here.
void CGlDevice::ApplyTexture(int, CBaseTexture*) {}

// The matrices are multiplied and sent by SetFixedFunctionUniforms at the draw.
void CGlDevice::ApplyTransform(ETransform, const SMatrix&) {}

void CGlDevice::ApplyMaterial(const SMaterial&) {}

// Row 0 of the framebuffer is the top of the picture, thanks to the flip in the epilogue, so the y
// coordinate goes to GL unchanged.
void CGlDevice::ApplyViewport(const SViewport& viewport)
{
    glViewport(static_cast<GLint>(viewport.m_X), static_cast<GLint>(viewport.m_Y),
               static_cast<GLsizei>(viewport.m_Width), static_cast<GLsizei>(viewport.m_Height));
    glDepthRange(viewport.m_MinZ, viewport.m_MaxZ);
}

// GL wants a corner and a size: left 10, top 20, right 110, bottom 70 becomes 100 by 50 at (10,
// 20). As with the viewport, y needs no flip.
void CGlDevice::ApplyScissorRect(const SRect& rect)
{
    glScissor(rect.m_Left, rect.m_Top, rect.m_Right - rect.m_Left, rect.m_Bottom - rect.m_Top);
}

// The layout, the streams and the indices are read at the draw: SetUpAttributes and ApplyDraw set
// them up in GL together, as the attribute pointers depend on the buffer bound at the time.
void CGlDevice::ApplyVertexLayout(std::uint32_t, CVertexDeclaration*) {}

void CGlDevice::ApplyStreamSource(int, const SStreamSource&) {}

void CGlDevice::ApplyIndices(CIndexBuffer*) {}

// Null leaves no program current; ApplyDraw then takes the fixed-function one.
void CGlDevice::ApplyProgram(CShaderProgram* program)
{
    glUseProgram(program ? program->m_BackEndName : 0);
}

// Weaves the three ramps into one row of 256 RGB texels for the present shader. Sixteen bits a
// channel keep the ramp's full precision.
void CGlDevice::ApplyGammaRamp(const SGammaRamp& ramp)
{
    std::uint16_t texels[256 * 3];
    for (int i = 0; i < 256; ++i)
    {
        texels[i * 3] = ramp.m_Red[i];
        texels[i * 3 + 1] = ramp.m_Green[i];
        texels[i * 3 + 2] = ramp.m_Blue[i];
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_GammaTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Colour value 255 is looked up at 1.0, the very end of the row. Clamping keeps it on the last
    // texel, where repeating would wrap it to the first. With nearest filtering a value v lands on
    // texel v.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glActiveTexture(GL_TEXTURE0);
    // The next draw binds its own textures again.
    glBindTexture(GL_TEXTURE_2D, 0);
}

// GL's clear ignores the viewport but obeys the scissor and the write masks, the reverse of what
// is wanted. The scissor therefore stands in for the viewport and the masks are opened, and
// RestoreDrawState sets the stored values again at the end.
void CGlDevice::ApplyClear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil)
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    // A clear fills the viewport, whatever the scissor and write masks say;
    // a viewport of the whole back buffer clears without a scissor (which
    // Mesa would turn into a draw).
    const SViewport& viewport = GetViewport();
    const bool whole = viewport.m_X == 0 && viewport.m_Y == 0 &&
                       static_cast<int>(viewport.m_Width) == m_Parameters.m_BackBufferWidth &&
                       static_cast<int>(viewport.m_Height) == m_Parameters.m_BackBufferHeight;
    if (whole)
        glDisable(GL_SCISSOR_TEST);
    else
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(viewport.m_X), static_cast<GLint>(viewport.m_Y),
                  static_cast<GLsizei>(viewport.m_Width), static_cast<GLsizei>(viewport.m_Height));
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The colour comes as ARGB: 0xFF8000FF is red 128/255, green 0, blue 1 and alpha 1.
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & CLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & CLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    glClear(mask);
    RestoreDrawState();
}

// Puts back from the stored states what clearing, presenting and reading back change directly in
// GL. Code that changes another state behind the store's back needs a line for it here, or the
// next draw runs with the wrong value.
void CGlDevice::RestoreDrawState()
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    GetRenderState(RS_SCISSORTESTENABLE) ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    ApplyScissorRect(GetScissorRect());
    ApplyViewport(GetViewport());
    ApplyRenderState(RS_COLORWRITEENABLE, GetRenderState(RS_COLORWRITEENABLE));
    ApplyRenderState(RS_ZWRITEENABLE, GetRenderState(RS_ZWRITEENABLE));
    ApplyRenderState(RS_ZENABLE, GetRenderState(RS_ZENABLE));
    ApplyRenderState(RS_ALPHABLENDENABLE, GetRenderState(RS_ALPHABLENDENABLE));
    ApplyRenderState(RS_CULLMODE, GetRenderState(RS_CULLMODE));
    ApplyRenderState(RS_FILLMODE, GetRenderState(RS_FILLMODE));
    glBindVertexArray(m_VertexArray);
    ApplyProgram(GetProgram());
}

// Creates the GL texture at first use and sends the texels whenever the dirty flag is set. It
// binds to whichever unit is active, so the caller has to select the unit first. For a texture
// that was rendered to, setting the flag again would replace the drawn picture with the texels in
// memory.
void CGlDevice::UploadTexture(CBaseTexture& texture)
{
    const GLenum target = texture.IsVolume() ? GL_TEXTURE_3D : GL_TEXTURE_2D;
    if (texture.m_BackEndName == 0)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture.m_BackEndName = name;
        // A fresh GL texture has no storage, so the upload below must run whatever the flag said.
        texture.m_Dirty = true;
    }
    glBindTexture(target, texture.m_BackEndName);
    if (!texture.m_Dirty)
        return;
    const SGlTexelFormat format = GlTexelFormat(texture.GetFormat());
    for (int level = 0; level < texture.GetLevelCount(); ++level)
    {
        SSurfaceDesc desc;
        texture.GetLevelDesc(level, desc);
        const void* texels = texture.GetLevelData(level).data();
        if (texture.IsVolume())
            glTexImage3D(target, level, format.m_Internal, desc.m_Width, desc.m_Height, desc.m_Depth, 0,
                         format.m_Format, format.m_Type, texels);
        else
            glTexImage2D(target, level, format.m_Internal, desc.m_Width, desc.m_Height, 0, format.m_Format,
                         format.m_Type, texels);
    }
    // Without this limit GL expects a chain down to 1x1 and treats a shorter one as incomplete
    // when a mip-map filter is on. Four levels give a last level of 3.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, texture.GetLevelCount() - 1);
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, format.m_Swizzle);
    texture.m_Dirty = false;
}

// Filters and address modes belong to the texture object in GL, while the device keeps them by
// stage. They are therefore written again at each bind, for the stage in hand.
void CGlDevice::BindTextureUnit(int stage)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    CBaseTexture* texture = GetTexture(stage);
    if (texture == nullptr)
    {
        // Both targets of the unit are cleared, since the stage may have held a flat or a volume
        // texture before.
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_3D, 0);
        return;
    }
    UploadTexture(*texture);
    const GLenum target = texture->IsVolume() ? GL_TEXTURE_3D : GL_TEXTURE_2D;
    const std::uint32_t minFilter = GetSamplerState(stage, SAMP_MINFILTER);
    const std::uint32_t magFilter = GetSamplerState(stage, SAMP_MAGFILTER);
    const std::uint32_t mipFilter = GetSamplerState(stage, SAMP_MIPFILTER);
    // Anisotropic filtering counts as linear, here and in the other filters.
    const bool linear = minFilter >= FILTER_LINEAR;
    // GL joins the minifying and the mip-map filter in one value. Linear with a point mip filter
    // gives GL_LINEAR_MIPMAP_NEAREST; without a mip filter only level 0 is read.
    GLint min = linear ? GL_LINEAR : GL_NEAREST;
    if (mipFilter == FILTER_POINT)
        min = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (mipFilter >= FILTER_LINEAR)
        min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter >= FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GlAddress(GetSamplerState(stage, SAMP_ADDRESSU)));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GlAddress(GetSamplerState(stage, SAMP_ADDRESSV)));
    glTexParameteri(target, GL_TEXTURE_WRAP_R, GlAddress(GetSamplerState(stage, SAMP_ADDRESSW)));
    float bias = 0.0f;
    const std::uint32_t biasBits = GetSamplerState(stage, SAMP_MIPMAPLODBIAS);
    std::memcpy(&bias, &biasBits, sizeof(bias));
    glTexParameterf(target, GL_TEXTURE_LOD_BIAS, bias);
}

// Creates the buffer at first use and sends its data when dirty. It stays bound to
// GL_ARRAY_BUFFER, which SetUpAttributes needs, because glVertexAttribPointer records the buffer
// bound at that moment.
std::uint32_t CGlDevice::UploadVertexBuffer(CVertexBuffer& buffer)
{
    if (buffer.m_BackEndName == 0)
    {
        GLuint name = 0;
        glGenBuffers(1, &name);
        buffer.m_BackEndName = name;
        buffer.m_Dirty = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer.m_BackEndName);
    if (buffer.m_Dirty)
    {
        glBufferData(GL_ARRAY_BUFFER, buffer.GetLength(), buffer.GetData().data(),
                     (buffer.GetUsage() & USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        buffer.m_Dirty = false;
    }
    return buffer.m_BackEndName;
}

std::uint32_t CGlDevice::UploadIndexBuffer(CIndexBuffer& buffer)
{
    if (buffer.m_BackEndName == 0)
    {
        GLuint name = 0;
        glGenBuffers(1, &name);
        buffer.m_BackEndName = name;
        buffer.m_Dirty = true;
    }
    // This binding is part of the bound vertex array, so m_VertexArray has to be bound before the
    // call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.m_BackEndName);
    if (buffer.m_Dirty)
    {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, buffer.GetLength(), buffer.GetData().data(), GL_STATIC_DRAW);
        buffer.m_Dirty = false;
    }
    return buffer.m_BackEndName;
}

// Describes the vertices of the buffer bound to GL_ARRAY_BUFFER. A vertex declaration takes
// precedence over the vertex format bits, and only its elements of stream 0 are used. The base is
// the byte at which the first vertex starts.
void CGlDevice::SetUpAttributes(std::uintptr_t base, int stride)
{
    std::vector<SGlAttribute> attributes;
    if (CVertexDeclaration* declaration = GetVertexDeclaration())
    {
        for (const SVertexElement& element : declaration->GetElements())
            if (element.m_Stream == 0)
                attributes.push_back(GlDeclarationAttribute(element));
    }
    else
        attributes = GlFvfAttributes(GetFVF());
    bool used[16] = {};
    for (const SGlAttribute& attribute : attributes)
    {
        if (attribute.m_Location < 0)
            continue;
        const GLuint location = static_cast<GLuint>(attribute.m_Location);
        used[location] = true;
        glEnableVertexAttribArray(location);
        // Offsets into the bound buffer, passed as GL takes them.
        glVertexAttribPointer(location, attribute.m_Size, attribute.m_Type, attribute.m_Normalised, stride,
                              reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(attribute.m_Offset)));
    }
    for (GLuint location = 0; location < 16; ++location)
        if (!used[location])
        {
            // The vertex array is shared by all draws, so an attribute left on by an earlier
            // layout would go on reading that draw's buffer. Once off, the shader gets the
            // attribute's constant value.
            glDisableVertexAttribArray(location);
            // A missing colour is white, as Direct3D's default diffuse.
            if (location == 2)
                glVertexAttrib4f(location, 1.0f, 1.0f, 1.0f, 1.0f);
        }
}

// Feeds the two preludes, for the fixed-function program as for any other. The program has to be
// current; a uniform it lacks has location -1, which GL ignores.
void CGlDevice::SetEpilogueUniforms(std::uint32_t program)
{
    const SViewport& viewport = GetViewport();
    // Half a pixel in clip units: 1/800 for a viewport 800 wide, as a pixel is 2/800. An empty
    // viewport gets 0 and avoids the division.
    const float halfX = viewport.m_Width ? 1.0f / static_cast<float>(viewport.m_Width) : 0.0f;
    const float halfY = viewport.m_Height ? 1.0f / static_cast<float>(viewport.m_Height) : 0.0f;
    glUniform2f(glGetUniformLocation(program, "uDeviceHalfPixel"), halfX, halfY);
    glUniform1i(glGetUniformLocation(program, "uDeviceAlphaTest"), GetRenderState(RS_ALPHATESTENABLE) ? 1 : 0);
    glUniform1i(glGetUniformLocation(program, "uDeviceAlphaFunc"), static_cast<GLint>(GetRenderState(RS_ALPHAFUNC)));
    // Only the low byte counts, matching the shader's alpha of 0 to 255.
    glUniform1f(glGetUniformLocation(program, "uDeviceAlphaRef"),
                static_cast<float>(GetRenderState(RS_ALPHAREF) & 0xFF));
}

// Sends everything the fixed-function shaders read, taken from the stored states at the time of
// the draw. The fixed-function program must be current. A uniform the linker dropped gives -1 and
// is skipped by GL.
void CGlDevice::SetFixedFunctionUniforms(bool points)
{
    auto location = [&](const char* name) {
        const auto found = m_FixedUniforms.find(name);
        return found == m_FixedUniforms.end() ? -1 : found->second;
    };
    // GL takes the four floats of each matrix row as a column, so the shader's matrix * vector is
    // the row vector times this product. The world matrix therefore has to come first and the
    // projection last.
    const SMatrix all = MatrixMultiply(MatrixMultiply(GetTransform(TS_WORLD), GetTransform(TS_VIEW)),
                                       GetTransform(TS_PROJECTION));
    glUniformMatrix4fv(location("uWorldViewProj"), 1, GL_FALSE, &all.m[0][0]);
    // Screen positions are known only from the vertex format; with a declaration set, the position
    // goes through the matrices.
    glUniform1i(location("uPretransformed"), GetVertexDeclaration() == nullptr && (GetFVF() & FVF_XYZRHW) ? 1 : 0);
    const SViewport& viewport = GetViewport();
    // The shader divides by the width and the height, so an empty viewport is sent as 1.
    glUniform4f(location("uViewportRect"), static_cast<float>(viewport.m_X), static_cast<float>(viewport.m_Y),
                static_cast<float>(viewport.m_Width ? viewport.m_Width : 1),
                static_cast<float>(viewport.m_Height ? viewport.m_Height : 1));
    glUniform1i(location("uLighting"), GetRenderState(RS_LIGHTING) ? 1 : 0);
    const SMatrix worldView = MatrixMultiply(GetTransform(TS_WORLD), GetTransform(TS_VIEW));
    glUniformMatrix4fv(location("uWorldView"), 1, GL_FALSE, &worldView.m[0][0]);
    // gl_PointCoord has a defined value only when points are drawn, so the state must not reach
    // other primitives.
    glUniform1i(location("uPointSprite"), points && GetRenderState(RS_POINTSPRITEENABLE) ? 1 : 0);
    glUniform1i(location("uPointScale"), GetRenderState(RS_POINTSCALEENABLE) ? 1 : 0);
    glUniform1f(location("uPointSize"), GlFloatFromBits(GetRenderState(RS_POINTSIZE)));
    glUniform1f(location("uPointSizeMin"), GlFloatFromBits(GetRenderState(RS_POINTSIZE_MIN)));
    glUniform3f(location("uPointScaleABC"), GlFloatFromBits(GetRenderState(RS_POINTSCALE_A)),
                GlFloatFromBits(GetRenderState(RS_POINTSCALE_B)), GlFloatFromBits(GetRenderState(RS_POINTSCALE_C)));
    const SMaterial& material = GetMaterial();
    glUniform4f(location("uMaterialDiffuse"), material.m_Diffuse.r, material.m_Diffuse.g, material.m_Diffuse.b,
                material.m_Diffuse.a);
    glUniform4f(location("uMaterialEmissive"), material.m_Emissive.r, material.m_Emissive.g, material.m_Emissive.b,
                material.m_Emissive.a);
    const std::uint32_t factor = GetRenderState(RS_TEXTUREFACTOR);
    // Like the clear colour, the factor is ARGB: 0x80FFFFFF is white with alpha 128/255.
    glUniform4f(location("uTextureFactor"), static_cast<float>((factor >> 16) & 0xFF) / 255.0f,
                static_cast<float>((factor >> 8) & 0xFF) / 255.0f, static_cast<float>(factor & 0xFF) / 255.0f,
                static_cast<float>((factor >> 24) & 0xFF) / 255.0f);
    // One row for each uniform, one column for each stage, so that a row can be sent as an int[2]
    // array in one call.
    GLint values[7][2];
    for (int stage = 0; stage < 2; ++stage)
    {
        CBaseTexture* texture = GetTexture(stage);
        // The shader samples through sampler2D, so a volume texture counts as none and the stage
        // reads white.
        values[0][stage] = texture != nullptr && !texture->IsVolume() ? 1 : 0;
        // The coordinate set is in the low 16 bits; whatever is above must not disturb the
        // shader's comparison with 1.
        values[1][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_TEXCOORDINDEX) & 0xFFFF);
        values[2][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_COLOROP));
        values[3][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_COLORARG1));
        values[4][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_COLORARG2));
        values[5][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_ALPHAOP));
        values[6][stage] = static_cast<GLint>(GetTextureStageState(stage, TSS_ALPHAARG1));
    }
    const GLint alphaArg2[2] = {static_cast<GLint>(GetTextureStageState(0, TSS_ALPHAARG2)),
                                static_cast<GLint>(GetTextureStageState(1, TSS_ALPHAARG2))};
    glUniform1iv(location("uHasTex"), 2, values[0]);
    glUniform1iv(location("uTexCoord"), 2, values[1]);
    glUniform1iv(location("uColorOp"), 2, values[2]);
    glUniform1iv(location("uColorArg1"), 2, values[3]);
    glUniform1iv(location("uColorArg2"), 2, values[4]);
    glUniform1iv(location("uAlphaOp"), 2, values[5]);
    glUniform1iv(location("uAlphaArg1"), 2, values[6]);
    glUniform1iv(location("uAlphaArg2"), 2, alphaArg2);
}

// Carries out one draw from the stored states: framebuffer, program, textures, uniforms, then
// vertices. The program has to be current before the uniforms, and the vertex buffer filled and
// bound before the attributes. Vertices come either from the caller's memory or from the buffers
// set on the device.
void CGlDevice::ApplyDraw(const SDrawCall& draw)
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glBindVertexArray(m_VertexArray);
    CShaderProgram* program = GetProgram();
    const GLuint name = program ? program->m_BackEndName : m_FixedProgram;
    glUseProgram(name);
    // The first two stages are visited even when empty, so that the fixed-function samplers don't
    // keep a texture of an earlier draw. Higher stages matter only when they hold one.
    for (int stage = 0; stage < MAX_TEXTURE_STAGES; ++stage)
        if (GetTexture(stage) != nullptr || stage < 2)
            BindTextureUnit(stage);
    glActiveTexture(GL_TEXTURE0);
    if (program == nullptr)
        SetFixedFunctionUniforms(draw.m_Type == PT_POINTLIST);
    SetEpilogueUniforms(name);

    const GLenum mode = GlPrimitive(draw.m_Type);
    // The vertices or indices to read: 10 triangles are 30 in a list and 12 in a strip.
    const int count = GetPrimitiveVertexCount(draw.m_Type, draw.m_Primitives);
    if (draw.m_UserVertices)
    {
        // Indices count from the start of the caller's array, so the upload begins at vertex 0 and
        // not at the lowest index used. With a lowest index of 4 and 8 vertices, 12 are sent.
        const int vertices = draw.m_Indexed ? draw.m_MinIndex + draw.m_NumVertices : count;
        glBindBuffer(GL_ARRAY_BUFFER, m_StreamBuffer);
        // glBufferData replaces the whole contents at each draw, so the caller's memory is free
        // once this returns.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * draw.m_UserStride, draw.m_UserVertices,
                     GL_STREAM_DRAW);
        SetUpAttributes(0, draw.m_UserStride);
        if (draw.m_Indexed)
        {
            const int indexBytes = draw.m_UserIndexFormat == FMT_INDEX32 ? 4 : 2;
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_StreamIndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * indexBytes, draw.m_UserIndices,
                         GL_STREAM_DRAW);
            glDrawElements(mode, count, indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        }
        else
            glDrawArrays(mode, 0, count);
        return;
    }
    // Without user vertices, stream 0 must hold a buffer, and an indexed draw needs an index
    // buffer set as well.
    const SStreamSource& stream = GetStreamSource(0);
    UploadVertexBuffer(*stream.m_Buffer);
    SetUpAttributes(static_cast<std::uintptr_t>(stream.m_Offset), stream.m_Stride);
    if (draw.m_Indexed)
    {
        CIndexBuffer* indices = GetIndices();
        UploadIndexBuffer(*indices);
        const int indexBytes = indices->GetFormat() == FMT_INDEX32 ? 4 : 2;
        // The start is turned from an index number into bytes: 6 with 16-bit indices is byte 12.
        // GL adds the base vertex to each index it reads, so the attributes need not be moved.
        glDrawElementsBaseVertex(mode, count, indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(draw.m_Start) * indexBytes),
                                 draw.m_BaseVertex);
    }
    else
        glDrawArrays(mode, draw.m_Start, count);
}

void CGlDevice::ApplyBeginScene()
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

void CGlDevice::ApplyEndScene() {}

// Copies colour between two framebuffers of back buffer size; from a multisampled one this also
// merges the samples, which needs equal rectangles. The scissor would cut the copy, so it is
// turned off. Bindings and scissor stay changed, and the callers end in RestoreDrawState.
void CGlDevice::CopyBackBufferColour(std::uint32_t from, std::uint32_t to)
{
    const int width = m_Parameters.m_BackBufferWidth;
    const int height = m_Parameters.m_BackBufferHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Without multisampling, drawing goes straight into m_Framebuffer and there is nothing to merge.
void CGlDevice::ResolveBackBuffer()
{
    if (m_Samples >= 2)
        CopyBackBufferColour(m_MultiFramebuffer, m_Framebuffer);
}

// Shows the back buffer in the window. The merge comes first, since both the kept copy and the
// window are made from m_Framebuffer. The copy is taken without the gamma ramp, which
// ReadFramebuffer applies when it is read.
void CGlDevice::ApplyPresent()
{
    ResolveBackBuffer();
    CopyBackBufferColour(m_Framebuffer, m_PresentedFramebuffer);
    m_HasPresented = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int width = 0;
    int height = 0;
    // The window may have another size than the back buffer; the triangle then stretches the frame
    // over it.
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    glViewport(0, 0, width, height);
    // The game's states still hold at this point, and any of these could hide or alter the
    // triangle, for example wireframe or a closed colour mask.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_PresentProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_ColourTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_GammaTexture);
    // The three vertices are made in the shader, so no attribute may be enabled.
    glBindVertexArray(m_EmptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    SDL_GL_SwapWindow(m_Window);
    // Goes back from the window to the back buffer and to the stored states, so drawing can go on
    // at once.
    RestoreDrawState();
}

// Reads level 0 as floats, whatever the format: a stored byte of 255 comes as 1.0. A volume
// texture, or one without a level 0, gives false.
bool CGlDevice::ReadTextureRed(CBaseTexture& texture, std::vector<float>& red)
{
    SSurfaceDesc desc;
    if (texture.IsVolume() || !texture.GetLevelDesc(0, desc))
        return false;
    // The texture may never have been drawn with, so its texels are first brought to GL.
    UploadTexture(texture);
    red.assign(static_cast<std::size_t>(desc.m_Width) * static_cast<std::size_t>(desc.m_Height), 0.0f);
    // The read borrows the active unit's binding and gives it back.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture.m_BackEndName);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, red.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return true;
}

// Gives the frame being drawn, presented or not. Multisampled drawing has to be merged first, as
// samples can't be read directly.
bool CGlDevice::ReadFrame(std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    ResolveBackBuffer();
    ReadFramebuffer(m_Framebuffer, pixels, width, height);
    return true;
}

// Gives the last presented frame, even after drawing of the next has begun. False until something
// was presented since the back buffer was made, so also right after a reset.
bool CGlDevice::ReadPresentedFrame(std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    if (!m_HasPresented)
        return false;
    ReadFramebuffer(m_PresentedFramebuffer, pixels, width, height);
    return true;
}

// Returns four bytes a pixel in the order B, G, R, A, with the top row first: row 0 is the top in
// these framebuffers, so nothing is flipped. The gamma ramp is the one set at the time of reading.
void CGlDevice::ReadFramebuffer(std::uint32_t framebuffer, std::vector<std::uint8_t>& pixels, int& width,
                                int& height)
{
    width = m_Parameters.m_BackBufferWidth;
    height = m_Parameters.m_BackBufferHeight;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // What the window shows has the gamma ramp applied.
    const SGammaRamp& ramp = GetGammaRamp();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        // The ramp has 16 bits and the pixel 8, so the high byte is kept. With the identity ramp
        // 200 gives 200 * 257 = 51400, and shifted by 8 it is 200 again. Alpha stays as read.
        pixels[i] = static_cast<std::uint8_t>(ramp.m_Blue[pixels[i]] >> 8);
        pixels[i + 1] = static_cast<std::uint8_t>(ramp.m_Green[pixels[i + 1]] >> 8);
        pixels[i + 2] = static_cast<std::uint8_t>(ramp.m_Red[pixels[i + 2]] >> 8);
    }
    RestoreDrawState();
}

// Remakes the back buffer for new parameters. The old one goes first, while its names are still
// known. Textures, buffers and programs aren't touched. False means CreateBackBuffer failed, with
// the reason in m_Error.
bool CGlDevice::ApplyReset(const SPresentParameters& parameters)
{
    DestroyBackBuffer();
    m_Parameters = parameters;
    if (m_Parameters.m_Windowed && (m_Parameters.m_BackBufferWidth == 0 || m_Parameters.m_BackBufferHeight == 0))
        SDL_GL_GetDrawableSize(m_Window, &m_Parameters.m_BackBufferWidth, &m_Parameters.m_BackBufferHeight);
    SDL_GL_SetSwapInterval(m_Parameters.m_PresentationInterval != 0 ? 1 : 0);
    return CreateBackBuffer();
}

// Deletes the GL object behind a resource, by its kind. A resource that never reached GL has the
// name 0 and needs nothing.
void CGlDevice::ReleaseBackEnd(CDeviceResource& resource)
{
    if (resource.m_BackEndName == 0)
        return;
    const GLuint name = resource.m_BackEndName;
    switch (resource.GetResourceKind())
    {
    case CDeviceResource::RESOURCE_TEXTURE: glDeleteTextures(1, &name); break;
    case CDeviceResource::RESOURCE_VERTEX_BUFFER:
    case CDeviceResource::RESOURCE_INDEX_BUFFER: glDeleteBuffers(1, &name); break;
    case CDeviceResource::RESOURCE_PROGRAM: glDeleteProgram(name); break;
    default: break;
    }
    // With the name back at 0, a texture or buffer used again is created and filled anew by its
    // upload function, and a second release does nothing.
    resource.m_BackEndName = 0;
}

// The one place that decides where drawing goes: the render target if one is set, then the
// multisampled back buffer, then the plain one. Drawing and clearing ask it each time.
std::uint32_t CGlDevice::DrawFramebuffer() const
{
    if (m_TargetFramebuffer != 0)
        return m_TargetFramebuffer;
    return m_Samples >= 2 ? m_MultiFramebuffer : m_Framebuffer;
}

// Makes a framebuffer for each new target and deletes the one before; the texture itself is only
// attached. Null, a volume texture, or one GL can't render to leads back to the back buffer. Only
// colour is attached, so depth test and depth writes have no effect on a target.
void CGlDevice::ApplyRenderTarget(CBaseTexture* texture)
{
    if (m_TargetFramebuffer != 0)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_TargetFramebuffer);
        m_TargetFramebuffer = 0;
    }
    if (texture != nullptr && !texture->IsVolume())
    {
        // Gives the texture its name and storage; without them there would be nothing to attach.
        UploadTexture(*texture);
        glGenFramebuffers(1, &m_TargetFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->m_BackEndName, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &m_TargetFramebuffer);
            // The name must be 0 again, as DrawFramebuffer takes any other value for a target in
            // use.
            m_TargetFramebuffer = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}
