// whole-file.cpp: a whole file read into one std::string
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Copies the file through a string stream in binary mode, so the size printed counts the bytes as
// stored.
int main()
{
    std::ifstream in("notes.txt", std::ios::binary);
    if (!in.is_open()) {
        std::cout << "Cannot open notes.txt" << std::endl;
        return 1;
    }
    std::ostringstream buffer;
    // An empty file sets failbit on buffer, not on in; text is then empty and 0 bytes is printed.
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::cout << text.size() << " bytes:\n" << text;
}
