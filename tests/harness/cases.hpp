// The rows of the programs' tables of cases, and their checks: what a program
// is given, and all that it must show.
#pragma once

#include "harness/options.hpp"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace harness {

// One row of a program's table of cases. check() runs it in these steps:
//   1. skipped, saying why, if the rule (cannot_run) says it cannot run here;
//   2. a fresh scratch folder, which options.setup.make prepares;
//   3. the program, run to its end with options' standard streams;
//   4. options.setup.after, which undoes what make left (ends a holder,
//      makes a read-only file writable again), however step 2 or 3 ended;
//   5. the checks: standard output, standard error, status, and the file,
//      as step 4 left it.
struct Case {
    const char* name; // the test's name
    Options options;
    std::string out; // standard output, byte for byte
    int status = 0;  // exit status
    std::optional<std::string>
        file; // the program's file afterwards; nothing: no regular file there
};

// Prints a case as its name, in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* os);

// The test name of a row, for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto case_name = [](const auto& test) { return std::string(test.param.name); };

// Runs program as the row says and checks its standard output, that its
// standard error stays empty, its exit status and the file at path.
void check(const std::filesystem::path& program, const Case& row,
           const std::filesystem::path& path);

} // namespace harness
