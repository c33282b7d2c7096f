// The effect handler: keys, ids, compilation with includes, reloads.

#include "graphics/effect_handler.h"

#include "graphics/device/shader_effect.h"
#include "graphics/texture_handler.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

#include <sstream>

CEffectHandler::CEffectHandler() = default;

// Defined here, where shader_effect.h is included, because the header only declares CShaderEffect
// and unique_ptr needs the full type to delete it.
CEffectHandler::~CEffectHandler() = default;

// A known key returns its id at once, and the path passed with it is then ignored. A new key
// always takes a slot, even when loading gave null, so a later ReloadEffect has a stored path to
// try again.
int CEffectHandler::LoadEffect(const std::string& path, const std::string& key, CDevice& device)
{
    const auto found = m_KeyMap.find(key);
    if (found != m_KeyMap.end() && found->second != 0)
        return found->second;
    m_Effects.push_back(LoadEffectFile(path, device));
    // The id is the size after the push, so the first effect gets 1 and sits at index 0.
    // m_Effects, m_Keys and m_Paths must grow together and never lose an entry, or ids would point
    // at the wrong slot.
    const int id = static_cast<int>(m_Effects.size());
    m_KeyMap[key] = id;
    m_Keys.push_back(key);
    m_Paths.push_back(path);
    return id;
}

CShaderEffect* CEffectHandler::GetEffect(int id) const
{
    if (id <= 0 || id > static_cast<int>(m_Effects.size()))
        return nullptr;
    return m_Effects[static_cast<std::size_t>(id - 1)].get();
}

int CEffectHandler::FindEffect(const std::string& key) const
{
    const auto found = m_KeyMap.find(key);
    return found != m_KeyMap.end() ? found->second : 0;
}

// Returns false for an unknown key as well as for a failed load.
bool CEffectHandler::ReloadEffect(const std::string& key, CDevice& device)
{
    const auto found = m_KeyMap.find(key);
    if (found == m_KeyMap.end() || found->second <= 0)
        return false;
    const std::size_t index = static_cast<std::size_t>(found->second - 1);
    std::unique_ptr<CShaderEffect> effect = LoadEffectFile(m_Paths[index], device);
    if (!effect)
        return false;
    // The slot is replaced only after the new effect has loaded, and the id stays the same. The
    // old effect is destroyed here, so pointers obtained earlier from GetEffect or GetEffects no
    // longer hold; keep ids instead.
    m_Effects[index] = std::move(effect);
    return true;
}

std::vector<CShaderEffect*> CEffectHandler::GetEffects() const
{
    std::vector<CShaderEffect*> effects;
    for (const auto& effect : m_Effects)
        effects.push_back(effect.get());
    return effects;
}

void CEffectHandler::OnLostDevice()
{
    // Slots of failed compilations hold null and must be skipped.
    for (const auto& effect : m_Effects)
        if (effect)
            effect->OnLostDevice();
}

void CEffectHandler::OnResetDevice()
{
    for (const auto& effect : m_Effects)
        if (effect)
            effect->OnResetDevice();
}

// The folder must be empty or end in a slash, since the name is simply appended: "fx/" and
// "lib/a.fxh" give "fx/lib/a.fxh". The path is written only on success.
bool CEffectHandler::ResolveIncludeName(const std::string& folder, const std::string& name, std::string& path)
{
    const std::string relative = MakeForwardSlashPath(name);
    if (relative.empty() || relative[0] == '/' || relative.find(':') != std::string::npos)
        return false;
    std::istringstream parts(relative);
    std::string part;
    // Whole components are compared, so "lib/../a.fxh" is refused while a name such as "a..b.fxh"
    // passes.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part == ".")
            return false;
    path = folder + relative;
    return true;
}

namespace
{
// The name of an include line (#include "name"), or false for any other line.
bool EffectIncludeLine(const std::string& line, std::string& name)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 8, "#include") != 0)
        return false;
    // A line that starts with #include but has no complete pair of quotes still counts as an
    // include, with an empty name. ResolveIncludeName then refuses it, so the load fails with a
    // message and the line does not slip into the source.
    const std::size_t open = line.find('"', at + 8);
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    name = open == std::string::npos || close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
    return true;
}

// A missing file, a failed read and a CFileException all end as false, so callers need no handler
// of their own for file errors.
bool EffectReadFile(const std::string& path, std::string& text)
{
    if (!CFile::Exists(path))
        return false;
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        CByteBuffer buffer;
        if (!file.ReadAll(buffer))
            return false;
        text.assign(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
} // namespace

// Appends the file to source line by line and calls itself where an include line stands, so
// included text lands exactly at that place. The folder is passed on unchanged, which keeps nested
// names relative to the top-level file. On failure source may already hold part of the text.
bool CEffectHandler::ReadEffectSource(const std::string& path, const std::string& folder, int depth,
                                      std::string& source, std::string& error)
{
    // The top-level file has depth 0, so with a limit of 16 the seventeenth nested level is
    // refused. This is also what ends a file that includes itself: #ifndef guards cannot, because
    // includes are expanded here without evaluating conditions.
    if (depth > MAX_INCLUDE_DEPTH)
    {
        error = "includes nested too deeply at " + path;
        return false;
    }
    std::string text;
    if (!EffectReadFile(path, text))
    {
        // An empty error marks the top-level file itself as unreadable; LoadEffectFile relies on
        // that to choose its log message.
        error = depth == 0 ? std::string() : "Couldn't open include file " + path + ".";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::string name;
        if (!EffectIncludeLine(line, name))
        {
            source += line;
            // getline drops the line end, so it is put back; without it the text of neighbouring
            // lines would run together.
            source += '\n';
            continue;
        }
        std::string includePath;
        if (!ResolveIncludeName(folder, name, includePath))
        {
            error = "include name not allowed: \"" + name + "\"";
            return false;
        }
        if (!ReadEffectSource(includePath, folder, depth + 1, source, error))
            return false;
    }
    return true;
}

std::unique_ptr<CShaderEffect> CEffectHandler::LoadEffectFile(const std::string& path, CDevice& device)
{
    const std::string filePath = MakeForwardSlashPath(path);
    const std::size_t slash = filePath.rfind('/');
    // The slash is kept, as ResolveIncludeName needs it: "fx/glow.fx" gives "fx/", and a bare file
    // name gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    std::string source;
    std::string error;
    if (!ReadEffectSource(filePath, folder, 0, source, error))
    {
        if (error.empty())
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path
                                               << ". Couldn't open file." << std::endl;
        else
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path
                                               << " with error: " << error << std::endl;
        return nullptr;
    }
    std::unique_ptr<CShaderEffect> effect = CShaderEffect::Create(device, source, error);
    if (!effect)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path
                                           << " with error: " << error << std::endl;
    return effect;
}
