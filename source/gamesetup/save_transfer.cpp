// The saved-game transfer's rules and files.

#include "gamesetup/save_transfer.h"

#include "files/version.h"
#include "gamesetup/start_list_rows.h"
#include "net/largefile_handler.h"
#include "platform/exception.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "vfs/atomic_file.h"
#include "vfs/file.h"
#include "vfs/file_checks.h"
#include "vfs/stream.h"

#include <algorithm>
#include <cmath>

namespace
{
// Checks offered names and local copies, formats the progress text and moves whole files between
// disk and memory. ReadLocalSave measures this machine's copy and CanUseLocalCopy weighs that
// result against the offer. ReadSaveFile and StoreSaveFile turn a CException into false with a
// reason, so their callers test the result.
constexpr std::string_view SAVE_EXTENSION = ".kvnr";
constexpr char PROGRESS_COLOUR_CODE = '\xA7';

bool EndsWithExtension(std::string_view name)
{
    // A bare ".kvnr" is refused too, and the subtraction below cannot wrap.
    if (name.size() <= SAVE_EXTENSION.size())
        return false;
    const std::string_view end = name.substr(name.size() - SAVE_EXTENSION.size());
    return std::equal(end.begin(), end.end(), SAVE_EXTENSION.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}
} // namespace

bool IsReceivableSaveName(std::string_view name)
{
    // The cast matters where char is signed: the byte 0xE9 would be negative there and pass as
    // below 0x80.
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii && IsValidTransferName(name) && EndsWithExtension(name);
}

std::string GetSavedGamePath(const std::string& fileName)
{
    return GetSavedGameFolder() + "/" + fileName;
}

std::uint32_t GetSaveChecksum(const CByteBuffer& bytes)
{
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (std::size_t at = 0; at < bytes.GetSize(); ++at)
    {
        s1 += bytes.GetData()[at];
        if (s1 > CHECKSUM_MODULUS)
            s1 -= CHECKSUM_MODULUS;
        s2 += s1;
        if (s2 > CHECKSUM_MODULUS)
            s2 -= CHECKSUM_MODULUS;
    }
    // The plain sum takes the high half, the running sum of sums the low half: bytes 1 and 2 give
    // s1 = 3 and s2 = 4, so 0x00030004.
    return (s1 << 16) + s2;
}

SLocalSave ReadLocalSave(const std::string& path)
{
    SLocalSave local;
    try
    {
        if (!CFile::Exists(path))
            return local;
        CFile file(CStream::TYPE_BINARY, path, false);
        local.m_Size = file.GetLength();
        local.m_Checksum = GetFileChecksum(path);
    }
    catch (const CException&)
    {
        // A fresh record drops a length that was set before the checksum failed.
        return SLocalSave();
    }
    return local;
}

bool CanUseLocalCopy(std::int32_t offeredChecksum, std::int64_t offeredSize, const SLocalSave& local,
                     bool hotJoining)
{
    // Checksum 0 means no copy, so an offer of 0 never matches. The cast compares bit patterns: a
    // local 0xFFFFFFFF equals an offered -1.
    return !hotJoining && local.m_Checksum != 0 && static_cast<std::int32_t>(local.m_Checksum) == offeredChecksum &&
           local.m_Size >= 0 && local.m_Size == offeredSize;
}

std::string FormatSaveProgress(double fraction, bool done)
{
    // NaN would pass through clamp and has no defined conversion to int.
    const double clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    CLocalisedText text("SAVE_PROG");
    // The small addend offsets binary rounding: 0.29 * 100 comes out just under 29 and would show
    // 28. A fraction of 0.999 still shows 99.
    text.SetParameter("VALUE", static_cast<int>(std::floor(clamped * 100.0 + 1e-9)));
    std::string shown;
    shown += PROGRESS_COLOUR_CODE;
    shown += done ? 'G' : 'Y';
    shown += text.Format(GetCurrentTextFormat());
    shown += PROGRESS_COLOUR_CODE;
    shown += 'W';
    return shown;
}

bool ReadSaveFile(const std::string& path, CByteBuffer& bytes, std::string& error)
{
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (file.ReadAll(bytes))
            return true;
        error = "cannot read " + path;
    }
    catch (const CException& exception)
    {
        error = "cannot open " + path + ": " + exception.GetText();
    }
    return false;
}

bool StoreSaveFile(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& error)
{
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, path);
        // Empty data skips the write but is still committed, as an empty file.
        if (size > 0 && file.Write(data, size) != size)
        {
            error = "cannot write " + path;
            return false;
        }
        file.Commit();
        return true;
    }
    catch (const CException& exception)
    {
        error = "cannot write " + path + ": " + exception.GetText();
    }
    return false;
}
