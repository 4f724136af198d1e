// The runner of the exercises' cases, which exercises/check.cmake starts:
//
//   runner count TABLE                      how many cases TABLE holds
//   runner case TABLE K DIR [OPTION...] -- PROGRAM [WORD...]
//                                           runs case K in DIR/work, and
//                                           writes DIR/report.txt and result
//   runner report TABLE WORK [OPTION...]    every case's report, in order,
//                                           then the summary: status 0 when
//                                           all hold, 1 when one differs
//
// OPTION is --windows (the program is a Windows program: its text files end
// their lines in CR LF, and it sees no Linux device), --root FOLDER (the
// project's folder, from which the report names paths) or --seconds N (a
// run's time limit; 10 unless given). The words after
// PROGRAM come before it: what starts it (wine).
//
// A table is a text file of lines; # starts a comment line. Each case
// begins with `case "TITLE"`, and holds these lines, in order:
//   given PATH text "..." | bytes "..." | file NAME | folder | link TARGET
//                               what the folder holds before the first run;
//                               a file's line may end with mode OCTAL
//   needs PATH                  the case runs only where PATH exists, and
//                               never for a Windows program
//   needs not-root              the case runs only where a file's mode binds
//                               the program: not as root, nor under Wine
//   input "..."                 the next run's standard input (text)
//   run PROGRAM WORD...         one run; a case may have several
//   output [on PLATFORM] "..."  what that run prints (default: nothing)
//   error [on PLATFORM] "..."   what it writes to standard error (default:
//                               not checked, but shown when the case differs)
//   status N                    its exit status (default: 0)
//   leaves PATH text "..." | bytes "..." | file NAME | folder | nothing
//                               what is in that place after that run
//   hint "..."                  shown when the case differs
// and the table may say once, anywhere:
//   windows "..."               a mistake only the Windows build shows
// A "..." holds any byte: \n \r \t \0 \\ \" and \xHH are escapes, and a
// line that starts with "..." continues the string above it. A text's \n
// is the platform's line end; bytes are as written. PLATFORM is linux,
// macos or windows.
#include "process.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kept = 1U << 20U; // the bytes of an output read back

// A table's mistake, with its place.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;
};

struct Item {
    std::string path, kind, value, mode;
};

// An expected text: one for every platform, or one for each.
struct Text {
    bool set = false;
    std::string all;
    std::map<std::string, std::string, std::less<>> on;
};

struct Run {
    std::vector<std::string> words;
    std::optional<std::string> input;
    Text output, error;
    int status = 0;
    std::vector<Item> leaves;
};

struct Case {
    std::string title;
    std::vector<Item> given;
    std::vector<std::string> needs;
    std::vector<Run> runs;
    std::string hint;
};

struct Table {
    std::vector<Case> cases;
    std::string windows;
};

int hex(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The words of one line: bare words, and "..." strings with their escapes.
std::vector<Token> tokens(std::string_view line, const std::string& where)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i == line.size()) {
            return out;
        }
        Token t;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                t.text += line[i++];
            }
            out.push_back(t);
            continue;
        }
        t.quoted = true;
        for (++i;; ++i) {
            if (i >= line.size()) {
                throw Bad(where + ": a string with no closing \"");
            }
            if (line[i] == '"') {
                ++i;
                break;
            }
            if (line[i] != '\\') {
                t.text += line[i];
                continue;
            }
            if (++i >= line.size()) {
                throw Bad(where + ": a \\ at the end of the line");
            }
            // Each escape's letter, then the byte it stands for.
            constexpr std::string_view simple("n\nr\rt\t0\0\\\\\"\"", 12);
            const std::size_t at = simple.find(line[i]);
            if (at != std::string_view::npos && at % 2 == 0) {
                t.text += simple[at + 1];
            } else if (line[i] == 'x' && i + 2 < line.size() && hex(line[i + 1]) >= 0 &&
                       hex(line[i + 2]) >= 0) {
                t.text += static_cast<char>(hex(line[i + 1]) * 16 + hex(line[i + 2]));
                i += 2;
            } else {
                throw Bad(where + ": an unknown escape \\" + line[i]);
            }
        }
        out.push_back(t);
    }
}

