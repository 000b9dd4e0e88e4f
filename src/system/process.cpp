#include "system/process.hpp"

namespace vorlune::system {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // a quoted empty word ('' or "") is still a word
    char quote = 0;       // the quote character of an open quoted part
    for (char c : commandLine) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (IsBlank(c)) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);  // an unclosed quote runs to the end
    return words;
}

std::string JoinOutputLines(const std::string& output) {
    std::string text;
    text.reserve(output.size() + 1);
    std::size_t i = 0;
    while (i < output.size()) {
        std::size_t end = output.find_first_of("\r\n", i);
        if (end == std::string::npos) end = output.size();
        text.append(output, i, end - i);
        text += '\n';
        i = end;
        if (i < output.size()) {
            if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') ++i;
            ++i;
        }
    }
    return text;
}

// A Windows program gets one command line and splits it itself, by the
// rules of the C runtime's startup: blanks separate words, "..." holds
// blanks, a quote is written \" and backslashes are literal except in
// front of a quote, where each pair stands for one backslash.
std::string WindowsCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += word;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped.
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            line += c;
            backslashes = 0;
        }
        line.append(2 * backslashes, '\\');  // the closing quote follows them
        line += '"';
    }
    return line;
}

}  // namespace vorlune::system
