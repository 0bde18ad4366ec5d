// Shapes, lines, arrows, polygons and graphics against the drawing library's
// objects.
#include "SessionFixture.h"

#include "easel/ImageFile.h"
#include "easel/Raster.h"
#include "wince/DeviceFolder.h"

#include <filesystem>

namespace {

// Every test starts on a fresh label made in SetUp, so the object count begins at zero.
class SessionShapes : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Run({Command(LC_NEW_LABEL).release()});
    }

    // The object a member made of the parameters; null when it made none.
    YDrawObj* Made(void (TestSession::*member)(LabelParams&), Params params)
    {
        // Comparing the count before and after the call is what tells a refused command apart from
        // earlier objects still on the label.
        const int before = drawing.GetLabelObjectCount();
        LabelParams list = ParamList(params);
        (session.get()->*member)(list);
        // Last is taken as the object the call added, so this holds only when a call adds at most
        // one object.
        return drawing.GetLabelObjectCount() > before ? Last() : nullptr;
    }
    // Each helper binds one TestSession member to Made, so tests pass just the parameter texts.
    YDrawObj* Shape(Params params) { return Made(&TestSession::CreateShape, params); }
    YDrawObj* Arrow(Params params) { return Made(&TestSession::CreateArrow, params); }
    YDrawObj* Polygon(Params params) { return Made(&TestSession::CreatePolygon, params); }
    YDrawObj* Graphic(Params params) { return Made(&TestSession::CreateGraphics, params); }

    // A 40 x 20 image in the graphics store, and one outside it.
    void StoreImages()
    {
        // The left half, 20 by 20 dots, is filled, so the image is not blank.
        easel::Raster image(40, 20);
        image.FillRect(0, 0, 20, 20);
        // MapCePath turns the device path into a host path; the folder is created first so the PNG
        // can be written.
        const auto store = wince::MapCePath(L"\\SD\\Store\\Graphics");
        std::filesystem::create_directories(*store);
        ASSERT_TRUE(easel::WritePng(image, *store / "LOGO.PNG"));
        // SECRET.PNG lies one folder above the graphics store, so the escape cases below have a
        // real file to reach.
        ASSERT_TRUE(easel::WritePng(image, *wince::MapCePath(L"\\SD\\Store\\SECRET.PNG")));
    }
};

TEST_F(SessionShapes, EachShapeNameMakesItsObjectWithFillPenAndRotation)
{
    const struct {
        const wchar_t* name;
        int type;
    } shapes[] = {{L"RECTANGLE", OBJ_RECTANGLE}, {L"CIRCLE", OBJ_CIRCLE}, {L"STAR", OBJ_STAR},
                  {L"NOT", OBJ_NOT},             {L"SEAL", OBJ_SEAL},     {L"TRIANGLE", OBJ_TRIANGLE},
                  {L"CROSS", OBJ_CROSS},         {L"DIAMOND", OBJ_DIAMOND}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.type);
        EXPECT_EQ(session->GetObjectShapeIdentifier(s.name), s.type);
        // Parameters are name, x, y, width, height, pen, two more, fill and rotation; frame
        // (10,20,110,60) is x, y, x+100, y+40; pen 5 gives 0.05, and lower-case "solid" fills.
        YDrawObj* shape = Shape({s.name, L"10", L"20", L"100", L"40", L"5", L"0", L"0", L"solid", L"45"});
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetType(), s.type);
        EXPECT_EQ(shape->GetFrame(), CRect(10, 20, 110, 60));
        EXPECT_EQ(shape->m_nHatch, HATCH_SOLID);
        EXPECT_FLOAT_EQ(shape->m_fPenWidth, 0.05f);
        EXPECT_EQ(shape->m_nRotation, 45);
    }
    // A fill of "NONE" leaves the circle hollow.
    YDrawObj* hollow = Shape({L"CIRCLE", L"0", L"0", L"10", L"10", L"1", L"0", L"0", L"NONE", L"0"});
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->m_nHatch, HATCH_NONE);
}

TEST_F(SessionShapes, AnUnknownShapeNameIsLoggedAndMakesNothing)
{
    // Shape names are matched by case, so "rectangle" is refused; each refused name is logged once
    // with the name appended, the empty one included.
    for (const wchar_t* name : {L"rectangle", L"OVAL", L""}) {
        EXPECT_EQ(Shape({name, L"0", L"0", L"10", L"10", L"1", L"0", L"0", L"S", L"0"}), nullptr);
        EXPECT_EQ(session->GetObjectShapeIdentifier(name), 0);
    }
    EXPECT_EQ(SessionLogLines(), (std::vector<std::string>{"Unsupported Object Type:rectangle",
                                                            "Unsupported Object Type:OVAL",
                                                            "Unsupported Object Type:"}));
}

