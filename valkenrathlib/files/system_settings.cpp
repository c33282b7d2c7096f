// The settings file: the engine's keys, reading and writing, and the report on
// the machine that loading writes to the log.

#include "files/system_settings.h"

#include "files/settings_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <chrono>
#include <cstdlib>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace
{
// The keyword of each language index; index 0 ("any") has none.
const int LANGUAGE_TOKENS[CTextFormat::LANGUAGE_COUNT] = {
    0,
    TOKEN_l_english,
    TOKEN_l_french,
    TOKEN_l_german,
    TOKEN_l_polish,
    TOKEN_l_spanish,
    TOKEN_l_italian,
    TOKEN_l_swedish,
    TOKEN_l_czech,
    TOKEN_l_hungarian,
    TOKEN_l_dutch,
    TOKEN_l_portugese,
    TOKEN_l_russian,
    TOKEN_l_finnish,
};

// The settings file is named on the command line: it must be a single file
// name, so that nothing outside the user folder is read or written.
bool IsSingleFileName(const std::string& name)
{
    // An empty name passes, and Load then reads no file, because it tests for an empty name before
    // it looks for one.
    if (name.empty())
        return true;
    std::string normalised;
    // The name must come through NormalisePath unchanged, so one that path handling would rewrite
    // is refused as well as one with a separator, such as "a/b" or "..\\x".
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != ".." &&
           CVirtualFileSystem::NormalisePath(name, normalised) && normalised == name;
}

// The number after "#" at the start of the kernel's version text ("#1 SMP ...").
std::uint32_t ParseBuildNumber(const char* version)
{
    // Without a leading "#" the result is 0. Digits are taken up to the first other character, so
    // "#45-x SMP" gives 45 and "#x" gives 0.
    const char* hash = version[0] == '#' ? version + 1 : nullptr;
    if (hash == nullptr)
        return 0;
    std::uint32_t build = 0;
    for (const char* c = hash; *c >= '0' && *c <= '9'; ++c)
        build = build * 10 + static_cast<std::uint32_t>(*c - '0');
    return build;
}

// The names are compared exactly, so any architecture outside these lists, "aarch64" for example,
// is reported as unknown, as is the empty name left when uname fails.
const char* GetCpuTypeText(const std::string& machine)
{
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686" || machine == "x86")
        return "CPU type: x86";
    if (machine == "x86_64" || machine == "amd64")
        return "CPU type: x64";
    if (machine == "ia64")
        return "CPU type: Intel Itanium";
    return "CPU type: Unknown";
}
} // namespace

// The gui block.

int CGuiSettings::GetLanguageToken(std::int32_t language)
{
    // The range check guards the table access. Index 0 passes it but also yields 0 from the table,
    // so callers need only test for 0.
    if (language < 0 || language >= CTextFormat::LANGUAGE_COUNT)
        return 0;
    return LANGUAGE_TOKENS[language];
}

std::int32_t CGuiSettings::GetLanguageOfToken(int token)
{
    // The search starts after index 0, whose table entry is 0, so a token of 0 is not taken for a
    // language and ends in -1.
    for (std::int32_t language = CTextFormat::LANGUAGE_ENGLISH; language < CTextFormat::LANGUAGE_COUNT; ++language)
        if (LANGUAGE_TOKENS[language] == token)
            return language;
    return -1;
}

void CGuiSettings::WriteMembers(CWriter& writer) const
{
    // An index without a keyword writes no language line, and a fresh object reading such a file
    // stays at English.
    if (const int token = GetLanguageToken(m_Format.m_Language); token != 0)
        writer.WriteTokenMember(TOKEN_language, token);
    if (m_HasSetLanguage)
        writer.WriteBool(TOKEN_has_set_language, true);
}

