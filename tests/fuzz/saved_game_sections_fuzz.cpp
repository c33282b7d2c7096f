// Fuzzes sections of a saved game that the whole-save target reaches only
// behind a full load, quickly: the tiny generated world is loaded once, and
// each input is read as top-level members of a save, of which the weather,
// the event records (the events fired, the candidates, the choices waiting)
// and the global flags are read into objects of their own, as the load
// reads them into the game's. The saved game target beside it loads the
// whole save into the live game for every input.

#include "fuzz_input.h"
#include "fuzz_world.h"
#include "gamestate/event_records.h"
#include "map/weather_manager.h"
#include "persistence/keywords.h"
#include "rules/flags.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::LoadTiny();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<CReader> reader = fuzz::MakeTextReader(data, size, "fuzz.kvn");
    const int countries = CCurrentGameState::Get().GetCountryCount();
    CWeatherManager weather;
    CEventRecords records;
    CFlags flags;
    std::string error;
    // A bounded number of members, so that one input cannot run for long.
    for (int members = 0; members < 64 && reader->NextMember(); ++members)
    {
        const int token = reader->GetKey();
        if (token == TOKEN_weather)
            reader->ReadBlock(weather);
        else if (token == TOKEN_flags)
            reader->ReadBlock(flags);
        else if (!records.ReadMember(*reader, token, countries, error))
            reader->SkipValue();
    }
    return 0;
}
