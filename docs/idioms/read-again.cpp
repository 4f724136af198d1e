// read-again.cpp: a file read to its end, then again from the start
#include <fstream>
#include <iostream>
#include <string>

int main()
{
    std::ifstream in("notes.txt");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
    }
    std::cout << lines << " lines; eof " << in.eof() << ", fail " << in.fail() << '\n';
    in.seekg(0);
    std::cout << "seekg(0): eof " << in.eof() << ", fail " << in.fail() << ", tellg " << in.tellg()
              << '\n';
    in.clear();
    in.seekg(0);
    std::cout << "clear(), seekg(0): fail " << in.fail() << ", tellg " << in.tellg() << '\n';
    int words = 0;
    while (in >> line) {
        ++words;
    }
    std::cout << words << " words\n";
}