bool CGuiSettings::ReadMember(CReader& reader, int token)
{
    // Both keys take simple values. A block given to either, or to an unknown key, is skipped
    // whole and changes nothing.
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    switch (token)
    {
    case TOKEN_language:
        // An unknown keyword comes back as -1 and fails the test, so the earlier language stays.
        // Unlike a bad number in the outer block, this is not noted as a problem.
        if (const std::int32_t language = GetLanguageOfToken(reader.GetValueType()); language > 0)
            m_Format.m_Language = language;
        return true;
    case TOKEN_has_set_language: reader.ReadBool(m_HasSetLanguage); return true;
    default: return true;
    }
}

// The settings.

CSystemSettings::CSystemSettings() = default;

// The desktop size goes only to the graphics block; the other settings start from their member
// initialisers.
CSystemSettings::CSystemSettings(int desktopWidth, int desktopHeight) : m_Graphics(desktopWidth, desktopHeight)
{
}

CSystemSettings::~CSystemSettings()
{
    // Only an object that installed itself clears the source of the text format. Destroying a
    // settings object that was never installed leaves the current source alone.
    if (m_TextSettingsInstalled)
        SetTextSettings(nullptr);
}

void CSystemSettings::InstallTextSettings()
{
    SetTextSettings(this);
    m_TextSettingsInstalled = true;
}

// Refuses index 0 and anything outside the table and leaves the language as it was. It does not
// touch m_HasSetLanguage, which the caller sets through GetGuiSettings when the player made the
// choice.
bool CSystemSettings::SetLanguage(std::int32_t language)
{
    if (CGuiSettings::GetLanguageToken(language) == 0)
        return false;
    m_Gui.m_Format.m_Language = language;
    return true;
}

void CSystemSettings::SetMasterVolume(float volume)
{
    // This is the only setting with a negative lower limit: -250 becomes -100, -30 stays, and NaN
    // becomes 100.
    m_MasterVolume = ClampSetting(volume, MIN_MASTER_VOLUME, MAX_PERCENT, DEFAULT_VOLUME);
}

void CSystemSettings::SetSoundFxVolume(float volume)
{
    // Here the lower limit is 0, so -5 becomes 0, while an infinite value gives the default of 100
    // rather than the nearer limit.
    m_SoundFxVolume = ClampSetting(volume, 0.0f, MAX_PERCENT, DEFAULT_VOLUME);
}

void CSystemSettings::SetMusicVolume(float volume)
{
    m_MusicVolume = ClampSetting(volume, 0.0f, MAX_PERCENT, DEFAULT_VOLUME);
}

void CSystemSettings::SetAmbientVolume(float volume)
{
    // The fallback is 50 here, not the 100 of the other volumes.
    m_AmbientVolume = ClampSetting(volume, 0.0f, MAX_PERCENT, DEFAULT_AMBIENT_VOLUME);
}

void CSystemSettings::SetScrollSpeed(float speed)
{
    // For this and the other speeds 150 becomes 100 and NaN becomes 50.
    m_ScrollSpeed = ClampSetting(speed, 0.0f, MAX_PERCENT, DEFAULT_SPEED);
}

void CSystemSettings::SetCameraRotationSpeed(float speed)
{
    m_CameraRotationSpeed = ClampSetting(speed, 0.0f, MAX_PERCENT, DEFAULT_SPEED);
}

void CSystemSettings::SetZoomSpeed(float speed)
{
    m_ZoomSpeed = ClampSetting(speed, 0.0f, MAX_PERCENT, DEFAULT_SPEED);
}

void CSystemSettings::SetMouseSpeed(float speed)
{
    m_MouseSpeed = ClampSetting(speed, 0.0f, MAX_PERCENT, DEFAULT_SPEED);
}

