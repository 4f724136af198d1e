/*
 * Builds the strace command that records a program's calls on one file, with one of them failed on
 * request, and picks the written data out of the resulting trace. The command follows forked
 * processes, so trace lines may start with a process number; writes() strips it through call_of()
 * before matching. Nothing here keeps state between calls.
 */
#include "trace.hpp"

#include "platform.hpp"

#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {

bool can_trace()
{
#ifdef _WIN32
    return false;
#else
    return wrapper().empty();
#endif
}

std::vector<std::string> strace_command(const Strace& options, const fs::path& path,
                                        const fs::path& trace,
                                        const std::vector<std::string>& program)
{
    // -f: Wine runs a Windows program in a process it starts, with threads.
    std::vector<std::string> words = {"strace", "-f", "-o", trace.string(), "-P", path.string()};
    if (!options.path.empty()) {
        words.insert(words.end(), {"-P", options.path.string()});
    }
    words.insert(words.end(), {"-e", std::string("trace=") + traced_calls});
    if (!options.call.empty()) {
        // With call "close", error "EIO" and nth 2 this gives inject=close:error=EIO:when=2.
        words.insert(words.end(), {"-e", "inject=" + options.call + ":error=" + options.error +
                                             ":when=" + std::to_string(options.nth)});
    }
    words.insert(words.end(), program.begin(), program.end());
    return words;
}

std::string_view call_of(std::string_view line)
{
    // strace -f puts the process's number before each call.
    const std::size_t digits = line.find_first_not_of("0123456789");
    // A line without a leading number, or of digits alone, passes through unchanged.
    if (digits != 0 && digits != std::string_view::npos && line[digits] == ' ') {
        line.remove_prefix(line.find_first_not_of(' ', digits));
    }
    return line;
}

std::vector<std::string> writes(const std::string& trace)
{
    std::vector<std::string> data;
    std::istringstream lines(trace);
    for (std::string entry; std::getline(lines, entry);) {
        const std::string line(call_of(entry));
        const std::size_t from = line.find(", \"");
        // Searched from the end, since written data may itself contain a quote, comma and space.
        const std::size_t to = line.rfind("\", ");
        if (line.starts_with("write(") && from != std::string::npos && to > from) {
            // For write(3, "ab", 2), from is 7 and to is 12, so two characters are taken from 10.
            data.push_back(line.substr(from + 3, to - from - 3));
        }
    }
    return data;
}

} // namespace harness
