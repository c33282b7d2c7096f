// Effects: directives, compilation, parameters and passes.

#include "graphics/device/shader_effect.h"

#include "graphics/device/device.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <strings.h>

namespace
{
// Builds an effect from one shader source whose "//@" lines declare techniques, passes, samplers
// and semantics, and then runs its passes on a device. Create parses these directives first and
// compiles one program per pass after that. The setters only store values by name; BeginPass sends
// all of them to the pass's program, and CommitChanges sends those set since the last upload. A
// frame calls Begin, then BeginPass, draws and EndPass for each pass, then End, which puts back
// the render states that Begin saved.
std::vector<std::string> EffectWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". An empty value is
// accepted; an empty key or a word without '=' is refused.
bool EffectSplitSetting(const std::string& word, std::string& key, std::string& value)
{
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    key = word.substr(0, equals);
    value = word.substr(equals + 1);
    return true;
}

// A text search for exactly "void Name(", so the function has to be written with one space before
// its name and none before the bracket.
bool EffectHasFunction(const std::string& source, const std::string& name)
{
    return source.find("void " + name + "(") != std::string::npos;
}

std::string EffectUpper(std::string text)
{
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::unique_ptr<CShaderEffect> CShaderEffect::Create(CDevice& device, const std::string& source, std::string& errors)
{
    // Held by a unique_ptr from the start, so that when a later pass fails to compile, the
    // destructor releases the programs already made for the earlier ones.
    std::unique_ptr<CShaderEffect> effect(new CShaderEffect(device));
    if (!effect->ParseDirectives(source, errors) || !effect->Compile(source, errors))
        return nullptr;
    return effect;
}

CShaderEffect::~CShaderEffect()
{
    for (STechnique& technique : m_Techniques)
        for (SPass& pass : technique.m_Passes)
            if (pass.m_Program)
                pass.m_Program->Release();
}

// Reads what follows the word "pass", for example "vs=BlurVs fs=BlurPs" with render states after
// it in the same key=value form. Any key other than vs and fs has to be a known render state. A
// repeated vs or fs keeps the last value, while a repeated state is stored twice and BeginPass
// applies both in order.
bool CShaderEffect::ParsePass(const std::string& line, SPass& pass, std::string& errors)
{
    for (const std::string& word : EffectWords(line))
    {
        std::string key;
        std::string value;
        if (!EffectSplitSetting(word, key, value))
        {
            errors = "malformed pass setting: " + word;
            return false;
        }
        if (key == "vs")
            pass.m_VertexFunction = value;
        else if (key == "fs")
            pass.m_FragmentFunction = value;
        else
        {
            const int state = FindRenderStateByName(key);
            std::uint32_t parsed = 0;
            if (state < 0 || !ParseRenderStateValue(value, parsed))
            {
                errors = "unknown pass state: " + word;
                return false;
            }
            pass.m_States.push_back({static_cast<ERenderState>(state), parsed});
        }
    }
    // Only the presence of the two names is checked here; Compile checks that the source has the
    // functions.
    if (pass.m_VertexFunction.empty() || pass.m_FragmentFunction.empty())
    {
        errors = "a pass needs vs= and fs=";
        return false;
    }
    return true;
}

bool CShaderEffect::ParseDirectives(const std::string& source, std::string& errors)
{
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counts every line, not just those with directives, so the number in an error is the line
        // in the source as it was passed in.
        ++number;
        // The marker may stand anywhere in the line, so a directive can follow code.
        const std::size_t at = line.find("//@");
        if (at == std::string::npos)
            continue;
        std::istringstream words(line.substr(at + 3));
        std::string directive;
        words >> directive;
        std::string rest;
        // The rest of the line goes to ParsePass whole, whereas the other directives use the words
        // split from it. "//@ pass vs=A fs=B" gives the directive "pass" and the rest " vs=A
        // fs=B".
        std::getline(words, rest);
        const std::vector<std::string> arguments = EffectWords(rest);
        const std::string where = " (line " + std::to_string(number) + ")";
        if (directive == "technique")
        {
            if (arguments.size() != 1)
            {
                errors = "technique needs one name" + where;
                return false;
            }
            m_Techniques.push_back({arguments[0], {}});
        }
        else if (directive == "pass")
        {
            if (m_Techniques.empty())
            {
                errors = "pass outside a technique" + where;
                return false;
            }
            SPass pass;
            if (!ParsePass(rest, pass, errors))
            {
                errors += where;
                return false;
            }
            // A pass joins the technique declared last, so the order of the lines decides where it
            // belongs.
            m_Techniques.back().m_Passes.push_back(std::move(pass));
        }
        else if (directive == "sampler")
        {
            if (arguments.empty())
            {
                errors = "sampler needs a name" + where;
                return false;
            }
            SSampler sampler;
            sampler.m_Name = arguments[0];
            for (std::size_t i = 1; i < arguments.size(); ++i)
            {
                std::string key;
                std::string value;
                if (!EffectSplitSetting(arguments[i], key, value))
                {
                    errors = "malformed sampler setting" + where;
                    return false;
                }
                if (key == "unit")
                {
                    sampler.m_Unit = std::atoi(value.c_str());
                    // The unit is handed to the device as a texture and sampler stage, so it has
                    // to be below MAX_TEXTURE_STAGES.
                    if (sampler.m_Unit < 0 || sampler.m_Unit >= MAX_TEXTURE_STAGES)
                    {
                        errors = "sampler unit out of range" + where;
                        return false;
                    }
                }
                else if (key == "filter")
                    sampler.m_Filter = strcasecmp(value.c_str(), "point") == 0  ? FILTER_POINT
                                       : strcasecmp(value.c_str(), "none") == 0 ? FILTER_NONE
                                                                                 : FILTER_LINEAR;
            }
            m_Samplers.push_back(sampler);
        }
        else if (directive == "semantic")
        {
            if (arguments.size() != 2)
            {
                errors = "semantic needs a parameter and a name" + where;
                return false;
            }
            // Stored in upper case, the form GetParameterBySemantic looks up, so case does not
            // matter. "//@ semantic mWorld World" stores "mWorld" under "WORLD", and a later line
            // with the same semantic replaces it.
            m_Semantics[EffectUpper(arguments[1])] = arguments[0];
        }
        else
        {
            errors = "unknown directive " + directive + where;
            return false;
        }
    }
    // Begin, BeginPass and UploadParameters index the technique list without a check, so an effect
    // without techniques must not get past this point.
    if (m_Techniques.empty())
    {
        errors = "no technique";
        return false;
    }
    for (const STechnique& technique : m_Techniques)
        if (technique.m_Passes.empty())
        {
            errors = "technique " + technique.m_Name + " has no pass";
            return false;
        }
    return true;
}

bool CShaderEffect::Compile(const std::string& source, std::string& errors)
{
    for (STechnique& technique : m_Techniques)
        for (SPass& pass : technique.m_Passes)
        {
            if (!EffectHasFunction(source, pass.m_VertexFunction) ||
                !EffectHasFunction(source, pass.m_FragmentFunction))
            {
                errors = "technique " + technique.m_Name + " names a function the file lacks";
                return false;
            }
            // GLSL wants #version ahead of everything but comments and blank space, so it is put
            // before the source, which therefore must not bring its own.
            const std::string head = "#version 330 core\n";
            // Both stages compile the whole source, and the macro lets it tell them apart. The
            // main function is generated here, calling the pass's function and then the device's
            // epilogue, so the source must not define one. The line break before it keeps a
            // closing "//" comment in the source from swallowing it.
            const std::string vertex = head + "#define VERTEX_SHADER 1\n" + source + "\nvoid main() { " +
                                       pass.m_VertexFunction + "(); DeviceVertexEpilogue(); }\n";
            const std::string fragment = head + "#define FRAGMENT_SHADER 1\n" + source + "\nvoid main() { " +
                                         pass.m_FragmentFunction + "(); DeviceFragmentEpilogue(); }\n";
            // Stored in the pass at once, so that the destructor finds it if a later pass fails.
            pass.m_Program = m_Device.CreateProgram(vertex, fragment, errors);
            if (pass.m_Program == nullptr)
                return false;
        }
    return true;
}

// With two techniques of the same name the first one is found.
int CShaderEffect::GetTechniqueByName(const std::string& name) const
{
    for (std::size_t i = 0; i < m_Techniques.size(); ++i)
        if (m_Techniques[i].m_Name == name)
            return static_cast<int>(i);
    return -1;
}

bool CShaderEffect::SetTechnique(int technique)
{
    if (technique < 0 || technique >= GetTechniqueCount())
        return false;
    m_CurrentTechnique = technique;
    return true;
}

// An unknown name becomes -1, which SetTechnique refuses, so the current technique stays.
bool CShaderEffect::SetTechniqueByName(const std::string& name) { return SetTechnique(GetTechniqueByName(name)); }

const std::string& CShaderEffect::GetTechniqueName(int technique) const
{
    // The method returns a reference, so the empty name for an index out of range has to outlive
    // the call.
    static const std::string NONE;
    return technique >= 0 && technique < GetTechniqueCount() ? m_Techniques[static_cast<std::size_t>(technique)].m_Name
                                                              : NONE;
}

std::string CShaderEffect::GetParameterBySemantic(const std::string& semantic) const
{
    const auto found = m_Semantics.find(EffectUpper(semantic));
    return found == m_Semantics.end() ? std::string() : found->second;
}

// Looks through the programs of all techniques, not just the current one. A declared sampler
// counts even when no program has a uniform of that name.
bool CShaderEffect::HasParameter(const std::string& name) const
{
    for (const STechnique& technique : m_Techniques)
        for (const SPass& pass : technique.m_Passes)
            if (pass.m_Program && pass.m_Program->FindUniform(name) >= 0)
                return true;
    return FindSampler(name) != nullptr;
}

void CShaderEffect::SetValues(const std::string& name, const float* values, int count)
{
    // try_emplace keeps an entry that already exists. Map elements do not move when others are
    // added, so the address put into m_Changed stays valid.
    auto& entry = *m_Parameters.try_emplace(name).first;
    entry.second.m_Values.assign(values, values + count);
    // The flag follows the last setter used on the name and decides whether the upload sends
    // floats or binds a texture.
    entry.second.m_IsTexture = false;
    m_Changed.push_back(&entry);
}

void CShaderEffect::SetFloat(const std::string& name, float value) { SetValues(name, &value, 1); }

void CShaderEffect::SetVector(const std::string& name, const SVector4& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    SetValues(name, values, 4);
}

// Passes the sixteen floats in memory order, starting with m[0][0], without transposing them.
void CShaderEffect::SetMatrix(const std::string& name, const SMatrix& value) { SetValues(name, &value.m[0][0], 16); }

void CShaderEffect::SetFloatArray(const std::string& name, const float* values, int count)
{
    // A null pointer or a count below 1 changes nothing, so the earlier value stays.
    if (values != nullptr && count > 0)
        SetValues(name, values, count);
}

void CShaderEffect::SetTexture(const std::string& name, CBaseTexture* texture)
{
    auto& entry = *m_Parameters.try_emplace(name).first;
    entry.second.m_Texture = texture;
    entry.second.m_IsTexture = true;
    m_Changed.push_back(&entry);
}

const CShaderEffect::SSampler* CShaderEffect::FindSampler(const std::string& name) const
{
    for (const SSampler& sampler : m_Samplers)
        if (sampler.m_Name == name)
            return &sampler;
    return nullptr;
}

std::vector<float> CShaderEffect::GetFloats(const std::string& name) const
{
    const auto found = m_Parameters.find(name);
    return found == m_Parameters.end() ? std::vector<float>() : found->second.m_Values;
}

CBaseTexture* CShaderEffect::GetTextureParameter(const std::string& name) const
{
    const auto found = m_Parameters.find(name);
    return found == m_Parameters.end() ? nullptr : found->second.m_Texture;
}

int CShaderEffect::Begin()
{
    ++m_BeginCount;
    m_SavedStates.clear();
    const STechnique& technique = m_Techniques[static_cast<std::size_t>(m_CurrentTechnique)];
    // Covers all passes of the technique up front, while no pass has yet changed a state. A state
    // set by several passes is saved once, as a second entry would only repeat the same value.
    for (const SPass& pass : technique.m_Passes)
        for (const SRenderStateSetting& setting : pass.m_States)
        {
            const bool saved = std::any_of(m_SavedStates.begin(), m_SavedStates.end(),
                                           [&](const SRenderStateSetting& s) { return s.m_State == setting.m_State; });
            if (!saved)
                m_SavedStates.push_back({setting.m_State, m_Device.GetRenderState(setting.m_State)});
        }
    // The pass count is the bound for the caller's loop over BeginPass.
    return static_cast<int>(technique.m_Passes.size());
}

void CShaderEffect::UploadParameters(bool onlyChanged)
{
    const STechnique& technique = m_Techniques[static_cast<std::size_t>(m_CurrentTechnique)];
    // Outside a pass there is no program to write to. m_Changed is kept, and the next BeginPass
    // uploads all parameters anyway.
    if (m_CurrentPass < 0)
        return;
    CShaderProgram* program = technique.m_Passes[static_cast<std::size_t>(m_CurrentPass)].m_Program;
    auto upload = [&](const std::string& name, const SParameter& parameter) {
        if (parameter.m_IsTexture)
        {
            // A texture reaches the device through the unit of its sampler directive; without a
            // directive of that name it is not bound.
            if (const SSampler* sampler = FindSampler(name))
                m_Device.SetTexture(sampler->m_Unit, parameter.m_Texture);
            return;
        }
        // Parameters belong to the whole effect, so a pass's program may lack some of them; those
        // are skipped without an error.
        const int location = program->FindUniform(name);
        if (location >= 0 && !parameter.m_Values.empty())
            program->SetFloats(location, parameter.m_Values.data(), static_cast<int>(parameter.m_Values.size()));
    };
    if (onlyChanged)
    {
        // A name set twice since the last upload is listed twice, and both uploads send its latest
        // value.
        for (const auto* entry : m_Changed)
            upload(entry->first, entry->second);
    }
    else
        for (const auto& [name, parameter] : m_Parameters)
            upload(name, parameter);
    // Right after a full upload too, since whatever was listed has then been sent.
    m_Changed.clear();
}

bool CShaderEffect::BeginPass(int pass)
{
    const STechnique& technique = m_Techniques[static_cast<std::size_t>(m_CurrentTechnique)];
    if (pass < 0 || pass >= static_cast<int>(technique.m_Passes.size()))
        return false;
    m_CurrentPass = pass;
    const SPass& current = technique.m_Passes[static_cast<std::size_t>(pass)];
    m_Device.SetProgram(current.m_Program);
    for (const SRenderStateSetting& setting : current.m_States)
        m_Device.SetRenderState(setting.m_State, setting.m_Value);
    for (const SSampler& sampler : m_Samplers)
    {
        const int location = current.m_Program->FindUniform(sampler.m_Name);
        // The uniform receives the unit number; the texture for that unit is bound in
        // UploadParameters.
        if (location >= 0)
            current.m_Program->SetInt(location, sampler.m_Unit);
        m_Device.SetSamplerState(sampler.m_Unit, SAMP_MINFILTER, sampler.m_Filter);
        m_Device.SetSamplerState(sampler.m_Unit, SAMP_MAGFILTER, sampler.m_Filter);
    }
    // A full upload, because each program holds its own uniform values, and a parameter set during
    // another pass has not reached this one.
    UploadParameters(false);
    return true;
}

void CShaderEffect::CommitChanges() { UploadParameters(true); }

// Only marks that no pass is active, so CommitChanges does nothing until the next BeginPass. The
// program and render states stay on the device until End or another pass replaces them.
void CShaderEffect::EndPass() { m_CurrentPass = -1; }

void CShaderEffect::End()
{
    // Restores the render states saved by Begin. The sampler filters and textures set during the
    // passes are not saved, so they stay as the last pass left them.
    for (const SRenderStateSetting& setting : m_SavedStates)
        m_Device.SetRenderState(setting.m_State, setting.m_Value);
    m_SavedStates.clear();
    m_Device.SetProgram(nullptr);
}
