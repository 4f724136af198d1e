#include "faults/surroundings.hpp"

#include "harness/runner.hpp"

#include <functional>
#include <optional>

namespace harness {

namespace {

// What a run must show: a row's expected result.
struct Expected {
    std::string out;
    int status = 0;
    std::optional<std::string> file;
};

struct Surrounding {
    const char* name;
    std::function<Options(const Program&)> options;
    std::function<Expected(const Program&)> expected;
};

Expected normal_run(const Program& p)
{
    return {.out = p.out, .status = 0, .file = p.file};
}

// Something in the place of the program's file: what it shows before then
// (a prompt), the message, status 1, and no regular file left there.
Expected failed(const Program& p, const std::string& message, bool after_prompt = true)
{
    return {
        .out = (after_prompt ? p.prompt : "") + line(message), .status = 1, .file = std::nullopt};
}

Options at_file(const Program& p, const char* device)
{
    return {.input = p.input, .setup = link_at(p.path, device)};
}

const Surrounding table[] = {
    // The first open fails: no prompt for a word that could not be stored.
    {"FileIsADirectory",
     [](const Program& p) { return Options{.input = p.input, .setup = directory_at(p.path)}; },
     [](const Program& p) { return failed(p, p.open_failed, false); }},
    {"DiskFull", [](const Program& p) { return at_file(p, "/dev/full"); },
     [](const Program& p) { return failed(p, p.write_failed); }},
    // A real file system, full: the file is made, and stays empty.
    {"FileSystemFull",
     [](const Program& p) {
         return Options{.input = p.input, .setup = full_file_system_at(p.path)};
     },
     [](const Program& p) {
         return Expected{.out = p.prompt + line(p.write_failed), .status = 1, .file = ""};
     }},
    // The first open fails, and the file stays as it was.
    {"FileIsReadOnly",
     [](const Program& p) {
         return Options{.input = p.input, .setup = read_only_file_at(p.path, "kept\n")};
     },
     [](const Program& p) {
         return Expected{.out = line(p.open_failed), .status = 1, .file = "kept\n"};
     }},
    {"FileIsHeldWithoutSharing",
     [](const Program& p) { return Options{.input = p.input, .setup = held_file_at(p.path)}; },
     [](const Program& p) {
         return Expected{.out = line(p.open_failed), .status = 1, .file = ""};
     }},
    // Another process lets the program create and write the file, but not
    // open it again to read: the file stays as written, or, for wordio,
    // whose one stream reads and writes, as its first step left it.
    {"FileCannotBeOpenedAgainToRead",
     [](const Program& p) {
         return Options{.input = p.input, .setup = held_file_at(p.path, true)};
     },
     [](const Program& p) {
         return Expected{.out = p.prompt + line(p.open_failed),
                         .status = 1,
                         .file = p.first_file.value_or(p.file)};
     }},
    // Nothing comes back.
    {"FileDiscardsWrites", [](const Program& p) { return at_file(p, "/dev/null"); },
     [](const Program& p) { return failed(p, p.read_failed); }},
    // Other bytes come back, without end: the program stops at once.
    {"FileGivesBackZeros", [](const Program& p) { return at_file(p, "/dev/zero"); },
     [](const Program& p) { return failed(p, p.read_failed); }},
    // Standard input matters only to a program that reads it: then it says
    // so, and its file stays as its first step left it.
    {"InputClosed", [](const Program& p) { return Options{.input = p.input, .in = In::closed}; },
     [](const Program& p) {
         return p.input_failed ? Expected{.out = p.prompt + line(*p.input_failed),
                                          .status = 1,
                                          .file = p.first_file}
                               : normal_run(p);
     }},
    {"InputIsADirectory",
     [](const Program& p) { return Options{.input = p.input, .in = In::directory}; },
     [](const Program& p) {
         return p.input_failed ? Expected{.out = p.prompt + line(*p.input_failed),
                                          .status = 1,
                                          .file = p.first_file}
                               : normal_run(p);
     }},
    // Nobody can be told, but the exit status says it. A full one: a program
    // that shows a prompt first stops there; the others write the file whole.
    {"OutputClosed", [](const Program& p) { return Options{.input = p.input, .out = Out::closed}; },
     [](const Program& p) {
         return Expected{
             .out = "", .status = 1, .file = p.file_with_output_closed.value_or(p.file)};
     }},
    {"OutputFull", [](const Program& p) { return Options{.input = p.input, .out = Out::full}; },
     [](const Program& p) {
         return Expected{.out = "", .status = 1, .file = p.first_file.value_or(p.file)};
     }},
};

} // namespace

std::vector<Case> surroundings(const Program& program)
{
    std::vector<Case> cases;
    for (const Surrounding& s : table) {
        const Expected e = s.expected(program);
        cases.push_back({.name = s.name,
                         .options = s.options(program),
                         .out = e.out,
                         .status = e.status,
                         .file = e.file});
    }
    return cases;
}

} // namespace harness
