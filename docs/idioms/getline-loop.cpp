// getline-loop.cpp: a file read line by line with std::getline
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    std::ifstream in(argc > 1 ? argv[1] : "notes.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::cout << line.size() << " [" << line << "]\n";
    }
    if (!in.eof()) {
        std::cout << "Cannot read the file" << std::endl;
        return 1;
    }
}
