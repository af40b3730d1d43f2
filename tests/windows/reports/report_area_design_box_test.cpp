// An area of every kind drawn in the designer on a picture box: captions, the image field's
// placeholder, the table's row of field names, and the marks of growth, alignment, kind and
// selection land on the box's own picture. The box is captured for a person to look at.
#include "common/param_string.h"
#include "platform/draw/recording.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "reports/area_layout.h"
#include "reports/design_marks.h"
#include "reports/report_fixture.h"
#include "windows/reports/picture_box_surface.h"

namespace {

class DesignBoxForm : public ui::Window {
public:
    DesignBoxForm() : ui::Window("DesignBoxForm")
    {
        Move(0, 0, 9300, 4800);
        Pic.SetBorderStyle(0);
        Pic.Move(0, 0, 9000, 4200);
        Pic.SetBackColor(ui::RGB(255, 255, 255));
        Pic.SetAutoRedraw(true);
    }
    ui::PictureBox Pic{this, "Pic"};
};

class DesignBox : public ReportTest {};

TEST_F(DesignBox, AnAreaOfEveryKindIsDesignedOnAPictureBox)
{
    const QString font = QStringLiteral("False\rFalse\rDejaVu Sans\r10");
    auto place = [&](int i, int32_t l, int32_t t, int32_t w, int32_t h) {
        ReportElement& e = StyleArea(kRecordArea).Elements[std::size_t(i)];
        e.Left = l;
        e.Top = t;
        e.Width = w;
        e.Height = h;
        return e.ID;
    };
    AddTo(kRecordArea, kReportText, {{"text", "Delivery note"}, {"font", font}});
    const int32_t title = place(0, 200, 200, 3000, 400);
    AddTo(kRecordArea, kReportField, {{"field", QString::number(kName)}, {"font", font}, {"vary", "1"}});
    place(1, 200, 800, 3000, 300);
    AddTo(kRecordArea, kReportField, {{"field", QString::number(kPhoto)}, {"linew", "1"}});
    place(2, 6000, 200, 1600, 1200);
    AddTo(kRecordArea, kReportSpecial, {{"spec", "1"}, {"font", font}, {"alignx", QString::number(title)}});
    place(3, 3600, 200, 1800, 300);
    AddTo(kRecordArea, kReportField, {{"field", QString::number(kNotes)}, {"linew", "1"}});
    place(4, 200, 1500, 4000, 900);
    AddTo(kRecordArea, kReportFigure, {{"fig_i", "0"}, {"bkcol", QString::number(draw::RGB(0, 160, 220))}});
    place(5, 7800, 200, 600, 600);
    AddTo(kRecordArea, kReportText,
          {{"text", "Absolute"},
           {"font", font},
           {"absolutepos", "1"},
           {"absoluteposx", "1440"},
           {"absoluteposy", "2880"}});
    place(6, 4600, 1500, 1500, 300);
    ReportArea& area = StyleArea(kRecordArea);
    DesignMarks().SelectedElements.assign(std::size_t(area.ElementCount), 0);
    DesignMarks().SelectedElements[4] = 1;

    DesignBoxForm form;
    form.Load();
    form.Show();
    uitest::Pump();
    PictureBoxSurface surface(form.Pic);
    draw::Recording rec;
    form.Pic.hDC().SetRecording(&rec);
    DrawArea(surface, area, 0, 0, {}, true, false, 0);
    form.Pic.hDC().SetRecording(nullptr);
    form.Pic.Refresh();
    uitest::Pump();

    EXPECT_TRUE(rec.FindText(QStringLiteral("Name")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("Notes")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("*h*")));
    // The placeholder's red box stands on the box's picture, above its yellow one.
    EXPECT_EQ(form.Pic.Point(7000, 550), draw::RGB(230, 90, 90));
    // The selected rich-text field is framed in red on the picture.
    EXPECT_EQ(form.Pic.Point(1000, 1500), draw::RGB(255, 0, 0));
    uitest::Capture(form, QStringLiteral("report-area-design-box"));
    form.Unload();
}

}  // namespace
