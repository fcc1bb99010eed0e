#pragma once

// What every fuzz target in this folder provides.
//
// A target is one file that defines the two functions below. It is built twice:
//  - in every build, linked with FuzzDriver.cpp, as a program that writes its seed corpus
//    ("--make-seeds DIR") and replays files or folders through the entry point; ctest makes the
//    seeds and replays them, so the targets stay compiled and their seeds stay harmless;
//  - with -DRUVO_FUZZ=ON and clang, linked with libFuzzer, for real fuzzing runs (see the README).

#include <cstddef>
#include <cstdint>

class QString;

// Runs one input. Must never crash, hang or allocate without bound, whatever the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Writes a small seed corpus of valid and nearly valid inputs into dir (which exists).
// Returns the number of files written.
int ruvoFuzzMakeSeeds(const QString& dir);
