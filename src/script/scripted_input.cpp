/*
 * Turns lines of an input file into InputEvents, loads them sorted by frame, and pushes them into
 * SDL's event queue as synthetic events once the runner reaches their frame. Recording runs the
 * other way: an SDL event watch turns arriving events back into lines of the same form. Both share
 * one file-scope state: the loaded events with a cursor, plus the recording file, its current
 * frame and one pending pointer motion. The runner has to call RecordFrame as each frame begins so
 * that recorded lines carry the right frame, and FinishRecording at the end so the last motion is
 * written.
 */
#include "script/scripted_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/input.hpp"
#include "platform/active_window.hpp"

namespace vorlune::script {
namespace {

// Every event before next has already been pushed, so FeedInput and NextInputFrame both read from
// the cursor.
struct InputState {
    std::vector<InputEvent> events;  // loaded from the input file, by frame
    std::size_t next = 0;            // first event not pushed yet
    std::FILE* record = nullptr;     // the recording, while one is made
    // Starts at 1, so events recorded before the first RecordFrame call are written under frame 1.
    uint32_t recordFrame = 1;        // the frame recorded events belong to
    // Each new motion replaces the previous one, so a frame with many moves records only its last
    // position.
    std::optional<InputEvent> motion;  // the last pointer motion not written yet
} state;

// The parser and the formatter both use this table, so the three names round-trip.
constexpr std::pair<const char*, uint8_t> kButtons[] = {
    {"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT}};

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Fails unless the whole word parses: "12x" leaves end short of the word's end, and a value out of
// range sets ec.
template <typename T>
bool Number(const std::string& word, T& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

std::optional<uint8_t> ButtonByName(const std::string& name) {
    for (auto [n, b] : kButtons) if (name == n) return b;
    return std::nullopt;
}

// Any button not in the table is named "left"; Record drops such buttons before they get here.
const char* ButtonName(uint8_t button) {
    for (auto [n, b] : kButtons) if (b == button) return n;
    return "left";
}

std::optional<bool> UpDown(const std::string& word) {
    if (word == "down") return true;
    if (word == "up") return false;
    return std::nullopt;
}

// Returns 0 when there is no active window.
uint32_t ActiveWindowId() {
    SDL_Window* window = platform::ActiveSdlWindow();
    return window ? SDL_GetWindowID(window) : 0;
}

void Push(const InputEvent& e) {
    SDL_Event event{};
    switch (e.kind) {
    case InputKind::Key:
        event.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = ActiveWindowId();
        event.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(e.scancode);
        // The key code is derived from the scancode through SDL's current keymap.
        event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(e.scancode));
        // The key is handed to input::HoldScriptedKey before the event is queued.
        input::HoldScriptedKey(e.scancode, e.down);
        SDL_PushEvent(&event);
        break;
    case InputKind::Text: {
        // A text event holds at most 31 bytes; longer text comes in pieces
        // cut between UTF-8 sequences.
        std::size_t at = 0;
        while (at < e.text.size()) {
            // Example: 40 ASCII bytes go out as pieces of 31 and 9. If byte 31 starts a
            // continuation byte (10xxxxxx), n backs off until the cut lands before a lead byte; n
            // > 1 keeps the loop moving forward. The piece is zeroed, so copy leaves a terminator
            // after n bytes.
            std::size_t n = std::min<std::size_t>(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, e.text.size() - at);
            while (n > 1 && at + n < e.text.size() && (static_cast<unsigned char>(e.text[at + n]) & 0xC0) == 0x80) --n;
            SDL_Event piece{};
            piece.type = SDL_TEXTINPUT;
            piece.text.windowID = ActiveWindowId();
            e.text.copy(piece.text.text, n, at);
            SDL_PushEvent(&piece);
            at += n;
        }
        break;
    }
    case InputKind::Mouse:
        // Warping moves SDL's pointer state and queues the motion event;
        // without a window only the event can be queued.
        if (SDL_Window* window = platform::ActiveSdlWindow()) {
            SDL_WarpMouseInWindow(window, e.x, e.y);
        } else {
            event.type = SDL_MOUSEMOTION;
            event.motion.x = e.x;
            event.motion.y = e.y;
            SDL_PushEvent(&event);
        }
        break;
    case InputKind::Button:
        event.type = e.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = ActiveWindowId();
        event.button.button = e.button;
        event.button.state = e.down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        // The press happens wherever SDL's pointer is, so a preceding "mouse" line places the
        // click.
        SDL_GetMouseState(&event.button.x, &event.button.y);
        // Receives the SDL_BUTTON mask of the number, not the number itself.
        input::HoldScriptedButton(SDL_BUTTON(e.button), e.down);
        SDL_PushEvent(&event);
        break;
    case InputKind::Quit:
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        break;
    }
}

void Write(const InputEvent& event) {
    if (state.record) std::fprintf(state.record, "%s\n", FormatInputEvent(event).c_str());
}

void WriteMotion() {
    if (state.motion) Write(*state.motion);
    state.motion.reset();
}

// Event watch: sees every event as it enters SDL's queue.
int Record(void*, SDL_Event* event) {
    InputEvent e;
    e.frame = state.recordFrame;
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event->key.repeat) return 0;
        e.kind = InputKind::Key;
        e.scancode = event->key.keysym.scancode;
        e.down = event->type == SDL_KEYDOWN;
        break;
    case SDL_TEXTINPUT:
        e.kind = InputKind::Text;
        e.text = event->text.text;
        break;
    case SDL_MOUSEMOTION:
        // Only where the pointer is at the end of a frame matters.
        e.kind = InputKind::Mouse;
        e.x = event->motion.x;
        e.y = event->motion.y;
        state.motion = e;
        return 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event->button.button > SDL_BUTTON_RIGHT) return 0;
        e.kind = InputKind::Button;
        e.button = event->button.button;
        e.down = event->type == SDL_MOUSEBUTTONDOWN;
        break;
    case SDL_QUIT:
        e.kind = InputKind::Quit;
        break;
    default:
        return 0;
    }
    // The pending motion is written first, so the lines in the file keep the order in which the
    // events arrived.
    WriteMotion();
    Write(e);
    return 0;
}

}  // namespace

