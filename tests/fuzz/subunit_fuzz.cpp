// Fuzzes the sub-unit and leader blocks of a saved game: any bytes as members
// "regiment = { ... }", "ship = { ... }", "wing = { ... }" or "leader = { ... }".
// A sub-unit that reads without errors is written; once it is gone, that text
// must read again into a new one and write the same.

#include "fuzz_input.h"
#include "institutions/leader.h"
#include "institutions/technology.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace
{
// A units folder of three types and two upgrade technologies.
bool LoadTypes()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "subunit_fuzz_XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    // Static because the exit handler captures nothing and still has to reach the path. It is
    // constructed before the handler is registered, and exit runs in reverse order, so the path is
    // still alive when the handler uses it.
    static std::filesystem::path s_Root;
    s_Root = pattern;
    // The folder goes when the program exits.
    std::atexit([] {
        // The error_code overload reports a failed removal here instead of throwing during exit.
        std::error_code error;
        std::filesystem::remove_all(s_Root, error);
    });
    std::filesystem::create_directories(s_Root / "units");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the folder is mounted and the types are loaded.
    std::ofstream(s_Root / "units" / "types.txt")
        << "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 }\n"
           "destroyer = { type = naval max_strength = 100 }\n"
           "interceptor = { type = air max_strength = 100 }\n";
    if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount(s_Root.string()))
        return false;
    RegisterModifierKeys();
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    std::vector<std::unique_ptr<CReader>> files;
    files.push_back(fuzz::MakeTextReader("tech_rifles = { id = 1 max_level = 3 infantry_brigade = { soft_attack = 1 } }\n"
                                         "tech_hulls = { id = 2 max_level = 5 destroyer = { max_strength = 5 } }\n",
                                         "technologies/fuzz.txt"));
    CTechnologyDataBase::GetInstance().LoadTechnologies(std::move(files));
    // The last type in types.txt stands for the whole file having been read.
    return CSubUnitDataBase::GetInstance().FindByName("interceptor") != nullptr;
}

std::string WriteSubUnit(const CSubUnit& subUnit)
{
    return fuzz::WriteText([&subUnit](CWriter& writer) { subUnit.WriteMembers(writer); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs on the first input only; later inputs reuse the same databases and id registry.
    static const bool loaded = LoadTypes();
    fuzz::Require(loaded, "the unit types load");
    const auto reader = fuzz::MakeTextReader(data, size, "save games/fuzz.kvnr");
    // A bounded number of blocks, so that one input cannot run for long.
    for (int blocks = 0; blocks < 16 && reader->NextMember(); ++blocks)
    {
        const int key = reader->GetKey();
        if (key == TOKEN_leader)
        {
            CLeader leader;
            if (reader->IsValueBlock())
                reader->ReadBlock(leader);
            else
                reader->SkipValue();
            // The text is dropped: a leader only has to survive being written, with no reread to
            // compare.
            fuzz::WriteText([&leader](CWriter& writer) { leader.WriteMembers(writer); });
            continue;
        }
        if (!reader->IsValueBlock())
        {
            reader->SkipValue();
            continue;
        }
        // The reader counts errors across all blocks of the input, so a block is judged by the
        // change. With 2 errors from an earlier block, this one passes if the count is still 2
        // afterwards.
        const int errors = reader->GetErrorCount();
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::ReadSubUnit(key, *reader, nullptr);
        if (subUnit == nullptr)
        {
            // A key that Create does not know still has its value ahead, which must be skipped to
            // reach the next member. For a known key the value counts as already consumed.
            if (CSubUnit::Create(key) == nullptr)
                reader->SkipValue();
            continue;
        }
        if (reader->GetErrorCount() != errors || !subUnit->IsRegistered())
            continue;
        const std::string written = WriteSubUnit(*subUnit);
        // Destroyed before the reread, so that the copy never meets a live original in the id
        // registry.
        subUnit.reset();
        // WriteMembers gives the members without braces, so a block is put around them. The name x
        // does not matter, since the original key is passed to ReadSubUnit.
        const auto again = fuzz::MakeTextReader("x = {\n" + written + "}\n", "save games/again.kvnr");
        fuzz::Require(again->NextMember(), "the written block opens");
        const std::unique_ptr<CSubUnit> copy = CSubUnit::ReadSubUnit(key, *again, nullptr);
        fuzz::Require(copy != nullptr && !again->HasErrors(), "the written block reads again");
        fuzz::RequireSame(written, WriteSubUnit(*copy), "The sub-unit written before and after a reread");
    }
    return 0;
}
