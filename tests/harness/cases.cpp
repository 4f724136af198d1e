/*
 * Runs one row of a table and compares what the run left with it, through expectations that do not
 * stop at the first mismatch, so one failing test shows every difference.
 */
#include "harness/cases.hpp"

#include "harness/platform.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace harness {

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

void check(const fs::path& program, const Case& row, const fs::path& path)
{
    SKIP_WHERE_IT_CANNOT_RUN(row.options);
    const Result r = run(program, row.options);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.file(path), row.file);
}

} // namespace harness
