/*
 * Packs a Lua script into line-based text appended to an executable, and reads it back. Each line
 * is scrambled byte by byte with a 16-bit running key, then written as 6-bit symbols, four for
 * every three bytes; DecodeScriptLine reverses both steps. A fixed-size trailer at the file's end
 * holds a marker and the decimal offset where the encoded lines start. HasAppendedScript only
 * checks for the marker, while ReadAppendedScript parses the offset and decodes every LF-ended
 * line from there up to the trailer.
 */
#include "script/appended_script.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/paths.hpp"
#include "platform/exit.hpp"

namespace vorlune::script {
namespace {

constexpr uint16_t kKeyStart = 0x4B1D;
constexpr char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kSymbols: the index of each symbol in that table, 0 to 63.
int SymbolValue(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return 0;  // anything else, '=' included, counts as symbol 0
}

// The key advances from the scrambled byte, not the plain one, so the encoder and the decoder,
// which both see that byte, stay in step.
uint16_t NextKey(uint16_t key, unsigned char stored) {
    return static_cast<uint16_t>((static_cast<uint32_t>(stored + key) * 41737u + 13963u) & 0xFFFFu);
}

// Control characters and space count as blank, so CR, LF and the trailer's padding spaces are all
// trimmed.
bool IsBlank(unsigned char ch) { return ch <= 32; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string DecodeScriptLine(std::string_view stored) {
    std::string bytes;
    bytes.reserve(stored.size() * 3 / 4 + 3);
    // Symbols are packed low bits first, six per symbol, and a group of k symbols yields k-1
    // bytes: 4 give 3, 3 give 2, 2 give 1, and a lone symbol gives none.
    for (std::size_t start = 0; start < stored.size(); start += 4) {
        std::size_t k = std::min<std::size_t>(4, stored.size() - start);
        uint32_t v = 0;
        for (std::size_t j = 0; j < k; ++j) {
            v |= static_cast<uint32_t>(SymbolValue(static_cast<unsigned char>(stored[start + j]))) << (6 * j);
        }
        for (std::size_t j = 0; j + 1 < k; ++j) bytes.push_back(static_cast<char>((v >> (8 * j)) & 0xFF));
    }
    // The running count is 16 bits wide: only the first (length mod 65536)
    // bytes are unscrambled.
    std::size_t count = bytes.size() % 65536;
    uint16_t key = kKeyStart;
    for (std::size_t i = 0; i < count; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        bytes[i] = static_cast<char>(c ^ (key >> 8));
        key = NextKey(key, c);
    }
    return bytes;
}

std::string EncodeScriptLine(std::string_view line) {
    // The decoder's running count is 16 bits wide and unscrambles only the
    // first (length mod 65536) bytes; leave the rest as they are to match.
    std::string scrambled(line);
    std::size_t count = line.size() % 65536;
    uint16_t key = kKeyStart;
    for (std::size_t i = 0; i < count; ++i) {
        auto c = static_cast<unsigned char>(static_cast<unsigned char>(line[i]) ^ (key >> 8));
        scrambled[i] = static_cast<char>(c);
        key = NextKey(key, c);
    }
    std::string out;
    out.reserve((scrambled.size() + 2) / 3 * 4);
    // Each group of n bytes becomes n+1 symbols with no padding: 5 bytes make 4 plus 3 symbols,
    // which the decoder turns back into 3 plus 2 bytes.
    for (std::size_t start = 0; start < scrambled.size(); start += 3) {
        std::size_t n = std::min<std::size_t>(3, scrambled.size() - start);
        uint32_t v = 0;
        for (std::size_t j = 0; j < n; ++j) v |= static_cast<uint32_t>(static_cast<unsigned char>(scrambled[start + j])) << (8 * j);
        for (std::size_t j = 0; j < n + 1; ++j) out.push_back(kSymbols[(v >> (6 * j)) & 63]);
    }
    return out;
}

std::string EncodeScript(std::string_view script) {
    std::string out;
    std::size_t pos = 0;
    while (pos < script.size()) {
        std::size_t lf = script.find('\n', pos);
        std::size_t end = (lf == std::string_view::npos) ? script.size() : lf;
        std::string_view line = script.substr(pos, end - pos);
        // A trailing CR is dropped, so CRLF and LF scripts encode alike; a script ending in LF
        // gets no extra empty line, and an empty script gives empty output.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += EncodeScriptLine(line);
        out += '\n';
        pos = (lf == std::string_view::npos) ? script.size() : lf + 1;
    }
    return out;
}

std::string MakeTrailer(int64_t offset) {
    std::string t(kTrailerMarker);
    t += std::to_string(offset);
    // Padded with spaces to kTrailerSize; offset text that would make it longer is cut off at that
    // size.
    t.resize(kTrailerSize, ' ');
    return t;
}

std::optional<std::string> TrailerOffsetText(std::string_view trailer) {
    if (trailer.find(kTrailerMarker) == std::string_view::npos) return std::nullopt;
    // The offset text is the last 12 bytes with blanks trimmed, whatever comes before them; a
    // trailer shorter than 12 bytes is used whole.
    std::string_view last = trailer.size() > 12 ? trailer.substr(trailer.size() - 12) : trailer;
    return std::string(Trim(last));
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    // An optional sign must be followed by at least one digit: "", "+" and "12a" all give nullopt.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after every digit, so value never exceeds 2^62 before the next multiply and
        // uint64_t cannot overflow.
        if (value > (uint64_t{1} << 62)) return std::nullopt;  // far beyond any file offset
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

std::string BuildScriptText(std::string_view stored) {
    // The text starts with one space, and each decoded line is followed by LF; each stored line is
    // trimmed first, so a CR before its LF is ignored.
    std::string text = " ";
    std::size_t pos = 0;
    for (std::size_t lf; (lf = stored.find('\n', pos)) != std::string_view::npos; pos = lf + 1) {
        text += DecodeScriptLine(Trim(stored.substr(pos, lf + 1 - pos)));
        text += '\n';
    }
    return text;  // a final line without LF is dropped
}

bool HasAppendedScript(const std::string& path) {
    std::FILE* file = core::OpenFile(path, "rb");
    if (!file) return false;
    std::string trailer(kTrailerSize, '\0');
    std::size_t n = 0;
    // For a file shorter than the trailer the seek fails and nothing is read, leaving an empty
    // trailer.
    if (std::fseek(file, -static_cast<long>(kTrailerSize), SEEK_END) == 0) n = std::fread(trailer.data(), 1, kTrailerSize, file);
    std::fclose(file);
    trailer.resize(n);
    return TrailerOffsetText(trailer).has_value();
}

AppendedScript ReadAppendedScript(const std::string& path) {
    AppendedScript result;
    std::string contents;
    if (int error = core::ReadWholeFile(path, contents)) {
        platform::UnhandledError("Cannot read executable \"" + path + "\": " + std::strerror(error));
    }

    std::size_t size = contents.size();
    std::string_view all(contents);
    // In a file shorter than the trailer, the whole contents are taken as the trailer.
    std::string_view trailer = all.substr(size >= kTrailerSize ? size - kTrailerSize : 0);
    auto offsetText = TrailerOffsetText(trailer);
    if (!offsetText) return result;
    result.found = true;
    auto offset = ParseInteger(*offsetText);
    if (!offset) platform::UnhandledError("\"" + *offsetText + "\" is an invalid integer");
    // found stays true here, so a marker with a zero or negative offset, or a file shorter than
    // the trailer, yields found with empty text.
    if (*offset <= 0 || size < kTrailerSize) return result;
    // The scan runs up to and including the first trailer byte.
    auto start = static_cast<std::size_t>(*offset);
    std::size_t end = size - kTrailerSize + 1;
    // An offset at or past end leaves text empty.
    if (start < end) result.text = BuildScriptText(all.substr(start, end - start));
    return result;
}

}  // namespace vorlune::script
