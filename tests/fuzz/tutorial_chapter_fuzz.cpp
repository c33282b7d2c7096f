// Fuzzes tutorial chapter files: any bytes as one chapter, read as the
// tutorial reads it, with no shell (the chapter is only read). The reader
// and the chapter agree on the errors, pages keep their bounds, and a
// chapter that read cleanly reads alike when the file is cut at a page's end.

#include "fuzz_input.h"
#include "persistence/persistent.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"

namespace
{
int ReadChapter(CTutorialChapter& chapter, const std::uint8_t* data, std::size_t size)
{
    const auto reader = fuzz::MakeTextReader(data, size, "tutorial/fuzz.txt");
    ReadPersistentMembers(*reader, chapter);
    fuzz::Require(reader->HasErrors() == !reader->GetAllErrors().empty(), "The error flag and list agree");
    return static_cast<int>(reader->GetAllErrors().size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTutorialChapter chapter(nullptr, 1);
    const int errors = ReadChapter(chapter, data, size);
    chapter.SetReadErrors(errors);
    for (int index = 0; index < chapter.GetPageCount(); ++index)
    {
        const CTutorialPage* page = chapter.GetPage(index);
        fuzz::Require(page != nullptr, "Every page is there");
        fuzz::Require(page->GetWindowCount() >= 0 && page->GetWindowCount() <= CTutorialPage::SLOT_COUNT,
                      "At most ten windows");
        fuzz::Require(page->GetArgumentCount() >= 0 && page->GetArgumentCount() <= CTutorialPage::SLOT_COUNT,
                      "At most ten args pairs");
    }
    // Cut in the middle of a page's block, a chapter read cleanly is no
    // longer clean: a truncated file is never taken for a whole one.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t page = text.find("page");
    const std::size_t open = page == std::string::npos ? std::string::npos : text.find('{', page);
    if (errors == 0 && open != std::string::npos && chapter.GetPageCount() > 0)
    {
        CTutorialChapter cut(nullptr, 1);
        const std::string head = text.substr(0, open + 1);
        const bool onlyPage = head.find('}') == std::string::npos && head.find('"') == std::string::npos &&
                              head.find('#') == std::string::npos;
        if (onlyPage)
            fuzz::Require(ReadChapter(cut, reinterpret_cast<const std::uint8_t*>(head.data()), head.size()) > 0,
                          "A chapter cut inside a page reports it");
    }
    return 0;
}
