// The logger, its router and the process-wide routing state.

#include "platform/log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
const SLogCategory BUILT_IN_CATEGORIES[] = {
    {LOG_CATEGORY_KERNEL_DEBUG, "Kernel Debug"},
    {LOG_CATEGORY_KERNEL_COARSE, "Kernel Coarse"},
    {LOG_CATEGORY_KERNEL_FINE, "Kernel Fine"},
    {LOG_CATEGORY_KERNEL_RELEASE, "Kernel Release"},
    {LOG_CATEGORY_METASERVER, "Metaserver"},
    {LOG_CATEGORY_RANDOM, "Random"},
    {LOG_CATEGORY_SYSTEM_DEBUG, "System Debug"},
    {LOG_CATEGORY_SYSTEM_COARSE, "System Coarse"},
    {LOG_CATEGORY_CLOCK_DEBUG, "Clock Debug"},
    {LOG_CATEGORY_CLOCK_COARSE, "Clock Coarse"},
    {LOG_CATEGORY_CLOCK_FINE, "Clock Fine"},
    {LOG_CATEGORY_SYSTEM_INTERFACE, "System Interface"},
    {LOG_CATEGORY_MESSAGING_DEBUG, "Messaging debug"},
    {LOG_CATEGORY_APPLICATION_DEBUG, "Application debug"},
    {LOG_CATEGORY_VALKENRATH_ERROR, "Valkenrath Error"},
    {LOG_CATEGORY_TEXT_WARNINGS, "Text warnings"},
    {LOG_CATEGORY_SETUP, "Setup"},
    {LOG_CATEGORY_AI, "AI"},
    {LOG_CATEGORY_GAME, "Game"},
    {LOG_CATEGORY_COMBAT, "Combat"},
    {LOG_CATEGORY_ERROR, "Error"},
    {LOG_CATEGORY_MEMORY, "Memory"},
    {LOG_CATEGORY_TIMING, "Timing"},
};

// Lines come from worker threads as well as the main thread: one lock guards
// the logger, the tables and the sinks, so a sink writes one line at a time.
struct SLogState
{
    // Not recursive: a sink that writes a log line or changes a route from inside its Log would
    // take this lock again on the same thread, so sinks must do neither.
    std::mutex m_Lock;
    // Lines go to this object first. Routes and the default sink count only when it looks them up,
    // as CLogRouter does; CNullLogger drops every line whatever the routes say.
    std::unique_ptr<CLogger> m_Logger;
    // Points at sinks that m_Sinks owns. A null value is a real entry and silences its category.
    std::unordered_map<unsigned, CLogger*> m_Routes;
    std::vector<std::unique_ptr<CLogger>> m_Sinks;
    CLogger* m_DefaultSink = nullptr;
    // Holds pointers to records, not copies, so a record must live as long as it is registered.
    std::unordered_map<unsigned, const SLogCategory*> m_Names;

    SLogState()
    {
        for (const SLogCategory& record : BUILT_IN_CATEGORIES)
            m_Names[record.m_Category] = &record;
    }

    // Takes ownership of the sink, with the lock held by the caller. One sink may serve several
    // categories, so it is entered only once; a second entry would delete it twice.
    void Adopt(CLogger* sink)
    {
        if (sink == nullptr)
            return;
        auto owned = [sink](const std::unique_ptr<CLogger>& entry) { return entry.get() == sink; };
        if (std::none_of(m_Sinks.begin(), m_Sinks.end(), owned))
            m_Sinks.emplace_back(sink);
    }

    // Destroys the sink unless a route still uses it. m_DefaultSink is not checked here, so the
    // caller must have pointed it elsewhere first.
    void Release(CLogger* sink)
    {
        if (sink == nullptr)
            return;
        for (const auto& route : m_Routes)
            if (route.second == sink)
                return;
        std::erase_if(m_Sinks, [sink](const std::unique_ptr<CLogger>& entry) { return entry.get() == sink; });
    }
};

