#pragma once
// Descriptors of content packages ("dlc/*.dlc") and mods ("mod/*.mod") for the
// sample world and for tests, and the directory-settings file of a mod.

#include <string>
#include <vector>

struct SDescriptorSample
{
    std::string m_Name;
    // Relative to the folder that holds the "dlc" and "mod" folders.
    std::string m_Path;
    std::string m_Archive;
    std::vector<std::string> m_Dependencies;
    // Virtual folders that the package replaces.
    std::vector<std::string> m_Replacements;
    // One folder name below the user folder.
    std::string m_UserFolder;
};

inline constexpr const char* SAMPLE_PACKAGE_DESCRIPTOR = "dlc/sample_pack.dlc";
inline constexpr const char* SAMPLE_MOD_DESCRIPTOR = "mod/sample_mod.mod";

// One "key = value" line per member in the order name, path, archive,
// dependencies = { .. }, replace_path (once per folder), user_dir; empty
// members are left out (LF line ends). A text holding a double quote, a
// newline or a carriage return throws std::invalid_argument.
std::string BuildDescriptor(const SDescriptorSample& sample);

// The sample content package: "Sample Pack" in dlc/sample_pack.
SDescriptorSample GetSampleContentPackage();
// The sample mod: "Sample Mod" in mod/sample_mod, built on the sample
// package, replacing "events", with its own user sub-folder.
SDescriptorSample GetSampleMod();
std::string BuildSampleContentPackageDescriptor();
std::string BuildSampleModDescriptor();

// A mod's directory-settings file: its name, then a "replace" line per folder
// replaced and an "extend" line per folder extended.
std::string BuildDirectorySettingsModFile(const std::string& name, const std::vector<std::string>& replaced,
                                          const std::vector<std::string>& extended);
