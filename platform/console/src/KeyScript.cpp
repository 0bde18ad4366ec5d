/*
 * Turns a key script into steps and then into queued actions. ReadKeyScript trims each line, skips
 * blank and comment lines, and hands the rest to ParseStep, which uses ParseKey for key words and
 * ParseSeconds for durations. It stops at the first line that is no step. QueueKeyScript then adds
 * one or more actions per step to a StepQueue and closes with an action that posts the quit
 * message. The snap actions and that last action share a failure flag. The front end and both
 * streams are captured by reference, so they must outlive the queue's run.
 */
#include "console/KeyScript.h"

#include "console/LcdView.h"
#include "devices/Devices.h"
#include "devices/PrinterConditions.h"
#include "wince/Time.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <sstream>

namespace console {

namespace {

// Maps a script's key word to its virtual key; words are lowercased before they are compared, so
// names here must be lowercase.
struct KeyName {
    const char* name;
    UINT key;
};
constexpr KeyName kKeys[] = {{"menu", VK_MENU},     {"up", VK_UP},       {"down", VK_DOWN}, {"left", VK_LEFT},
                             {"right", VK_RIGHT},   {"return", VK_RETURN}, {"f11", VK_F11}, {"f12", VK_F12}};

// Modifier words map to bits that are OR'ed together, so a repeated modifier such as
// "ctrl+ctrl+up" just sets the same bit twice.
struct ModifierName {
    const char* name;
    unsigned bit;
};
constexpr ModifierName kModifierNames[] = {{"ctrl", mfc::kControl}, {"alt", mfc::kAlt}, {"shift", mfc::kShift}};

// The longest a step may ask for: an hour's wait, a minute's hold. Virtual
// time passes timer by timer and a held key repeats 20 times a second, so
// that a longer step would keep the run busy for long in real time; no
// timer of the panel waits as long.
constexpr std::chrono::seconds kLongestWait{3600};
constexpr std::chrono::seconds kLongestHold{60};

// Byte by byte; the cast to unsigned char keeps bytes above 127 of UTF-8 text out of tolower's
// undefined negative range.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Strips only blanks, tabs and carriage returns; the latter matters because getline leaves the \r
// of a CRLF line in place. A line of only these gives an empty view.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Words(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A key with its modifiers: "down", "ctrl+alt+f12".
std::optional<KeyStep> ParseKey(const std::string& word)
{
    // Example "ctrl+alt+f12": "ctrl" sets its bit and leaves "alt+f12", "alt" leaves "f12", which
    // has no plus and is looked up as the key. "ctrl+" leaves an empty last part, and "up+ctrl"
    // fails because "up" is no modifier.
    KeyStep step;
    std::string_view rest = word;
    for (;;) {
        const auto plus = rest.find('+');
        const std::string part = Lower(rest.substr(0, plus));
        if (plus == std::string_view::npos) {
            const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                           [&](const KeyName& k) { return part == k.name; });
            if (key == std::end(kKeys)) return std::nullopt;
            step.key = key->key;
            return step;
        }
        const auto* modifier = std::find_if(std::begin(kModifierNames), std::end(kModifierNames),
                                            [&](const ModifierName& m) { return part == m.name; });
        if (modifier == std::end(kModifierNames)) return std::nullopt;
        step.modifiers |= modifier->bit;
        rest = rest.substr(plus + 1);
    }
}

// The seconds of a wait or hold, at most longest; otherwise nothing and the
// problem: usage for a word that is no number of seconds, the bound for a
// longer one.
std::optional<std::chrono::milliseconds> ParseSeconds(const std::string& verb, const std::string& word,
                                                      std::chrono::seconds longest, const std::string& usage,
                                                      std::string& problem)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    // The whole word must be a number, so "2.5s" is refused. !(seconds >= 0) refuses negatives and
    // also NaN, for which every comparison is false.
    if (error != std::errc() || end != word.data() + word.size() || !(seconds >= 0)) {
        problem = usage;
        return std::nullopt;
    }
    if (seconds > static_cast<double>(longest.count())) {
        problem = verb + " " + word + ": at most " + std::to_string(longest.count()) + " seconds";
        return std::nullopt;
    }
    // Rounded to the nearest millisecond: 2.5 gives 2500 ms, 0.0004 gives 0.9 truncated to 0 ms.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
}

