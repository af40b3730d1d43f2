#pragma once
// A report page to draw on: a page canvas recording into a display list, with every character
// of the measuring seam 100 twips wide and every row 240 high, so that rows break exactly.
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class ReportPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ReportText().CharWidth = 100;
        ReportText().RowHeight = 240;
    }
    void TearDown() override { ResetAllModuleState(); }

    // A page of paper (2 twips a pixel) or of the screen (15).
    PageCanvas& Page(bool paper = true, double width = 6000, double height = 9000)
    {
        page_ = std::make_unique<PageCanvas>(&rec_, width, height, paper);
        return *page_;
    }
    // Twips on the page as its pixels.
    int Px(double twips) const { return int(std::lround(twips / page_->TwipsPerPixelX())); }
    std::vector<const draw::Primitive*> Of(draw::Prim kind) const { return rec_.OfKind(kind); }
    QString Dump() const { return rec_.Dump(); }

    draw::Recording rec_;
    std::unique_ptr<PageCanvas> page_;
};
