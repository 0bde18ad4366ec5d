// Every symbology printed through the job road onto the simulated print
// engine: read back by a scanner where one reads it, and otherwise compared
// module by module with the encoder's own symbol for the same data.
#include "BarcodeScan.h"
#include "DeviceFolderFixture.h"
#include "support/PrintJobRunner.h"

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ZXing::BarcodeFormat;
using Rows = std::vector<std::vector<bool>>;

// A row that differs from the one before it; equal neighbours are one row.
void AddRow(Rows& rows, std::vector<bool> row)
{
    if (rows.empty() || rows.back() != row) {
        rows.push_back(std::move(row));
    }
}

// The encoder's own symbol of the data: its rows of modules, without empty
// columns at either side.
Rows EncoderRows(int symbology, const std::string& data)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size())) >= ZINT_ERROR) {
        return {};
    }
    const auto bar = [&](int row, int column) { return ((symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0; };
    int first = symbol->width, last = -1;
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->width; ++column) {
            if (bar(row, column)) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
    }
    Rows rows;
    for (int row = 0; row < symbol->rows; ++row) {
        std::vector<bool> modules;
        for (int column = first; column <= last; ++column) {
            modules.push_back(bar(row, column));
        }
        AddRow(rows, std::move(modules));
    }
    return rows;
}

// The printed symbol's rows of modules: each line of dots across the bars,
// read at the middle of each of the columns; solid lines (the separators of
// stacked symbols) are left out.
Rows PrintedRows(const easel::Raster& label, size_t columns)
{
    const easel_test::Box box = easel_test::BlackBox(label);
    const int width = box.x1 - box.x0;
    if (columns == 0 || width % static_cast<int>(columns) != 0) {
        return {};
    }
    const int module = width / static_cast<int>(columns);
    Rows rows;
    for (int y = box.y0; y < box.y1; ++y) {
        std::vector<bool> modules;
        for (size_t column = 0; column < columns; ++column) {
            modules.push_back(label.Get(box.x0 + static_cast<int>(column) * module + module / 2, y));
        }
        if (std::find(modules.begin(), modules.end(), false) != modules.end()) {
            AddRow(rows, std::move(modules));
        }
    }
    return rows;
}

struct Sample {
    const char* symbology;
    const char* data;
    // Read back by the scanner: the format and the text it reads, or the
    // text's start where the symbol adds a check character of its own.
    std::optional<BarcodeFormat> format;
    const char* scanned;
    // Otherwise compared with the encoder's symbol of these data.
    int encoder = 0;
    const char* encoderData = nullptr;
    const char* ratio = "3.0";
};

const Sample kSamples[] = {
    {"Code 39", "TOVRA-39", BarcodeFormat::Code39, "TOVRA-39"},
    {"Code 49", "CODE 49!", {}, nullptr, BARCODE_CODE49, "CODE 49!"},
    {"Code 16K", "CODE 16K'1", {}, nullptr, BARCODE_CODE16K, "CODE 16K'1"},
    {"PDF 417", "PDF 417 LABEL", BarcodeFormat::PDF417, "PDF 417 LABEL"},
    {"Micro 417", "MICRO 417", {}, nullptr, BARCODE_MICROPDF417, "MICRO 417"},
    {"UPCA", "01234567890", BarcodeFormat::UPCA, "012345678905"},
    {"EAN/JAN-13", "400638133393", BarcodeFormat::EAN13, "4006381333931"},
    {"EAN/JAN-8", "9638507", BarcodeFormat::EAN8, "96385074"},
    {"Interleaved 2-of-5", "12345678", BarcodeFormat::ITF, "12345678"},
    {"Code 128 Auto", "Tovra 128", BarcodeFormat::Code128, "Tovra 128"},
    {"Code 93", "CODE 93", BarcodeFormat::Code93, "CODE 93"},
    // Wide bars twice the narrow ones: the encoder's modules as they are.
    {"MSI Plessey", "123456", {}, nullptr, BARCODE_MSI_PLESSEY, "123456", "2.0"},
    // Upper-cased, so that a and b stand as start and stop characters.
    {"Codabar", "a12345b", BarcodeFormat::Codabar, "12345"},
    {"UCC128", "0109501101020917", BarcodeFormat::Code128, "0109501101020917"},
    {"HIBC", "A99912345", BarcodeFormat::Code128, "+A99912345"},
    {"Aztec", "AZTEC 1", BarcodeFormat::Aztec, "AZTEC 1"},
    {"Datamatrix", "DM-0001", BarcodeFormat::DataMatrix, "DM-0001"},
    {"QRCode", "HELLO: WORLD 42", BarcodeFormat::QRCode, "HELLO: WORLD 42"},
    {"Postnet", "12345", {}, nullptr, BARCODE_POSTNET, "12345"},
    {"UPCE2", "0123456789012", BarcodeFormat::UPCA, "012345678905 12"},
    {"UPCE5", "0123456789012345", BarcodeFormat::UPCA, "012345678905 12345"},
    {"Maxicode", "maxi code: any text!", BarcodeFormat::MaxiCode, "maxi code: any text!"},
    {"Postbar", "ABC123", {}, nullptr, BARCODE_RM4SCC, "ABC123"},
};

class PrintBarCodes : public DeviceFolderFixture {};

