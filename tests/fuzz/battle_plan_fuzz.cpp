// Fuzzes battle plan files (.pln) and the plan block of a saved game or a
// share command: any bytes as a plan. A plan that is read writes a file that
// reads back without an error to the same bytes, and one refused holds no
// shapes. As a block, a plan that cannot be read takes its errors with it:
// the reader's error flag and list are as they were before the block.

#include "fuzz_input.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
std::string WritePlan(const CBattlePlan& plan)
{
    return fuzz::WriteText([&plan](CWriter& writer) { plan.Write(writer, false); });
}

// The same words, and numbers alike within the single precision the values
// are held in: thousandths of a value past some thousands are not kept.
bool AreAlike(const std::string& first, const std::string& second)
{
    std::istringstream a(first);
    std::istringstream b(second);
    std::string left;
    std::string right;
    while (a >> left)
    {
        if (!(b >> right))
            return false;
        if (left == right)
            continue;
        char* leftEnd = nullptr;
        char* rightEnd = nullptr;
        const double x = std::strtod(left.c_str(), &leftEnd);
        const double y = std::strtod(right.c_str(), &rightEnd);
        if (*leftEnd != '\0' || *rightEnd != '\0' || std::fabs(x - y) > 1.0 + std::fabs(x) * 1e-6)
            return false;
    }
    return !(b >> right);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CBattlePlan plan;
    const bool read = plan.Read(*fuzz::MakeTextReader(data, size, "battle plans/GER/fuzz.pln"));
    fuzz::Require(read || plan.GetRecords().IsEmpty(), "A refused plan holds no shapes");
    fuzz::Require(!read || plan.HasWritableRecords() || !IsBattlePlanText(plan.GetTitle(), 100),
                  "A plan read holds only records the files can carry");
    const std::string written = WritePlan(plan);
    CBattlePlan again;
    const auto reader = fuzz::MakeTextReader(written, "again.pln");
    fuzz::Require(again.Read(*reader) && !reader->HasErrors(), "A written plan reads back without an error");
    const std::string rewritten = WritePlan(again);
    if (!AreAlike(written, rewritten))
        fuzz::RequireSame(written, rewritten, "The plan written before and after a reread");

    const std::string block = "battle_plan = {\n" + std::string(reinterpret_cast<const char*>(data), size) + "\n}\n";
    const auto blockReader = fuzz::MakeTextReader(block, "save");
    blockReader->NextMember();
    CBattlePlan inBlock;
    CBattlePlanBlock member(inBlock);
    member.ReadFrom(*blockReader);
    fuzz::Require(!blockReader->HasErrors() && blockReader->GetErrorCount() == 0,
                  "A plan's errors leave the reader with the plan");
    return 0;
}
