#include "faults/trace.hpp"

#include "harness/platform.hpp"
#include "harness/runner.hpp"

#include <cstdlib>

#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {

Prefix traced(const Strace& strace)
{
    return {.words =
                [strace](const Places& at) {
                    const fs::path path = strace.path.empty() ? at.out : at.work / strace.path;
                    std::vector<std::string> words = {"strace",           "-f", "-o",
                                                      at.record.string(), "-P", path.string()};
                    if (!strace.path.empty()) {
                        words.insert(words.end(), {"-P", strace.path.string()});
                    }
                    words.insert(words.end(), {"-e", std::string("trace=") + traced_calls});
                    if (!strace.call.empty()) {
                        words.insert(words.end(),
                                     {"-e", "inject=" + strace.call + ":error=" + strace.error +
                                                ":when=" + std::to_string(strace.nth)});
                    }
                    if constexpr (sanitized) {
                        // LeakSanitizer does not run under ptrace; the other
                        // checks do.
                        const char* asan = std::getenv("ASAN_OPTIONS");
                        words.insert(words.end(),
                                     {"-E", std::string("ASAN_OPTIONS=") +
                                                (asan != nullptr ? asan : "") + ":detect_leaks=0"});
                    }
                    return words;
                },
            .needs = trace};
}

Prefix second_writer(const fs::path& path, const std::string& ready, const std::string& more,
                     const std::string& held, int nth)
{
    // The writer gives up after 20 seconds; LeakSanitizer does not run under
    // ptrace, the other checks do.
    return {
        .words = [=](const Places& at) -> std::vector<std::string> {
            return {
                "sh",
                "-c",
                R"sh(file=$0 name=$1 ready=$2 more=$3 held=$4 nth=$5; shift 5;)sh"
                R"sh( { i=0; until printf %s "$ready" | cmp -s - "$file" || [ $i -gt 2000 ];)sh"
                R"sh( do sleep 0.01; i=$((i + 1)); done; sleep 1; printf %s "$more" >>"$file";)sh"
                R"sh( } 2>/dev/null & exec strace -f -qqq -o /dev/null)sh"
                R"sh( -E "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" -P "$file" -P "$name")sh"
                R"sh( -e trace="$held" -e inject="$held":delay_enter=3s:when="$nth" "$@")sh",
                (at.work / path).string(),
                path.string(),
                ready,
                more,
                held,
                std::to_string(nth)};
        },
        .needs = shell | trace | held_by_name};
}

Result run_traced(const fs::path& program, const Options& options)
{
    Result r = run(program, options);
    constexpr std::string_view notice = "strace: Requested path \"";
    while (r.err.starts_with(notice)) {
        r.err.erase(0, r.err.find('\n') + 1);
    }
    return r;
}

bool injected(const Result& r)
{
    return r.record.find("(INJECTED)") != std::string::npos;
}

std::string_view call_of(std::string_view line)
{
    // strace -f puts the process's number before each call.
    const std::size_t digits = line.find_first_not_of("0123456789");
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
        const std::size_t to = line.rfind("\", ");
        if (line.starts_with("write(") && from != std::string::npos && to > from) {
            data.push_back(line.substr(from + 3, to - from - 3));
        }
    }
    return data;
}

} // namespace harness
