#pragma once
// The data checksum: one number summing the game's data files, so that two
// copies of the game can tell whether they play on the same data. It is
// added to the data number of the version record that the session compares.

// The game's version text, which the session's version record carries and
// the checksum sums.
inline constexpr const char* GAME_VERSION_TEXT = "Kvnr v4.02";

class CClock;
class CDirectorySettings;
class CLoadingScreen;
class CVersion;

// Adds the sums of the data folders to the version's data number: for each
// folder kind its base part unless a mod replaces it, and the mod's part
// when a mod names it; then the sum of the version's name. The order of the
// folders and files does not change the result.
void AddDataFolderChecksums(CVersion& version, const CDirectorySettings& settings);

// The start-up's checksum: shows "CREATING_CHKSUM" (the loading screen may be
// null), adds the folder sums and logs the time taken, the checksum line and
// the settings' test version line.
void CreateDataChecksum(CVersion& version, const CClock& clock, CLoadingScreen* loadingScreen);