// One line's step; the reason when it is none.
std::optional<KeyStep> ParseStep(std::string_view line, std::string& problem)
{
    // ReadKeyScript passes only trimmed non-empty lines, so front() has a character. A size under
    // 3 refuses both a lone quote and two quotes with nothing between them.
    if (line.front() == '"') {
        if (line.size() < 3 || line.back() != '"') {
            problem = "characters go between two double quotes: \"abc\"";
            return std::nullopt;
        }
        KeyStep step{.kind = KeyStep::Kind::Type};
        step.text = wince::FromUtf8(line.substr(1, line.size() - 2));
        return step;
    }
    const std::vector<std::string> words = Words(line);
    const std::string verb = Lower(words[0]);
    if (verb == "snap") {
        // The file is cut from the raw line after the four letters of the verb rather than taken
        // from the words, so a name with inner blanks stays whole.
        const std::string_view file = Trim(line.substr(4));
        if (file.empty() || words.size() < 2) {
            problem = "snap needs a file: snap lcd.png";
            return std::nullopt;
        }
        return KeyStep{.kind = KeyStep::Kind::Snap, .file = std::filesystem::path(std::string(file))};
    }
    // Only a bare "print" is a step; "print x" falls through to the not-a-step message.
    if (verb == "print" && words.size() == 1) return KeyStep{.kind = KeyStep::Kind::Print};
    if (verb == "draw") {
        // "draw 24x" is refused because the parse must end at the word's end; "draw -3" parses but
        // fails rows <= 0.
        int rows = 0;
        const bool number = words.size() == 2 &&
                            std::from_chars(words[1].data(), words[1].data() + words[1].size(), rows).ptr ==
                                words[1].data() + words[1].size();
        if (!number || rows <= 0) {
            problem = "draw needs the terminal's rows: draw 24";
            return std::nullopt;
        }
        return KeyStep{.kind = KeyStep::Kind::Draw, .terminalRows = rows};
    }
    if (verb == "wait") {
        const std::string usage = "wait needs the seconds to wait, or job: wait 2.5, wait job";
        // "job" is checked before any number, case-insensitively, so "wait JOB" also waits for
        // work.
        if (words.size() == 2 && Lower(words[1]) == "job") return KeyStep{.kind = KeyStep::Kind::WaitJob};
        if (words.size() != 2) {
            problem = usage;
            return std::nullopt;
        }
        const auto duration = ParseSeconds(verb, words[1], kLongestWait, usage, problem);
        if (!duration) return std::nullopt;
        return KeyStep{.kind = KeyStep::Kind::Wait, .duration = *duration};
    }
    if (verb == "hold") {
        const std::string usage = "hold needs a key and the seconds to hold it: hold down 1.5";
        // The step from ParseKey already carries key and modifiers; only its kind and duration are
        // set here. A bad key and a wrong word count share the usage message.
        auto step = words.size() == 3 ? ParseKey(words[1]) : std::nullopt;
        if (!step) {
            problem = usage;
            return std::nullopt;
        }
        const auto duration = ParseSeconds(verb, words[2], kLongestHold, usage, problem);
        if (!duration) return std::nullopt;
        step->kind = KeyStep::Kind::Hold;
        step->duration = *duration;
        return step;
    }
    if (verb == "condition") {
        // Parsed as unsigned, so "-1" fails; the code must also be one FindPrinterCondition knows,
        // which is checked only after the form is right.
        UINT code = 0;
        const bool number = words.size() == 3 &&
                            std::from_chars(words[1].data(), words[1].data() + words[1].size(), code).ptr ==
                                words[1].data() + words[1].size();
        const std::string state = words.size() == 3 ? Lower(words[2]) : "";
        if (!number || (state != "on" && state != "off")) {
            problem = "condition needs a code and on or off: condition 53 on";
            return std::nullopt;
        }
        if (!devices::FindPrinterCondition(code)) {
            problem = words[1] + " is no printer condition (see conditions.txt of the device folder)";
            return std::nullopt;
        }
        return KeyStep{.kind = KeyStep::Kind::Condition, .condition = code, .on = state == "on"};
    }
    // A lone word is tried as a key only after every verb, so the verbs above take precedence.
    if (words.size() == 1) {
        if (auto step = ParseKey(words[0])) return step;
    }
    problem = "not a step: \"" + std::string(line) +
              "\" (keys: menu, up, down, left, right, return, f11, f12, with ctrl+, alt+, shift+; \"text\", "
              "hold, wait, condition, snap, print, draw)";
    return std::nullopt;
}

