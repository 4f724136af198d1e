// recordio writes one 44-byte employee record in binary, reads it back and
// prints its name and number.

#include "harness.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using harness::In;
using harness::Out;
using harness::record_file;
using harness::text;

namespace {

// "Kalde", its NUL and 34 zero bytes, then 1022 as a little-endian 32-bit
// integer: FE 03 00 00.
const std::string record =
    std::string("Kalde") + std::string(35, '\0') + "\xFE\x03" + std::string(2, '\0');
const std::string printed = text("Kalde\n") + "1022";

class RecordFile : public ::testing::Test {
  protected:
    // On Windows the record file lies outside the scratch folder, in the
    // root of drive C: no case may find one that an earlier case left.
    void SetUp() override
    {
        if constexpr (harness::windows) {
            std::filesystem::remove_all(record_file);
        }
    }
    void TearDown() override
    {
        SetUp();
    }
};

class Recordio : public RecordFile, public ::testing::WithParamInterface<harness::Case> {};

TEST_P(Recordio, PrintsAndLeaves)
{
    harness::check(PROGRAM, GetParam(), record_file);
}

// Each case's file is the record file.
const harness::Case cases[] = {
    {"NormalRun", {}, printed, 0, record},
    {"LongerOldFileIsCut",
     {.setup = harness::file_at(record_file, std::string(1000, '\n'))},
     printed,
     0,
     record},
    {"FileIsADirectory",
     {.setup = harness::directory_at(record_file)},
     text("Cannot open file\n"),
     1,
     std::nullopt},
    {"DiskFull",
     {.setup = harness::link_at(record_file, "/dev/full"), .unix_only = true},
     text("Cannot write file\n"),
     1,
     std::nullopt},
    // Nothing comes back: nothing of the record may be printed.
    {"FileReadsBackShort",
     {.setup = harness::link_at(record_file, "/dev/null"), .unix_only = true},
     text("Cannot read file\n"),
     1,
     std::nullopt},
    // Other bytes come back, without end: nothing of them is printed.
    {"FileGivesBackZeros",
     {.setup = harness::link_at(record_file, "/dev/zero"), .unix_only = true},
     text("Cannot read file\n"),
     1,
     std::nullopt},
    {"FileGivesBackRandomBytes",
     {.setup = harness::link_at(record_file, "/dev/urandom"), .unix_only = true},
     text("Cannot read file\n"),
     1,
     std::nullopt},
    // recordio reads no input: whatever standard input is does not matter.
    {"InputClosed", {.in = In::closed, .unix_only = true}, printed, 0, record},
    {"InputIsADirectory", {.in = In::directory, .unix_only = true}, printed, 0, record},
    // Nobody can be told, but the exit status says it; the file is whole.
    {"OutputClosed", {.out = Out::closed, .unix_only = true}, "", 1, record},
    {"OutputFull", {.out = Out::full, .unix_only = true}, "", 1, record},
};

INSTANTIATE_TEST_SUITE_P(Cases, Recordio, ::testing::ValuesIn(cases), harness::case_name);

// On Windows, wordio run in the root of drive C uses the record file as its
// demo3.txt. Each program empties the file before it writes it, so neither
// finds what the other left.
TEST_F(RecordFile, IsWordiosFileInTheRootOfDriveC)
{
    if constexpr (!harness::windows) {
        GTEST_SKIP() << "only on Windows is the record file in the root of drive C";
    }
    const std::string prompt = text("Enter a string\n");
    const struct {
        const char* program;
        harness::Options options;
        std::string out;
        std::string file; // the record file afterwards
    } runs[] = {
        {WORDIO, {.input = "first\n", .directory = "C:\\"}, prompt + "first", "first"},
        {PROGRAM, {}, printed, record},
        {WORDIO, {.input = "two\n", .directory = "C:\\"}, prompt + "two", "two"},
    };
    for (const auto& run : runs) {
        const harness::Result r = harness::run(run.program, run.options);
        EXPECT_EQ(r.out, run.out);
        EXPECT_EQ(r.status, 0) << run.out;
        EXPECT_EQ(harness::read_file(record_file), run.file) << run.out;
    }
}

// The record file a FIFO, whose other end takes the record and gives back
// other bytes: nothing of them is printed.
class RecordioReply : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(RecordioReply, PrintsNothingOfIt)
{
    harness::check(PROGRAM, GetParam(), record_file, record);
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
    {"OneByteDiffers", changed_record(20), "Cannot read file\n"},
    {"LastByteDiffers", changed_record(43), "Cannot read file\n"},
    {"RecordThenMore", record + "\n", "Cannot read file\n"},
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
class RecordioFaults : public ::testing::TestWithParam<harness::Kind> {};

TEST_P(RecordioFaults, NothingPassesAsSuccess)
{
    harness::sweep(PROGRAM,
                   {.file = record_file,
                    .out = printed,
                    .file_bytes = record,
                    .messages = {{"openat", "Cannot open file"},
                                 {"write", "Cannot write file"},
                                 {"close", "Cannot write file"},
                                 {"read", "Cannot read file"}}},
                   GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sweep, RecordioFaults, ::testing::ValuesIn(harness::kinds()),
                         harness::kind_name);

} // namespace