TEST_F(SessionShapes, RectangleCornersRoundByAnEighthPerStepOfTheShorterSide)
{
    const struct {
        const wchar_t* rounding;
        int roundness;
    } cases[] = {{L"8", 40}, {L"0", 0}, {L"1", 4}, {L"3", 14}, {L"99999999999", 1 << 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roundness);
        // The rounding is the eighth parameter.
        YDrawObj* rect = Shape({L"RECTANGLE", L"0", L"0", L"100", L"40", L"1", L"0", c.rounding, L"", L"0"});
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->m_ptRoundness, CPoint(c.roundness, c.roundness));
    }
    // Only rectangles are rounded.
    YDrawObj* circle = Shape({L"CIRCLE", L"0", L"0", L"100", L"40", L"1", L"0", L"8", L"", L"0"});
    ASSERT_NE(circle, nullptr);
    // The same rounding on a circle leaves its roundness at zero.
    EXPECT_EQ(circle->m_ptRoundness, CPoint(0, 0));
}

TEST_F(SessionShapes, LinesRunBetweenTheirPointsWhicheverWayTheyGo)
{
    const struct {
        Params params;
        // Diagonal lines are stored from left to right whichever end is given first, while the
        // vertical line keeps its given order (300 then 20).
        CPoint start, end;
    } cases[] = {
        {{L"0", L"100", L"100", L"0", L"3"}, {0, 100}, {100, 0}},     // rising
        {{L"100", L"0", L"0", L"100", L"3"}, {0, 100}, {100, 0}},     // rising, drawn from its top
        {{L"0", L"0", L"100", L"100", L"3"}, {0, 0}, {100, 100}},     // falling
        {{L"100", L"100", L"0", L"0", L"3"}, {0, 0}, {100, 100}},     // falling, backwards
        {{L"10", L"50", L"200", L"50", L"3"}, {10, 50}, {200, 50}},   // horizontal
        {{L"70", L"300", L"70", L"20", L"3"}, {70, 300}, {70, 20}},   // vertical
    };
    for (const auto& c : cases) {
        LabelParams list = ParamList(c.params);
        // The line command reports success as a bool rather than through the object count.
        EXPECT_TRUE(session->CreateDiagonalLine(list));
        auto* line = dynamic_cast<YDrawLine*>(Last());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_ptStart, c.start);
        EXPECT_EQ(line->m_ptEnd, c.end);
        // A line width of "3" stays 3.0, unlike the hundredths used by shape pens.
        EXPECT_FLOAT_EQ(line->m_fLineWidth, 3.0f);
        EXPECT_EQ(line->m_nHatch, HATCH_NONE);
    }
}

TEST_F(SessionShapes, ArrowsTakeTheirTypeAndTurnTheOtherWayRound)
{
    const struct {
        const wchar_t* type;
        const wchar_t* rotation;
        int objectType;
        // The stored angle is the direction's base (right 0, up 90, left 180, down 270) minus the
        // given rotation, within 0 to 359: right at 90 gives 270, clockwise at 30 gives 330, both
        // directions at -90 gives 90.
        int degrees;
    } cases[] = {
        {L"ARROW_RIGHT", L"0", OBJ_STRAIGHT_ARROW, 0},
        {L"ARROW_LEFT", L"0", OBJ_STRAIGHT_ARROW, 180},
        {L"ARROW_UP", L"0", OBJ_STRAIGHT_ARROW, 90},
        {L"ARROW_DOWN", L"0", OBJ_STRAIGHT_ARROW, 270},
        {L"arrow_right", L"90", OBJ_STRAIGHT_ARROW, 270},
        {L"ARROW_CLOCKWISE", L"30", OBJ_ROTATIONAL_ARROW, 330},
        {L"ARROW_COUNTERCLOCKWISE", L"0", OBJ_ROTATIONAL_ARROW, 0},
        {L"ARROW_BOTHDIRECTIONS", L"-90", OBJ_ROTATIONAL_ARROW, 90},
        {L"ARROW_LEFT", L"2147483647", OBJ_STRAIGHT_ARROW, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Pen 2 gives 0.02, and lower-case "s" fills; lower-case arrow type names are taken,
        // unlike shape names.
        YDrawObj* arrow = Arrow({c.type, L"5", L"6", L"50", L"20", c.rotation, L"2", L"s", L"0", L"0", L"0", L"0", L"0"});
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetType(), c.objectType);
        EXPECT_EQ(arrow->m_nRotation, c.degrees);
        EXPECT_EQ(arrow->GetFrame(), CRect(5, 6, 55, 26));
        EXPECT_EQ(arrow->m_nHatch, HATCH_SOLID);
        EXPECT_FLOAT_EQ(arrow->m_fPenWidth, 0.02f);
    }
    // An unknown arrow type makes nothing and adds one log line.
    EXPECT_EQ(Arrow({L"ARROW_SIDEWAYS", L"5", L"6", L"50", L"20", L"0", L"2", L"S"}), nullptr);
    EXPECT_EQ(SessionLogLines(), std::vector<std::string>{"Unsupported Arrow Type:ARROW_SIDEWAYS"});
}

