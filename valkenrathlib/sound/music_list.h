#pragma once
// A playlist record: a folder and the file names of its tracks, read from a
// block with "dir" and any number of "file" keys.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CMusicList : public CPersistent
{
public:
    // "dir" sets the folder; every "file" appends a file name.
    bool ReadMember(CReader& reader, int token) override;

    // Folder + file name i, or the empty string when i is not below the count.
    std::string GetTrack(int index) const;
    int GetCount() const { return static_cast<int>(m_Files.size()); }

    const std::string& GetFolder() const { return m_Folder; }
    void SetFolder(const std::string& folder) { m_Folder = folder; }
    const std::vector<std::string>& GetFiles() const { return m_Files; }
    void AddFile(const std::string& file) { m_Files.push_back(file); }

private:
    std::string m_Folder;
    std::vector<std::string> m_Files;
};
