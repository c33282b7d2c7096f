// The write-file stream over the atomic file of the virtual file system.

#include "persistence/write_file_stream.h"

#include "platform/exception.h"

CWriteFileStream::CWriteFileStream(const std::string& path, int mode) : CAtomicFile(mode, path)
{
}

bool CWriteFileStream::Close()
{
    if (m_Closed)
        return m_Committed;
    m_Closed = true;
    try
    {
        Commit();
        m_Committed = true;
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
