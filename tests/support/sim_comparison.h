#pragma once
// What the window tests that hold the program's game against the headless
// driver's share: korvane-sim run on the default world in a work folder, and
// the program's hourly hashes kept in the form of the driver's hash file.

#include "gamestate/current_game_state.h"
#include "support/child_process.h"
#include "support/read_file.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline std::string QuotedPath(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The driver on the default world, on one thread, each run with its own user
// folder and output in the work folder.
class CDefaultWorldSim
{
public:
    CDefaultWorldSim(std::string program, std::filesystem::path work)
        : m_Program(std::move(program)), m_Work(std::move(work))
    {
    }

    // The driver's output with the arguments; a failing exit is a failure.
    std::string Run(const std::string& arguments, const std::string& name) const
    {
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::DEFAULT).m_Folder / "data";
        const std::filesystem::path output = m_Work / (name + ".out");
        CChildProcess driver(QuotedPath(m_Program) + " --data " + QuotedPath(data) + " --userdir " +
                                 QuotedPath(m_Work / (name + "_user")) + " --threads 1 " + arguments,
                             output);
        const int exit = driver.Wait();
        EXPECT_EQ(exit, 0) << ReadFile(output);
        return ReadFile(output);
    }

    // The saved game the command log replayed on the start leads to, with
    // its hourly hashes; the output.
    std::string Replay(const std::filesystem::path& start, const std::string& player,
                       const std::filesystem::path& log, const std::string& name) const
    {
        return Run("--load " + QuotedPath(start) + " --name '" + player + "' --replay " + QuotedPath(log) +
                       " --hash-every-hour " + QuotedPath(HashesOf(name)) + " --save " + QuotedPath(SaveOf(name)),
                   name);
    }
    std::filesystem::path HashesOf(const std::string& name) const { return m_Work / (name + ".hashes"); }
    std::filesystem::path SaveOf(const std::string& name) const { return m_Work / (name + ".kvnr"); }

private:
    std::string m_Program;
    std::filesystem::path m_Work;
};

// The hash of each hour the program ran, by its hour, as the driver writes
// them: the date and the hash.
class CProgramHourHashes
{
public:
    // After a frame of the running game.
    void Note(CCurrentGameState& state)
    {
        if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
            m_Lines.try_emplace(hash->m_Hour, state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
    }
    // The hours after the first, one line each.
    std::string From(std::int32_t first) const
    {
        std::string lines;
        for (const auto& [hour, line] : m_Lines)
            if (hour > first)
                lines += line + "\n";
        return lines;
    }

private:
    std::map<std::int32_t, std::string> m_Lines;
};
