// Fuzzes the console line of a machine without a console window: the input's
// lines are typed one after another into the tiny generated world's new game
// (loaded once), as the headless driver types them, and the cheats they post
// run through the local session. Whatever the words and numbers, the line
// must be refused or run without a crash. The game goes on from input to
// input, as a console does from line to line: what a cheat changed stays.

#include "commands/command_registry.h"
#include "commands/console_cheat_line.h"
#include "country/country.h"
#include "country/country_database.h"
#include "fuzz_world.h"
#include "gamestate/session_door.h"
#include "support/local_session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// A line is as long as the console's input field allows, and an input types a
// handful of them.
constexpr std::size_t MAX_LINE = 256;
constexpr int MAX_LINES = 8;

// Never destroyed, as the world is not: the program's end destroys the
// registries they would unlist themselves from first.
CSession* g_Session = nullptr;
CConsoleCheatLines* g_Lines = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::LoadTiny();
    fuzz::CWorld::StartNewGame();
    RegisterCommandPrototypes();
    CCurrentGameState& state = CCurrentGameState::Get();
    // The player leads the first country of the world.
    for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != 0)
        {
            state.SetLocalTag(country->GetTag());
            break;
        }
    g_Session = MakeLocalSession().release();
    new CHeldSession(g_Session);
    g_Lines = new CConsoleCheatLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int line = 0; line < MAX_LINES && start <= input.size(); ++line)
    {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        g_Lines->RunLine(input.substr(start, std::min(end - start, MAX_LINE)));
        g_Session->Update();
        start = end + 1;
    }
    return 0;
}
