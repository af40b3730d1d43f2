// Clipping an element to the page body of the piece of a record being drawn.
#include "reports/renderer_state.h"

#include "platform/vb/module_reset.h"

#include <gtest/gtest.h>

namespace {

// Renderer() hands out state shared by the whole process, so it is reset on both sides of each
// test and no test depends on the one before.
class RendererStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModuleState(); }
    void TearDown() override { ResetAllModuleState(); }
};

TEST_F(RendererStateTest, ClipToPageBody)
{
    // y and h0 go in, wantY and wantH are what the call leaves in its first two arguments. An
    // element from 600 to 1600 keeps 1000 to 1600, height 600; one from 8800 to 9300 keeps 200. A
    // height of 0 does not mean hidden, since a flat line stays visible: only the returned flag
    // tells.
    struct Case {
        const char* what;
        bool clipOn;
        int32_t piece;
        double y, h0;
        bool copyOnly;
        double wantY, wantH;
        bool visible;
    };
    // Body 1000 to 9000.
    const Case cases[] = {
        {"above the body: the part above is cut", true, 0, 600, 1000, false, 1000, 600, true},
        {"inside", true, 0, 2000, 500, false, 2000, 500, true},
        {"into the footer", true, 0, 8800, 500, false, 8800, 200, true},
        {"wholly above", true, 0, 100, 400, false, 1000, 0, false},
        {"wholly in the footer", true, 0, 9500, 400, false, 9500, 0, false},
        {"a line of no height stays", true, 0, 2000, 0, false, 2000, 0, true},
        {"drawn in the overlap of the previous page", true, 1, 1000, 200, false, 1000, 200, false},
        {"below the overlap", true, 1, 1400, 200, false, 1400, 200, true},
        {"clipping off", false, 0, 600, 1000, false, 600, 1000, true},
        {"copy only", true, 0, 600, 1000, true, 50, 70, true},
    };
    for (const Case& c : cases) {
        RendererState& r = Renderer();
        r.PageClipOn = c.clipOn;
        r.PieceIndex = c.piece;
        r.BodyTop = 1000;
        r.FooterTop = 9000;
        r.BodyHeight = 8000;
        double y = c.y, h = c.h0;
        const bool visible =
            ClipToPageBody(y, h, c.copyOnly ? 50 : c.y, c.copyOnly ? 70 : c.h0, c.copyOnly, false);
        EXPECT_EQ(y, c.wantY) << c.what;
        EXPECT_EQ(h, c.wantH) << c.what;
        EXPECT_EQ(visible, c.visible) << c.what;
    }
}

TEST_F(RendererStateTest, ClampToPageBody)
{
    // Later pieces start at 1300, the body top plus an overlap of 300, and the first piece at
    // 1000. The lower end is 1000 + 8000 = 9000. Without clipping or without a split record, y
    // passes unchanged, even -5.
    struct Case {
        bool clipOn, split;
        int32_t piece;
        double y, want;
    };
    // Body from 1000, 8000 high.
    const Case cases[] = {
        {true, true, 1, 1200, 1300},  {true, true, 1, 9500, 9000},  {true, true, 1, 1300, 1300},
        {true, true, 1, 5000, 5000},  {true, true, 0, 800, 1000},   {true, true, 0, 1200, 1200},
        {true, false, 1, 1200, 1200}, {false, true, 1, 1200, 1200}, {false, false, 0, -5, -5},
    };
    for (const Case& c : cases) {
        RendererState& r = Renderer();
        r.PageClipOn = c.clipOn;
        r.RecordSplit = c.split;
        r.PieceIndex = c.piece;
        r.BodyTop = 1000;
        r.BodyHeight = 8000;
        EXPECT_EQ(ClampToPageBody(c.y), c.want) << c.y << " piece " << c.piece;
    }
}

TEST_F(RendererStateTest, DrawFlagsSetOnlyThePrinterMetrics)
{
    RendererState& r = Renderer();
    // Values other than the defaults, so that a call that reset the whole state would show.
    r.GroupsOnly = true;
    r.CurrentPage = 3;
    SetReportDrawFlags(true, false);
    EXPECT_TRUE(r.UsePrinterMetrics);
    SetReportDrawFlags(false, true);
    EXPECT_FALSE(r.UsePrinterMetrics);
    EXPECT_TRUE(r.GroupsOnly);
    EXPECT_EQ(r.CurrentPage, 3);
}

}  // namespace