// error is cleared on entry, so a caller tells a blank or comment line (nullopt, error empty) from
// a bad one (error set).
std::optional<std::vector<InputEvent>> ParseInputLine(std::string_view line, std::string& error) {
    error.clear();
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    InputEvent e;
    // Frame 0 is refused: the earliest frame is 1.
    if (!Number(words[0], e.frame) || e.frame == 0) {
        error = "a line starts with a frame number from 1";
        return std::nullopt;
    }
    const std::string kind = words.size() > 1 ? words[1] : "";
    // Needs at least a frame, "key", a name and down/up. The name's words are rejoined with single
    // spaces, so "Left   Shift" becomes "Left Shift".
    if (kind == "key" && words.size() >= 4 && UpDown(words.back())) {
        // Key names may hold spaces ("Left Shift").
        std::string name = words[2];
        for (std::size_t i = 3; i + 1 < words.size(); ++i) name += " " + words[i];
        e.kind = InputKind::Key;
        e.down = *UpDown(words.back());
        e.scancode = SDL_GetScancodeFromName(name.c_str());
        if (e.scancode == SDL_SCANCODE_UNKNOWN) {
            error = "unknown key name \"" + name + "\"";
            return std::nullopt;
        }
        return std::vector{e};
    }
    if (kind == "text") {
        // The text is the rest of the line after "text " as it stands,
        // spaces included (a typed space is "N text  ").
        std::string_view rest = line.substr(line.find("text") + 4);
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
        if (rest.size() >= 2 && rest[0] == ' ') {
            e.kind = InputKind::Text;
            e.text = std::string(rest.substr(1));
            return std::vector{e};
        }
    }
    // Requires exactly four words; from_chars accepts negative coordinates.
    if (kind == "mouse" && words.size() == 4 && Number(words[2], e.x) && Number(words[3], e.y)) {
        e.kind = InputKind::Mouse;
        return std::vector{e};
    }
    if ((kind == "click" && words.size() == 3) || (kind == "button" && words.size() == 4 && UpDown(words[3]))) {
        auto button = ButtonByName(words[2]);
        if (!button) {
            error = "unknown mouse button \"" + words[2] + "\" (left, middle or right)";
            return std::nullopt;
        }
        e.kind = InputKind::Button;
        e.button = *button;
        if (kind == "button") {
            e.down = *UpDown(words[3]);
            return std::vector{e};
        }
        // A click: held during its frame, released in the next.
        InputEvent release = e;
        e.down = true;
        release.frame = e.frame + 1;
        return std::vector{e, release};
    }
    if (kind == "quit" && words.size() == 2) {
        e.kind = InputKind::Quit;
        return std::vector{e};
    }
    error = "expected \"N key NAME down|up\", \"N text TEXT\", \"N mouse X Y\", \"N click BUTTON\", "
            "\"N button BUTTON down|up\" or \"N quit\"";
    return std::nullopt;
}

