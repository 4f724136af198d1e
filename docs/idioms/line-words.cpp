// line-words.cpp: the words of each line, read from a std::istringstream
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main()
{
    std::ifstream in("notes.txt");
    if (!in.is_open()) {
        std::cout << "Cannot open notes.txt" << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        int count = 0;
        while (words >> word) {
            std::cout << '[' << word << ']';
            ++count;
        }
        std::cout << ' ' << count << '\n';
    }
}
