// The programs the runner's own tests run: each word a learner's mistake, or
// a program the runner must bound.
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#if !defined(_WIN32)
#include <unistd.h>
#endif

int main(int argc, char* argv[])
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "trailing-space") {
        std::cout << "lines: 4 \n";
    } else if (what == "cr") {
        std::cout << "lines: 4\r\n";
    } else if (what == "no-eol") {
        std::cout << "lines: 4";
    } else if (what == "nul") {
        std::ofstream("copy.dat", std::ios::binary).write("Kalde\0XYZ", 9);
    } else if (what == "stderr") {
        std::cerr << "Cannot open file\n";
        return 1;
    } else if (what == "throws") {
        std::ifstream in;
        in.exceptions(std::ios::failbit);
        in.open("missing.txt");
    } else if (what == "prints-forever") {
        for (;;) {
            std::cout << "line\n";
        }
    } else if (what == "writes-forever") {
        std::ofstream out("big.txt");
        for (;;) {
            out << "line\n";
        }
    } else if (what == "waits") {
        std::this_thread::sleep_for(std::chrono::hours(1));
    } else if (what == "echo") {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::cout << "read: " << line << "\n";
        }
    } else if (what == "mega") {
        const std::string line(62, 'x');
        for (int i = 0; i < 16384; ++i) {
            std::cout << line << (i == 9000 ? "y\n" : "x\n");
        }
    } else if (what == "sleeps") {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    } else if (what == "semicolon") {
        std::cout << "a;b \"q\" \\ end\n";
#if !defined(_WIN32)
    } else if (what == "leaves-a-child") {
        if (::fork() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::ofstream("late.txt") << "written after its parent ended\n";
        }
#endif
    }
    return 0;
}
