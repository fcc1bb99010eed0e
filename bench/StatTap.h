#pragma once

// Counts the calls that ask the system about a file by its path (stat, lstat, statx, access
// and their 64-bit forms) made by the bench program and the libraries it loads, Qt's included.
// The bench defines these functions itself, so every such call of the process passes through
// here on its way to the C library. Only paths below a chosen folder are looked at: the
// folder of the files that a data set's nodes name.
//
// In the Answer mode such a call is answered "no such file" at once, without a system call:
// whatever the code under it does per node then costs no disk at all.

namespace StatTap {

enum class Mode
{
    Off,   // every call passes, nothing is counted
    Count, // calls below the folder pass and are counted
    Answer // calls below the folder are counted and answered "no such file" at once
};

// The folder below which calls are looked at (its own path is not), as the system spells it
// (QFile::encodeName).
void setFolder(const char* dpath);
void setMode(Mode mode);
// The calls looked at since the last reset.
long long calls();
void reset();

} // namespace StatTap