// The recorder only ever writes "button", never "click". Text is written as it stands, so an empty
// text formats to a line that does not parse back.
std::string FormatInputEvent(const InputEvent& e) {
    std::string line = std::to_string(e.frame) + " ";
    switch (e.kind) {
    case InputKind::Key:
        return line + "key " + SDL_GetScancodeName(static_cast<SDL_Scancode>(e.scancode)) + (e.down ? " down" : " up");
    case InputKind::Text: return line + "text " + e.text;
    case InputKind::Mouse: return line + "mouse " + std::to_string(e.x) + " " + std::to_string(e.y);
    case InputKind::Button: return line + "button " + ButtonName(e.button) + (e.down ? " down" : " up");
    case InputKind::Quit: return line + "quit";
    }
    return line;
}

// Appends to any events already loaded and stops at the first bad line, with error prefixed as
// "file:line: ".
bool LoadInput(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read input file " + file;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto events = ParseInputLine(line, error);
        if (!error.empty()) {
            error = file + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        if (events) state.events.insert(state.events.end(), events->begin(), events->end());
    }
    // A stable sort keeps file order within one frame.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

// Everything due at or before frame goes out, so events from skipped frames catch up in one call.
void FeedInput(uint32_t frame) {
    while (state.next < state.events.size() && state.events[state.next].frame <= frame) Push(state.events[state.next++]);
}

std::optional<uint32_t> NextInputFrame() {
    if (state.next >= state.events.size()) return std::nullopt;
    return state.events[state.next].frame;
}

// Overwrites file. The heading starts with '#', so ParseInputLine skips it when the recording is
// loaded again.
bool StartRecording(const std::string& file, std::string& error) {
    state.record = std::fopen(file.c_str(), "w");
    if (!state.record) {
        error = "cannot write " + file;
        return false;
    }
    std::fprintf(state.record, "# vorlune-run input: frame, then key NAME down|up, text, mouse X Y, button B down|up, quit\n");
    SDL_AddEventWatch(Record, nullptr);
    return true;
}

void RecordFrame(uint32_t frame) {
    if (!state.record) return;
    // A motion left over from an earlier frame is written under that frame before the switch; a
    // motion from this frame stays pending.
    if (state.motion && state.motion->frame != frame) WriteMotion();
    state.recordFrame = frame;
    // Flushed every frame, so the lines written so far are already in the file if the process ends
    // abruptly.
    std::fflush(state.record);
}

void FinishRecording() {
    if (!state.record) return;
    // Writes the last pending motion, which has no later event or frame change to push it out.
    WriteMotion();
    std::fflush(state.record);
}

}  // namespace vorlune::script
