// Lua's pattern matching, with every step counted against the script budget.
//
// Errors are raised with longjmp (luaL_error): nothing here keeps a C++ object
// with a destructor alive across a Lua call that can raise.

#include "persistence/script_patterns.h"

#include "persistence/lua_state.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

namespace
{
constexpr char ESCAPE = '%';
// Read by HasNoSpecials to tell when find can search for plain text. ")" is not among them, so
// find takes ")" alone as text, while match raises "invalid pattern capture" for it.
constexpr const char* SPECIALS = "^$*+?.([%-";
// Nesting of the matcher's recursion before a pattern is refused, which keeps
// the C stack small.
constexpr int MAX_MATCH_DEPTH = 200;
// Steps are counted in chunks of this many before they are charged, each
// step as this many script instructions (a step compares characters and may
// recurse, which costs about as much as a few instructions of the machine).
constexpr std::int32_t STEP_CHUNK = 1000;
constexpr std::int32_t INSTRUCTIONS_PER_STEP = 8;
// As many captures as the standard library allows.
constexpr int MAX_CAPTURES = 32;
// Both markers are negative, so no length of a closed capture can equal them.
constexpr std::ptrdiff_t CAPTURE_UNFINISHED = -1;
constexpr std::ptrdiff_t CAPTURE_POSITION = -2;

// The state of one search, shared by the whole recursion. It has no destructor, so an error may
// jump out over it. Its pointers lead into Lua strings, which must stay on the stack or in
// upvalues while the search runs.
struct SMatchState
{
    int m_Depth;
    std::int32_t m_Steps;
    const char* m_SourceStart;
    const char* m_SourceEnd;
    const char* m_PatternEnd;
    lua_State* m_State;
    // Captures opened so far, closed or not; entries of m_Captures from this index on are not set
    // and must not be read.
    int m_Level;
    struct
    {
        const char* m_Start;
        std::ptrdiff_t m_Length;
    } m_Captures[MAX_CAPTURES];
};

// The ctype functions take no negative value but EOF, and a plain char may be signed: the byte
// 0xE9 must arrive as 233, not as -23.
unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// A full chunk charges 1000 * 8 = 8000 instructions at once; the steps between cost an increment
// and a compare. The charge can raise the budget's error, so control may not come back to the
// caller.
void CountStep(SMatchState& state)
{
    if (++state.m_Steps < STEP_CHUNK)
        return;
    state.m_Steps = 0;
    ChargeScriptWork(state.m_State, STEP_CHUNK * INSTRUCTIONS_PER_STEP);
}

// A leading "^" ties the match to the start; it is taken off the pattern.
bool TakeAnchor(const char*& pattern, std::size_t& length)
{
    if (*pattern != '^')
        return false;
    ++pattern;
    --length;
    return true;
}

void BeginMatch(SMatchState& state, lua_State* lua, const char* source, std::size_t sourceLength,
                const char* pattern, std::size_t patternLength)
{
    state.m_Depth = MAX_MATCH_DEPTH;
    state.m_Steps = 0;
    state.m_SourceStart = source;
    state.m_SourceEnd = source + sourceLength;
    state.m_PatternEnd = pattern + patternLength;
    state.m_State = lua;
    state.m_Level = 0;
}

// Turns the digit of a back-reference into an index: "%1" gives 0. "%0" gives -1 and is refused,
// as is a capture still open, such as the one "%1" names in "(a%1)".
int CheckCapture(SMatchState& state, int index)
{
    index -= '1';
    if (index < 0 || index >= state.m_Level || state.m_Captures[index].m_Length == CAPTURE_UNFINISHED)
        return luaL_error(state.m_State, "invalid capture index %%%d", index + 1);
    return index;
}

// Goes from the newest capture down, so that captures nest: in "(a(b)c)" the first ")" closes
// index 1, the second index 0.
int CaptureToClose(SMatchState& state)
{
    for (int level = state.m_Level - 1; level >= 0; --level)
        if (state.m_Captures[level].m_Length == CAPTURE_UNFINISHED)
            return level;
    return luaL_error(state.m_State, "invalid pattern capture");
}

// Returns the place after one character class ("a", "%a" or "[a-z]"), where a repetition mark may
// stand. That can be m_PatternEnd; callers may still read it, since Lua ends its strings with a
// zero byte.
const char* ClassEnd(SMatchState& state, const char* pattern)
{
    switch (*pattern++)
    {
    case ESCAPE:
        if (pattern == state.m_PatternEnd)
            luaL_error(state.m_State, "malformed pattern (ends with '%%')");
        return pattern + 1;
    case '[':
        if (*pattern == '^')
            ++pattern;
        // The first member is taken before "]" is looked for, so "[]]" and "[^]]" are sets that
        // hold a "]". An escape takes the next byte along, so "%]" does not close the set.
        do
        {
            if (pattern == state.m_PatternEnd)
                luaL_error(state.m_State, "malformed pattern (missing ']')");
            if (*(pattern++) == ESCAPE && pattern < state.m_PatternEnd)
                ++pattern;
        } while (*pattern != ']');
        return pattern + 1;
    default:
        return pattern;
    }
}

// The letter is looked up in lower case and the answer turned round for a capital: for the byte
// "5", "d" gives true and "D" false. Any other byte stands for itself, so "%." matches a dot.
bool MatchClass(int c, int charClass)
{
    bool result = false;
    switch (std::tolower(charClass))
    {
    case 'a': result = std::isalpha(c) != 0; break;
    case 'c': result = std::iscntrl(c) != 0; break;
    case 'd': result = std::isdigit(c) != 0; break;
    case 'g': result = std::isgraph(c) != 0; break;
    case 'l': result = std::islower(c) != 0; break;
    case 'p': result = std::ispunct(c) != 0; break;
    case 's': result = std::isspace(c) != 0; break;
    case 'u': result = std::isupper(c) != 0; break;
    case 'w': result = std::isalnum(c) != 0; break;
    case 'x': result = std::isxdigit(c) != 0; break;
    case 'z': result = c == 0; break;
    default: return charClass == c;
    }
    return std::islower(charClass) != 0 ? result : !result;
}

// classEnd points at the set's closing ']'.
bool MatchBracketClass(int c, const char* pattern, const char* classEnd)
{
    bool matches = true;
    if (*(pattern + 1) == '^')
    {
        matches = false;
        ++pattern;
    }
    while (++pattern < classEnd)
    {
        if (*pattern == ESCAPE)
        {
            ++pattern;
            if (MatchClass(c, Byte(*pattern)))
                return matches;
        }
        else if (*(pattern + 1) == '-' && pattern + 2 < classEnd)
        {
            // A range needs a byte after the "-" inside the set: "[a-z]" is one, but in "[a-]" the
            // "-" is a member of its own.
            pattern += 2;
            if (Byte(*(pattern - 2)) <= c && c <= Byte(*pattern))
                return matches;
        }
        else if (Byte(*pattern) == c)
        {
            return matches;
        }
    }
    return !matches;
}

bool SingleMatch(const SMatchState& state, const char* source, const char* pattern, const char* classEnd)
{
    // Nothing matches at the end of the subject, not even ".", so the repetition loops stop there
    // without a check of their own.
    if (source >= state.m_SourceEnd)
        return false;
    const int c = Byte(*source);
    switch (*pattern)
    {
    case '.': return true;
    case ESCAPE: return MatchClass(c, Byte(*(pattern + 1)));
    case '[': return MatchBracketClass(c, pattern, classEnd - 1);
    default: return Byte(*pattern) == c;
    }
}

const char* Match(SMatchState& state, const char* source, const char* pattern);

// Takes pattern at the two delimiters and returns the place after the closing one. For "%b()" on
// "(a(b)c)d" the depth goes 1, 2, 1, 0 and the result points at "d".
const char* MatchBalance(SMatchState& state, const char* source, const char* pattern)
{
    if (pattern >= state.m_PatternEnd - 1)
        luaL_error(state.m_State, "malformed pattern (missing arguments to '%%b')");
    if (source >= state.m_SourceEnd || *source != *pattern)
        return nullptr;
    const char open = *pattern;
    const char close = *(pattern + 1);
    int depth = 1;
    while (++source < state.m_SourceEnd)
    {
        CountStep(state);
        // Tested before the opening byte, so that with two equal delimiters the next one closes
        // the pair instead of nesting deeper.
        if (*source == close)
        {
            if (--depth == 0)
                return source + 1;
        }
        else if (*source == open)
        {
            ++depth;
        }
    }
    return nullptr;
}

// Takes all the bytes the class matches, then gives them back one at a time until the rest of the
// pattern fits. For "a*ab" on "aaab" the count is 3, where the rest fails on "b", then 2, where it
// matches. For "+" the caller has already taken the one byte required, so a count of 0 is valid
// here too.
const char* MaxExpand(SMatchState& state, const char* source, const char* pattern, const char* classEnd)
{
    std::ptrdiff_t count = 0;
    while (SingleMatch(state, source + count, pattern, classEnd))
    {
        CountStep(state);
        ++count;
    }
    for (; count >= 0; --count)
    {
        const char* result = Match(state, source + count, classEnd + 1);
        if (result != nullptr)
            return result;
    }
    return nullptr;
}

// Tries the rest of the pattern first and takes one more byte only when that fails. It needs no
// CountStep of its own: a Match that fails has counted at least one step.
const char* MinExpand(SMatchState& state, const char* source, const char* pattern, const char* classEnd)
{
    for (;;)
    {
        const char* result = Match(state, source, classEnd + 1);
        if (result != nullptr)
            return result;
        if (!SingleMatch(state, source, pattern, classEnd))
            return nullptr;
        ++source;
    }
}

// Opens a capture and matches the whole rest of the pattern from here, so that the capture can be
// taken back when the rest fails. Nested calls have undone theirs by then, so one decrement is
// enough.
const char* StartCapture(SMatchState& state, const char* source, const char* pattern, std::ptrdiff_t what)
{
    const int level = state.m_Level;
    if (level >= MAX_CAPTURES)
        luaL_error(state.m_State, "too many captures");
    state.m_Captures[level].m_Start = source;
    state.m_Captures[level].m_Length = what;
    state.m_Level = level + 1;
    const char* result = Match(state, source, pattern);
    if (result == nullptr)
        --state.m_Level;
    return result;
}

const char* EndCapture(SMatchState& state, const char* source, const char* pattern)
{
    const int level = CaptureToClose(state);
    state.m_Captures[level].m_Length = source - state.m_Captures[level].m_Start;
    const char* result = Match(state, source, pattern);
    // Opened again, because an earlier repetition may give back bytes and reach this ")" at
    // another place.
    if (result == nullptr)
        state.m_Captures[level].m_Length = CAPTURE_UNFINISHED;
    return result;
}

const char* MatchCapture(SMatchState& state, const char* source, int index)
{
    index = CheckCapture(state, index);
    // A position capture holds -2, which turns into a huge unsigned length, so a back-reference to
    // it does not match.
    const auto length = static_cast<std::size_t>(state.m_Captures[index].m_Length);
    if (static_cast<std::size_t>(state.m_SourceEnd - source) >= length &&
        std::memcmp(state.m_Captures[index].m_Start, source, length) == 0)
        return source + length;
    return nullptr;
}

// One pattern item that is no capture, anchor or escape sequence: a single
// character class, maybe with a repetition.
const char* MatchItem(SMatchState& state, const char* source, const char*& pattern, bool& again)
{
    const char* classEnd = ClassEnd(state, pattern);
    if (!SingleMatch(state, source, pattern, classEnd))
    {
        // These three marks allow no repetition at all, so the item is skipped and the same byte
        // tried against the next one. "+" needs one match and fails.
        if (*classEnd == '*' || *classEnd == '?' || *classEnd == '-')
        {
            pattern = classEnd + 1;
            again = true;
            return source;
        }
        return nullptr;
    }
    switch (*classEnd)
    {
    case '?':
    {
        // The byte is taken first. If the rest then fails, the caller's loop goes on without it,
        // which needs no recursion since no other choice is left for this item.
        const char* result = Match(state, source + 1, classEnd + 1);
        if (result != nullptr)
            return result;
        pattern = classEnd + 1;
        again = true;
        return source;
    }
    case '+': return MaxExpand(state, source + 1, pattern, classEnd);
    case '*': return MaxExpand(state, source, pattern, classEnd);
    case '-': return MinExpand(state, source, pattern, classEnd);
    default:
        pattern = classEnd;
        again = true;
        return source + 1;
    }
}

// The escapes that are no character class: %b, %f and back-references. Sets
// handled to false for the others.
const char* MatchEscape(SMatchState& state, const char* source, const char*& pattern, bool& again, bool& handled)
{
    handled = true;
    switch (*(pattern + 1))
    {
    case 'b':
        source = MatchBalance(state, source, pattern + 2);
        if (source != nullptr)
        {
            pattern += 4;
            again = true;
        }
        return source;
    case 'f':
    {
        pattern += 2;
        if (*pattern != '[')
            luaL_error(state.m_State, "missing '[' after '%%f' in pattern");
        const char* classEnd = ClassEnd(state, pattern);
        // Both ends of the subject count as a zero byte. For "%f[%w]" at the start of "hi", zero
        // is outside the set and "h" inside, so the frontier is found; no byte is consumed.
        const char previous = source == state.m_SourceStart ? '\0' : *(source - 1);
        const char current = source < state.m_SourceEnd ? *source : '\0';
        if (!MatchBracketClass(Byte(previous), pattern, classEnd - 1) &&
            MatchBracketClass(Byte(current), pattern, classEnd - 1))
        {
            pattern = classEnd;
            again = true;
            return source;
        }
        return nullptr;
    }
    default:
        if (std::isdigit(Byte(*(pattern + 1))) != 0)
        {
            source = MatchCapture(state, source, Byte(*(pattern + 1)));
            if (source != nullptr)
            {
                pattern += 2;
                again = true;
            }
            return source;
        }
        handled = false;
        return source;
    }
}

// Returns the end of the match for the rest of the pattern, or nullptr. An item with one way to go
// on moves source and pattern and sets again, so plain text adds no depth. Where something may
// have to be retried or undone, the helper calls Match for the rest, and its result ends this
// loop.
const char* Match(SMatchState& state, const char* source, const char* pattern)
{
    // 200 nested calls bring the count to 0 and the next one raises. It is given back on success
    // and failure alike, so it limits the nesting, not the number of calls.
    if (state.m_Depth-- == 0)
        luaL_error(state.m_State, "pattern too complex");
    bool again = true;
    while (again && source != nullptr && pattern != state.m_PatternEnd)
    {
        CountStep(state);
        again = false;
        switch (*pattern)
        {
        case '(':
            if (*(pattern + 1) == ')')
                source = StartCapture(state, source, pattern + 2, CAPTURE_POSITION);
            else
                source = StartCapture(state, source, pattern + 1, CAPTURE_UNFINISHED);
            break;
        case ')': source = EndCapture(state, source, pattern + 1); break;
        case '$':
            // Only the last byte of the pattern can ask for the end of the subject; in "a$b" the
            // "$" is a plain character.
            if (pattern + 1 == state.m_PatternEnd)
            {
                source = source == state.m_SourceEnd ? source : nullptr;
                break;
            }
            source = MatchItem(state, source, pattern, again);
            break;
        case ESCAPE:
        {
            bool handled = false;
            source = MatchEscape(state, source, pattern, again, handled);
            if (!handled)
                source = MatchItem(state, source, pattern, again);
            break;
        }
        default: source = MatchItem(state, source, pattern, again); break;
        }
    }
    ++state.m_Depth;
    return source;
}

void PushOneCapture(SMatchState& state, int index, const char* start, const char* end)
{
    // Index 0 without any capture stands for the whole match, which is also what "%1" means in a
    // replacement then.
    if (index >= state.m_Level)
    {
        if (index != 0)
            luaL_error(state.m_State, "invalid capture index");
        lua_pushlstring(state.m_State, start, static_cast<std::size_t>(end - start));
        return;
    }
    const std::ptrdiff_t length = state.m_Captures[index].m_Length;
    // Match accepts a pattern that ends with a capture still open, such as "(a"; pushing that
    // capture raises the error.
    if (length == CAPTURE_UNFINISHED)
        luaL_error(state.m_State, "unfinished capture");
    if (length == CAPTURE_POSITION)
        lua_pushinteger(state.m_State, state.m_Captures[index].m_Start - state.m_SourceStart + 1);
    else
        lua_pushlstring(state.m_State, state.m_Captures[index].m_Start, static_cast<std::size_t>(length));
}

int PushCaptures(SMatchState& state, const char* start, const char* end)
{
    // find passes a null start: it returns positions already, so without captures it adds nothing,
    // where match and gmatch push the matched text.
    const int count = state.m_Level == 0 && start != nullptr ? 1 : state.m_Level;
    // Up to 32 captures can exceed the 20 free slots Lua guarantees a C function.
    luaL_checkstack(state.m_State, count, "too many captures");
    for (int index = 0; index < count; ++index)
        PushOneCapture(state, index, start, end);
    return count;
}

bool HasNoSpecials(const char* pattern, std::size_t length)
{
    std::size_t upTo = 0;
    do
    {
        if (std::strpbrk(pattern + upTo, SPECIALS) != nullptr)
            return false;
        // strpbrk stops at a zero byte, so the pattern is searched in pieces. For "a", zero, "b"
        // (length 3) upTo goes 0, 2, 4, and 4 ends the loop.
        upTo += std::strlen(pattern + upTo) + 1;
    } while (upTo <= length);
    return true;
}

// Counts from 1, negative positions from the end: with length 5, -1 gives 5, -5 gives 1, and -6
// lies before the start and gives 0. The negation is unsigned because the lowest integer has no
// positive counterpart.
std::size_t RelativePosition(lua_Integer position, std::size_t length)
{
    if (position >= 0)
        return static_cast<std::size_t>(position);
    if (0u - static_cast<std::size_t>(position) > length)
        return 0;
    return length - (0u - static_cast<std::size_t>(position)) + 1;
}

// A plain search; each candidate position costs a step, and a step more for
// every 64 bytes compared there.
const char* FindPlain(lua_State* lua, const char* source, std::size_t sourceLength, const char* text,
                      std::size_t textLength)
{
    if (textLength == 0)
        return source;
    if (textLength > sourceLength)
        return nullptr;
    SMatchState counter;
    BeginMatch(counter, lua, source, sourceLength, text, textLength);
    // A text of 640 bytes costs 1 + 10 = 11 steps at each candidate. The cap keeps the cast in
    // range for huge texts.
    const std::int32_t comparisonSteps = 1 + static_cast<std::int32_t>(std::min<std::size_t>(textLength / 64, STEP_CHUNK));
    // The last place where the text still fits: 3 bytes in 10 can start at offsets 0 to 7, which
    // are 8 places, hence the + 1 for memchr.
    const char* last = source + (sourceLength - textLength);
    while (source <= last)
    {
        const auto* found = static_cast<const char*>(std::memchr(source, *text, static_cast<std::size_t>(last - source) + 1));
        if (found == nullptr)
            return nullptr;
        for (std::int32_t step = 0; step < comparisonSteps; ++step)
            CountStep(counter);
        if (std::memcmp(found + 1, text + 1, textLength - 1) == 0)
            return found;
        source = found + 1;
    }
    return nullptr;
}

int FindOrMatch(lua_State* lua, bool find)
{
    std::size_t sourceLength = 0;
    std::size_t patternLength = 0;
    const char* source = luaL_checklstring(lua, 1, &sourceLength);
    const char* pattern = luaL_checklstring(lua, 2, &patternLength);
    std::size_t start = RelativePosition(luaL_optinteger(lua, 3, 1), sourceLength);
    // A start one past the last byte is still allowed, since an empty match can stand there;
    // further out the answer is nil.
    if (start < 1)
        start = 1;
    else if (start > sourceLength + 1)
    {
        lua_pushnil(lua);
        return 1;
    }
    if (find && (lua_toboolean(lua, 4) != 0 || HasNoSpecials(pattern, patternLength)))
    {
        const char* found = FindPlain(lua, source + start - 1, sourceLength - start + 1, pattern, patternLength);
        if (found != nullptr)
        {
            lua_pushinteger(lua, found - source + 1);
            lua_pushinteger(lua, static_cast<lua_Integer>(found - source + patternLength));
            return 2;
        }
        lua_pushnil(lua);
        return 1;
    }
    // Comes after the plain search, for which a "^" is part of the text.
    const bool anchored = TakeAnchor(pattern, patternLength);
    SMatchState state;
    BeginMatch(state, lua, source, sourceLength, pattern, patternLength);
    const char* at = source + start - 1;
    // The end of the subject is tried as well, where "x*" or "$" can still match.
    do
    {
        state.m_Level = 0;
        const char* end = Match(state, at, pattern);
        if (end != nullptr)
        {
            if (!find)
                return PushCaptures(state, at, end);
            // Both positions count from 1 and are included: "l+" in "hello" runs from offset 2 to
            // 4 and gives 3 and 4. An empty match ends one below its start.
            lua_pushinteger(lua, at - source + 1);
            lua_pushinteger(lua, end - source);
            return PushCaptures(state, nullptr, nullptr) + 2;
        }
    } while (at++ < state.m_SourceEnd && !anchored);
    lua_pushnil(lua);
    return 1;
}

int Find(lua_State* lua)
{
    return FindOrMatch(lua, true);
}

int MatchFunction(lua_State* lua)
{
    return FindOrMatch(lua, false);
}

// The iterator of gmatch. Upvalues: the subject, the pattern, the offset reached.
int NextMatch(lua_State* lua)
{
    std::size_t sourceLength = 0;
    std::size_t patternLength = 0;
    const char* source = lua_tolstring(lua, lua_upvalueindex(1), &sourceLength);
    const char* pattern = lua_tolstring(lua, lua_upvalueindex(2), &patternLength);
    SMatchState state;
    BeginMatch(state, lua, source, sourceLength, pattern, patternLength);
    // After an empty match at the end of the subject the offset is one past it, so the loop does
    // not run and the iteration ends.
    for (const char* at = source + static_cast<std::size_t>(lua_tointeger(lua, lua_upvalueindex(3)));
         at <= state.m_SourceEnd; ++at)
    {
        state.m_Level = 0;
        const char* end = Match(state, at, pattern);
        if (end != nullptr)
        {
            // An empty match moves on by at least one position.
            const std::ptrdiff_t next = end == at ? end - source + 1 : end - source;
            lua_pushinteger(lua, next);
            lua_replace(lua, lua_upvalueindex(3));
            return PushCaptures(state, at, end);
        }
    }
    return 0;
}

// No matching is done before the iterator's first call. The anchor is not taken off here, so a
// leading "^" is matched as a plain character.
int GMatch(lua_State* lua)
{
    luaL_checkstring(lua, 1);
    luaL_checkstring(lua, 2);
    // Drops extra arguments, so that the three values on the stack are the upvalues in the order
    // NextMatch reads them.
    lua_settop(lua, 2);
    lua_pushinteger(lua, 0);
    lua_pushcclosure(lua, NextMatch, 3);
    return 1;
}

void AddReplacementText(SMatchState& state, luaL_Buffer& buffer, const char* start, const char* end)
{
    std::size_t length = 0;
    const char* replacement = lua_tolstring(state.m_State, 3, &length);
    for (std::size_t i = 0; i < length; ++i)
    {
        CountStep(state);
        if (replacement[i] != ESCAPE)
        {
            luaL_addchar(&buffer, replacement[i]);
            continue;
        }
        // After a "%" at the very end this reaches the string's zero byte, which is neither a
        // digit nor "%", so the error is raised.
        ++i;
        if (std::isdigit(Byte(replacement[i])) == 0)
        {
            if (replacement[i] != ESCAPE)
                luaL_error(state.m_State, "invalid use of '%c' in replacement string", ESCAPE);
            luaL_addchar(&buffer, replacement[i]);
        }
        else if (replacement[i] == '0')
        {
            luaL_addlstring(&buffer, start, static_cast<std::size_t>(end - start));
        }
        else
        {
            PushOneCapture(state, replacement[i] - '1', start, end);
            luaL_addvalue(&buffer);
        }
    }
}

// A function or table leaves one value on top of the stack for luaL_addvalue; a text goes straight
// into the buffer. The replacement is addressed as slot 3 from the bottom because the buffer may
// keep a value of its own on the stack.
void AddReplacement(SMatchState& state, luaL_Buffer& buffer, const char* start, const char* end, int replacementType)
{
    lua_State* lua = state.m_State;
    switch (replacementType)
    {
    case LUA_TFUNCTION:
    {
        lua_pushvalue(lua, 3);
        const int count = PushCaptures(state, start, end);
        lua_call(lua, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(state, 0, start, end);
        lua_gettable(lua, 3);
        break;
    default:
        AddReplacementText(state, buffer, start, end);
        return;
    }
    // nil or false keeps the matched text. A number passes lua_isstring and is added as text.
    if (lua_toboolean(lua, -1) == 0)
    {
        lua_pop(lua, 1);
        lua_pushlstring(lua, start, static_cast<std::size_t>(end - start));
    }
    else if (lua_isstring(lua, -1) == 0)
    {
        luaL_error(lua, "invalid replacement value (a %s)", luaL_typename(lua, -1));
    }
    luaL_addvalue(&buffer);
}

int GSub(lua_State* lua)
{
    std::size_t sourceLength = 0;
    std::size_t patternLength = 0;
    const char* source = luaL_checklstring(lua, 1, &sourceLength);
    const char* pattern = luaL_checklstring(lua, 2, &patternLength);
    const int replacementType = lua_type(lua, 3);
    // By default one match for each byte and one at the end: 4 for "abc" with an empty pattern.
    const auto maximum = static_cast<std::size_t>(luaL_optinteger(lua, 4, static_cast<lua_Integer>(sourceLength + 1)));
    luaL_argcheck(lua,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer buffer;
    luaL_buffinit(lua, &buffer);
    const bool anchored = TakeAnchor(pattern, patternLength);
    SMatchState state;
    BeginMatch(state, lua, source, sourceLength, pattern, patternLength);
    std::size_t count = 0;
    while (count < maximum)
    {
        state.m_Level = 0;
        const char* end = Match(state, source, pattern);
        if (end != nullptr)
        {
            ++count;
            AddReplacement(state, buffer, source, end, replacementType);
        }
        // An empty match must copy one byte to get on: "ab" with an empty pattern and "-" gives
        // "-a-b-" and 3. At the end nothing is left to copy, so the loop stops.
        if (end != nullptr && end > source)
            source = end;
        else if (source < state.m_SourceEnd)
            luaL_addchar(&buffer, *source++);
        else
            break;
        if (anchored)
            break;
    }
    // The rest of the subject, left over when the maximum is reached or after the single try of an
    // anchored pattern.
    luaL_addlstring(&buffer, source, static_cast<std::size_t>(state.m_SourceEnd - source));
    luaL_pushresult(&buffer);
    lua_pushinteger(lua, static_cast<lua_Integer>(count));
    return 2;
}
} // namespace

void InstallBudgetedPatterns(lua_State* state)
{
    const luaL_Reg functions[] = {
        {"find", Find},
        {"match", MatchFunction},
        {"gmatch", GMatch},
        {"gsub", GSub},
        {nullptr, nullptr},
    };
    // Sets just these names; the table's other functions stay as they are.
    luaL_setfuncs(state, functions, 0);
}
