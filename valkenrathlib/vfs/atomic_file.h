#pragma once
// Files written through a temporary file and a rename.

#include "vfs/file.h"

// Writes a file of the write folder so that a crash never leaves half of it:
// the bytes go to "<path>.tmp" beside it, and Commit renames that over the
// path. Destroyed without Commit, it deletes the temporary file and leaves
// the old file as it was. A temporary file left by a write that was cut short
// is removed when the next write of the path starts. Saves, caches and
// settings are written this way.
class CAtomicFile : public CFile
{
public:
    CAtomicFile(int type, const std::string& path);
    ~CAtomicFile() override;

    // Flushes and closes the temporary file, makes it durable and renames it
    // over the path; throws CFileException when any step fails (the old file
    // is then left as it was). Nothing may be written after it.
    void Commit();

    static std::string GetTemporaryPath(const std::string& path);

private:
    std::string m_TemporaryPath;
    bool m_Committed = false;
};
