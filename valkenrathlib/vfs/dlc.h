#pragma once
// Content packages (folder "dlc") and mods (folder "mod"): each is announced by
// a small descriptor that names the package and the folder or archive holding
// its files. The manager scans the descriptors of the base and edition
// folders, then mounts the packages in front of them in the order that lets a
// package override what it depends on and lets mods override everything.

#include "persistence/persistent.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDlcDescriptor : public CPersistent
{
public:
    CDlcDescriptor();

    // name, path, archive, dependencies { .. }, replace_path (each occurrence
    // adds one), user_dir, checksum, affects_checksum. Other keys are reported
    // as unexpected. Nothing is ever written.
    bool ReadMember(CReader& reader, int token) override;

    // Named, with a folder or an archive.
    bool IsComplete() const;
    // Every path of the descriptor is safe to use: path and archive are
    // relative paths without "..", each replacement a relative virtual folder,
    // the user folder one plain folder name. Logs the first unsafe value.
    bool CheckPaths() const;
    // The path or archive as mounted: a real path below the folder the
    // descriptor was found in. Empty before the scan resolved it.
    const std::string& GetMountEntry() const { return m_MountEntry; }

    const std::string& GetName() const { return m_Name; }
    const std::string& GetDescriptorPath() const { return m_DescriptorPath; }
    const std::string& GetPath() const { return m_Path; }
    const std::string& GetArchive() const { return m_Archive; }
    const std::vector<std::string>& GetDependencies() const { return m_Dependencies; }
    const std::vector<std::string>& GetReplacements() const { return m_Replacements; }
    const std::string& GetUserFolder() const { return m_UserFolder; }
    const std::string& GetChecksum() const { return m_Checksum; }
    bool GetAffectsChecksum() const { return m_AffectsChecksum; }

    void SetDescriptorPath(const std::string& path) { m_DescriptorPath = path; }
    // Resolves the archive (when set) or the path against the search-path
    // entry (the base or edition folder) whose "dlc" or "mod" folder holds
    // the descriptor: "mod/x" of a descriptor in <base>/mod/ is <base>/mod/x,
    // with symbolic links followed. False when the value is not a safe
    // relative path, or (logged) when its real location is not inside the
    // real folder of the descriptor.
    bool ResolveMountEntry(const std::string& realFolder);

private:
    std::string m_Name;
    std::string m_DescriptorPath;
    std::string m_Path;
    std::string m_Archive;
    std::vector<std::string> m_Dependencies;
    std::vector<std::string> m_Replacements;
    std::string m_UserFolder;
    std::string m_Checksum;
    bool m_AffectsChecksum = true;
    std::string m_MountEntry;
};

class CDlcManager
{
public:
    static constexpr const char* PACKAGE_FOLDER = "dlc";
    static constexpr const char* MOD_FOLDER = "mod";
    static constexpr std::int64_t MOD_PRIORITY = -1000;

    // The manager of the program, made empty on first use.
    static CDlcManager& Get();

    CDlcManager();

    // Reads every "dlc/*.dlc" and "mod/*.mod" descriptor on the search path.
    // Only descriptors whose real folder is in the search-path snapshot are
    // taken (run it with the base and edition folders mounted): a descriptor
    // in the user folder, or in anything mounted after the last refresh, is
    // logged and ignored, so nothing the program writes can add a package.
    // A descriptor that is incomplete or holds an unsafe path is logged as
    // incorrect and skipped; of two with one name the first listed stays.
    void Scan();

    // Descriptor paths ("dlc/" or "mod/" and the file name), as the command
    // line's "exclude_dlc=" and "mod=" give them.
    void SetExclusions(const std::vector<std::string>& paths) { m_Exclusions = paths; }
    void SetSelectedMods(const std::vector<std::string>& paths) { m_SelectedMods = paths; }

    // Mounts every package that is not excluded and every selected mod in
    // front of the search path, refreshing the snapshot after each; then adds
    // their directory overrides and composes the user sub-folder. A
    // dependency cycle is logged and its dependencies within the cycle are
    // ignored, so the ordering always ends.
    void Mount();

    // The user folder names of the mounted packages joined by "_", in mount order.
    const std::string& GetUserSubFolder() const { return m_UserSubFolder; }
    // Descriptor paths of the mounted packages and mods in mount order (the
    // last one is searched first).
    const std::vector<std::string>& GetMounted() const { return m_Mounted; }
    const std::map<std::string, CDlcDescriptor>& GetPackages() const { return m_Packages; }
    const std::map<std::string, CDlcDescriptor>& GetMods() const { return m_Mods; }

    // "DLC:", then "*" and "name|descriptor path" for each package, then
    // "Mod:" and "name|descriptor path" for each mod, one line each ("\n").
    void ListPackages(std::string& text) const;

private:
    void ScanFolder(const char* folder, const char* suffix, const char* kind,
                    std::map<std::string, CDlcDescriptor>& descriptors);

    std::string m_PackageFolder;
    std::string m_ModFolder;
    std::vector<std::string> m_Exclusions;
    std::vector<std::string> m_SelectedMods;
    std::string m_UserSubFolder;
    std::vector<std::string> m_Mounted;
    std::map<std::string, CDlcDescriptor> m_Packages;
    std::map<std::string, CDlcDescriptor> m_Mods;
};
