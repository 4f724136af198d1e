// Each program as the tests know it, described once: its executable, its
// file, its normal run, its messages, and which failed call on its file
// gives which message. Every table, the surroundings (surroundings.hpp) and
// the sweep (sweep.hpp) read from here, so that each message stands once in
// the tests.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace harness {

struct Program {
    const char* name;                      // as the tests' names spell it: "Linesio"
    std::filesystem::path executable;      // the built program
    std::filesystem::path path;            // its file, relative to its working directory
    std::string input;                     // standard input of a normal run
    std::string out;                       // a normal run's standard output
    std::string file;                      // and its file afterwards
    std::string prompt;                    // what it shows before it reads input, if anything
    std::optional<std::string> first_file; // the file after its first step, if it
                                           // shows anything before it writes the file
    // Its file when it finds no standard output; nothing: as a normal run.
    std::optional<std::string> file_with_output_closed;
    bool seeks = false; // it moves back in its file between writing and reading
    bool tells = false; // it asks for its position in the file, for the size check
    bool sizes = false; // it reads its file's size after reading it back
    // Its messages, each without its line end: the file could not be
    // created, emptied or opened; written, positioned or closed after
    // writing; read back as written. And standard input could not be read,
    // for a program that reads it.
    std::string open_failed;
    std::string write_failed;
    std::string read_failed;
    std::optional<std::string> input_failed;

    // For each call that the program makes on its file, the message that a
    // failure of that call ends in: an open's, a write's or close's (the
    // close writes out what is left), a seek's (it writes out what the
    // stream holds), a read's; the size check's, for the position and the
    // size it compares.
    [[nodiscard]] std::map<std::string, std::string> message_of_call() const;
};

const Program& linesio();
const Program& wordio();
const Program& recordio();

// The root of drive C of the Windows programs, as the tests reach it: C:\ on
// Windows, the Wine prefix's drive_c under Wine.
const std::filesystem::path& drive_c();

// A message as the programs print it: on a line of its own.
std::string line(std::string_view message);

} // namespace harness
