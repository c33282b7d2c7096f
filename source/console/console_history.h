#pragma once
// The console's command history: every confirmed line, newest first, at
// most MAX_ENTRIES of them, and the entry the player is browsing with the
// arrow keys. The history file in the user folder keeps every line ever
// confirmed, oldest first; a new console reads it back whole.

#include <deque>
#include <string>

class CConsoleHistory
{
public:
    static constexpr int MAX_ENTRIES = 100;
    static constexpr const char* FILE_NAME = "console_history.txt";
    // No entry is being shown.
    static constexpr int NOT_BROWSING = -1;

    // The text of a history file: its lines oldest first, the newest becoming
    // the head. An empty piece is skipped (the line feed after the last line
    // gives one); the others are trimmed. No limit is applied.
    void LoadText(const std::string& text);
    // The history file, when there is one.
    void LoadFile();
    // Appends the line and a line feed to the history file; false, and
    // logged, when the file cannot be written.
    static bool AppendToFile(const std::string& line);

    // The line becomes the newest entry; past the limit the oldest leaves.
    // Browsing ends.
    void Add(const std::string& line);

    // One entry older; false at the oldest entry.
    bool ShowOlder(std::string& shown);
    // One entry newer; from the newest the shown text empties and browsing
    // ends. False while not browsing.
    bool ShowNewer(std::string& shown);

    int Count() const { return static_cast<int>(m_Entries.size()); }
    // The entry at the index counted from the newest (0).
    const std::string& At(int index) const { return m_Entries.at(static_cast<std::size_t>(index)); }
    int GetCursor() const { return m_Cursor; }

private:
    std::deque<std::string> m_Entries;
    int m_Cursor = NOT_BROWSING;
};
