// linesio writes three lines to "Test.txt", reads them back and prints them.

#include "faults/other_end.hpp"
#include "faults/surroundings.hpp"
#include "faults/sweep.hpp"
#include "faults/trace.hpp"
#include "harness/cases.hpp"
#include "harness/platform.hpp"
#include "harness/programs.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using harness::Faults;
using harness::line;

namespace {

const harness::Program& linesio = harness::linesio();
const std::string& lines = linesio.out;
const std::string not_read = line(linesio.read_failed);

class Linesio : public ::testing::TestWithParam<harness::Case> {};

TEST_P(Linesio, RunsAsTheRowSays)
{
    harness::check(linesio.executable, GetParam(), linesio.path);
}

// A shell that, a second after Test.txt holds three line ends, adds a
// Ctrl-Z (0x1A) and more to it, as another process could: after the
// program has noted the file's size, and before its first read of the file,
// which strace holds back for two seconds. LeakSanitizer does not run under
// ptrace; the other checks do.
const harness::Prefix ctrl_z_writer = {
    .words = [](const harness::Places& at) -> std::vector<std::string> {
        return {
            "sh", "-c",
            R"sh({ i=0; until [ "$(wc -l <"$0")" = 3 ] || [ $i -gt 2000 ]; do sleep 0.01;)sh"
            R"sh( i=$((i + 1)); done; sleep 1; printf '\032more' >>"$0"; } 2>/dev/null & exec)sh"
            R"sh( strace -f -qqq -o /dev/null -E "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" -P "$0")sh"
            R"sh( -e trace=read -e inject=read:delay_enter=2s:when=1 "$@")sh",
            (at.work / linesio.path).string()};
    },
    .needs = harness::shell | harness::trace};

// Each case's file is Test.txt.
const harness::Case cases[] = {
    {.name = "NormalRun", .out = lines, .status = 0, .file = lines},
    {.name = "LongerOldFileIsReplaced",
     .options = {.setup =
                     harness::file_at(linesio.path, "an old file, longer than the lines that "
                                                    "replace it,\nwith\nlines\nof\nits\nown\n")},
     .out = lines,
     .status = 0,
     .file = lines},
    // Where names differ in case, a stray "test.txt" is another file: the
    // program must print what it wrote, not that.
    {.name = "StrayLowerCaseFileIsNotRead",
     .options = {.setup = harness::file_at("test.txt", "stray\n"),
                 .needs = harness::case_sensitive},
     .out = lines,
     .status = 0,
     .file = lines},
    // A file that gives back other bytes without end: it stops at once.
    {.name = "FileGivesBackRandomBytes",
     .options = {.setup = harness::link_at(linesio.path, "/dev/urandom")},
     .out = not_read,
     .status = 1,
     .file = std::nullopt},
    // The rows come back, and the file goes on after them, though on
    // Windows the Ctrl-Z ends the read.
    {.name = "FileGoesOnAfterACtrlZ",
     .options = {.prefix = ctrl_z_writer},
     .out = lines + not_read,
     .status = 1,
     .file = lines + "\x1Amore"},
    // The same bytes added once the file has been read back whole, while
    // its size is read (after the two streams' own, with libc++): only the
    // size check sees them.
    {.name = "FileGrowsWhileItsSizeIsRead",
     .options = {.prefix = harness::second_writer(linesio.path, lines, "\x1Amore", "newfstatat",
                                                  1 + 2 * harness::stdio_sizes_per_stream)},
     .out = lines + not_read,
     .status = 1,
     .file = lines + "\x1Amore"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Linesio, ::testing::ValuesIn(cases), harness::case_name);
// The surroundings every program meets (surroundings.hpp).
INSTANTIATE_TEST_SUITE_P(Surroundings, Linesio, ::testing::ValuesIn(harness::surroundings(linesio)),
                         harness::case_name);

// Test.txt a FIFO, whose other end takes the lines and gives back others:
// only the lines that came back as written are printed, then the message.
class LinesioReply : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(LinesioReply, PrintsOnlyTheLinesThatCameBack)
{
    harness::check(linesio.executable, GetParam(), linesio.path, lines);
}

// The first two lines, as the file gives them back and as they are printed.
const std::string two_lines = "Orvi 45262\nKalde 45165\n";
const std::string two_printed = harness::text(two_lines);
const harness::Reply replies[] = {
    {.name = "OtherLines", .reply = "Mallory 1\nEve 2\nTrudy 3\n", .out = not_read},
    {.name = "NumberDiffers",
     .reply = two_lines + "Dorvane 44501\n",
     .out = two_printed + not_read},
    {.name = "LastLineEndMissing",
     .reply = two_lines + "Dorvane 44500",
     .out = two_printed + not_read},
    {.name = "MoreLines", .reply = lines + "Eve 2\n", .out = lines + not_read},
    {.name = "MoreBytes", .reply = lines + "\n", .out = lines + not_read},
    // The first row, then a NUL before the line end: a line that any buffer
    // longer than the row and its NUL would take for the row.
    {.name = "NulAfterTheFirstRow",
     .reply = std::string("Orvi 45262\0\n", 12) + "Kalde 45165\nDorvane 44500\n",
     .out = not_read},
};

INSTANTIATE_TEST_SUITE_P(Fifo, LinesioReply, ::testing::ValuesIn(replies), harness::case_name);

// A FIFO has no size to compare: the lines that come back whole make a
// normal run (under Wine, whose msvcrt cannot read its size, that is
// reported).
TEST(LinesioFifo, HasNoSizeToCompare)
{
    harness::OtherEnd other_end(lines);
    const harness::Options options{.setup = other_end.at(linesio.path),
                                   .prefix = other_end.prefix()};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run(linesio.executable, options);
    EXPECT_EQ(other_end.finish(), lines);
    const bool reported = harness::unix_file_has_no_size_to_read;
    EXPECT_EQ(r.out, reported ? lines + not_read : lines);
    EXPECT_EQ(r.status, reported ? 1 : 0);
    EXPECT_EQ(r.err, "");
}

// A Test.txt that gives back a line without end, 4 MiB of it here, in the
// place of a row: the program stops at once, having read no more than a
// buffer or two of it, which the FIFO's other end sees as what it could send.
class LinesioEndlessLine : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(LinesioEndlessLine, IsReadNoFurtherThanItsRow)
{
    harness::OtherEnd other_end(GetParam().reply);
    const harness::Options options{.setup = other_end.at(linesio.path),
                                   .prefix = other_end.prefix()};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run(linesio.executable, options);
    EXPECT_EQ(other_end.finish(), lines);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // What the FIFO holds (64 KiB on Linux) and the program's buffer.
    EXPECT_LT(other_end.sent(), std::size_t{1} << 20);
}

const std::string endless(std::size_t{4} << 20, 'x');
const harness::Reply endless_lines[] = {
    {.name = "First", .reply = endless, .out = not_read},
    {.name = "Third", .reply = two_lines + endless, .out = two_printed + not_read},
    {.name = "AfterTheLast", .reply = lines + endless, .out = lines + not_read},
};

INSTANTIATE_TEST_SUITE_P(Fifo, LinesioEndlessLine, ::testing::ValuesIn(endless_lines),
                         harness::case_name);

// Each line reaches Test.txt with a write of its own, in order, before the
// next is formatted: the writer flushes every line.
TEST(LinesioFlush, EachLineIsWrittenOnItsOwn)
{
    const harness::Options options{.prefix = harness::traced({.path = linesio.path})};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run_traced(linesio.executable, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, lines);
    const std::string eol = harness::windows ? R"(\r\n)" : R"(\n)"; // as strace shows it
    const std::vector<std::string> each_line = {"Orvi 45262" + eol, "Kalde 45165" + eol,
                                                "Dorvane 44500" + eol};
    EXPECT_EQ(harness::writes(r.record), each_line) << r.record;
}

// Every call on Test.txt and on standard output, failed in turn (sweep.hpp).
INSTANTIATE_TEST_SUITE_P(Sweep, Faults, ::testing::ValuesIn(harness::faults(linesio)),
                         harness::fault_name);

} // namespace