// Load calls this after reading errors. It is virtual, so a derived class can reset its own values
// at the same moment. The values must agree with the member initialisers in the header, or a
// damaged file would give other defaults than a missing one.
void CSystemSettings::ResetAudioAndSpeeds()
{
    m_MasterVolume = DEFAULT_VOLUME;
    m_SoundFxVolume = DEFAULT_VOLUME;
    m_MusicVolume = DEFAULT_VOLUME;
    m_AmbientVolume = DEFAULT_AMBIENT_VOLUME;
    m_ScrollSpeed = DEFAULT_SPEED;
    m_CameraRotationSpeed = DEFAULT_SPEED;
    m_ZoomSpeed = DEFAULT_SPEED;
    m_MouseSpeed = DEFAULT_SPEED;
    m_PauseOnEvent = true;
}

void CSystemSettings::WriteMembers(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_gui, m_Gui);
    writer.WriteObjectMember(TOKEN_graphics, m_Graphics);
    WriteFloatMember(writer, TOKEN_sound_fx_volume, m_SoundFxVolume);
    WriteFloatMember(writer, TOKEN_music_volume, m_MusicVolume);
    WriteFloatMember(writer, TOKEN_scroll_speed, m_ScrollSpeed);
    WriteFloatMember(writer, TOKEN_camera_rotation_speed, m_CameraRotationSpeed);
    WriteFloatMember(writer, TOKEN_zoom_speed, m_ZoomSpeed);
    WriteFloatMember(writer, TOKEN_mouse_speed, m_MouseSpeed);
    WriteFloatMember(writer, TOKEN_master_volume, m_MasterVolume);
    WriteFloatMember(writer, TOKEN_ambient_volume, m_AmbientVolume);
    // Only the value that differs from the default is written, so a fresh object that finds no
    // such key keeps pausing on events.
    if (!m_PauseOnEvent)
        writer.WriteBool(TOKEN_pause_on_event, false);
}

// Every token is consumed here, unknown ones included, and the result is true for all of them. A
// derived class must therefore look for its own keys before it passes a token on, or they are
// noted as unknown and skipped.
bool CSystemSettings::ReadMember(CReader& reader, int token)
{
    // The float members and their setters, which keep each in its range.
    static constexpr struct
    {
        // Each row pairs the setter with the field it writes, so that the loop below can compare
        // the stored value with the one read.
        int m_Token;
        void (CSystemSettings::*m_Set)(float);
        float CSystemSettings::*m_Value;
    } FLOATS[] = {
        {TOKEN_master_volume, &CSystemSettings::SetMasterVolume, &CSystemSettings::m_MasterVolume},
        {TOKEN_sound_fx_volume, &CSystemSettings::SetSoundFxVolume, &CSystemSettings::m_SoundFxVolume},
        {TOKEN_music_volume, &CSystemSettings::SetMusicVolume, &CSystemSettings::m_MusicVolume},
        {TOKEN_ambient_volume, &CSystemSettings::SetAmbientVolume, &CSystemSettings::m_AmbientVolume},
        {TOKEN_scroll_speed, &CSystemSettings::SetScrollSpeed, &CSystemSettings::m_ScrollSpeed},
        {TOKEN_camera_rotation_speed, &CSystemSettings::SetCameraRotationSpeed,
         &CSystemSettings::m_CameraRotationSpeed},
        {TOKEN_zoom_speed, &CSystemSettings::SetZoomSpeed, &CSystemSettings::m_ZoomSpeed},
        {TOKEN_mouse_speed, &CSystemSettings::SetMouseSpeed, &CSystemSettings::m_MouseSpeed},
    };
    switch (token)
    {
    case TOKEN_gui: reader.ReadBlock(m_Gui); return true;
    case TOKEN_graphics: reader.ReadBlock(m_Graphics); return true;
    case TOKEN_pause_on_event: reader.ReadBool(m_PauseOnEvent); return true;
    default: break;
    }
    for (const auto& member : FLOATS)
        if (member.m_Token == token)
        {
            // A value that cannot be read as a number leaves the setting as it was.
            float value = 0.0f;
            if (!reader.ReadFloat(value))
                return true;
            (this->*member.m_Set)(value);
            // A difference means that the setter changed the value: scroll_speed=150 is stored as
            // 100 and noted. NaN is noted too, since it compares unequal to everything.
            if (this->*member.m_Value != value)
                NoteReadProblem(reader, "Out of range", reader.GetValueText());
            return true;
        }
    // Keys of other versions are skipped; the player is told of them, as
    // the next save drops them.
    NoteReadProblem(reader, "Unknown key", reader.GetKeyText());
    // The note uses the reader's current key and line, so it is made before the value is skipped.
    reader.SkipValue();
    return true;
}

