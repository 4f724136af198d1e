// Runs a built program as a child process in a fresh scratch folder and
// captures what it did: its standard output bytes, its exit status and the
// folder, so that a test can read the files it left.
#pragma once

#include "harness/options.hpp"

#include <filesystem>
#include <string_view>

namespace harness {

// Runs program once, to the end, in a fresh scratch folder named after the
// current test. The folder stays until the test's next run, for a look.
// Throws for options that cannot run here (cannot_run, options.hpp).
Result run(const std::filesystem::path& program, const Options& options = {});

// The one way a test is skipped: marks the current test skipped, and prints
// why on a line of its own, "Skipped here: WHY", which the summary after a
// ctest run gathers (skipped.cmake); detail, if any, says more in GoogleTest's
// own message. The caller returns at once.
void skip(std::string_view why, std::string_view detail = {});

// A file that another Windows process holds open until the program has
// ended (hold.exe, tests/windows/hold.cpp), sharing it with nobody, or with
// writers alone: then the program may create and write it, but not open it
// to read. Made with the runner's Process.
Setup held_file_at(std::filesystem::path path, bool sharing_writes = false);

} // namespace harness

// In a test: skips it, with the reason, where a run with options cannot be
// made (cannot_run, options.hpp).
#define SKIP_WHERE_IT_CANNOT_RUN(options)                                                          \
    if (const auto why_not = ::harness::cannot_run(options)) {                                     \
        ::harness::skip(*why_not);                                                                 \
        return;                                                                                    \
    }
