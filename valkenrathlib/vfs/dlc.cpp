// Content packages and mods: reading their descriptors, ordering them by
// priority and dependencies, mounting them and their directory overrides.

#include "vfs/dlc.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
bool IsRelativePath(const std::string& path)
{
    std::string normalised;
    return CVirtualFileSystem::NormalisePath(path, normalised);
}

// Both paths canonical; true when path is below folder (not folder itself).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto inner = path.begin();
    for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner)
        if (inner == path.end() || *inner != *outer)
            return false;
    return inner != path.end();
}

void LogUnsafe(const std::string& descriptorPath, const char* key, const std::string& value)
{
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Unsafe path in descriptor " << descriptorPath << ": " << key << " = \""
                                       << value << "\"" << std::endl;
}

struct SCandidate
{
    std::int64_t m_Priority;
    const CDlcDescriptor* m_Descriptor;
};

// For each candidate, the candidates its dependencies name, in the order of
// its dependencies and then of the list; a name that matches nothing is ignored.
std::vector<std::vector<std::size_t>> FindDependencies(const std::vector<SCandidate>& candidates)
{
    std::vector<std::vector<std::size_t>> edges(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (const std::string& name : candidates[i].m_Descriptor->GetDependencies())
            for (std::size_t j = 0; j < candidates.size(); ++j)
                if (candidates[j].m_Descriptor->GetName() == name)
                    edges[i].push_back(j);
    return edges;
}

// Drops every dependency that lies on a cycle (a package naming itself
// included): raising priorities along a cycle would never stop. What is left
// is acyclic, so the priority passes settle.
void BreakCycles(const std::vector<SCandidate>& candidates, std::vector<std::vector<std::size_t>>& edges)
{
    const std::size_t count = candidates.size();
    // reaches[a][b]: b can be reached from a along one or more dependencies.
    std::vector<std::vector<bool>> reaches(count, std::vector<bool>(count, false));
    for (std::size_t start = 0; start < count; ++start)
    {
        std::vector<std::size_t> pending(edges[start].begin(), edges[start].end());
        while (!pending.empty())
        {
            const std::size_t next = pending.back();
            pending.pop_back();
            if (reaches[start][next])
                continue;
            reaches[start][next] = true;
            pending.insert(pending.end(), edges[next].begin(), edges[next].end());
        }
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        std::vector<std::size_t> kept;
        for (const std::size_t j : edges[i])
        {
            if (reaches[j][i])
            {
                LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Cyclic dependency ignored: \""
                                                   << candidates[i].m_Descriptor->GetName() << "\" depends on \""
                                                   << candidates[j].m_Descriptor->GetName() << "\"" << std::endl;
                continue;
            }
            kept.push_back(j);
        }
        edges[i] = std::move(kept);
    }
}
} // namespace

CDlcDescriptor::CDlcDescriptor() = default;

bool CDlcDescriptor::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_path: reader.ReadString(m_Path); return true;
    case TOKEN_archive: reader.ReadString(m_Archive); return true;
    case TOKEN_dependencies: ReadStringVector(reader, m_Dependencies); return true;
    case TOKEN_replace_path:
    {
        std::string folder;
        if (reader.ReadString(folder))
            m_Replacements.push_back(folder);
        return true;
    }
    case TOKEN_user_dir: reader.ReadString(m_UserFolder); return true;
    case TOKEN_checksum: reader.ReadString(m_Checksum); return true;
    case TOKEN_affects_checksum: reader.ReadBool(m_AffectsChecksum); return true;
    default: return false;
    }
}

bool CDlcDescriptor::IsComplete() const
{
    return !m_Name.empty() && (!m_Archive.empty() || !m_Path.empty());
}

bool CDlcDescriptor::CheckPaths() const
{
    if (!m_Path.empty() && !IsRelativePath(m_Path))
    {
        LogUnsafe(m_DescriptorPath, "path", m_Path);
        return false;
    }
    if (!m_Archive.empty() && !IsRelativePath(m_Archive))
    {
        LogUnsafe(m_DescriptorPath, "archive", m_Archive);
        return false;
    }
    for (const std::string& folder : m_Replacements)
    {
        if (!IsRelativePath(folder))
        {
            LogUnsafe(m_DescriptorPath, "replace_path", folder);
            return false;
        }
    }
    // The write folder moves into this sub-folder of the user folder: one
    // name, so that it can never leave the user folder.
    if (!m_UserFolder.empty() && !CVirtualFileSystem::IsPlainName(m_UserFolder))
    {
        LogUnsafe(m_DescriptorPath, "user_dir", m_UserFolder);
        return false;
    }
    return true;
}

bool CDlcDescriptor::ResolveMountEntry(const std::string& realFolder)
{
    m_MountEntry.clear();
    const bool archive = !m_Archive.empty();
    const std::string& value = archive ? m_Archive : m_Path;
    std::string relative;
    if (!CVirtualFileSystem::NormalisePath(value, relative) || realFolder.empty())
        return false;

    // Links are followed on both sides: a package whose folder or archive,
    // or any folder on the way to it, links out of the folder that holds its
    // descriptor would otherwise mount outside files as data.
    const std::filesystem::path entry(realFolder);
    const std::filesystem::path declaredIn = entry / std::filesystem::path(m_DescriptorPath).parent_path();
    std::error_code error;
    const std::filesystem::path container = std::filesystem::weakly_canonical(declaredIn, error);
    if (error)
        return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(entry / relative, error);
    if (error || !IsWithin(resolved, container))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Package outside its folder in descriptor " << m_DescriptorPath << ": "
                                           << (archive ? "archive" : "path") << " = \"" << value << "\"" << std::endl;
        return false;
    }
    m_MountEntry = resolved.string();
    return true;
}

