#pragma once
// What a start that goes wrong tells the person who started it. The trace
// log lies in the user's data folder, where nobody starting the program from
// a terminal looks, and before start-up points it there (or for a second
// start, which never does) its lines have no file at all.
#include <string>

// Traces the text and prints it on standard error, with where the trace log
// lies when there is one.
void ReportStartFailure(const std::string& text);

// Prints on standard error the trace lines held since start-up began that
// never reached a log file (the run ended before it had one), and ends the
// holding.
void PrintHeldTraceLines();
