// recordio writes one 44-byte employee record in binary, reads it back and
// prints its name and number.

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
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using harness::Faults;
using harness::line;

namespace {

const harness::Program& recordio = harness::recordio();
// Where recordio keeps its record (programs.cpp). Like every path here, it is
// taken relative to the program's working directory, which an absolute path
// (C:\demo3.txt on Windows) ignores.
const std::filesystem::path& record_path = recordio.path;

const std::string& record = recordio.file;
const std::string& printed = recordio.out;
const std::string not_read = line(recordio.read_failed);

// On Windows the record file lies outside the scratch folder, in the root of
// drive C: no case may find one that an earlier case left, and none leaves
// one behind.
class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        remove_record_file();
    }
    void TearDown() override
    {
        remove_record_file();
    }

  private:
    static void remove_record_file()
    {
        if constexpr (harness::windows) {
            std::filesystem::remove_all(record_path);
        }
    }
};

class Recordio : public RecordFile, public ::testing::WithParamInterface<harness::Case> {};

TEST_P(Recordio, RunsAsTheRowSays)
{
    harness::check(recordio.executable, GetParam(), record_path);
}

// Each case's file is the record file.
const harness::Case cases[] = {
    {.name = "NormalRun", .out = printed, .status = 0, .file = record},
    {.name = "LongerOldFileIsCut",
     .options = {.setup = harness::file_at(record_path, std::string(1000, '\n'))},
     .out = printed,
     .status = 0,
     .file = record},
    // Other bytes come back, without end: nothing of them is printed.
    {.name = "FileGivesBackRandomBytes",
     .options = {.setup = harness::link_at(record_path, "/dev/urandom")},
     .out = not_read,
     .status = 1,
     .file = std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, Recordio, ::testing::ValuesIn(cases), harness::case_name);
// The surroundings every program meets (surroundings.hpp).
INSTANTIATE_TEST_SUITE_P(Surroundings, Recordio,
                         ::testing::ValuesIn(harness::surroundings(recordio)), harness::case_name);

// On Windows, wordio run in the root of drive C uses the record file as its
// demo3.txt. Each program empties the file before it writes it, so neither
// finds what the other left.
TEST_F(RecordFile, IsWordiosFileInTheRootOfDriveC)
{
    SKIP_WHERE_IT_CANNOT_RUN(harness::Options{.needs = harness::root_of_drive_c});
    const harness::Program& wordio = harness::wordio();
    const std::string& prompt = wordio.prompt;
    const struct {
        std::filesystem::path program;
        harness::Options options;
        std::string out;
        std::string file; // the record file afterwards
    } runs[] = {
        {.program = wordio.executable,
         .options = {.input = "first\n", .directory = harness::drive_c()},
         .out = prompt + "first",
         .file = "first"},
        {.program = recordio.executable, .out = printed, .file = record},
        {.program = wordio.executable,
         .options = {.input = "two\n", .directory = harness::drive_c()},
         .out = prompt + "two",
         .file = "two"},
    };
    for (const auto& run : runs) {
        const harness::Result r = harness::run(run.program, run.options);
        EXPECT_EQ(r.out, run.out);
        EXPECT_EQ(r.status, 0) << run.out;
        EXPECT_EQ(harness::read_file(record_path), run.file) << run.out;
    }
}

// The record file a FIFO, whose other end takes the record and gives back
// other bytes: nothing of them is printed.
class RecordioReply : public RecordFile, public ::testing::WithParamInterface<harness::Reply> {};

TEST_P(RecordioReply, PrintsNothingOfIt)
{
    harness::check(recordio.executable, GetParam(), record_path, record);
}

// The record with one byte changed: one of the zeros after the name's NUL,
// which printing the name would never show, or the last byte, the number's
// highest.
std::string changed_record(std::size_t at)
{
    std::string bytes = record;
    bytes[at] = 'x';
    return bytes;
}

const harness::Reply replies[] = {
    {.name = "OneByteDiffers", .reply = changed_record(20), .out = not_read},
    {.name = "LastByteDiffers", .reply = changed_record(43), .out = not_read},
    {.name = "RecordThenMore", .reply = record + "\n", .out = not_read},
};

INSTANTIATE_TEST_SUITE_P(Fifo, RecordioReply, ::testing::ValuesIn(replies), harness::case_name);

// The name line reaches standard output, flushed, before the number is
// written.
TEST(RecordioFlush, NameLineIsWrittenBeforeTheNumber)
{
    const harness::Options options{.prefix = harness::traced({})};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run_traced(recordio.executable, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, printed);
    const std::string eol = harness::windows ? R"(\r\n)" : R"(\n)"; // as strace shows it
    const std::vector<std::string> name_then_number = {"Kalde" + eol, "1022"};
    EXPECT_EQ(harness::writes(r.record), name_then_number) << r.record;
}

// Every call on the record file and on standard output, failed in turn
// (sweep.hpp).
INSTANTIATE_TEST_SUITE_P(Sweep, Faults, ::testing::ValuesIn(harness::faults(recordio)),
                         harness::fault_name);

} // namespace
