// The data checksum over the data folders of the base game and of a mod.

#include "gamestate/data_checksum.h"

#include "files/version.h"
#include "graphics/loading_screen.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// One listed folder of a kind: below the kind's root ("" the root itself).
struct SFolderSum
{
    // Joined to the root without a separator, so a subfolder carries its own leading slash: a root
    // of "data" and "/wars" give "data/wars".
    const char* m_SubFolder;
    const char* m_Extension;
    bool m_WithSubfolders;
};

struct SKindSums
{
    int m_Kind;
    std::vector<SFolderSum> m_Folders;
    // Single files below the kind's root, each summed whole.
    std::vector<const char*> m_Files;
};

const std::vector<SKindSums>& KindSums()
{
    // Built once, on the first call, and only read afterwards. A folder that is not listed here
    // leaves the data number unchanged. Where the subfolder flag is false, a nested folder needs
    // an entry of its own, as "/countries" has beside the common root.
    static const std::vector<SKindSums> kinds = {
        {DIRECTORY_COMMON, {{"", ".lua", false}, {"", ".txt", false}, {"/countries", ".txt", false}}, {}},
        {DIRECTORY_EVENTS, {{"", ".txt", false}}, {}},
        {DIRECTORY_MISSIONS, {{"", ".txt", false}}, {}},
        {DIRECTORY_UNITS, {{"", ".txt", false}, {"/models", ".txt", false}}, {}},
        {DIRECTORY_SCRIPT, {{"", ".lua", false}, {"/country", ".lua", false}}, {}},
        {DIRECTORY_TECHNOLOGIES, {{"", ".txt", false}}, {}},
        {DIRECTORY_DECISIONS, {{"", ".txt", false}}, {}},
        {DIRECTORY_HISTORY,
         {{"/countries", ".txt", false},
          {"/diplomacy", ".txt", false},
          {"/provinces", ".txt", true},
          {"/wars", ".txt", false},
          {"/leaders", ".txt", false},
          {"/units", ".txt", false}},
         {}},
        {DIRECTORY_MAP, {}, {"/default.map", "/cache/time", "/cache/adjacencies.bin"}},
        {DIRECTORY_CGM, {{"", ".txt", true}}, {}},
        {DIRECTORY_BATTLEPLANS, {{"", ".txt", true}, {"", ".pln", true}}, {}},
    };
    return kinds;
}

// Runs once for each root that counts, so the base and the mod are summed over the same list of
// folders and files.
void AddPart(CVersion& version, const SKindSums& kind, const std::string& root)
{
    for (const SFolderSum& folder : kind.m_Folders)
        version.AddDirectoryChecksum(root + folder.m_SubFolder, folder.m_Extension, folder.m_WithSubfolders);
    // The sum is taken unsigned because it may pass 32 bits, and signed overflow is undefined. It
    // wraps instead: a data number of -1 and a file sum of 3 give 2.
    for (const char* file : kind.m_Files)
        version.SetData(static_cast<std::int32_t>(static_cast<std::uint32_t>(version.GetData()) +
                                                  GetFileChecksum(root + file)));
}
} // namespace

void AddDataFolderChecksums(CVersion& version, const CDirectorySettings& settings)
{
    for (const SKindSums& kind : KindSums())
    {
        // Default mode sums the base only, replace the mod only, and extend both. In extend mode a
        // file that exists in both places therefore counts twice, once for each copy.
        const int mode = settings.GetMode(kind.m_Kind);
        if (mode != DIRECTORY_MODE_REPLACE)
            AddPart(version, kind, settings.GetFolder(kind.m_Kind));
        if (mode != DIRECTORY_MODE_DEFAULT)
            AddPart(version, kind, settings.GetModPath(kind.m_Kind));
    }
    // Added once, after the loop, whatever the modes are.
    version.SetData(static_cast<std::int32_t>(static_cast<std::uint32_t>(version.GetData()) +
                                              GetStringChecksum(version.GetName())));
}

// The sums go on top of the data number the version already holds; nothing here resets it, so a
// second call on the same version adds them again.
void CreateDataChecksum(CVersion& version, const CClock& clock, CLoadingScreen* loadingScreen)
{
    if (loadingScreen != nullptr)
        loadingScreen->DrawLoadingText(GetLocalisedText("CREATING_CHKSUM"), true);
    // Taken after the loading text is drawn, so the logged time covers the sums alone.
    const double start = clock.GetTime();
    AddDataFolderChecksums(version, CDirectorySettings::Get());
    const float seconds = static_cast<float>(clock.GetTime() - start);
    LOG(LOG_CATEGORY_TIMING) << "Creating checksum for all files took " << seconds << " seconds." << std::endl;
    LOG(LOG_CATEGORY_SETUP) << "Checksum is " << version.GetVersionText() << "    " << version.GetData() << std::endl;
    LOG(LOG_CATEGORY_SETUP) << "Testversion 4(settings)" << std::endl;
}