// The held key's messages: down, repeats while it is held, up. Each repeat
// is made when its time has come.
void QueueHold(const KeyStep& step, StepQueue& queue)
{
    // The first action posts the initial key-down, which is not a repeat, and marks the key held
    // until the current clock's monotonic time plus the duration.
    queue.Add([step] {
        mfc::PostKeyDown(step.key, step.modifiers, false);
        mfc::HoldKey(step.key, wince::CurrentClock().Monotonic() + step.duration);
    });
    // Where the hold stands, counted from the key-down.
    auto at = std::make_shared<std::chrono::milliseconds>(std::min(kRepeatDelay, step.duration));
    // AddWait reads the first gap now, before the repeating action starts moving the shared
    // position.
    queue.AddWait(*at);
    // Each call either ends the hold with the key-up or posts a repeat and returns the gap to the
    // next call. Positions are capped at the duration, so the last gap may be shorter. With a zero
    // duration the wait is 0 and the first call posts the key-up with no repeat.
    queue.AddRepeating([step, at]() -> std::optional<std::chrono::milliseconds> {
        if (*at >= step.duration) {
            mfc::PostKeyUp(step.key, step.modifiers);
            return std::nullopt;
        }
        mfc::PostKeyDown(step.key, step.modifiers, true);
        const auto next = std::min(*at + kRepeatPeriod, step.duration);
        const auto until = next - *at;
        *at = next;
        return until;
    });
}

} // namespace

// Steps are appended to the vector, not replacing what it held. On a bad line, the steps read
// before it stay in the vector and false is returned with that line's number.
bool ReadKeyScript(std::istream& in, std::vector<KeyStep>& steps, KeyScriptError& error)
{
    std::string text;
    // Numbers count every line, blank and comment ones included, so an error names the file's own
    // line.
    for (int number = 1; std::getline(in, text); ++number) {
        const std::string_view line = Trim(text);
        // Only a line whose first non-blank character is '#' is a comment; "up # x" has three
        // words and is no step.
        if (line.empty() || line.front() == '#') continue;
        std::string problem;
        std::optional<KeyStep> step = ParseStep(line, problem);
        if (!step) {
            error = KeyScriptError{number, problem};
            return false;
        }
        step->line = number;
        steps.push_back(std::move(*step));
    }
    return true;
}

void QueueKeyScript(const std::vector<KeyStep>& steps, StepQueue& queue, HeadlessFrontEnd& frontEnd,
                    std::ostream& out, std::ostream& err)
{
    // Shared through make_shared, so each snap action's copy of the pointer and the final quit
    // action see the same flag.
    auto failed = std::make_shared<bool>(false);
    for (const KeyStep& step : steps) {
        switch (step.kind) {
        case KeyStep::Kind::Key:
            queue.Add([step] { mfc::PostKeyPress(step.key, step.modifiers); });
            break;
        case KeyStep::Kind::Hold:
            QueueHold(step, queue);
            break;
        case KeyStep::Kind::Type:
            queue.Add([step, &frontEnd] { frontEnd.Type(step.text); });
            break;
        case KeyStep::Kind::Wait:
            queue.AddWait(step.duration);
            break;
        case KeyStep::Kind::WaitJob:
            queue.AddWaitForWork();
            break;
        case KeyStep::Kind::Condition:
            queue.Add([step] {
                if (step.on)
                    devices::Printer().RaiseCondition(step.condition);
                else
                    devices::Printer().ClearCondition(step.condition);
            });
            break;
        case KeyStep::Kind::Snap:
            queue.Add([step, &frontEnd, &err, failed] {
                // A failed save is reported with its script line and marks the run failed, but the
                // following steps still run.
                if (frontEnd.SaveLcd(step.file)) return;
                err << "line " << step.line << ": cannot save the LCD as " << step.file.string() << '\n';
                *failed = true;
            });
            break;
        case KeyStep::Kind::Print:
            queue.Add([&frontEnd, &out] {
                for (const std::string& line : frontEnd.TextLines()) out << line << '\n';
                // Each print and draw ends with a "--" separator, and endl flushes it so the block
                // appears as soon as it is written.
                out << "--" << std::endl;
            });
            break;
        case KeyStep::Kind::Draw:
            queue.Add([step, &frontEnd, &out] {
                // Columns 0 skips ShapeForTerminal's width check; the rows alone choose quadrants
                // or braille, or the too-small text.
                for (const std::string& line : DrawingLines(frontEnd.Lcd(), step.terminalRows, 0))
                    out << line << '\n';
                out << "--" << std::endl;
            });
            break;
        }
    }
    // Queued last, so it runs after every step: exit code 1 when any snap failed, else 0.
    queue.Add([failed] { PostQuitMessage(*failed ? 1 : 0); });
}

} // namespace console
