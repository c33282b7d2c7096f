#pragma once
// A file of the virtual file system: read from the search path, written to
// the write folder. Every failure to open, to read with Read and to write
// throws CFileException and logs under LOG_CATEGORY_VALKENRATH_ERROR.

#include "vfs/stream.h"

struct PHYSFS_File;

class CFile : public CStream
{
public:
    // type: TYPE_BINARY or TYPE_TEXT; path: a virtual path of relative
    // components ('\' is read as '/'). For writing, the folders of the path
    // are made in the write folder and the file is truncated, or appended to
    // when mode contains '+'.
    CFile(int type, const std::string& path, bool writing, const char* mode = "");
    ~CFile() override;

    // The next byte, or END_OF_STREAM once no byte could be read (then HasMore is false).
    int GetChar() override;
    // The file's length in bytes from the current position; false when fewer arrive.
    bool ReadAll(CByteBuffer& target) override;
    // Exactly count bytes, or CFileException with the file system's error text.
    bool Read(void* buffer, std::size_t count) override;
    bool ReadLines(std::vector<std::string>& lines) override;
    std::size_t WriteString(const std::string& text) override;
    std::size_t WriteLong(std::int32_t value) override;
    std::size_t WriteByte(std::uint8_t value) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // False once GetChar found the end, until Rewind.
    bool HasMore() override;
    bool Seek(std::int64_t position) override;
    void SeekEnd() override;
    bool Rewind() override;
    bool Flush() override;
    std::int32_t GetLength() override;
    // s1 in the high 16 bits, s2 in the low 16 bits; the empty file gives 0.
    std::uint32_t Checksum(std::int32_t length) override;

    // A 1 MiB write buffer for large files written in small pieces.
    void SetLargeBuffer();
    bool IsOpen() const { return m_Handle != nullptr; }
    // The real folder or archive that supplies the file (the write folder
    // for a file opened for writing); empty when none is named. For a file
    // read, looked up when first asked: most readers never ask, and each
    // look-up walks the search path.
    const std::string& GetRealFolder() const;

    // True when the path is non-empty, valid and exists on the search path
    // (a file or a folder).
    static bool Exists(const std::string& path);

protected:
    // For writers that open one file under another's name (the stream's path).
    CFile(int type, const std::string& path, const std::string& openPath, bool writing, bool append);
    // Closes the handle; false when the file system could not flush it.
    bool Close();

private:
    void Open(const std::string& openPath, bool append);
    void WriteOrThrow(const void* buffer, std::size_t count, const char* description);

    PHYSFS_File* m_Handle = nullptr;
    // The virtual path a file read was opened by, until GetRealFolder looks
    // its real folder up.
    mutable std::string m_VirtualPath;
    mutable std::string m_RealFolder;
    bool m_EndReached = false;
};

// Closes a raw file-system handle when it goes out of scope (for loaders that
// read a whole file through the file system directly).
class CloseHandleGuard
{
public:
    explicit CloseHandleGuard(PHYSFS_File* handle) : m_Handle(handle) {}
    CloseHandleGuard(const CloseHandleGuard&) = delete;
    CloseHandleGuard& operator=(const CloseHandleGuard&) = delete;
    ~CloseHandleGuard();

    PHYSFS_File* Get() const { return m_Handle; }

private:
    PHYSFS_File* m_Handle;
};
