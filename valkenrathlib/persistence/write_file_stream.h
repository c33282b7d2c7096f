#pragma once
// The stream a writer over a path writes to: a file of the write folder that
// is written beside the old one and renamed over it only when complete, so a
// crash or a failed save never leaves half a file.

#include <string>

#include "vfs/atomic_file.h"

class CWriteFileStream : public CAtomicFile
{
public:
    // mode: CStream::TYPE_TEXT (1) or TYPE_BINARY (0). The stream's path is the
    // path, its line counter 1. Throws CFileException when the file cannot be
    // opened.
    CWriteFileStream(const std::string& path, int mode);

    // Makes the written file replace the old one; false (logged) when that
    // fails. Destroyed without Close, the stream leaves the old file as it was.
    bool Close();
    bool IsClosed() const { return m_Closed; }

private:
    bool m_Closed = false;
    bool m_Committed = false;
};
