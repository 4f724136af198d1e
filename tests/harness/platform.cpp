#include "harness/platform.hpp"

#include <cstdlib>
#include <sstream>

namespace harness {

std::string text(std::string_view lines)
{
    std::string stored;
    for (const char c : lines) {
        if (c == '\n') {
            stored += eol;
        } else {
            stored += c;
        }
    }
    return stored;
}

std::vector<std::string> wrapper()
{
    std::vector<std::string> words;
    if (const char* list = std::getenv("PROGRAM_WRAPPER")) {
        std::istringstream words_of(list);
        for (std::string word; std::getline(words_of, word, ';');) {
            if (!word.empty()) {
                words.push_back(word);
            }
        }
    }
    return words;
}

std::vector<std::string> emulator()
{
    // Its words, parted by '|'; empty where the programs run natively.
    std::vector<std::string> words;
    std::istringstream words_of(PROGRAM_EMULATOR);
    for (std::string word; std::getline(words_of, word, '|');) {
        words.push_back(word);
    }
    return words;
}

std::string hold_program()
{
    return HOLD;
}

bool can_hold()
{
    return under_wine && !hold_program().empty();
}

bool under_checker()
{
    return sanitized || !wrapper().empty();
}

} // namespace harness
