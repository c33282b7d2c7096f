#pragma once
// An effect: GLSL 330 source with directive lines that name its techniques,
// their passes (the two entry functions and the render states a pass sets),
// its samplers and the semantics of its parameters:
//   //@technique NAME
//   //@pass vs=VertexFunction fs=FragmentFunction AlphaBlendEnable=1 SrcBlend=SRCALPHA
//   //@sampler tex0 unit=0 filter=linear
//   //@semantic WorldViewProjection WORLDVIEWPROJECTION
// Each pass compiles into one program: the source with VERTEX_SHADER or
// FRAGMENT_SHADER defined and a main calling the pass's function, then the
// device's epilogue. Vertex functions write gl_Position in the drawing code's
// clip space; fragment functions write outColor, which the device declares.
// Attributes take the names of GetAttributeName (inPosition, inColor0, ...). Parameters
// are set by name (or found by semantic) and reach the programs when a pass
// begins or changes are committed; a parameter no program declares is
// skipped. Begin saves the render states the technique's passes set, End
// restores them.

#include "graphics/device/device_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseTexture;
class CDevice;
class CShaderProgram;

class CShaderEffect
{
public:
    // Reads the directives and compiles every pass; null with the reason in
    // errors when a directive is malformed or a program does not build.
    static std::unique_ptr<CShaderEffect> Create(CDevice& device, const std::string& source, std::string& errors);
    CShaderEffect(const CShaderEffect&) = delete;
    CShaderEffect& operator=(const CShaderEffect&) = delete;
    ~CShaderEffect();

    // -1 for a technique the effect lacks.
    int GetTechniqueByName(const std::string& name) const;
    int GetTechniqueCount() const { return static_cast<int>(m_Techniques.size()); }
    // False, leaving the current technique, for an index it lacks.
    bool SetTechnique(int technique);
    bool SetTechniqueByName(const std::string& name);
    int GetCurrentTechnique() const { return m_CurrentTechnique; }
    const std::string& GetTechniqueName(int technique) const;

    // The parameter of the semantic (any case), or empty.
    std::string GetParameterBySemantic(const std::string& semantic) const;
    // Whether any pass's program declares the uniform.
    bool HasParameter(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, const SVector4& value);
    void SetMatrix(const std::string& name, const SMatrix& value);
    void SetFloatArray(const std::string& name, const float* values, int count);
    void SetTexture(const std::string& name, CBaseTexture* texture);

    // The floats last set on the parameter (empty for none or a texture).
    std::vector<float> GetFloats(const std::string& name) const;
    // The texture last set on the parameter, or null.
    CBaseTexture* GetTextureParameter(const std::string& name) const;

    // The number of passes of the current technique; saves the states they set.
    int Begin();
    // How often Begin was called (the benchmarks count effect set-ups).
    int GetBeginCount() const { return m_BeginCount; }
    // Binds the pass's program, sets its states, samplers and parameters.
    bool BeginPass(int pass);
    // Sends parameters set since BeginPass to the bound program.
    void CommitChanges();
    void EndPass();
    // Restores the states saved by Begin; the device is back on fixed function.
    void End();

    // Lost and reset: nothing of an effect lives in the default pool.
    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    struct SRenderStateSetting
    {
        ERenderState m_State;
        std::uint32_t m_Value;
    };
    struct SPass
    {
        std::string m_VertexFunction;
        std::string m_FragmentFunction;
        std::vector<SRenderStateSetting> m_States;
        CShaderProgram* m_Program = nullptr;
    };
    struct STechnique
    {
        std::string m_Name;
        std::vector<SPass> m_Passes;
    };
    struct SSampler
    {
        std::string m_Name;
        int m_Unit = 0;
        std::uint32_t m_Filter = FILTER_LINEAR;
    };
    struct SParameter
    {
        std::vector<float> m_Values;
        CBaseTexture* m_Texture = nullptr;
        bool m_IsTexture = false;
    };

    explicit CShaderEffect(CDevice& device) : m_Device(device) {}
    bool ParseDirectives(const std::string& source, std::string& errors);
    bool ParsePass(const std::string& line, SPass& pass, std::string& errors);
    bool Compile(const std::string& source, std::string& errors);
    void SetValues(const std::string& name, const float* values, int count);
    void UploadParameters(bool onlyChanged);
    const SSampler* FindSampler(const std::string& name) const;

    CDevice& m_Device;
    std::vector<STechnique> m_Techniques;
    std::vector<SSampler> m_Samplers;
    std::map<std::string, std::string> m_Semantics;
    std::map<std::string, SParameter> m_Parameters;
    // The entries set since the last upload; map entries stay where they
    // are, so a frame of parameter changes copies no names.
    std::vector<std::pair<const std::string, SParameter>*> m_Changed;
    int m_CurrentTechnique = 0;
    int m_CurrentPass = -1;
    int m_BeginCount = 0;
    std::vector<SRenderStateSetting> m_SavedStates;
};
