#pragma once
// Which game days get an automatic save: by the settings' interval, or with
// the debug saves every few months on the first of the month.

class COrvDate;

// The day of the date gets an autosave under the interval (CSettings'
// EInterval); a debug-saves count other than 0 replaces the interval: the
// first day of every month whose index (0 for January) it divides.
bool IsAutosaveDay(const COrvDate& date, int interval, int debugSaves);
