#pragma once
// A folder of its own below the system's temporary folder for one test (tests
// run in parallel processes); removed with everything in it when the object goes.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CTempFolder
{
public:
    // Makes "<temporary folder>/<prefix>_XXXXXX" with a unique ending.
    explicit CTempFolder(const std::string& prefix)
    {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::string pattern = (temporary / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }

    ~CTempFolder()
    {
        if (m_Path.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }

    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // False when the folder could not be made; the path is empty then.
    bool IsMade() const { return !m_Path.empty(); }
    const std::filesystem::path& GetPath() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
