#include "trace.hpp"

#include "platform.hpp"

#include <sstream>

namespace fs = std::filesystem;

namespace harness {

bool can_trace()
{
    if constexpr (windows) {
        return false;
    } else {
        return wrapper().empty();
    }
}

std::vector<std::string> strace_command(const Strace& options, const fs::path& path,
                                        const fs::path& trace, const fs::path& program)
{
    std::vector<std::string> words = {"strace", "-o", trace.string(), "-P", path.string()};
    if (!options.path.empty()) {
        words.insert(words.end(), {"-P", options.path.string()});
    }
    words.insert(words.end(), {"-e", "trace=openat,read,write,lseek,close,ftruncate"});
    if (!options.call.empty()) {
        words.insert(words.end(), {"-e", "inject=" + options.call + ":error=" + options.error +
                                             ":when=" + std::to_string(options.nth)});
    }
    words.push_back(program.string());
    return words;
}

std::vector<std::string> writes(const std::string& trace)
{
    std::vector<std::string> data;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t from = line.find(", \"");
        const std::size_t to = line.rfind("\", ");
        if (line.starts_with("write(") && from != std::string::npos && to > from) {
            data.push_back(line.substr(from + 3, to - from - 3));
        }
    }
    return data;
}

} // namespace harness