TEST_F(SessionShapes, PolygonTakesItsPointsInDotsWhenTheListHoldsThemAll)
{
    // Parameters are the point count, then x,y pairs in dots, then fill and pen width; pen 4 stays
    // 4.0.
    auto* polygon = dynamic_cast<YDrawMultiLine*>(
        Polygon({L"3", L"10", L"10", L"200", L"10", L"100", L"150", L"SOLID", L"4"}));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_aPoints, (std::vector<CPoint>{{10, 10}, {200, 10}, {100, 150}}));
    EXPECT_EQ(polygon->m_nHatch, HATCH_SOLID);
    EXPECT_FLOAT_EQ(polygon->m_fPenWidth, 4.0f);

    // The fill is read as written: a lower-case s does not fill.
    auto* hollow = Polygon({L"2", L"0", L"0", L"50", L"50", L"solid", L"1"});
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->m_nHatch, HATCH_NONE);
}

TEST_F(SessionShapes, APolygonCountingMorePointsThanItHoldsIsRefused)
{
    // A count of 4 needs 11 parameters but gets 9, a count of 3 lacks its pen width, and -1 and
    // counts near two billion or the int limit cannot match the list.
    const Params refused[] = {
        {L"4", L"10", L"10", L"200", L"10", L"100", L"150", L"SOLID", L"4"},
        {L"3", L"10", L"10", L"200", L"10", L"100", L"150", L"SOLID"},
        {L"-1", L"S", L"1"},
        {L"1073741824", L"1", L"2"},
        {L"2147483647", L"1", L"2"},
        {},
    };
    for (const Params& p : refused) {
        EXPECT_EQ(Polygon(p), nullptr);
    }
    // Each refused polygon adds exactly one log line.
    EXPECT_EQ(SessionLogLines().size(), std::size(refused));
    EXPECT_EQ(SessionLogLines().at(0), "Polygon not drawn: 4 points announced, 9 parameters given");
    // No point of a refused polygon is left for the next one.
    auto* next = dynamic_cast<YDrawMultiLine*>(Polygon({L"2", L"0", L"0", L"5", L"5", L"", L"1"}));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_aPoints.size(), 2u);
}

TEST_F(SessionShapes, GraphicComesFromTheStoreByItsPlainFileName)
{
    StoreImages();
    // Frame (30,40,110,80) is x, y, x+80, y+40; "T" sets reverse, and the image keeps its stored
    // 40-dot width whatever the frame size.
    auto* graphic = dynamic_cast<YDrawGraphic*>(Graphic({L"LOGO.PNG", L"30", L"40", L"80", L"40", L"T"}));
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->m_strPath, CString(L"\\SD\\Store\\Graphics\\LOGO.PNG"));
    EXPECT_EQ(graphic->GetFrame(), CRect(30, 40, 110, 80));
    EXPECT_TRUE(graphic->m_bReverse);
    ASSERT_NE(graphic->m_pImage, nullptr);
    EXPECT_EQ(graphic->m_pImage->Width(), 40);
    EXPECT_EQ(drawing.GetSelectedObjectType(), OBJ_GRAPHIC);
    // The session's answer to the file-name question is gone afterwards.
    EXPECT_EQ(drawing.m_pfnFileName, nullptr);

    // A lower-case name still gives a graphic, but lower-case "t" does not set reverse.
    auto* plain = dynamic_cast<YDrawGraphic*>(Graphic({L"logo.png", L"0", L"0", L"10", L"10", L"t"}));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->m_bReverse);
}

TEST_F(SessionShapes, AGraphicNameThatCouldLeaveTheStoreIsRefusedAndLogged)
{
    StoreImages();
    // Parent steps with either slash, a subfolder, an absolute path, "..", the empty name and a
    // drive-relative name are all refused, each with one log line that quotes the name.
    const wchar_t* names[] = {L"..\\SECRET.PNG", L"../SECRET.PNG", L"sub/LOGO.PNG", L"\\SD\\Store\\SECRET.PNG",
                              L"..",             L"",              L"C:LOGO.PNG"};
    for (const wchar_t* name : names) {
        EXPECT_EQ(Graphic({name, L"0", L"0", L"10", L"10", L"F"}), nullptr);
    }
    const std::vector<std::string> log = SessionLogLines();
    ASSERT_EQ(log.size(), std::size(names));
    EXPECT_EQ(log[0], "Graphic not drawn, not a file name of the graphics store: \"..\\SECRET.PNG\"");

    // A missing file makes nothing and is left to the drawing library's log.
    EXPECT_EQ(Graphic({L"NONE.PNG", L"0", L"0", L"10", L"10", L"F"}), nullptr);
    // A missing file adds no session log line; only the drawing library's log gets an entry.
    EXPECT_EQ(SessionLogLines().size(), std::size(names));
    EXPECT_FALSE(drawingLog.empty());
}

} // namespace
