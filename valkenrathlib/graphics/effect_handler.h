#pragma once
// CEffectHandler: owns every effect compiled from an effect file. Callers ask
// by a key (a short name or a path) with the file to compile; each key is
// compiled once and keeps its id (1 upwards, 0 meaning none) for the
// handler's life, also when its compilation failed (then the id refers to
// nothing until a reload succeeds). Effect files and their includes are read
// through the virtual file system; an include names a file relative to the
// folder of the top-level effect file, for nested includes too.

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class CShaderEffect;

class CEffectHandler
{
public:
    // Nested includes deeper than this fail the compilation.
    static constexpr int MAX_INCLUDE_DEPTH = 16;

    CEffectHandler();
    CEffectHandler(const CEffectHandler&) = delete;
    CEffectHandler& operator=(const CEffectHandler&) = delete;
    ~CEffectHandler();

    int LoadEffect(const std::string& path, const std::string& key, CDevice& device);
    // Null for id 0, an id never handed out, or a failed compilation.
    CShaderEffect* GetEffect(int id) const;
    // The id registered under the key, 0 for none.
    int FindEffect(const std::string& key) const;
    // Compiles the key's stored path again; a failure keeps the old effect.
    bool ReloadEffect(const std::string& key, CDevice& device);
    // The effects in id order, nulls included.
    std::vector<CShaderEffect*> GetEffects() const;
    void OnLostDevice();
    void OnResetDevice();
    // Null, with the log line, when the file or an include is missing or
    // the source does not compile.
    std::unique_ptr<CShaderEffect> LoadEffectFile(const std::string& path, CDevice& device);
    int GetEffectCount() const { return static_cast<int>(m_Effects.size()); }

    // The include name as a path under the folder prefix, or false for a
    // name that leaves it ("..", absolute names, drive letters).
    static bool ResolveIncludeName(const std::string& folder, const std::string& name, std::string& path);

private:
    // The file's text with its includes expanded; false with the reason.
    bool ReadEffectSource(const std::string& path, const std::string& folder, int depth, std::string& source,
                          std::string& error);

    std::vector<std::unique_ptr<CShaderEffect>> m_Effects;
    std::vector<std::string> m_Keys;
    std::vector<std::string> m_Paths;
    std::map<std::string, int> m_KeyMap;
};
