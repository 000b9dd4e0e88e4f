// The command line `system` hands a Windows program: the words must come back
// out of the program's own startup exactly as SplitCommandLine made them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "system/process.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "core/utf16.hpp"
#endif

namespace {

using vorlune::system::WindowsCommandLine;
using Words = std::vector<std::string>;

// The C runtime's splitting of the arguments after the program name: blanks
// separate words outside quotes, 2n backslashes before a quote are n and the
// quote opens or closes, 2n+1 are n and a literal quote, other backslashes
// are literal, and "" inside quotes is a literal quote.
Words SplitLikeTheCRuntime(const std::string& line) {
    Words words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) return words;
        std::string word;
        bool quoted = false;
        std::size_t backslashes = 0;
        for (; i < n; ++i) {
            const char c = line[i];
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                word.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    word += '"';
                } else if (quoted && i + 1 < n && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                backslashes = 0;
                continue;
            }
            word.append(backslashes, '\\');
            backslashes = 0;
            if ((c == ' ' || c == '\t') && !quoted) break;
            word += c;
        }
        word.append(backslashes, '\\');
        words.push_back(word);
    }
}

// The program name first: its own rules differ, and it never needs quoting here.
Words RoundTrip(const Words& words) {
    Words all{"prog"};
    all.insert(all.end(), words.begin(), words.end());
    const std::string line = WindowsCommandLine(all);
    EXPECT_EQ(line.rfind("prog", 0), 0u) << line;
    return SplitLikeTheCRuntime(line.substr(4));
}

TEST(WindowsCommandLine, QuotesOnlyWhatNeedsIt) {
    const struct {
        Words words;
        std::string line;
    } cases[] = {
        {{"prog", "a", "b"}, "prog a b"},
        {{"prog", "a b"}, "prog \"a b\""},
        {{"prog", ""}, "prog \"\""},
        {{"prog", "a\"b"}, "prog \"a\\\"b\""},
        {{"prog", "C:\\dir\\file"}, "prog C:\\dir\\file"},
        {{"prog", "C:\\my dir\\"}, "prog \"C:\\my dir\\\\\""},
        {{"prog", "a\\\\\"b"}, "prog \"a\\\\\\\\\\\"b\""},
        {{"C:\\Program Files\\x.exe", "tab\there"}, "\"C:\\Program Files\\x.exe\" \"tab\there\""},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowsCommandLine(c.words), c.line);
}

TEST(WindowsCommandLine, WordsComeBackAsSplit) {
    const Words tricky[] = {
        {"a"}, {"a b", "c"}, {""}, {"", ""}, {"\""}, {"\\"}, {"\\\\"}, {"a\\"}, {"a b\\"}, {"a\\\"b"},
        {"\\\"\\\""}, {"x\\\\\"y"}, {"tab\there", "new\nline"}, {"caf\xc3\xa9 \xc3\xbc"}, {"'single'"},
    };
    for (const Words& words : tricky) EXPECT_EQ(RoundTrip(words), words);

    // Random words over the characters that matter.
    std::mt19937 random(2026);
    const std::string alphabet = "a \"\\\t'";
    for (int round = 0; round < 2000; ++round) {
        Words words(random() % 4);
        for (std::string& word : words) {
            word.resize(random() % 7);
            for (char& c : word) c = alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(RoundTrip(words), words) << WindowsCommandLine(words);
    }
}

TEST(WindowsCommandLine, SystemsWordsReachTheProgram) {
    // What a script writes, split as `system` splits it, then joined for Windows.
    const std::string commandLines[] = {
        R"(prog "a b" 'c"d' e\ "")",
        R"(prog C:\dir\ "x y\" z)",
        "prog 'it''s' \"\"",
    };
    for (const std::string& commandLine : commandLines) {
        Words words = vorlune::system::SplitCommandLine(commandLine);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(RoundTrip(Words(words.begin() + 1, words.end())), Words(words.begin() + 1, words.end()))
            << commandLine;
    }
}

#ifdef _WIN32
// The system's own splitting agrees with the reference above.
TEST(WindowsCommandLine, CommandLineToArgvAgrees) {
    std::mt19937 random(7);
    const std::string alphabet = "a \"\\\t";
    for (int round = 0; round < 300; ++round) {
        Words words{"prog"};
        for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i) {
            std::string word(1 + random() % 6, ' ');
            for (char& c : word) c = alphabet[random() % alphabet.size()];
            words.push_back(word);
        }
        const std::wstring line = vorlune::core::Widen(WindowsCommandLine(words));
        int count = 0;
        wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(argv, nullptr);
        Words split;
        for (int i = 0; i < count; ++i) split.push_back(vorlune::core::Narrow(argv[i]));
        LocalFree(argv);
        ASSERT_EQ(split, words) << WindowsCommandLine(words);
    }
}
#endif

}  // namespace
