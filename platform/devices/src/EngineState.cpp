/*
 * Reads and writes the simulated print engine's state file. One static table of field descriptions
 * covers every setting except the channels. ParseEngineState passes each parsed entry to that
 * table and FormatEngineState writes from it, so a setting is added in one place. The [channels]
 * section, a sparse map from channel number to byte, is parsed and written here by hand. Parsing
 * starts from a default-constructed state and collects every bad line in problems instead of
 * stopping, so a partly wrong file still yields a state.
 */
#include "devices/EngineState.h"

#include "IniText.h"
#include "StateFields.h"

#include <charconv>
#include <functional>

namespace devices {

namespace {

// These are the length limits of the two longer version texts; the firmware and engine versions
// use kInfoVersionLength instead.
constexpr size_t kSoftwareVersionLength = 255;
constexpr size_t kUiVersionLength = 255;

// Each field gets an accessor returning a reference to its member, through which the table both
// reads and assigns. Nested members such as ribbon.serial work the same way.
#define STATE(member) [](EngineState& s) -> auto& { return s.member; }

// Each entry names its section and key and the member, and for numbers the accepted range and a
// comment text. Hex fields take no range, and lists give only a largest element.
const std::vector<StateField<EngineState>>& Fields()
{
    using F = StateField<EngineState>;
    // Never destroyed: the engine saves its counters as the program ends,
    // when a table destroyed with the other statics could be gone.
    static const auto& fields = *new std::vector<F>{
        NumberField<EngineState>("engine", "print_speed", STATE(printSpeed), kMinPrintSpeed, kMaxPrintSpeed,
                                 "thousandths of an inch per second, 1000-4000"),
        DoubleField<EngineState>("engine", "energy_density", STATE(energyDensity), kMinEnergyDensity,
                                 kMaxEnergyDensity, "0.85-1.15"),
        NumberField<EngineState>("engine", "printhead_width", STATE(printheadWidth), 8, 16384, "dots"),
        NumberField<EngineState>("engine", "resolution", STATE(resolution), 100, 1200, "dots per inch"),
        SignedField<EngineState>("engine", "clock_offset", STATE(clockOffset), -kMaxClockOffset, kMaxClockOffset,
                                 "seconds the engine's clock runs ahead of the panel's"),
        NumberField<EngineState>("engine", "cutter_clock_time", STATE(cutterClockTime), 0, 0xFFFFFFFF),
        NumberField<EngineState>("engine", "keyboard_type", STATE(keyboardType), 0, 0xFFFFFFFF),
        HexField<EngineState>("engine", "installed_options", STATE(installedOptions), "0x2 cutter"),
        ListField<EngineState>("engine", "removable_options", STATE(removableOptions), 0xFFFFFFFF,
                               "first word: 0x100 media cannot be torn, 0x10000 media cannot be cut"),
        NumberField<EngineState>("engine", "next_label", STATE(nextLabel), 1, 0xFFFFFFFF,
                                 "number of the next image in Output/"),
        NumberField<EngineState>("engine", "committed_label", STATE(committedLabel), 0, 0xFFFFFFFF,
                                 "the images in Output/ up to this number are whole on the card"),

        TextField<EngineState>("versions", "software", STATE(softwareVersion), kSoftwareVersionLength),
        TextField<EngineState>("versions", "firmware", STATE(firmwareVersion), kInfoVersionLength),
        TextField<EngineState>("versions", "engine", STATE(engineVersion), kInfoVersionLength),
        NumberField<EngineState>("versions", "build", STATE(buildNumber), 0, 0xFFFFFF),
        TextField<EngineState>("versions", "ui_software", STATE(uiSoftwareVersion), kUiVersionLength,
                               "as the panel last told it"),

        HexField<EngineState>("sensors", "bits", STATE(sensorBits),
                              "0x01 tape out, 0x02 die cut, 0x04 leading edge, 0x08 ribbon motion, 0x10 door, "
                              "0x20 cutter home, 0x40 media wiper, 0x80 center"),
        HexField<EngineState>("sensors", "calibration_first", STATE(calibrationFirst),
                              "result of the first calibration step; 0 fails"),
        HexField<EngineState>("sensors", "calibration_second", STATE(calibrationSecond),
                              "result of the second calibration step; 0 fails"),
        NumberField<EngineState>("sensors", "die_cut_reading", STATE(dieCutReading), 0, 0xFFFFFFFF),
        NumberField<EngineState>("sensors", "printhead_voltage_reading", STATE(printheadVoltageReading), 0,
                                 0xFFFFFFFF, "volts = reading x 68.25 / 1023"),
        NumberField<EngineState>("sensors", "thermistor_reading", STATE(thermistorReading), 0, 0xFFFFFFFF),

        NumberField<EngineState>("ribbon", "revision", STATE(ribbon.revision), 0, 255,
                                 "the part name counts above 130"),
        NumberField<EngineState>("ribbon", "serial", STATE(ribbon.serial), 0, 0xFFFFFFFF),
        TextField<EngineState>("ribbon", "part_name", STATE(ribbon.partName), kPartNameLength),
        NumberField<EngineState>("ribbon", "value", STATE(ribbonValue), 0, 0xFFFF),

        NumberField<EngineState>("supply", "revision", STATE(supply.revision), 0, 255,
                                 "the part name counts above 2"),
        NumberField<EngineState>("supply", "serial", STATE(supply.serial), 0, 0xFFFFFFFF),
        TextField<EngineState>("supply", "part_name", STATE(supply.partName), kPartNameLength),
        ListField<EngineState>("supply", "values", STATE(supplyValues), 0xFFFF,
                               "supply starting and remaining, ribbon starting and remaining; "
                               "the 6th and 7th are the print width and height in dots"),
        NumberField<EngineState>("supply", "rotation", STATE(supplyRotation), 0, 255,
                                 "64 labels print upright, 0 turned a quarter (landscape), 128 landscape and "
                                 "turned half"),
        ListField<EngineState>("supply", "bytes", STATE(supplyBytes), 255,
                               "the label stock's colour, red green blue; 0 0 0 for white"),
        NumberField<EngineState>("supply", "word", STATE(supplyWord), 0, 0xFFFF),
        NumberField<EngineState>("supply", "byte", STATE(supplyByte), 0, 255),

        NumberField<EngineState>("counters", "cuts", STATE(cuts), 0, 0xFFFFFFFF),
        NumberField<EngineState>("counters", "printed_dots", STATE(printedDots), 0, UINT64_MAX,
                                 "printed length along the paper"),

        ListField<EngineState>("paper_path", "distances", STATE(paperPath), 0xFFFFFFFF,
                               "cut line-leading edge, leading edge-print line, print line-die cut, "
                               "die cut-tape out, rocker steps, print line-center; then six values of the board"),
    };
    // The table is built on first use, and later calls return the same table.
    return fields;
}

#undef STATE

constexpr const char* kChannelSection = "channels";

// Key and value must both be whole decimal numbers from 0 to 255. from_chars stops at a blank or a
// sign, and the end checks turn any leftover into a failure. So "7 = 12" is kept, while "300 = 1"
// or "7 = 0x10" is not.
bool ParseChannel(EngineState& state, const IniEntry& entry)
{
    unsigned channel = 0;
    unsigned value = 0;
    const auto [keyEnd, keyError] = std::from_chars(entry.key.data(), entry.key.data() + entry.key.size(), channel);
    const auto [valueEnd, valueError] =
        std::from_chars(entry.value.data(), entry.value.data() + entry.value.size(), value);
    if (keyError != std::errc() || keyEnd != entry.key.data() + entry.key.size() || channel > 255 ||
        valueError != std::errc() || valueEnd != entry.value.data() + entry.value.size() || value > 255) {
        return false;
    }
    // A repeated channel keeps the value of its last line.
    state.channels[channel] = static_cast<BYTE>(value);
    return true;
}

} // namespace

// These are the defaults for channels 248-250, which a [channels] line may override.
EngineState::EngineState()
{
    channels[248] = 128;
    channels[249] = 130;
    channels[250] = 126;
}

// Entries are applied in file order. A [channels] entry never reaches the field table, and any
// other entry the table does not take is reported as unknown.
EngineState ParseEngineState(std::string_view text, ProblemLines& problems)
{
    EngineState state;
    for (const IniEntry& entry : ParseIni(text, problems)) {
        // This is the prefix for this entry's problems, matching ParseIni's "line N: " form.
        const std::string where = "line " + std::to_string(entry.line) + ": ";
        // ParseIni has already lowered the section, so "[Channels]" matches as well.
        if (entry.section == kChannelSection) {
            if (!ParseChannel(state, entry)) {
                problems.push_back(where + "a channel is \"0-255 = 0-255\": " + entry.key + " = " + entry.value);
            }
            continue;
        }
        if (!ApplyStateField(Fields(), state, entry, problems)) {
            problems.push_back(where + "unknown setting [" + entry.section + "] " + entry.key);
        }
    }
    return state;
}

// Writes the header comments, then the table's fields, then [channels] last, listing only channels
// whose value is not 0, in rising order. Reading the text back with ParseEngineState goes through
// the same table.
std::string FormatEngineState(const EngineState& state)
{
    IniWriter writer;
    writer.Comment("State of the simulated print engine. The engine rewrites this file as its state");
    writer.Comment("changes and reads it again when it is edited; a value it cannot use keeps its");
    writer.Comment("default and is reported in devices.log.");
    WriteStateFields(Fields(), state, writer);
    writer.Section(kChannelSection);
    writer.Comment("channel = value of the channel request (248-250: the three sensor values)");
    for (size_t channel = 0; channel < state.channels.size(); ++channel) {
        if (state.channels[channel] != 0) {
            writer.Value(std::to_string(channel), std::to_string(state.channels[channel]));
        }
    }
    return writer.Text();
}

} // namespace devices
