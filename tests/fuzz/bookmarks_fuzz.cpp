// Fuzzes the bookmark files: the first byte picks the common or the staged
// setup mode's bookmarks.txt of the tiny generated world, the rest replaces
// it, and the start-up's bookmark list is loaded from both. Every bookmark
// kept must name a safe folder (or none), must write and read back to the
// same written form, and must stay safe once made plain, as a bookmark from
// another machine is.

#include "bookmarks/bookmark.h"
#include "fuzz_input.h"
#include "fuzz_world.h"

#include <cstdlib>
#include <string>

namespace
{
std::string Written(const CBookmark& bookmark)
{
    return fuzz::WriteText([&](CWriter& writer) { bookmark.WriteMembers(writer); });
}

void CheckBookmark(const CBookmark& bookmark)
{
    fuzz::Require(bookmark.GetCgmFolder().empty() || CBookmark::IsSafeFolder(bookmark.GetCgmFolder()),
                  "A kept bookmark names a safe folder");
    const std::string written = Written(bookmark);
    CBookmark copy;
    copy.Read(*fuzz::MakeTextReader(written, "bookmark"));
    fuzz::RequireSame(written, Written(copy), "A bookmark written and read back");
    copy.MakePlain();
    fuzz::Require(copy.GetCgmFolder().empty() || CBookmark::IsSafeFolder(copy.GetCgmFolder()),
                  "A plain bookmark names a safe folder");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::CWorldFileTarget* const target = [] {
        auto* made = new fuzz::CWorldFileTarget({"common/bookmarks.txt", "cgm/bookmarks.txt"});
        made->Initialise(4096);
        // The country database, for the tags; unloaded before the
        // registries that its first load made are destroyed.
        LoadDatabasesBeforeMap();
        std::atexit(UnloadDatabases);
        return made;
    }();
    if (!target->Replace(data, size))
        return 0;
    CBookmarkList list;
    list.Load(GetStartBookmarkPaths());
    for (const CBookmarkList::EHalf half : {CBookmarkList::HALF_NORMAL, CBookmarkList::HALF_STAGED_SETUP})
        for (const CBookmark& bookmark : list.GetBookmarks(half))
            CheckBookmark(bookmark);
    return 0;
}
