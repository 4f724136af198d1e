// linesio writes three lines to "Test.txt", reads them back and prints them.

#include "cases.hpp"
#include "other_end.hpp"
#include "platform.hpp"
#include "runner.hpp"
#include "sweep.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using harness::In;
using harness::Out;
using harness::text;

namespace {

const std::string lines = text("Orvi 45262\nKalde 45165\nDorvane 44500\n");

class Linesio : public ::testing::TestWithParam<harness::Case> {};

TEST_P(Linesio, RunsAsTheRowSays)
{
    harness::check(PROGRAM, GetParam(), "Test.txt");
}

// Each case's file is "Test.txt".
const harness::Case cases[] = {
    {.name = "NormalRun", .out = lines, .status = 0, .file = lines},
    {.name = "LongerOldFileIsReplaced",
     .options = {.setup = harness::file_at("Test.txt", "an old file, longer than the lines that "
                                                       "replace it,\nwith\nlines\nof\nits\nown\n")},
     .out = lines,
     .status = 0,
     .file = lines},
    // Where names differ in case, a stray "test.txt" is another file: the
    // program must print what it wrote, not that.
    {.name = "StrayLowerCaseFileIsNotRead",
     .options = {.setup = harness::file_at("test.txt", "stray\n")},
     .out = lines,
     .status = 0,
     .file = lines},
    {.name = "FileIsADirectory",
     .options = {.setup = harness::directory_at("Test.txt")},
     .out = text("File not opened\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "DiskFull",
     .options = {.setup = harness::link_at("Test.txt", "/dev/full"), .unix_only = true},
     .out = text("File not written\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "FileDiscardsWrites",
     .options = {.setup = harness::link_at("Test.txt", "/dev/null"), .unix_only = true},
     .out = text("File not read\n"),
     .status = 1,
     .file = std::nullopt},
    // A file that gives back other bytes without end: it stops at once.
    {.name = "FileGivesBackRandomBytes",
     .options = {.setup = harness::link_at("Test.txt", "/dev/urandom"), .unix_only = true},
     .out = text("File not read\n"),
     .status = 1,
     .file = std::nullopt},
    // linesio reads no input: whatever standard input is does not matter.
    {.name = "InputClosed",
     .options = {.in = In::closed, .unix_only = true},
     .out = lines,
     .status = 0,
     .file = lines},
    {.name = "InputIsADirectory",
     .options = {.in = In::directory, .unix_only = true},
     .out = lines,
     .status = 0,
     .file = lines},
    // Nobody can be told, but the exit status says it; the file is whole.
    {.name = "OutputClosed",
     .options = {.out = Out::closed, .unix_only = true},
     .out = "",
     .status = 1,
     .file = lines},
    {.name = "OutputFull",
     .options = {.out = Out::full, .unix_only = true},
     .out = "",
     .status = 1,
     .file = lines},
};

INSTANTIATE_TEST_SUITE_P(Cases, Linesio, ::testing::ValuesIn(cases), harness::case_name);

// Test.txt a FIFO, whose other end takes the lines and gives back others:
// only the lines that came back as written are printed, then the message.
class LinesioReply : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(LinesioReply, PrintsOnlyTheLinesThatCameBack)
{
    harness::check(PROGRAM, GetParam(), "Test.txt", lines);
}

const std::string two_lines = "Orvi 45262\nKalde 45165\n";
const harness::Reply replies[] = {
    {.name = "OtherLines", .reply = "Mallory 1\nEve 2\nTrudy 3\n", .out = "File not read\n"},
    {.name = "NumberDiffers",
     .reply = two_lines + "Dorvane 44501\n",
     .out = two_lines + "File not read\n"},
    {.name = "LastLineEndMissing",
     .reply = two_lines + "Dorvane 44500",
     .out = two_lines + "File not read\n"},
    {.name = "MoreLines", .reply = lines + "Eve 2\n", .out = lines + "File not read\n"},
    {.name = "MoreBytes", .reply = lines + "\n", .out = lines + "File not read\n"},
    // The first row, then a NUL before the line end: a line that any buffer
    // longer than the row and its NUL would take for the row.
    {.name = "NulAfterTheFirstRow",
     .reply = std::string("Orvi 45262\0\n", 12) + "Kalde 45165\nDorvane 44500\n",
     .out = "File not read\n"},
};

INSTANTIATE_TEST_SUITE_P(Fifo, LinesioReply, ::testing::ValuesIn(replies), harness::case_name);

// A Test.txt that gives back a line without end, 4 MiB of it here, in the
// place of a row: the program stops at once, having read no more than a
// buffer or two of it, which the FIFO's other end sees as what it could send.
class LinesioEndlessLine : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(LinesioEndlessLine, IsReadNoFurtherThanItsRow)
{
    if constexpr (harness::windows) {
        GTEST_SKIP() << harness::needs_unix;
    }
    harness::OtherEnd other_end(GetParam().reply);
    const harness::Result r = harness::run(PROGRAM, {.setup = other_end.at("Test.txt")});
    EXPECT_EQ(other_end.finish(), lines);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // What the FIFO holds (64 KiB on Linux) and the program's buffer.
    EXPECT_LT(other_end.sent(), std::size_t{1} << 20);
}

const std::string endless(std::size_t{4} << 20, 'x');
const harness::Reply endless_lines[] = {
    {.name = "First", .reply = endless, .out = "File not read\n"},
    {.name = "Third", .reply = two_lines + endless, .out = two_lines + "File not read\n"},
    {.name = "AfterTheLast", .reply = lines + endless, .out = lines + "File not read\n"},
};

INSTANTIATE_TEST_SUITE_P(Fifo, LinesioEndlessLine, ::testing::ValuesIn(endless_lines),
                         harness::case_name);

// Each line reaches Test.txt with a write of its own, in order, before the
// next is formatted: the writer flushes every line.
TEST(LinesioFlush, EachLineIsWrittenOnItsOwn)
{
    if (!harness::can_trace()) {
        GTEST_SKIP() << harness::needs_strace;
    }
    const harness::Result r =
        harness::run(PROGRAM, {.strace = harness::Strace{.path = "Test.txt"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, lines);
    const std::vector<std::string> each_line = {R"(Orvi 45262\n)", R"(Kalde 45165\n)",
                                                R"(Dorvane 44500\n)"};
    EXPECT_EQ(harness::writes(r.trace), each_line) << r.trace;
}

// Every call on Test.txt and on standard output, failed in turn.
class LinesioFaults : public ::testing::TestWithParam<harness::CallToFail> {};

TEST_P(LinesioFaults, NothingPassesAsSuccess)
{
    harness::sweep(PROGRAM,
                   {.path = "Test.txt",
                    .out = lines,
                    .file = lines,
                    .messages = {{"openat", "File not opened"},
                                 {"write", "File not written"},
                                 {"close", "File not written"},
                                 {"read", "File not read"}}},
                   GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sweep, LinesioFaults, ::testing::ValuesIn(harness::calls_to_fail()),
                         harness::call_name);

} // namespace