Table read_table(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        throw Bad(path.string() + ": cannot open the table");
    }
    // Each statement: its words, and where it stands.
    std::vector<std::pair<std::vector<Token>, std::string>> statements;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::vector<Token> words = tokens(line, where);
        if (words.front().quoted) {
            if (statements.empty() || !statements.back().first.back().quoted || words.size() != 1) {
                throw Bad(where + ": a string that continues nothing");
            }
            statements.back().first.back().text += words.front().text;
        } else {
            statements.emplace_back(std::move(words), where);
        }
    }
    if (in.bad()) {
        throw Bad(path.string() + ": cannot read the table");
    }

    Table table;
    for (const auto& statement : statements) {
        std::vector<Token> words = statement.first;
        const std::string& where = statement.second;
        const std::string& verb = words.front().text;
        const auto need = [&](std::size_t count, bool last_quoted) {
            if (words.size() != count || (last_quoted && !words.back().quoted)) {
                throw Bad(where + ": " + verb + " takes " + std::to_string(count - 1) + " words" +
                          (last_quoted ? ", the last a \"...\"" : ""));
            }
        };
        // What a given or leaves line names.
        const auto item = [&](bool leaves) {
            if (words.size() < 3) {
                throw Bad(where + ": " + verb + " PATH KIND ...");
            }
            Item it{words[1].text, words[2].text, "", ""};
            const std::string kinds =
                leaves ? " text bytes file folder nothing " : " text bytes file folder link ";
            if (kinds.find(" " + it.kind + " ") == std::string::npos) {
                throw Bad(where + ": " + verb + " takes one of" +
                          kinds.substr(0, kinds.size() - 1));
            }
            const bool valued =
                it.kind == "text" || it.kind == "bytes" || it.kind == "file" || it.kind == "link";
            // A given file may end with mode OCTAL: its permissions.
            std::size_t count = valued ? 4 : 3;
            if (!leaves && words.size() == count + 2 && words[count].text == "mode") {
                it.mode = words[count + 1].text;
                words.resize(count);
            }
            need(count, it.kind == "text" || it.kind == "bytes");
            if (valued) {
                it.value = words[3].text;
            }
            return it;
        };
        if (verb == "windows") {
            need(2, true);
            table.windows = words[1].text;
            continue;
        }
        if (verb == "case") {
            need(2, true);
            table.cases.push_back({words[1].text, {}, {}, {}, {}});
            continue;
        }
        if (table.cases.empty()) {
            throw Bad(where + ": " + verb + " before the first case");
        }
        Case& c = table.cases.back();
        if (verb == "run") {
            if (words.size() < 2) {
                throw Bad(where + ": run PROGRAM WORD...");
            }
            c.runs.emplace_back();
            for (std::size_t i = 1; i < words.size(); ++i) {
                c.runs.back().words.push_back(words[i].text);
            }
        } else if (verb == "given") {
            if (!c.runs.empty()) {
                throw Bad(where + ": given after a run");
            }
            c.given.push_back(item(false));
        } else if (verb == "needs") {
            need(2, false);
            c.needs.push_back(words[1].text);
        } else if (verb == "hint") {
            need(2, true);
            c.hint = words[1].text;
        } else if (verb == "input") {
            need(2, true);
            c.runs.emplace_back(); // a run yet to be named, holding its input
            c.runs.back().input = words[1].text;
        } else {
            if (c.runs.empty() || c.runs.back().words.empty()) {
                throw Bad(where + ": " + verb + " before its run");
            }
            Run& r = c.runs.back();
            if (verb == "status") {
                need(2, false);
                r.status = std::stoi(words[1].text);
            } else if (verb == "leaves") {
                r.leaves.push_back(item(true));
            } else if (verb == "output" || verb == "error") {
                Text& t = verb == "output" ? r.output : r.error;
                t.set = true;
                if (words.size() == 4 && words[1].text == "on" && words[3].quoted) {
                    t.on[words[2].text] = words[3].text;
                } else {
                    need(2, true);
                    t.all = words[1].text;
                }
            } else {
                throw Bad(where + ": no such line: " + verb);
            }
        }
    }
    // An input line stands before its run: fold each into the run after it.
    for (Case& c : table.cases) {
        std::vector<Run> runs;
        std::optional<std::string> input;
        for (Run& r : c.runs) {
            if (r.words.empty()) {
                input = r.input;
                continue;
            }
            r.input = input;
            input.reset();
            runs.push_back(std::move(r));
        }
        if (runs.empty() || input) {
            throw Bad(path.filename().string() + ": the case \"" + c.title +
                      "\" has no run after its input, or no run");
        }
        c.runs = std::move(runs);
    }
    return table;
}

