// open-modes.cpp: what each open mode does to a file that exists and to one that does not
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

int main()
{
    using std::ios;
    const std::pair<const char*, ios::openmode> modes[] = {
        {"in", ios::in},
        {"out", ios::out},
        {"out|trunc", ios::out | ios::trunc},
        {"out|app", ios::out | ios::app},
        {"app", ios::app},
        {"in|out", ios::in | ios::out},
        {"in|out|trunc", ios::in | ios::out | ios::trunc},
        {"in|out|app", ios::in | ios::out | ios::app},
        {"in|app", ios::in | ios::app},
        {"out|ate", ios::out | ios::ate},
        {"in|ate", ios::in | ios::ate},
        {"in|out|ate", ios::in | ios::out | ios::ate},
        {"in|binary", ios::in | ios::binary},
        {"out|binary", ios::out | ios::binary},
        {"trunc", ios::trunc},
        {"in|trunc", ios::in | ios::trunc},
        {"app|trunc", ios::app | ios::trunc},
        {"out|app|trunc", ios::out | ios::app | ios::trunc},
        {"ate", ios::ate},
    };
    const char* name = "mode.txt";
    // The file as the row starts: holding "abc", or not there.
    auto prepare = [name](bool exists) {
        std::filesystem::remove(name);
        return !exists || std::ofstream(name, ios::binary) << "abc";
    };
    auto holds = [name]() -> std::string {
        if (!std::filesystem::exists(name))
            return "no file";
        std::ostringstream text;
        text << std::ifstream(name, ios::binary).rdbuf();
        return text.str().empty() ? "empty" : "holds " + text.str();
    };
    for (const auto& [mode_name, mode] : modes) {
        for (const bool exists : {true, false}) {
            std::string cell;
            // First open: what a read from where the open left gives.
            if (!prepare(exists)) {
                std::cout << "Cannot write " << name << std::endl;
                return 1;
            }
            std::fstream file(name, mode);
            if (!file.is_open()) {
                cell = "refused, " + holds();
            } else {
                if (mode & ios::in) {
                    char read[8] = {};
                    file.read(read, sizeof read - 1);
                    cell = file.gcount() == 0 ? "reads nothing, "
                                              : "reads " + std::string(read) + ", ";
                }
                file.close();
                // Second open, on the file as it was: what writing "XY" leaves.
                if (!prepare(exists)) {
                    std::cout << "Cannot write " << name << std::endl;
                    return 1;
                }
                file.open(name, mode);
                const bool written = static_cast<bool>(file.write("XY", 2).flush());
                file.close();
                cell += (written ? "writes, " : "write fails, ") + holds();
            }
            std::cout << mode_name << (exists ? ", abc" : ", no file") << '\t' << cell << '\n';
        }
    }
    std::filesystem::remove(name);
}