void CSystemSettings::NoteReadProblem(const CReader& reader, const char* what, std::string_view token)
{
    std::string problem = reader.GetPath() + ", line " + std::to_string(reader.GetLine()) + ": " + what +
                          " token: " + std::string(token);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Settings: " << problem << std::endl;
    // The text is moved into the list, so it has to be logged first.
    m_ReadProblems.push_back(std::move(problem));
}

void CSystemSettings::Load(const std::string& fileName)
{
    m_FileName = fileName;
    if (!IsSingleFileName(fileName))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The settings file \"" << fileName
                                           << "\" is not a file name of the user folder; using " << DEFAULT_FILE_NAME
                                           << std::endl;
        m_FileName = DEFAULT_FILE_NAME;
    }
    if (!m_FileName.empty() && CFile::Exists(m_FileName))
    {
        // The reader has logged the errors; the values read stay, but sound
        // and speeds come back to safe values. The file is kept beside the
        // next one written, so that what could not be read is not lost.
        m_ReadProblems.clear();
        // These are the reader's own errors. Out-of-range values and unknown keys reach
        // m_ReadProblems through ReadMember during the call, which is why that list is cleared
        // beforehand.
        std::vector<std::string> errors;
        if (!ReadPersistentFile(m_FileName, *this, &errors))
        {
            // The reset also drops volumes and speeds that were read correctly; the language and
            // graphics options stay as read.
            ResetAudioAndSpeeds();
            LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                << "The settings file " << m_FileName << " has " << errors.size()
                << " error(s): the volumes, speeds and event pause are back at their defaults" << std::endl;
            m_ReadProblems.insert(m_ReadProblems.end(), errors.begin(), errors.end());
        }
        // One note is enough to keep the file, even when the reader reported no error, because the
        // next save would replace the user's text.
        if (!m_ReadProblems.empty())
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Settings: " << m_FileName << " is kept as " << GetUnreadFileName()
                                             << " when the settings are written" << std::endl;
            ReadUnreadBytes();
        }
    }
    WriteSystemReport();
    // Runs after the file has been read, and also when there was none.
    m_Graphics.DetectAdapter();
}

void CSystemSettings::ReadUnreadBytes()
{
    try
    {
        CFile file(CStream::TYPE_BINARY, m_FileName, false);
        CByteBuffer bytes;
        if (file.ReadAll(bytes))
            m_UnreadBytes.assign(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    }
    catch (const CFileException& exception)
    {
        // A failure is logged and goes no further, so start-up continues.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The settings file " << m_FileName
                                           << " cannot be read again to keep it: " << exception.GetText() << std::endl;
    }
}

void CSystemSettings::KeepUnreadFile() const
{
    // Nothing is held when the file was read without problems or an earlier save has already kept
    // it.
    if (m_UnreadBytes.empty())
        return;
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, GetUnreadFileName());
        // A short write throws before Commit, and the handler below turns it into the message that
        // names the kept file.
        if (file.Write(m_UnreadBytes.data(), m_UnreadBytes.size()) != m_UnreadBytes.size())
            throw CFileException(__FILE__, __LINE__, "cannot write " + GetUnreadFileName());
        file.Commit();
    }
    catch (const CFileException&)
    {
        throw CFileException(__FILE__, __LINE__,
                             "Could not keep the settings file that was not read whole as " + GetUnreadFileName());
    }
    // Cleared only after Commit, so after a failure the bytes are still held and the next Save
    // tries again. The field is mutable because Save is const.
    m_UnreadBytes.clear();
}

