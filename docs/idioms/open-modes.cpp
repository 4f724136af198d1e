// open-modes.cpp: what each open mode does to a file that exists and to one that does not
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using std::ios;
const char* const name = "mode.txt";

// The file as a row starts: holding "abc", or not there.
bool prepare(bool exists)
{
    std::filesystem::remove(name);
    return !exists || std::ofstream(name, ios::binary) << "abc";
}

std::string holds()
{
    if (!std::filesystem::exists(name)) {
        return "no file";
    }
    std::ostringstream text;
    text << std::ifstream(name, ios::binary).rdbuf();
    return text.str().empty() ? "empty" : "holds " + text.str();
}

// A row's cell, with a stream of class Stream; empty if the file could not
// be made ready.
template<class Stream> std::string cell(ios::openmode mode, bool exists)
{
    std::string text;
    // First open: what a read from where the open left gives.
    if (!prepare(exists)) {
        return "";
    }
    Stream file(name, mode);
    std::iostream io(file.rdbuf());
    if (!file.is_open()) {
        return "refused, " + holds();
    }
    char read[8] = {};
    if (io.read(read, sizeof read - 1).gcount() > 0) {
        text = "reads " + std::string(read) + ", ";
    } else if (!io.bad() && (mode & ios::in)) {
        text = "reads nothing, ";
    }
    file.close();
    // Second open, on the file as it was: what writing "XY" leaves.
    if (!prepare(exists)) {
        return "";
    }
    file.open(name, mode);
    io.clear();
    const bool written = static_cast<bool>(io.write("XY", 2).flush());
    file.close();
    return text + (written ? "writes, " : "write fails, ") + holds();
}

} // namespace

int main()
{
    enum Class { fstream, ifstream, ofstream };
    const struct {
        const char* name;
        Class stream;
        ios::openmode mode;
    } rows[] = {
        {"in", fstream, ios::in},
        {"out", fstream, ios::out},
        {"out|trunc", fstream, ios::out | ios::trunc},
        {"out|app", fstream, ios::out | ios::app},
        {"app", fstream, ios::app},
        {"in|out", fstream, ios::in | ios::out},
        {"in|out|trunc", fstream, ios::in | ios::out | ios::trunc},
        {"in|out|app", fstream, ios::in | ios::out | ios::app},
        {"in|app", fstream, ios::in | ios::app},
        {"out|ate", fstream, ios::out | ios::ate},
        {"in|ate", fstream, ios::in | ios::ate},
        {"in|out|ate", fstream, ios::in | ios::out | ios::ate},
        {"in|binary", fstream, ios::in | ios::binary},
        {"out|binary", fstream, ios::out | ios::binary},
        {"trunc", fstream, ios::trunc},
        {"in|trunc", fstream, ios::in | ios::trunc},
        {"app|trunc", fstream, ios::app | ios::trunc},
        {"out|app|trunc", fstream, ios::out | ios::app | ios::trunc},
        {"ate", fstream, ios::ate},
        {"ifstream with out", ifstream, ios::out},
        {"ofstream with in", ofstream, ios::in},
    };
    for (const auto& row : rows) {
        for (const bool exists : {true, false}) {
            const std::string text = row.stream == ifstream ? cell<std::ifstream>(row.mode, exists)
                                     : row.stream == ofstream
                                         ? cell<std::ofstream>(row.mode, exists)
                                         : cell<std::fstream>(row.mode, exists);
            if (text.empty()) {
                std::cout << "Cannot write " << name << std::endl;
                return 1;
            }
            std::cout << row.name << (exists ? ", abc" : ", no file") << '\t' << text << '\n';
        }
    }
    std::filesystem::remove(name);
}