TEST_F(PrintBarCodes, EverySymbologyPrintsAndReadsBackAsItsData)
{
    // One label a symbology; the scanned ones with their text line under the bars.
    std::ostringstream job;
    for (const Sample& s : kSamples) {
        job << "1\n9|" << s.symbology << '|' << s.data << "|100|100|150|0|" << (s.format ? "T" : "F") << "|BOTTOM|20|"
            << s.ratio << "|F\n5\n";
    }
    const fs::path file = m_folder / "symbologies.cmd";
    std::ofstream(file) << job.str();
    const fs::path device = m_folder / "printer";
    const PrintJobResult result = RunPrintJob(device, file, {"--commands"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.labels.size(), std::size(kSamples)) << result.output;
    std::ifstream log(device / "SD" / "Store" / "Logging" / "SESSIONMANAGER_ERROR_LOG.TXT");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "") << "every sample is valid";

    for (size_t i = 0; i < std::size(kSamples); ++i) {
        const Sample& s = kSamples[i];
        SCOPED_TRACE(s.symbology);
        const auto label = LoadLabelImage(result.labels[i]);
        ASSERT_NE(label, nullptr);
        EXPECT_LT(easel_test::BlackBox(*label).x0, 110) << "placed at its position";
        if (s.format) {
            const std::string scanned = easel_test::Scan(*label, *s.format);
            EXPECT_EQ(scanned.substr(0, std::strlen(s.scanned)), s.scanned) << scanned;
        } else {
            const Rows expected = EncoderRows(s.encoder, s.encoderData);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(PrintedRows(*label, expected[0].size()), expected);
        }
    }
}

// The names the printing page's table gives for one language's bar codes:
// the backquoted words of its row's last column.
std::vector<std::string> ReadmeBarcodeNames(const std::string& language)
{
    // The tests' data lie in scripting/tests/data of the source tree.
    const fs::path readme =
        fs::path(TOVRA_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "docs" / "printing.md";
    std::ifstream in(readme);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("| " + language + " |")) continue;
        const std::string names = line.substr(line.rfind(" | ") + 3);
        std::vector<std::string> found;
        for (size_t open = names.find('`'); open != std::string::npos; open = names.find('`', open)) {
            const size_t close = names.find('`', open + 1);
            if (close == std::string::npos) break;
            found.push_back(names.substr(open + 1, close - open - 1));
            open = close + 1;
        }
        return found;
    }
    return {};
}

// A job of one label with a bar code of each name, in the language's own form.
struct LanguageJob {
    const char* language;
    const char* file;
    std::string start;
    std::function<std::string(const std::string& name)> barcode;
    std::string end;
};

std::string JplBarcodeLine(const std::string& type)
{
    if (type.find("QRCODE") != std::string::npos) return "B 10,25,0," + type + ";12345\n";
    if (type.find("AZTEC") != std::string::npos || type.find("DATAMATRIX") != std::string::npos)
        return "B 10,25,0," + type + ",0.3;12345\n";
    return "B 10,25,0," + type + ",15,0.3,3;12345\n";
}

const LanguageJob kLanguageJobs[] = {
    {"ZPL", "names.zpl", "^XA", [](const std::string& command) { return "^FO50,50" + command + "^FD12345^FS"; },
     "^XZ\n"},
    {"DPL", "names.txt", "\002L\r\n", [](const std::string& letter) { return "1" + letter + "320500080002012345\r\n"; },
     "E\r\n"},
    {"JPL", "names.lbl", "m m\nJ\nS l1;0,0,68,71,100\n", JplBarcodeLine, "A 1\n"},
    {"KVN", "names.kvn", "STARTKVN 1.0\nSETUNITS INCHES\nSTARTLABEL\n",
     [](const std::string& type) {
         return "STARTBARCODE\nBARCODETYPE " + type + "\nDATA 12345\nPOSITION 0.3, 1\nHEIGHT 0.5\nENDBARCODE\n";
     },
     "ENDLABEL\nENDKVN\n"},
    {"XKVN", "names.xml", "<KVN-DOCUMENT><LABELS><LABEL>",
     [](const std::string& type) {
         return "<BARCODE POSITION-X=\"0.3\" POSITION-Y=\"1\" HEIGHT=\"0.5\" TYPE=\"" + type +
                "\"><DATASOURCE><STATIC-TEXT=\"12345\"/></DATASOURCE></BARCODE>";
     },
     "</LABEL></LABELS></KVN-DOCUMENT>\n"},
};

// What the printing page tells a user about the names of each language's bar codes
// holds: a label with a bar code of each name it lists prints, and the label
// session knows every type the language makes of them.
TEST_F(PrintBarCodes, EveryBarcodeNameThePrintingPageListsIsKnown)
{
    for (const LanguageJob& job : kLanguageJobs) {
        SCOPED_TRACE(job.language);
        const std::vector<std::string> names = ReadmeBarcodeNames(job.language);
        ASSERT_GE(names.size(), 10u) << "no row in the printing page's table";
        std::string text = job.start;
        for (const std::string& name : names) text += job.barcode(name);
        text += job.end;
        const fs::path file = m_folder / job.file;
        std::ofstream(file, std::ios::binary) << text;
        const fs::path device = m_folder / job.language;
        const PrintJobResult result = RunPrintJob(device, file);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.labels.size(), 1u) << result.output;
        std::ifstream log(device / "SD" / "Store" / "Logging" / "SESSIONMANAGER_ERROR_LOG.TXT");
        const std::string logged(std::istreambuf_iterator<char>(log), {});
        EXPECT_EQ(logged.find("Invalid Barcode Type"), std::string::npos) << logged;
    }
}

} // namespace
