// The sample label of the drawing library's tests and benchmark: 4 x 6
// inches with a text, a serial number, a Code 128 that carries the serial,
// a QR code, a DataMatrix, a box, a line and a graphic, built through the
// calls the label session makes.
#pragma once

#include "easel/ImageFile.h"
#include "easel/YInterface.h"
#include "wince/DeviceFolder.h"

#include <filesystem>

namespace easel_test {

struct SampleLabel {
    // Where each object lies, in dots at 203 dpi.
    static constexpr int kTitleX = 51, kTitleY = 51, kTitleRight = 761, kTitleBottom = 152;
    static constexpr int kCode128Top = 203, kCode128Bottom = 380;
    static constexpr int kMatrixTop = 457, kMatrixBottom = 700;
    static constexpr int kGraphicX = 508, kGraphicY = 812;
    static constexpr int kSerialX = 51, kSerialY = 812, kSerialRight = 457, kSerialBottom = 873;

    // Writes the graphic into the device folder's graphics store, then
    // builds the label; two labels of print data, the serial counting from
    // start.
    static void Build(YInterface& yi, const wchar_t* start = L"0001")
    {
        const auto graphics = wince::DeviceFolder() / "SD" / "Store" / "Graphics";
        std::filesystem::create_directories(graphics);
        easel::Raster logo(40, 40);
        logo.FillRect(0, 0, 40, 8);
        logo.FillRect(16, 8, 24, 40);
        easel::WritePng(logo, graphics / "LOGO.PNG");

        yi.CreateLabel(L"", 0, 0, 0, 0, 1);
        yi.SetPageSizeUnlimited(1, nullptr);
        YInterfaceTextProperties* text = yi.GetYInterfaceTextProperties();
        LOGFONTW arial;
        wcscpy(arial.lfFaceName, L"Arial");

        Text(yi, CRect(250, 250, 3750, 750), L"TOVRA SAMPLE");
        text->SetTextFontName(2, 0, &arial, 0);
        text->SetTextFontSize(2, 0, 24, 0, 0.0, true);
        text->SetTextFontBold(2, 0, 1, 0);

        Text(yi, CRect(250, 4000, 2250, 4300), L"");
        yi.SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
        yi.SetSelectedSequence(start, 2, 1, 1, L"SN ", L"", L"");
        text->SetTextFontSize(2, 0, 12, 0, 0.0, true);

        Barcode(yi, CRect(250, 1000, 3250, 1500), L"Code 128 Auto", L"TOVRA-0000", 20);
        yi.SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
        yi.SetSelectedSequence(start, 2, 1, 1, L"TOVRA-", L"", L"");
        Barcode(yi, CRect(250, 2250, 3250, 2250), L"QRCode", L"https://tovra.example/label?id=42", 20);
        Barcode(yi, CRect(2250, 2250, 5250, 2250), L"Datamatrix", L"DM 4X6 SAMPLE", 30);

        Object(yi, 114, CRect(100, 100, 3900, 5900));
        yi.SetPenWidth(0.02f);
        Object(yi, 124, CRect(100, 3750, 3900, 3750));
        float pen;
        int x1, y1, x2, y2, style, startCap, endCap, flags;
        yi.GetSelectedLineProperties(pen, x1, y1, x2, y2, style, startCap, endCap, flags);
        yi.SetSelectedLineProperties(3, x1, y1, x2, y2, style, startCap, endCap, 0);
        yi.CreateNewGraphic(CPoint(2500, 4000), CPoint(3000, 4500), L"\\SD\\Store\\Graphics\\LOGO.PNG", 115,
                            yi.GetNextFreeObjectId(), false, false);
        yi.InitPrintData();
        yi.AddPrintData(L"*CurrentLabel*", 1, 1, 2, easel::PRINTDATA_SEQUENCE);
    }

private:
    static YDrawObj* Object(YInterface& yi, int type, CRect frame)
    {
        auto* object = static_cast<YDrawObj*>(yi.CreateNewObject(type, frame, yi.GetNextFreeObjectId(), 0));
        yi.SetSelectByObject(object, 0);
        return object;
    }
    static void Text(YInterface& yi, CRect frame, const wchar_t* value)
    {
        YDrawObj* object = Object(yi, 117, frame);
        yi.SetTextFromObject(object, value, true);
        yi.SetSelectedTextLayout(1, JUSTIFY_LEFT, 1, 0, 0, 0, 1);
    }
    static void Barcode(YInterface& yi, CRect frame, const wchar_t* symbology, const wchar_t* data, int xDimension)
    {
        Object(yi, 118, frame);
        int error = 0;
        yi.SetSelectedBarcodeProperties(symbology, 0.75f, xDimension, 3.0f, HUMANREADABLE_BELOW, 0, 0, 0, 0, data,
                                        &error, 0);
    }
};

} // namespace easel_test
