#pragma once
// Steps until a condition holds, within a time limit: a frame of a window
// test, or a short sleep while another process works.

#include <chrono>
#include <thread>

// Runs the step until the condition holds; false once the seconds have passed.
template <class TStep, class TCondition>
bool StepUntil(TStep step, TCondition done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
    }
    return true;
}

// Waits for the condition, looking every 50 milliseconds.
template <class TCondition>
bool SleepUntil(TCondition done, int seconds)
{
    return StepUntil([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }, done, seconds);
}
