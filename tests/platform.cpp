/*
 * Converts line ends to the platform's own and works out, from the build and the environment,
 * whether programs run under a checker.
 */
#include "platform.hpp"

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
        // Empty words are dropped: "valgrind;;-q" gives two words, and ";" alone gives none, so
        // under_checker() sees no wrapper.
        for (std::string word; std::getline(words_of, word, ';');) {
            if (!word.empty()) {
                words.push_back(word);
            }
        }
    }
    return words;
}

bool under_checker()
{
    return sanitized || !wrapper().empty();
}

} // namespace harness