// Where the case runs, and how.
struct Setting {
    bool windows = false;
    int seconds = runner::Limits{}.seconds;
    fs::path root, table_dir;
    std::string platform() const
    {
#if defined(_WIN32)
        return "windows";
#elif defined(__APPLE__)
        return windows ? "windows" : "macos";
#else
        return windows ? "windows" : "linux";
#endif
    }
    std::string text(std::string_view t) const
    {
        std::string out;
        for (const char c : t) {
            if (c == '\n' && windows) {
                out += '\r';
            }
            out += c;
        }
        return out;
    }
    std::string expected(const Text& t) const
    {
        const auto it = t.on.find(platform());
        return text(it != t.on.end() ? it->second : t.all);
    }
    std::string shown(const fs::path& p) const
    {
        std::error_code error;
        const fs::path relative = fs::relative(p, root, error);
        return (error || relative.empty() || *relative.begin() == "..") ? p.generic_string()
                                                                        : relative.generic_string();
    }
};

// The next line of data from at, its line end included.
std::string_view next_line(std::string_view data, std::size_t& at)
{
    const std::size_t end = data.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? data.size() : end + 1;
    const std::string_view line = data.substr(at, stop - at);
    at = stop;
    return line;
}

std::size_t line_count(std::string_view data)
{
    const auto ends = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
    return ends + (!data.empty() && data.back() != '\n' ? 1 : 0);
}

// The number of the first line in which a and b differ.
std::size_t first_difference(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t n = 0;; ++n) {
        if (i == a.size() && j == b.size()) {
            return 0;
        }
        if (next_line(a, i) != next_line(b, j)) {
            return n;
        }
    }
}

// One line as the report shows it: printable ASCII as it is, every other
// byte as \xHH, but the platform's line end, which ends the line; a
// trailing space as \x20, and a last line with no line end marked.
std::string shown_line(std::string_view line, bool crlf)
{
    bool ended = !line.empty() && line.back() == '\n';
    if (ended) {
        line.remove_suffix(1);
        if (crlf) {
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            } else {
                ended = false; // a line feed alone: shown, as not the line end
                line = std::string_view(line.data(), line.size() + 1);
            }
        }
    }
    constexpr std::size_t widest = 160;
    std::size_t trailing = line.size();
    while (trailing > 0 && line[trailing - 1] == ' ') {
        --trailing;
    }
    std::string out;
    for (std::size_t k = 0; k < line.size() && k < widest; ++k) {
        const auto byte = static_cast<unsigned char>(line[k]);
        if (byte >= 0x20 && byte < 0x7f && k < trailing) {
            out += static_cast<char>(byte);
        } else {
            static constexpr std::string_view digits = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4U];
            out += digits[byte & 15U];
        }
    }
    if (line.size() > widest) {
        out += " ... (" + std::to_string(line.size()) + " bytes in this line)";
    }
    if (!ended && !(crlf && !line.empty() && line.back() == '\n')) {
        out += " (no-eol)";
    }
    return out;
}

// Bytes shown a line at a time, under a heading; when mark, the line of
// that number is marked, with a few lines around it.
std::string view(const std::string& heading, std::string_view data, std::uintmax_t total, bool crlf,
                 std::optional<std::size_t> mark, const std::string& indent = "    ")
{
    const std::size_t lines = line_count(data);
    std::ostringstream out;
    out << indent << heading << " (" << total << (total == 1 ? " byte" : " bytes");
    if (total <= data.size()) {
        out << ", " << lines << (lines == 1 ? " line" : " lines");
    }
    out << "):\n";
    if (data.empty()) {
        out << indent << "  (nothing)\n";
        return out.str();
    }
    constexpr std::size_t around = 3;
    std::size_t from = 0;
    std::size_t to = lines;
    if (lines > 2 * around + 2) {
        const std::size_t focus = mark.value_or(0);
        from = focus > around ? focus - around : 0;
        to = std::min(lines, focus + around + 1);
    }
    if (from > 0) {
        out << indent << "    ... " << from << " lines before\n";
    }
    std::size_t at = 0;
    for (std::size_t n = 0; n < to; ++n) {
        const std::string_view line = next_line(data, at);
        if (n >= from) {
            out << indent << (mark && *mark == n ? "> | " : "  | ") << shown_line(line, crlf)
                << "\n";
        }
    }
    if (to < lines) {
        out << indent << "    ... " << lines - to << " more lines\n";
    }
    if (total > data.size()) {
        out << indent << "    ... cut here: only the first " << data.size() << " of its " << total
            << " bytes are kept\n";
    }
    return out.str();
}

