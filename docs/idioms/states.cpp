// states.cpp: which of eofbit, failbit and badbit each event sets
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main()
{
    auto flags = [](const std::ios& stream) {
        std::string set = stream.eof() ? "eof " : "";
        set += stream.fail() ? "fail " : "";
        set += stream.bad() ? "bad " : "";
        return set.empty() ? "none" : set.substr(0, set.size() - 1);
    };
    const char* name = "state.txt";
    // A fresh stream on a file that holds TEXT.
    auto reader = [name](const char* text) {
        std::ofstream(name, std::ios::binary) << text;
        return std::ifstream(name, std::ios::binary);
    };
    std::filesystem::remove(name);
    std::cout << "open of a missing file\t" << flags(std::ifstream(name)) << '\n';
    char buffer[4];
    const char* lines[][2] = {{R"(getline(buffer, 4) on "ab\n")", "ab\n"},
                              {R"(getline(buffer, 4) on "abc\n")", "abc\n"},
                              {R"(getline(buffer, 4) on "abcd\n")", "abcd\n"},
                              {R"(getline(buffer, 4) on "abc")", "abc"},
                              {R"(getline(buffer, 4) on "abcd")", "abcd"}};
    for (const auto& [row, text] : lines) {
        std::ifstream in = reader(text);
        in.getline(buffer, sizeof buffer);
        std::cout << row << '\t' << flags(in) << '\n';
    }
    const char* reads[][2] = {{"read of 4 from \"\"", ""},
                              {"read of 4 from \"ab\"", "ab"},
                              {"read of 4 from \"abcd\"", "abcd"}};
    for (const auto& [row, text] : reads) {
        std::ifstream in = reader(text);
        in.read(buffer, sizeof buffer);
        std::cout << row << '\t' << flags(in) << ", gcount " << in.gcount() << '\n';
    }
    const char* words[][2] = {{R"(>> int on "x\n")", "x\n"},
                              {R"(>> int on "99999999999\n")", "99999999999\n"},
                              {R"(>> int on "12")", "12"},
                              {R"(>> int on "+")", "+"},
                              {R"(>> int on "99999999999")", "99999999999"}};
    for (const auto& [row, text] : words) {
        std::ifstream in = reader(text);
        int number = -1;
        in >> number;
        std::cout << row << '\t' << flags(in) << ", number " << number << '\n';
    }
    std::ofstream full("/dev/full");
    full << "x" << std::flush;
    std::cout << "write to /dev/full, flushed\t" << (full.is_open() ? flags(full) : "open refused")
              << '\n';
    std::filesystem::create_directory("folder");
    std::ifstream folder("folder");
    folder.get();
    std::cout << "get() from a folder\t" << (folder.is_open() ? flags(folder) : "open refused")
              << '\n';
    std::filesystem::remove("folder");
    std::filesystem::remove(name);
}
