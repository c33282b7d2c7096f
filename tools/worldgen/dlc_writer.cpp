// Descriptors of content packages and mods, and a mod's directory settings.

#include "worldgen/dlc_writer.h"

#include <stdexcept>

namespace
{
// Writes descriptors and directory settings as lines of keys and quoted values. BuildDescriptor
// and BuildDirectorySettingsModFile append to one string through AddLine, which leaves out empty
// values and hands the rest to Quoted. Quoted refuses a text it can't hold on one line instead of
// escaping it, and the exception discards the whole descriptor.
std::string Quoted(const std::string& text)
{
    if (text.find_first_of("\"\r\n") != std::string::npos)
        throw std::invalid_argument("A descriptor text holds a quote or a line end: " + text);
    return "\"" + text + "\"";
}

void AddLine(std::string& text, const char* key, const std::string& value)
{
    if (!value.empty())
        text += std::string(key) + " = " + Quoted(value) + "\n";
}
} // namespace

std::string BuildDescriptor(const SDescriptorSample& sample)
{
    std::string text;
    AddLine(text, "name", sample.m_Name);
    AddLine(text, "path", sample.m_Path);
    AddLine(text, "archive", sample.m_Archive);
    if (!sample.m_Dependencies.empty())
    {
        text += "dependencies = {";
        // Dependencies share one block and so go past AddLine: an empty name here is written as a
        // pair of quotes, not left out. The sample mod gives dependencies = { "Sample Pack" }.
        for (const std::string& name : sample.m_Dependencies)
            text.append(" ").append(Quoted(name));
        text += " }\n";
    }
    for (const std::string& folder : sample.m_Replacements)
        AddLine(text, "replace_path", folder);
    AddLine(text, "user_dir", sample.m_UserFolder);
    return text;
}

SDescriptorSample GetSampleContentPackage()
{
    SDescriptorSample sample;
    sample.m_Name = "Sample Pack";
    sample.m_Path = "dlc/sample_pack";
    return sample;
}

SDescriptorSample GetSampleMod()
{
    SDescriptorSample sample;
    sample.m_Name = "Sample Mod";
    sample.m_Path = "mod/sample_mod";
    // Must match the name set in GetSampleContentPackage, or the mod would depend on a package
    // that the sample does not describe.
    sample.m_Dependencies = {"Sample Pack"};
    sample.m_Replacements = {"events"};
    sample.m_UserFolder = "sample_mod";
    return sample;
}

std::string BuildSampleContentPackageDescriptor()
{
    return BuildDescriptor(GetSampleContentPackage());
}

std::string BuildSampleModDescriptor()
{
    return BuildDescriptor(GetSampleMod());
}

std::string BuildDirectorySettingsModFile(const std::string& name, const std::vector<std::string>& replaced,
                                          const std::vector<std::string>& extended)
{
    std::string text;
    AddLine(text, "name", name);
    for (const std::string& folder : replaced)
        AddLine(text, "replace", folder);
    for (const std::string& folder : extended)
        AddLine(text, "extend", folder);
    return text;
}