// Up to kept bytes of a file, and its size.
std::pair<std::string, std::uintmax_t> slurp(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    std::string data(static_cast<std::size_t>(std::min(error ? 0 : size, kept)), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return {data, error ? data.size() : size};
}

void write_file(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Two texts compared, each shown where they differ.
std::string compare(const std::string& want_heading, const std::string& want,
                    const fs::path& got_path, const std::string& got_heading, bool crlf)
{
    const auto [got, total] = slurp(got_path);
    if (total == want.size() && got == want) {
        return "";
    }
    const std::size_t mark = first_difference(want, got);
    return view(want_heading, want, want.size(), crlf, mark) +
           view(got_heading, got, total, crlf, mark);
}

std::string how_it_ended(const runner::Ended& e, const runner::Limits& limits, bool windows)
{
    switch (e.stop) {
    case runner::Stop::time:
        return "stopped after " + std::to_string(limits.seconds) +
               " s, the time a run may take: a loop that never ends, or a read of standard "
               "input that waits for what nobody types?";
    case runner::Stop::printed:
        return "stopped: it printed more than " + std::to_string(limits.printed >> 20U) +
               " MiB, the most a run may print: a loop that never ends?";
    case runner::Stop::written:
        return "stopped: the files in its folder passed " + std::to_string(limits.written >> 20U) +
               " MiB, the most a run may write: a loop that never ends?";
    case runner::Stop::none:
        break;
    }
    if (e.signalled) {
        const std::map<int, std::string> names = {
            {6, "SIGABRT: abort(), which an uncaught exception calls"},
            {11, "SIGSEGV: a read or write of memory it does not own"},
            {8, "SIGFPE: a division by zero"},
            {9, "SIGKILL"}};
        const auto it = names.find(e.code);
        return "ended by signal " + std::to_string(e.code) +
               (it != names.end() ? " (" + it->second + ")" : std::string());
    }
    if (windows && e.code == 3) {
        return "ended with status 3, as a Windows program does after abort(), which an "
               "uncaught exception calls";
    }
    if (windows && static_cast<unsigned>(e.code) >= 0xC0000000U) {
        std::ostringstream code;
        code << "0x" << std::hex << std::uppercase << static_cast<unsigned>(e.code);
        return "ended by the Windows exception " + code.str() +
               (static_cast<unsigned>(e.code) == 0xC0000005U ? " (an access violation)" : "");
    }
    return "";
}

// What one item of a case is, in a line of the report.
std::string described(const Item& it, const Setting& s)
{
    if (it.kind == "text") {
        return "a text file";
    }
    if (it.kind == "bytes") {
        return "a file of bytes";
    }
    if (it.kind == "file") {
        return "a copy of " + s.shown(s.table_dir / it.value);
    }
    if (it.kind == "link") {
        return "a link to " + it.value;
    }
    return "a folder";
}

std::string item_bytes(const Item& it, const Setting& s)
{
    if (it.kind == "text") {
        return s.text(it.value);
    }
    if (it.kind == "file") {
        std::ifstream in(s.table_dir / it.value, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in.is_open()) {
            throw std::runtime_error("cannot read " + (s.table_dir / it.value).string());
        }
        return all.str();
    }
    return it.value;
}

std::string check_leaves(const Item& it, const fs::path& work, const Setting& s)
{
    const fs::path at = work / it.path;
    std::error_code error;
    const fs::file_status st = fs::symlink_status(at, error);
    const bool there = fs::exists(st);
    if (it.kind == "nothing") {
        return there ? "    " + it.path + " expected: nothing there; but there is " +
                           (fs::is_directory(st) ? "a folder" : "a file") + "\n"
                     : "";
    }
    if (it.kind == "folder") {
        return fs::is_directory(st) ? ""
                                    : "    " + it.path + " expected: the folder, kept; but " +
                                          (there ? "it is a file" : "it is not there") + "\n";
    }
    if (!there || fs::is_directory(fs::status(at, error))) {
        return "    " + it.path + " expected: " + described(it, s) + "; but there is " +
               (there ? "a folder" : "none") + "\n";
    }
    return compare(it.path + " expected, " + described(it, s), item_bytes(it, s), at,
                   it.path + " holds", s.windows);
}

// Runs case k of the table in dir; writes dir/report.txt and dir/result.
int run_case(const Table& table, std::size_t k, const fs::path& dir, const Setting& s,
             const std::vector<std::string>& start)
{
    const Case& c = table.cases.at(k - 1);
    const std::string number = "  " + std::to_string(k) + ". " + c.title + ": ";
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    const auto finish = [&](const std::string& result, const std::string& report) {
        write_file(dir / "report.txt", report);
        write_file(dir / "result", result);
        std::cout << report;
        return result == "holds" ? 0 : result == "skipped" ? 77 : 1;
    };
    for (const std::string& device : c.needs) {
        std::error_code error;
        if (device == "not-root" && (s.windows || runner::is_root())) {
            return finish("skipped", number +
                                         "skipped: the case needs a user whom a file's mode "
                                         "binds, and " +
                                         (s.windows ? "a Windows program under Wine is not one"
                                                    : "the check runs as root") +
                                         "\n");
        }
        if (device == "not-root") {
            continue;
        }
        if (s.windows) {
            return finish("skipped", number + "skipped: a Windows program does not see " + device +
                                         ", which the case needs\n");
        }
        if (!fs::exists(device, error)) {
            return finish("skipped", number + "skipped: " + device +
                                         ", which the case needs, is not on this system\n");
        }
    }
    const fs::path work = dir / "work";
    std::string before;
    for (const Item& it : c.given) {
        const fs::path at = work / it.path;
        fs::create_directories(at.parent_path());
        if (it.kind == "folder") {
            fs::create_directories(at);
            before += "      " + it.path + ", a folder\n";
        } else if (it.kind == "link") {
            fs::create_symlink(it.value, at);
            before += "      " + it.path + ", a link to " + it.value + "\n";
        } else {
            const std::string bytes = item_bytes(it, s);
            write_file(at, bytes);
            if (!it.mode.empty()) {
                fs::permissions(at, static_cast<fs::perms>(std::stoi(it.mode, nullptr, 8)));
            }
            before += view(it.path + ", " + described(it, s), bytes, bytes.size(), s.windows,
                           std::nullopt, "      ");
        }
    }

    runner::Limits limits;
    limits.seconds = s.seconds;
    std::string said;
    std::size_t n = 0;
    for (const Run& r : c.runs) {
        ++n;
        const std::string suffix = n == 1 ? "" : "." + std::to_string(n);
        const fs::path in = dir / ("stdin" + suffix);
        const fs::path out = dir / ("stdout" + suffix);
        const fs::path err = dir / ("stderr" + suffix);
        const std::string input = s.text(r.input.value_or(""));
        write_file(in, input);
        // What starts the program, the program, then the words the table gives.
        std::vector<std::string> words = start;
        std::string line = r.words.front();
        for (std::size_t i = 1; i < r.words.size(); ++i) {
            words.push_back(r.words[i]);
            line += " " + r.words[i];
        }
        const runner::Ended e = runner::run(words, work, in, out, err, limits);

        std::string differs;
        if (!e.started) {
            differs += "    the program could not be started: " + e.why + "\n";
        }
        const std::string ended = how_it_ended(e, limits, s.windows);
        if (!ended.empty()) {
            differs += "    the program " + ended + "\n";
        }
        differs +=
            compare("output expected", s.expected(r.output), out, "output printed", s.windows);
        if (ended.empty() && e.code != r.status && e.started) {
            differs += "    status expected: " + std::to_string(r.status) +
                       "; the program ended with: " + std::to_string(e.code) + "\n";
        }
        if (r.error.set) {
            differs += compare("standard error expected", s.expected(r.error), err,
                               "standard error written", s.windows);
        }
        for (const Item& it : r.leaves) {
            differs += check_leaves(it, work, s);
        }
        if (differs.empty()) {
            continue;
        }
        said += number + "DIFFERS\n    ran: " + line +
                (c.runs.size() > 1
                     ? " (run " + std::to_string(n) + " of " + std::to_string(c.runs.size()) + ")"
                     : "") +
                ", in " + s.shown(work) + "\n";
        if (!before.empty()) {
            said += "    the folder held, before the first run:\n" + before;
        }
        if (r.input) {
            said += view("standard input given", input, input.size(), s.windows, std::nullopt);
        }
        said += differs;
        const auto [error_bytes, error_size] = slurp(err);
        if (!r.error.set && error_size > 0) {
            said +=
                view("standard error written", error_bytes, error_size, s.windows, std::nullopt);
        }
        if (!c.hint.empty()) {
            std::string hint = c.hint;
            for (std::size_t at = hint.find('\n'); at != std::string::npos;
                 at = hint.find('\n', at + 1)) {
                hint.insert(at + 1, "          ");
            }
            said += "    hint: " + hint + "\n";
        }
        return finish("differs", said);
    }
    std::string line = c.runs.front().words.front();
    for (std::size_t i = 1; i < c.runs.front().words.size(); ++i) {
        line += " " + c.runs.front().words[i];
    }
    return finish("holds", number + "holds (" + line +
                               (c.runs.size() > 1 ? ", and " + std::to_string(c.runs.size() - 1) +
                                                        " more run" + (c.runs.size() > 2 ? "s" : "")
                                                  : "") +
                               ")\n");
}

int report(const Table& table, [[maybe_unused]] const fs::path& table_path, const fs::path& work,
           const Setting& s)
{
    std::size_t held = 0;
    std::size_t differed = 0;
    std::size_t skipped = 0;
    for (std::size_t k = 1; k <= table.cases.size(); ++k) {
        const fs::path dir = work / std::to_string(k);
        std::ifstream result(dir / "result");
        std::string word;
        result >> word;
        const auto [text, size] = slurp(dir / "report.txt");
        if (word.empty() || text.empty()) {
            ++differed;
            std::cout << "  " << k << ". " << table.cases[k - 1].title
                      << ": DIFFERS\n    the case did not finish: ctest stopped it at its time "
                         "limit\n";
            continue;
        }
        std::cout << text;
        (word == "holds" ? held : word == "skipped" ? skipped : differed) += 1;
    }
    const std::size_t total = table.cases.size() - skipped;
    const std::string skips =
        skipped > 0 ? ", and " + std::to_string(skipped) + " skipped here" : std::string();
    if (differed == 0) {
        std::cout << "Passed: all " << total << " cases hold" << skips << ".\n";
        if (!table.windows.empty() && !s.windows) {
            // The windows-x86 preset, a cross build under Wine, is Linux's.
            std::cout << "Only a Windows build shows " << table.windows << ".";
#if defined(__linux__)
            const std::string exercise = table_path.parent_path().filename().string();
            std::cout << " Check it there too: cmake -P exercises/check.cmake "
                      << exercise.substr(0, exercise.find('-')) << " windows-x86";
#endif
            std::cout << "\n";
        }
        return 0;
    }
    std::cout << "Not passed: " << differed << " of " << total << " cases differ (" << held
              << " hold" << skips << ").\n";
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "count") {
            std::cout << read_table(args[1]).cases.size() << "\n";
            return 0;
        }
        if (args.size() < 3 || (args[0] != "case" && args[0] != "report")) {
            std::cerr << "Usage: runner count TABLE | case TABLE K DIR [OPTION...] -- PROGRAM "
                         "[WORD...] | report TABLE WORK [OPTION...]\n";
            return 2;
        }
        const Table table = read_table(args[1]);
        Setting s;
        s.table_dir = fs::absolute(args[1]).parent_path();
        std::size_t i = args[0] == "case" ? 4 : 3;
        std::vector<std::string> start;
        for (; i < args.size(); ++i) {
            if (args[i] == "--windows") {
                s.windows = true;
            } else if (args[i] == "--seconds" && i + 1 < args.size()) {
                s.seconds = std::stoi(args[++i]);
            } else if (args[i] == "--root" && i + 1 < args.size()) {
                s.root = args[++i];
            } else if (args[i] == "--") {
                start.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                break;
            } else {
                std::cerr << "runner: unknown option " << args[i] << "\n";
                return 2;
            }
        }
        if (args[0] == "report") {
            return report(table, args[1], args[2], s);
        }
        const std::size_t k = std::stoul(args[2]);
        if (start.empty() || k < 1 || k > table.cases.size()) {
            std::cerr << "runner: no case " << args[2] << ", or no program after --\n";
            return 2;
        }
        try {
            return run_case(table, k, args[3], s, start);
        } catch (const std::exception& e) {
            // What stopped the case is its report, so that the check shows it.
            const std::string said =
                "  " + args[2] + ". " + table.cases[k - 1].title +
                ": DIFFERS\n    the check could not run this case: " + e.what() + "\n";
            std::cout << said;
            write_file(fs::path(args[3]) / "report.txt", said);
            write_file(fs::path(args[3]) / "result", "differs");
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "runner: " << e.what() << "\n";
        return 2;
    }
}