CDlcManager& CDlcManager::Get()
{
    static const std::unique_ptr<CDlcManager> instance(new CDlcManager());
    return *instance;
}

CDlcManager::CDlcManager() : m_PackageFolder(PACKAGE_FOLDER), m_ModFolder(MOD_FOLDER)
{
}

void CDlcManager::Scan()
{
    m_PackageFolder = PACKAGE_FOLDER;
    m_ModFolder = MOD_FOLDER;
    m_Packages.clear();
    m_Mods.clear();
    ScanFolder(m_PackageFolder.c_str(), ".dlc", "DLC", m_Packages);
    ScanFolder(m_ModFolder.c_str(), ".mod", "MOD", m_Mods);
}

void CDlcManager::ScanFolder(const char* folder, const char* suffix, const char* kind,
                             std::map<std::string, CDlcDescriptor>& descriptors)
{
    const std::vector<std::string> scanned = CVirtualFileSystem::GetSearchPathList();
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(folder, names, suffix);
    for (const std::string& name : names)
    {
        const std::string descriptorPath = std::string(folder) + "/" + name;
        const std::string realFolder = CVirtualFileSystem::GetRealFolder(descriptorPath);
        if (std::find(scanned.begin(), scanned.end(), realFolder) == scanned.end())
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Descriptor outside the base and edition folders ignored: \""
                                               << descriptorPath << "\" in " << realFolder << std::endl;
            continue;
        }

        CDlcDescriptor descriptor;
        descriptor.SetDescriptorPath(descriptorPath);
        // Reading errors are logged by the reader; the descriptor is judged
        // on what was read.
        ReadPersistentFile(descriptorPath, descriptor);
        if (!descriptor.IsComplete() || !descriptor.CheckPaths() || !descriptor.ResolveMountEntry(realFolder))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Incorrect " << kind << " descriptor: \"" << name << "\""
                                               << std::endl;
            continue;
        }
        // Of two descriptors with one name, the one listed first stays.
        descriptors.emplace(descriptor.GetName(), descriptor);
    }
}

void CDlcManager::Mount()
{
    std::vector<SCandidate> candidates;
    for (const auto& [name, descriptor] : m_Packages)
        if (std::find(m_Exclusions.begin(), m_Exclusions.end(), descriptor.GetDescriptorPath()) == m_Exclusions.end())
            candidates.push_back({0, &descriptor});
    for (const auto& [name, descriptor] : m_Mods)
        if (std::find(m_SelectedMods.begin(), m_SelectedMods.end(), descriptor.GetDescriptorPath()) !=
            m_SelectedMods.end())
            candidates.push_back({MOD_PRIORITY, &descriptor});

    // A package rises above every candidate that depends on it, so that its
    // dependents are mounted after it and searched before it.
    std::vector<std::vector<std::size_t>> edges = FindDependencies(candidates);
    BreakCycles(candidates, edges);
    // Without cycles every priority stays within MOD_PRIORITY and the number
    // of candidates, and each pass but the last raises one; the bound only
    // guards that reasoning.
    const std::int64_t count = static_cast<std::int64_t>(candidates.size());
    const std::int64_t passLimit = count * (count - MOD_PRIORITY) + 1;
    for (std::int64_t pass = 0; pass < passLimit; ++pass)
    {
        bool changed = false;
        for (std::size_t i = 0; i < candidates.size(); ++i)
        {
            const std::int64_t priority = candidates[i].m_Priority;
            for (const std::size_t j : edges[i])
            {
                if (candidates[j].m_Priority <= priority)
                {
                    ++candidates[j].m_Priority;
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
    }

    std::stable_sort(candidates.begin(), candidates.end(), [](const SCandidate& a, const SCandidate& b) {
        if (a.m_Priority != b.m_Priority)
            return a.m_Priority > b.m_Priority;
        return a.m_Descriptor->GetName() > b.m_Descriptor->GetName();
    });

    // Every mount goes to the front: the last mounted is searched first.
    m_UserSubFolder.clear();
    m_Mounted.clear();
    for (const SCandidate& candidate : candidates)
    {
        const CDlcDescriptor& descriptor = *candidate.m_Descriptor;
        if (CVirtualFileSystem::Mount(descriptor.GetMountEntry()))
            m_Mounted.push_back(descriptor.GetDescriptorPath());
        CVirtualFileSystem::RefreshSearchPath();
        if (!descriptor.GetUserFolder().empty())
        {
            if (!m_UserSubFolder.empty())
                m_UserSubFolder += "_";
            m_UserSubFolder += descriptor.GetUserFolder();
        }
    }

    for (const SCandidate& candidate : candidates)
    {
        const CDlcDescriptor& descriptor = *candidate.m_Descriptor;
        for (const std::string& folder : descriptor.GetReplacements())
        {
            std::string virtualFolder;
            if (CVirtualFileSystem::NormalisePath(folder, virtualFolder))
                CVirtualFileSystem::AddDirectoryOverride(descriptor.GetMountEntry(), virtualFolder);
        }
    }
}

void CDlcManager::ListPackages(std::string& text) const
{
    text = "DLC:\n";
    for (const auto& [name, descriptor] : m_Packages)
        text += "*\n" + name + "|" + descriptor.GetDescriptorPath() + "\n";
    text += "Mod:\n";
    for (const auto& [name, descriptor] : m_Mods)
        text += name + "|" + descriptor.GetDescriptorPath() + "\n";
}
