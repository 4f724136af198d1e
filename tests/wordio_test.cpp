// wordio asks for a word, stores it in "demo3.txt" through one read-write
// stream, goes back to the start and echoes what the file holds.

#include "cases.hpp"
#include "platform.hpp"
#include "runner.hpp"
#include "sweep.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

using harness::In;
using harness::Out;
using harness::text;

namespace {

// Why a case of where standard input is left does not run on Windows.
constexpr const char* input_position_unknown =
    "the position of a text input is not known exactly on Windows";

const std::string prompt = text("Enter a string\n");

class Wordio : public ::testing::TestWithParam<harness::Case> {};

TEST_P(Wordio, RunsAsTheRowSays)
{
    harness::check(PROGRAM, GetParam(), "demo3.txt");
}

// Every byte that is not white space: controls, DEL, and all of 0x80 to
// 0xFF, which are no white space in the classic locale.
std::string odd_bytes()
{
    std::string bytes = "Gr\xC3\xBC\xC3\x9F"
                        "e"; // UTF-8 text
    for (int b = 0x01; b <= 0xFF; ++b) {
        const bool space = b == ' ' || (b >= '\t' && b <= '\r');
        const char c = static_cast<char>(b);
        if (!space && !harness::ends_text_input(c)) {
            bytes += c;
        }
    }
    return bytes;
}

const std::string odd = odd_bytes();
const std::string nul_inside("before\0after", 12);
const std::string nuls(3, '\0');

// Each case's file is "demo3.txt".
const harness::Case cases[] = {
    {.name = "SecondWordIsNotRead",
     .options = {.input = "alpha beta\n"},
     .out = prompt + "alpha",
     .status = 0,
     .file = "alpha"},
    {.name = "LeadingWhiteSpaceIsSkipped",
     .options = {.input = " \t\n\n \t\v\fword\t"},
     .out = prompt + "word",
     .status = 0,
     .file = "word"},
    {.name = "WordAtEndOfInput",
     .options = {.input = "last"},
     .out = prompt + "last",
     .status = 0,
     .file = "last"},
    {.name = "LongerOldFileIsEmptied",
     .options = {.input = "new",
                 .setup = harness::file_at("demo3.txt", "an older and longer text")},
     .out = prompt + "new",
     .status = 0,
     .file = "new"},
    {.name = "BytesThatAreNotWhiteSpace",
     .options = {.input = odd + " tail"},
     .out = prompt + odd,
     .status = 0,
     .file = odd},
    {.name = "NulInsideTheWord",
     .options = {.input = nul_inside + "\n"},
     .out = prompt + nul_inside,
     .status = 0,
     .file = nul_inside},
    {.name = "EmptyInput", .out = prompt, .status = 0, .file = ""},
    {.name = "WhiteSpaceOnly",
     .options = {.input = " \t\n\r\n "},
     .out = prompt,
     .status = 0,
     .file = ""},
    // No prompt for a word that could not be stored.
    {.name = "FileIsADirectory",
     .options = {.input = "word", .setup = harness::directory_at("demo3.txt")},
     .out = text("Cannot open file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "DiskFull",
     .options = {.input = "word",
                 .setup = harness::link_at("demo3.txt", "/dev/full"),
                 .unix_only = true},
     .out = prompt + text("Cannot write file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "FileDiscardsWrites",
     .options = {.input = "word",
                 .setup = harness::link_at("demo3.txt", "/dev/null"),
                 .unix_only = true},
     .out = prompt + text("Cannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    // A file that gives back other bytes than the word, or more of them,
    // without end: the echo stops at the first byte that is not the word's.
    {.name = "FileGivesBackOtherBytes",
     .options = {.input = "word",
                 .setup = harness::link_at("demo3.txt", "/dev/zero"),
                 .unix_only = true},
     .out = prompt + text("Cannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    // The word's first bytes come back, and then not the word's: they are
    // echoed, and the message goes on a line of its own.
    {.name = "FileGivesBackOneByteOfTheWord",
     .options = {.input = std::string("\0x", 2),
                 .setup = harness::link_at("demo3.txt", "/dev/zero"),
                 .unix_only = true},
     .out = prompt + nuls.substr(0, 1) + text("\nCannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "FileGivesBackTwoBytesOfTheWord",
     .options = {.input = std::string("\0\0x", 3),
                 .setup = harness::link_at("demo3.txt", "/dev/zero"),
                 .unix_only = true},
     .out = prompt + nuls.substr(0, 2) + text("\nCannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "FileGivesBackMoreThanTheWord",
     .options = {.input = nuls + "\n",
                 .setup = harness::link_at("demo3.txt", "/dev/zero"),
                 .unix_only = true},
     .out = prompt + nuls + text("\nCannot read file\n"),
     .status = 1,
     .file = std::nullopt},
    {.name = "InputClosed",
     .options = {.in = In::closed, .unix_only = true},
     .out = prompt + text("Cannot read input\n"),
     .status = 1,
     .file = ""},
    {.name = "InputIsADirectory",
     .options = {.in = In::directory, .unix_only = true},
     .out = prompt + text("Cannot read input\n"),
     .status = 1,
     .file = ""},
    // Nobody can be told, but the exit status says it. With standard output
    // closed, the file takes its descriptor: the prompt goes into the file,
    // so the echo finds other bytes than the word. With a full one the
    // program asks for no word, since the prompt was not seen.
    {.name = "OutputClosed",
     .options = {.input = "word", .out = Out::closed, .unix_only = true},
     .out = "",
     .status = 1,
     .file = "wordr a string\nword\nCannot read file\n"},
    {.name = "OutputFull",
     .options = {.input = "word", .out = Out::full, .unix_only = true},
     .out = "",
     .status = 1,
     .file = ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Wordio, ::testing::ValuesIn(cases), harness::case_name);

// A word of any length is stored and echoed whole: 79 and 80 bytes, around
// the 80 characters of the char array that the textbook form of this
// program reads into, and far longer ones.
class WordioLong : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WordioLong, WordIsStoredAndEchoedWhole)
{
    std::string word(GetParam(), 'x');
    for (std::size_t i = 0; i < word.size(); ++i) {
        word[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
    }
    const harness::Result r = harness::run(PROGRAM, {.input = word + "\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == prompt + word) << "standard output differs; " << r.out.size() << " bytes";
    EXPECT_TRUE(r.file("demo3.txt") == word) << "demo3.txt differs";
    EXPECT_EQ(r.err, "");
}

// Each test is named by its word's size: 79Bytes, 1MiB and so on.
std::string size_name(const ::testing::TestParamInfo<std::size_t>& size)
{
    constexpr std::size_t mib = std::size_t{1} << 20;
    return size.param % mib == 0 ? std::to_string(size.param / mib) + "MiB"
                                 : std::to_string(size.param) + "Bytes";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WordioLong,
                         ::testing::Values(79, 80, std::size_t{1} << 20, std::size_t{64} << 20),
                         size_name);

// A file that gives back random bytes: what is echoed is a prefix of the
// word, and the program ends, however much the file would give.
TEST(WordioEcho, FileOfRandomBytesEchoesAPrefixOfTheWord)
{
    if constexpr (harness::windows) {
        GTEST_SKIP() << harness::needs_unix;
    }
    const std::string word = "random";
    const std::string failed = text("Cannot read file\n");
    const harness::Result r = harness::run(
        PROGRAM, {.input = word, .setup = harness::link_at("demo3.txt", "/dev/urandom")});
    EXPECT_EQ(r.status, 1);
    ASSERT_GE(r.out.size(), prompt.size() + failed.size()) << r.out;
    // A part of the word, then a line end before the message if any of it
    // was echoed.
    std::string echo = r.out.substr(prompt.size(), r.out.size() - prompt.size() - failed.size());
    if (echo.ends_with(harness::eol)) {
        echo.resize(echo.size() - harness::eol.size());
    }
    const std::string line_end = echo.empty() ? "" : std::string(harness::eol);
    EXPECT_EQ(r.out, prompt + word.substr(0, echo.size()) + line_end + failed);
    EXPECT_EQ(r.err, "");
}

// A word that memory cannot hold is not stored or echoed in part: the
// program's address space is limited to a third of the word.
TEST(WordioMemory, WordThatMemoryCannotHoldIsNotStored)
{
    if constexpr (harness::windows) {
        GTEST_SKIP() << harness::needs_unix;
    }
    if (harness::under_checker()) {
        GTEST_SKIP() << harness::checker_needs_memory;
    }
    constexpr std::size_t limit = std::size_t{32} << 20;
    const harness::Result r =
        harness::run(PROGRAM, {.input = std::string(3 * limit, 'm'), .address_space = limit});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, prompt + text("Cannot read input\n"));
    EXPECT_EQ(r.file("demo3.txt"), "");
    EXPECT_EQ(r.err, "");
}

// Standard input a file: the program leaves it where the word ended, at
// the white space after it, so that whoever reads it next finds the rest.
// (Where input cannot be repositioned, a pipe or a terminal, what was read
// ahead is gone; on Windows it is left where the runtime stopped.)
TEST(WordioInput, RestOfAFileIsLeftUnread)
{
    if constexpr (harness::windows) {
        GTEST_SKIP() << input_position_unknown;
    }
    const std::string long_word(100000, 'w');
    const struct {
        std::string input;
        std::int64_t offset;
    } inputs[] = {
        {.input = "alpha beta gamma\n", .offset = 5},
        {.input = " \t\n word\tnext", .offset = 8},
        {.input = "last", .offset = 4},
        {.input = "", .offset = 0},
        {.input = long_word + " rest", .offset = 100000},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE("input of " + std::to_string(in.input.size()) + " bytes: \"" +
                     in.input.substr(0, 20) + "\"");
        const harness::Result r = harness::run(PROGRAM, {.input = in.input});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.input_offset, in.offset);
    }
}

// A close that fails, of file (the first close of demo3.txt) or of out (the
// second), after an empty word and after a word of one character: the
// message goes on a line of its own, and no blank line comes before it.
struct FailedClose {
    const char* name;
    int nth;          // which close of demo3.txt fails
    std::string word; // the word typed
};
void PrintTo(const FailedClose& c, std::ostream* os)
{
    *os << c.name;
}

class WordioClose : public ::testing::TestWithParam<FailedClose> {};

TEST_P(WordioClose, FailureIsReportedOnALineOfItsOwn)
{
    if (!harness::can_trace()) {
        GTEST_SKIP() << harness::needs_strace;
    }
    const FailedClose& c = GetParam();
    const harness::Result r = harness::run(
        PROGRAM, {.input = c.word + "\n",
                  .strace = harness::Strace{
                      .path = "demo3.txt", .call = "close", .error = "EIO", .nth = c.nth}});
    EXPECT_TRUE(r.injected) << r.trace;
    const std::string line_end = c.word.empty() ? "" : "\n";
    EXPECT_EQ(r.out, prompt + c.word + line_end + "Cannot write file\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.file("demo3.txt"), c.word);
    EXPECT_EQ(r.err, "");
}

const FailedClose failed_closes[] = {
    {.name = "FileAfterAnEmptyWord", .nth = 1, .word = ""},
    {.name = "FileAfterAOneCharacterWord", .nth = 1, .word = "w"},
    {.name = "OutAfterAnEmptyWord", .nth = 2, .word = ""},
    {.name = "OutAfterAOneCharacterWord", .nth = 2, .word = "w"},
};

INSTANTIATE_TEST_SUITE_P(Strace, WordioClose, ::testing::ValuesIn(failed_closes),
                         harness::case_name);

// Every call on demo3.txt and on standard output, failed in turn. The file
// is empty if the prompt could not be shown.
class WordioFaults : public ::testing::TestWithParam<harness::CallToFail> {};

TEST_P(WordioFaults, NothingPassesAsSuccess)
{
    harness::sweep(PROGRAM,
                   {.input = "word\n",
                    .path = "demo3.txt",
                    .out = prompt + "word",
                    .file = "word",
                    .first_file = "",
                    .messages = {{"openat", "Cannot open file"},
                                 {"write", "Cannot write file"},
                                 {"lseek", "Cannot write file"},
                                 {"close", "Cannot write file"},
                                 {"read", "Cannot read file"}}},
                   GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sweep, WordioFaults, ::testing::ValuesIn(harness::calls_to_fail()),
                         harness::call_name);

// The prompt is shown before the program waits for the word: standard input
// stays open, with nothing in it, until the prompt has arrived.
TEST(WordioPrompt, ShowsBeforeReading)
{
    harness::Session program(PROGRAM);
    ASSERT_TRUE(program.wait_for_output(prompt, std::chrono::seconds(20)));
    program.send("typed\n");
    const harness::Result r = program.finish();
    EXPECT_EQ(r.out, prompt + "typed");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.file("demo3.txt"), "typed");
    EXPECT_EQ(r.err, "");
}

// Generated inputs: random bytes with random white space around them. The
// file holds exactly the first white-space-delimited word of the input, and
// standard output is the prompt line and that word.
constexpr std::string_view white_space = " \t\n\v\f\r";

std::string generated_input(std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> count(0, 12);
    std::string input;
    for (int part = count(random) % 4; part >= 0; --part) {
        for (int n = count(random); n > 0; --n) {
            input += white_space[static_cast<std::size_t>(count(random)) % white_space.size()];
        }
        for (int n = count(random) * count(random); n > 0; --n) {
            const char b = static_cast<char>(byte(random));
            if (!harness::ends_text_input(b)) {
                input += b;
            }
        }
    }
    return input;
}

std::string first_word(const std::string& input)
{
    const std::size_t from = std::min(input.find_first_not_of(white_space), input.size());
    const std::size_t to = std::min(input.find_first_of(white_space, from), input.size());
    return input.substr(from, to - from);
}

TEST(WordioProperty, StoresAndEchoesTheFirstWord)
{
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(20261221); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    for (int run = 0; run < 300; ++run) {
        const std::string input = generated_input(random);
        const std::string word = first_word(input);
        const harness::Result r = harness::run(PROGRAM, {.input = input});
        ASSERT_EQ(r.status, 0) << "run " << run;
        ASSERT_EQ(r.out, prompt + word) << "run " << run;
        ASSERT_EQ(r.file("demo3.txt"), word) << "run " << run;
        ASSERT_EQ(r.err, "") << "run " << run;
    }
}

} // namespace
