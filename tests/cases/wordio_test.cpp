// wordio asks for a word, stores it in "demo3.txt" through one read-write
// stream, goes back to the start and echoes what the file holds.

#include "faults/other_end.hpp"
#include "faults/surroundings.hpp"
#include "faults/sweep.hpp"
#include "faults/trace.hpp"
#include "harness/cases.hpp"
#include "harness/platform.hpp"
#include "harness/programs.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using harness::Faults;
using harness::line;
using harness::text;

namespace {

const harness::Program& wordio = harness::wordio();
const std::string& prompt = wordio.prompt;
const std::string not_read = line(wordio.read_failed);

class Wordio : public ::testing::TestWithParam<harness::Case> {};

TEST_P(Wordio, RunsAsTheRowSays)
{
    harness::check(wordio.executable, GetParam(), wordio.path);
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

// A shell that, once the program has made demo3.txt and waits for the word,
// writes into the file four bytes, a Ctrl-Z (0x1A) and more, as another
// process could, and only then types "word" (20 seconds at most).
const harness::Prefix ctrl_z_writer = {
    .words = [](const harness::Places& at) -> std::vector<std::string> {
        return {"sh", "-c",
                R"({ i=0; until [ -f "$0" ] || [ $i -gt 2000 ]; do sleep 0.01; i=$((i + 1)); done;)"
                R"( printf 'xxxx\032more' >"$0"; echo word; } | "$@")",
                (at.work / wordio.path).string()};
    },
    .needs = harness::shell};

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
                 .setup = harness::file_at(wordio.path, "an older and longer text")},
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
    // The word's first bytes come back, and then not the word's: they are
    // echoed, and the message goes on a line of its own.
    {.name = "FileGivesBackOneByteOfTheWord",
     .options = {.input = std::string("\0x", 2),
                 .setup = harness::link_at(wordio.path, "/dev/zero")},
     .out = prompt + nuls.substr(0, 1) + text("\n") + not_read,
     .status = 1,
     .file = std::nullopt},
    {.name = "FileGivesBackTwoBytesOfTheWord",
     .options = {.input = std::string("\0\0x", 3),
                 .setup = harness::link_at(wordio.path, "/dev/zero")},
     .out = prompt + nuls.substr(0, 2) + text("\n") + not_read,
     .status = 1,
     .file = std::nullopt},
    {.name = "FileGivesBackMoreThanTheWord",
     .options = {.input = nuls + "\n", .setup = harness::link_at(wordio.path, "/dev/zero")},
     .out = prompt + nuls + text("\n") + not_read,
     .status = 1,
     .file = std::nullopt},
    // A file that is not regular (a device) is not held to a size: an
    // empty word makes the round trip (under Wine, whose msvcrt cannot read
    // its size, that is reported).
    {.name = "EmptyWordThroughADevice",
     .options = {.setup = harness::link_at(wordio.path, "/dev/null")},
     .out = harness::unix_file_has_no_size_to_read ? prompt + not_read : prompt,
     .status = harness::unix_file_has_no_size_to_read ? 1 : 0,
     .file = std::nullopt},
    // The word is written over the first four bytes and comes back; the
    // file goes on after it, though on Windows the Ctrl-Z ends the read.
    {.name = "FileGoesOnAfterACtrlZ",
     .options = {.prefix = ctrl_z_writer},
     .out = prompt + "word" + text("\n") + not_read,
     .status = 1,
     .file = "word\x1Amore"},
    // The same bytes added once the word has been echoed and the file has
    // ended, while its size is read (after the stream's own, with libc++):
    // only the size check sees them.
    {.name = "FileGrowsWhileItsSizeIsRead",
     .options = {.input = wordio.input,
                 .prefix =
                     harness::second_writer(wordio.path, wordio.file, "\x1Amore", "newfstatat",
                                            1 + harness::stdio_sizes_per_stream)},
     .out = prompt + "word" + text("\n") + not_read,
     .status = 1,
     .file = "word\x1Amore"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Wordio, ::testing::ValuesIn(cases), harness::case_name);
// The surroundings every program meets (surroundings.hpp).
INSTANTIATE_TEST_SUITE_P(Surroundings, Wordio, ::testing::ValuesIn(harness::surroundings(wordio)),
                         harness::case_name);

// demo3.txt a FIFO, whose other end takes the word: a FIFO cannot be
// repositioned, so the seek back fails, and nothing is echoed.
class WordioReply : public ::testing::TestWithParam<harness::Reply> {};

TEST_P(WordioReply, EchoesNothingOfIt)
{
    harness::check(wordio.executable, GetParam(), wordio.path, wordio.file);
}

const harness::Reply replies[] = {
    {.name = "SeekBackFails",
     .reply = wordio.file,
     .out = prompt + line(wordio.write_failed),
     .input = wordio.input},
};

INSTANTIATE_TEST_SUITE_P(Fifo, WordioReply, ::testing::ValuesIn(replies), harness::case_name);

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
    const harness::Result r = harness::run(wordio.executable, {.input = word + "\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == prompt + word) << "standard output differs; " << r.out.size() << " bytes";
    EXPECT_TRUE(r.file(wordio.path) == word) << "demo3.txt differs";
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
    const std::string word = "random";
    const std::string& failed = not_read;
    const harness::Options options{.input = word,
                                   .setup = harness::link_at(wordio.path, "/dev/urandom")};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run(wordio.executable, options);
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
    constexpr std::size_t limit = std::size_t{32} << 20;
    const harness::Options options{
        .input = std::string(3 * limit, 'm'),
        .prefix =
            harness::Prefix{.words = [](const harness::Places& /*at*/) -> std::vector<std::string> {
                                return {"prlimit", "--as=" + std::to_string(limit), "--"};
                            },
                            .needs = harness::address_limit}};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run(wordio.executable, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, prompt + line(*wordio.input_failed));
    EXPECT_EQ(r.file(wordio.path), "");
    EXPECT_EQ(r.err, "");
}

// Standard input a file: the program leaves it where the word ended, at
// the white space after it, so that whoever reads it next finds the rest.
// (Where input cannot be repositioned, a pipe or a terminal, what was read
// ahead is gone; on Windows it is left where the runtime stopped.)
TEST(WordioInput, RestOfAFileIsLeftUnread)
{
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
    // A shell runs the program, then writes where their standard input, which
    // they share, was left (Linux's /proc/PID/fdinfo/0) into its record.
    const harness::Prefix position = {
        .words = [](const harness::Places& at) -> std::vector<std::string> {
            return {
                "sh", "-c",
                R"("$@"; s=$?; sed -n 's/^pos:[[:space:]]*//p' /proc/$$/fdinfo/0 >"$0"; exit $s)",
                at.record.string()};
        },
        .needs = harness::shell | harness::input_position};
    for (const auto& in : inputs) {
        SCOPED_TRACE("input of " + std::to_string(in.input.size()) + " bytes: \"" +
                     in.input.substr(0, 20) + "\"");
        const harness::Options options{.input = in.input, .prefix = position};
        SKIP_WHERE_IT_CANNOT_RUN(options);
        const harness::Result r = harness::run(wordio.executable, options);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.record, std::to_string(in.offset) + "\n");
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
    const FailedClose& c = GetParam();
    const harness::Options options{
        .input = c.word + "\n",
        .prefix =
            harness::traced({.path = wordio.path, .call = "close", .error = "EIO", .nth = c.nth}),
        .needs = harness::failing_close};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run_traced(wordio.executable, options);
    EXPECT_TRUE(harness::injected(r)) << r.record;
    const std::string line_end = c.word.empty() ? "" : "\n";
    EXPECT_EQ(r.out, prompt + c.word + line_end + line(wordio.write_failed));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.file(wordio.path), c.word);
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

// Every call on demo3.txt and on standard output, failed in turn (sweep.hpp).
INSTANTIATE_TEST_SUITE_P(Sweep, Faults, ::testing::ValuesIn(harness::faults(wordio)),
                         harness::fault_name);

// The prompt is shown before the program waits for the word: a shell gives
// the program its standard input through a pipe, and writes the word into it
// only once the prompt (its line, from the program's description) stands in
// standard output (20 seconds at most); "late" says it never did.
TEST(WordioPrompt, ShowsBeforeReading)
{
    const harness::Prefix typist = {
        .words = [](const harness::Places& at) -> std::vector<std::string> {
            const std::string script =
                R"(p=$1; shift; { i=0; until grep -qF "$p" "$0" || [ $i -gt 2000 ]; do)"
                R"( sleep 0.01; i=$((i + 1)); done; [ $i -gt 2000 ] && echo late; echo typed;)"
                R"( } | "$@")";
            return {"sh", "-c", script, at.out.string(),
                    prompt.substr(0, prompt.find_first_of("\r\n"))};
        },
        .needs = harness::shell};
    const harness::Options options{.prefix = typist};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const harness::Result r = harness::run(wordio.executable, options);
    EXPECT_EQ(r.out, prompt + "typed");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.file(wordio.path), "typed");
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
        const harness::Result r = harness::run(wordio.executable, {.input = input});
        ASSERT_EQ(r.status, 0) << "run " << run;
        ASSERT_EQ(r.out, prompt + word) << "run " << run;
        ASSERT_EQ(r.file(wordio.path), word) << "run " << run;
        ASSERT_EQ(r.err, "") << "run " << run;
    }
}

} // namespace
