// Fuzzes one history file at a time, quickly: the tiny generated world is
// loaded once; the first byte of each input picks a history file of a
// province, a country, a war or the diplomacy, the rest stands for it, and it
// is read into a history of its kind of its own (a province's or country's
// for the one the file is named after), as the history load reads it. The
// history target beside it loads the whole world for every input and applies
// the history, orders of battle and leaders included.

#include "diplomacy/diplomatic_history.h"
#include "diplomacy/war.h"
#include "diplomacy/war_history.h"
#include "fuzz_input.h"
#include "fuzz_world.h"
#include "gamestate/country_history.h"
#include "gamestate/province_history.h"
#include "country/country_database.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace
{
fuzz::CWorldFileTarget g_Target(
    {"history/countries/", "history/provinces/", "history/wars/", "history/diplomacy/"});

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The file name after the last slash.
std::string NameOf(const std::string& file)
{
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

CProvince* ProvinceOf(const std::string& file)
{
    const std::string name = NameOf(file);
    int id = 0;
    std::from_chars(name.data(), name.data() + name.size(), id);
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    return id >= 1 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
}

CCountry* CountryOf(const std::string& file)
{
    std::string letters = NameOf(file).substr(0, CCountryTag::LETTER_COUNT);
    std::transform(letters.begin(), letters.end(), letters.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return CCountryDataBase::GetInstance().GetTag(letters).GetCountry();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Target.Initialise(4096);
    if (!fuzz::CWorld::Get().Load())
        fuzz::CWorld::Fail("the tiny world does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    const std::string& file = g_Target.Pick(data[0]);
    std::unique_ptr<CReader> reader = fuzz::MakeTextReader(data + 1, size - 1, file);
    if (StartsWith(file, "history/provinces/"))
    {
        if (CProvince* province = ProvinceOf(file))
            CProvinceHistory(province).Read(*reader);
    }
    else if (StartsWith(file, "history/countries/"))
    {
        if (CCountry* country = CountryOf(file))
            CCountryHistory(country).Read(*reader);
    }
    else if (StartsWith(file, "history/wars/"))
    {
        CWarIndex index;
        CWar war;
        war.GetHistory().SetIndex(&index);
        war.GetHistory().Read(*reader);
        war.GetHistory().SetIndex(nullptr);
    }
    else
    {
        CDiplomaticHistory history;
        CDiplomacyFile block(history);
        block.Read(*reader);
    }
    return 0;
}
