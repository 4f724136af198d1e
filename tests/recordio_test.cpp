// recordio writes one 44-byte employee record in binary, reads it back and
// prints its name and number.

#include "cases.hpp"
#include "platform.hpp"
#include "runner.hpp"
#include "sweep.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using harness::In;
using harness::Out;
using harness::text;

namespace {

// Where recordio keeps its record: in the root of drive C on Windows (under
// Wine, the test prefix's drive_c), in the working directory elsewhere, as
// recordio/main.cpp chooses it. Like every path here, it is taken relative to
// the program's working directory, which an absolute path ignores.
constexpr const char* record_path = harness::windows ? "C:\\demo3.txt" : "demo3.txt";
// Why a case of the record file in the root of drive C runs only on Windows.
constexpr const char* record_path_is_local =
    "only on Windows is the record file in the root of drive C";

// "Kalde", its NUL and 34 zero bytes, then 1022 as a little-endian 32-bit
// integer: FE 03 00 00.
const std::string record =
    std::string("Kalde") + std::string(35, '\0') + "\xFE\x03" + std::string(2, '\0');
const std::string printed = text("Kalde\n") + "1022";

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
    harness::check(PROGRAM, GetParam(), record_path);
}

// Each case's file is the record file.
const harness::Case cases[] = {
    {.name = "NormalRun", .out = printed, .status = 0, .file = record},
    {.name = "LongerOldFileIsCut",
     .options = {.setup = harness::file_at(record_path, std::string(1000, '\n'))},
     .out = printed,
     .status = 0,
     .file = record},
    {.name = "FileIsADirectory",
     .options = {.setup = harness::directory_at(record_path)},
     .out = text("Cannot open file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "DiskFull",
     .options = {.setup = harness::link_at(record_path, "/dev/full"), .unix_only = true},
     .out = text("Cannot write file\n"),
     .status = 1,
     .file = std::nullopt},
    // Nothing comes back: nothing of the record may be printed.
    {.name = "FileReadsBackShort",
     .options = {.setup = harness::link_at(record_path, "/dev/null"), .unix_only = true},
     .out = text("Cannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    // Other bytes come back, without end: nothing of them is printed.
    {.name = "FileGivesBackZeros",
     .options = {.setup = harness::link_at(record_path, "/dev/zero"), .unix_only = true},
     .out = text("Cannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "FileGivesBackRandomBytes",
     .options = {.setup = harness::link_at(record_path, "/dev/urandom"), .unix_only = true},
     .out = text("Cannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    // recordio reads no input: whatever standard input is does not matter.
    {.name = "InputClosed",
     .options = {.in = In::closed, .unix_only = true},
     .out = printed,
     .status = 0,
     .file = record},
    {.name = "InputIsADirectory",
     .options = {.in = In::directory, .unix_only = true},
     .out = printed,
     .status = 0,
     .file = record},
    // Nobody can be told, but the exit status says it; the file is whole.
    {.name = "OutputClosed",
     .options = {.out = Out::closed, .unix_only = true},
     .out = "",
     .status = 1,
     .file = record},
    {.name = "OutputFull",
     .options = {.out = Out::full, .unix_only = true},
     .out = "",
     .status = 1,
     .file = record},
};

INSTANTIATE_TEST_SUITE_P(Cases, Recordio, ::testing::ValuesIn(cases), harness::case_name);

// On Windows, wordio run in the root of drive C uses the record file as its
// demo3.txt. Each program empties the file before it writes it, so neither
// finds what the other left.
TEST_F(RecordFile, IsWordiosFileInTheRootOfDriveC)
{
    if constexpr (!harness::windows) {
        GTEST_SKIP() << record_path_is_local;
    }
    const std::string prompt = text("Enter a string\n");
    const struct {
        const char* program;
        harness::Options options;
        std::string out;
        std::string file; // the record file afterwards
    } runs[] = {
        {.program = WORDIO,
         .options = {.input = "first\n", .directory = "C:\\"},
         .out = prompt + "first",
         .file = "first"},
        {.program = PROGRAM, .out = printed, .file = record},
        {.program = WORDIO,
         .options = {.input = "two\n", .directory = "C:\\"},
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
class RecordioReply : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(RecordioReply, PrintsNothingOfIt)
{
    harness::check(PROGRAM, GetParam(), record_path, record);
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
    {.name = "OneByteDiffers", .reply = changed_record(20), .out = "Cannot read file\n"},
    {.name = "LastByteDiffers", .reply = changed_record(43), .out = "Cannot read file\n"},
    {.name = "RecordThenMore", .reply = record + "\n", .out = "Cannot read file\n"},
};

INSTANTIATE_TEST_SUITE_P(Fifo, RecordioReply, ::testing::ValuesIn(replies), harness::case_name);

// The name line reaches standard output, flushed, before the number is
// written.
TEST(RecordioFlush, NameLineIsWrittenBeforeTheNumber)
{
    if (!harness::can_trace()) {
        GTEST_SKIP() << harness::needs_strace;
    }
    const harness::Result r = harness::run(PROGRAM, {.strace = harness::Strace{}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, printed);
    const std::vector<std::string> name_then_number = {R"(Kalde\n)", "1022"};
    EXPECT_EQ(harness::writes(r.trace), name_then_number) << r.trace;
}

// Every call on the record file and on standard output, failed in turn.
class RecordioFaults : public ::testing::TestWithParam<harness::CallToFail> {};

TEST_P(RecordioFaults, NothingPassesAsSuccess)
{
    harness::sweep(PROGRAM,
                   {.path = record_path,
                    .out = printed,
                    .file = record,
                    .messages = {{"openat", "Cannot open file"},
                                 {"write", "Cannot write file"},
                                 {"close", "Cannot write file"},
                                 {"read", "Cannot read file"}}},
                   GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sweep, RecordioFaults, ::testing::ValuesIn(harness::calls_to_fail()),
                         harness::call_name);

} // namespace