// Reachable for the whole run and never destroyed, so that lines written by
// static destructors at exit still find a valid state.
SLogState& State()
{
    static SLogState* state = new SLogState;
    return *state;
}
} // namespace

CLogger::~CLogger() = default;

void CNullLogger::Log(unsigned, const std::string&, int, const std::string&)
{
}

// Called with the state's lock held (from CLogStream's destructor).
void CLogRouter::Log(unsigned category, const std::string& file, int line, const std::string& text)
{
    SLogState& state = State();
    auto route = state.m_Routes.find(category);
    // The default serves only categories without an entry. A category routed to null does not fall
    // back to it, and its lines are dropped.
    CLogger* sink = route != state.m_Routes.end() ? route->second : state.m_DefaultSink;
    if (sink != nullptr)
        sink->Log(category, file, line, text);
}

CLogStream::CLogStream(const char* file, int line, unsigned category)
    : m_File(file != nullptr ? file : ""), m_Line(line), m_Category(category)
{
}

CLogStream::~CLogStream()
{
    // Emitting happens in a destructor: a failing sink must not throw out of it.
    try
    {
        SLogState& state = State();
        std::lock_guard<std::mutex> guard(state.m_Lock);
        // The logger may have gone since the stream was created, through ResetLogging or SetLogger
        // with null; the line is then dropped.
        if (state.m_Logger)
            state.m_Logger->Log(m_Category, m_File, m_Line, m_Text.str());
    }
    catch (...)
    {
    }
}

CLogStream CreateLogStream(const char* file, int line, unsigned category)
{
    SLogState& state = State();
    {
        // The inner block gives the lock back before the stream is returned, because the stream's
        // destructor takes the same lock.
        std::lock_guard<std::mutex> guard(state.m_Lock);
        if (!state.m_Logger)
            state.m_Logger = std::make_unique<CNullLogger>();
    }
    // Built directly in the caller's object, so one destructor runs and one line is written.
    return CLogStream(file, line, category);
}

// Takes ownership of the sink; null silences the category. The sink that served the category
// before is not destroyed here, since other routes or the default may still use it.
void SetLogRoute(unsigned category, CLogger* sink)
{
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    state.Adopt(sink);
    state.m_Routes[category] = sink;
}

void AdoptLogSink(CLogger* sink)
{
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    state.Adopt(sink);
}

void SetDefaultLogSink(CLogger* sink)
{
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    CLogger* previous = state.m_DefaultSink;
    state.Adopt(sink);
    state.m_DefaultSink = sink;
    // Comes after the new default is in place, as Release needs. Setting the same sink again must
    // not destroy it.
    if (previous != sink)
        state.Release(previous);
}

void SetLogger(CLogger* logger)
{
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    // Takes ownership and deletes the former logger. The lock ensures that no other thread is
    // writing a line through it at that moment.
    state.m_Logger.reset(logger);
}

void RegisterLogCategory(const SLogCategory* record)
{
    if (record == nullptr)
        return;
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    // A later record for the same number replaces the earlier one, built-in names included.
    state.m_Names[record->m_Category] = record;
}

const char* GetLogCategoryName(unsigned category)
{
    SLogState& state = State();
    auto found = state.m_Names.find(category);
    // Null for a number that has no record, so callers must test the result.
    return found != state.m_Names.end() ? found->second->m_Name : nullptr;
}

// Routes and default are cleared before the sinks they point at are destroyed. Registered names
// stay. Lines are dropped until SetLogger is called again, as the next stream puts a CNullLogger
// in place.
void ResetLogging()
{
    SLogState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    state.m_Logger.reset();
    state.m_Routes.clear();
    state.m_DefaultSink = nullptr;
    state.m_Sinks.clear();
}

std::string ReduceSourcePath(const std::string& file)
{
    const std::size_t separator = file.find_last_of("\\/");
    // Accepts both kinds of separator: "a\b/log.cpp" gives "log.cpp". A path that ends in a
    // separator gives the empty string.
    return separator == std::string::npos ? file : file.substr(separator + 1);
}