void CSystemSettings::Save() const
{
    // The file that could not be read whole goes beside before it is replaced.
    KeepUnreadFile();
    // Not reached when KeepUnreadFile throws, so the settings file is not replaced before its
    // unread text has been kept.
    if (!WritePersistentFile(m_FileName, *this))
        throw CFileException(__FILE__, __LINE__, "Could not write the settings file " + m_FileName);
}

// The system report.

std::uint64_t CSystemSettings::GetReportedMemoryMegabytes(std::uint64_t bytes)
{
    // Adding 16 MB less one byte and clearing the low four bits rounds up to a multiple of 16 MB.
    // 8,000,000,000 bytes give 7645 after the shift and 7632 after the mask; one byte gives 16 and
    // zero stays 0.
    return ((bytes + 16777215u) >> 20) & ~static_cast<std::uint64_t>(15);
}

int CSystemSettings::MeasureCpuSpeed()
{
#if defined(__x86_64__) || defined(__i386__)
    using Clock = std::chrono::steady_clock;
    // The steady clock is not moved by changes of the system time, which would otherwise stretch
    // or cut the measured second.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
    const unsigned long long start = __rdtsc();
    while (Clock::now() <= end)
    {
    }
    const unsigned long long ticks = __rdtsc() - start;
    // Ticks in one second divided by a million are MHz: 3,000,000,000 ticks give 3000.
    return static_cast<int>(ticks / 1000000u);
#else
    return 0;
#endif
}

SSystemFacts CSystemSettings::GatherSystemFacts()
{
    SSystemFacts facts;
    // The kernel counts memory in units of mem_unit bytes. The count is widened to 64 bits before
    // it is multiplied, so the product does not overflow where long has 32 bits. If the call
    // fails, the report says 0MB.
    struct sysinfo info = {};
    if (sysinfo(&info) == 0)
        facts.m_TotalMemory = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    // The speed does not change while the program runs, and measuring takes a second.
    static const int cpuSpeed = MeasureCpuSpeed();
    facts.m_CpuSpeed = cpuSpeed;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, and the report then counts one processor.
    facts.m_ProcessorCount = processors > 0 ? static_cast<int>(processors) : 1;
    struct utsname names = {};
    // When uname fails, m_HasOsVersion stays false and the report has no operating system line.
    if (uname(&names) == 0)
    {
        facts.m_Machine = names.machine;
        facts.m_HasOsVersion = true;
        facts.m_OsName = names.sysname;
        facts.m_OsRelease = names.release;
        facts.m_OsBuild = ParseBuildNumber(names.version);
    }
    return facts;
}

std::vector<std::string> CSystemSettings::FormatSystemReport(const SSystemFacts& facts)
{
    std::vector<std::string> lines;
    lines.push_back("System memory:   " + std::to_string(GetReportedMemoryMegabytes(facts.m_TotalMemory)) + "MB");
    lines.push_back("CPU speed:       " + std::to_string(facts.m_CpuSpeed) + "MHz");
    lines.push_back("Number of processors: " + std::to_string(facts.m_ProcessorCount));
    lines.push_back(GetCpuTypeText(facts.m_Machine));
    if (facts.m_HasOsVersion)
    {
        const std::string name = facts.m_OsName == "Linux" ? "Linux " : "Unknown ";
        // Only the low 16 bits of the build are shown, so 65537 appears as 1.
        lines.push_back("OS: " + name + facts.m_OsRelease + "    Build: " + std::to_string(facts.m_OsBuild & 0xFFFF));
    }
    return lines;
}

void CSystemSettings::WriteSystemReport()
{
    // The first call in a process blocks for about a second while GatherSystemFacts measures the
    // processor speed.
    for (const std::string& line : FormatSystemReport(GatherSystemFacts()))
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << line << std::endl;
}
