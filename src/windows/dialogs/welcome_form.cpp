/*
 * Runs the modal start page, where a column of hand-drawn buttons picks which of four overlapping
 * panels is shown: new database, open database, quick start or study documents. Form_Load lays out
 * the controls once, and Init then rebuilds the column and the panel contents for each showing, so
 * ShowWelcomeForm calls Init before Show. The column works on indexes: the mouse handlers change
 * HoverIndex and SelectedIndex, RedrawButts repaints, and SetNewFrame switches panels when the
 * selection has moved. Study documents are kept in a static list that outlives the form, and the
 * page works on a copy of it. Opening or creating a database hides the page and sets
 * ActivateMainPending for the main window.
 */
#include "windows/dialogs/welcome_form.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/model/model_types.h"
#include "engine/database/database_close.h"
#include "engine/model/head_element.h"
#include "engine/users/script_consent.h"
#include "engine/users/users_login.h"
#include "grids/grid_host.h"
#include "grids/list_grids.h"
#include "net/web_download.h"
#include "platform/ui/ui_core.h"
#include "session/database_session.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "startup/intro_form.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "platform/vb/zym_assert.h"
#include "platform/vb/module_reset.h"
#include "common/param_string.h"
#include "startup/recent_files.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/common/message_hooks.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The texts of the start page, one group a topic.
enum WelcomeText : int16_t {
    kTxtCaption = 8800,      // 0 the caption before the product name
    kTxtButtons = 8801,      // 0 new, 1 open, 2 quick start, 3 study documents
    kTxtNewPanel = 8802,     // 0 where, 1 note, 2 change, 3 the open panel's label
    kTxtPassword = 8803,     // 0 box, 1 password, 2 repeat, 3 differ, 4 empty
    kTxtSaveTitle = 8804,    // 0 the save dialog's title
    kTxtRows = 8805,         // 0 another file, 1 on a server
    kTxtButtonsMisc = 8806,  // 0 update button, 1 its box, 2 create, 3 open
    kTxtUpdateFail = 8807,   // 0 no answer, 1 damaged
    kTxtUpdate = 8808,       // 0 head, 1 newest, 2 newer [*], 3 open the page?
    kTxtNewFailed = 8809,    // 0 [*] not made, 1 no template, 2 not written, 3 not opened, 4 open now
};

// One pixel in the form's units. Picture sizes come in pixels and must be multiplied by this
// before they are used as coordinates.
constexpr double kPx = 15;
constexpr double kWindowWidth = 10800;
constexpr double kWindowHeight = 7200;
constexpr double kTopHeight = 900;
constexpr double kColumnWidth = 3000;
// With the sizes above, a panel starts at 3120, 1020 and measures 7560 by 6060, which leaves a
// margin of 120 on its four sides.
constexpr double kPanelLeft = kColumnWidth + 120;
constexpr double kPanelTop = kTopHeight + 120;
constexpr double kPanelWidth = kWindowWidth - kPanelLeft - 120;
constexpr double kPanelHeight = kWindowHeight - kPanelTop - 120;
// Height of an unselected document row and also the distance of one scroll step, so one step moves
// the list by one such row.
constexpr double kDocStep = 300;
// The selected row is four plain rows high, to hold the description and the view buttons.
constexpr double kDocSelectedHeight = 1200;
constexpr int kDocsOnView = 7;

QImage StyleIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

// Gives a null image when the key has no positive index or the grid host has no image callback;
// DrawStudyDocs skips such icons.
QImage MenuImage(const QString& key)
{
    const int index = HostImageIndex(key);
    return index > 0 && GridHost().ImageByIndex ? GridHost().ImageByIndex(index) : QImage();
}

// Watches the column for the pointer leaving it.
class LeaveWatch : public QObject {
public:
    explicit LeaveWatch(std::function<void()> left) : m_left(std::move(left)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Leave)
            m_left();
        // False lets the event travel on to the column itself; the watch just listens.
        return false;
    }

private:
    std::function<void()> m_left;
};

// The calls the page makes to the outside, in a replaceable struct: another function can be put in
// through WelcomeOutsideCalls, and ResetWelcomeOutsideCalls brings these back.
WelcomeOutside Defaults()
{
    WelcomeOutside o;
    o.FetchUpdateAnswer = [](const QString& address) {
        WebTextLimits limits;
        limits.MaxBytes = kUpdateAnswerMaxBytes;
        StartupCalls().ShowProgress(QStringLiteral("10"), address, false);
        const WebTextAnswer got = FetchWebText(address, nullptr, limits, nullptr);
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        // An oversized answer becomes the marker followed by one space more than the limit allows.
        // The parser thus gets a text that is too long, which differs from the empty bytes that
        // stand for a failed fetch.
        if (got.Result == WebTextResult::TooLarge)
            return QByteArray(kUpdateAnswerMaxBytes + 1, ' ').prepend("***ZYM_UPDATE***");
        return got.Result == WebTextResult::Ok ? got.Text.toUtf8() : QByteArray();
    };
    return o;
}

// The documents read at start; a page loaded again after its close box takes them from here.
std::vector<StudyDoc>& ReadDocs()
{
    static std::vector<StudyDoc> docs;
    return docs;
}

WelcomeOutside& Outside()
{
    static WelcomeOutside o = Defaults();
    return o;
}

}  // namespace

// Empties the shared list alone. A form that has already taken its copy in Docs keeps showing it
// until LoadStudyDocs or its next Form_Load.
void ForgetStudyDocs()
{
    ReadDocs().clear();
}
ZYM_REGISTER_RESET(kResetWindows, ForgetStudyDocs)

WelcomeOutside& WelcomeOutsideCalls()
{
    return Outside();
}

void ResetWelcomeOutsideCalls()
{
    Outside() = Defaults();
}

// Rounding down matters above the first button: half a step above the top gives -0.5 and so -1,
// where a plain cast would give 0 and light up the first button. There is no upper limit here, so
// callers compare the result with ButtonCount.
int WelcomeButtonAt(double y)
{
    return static_cast<int>(std::floor((y - kWelcomeButtonTop) / kWelcomeButtonStep));
}

// Up to 7 documents need no scrolling and give 0; 10 documents give 3. The result is capped at
// 1000 steps.
int StudyDocsScrollMax(int count)
{
    return std::clamp(count - kDocsOnView, 0, 1000);
}

// Keeps 1000 units free at the bottom of the screen. A page 7200 high at 5000 on a screen of 12000
// ends at 12200, past 11000, so it moves up to 3800. On a screen of 8000 the sum gives -200, and
// the page goes to 0 so that its top stays reachable.
double WelcomeTopOnScreen(double top, double height, double screenHeight)
{
    if (top + height > screenHeight - 1000)
        top = screenHeight - height - 1000;
    return std::max(0.0, top);
}

// Connects the controls to the handlers. The press on the column passes no position, because
// ButtonsPic_MouseDown relies on the button found by the last move.
WelcomeForm::WelcomeForm() : ui::Window(QStringLiteral("WelcomeForm"))
{
    ButtonsPic.MouseMove = [this](int, int, double, double y) { ButtonsPic_MouseMove(y); };
    ButtonsPic.MouseDown = [this](int, int, double, double) { ButtonsPic_MouseDown(); };
    NewDBButt0.Click = [this] { NewDBButt_Click(); };
    NewDBPassCheck.Click = [this] { NewDBPassCheck_Click(); };
    NewDBOkButt.Click = [this] { NewDBOkButt_Click(); };
    OpenButt.Click = [this] { OpenButt_Click(); };
    NWFiles.DblClick = [this] { OpenButt_Click(); };
    ClearFilesButt.Click = [this] { ClearFilesButt_Click(); };
    for (int i = 0; i < 4; ++i)
        qStartButt(i).Click = [this, i] { qStartButt_Click(i); };
    DocsSurface.KeyUp = [this](int& keyCode, int) { DocsPic_KeyUp(keyCode); };
    DocsSurface.MouseUp = [this](int, int, double, double y) { DocsPic_MouseUp(y); };
    DocsScroll.Change = [this] { DrawStudyDocs(); };
    DocsScroll.Scroll = [this] { DrawStudyDocs(); };
    DocViewButt0.Click = [this] { DocViewButt_Click(0); };
    DocViewButt1.Click = [this] { DocViewButt_Click(1); };
    UpdButt.Click = [this] { UpdButt_Click(); };
    // The option changes with the box at once, without a save button, and Init sets the box from
    // it at the next showing.
    UpdCheck.Click = [this] {
        UpdButt.SetEnabled(UpdCheck.Value() == ui::vbChecked);
        Options().UpdateCheck = UpdCheck.Value() == ui::vbChecked;
    };
}

WelcomeForm::~WelcomeForm() = default;

// An index outside the range gives the nearest end, so NewLab(9) is NewLab4. The two lookups below
// follow the same rule with their own ends.
ui::Label& WelcomeForm::NewLab(int index)
{
    ui::Label* labels[] = {&NewLab0, &NewLab1, &NewLab2, &NewLab3, &NewLab4};
    return *labels[std::clamp(index, 0, 4)];
}

ui::TextBox& WelcomeForm::NewDBText(int index)
{
    ui::TextBox* boxes[] = {&NewDBText0, &NewDBText1, &NewDBText2};
    return *boxes[std::clamp(index, 0, 2)];
}

ui::CommandButton& WelcomeForm::qStartButt(int index)
{
    ui::CommandButton* buttons[] = {&qStartButt0, &qStartButt1, &qStartButt2, &qStartButt3};
    return *buttons[std::clamp(index, 0, 3)];
}

// The parts are joined as they are, so AppPath has to end with a separator.
QString WelcomeForm::EngineFile(const QString& name) const
{
    return Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/") + name;
}

// Places the controls and gives them the texts that stay the same between showings. The panels
// start hidden, and what depends on the mode, the options or the files on disk is left to Init.
void WelcomeForm::Form_Load()
{
    Move(0, 0, kWindowWidth, kWindowHeight);
    SetBorderStyle(ui::vbFixedDialog);
    SetIcon(QIcon(Globals().AppPath + QStringLiteral("icons/M.png")));
    SetCaption(GetText(kTxtCaption, 0) + QStringLiteral(" ") + SoftNamePlain());

    TopPic.Move(0, 0, kWindowWidth, kTopHeight);
    TopPic.SetBorderStyle(0);
    TopPic.SetBackColor(ui::RGB(40, 90, 170));
    // Never shown itself: it merely holds the marker picture that RedrawButts paints beside the
    // selected button.
    SelPic.SetVisible(false);
    if (!Product().ProductMode) {
        // A picture that cannot be read is reported and the control keeps its own.
        for (const auto& [box, file] : {std::pair{&TopPic, QStringLiteral("welcome_top.jpg")},
                                        std::pair{&SelPic, QStringLiteral("welcome_sel.png")}}) {
            QImage picture(EngineFile(file));
            if (picture.isNull())
                ReportEvent(QStringLiteral("Failed to load picture: ") + EngineFile(file),
                            QStringLiteral("error"));
            else
                box->SetPicture(picture);
        }
    }

    ButtonsPic.Move(0, kTopHeight, kColumnWidth, kWindowHeight - kTopHeight);
    ButtonsPic.SetBorderStyle(0);
    ButtonsPic.SetBackColor(ui::RGB(255, 255, 255));
    ButtonsPic.SetAutoRedraw(true);
    // The keys given here are the names AddStartButton receives as its picture, and RedrawButts
    // looks the icons up by them.
    ButtonsIm.SetImageSize(32, 32);
    ButtonsIm.Add(QStringLiteral("new"), StyleIcon(QStyle::SP_FileIcon));
    ButtonsIm.Add(QStringLiteral("open"), StyleIcon(QStyle::SP_DirOpenIcon));
    ButtonsIm.Add(QStringLiteral("video"), StyleIcon(QStyle::SP_MediaPlay));
    ButtonsIm.Add(QStringLiteral("help"), StyleIcon(QStyle::SP_DialogHelpButton));
    // The form owns the watch, and the filter holds a plain pointer to it, so Form_Unload takes
    // the filter off again.
    m_leaveWatch = std::make_unique<LeaveWatch>([this] { ButtonsPic_Leave(); });
    ButtonsPic.Widget()->installEventFilter(m_leaveWatch.get());
    // Without tracking, Qt reports moves only while a mouse button is held down, and the buttons
    // would not light up under the pointer.
    ButtonsPic.Widget()->setMouseTracking(true);

    UpdCheck.Move(180, kWindowHeight - 1020, kColumnWidth - 300, 300);
    UpdCheck.SetCaption(GetText(kTxtButtonsMisc, 1));
    UpdButt.Move(180, kWindowHeight - 660, kColumnWidth - 360, 420);
    UpdButt.SetCaption(GetText(kTxtButtonsMisc, 0));

    // The four panels share one rectangle, so at most one may be visible at a time; SetNewFrame
    // sees to that.
    for (ui::PictureBox* panel : {&NewDBPic, &OpenDBPic, &qStartPic, &DocsPanel}) {
        panel->Move(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
        panel->SetBorderStyle(0);
        panel->SetVisible(false);
    }

    NewLab1.Move(120, 120, 6900, 300);
    NewLab1.SetCaption(GetText(kTxtNewPanel, 0));
    QFont where = NewLab1.Font();
    where.setBold(true);
    NewLab1.SetFont(where);
    NewLab1.SetFontCharset(Options().CharSet);
    NewDBText0.Move(120, 480, 5500, 330);
    // The path can be changed through the save dialog alone. The box shows a shortened form, which
    // could not be read back as a file name.
    NewDBText0.SetLocked(true);
    NewDBButt0.Move(5760, 460, 1500, 375);
    NewDBButt0.SetCaption(GetText(kTxtNewPanel, 2));
    NewLab3.Move(120, 960, 7100, 600);
    NewLab3.SetCaption(GetText(kTxtNewPanel, 1));
    NewDBPassCheck.Move(120, 1680, 6000, 300);
    NewDBPassCheck.SetCaption(GetText(kTxtPassword, 0));
    NewDBPassCheck.SetVisible(true);
    NewLab2.Move(420, 2130, 2400, 300);
    NewLab2.SetCaption(GetText(kTxtPassword, 1));
    NewDBText1.Move(2880, 2100, 3000, 330);
    NewLab4.Move(420, 2580, 2400, 300);
    NewLab4.SetCaption(GetText(kTxtPassword, 2));
    NewDBText2.Move(2880, 2550, 3000, 330);
    for (ui::TextBox* box : {&NewDBText1, &NewDBText2})
        box->SetPasswordChar(QStringLiteral("*"));
    // Called directly to bring the password fields in line with the box before anyone has clicked
    // it.
    NewDBPassCheck_Click();
    NewDBOkButt.Move(5760, kPanelHeight - 540, 1500, 420);
    NewDBOkButt.SetCaption(GetText(kTxtButtonsMisc, 2));

    NewLab0.Move(120, 120, 6900, 300);
    NewLab0.SetCaption(GetText(kTxtNewPanel, 3));
    NWFiles.Move(120, 480, kPanelWidth - 240, kPanelHeight - 1140);
    OpenButt.Move(5760, kPanelHeight - 540, 1500, 420);
    OpenButt.SetCaption(GetText(kTxtButtonsMisc, 3));
    ClearFilesButt.Move(120, kPanelHeight - 540, 2400, 420);
    ClearFilesButt.SetCaption(GetText(2965, 0));

    // The designed captions of the quick start.
    const char* const quick[] = {"Read printable Vantrel Database PDF documentation", "View video tutorials",
                                 "View demo database (automation of a translation bureau)",
                                 "Additional Tutorials Online..."};
    // Tops of 360, 1020, 1680 and 2340. Init moves the buttons up again when some of them are
    // hidden.
    for (int i = 0; i < 4; ++i) {
        qStartButt(i).Move(360, 360 + i * 660, 6300, 480);
        qStartButt(i).SetCaption(QString::fromLatin1(quick[i]));
    }

    DocsSurface.Move(0, 0, kPanelWidth - 255, kPanelHeight);
    DocsSurface.SetBorderStyle(0);
    DocsSurface.SetBackColor(ui::RGB(255, 255, 255));
    DocsSurface.SetAutoRedraw(true);
    DocsScroll.Move(kPanelWidth - 255, 0, 255, kPanelHeight);
    // Just the horizontal places are fixed here. DrawStudyDocs sets the top, because the buttons
    // travel with the selected row.
    for (int k = 0; k < 2; ++k) {
        DocViewButt(k).Move(600 + k * 2700, 0, 2550, 360);
        DocViewButt(k).SetVisible(false);
    }

    // The update box and button lie on top of the column, so they are raised after it; in the
    // opposite order the column would cover them.
    ButtonsPic.ZOrder(0);
    TopPic.ZOrder(0);
    UpdCheck.ZOrder(0);
    UpdButt.ZOrder(0);
    // The wheel moves the document list whichever panel is showing, as the handler does not ask
    // which one it is.
    HookWindow(*this, [this](int delta) { ScrollByWheel(DocsScroll, delta); });
    // Takes over documents read earlier, so a page created anew does not read the folder again.
    // Init offers the documents button only if this copy has entries.
    Docs = ReadDocs();
    DocsScroll.SetMax(StudyDocsScrollMax(static_cast<int>(Docs.size())));
}

// Pulls the page back when it reaches too far right or down, keeping 1000 units free on both
// sides. Move is called only if a coordinate really changes.
void WelcomeForm::Form_Activate()
{
    const double top = WelcomeTopOnScreen(Top(), Height(), ui::ScreenHeight());
    double left = Left();
    if (left + Width() > ui::ScreenWidth() - 1000)
        left = std::max(0.0, ui::ScreenWidth() - Width() - 1000);
    if (top != Top() || left != Left())
        Move(left, top);
}

// Undoes the wheel hook and the event filter from Form_Load, while the column's widget and the
// watch still exist.
void WelcomeForm::Form_Unload(int&)
{
    UnhookWindow(*this);
    ButtonsPic.Widget()->removeEventFilter(m_leaveWatch.get());
}

// Reads the folder anew into the shared list and then into the page. The selection returns to the
// first document because an old index could lie past the end of a shorter list. The column is not
// rebuilt here, so a documents button appears or goes at the next Init.
void WelcomeForm::LoadStudyDocs()
{
    ReadDocs() = ReadStudyDocs(StudyDocsFolder());
    Docs = ReadDocs();
    SelectedDoc = 0;
    DocsScroll.SetMax(StudyDocsScrollMax(static_cast<int>(Docs.size())));
    DrawStudyDocs();
}

// The box shows at most a shortened path while its tag keeps the full one. Call this after each
// change of NewDBPath, or the page shows a file other than the one that will be made.
void WelcomeForm::SetNewDBText0()
{
    NewDBText0.SetText(ShortenPath(NewDBPath, 60));
    NewDBText0.SetTag(NewDBPath);
}

// The mode is either "welcome", which lets the page choose, or the action of the button to select.
// With a mode that matches no button, the selection of the last showing stays if it still fits.
void WelcomeForm::Init(const QString& mode)
{
    const bool updates = !UpdateAddressPlain().isEmpty();
    UpdButt.SetVisible(updates);
    UpdCheck.SetVisible(updates);
    UpdCheck.SetValue(Options().UpdateCheck ? ui::vbChecked : ui::vbUnchecked);
    UpdButt.SetEnabled(UpdCheck.Value() == ui::vbChecked);
    // No button has this index, so the RedrawButts call below is sure to switch the panels even if
    // the same button is selected as last time.
    ShownSelection = -1;
    ButtonCount = 0;
    const bool noNew = Product().AbilityOff15;
    // A first recent entry of "-" means there are none. With recent files and a button for new
    // databases, open stands at 1 and is chosen. Without the new button, open itself moves to 0,
    // so 0 is right in that case too.
    if (mode == QLatin1String("welcome"))
        SelectedIndex = Options().RecentFiles[0] != QLatin1String("-") && !noNew ? 1 : 0;
    if (!noNew)
        AddStartButton(GetText(kTxtButtons, 0), QStringLiteral("new"), QStringLiteral("new"), mode);
    AddStartButton(GetText(kTxtButtons, 1), QStringLiteral("open"), QStringLiteral("open"), mode);
    // The whole quick start hangs on this one file, which is why the first quick start button
    // needs no check of its own further down.
    if (QFileInfo(EngineFile(QStringLiteral("basics.pdf"))).isFile())
        AddStartButton(GetText(kTxtButtons, 2), QStringLiteral("video"), QStringLiteral("start"), mode);
    if (!Docs.empty())
        AddStartButton(GetText(kTxtButtons, 3), QStringLiteral("help"), QStringLiteral("ex"), mode);
    // The index may come from an earlier showing that had more buttons.
    if (SelectedIndex >= ButtonCount)
        SelectedIndex = 0;
    RedrawButts();
    SetRecentFiles();
    NewDBText1.SetText(QString());
    NewDBText2.SetText(QString());
    // Proposed afresh at each showing, so a path picked on an earlier visit is not kept.
    NewDBPath = MakeFreeFileName(GetSpecialFolder(5) + QStringLiteral("MyDB") + Product().DbExt);
    SetNewDBText0();
    // A quick start whose file is missing or whose page is not set is no way to start.
    qStartButt(1).SetVisible(QFileInfo(EngineFile(QStringLiteral("videos/index.html"))).isFile());
    qStartButt(2).SetVisible(
        QFileInfo(GetUserDataFolder() + QStringLiteral("demo") + Product().DbExt).isFile());
    qStartButt(3).SetVisible(!TutorialsAddressPlain().isEmpty());
    double top = 360;
    // Closes the gaps left by hidden buttons: if just the first and the last are visible, they
    // stand at 360 and 1020.
    for (int i = 0; i < 4; ++i)
        if (qStartButt(i).Visible()) {
            qStartButt(i).SetTop(top);
            top += 660;
        }
}

// Appends one button, so the order of the calls is the order on the page. The three arrays are
// parallel and share the slot: caption and picture are for drawing, and the action tells
// SetNewFrame which panel to show.
void WelcomeForm::AddStartButton(const QString& caption, const QString& picture, const QString& action,
                                 const QString& mode)
{
    ZYM_ASSERT(ButtonCount < kWelcomeButtonSlots);
    const auto slot = static_cast<size_t>(ButtonCount);
    ButtonCaption[slot] = caption;
    ButtonPicture[slot] = picture;
    ButtonAction[slot] = action;
    if (action == mode)
        SelectedIndex = ButtonCount;
    ++ButtonCount;
}

// Repaints the whole column from the indexes. The panels are switched only when the selection
// differs from the one last shown, so moving the pointer does not redraw them.
void WelcomeForm::RedrawButts()
{
    if (SelectedIndex != ShownSelection) {
        SetNewFrame();
        ShownSelection = SelectedIndex;
    }
    ui::PictureBox& pic = ButtonsPic;
    const double width = pic.ScaleWidth();
    pic.Cls();
    pic.Line(width - kPx, 0, width - kPx, 10000, ui::RGB(200, 200, 200));
    QFont font(QStringLiteral("Arial"), 9);
    for (int i = 0; i < ButtonCount; ++i) {
        const double top = kWelcomeButtonTop + i * kWelcomeButtonStep;
        ui::Color color = ui::RGB(0, 0, 0);
        bool underline = false;
        double offset = 0;
        // Selection goes before hover: the selected button keeps its black, plain caption even
        // under the pointer. Both states shift the icon right by two pixels.
        if (i == SelectedIndex) {
            offset = 2 * kPx;
            const QImage& marker = SelPic.Picture();
            if (!marker.isNull())
                pic.PaintPicture(marker, width - marker.width() * kPx, top);
            pic.Line(width, top + 35 * kPx, 9 * kPx, top + 35 * kPx, ui::RGB(150, 150, 150));
            pic.Line(9 * kPx, top + 31 * kPx, 9 * kPx, top + 36 * kPx, ui::RGB(150, 150, 150));
        } else if (i == HoverIndex) {
            color = ui::RGB(0, 0, 255);
            underline = true;
            offset = 2 * kPx;
        }
        pic.PaintPicture(ButtonsIm.Picture(ButtonPicture[static_cast<size_t>(i)]), 10 * kPx + offset, top);
        // One font object serves the whole loop, so the underline must be set for each button,
        // also to switch it off after a hovered one.
        font.setUnderline(underline);
        pic.SetFont(font);
        pic.SetForeColor(color);
        const QString& caption = ButtonCaption[static_cast<size_t>(i)];
        // A carriage return starts a new line and the line feed after it is dropped, so
        // "New\r\nfile" prints as "New" and "file". Two or more lines start 2 pixels below the
        // button's top, a single one 14, to sit beside the middle of the icon.
        const QStringList lines = caption.split(QLatin1Char('\r'));
        double y = top + (lines.size() > 1 ? 2 * kPx : 14 * kPx);
        for (QString line : lines) {
            pic.SetCurrentX(50 * kPx);
            pic.SetCurrentY(y);
            pic.Print(line.remove(QLatin1Char('\n')));
            y += pic.TextHeight(QStringLiteral("Ag"));
        }
    }
    pic.Refresh();
}

// An index outside the buttons gives an empty action, which matches no panel and hides the four of
// them.
void WelcomeForm::SetNewFrame()
{
    CurrentAction = SelectedIndex >= 0 && SelectedIndex < ButtonCount
                        ? ButtonAction[static_cast<size_t>(SelectedIndex)]
                        : QString();
    NewDBPic.SetVisible(CurrentAction == QLatin1String("new"));
    OpenDBPic.SetVisible(CurrentAction == QLatin1String("open"));
    qStartPic.SetVisible(CurrentAction == QLatin1String("start"));
    DocsPanel.SetVisible(CurrentAction == QLatin1String("ex"));
    // The list is drawn when its panel comes up, since documents or the selection may have changed
    // while it was hidden.
    if (DocsPanel.Visible())
        DrawStudyDocs();
}

// Moves within the same button end here; repainting happens only when the pointer crosses into
// another one. The index can be beyond the last button, which then simply lights up nothing.
void WelcomeForm::ButtonsPic_MouseMove(double y)
{
    const int hover = WelcomeButtonAt(y);
    if (hover == HoverIndex)
        return;
    HoverIndex = hover;
    RedrawButts();
}

// Uses the index left by the last move. A press above or below the buttons fails the range test
// and keeps the selection.
void WelcomeForm::ButtonsPic_MouseDown()
{
    if (HoverIndex >= 0 && HoverIndex < ButtonCount)
        SelectedIndex = HoverIndex;
    RedrawButts();
}

void WelcomeForm::ButtonsPic_Leave()
{
    if (HoverIndex == -1)
        return;
    // -1 matches no button, so the repaint removes the highlight.
    HoverIndex = -1;
    RedrawButts();
}

// --- The recent and networked databases ---

void WelcomeForm::SetRecentFiles()
{
    // Rebuilds the list from nothing. The text after "file" in a row's key is what OpenButt_Click
    // acts on: -1 and -2 for the two fixed rows, and the index in RecentFiles for the others.
    InitListGrid(NWFiles, 1.6f, QString());
    NWFiles.EditColumn(3, [this](ui::GridColumn& c) { c.Width = NWFiles.Width() - 600; });
    // Works on the last row at the time of the call, so it has to follow directly after the row it
    // is meant for.
    const auto bold = [this] {
        ui::GridCellLook& look = NWFiles.EditCellLook(NWFiles.RowCount() - 1, 2);
        look.HasFont = true;
        look.Font = NWFiles.Font();
        look.Font.setBold(true);
    };
    AddListGridItem(NWFiles, QStringLiteral("file-1"), GetText(kTxtRows, 0), QStringLiteral("open"));
    bold();
    AddListGridItem(NWFiles, QStringLiteral("file-2"), GetText(kTxtRows, 1), QStringLiteral("net"));
    bold();
    // Off until an actual entry turns up, so the button cannot be pressed with nothing to clear.
    ClearFilesButt.SetEnabled(false);
    const auto& recent = Options().RecentFiles;
    // The first "-" ends the list, and entries after it are not shown. At most 32 are taken.
    for (int i = 0; i < 32 && i < static_cast<int>(recent.size()); ++i) {
        const QString& path = recent[static_cast<size_t>(i)];
        if (path == QLatin1String("-"))
            break;
        ClearFilesButt.SetEnabled(true);
        // The visible path is shortened to 70, so the key has to carry the index that leads back
        // to the full one.
        AddListGridItem(NWFiles, QStringLiteral("file") + QString::number(i), ShortenPath(path, 70),
                        QStringLiteral("filekrx"));
    }
    // The first recent database is the likeliest choice; without one, another file.
    NWFiles.SetCurrentRow(NWFiles.RowCount() > 2 ? 3 : 1);
    NWFiles.RefreshGrid();
}

// Serves the button and the double click. "file-2" gives -2 and starts the connect wizard,
// "file-1" opens with an empty path, and "file3" opens RecentFiles[3].
void WelcomeForm::OpenButt_Click()
{
    const int row = NWFiles.CurrentRow();
    if (row < 1)
        return;
    const QString key = NWFiles.CellValue(row, 0).toString();
    // A number that does not fit becomes INT32_MIN, which none of the branches below accepts, so
    // nothing is opened.
    const int n = CheckedInt32(ValD(key.mid(4))).value_or(INT32_MIN);
    bool opened = false;
    if (n == -2)
        opened = ShowWizard(kWizardConnect, QString(), QString());
    else if (n == -1)
        opened = OpenDatabase(QString(), false, QString(), QString());
    else if (n >= 0 && n < static_cast<int>(Options().RecentFiles.size()))
        opened = OpenDatabase(Options().RecentFiles[static_cast<size_t>(n)], false, QString(), QString());
    // A cancelled or failed attempt leaves the page up for another choice.
    if (opened)
        OpenedDatabase();
}

void WelcomeForm::ClearFilesButt_Click()
{
    ClearRecentFiles();
    // The rows hold indexes into the list just cleared, so they must be rebuilt at once.
    SetRecentFiles();
}

// The flag is set before hiding, so that it is already there when the modal showing ends.
void WelcomeForm::OpenedDatabase()
{
    Globals().ActivateMainPending = true;
    Hide();
}

// --- A new database ---

void WelcomeForm::NewDBButt_Click()
{
    const QString r =
        StartupCalls().AskSaveFile(Globals().OpenFileFilter, GetText(kTxtSaveTitle, 0), NewDBPath, false);
    // Either form of cancelling keeps the former path and its display.
    if (r.isEmpty() || r == QLatin1String("cancel"))
        return;
    NewDBPath = r;
    SetNewDBText0();
}

void WelcomeForm::NewDBPassCheck_Click()
{
    const bool on = NewDBPassCheck.Value() == ui::vbChecked;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&NewLab2, &NewLab4, &NewDBText1, &NewDBText2})
        c->SetVisible(on);
}

void WelcomeForm::ShowNewDatabaseFailure(const QString& reason)
{
    ShowMessage(ReplaceStar(GetText(kTxtNewFailed, 0), NewDBPath) + QStringLiteral("\r\n\r\n") + reason,
                kMsgExclamation, QString());
}

// Checks the input, puts a copy of the empty template in place, loads it, and then sets the
// password and starts the wizard. Each failure before the page is hidden shows its reason and
// returns with the fields untouched.
void WelcomeForm::NewDBOkButt_Click()
{
    const bool protect = NewDBPassCheck.Value() == ui::vbChecked;
    const QString password = NewDBText1.Text();
    // With the box cleared, text typed earlier into the hidden password fields is ignored.
    if (protect) {
        if (password.isEmpty()) {
            ShowMessage(GetText(kTxtPassword, 4), kMsgExclamation, QString());
            return;
        }
        if (password != NewDBText2.Text()) {
            ShowMessage(GetText(kTxtPassword, 3), kMsgExclamation, QString());
            SafeSetFocus(NewDBText2);
            return;
        }
    }
    // Copying the template over the open database would leave its close writing into the copy.
    // A closed database's path stays in the head until the next opens: its file is free.
    const QString open = OpenDatabasePath();
    const QFileInfo target(NewDBPath);
    // Canonical paths resolve links and differing spellings of one file. They are empty for a file
    // that does not exist, so without the exists test two missing files would count as the same
    // one.
    if (!open.isEmpty() && target.exists() &&
        target.canonicalFilePath() == QFileInfo(open).canonicalFilePath()) {
        ShowNewDatabaseFailure(GetText(kTxtNewFailed, 4));
        return;
    }
    const QString templ = Globals().AppPath + Globals().EngineDir + QStringLiteral("empty") + Product().DbExt;
    // Tested before anything is written, so a missing template leaves the user's files alone.
    if (!QFileInfo(templ).isFile()) {
        ShowNewDatabaseFailure(GetText(kTxtNewFailed, 1));
        return;
    }
    // The old file goes only once the copy can take its place; until the new database is open
    // the page stays, so that a failure leaves it with what was typed.
    const QString part = NewDBPath + QStringLiteral(".new");
    // QFile::copy refuses to overwrite, so a leftover from an interrupted attempt would make the
    // copy fail.
    QFile::remove(part);
    // The order counts: if the copy fails, the remaining steps are skipped and the old file is not
    // touched. The old file must be gone before the rename, which does not replace an existing
    // one.
    if (!QFile::copy(templ, part) || (QFileInfo::exists(NewDBPath) && !QFile::remove(NewDBPath)) ||
        !QFile::rename(part, NewDBPath)) {
        QFile::remove(part);
        ShowNewDatabaseFailure(GetText(kTxtNewFailed, 2));
        return;
    }
    // A template of an installed program is read-only; the user's database is not.
    QFile::setPermissions(NewDBPath, QFile::permissions(NewDBPath) | QFile::ReadOwner | QFile::WriteOwner);
    TrustDatabaseScripts(NewDBPath);
    neLoadDB(NewDBPath, false, QString(), QString());
    // The load is judged by the state it leaves. The path is compared as well, because a database
    // other than the new one could be the current one.
    if (Globals().NoDatabase || Model().DatabaseNow.FilePath != NewDBPath) {
        ShowNewDatabaseFailure(GetText(kTxtNewFailed, 3));
        return;
    }
    Hide();
    // The password goes to the first user and is then saved with the head. The text was copied at
    // the start, so the boxes can be emptied afterwards.
    if (protect && Model().UserCount > 0) {
        SetUserPassword(Model().Users[0], password);
        SaveHeadEl(Model().DatabaseNow);
    }
    // The page is hidden, not destroyed, so the typed passwords would otherwise stay in its boxes.
    NewDBText1.SetText(QString());
    NewDBText2.SetText(QString());
    Globals().ActivateMainPending = true;
    // True just for the length of the ShowWizard call, so wizards started later do not see it.
    Globals().WizardAfterNewDatabase = true;
    ShowWizard(kWizardRecordType, QString(), QString());
    Globals().WizardAfterNewDatabase = false;
    EngineCommand(QStringLiteral("on_new_database"), QString());
}

// --- The quick start ---

void WelcomeForm::qStartButt_Click(int index)
{
    // Three of the choices open something outside the program and leave the page up. The demo
    // database is opened in the program itself, so its success ends the page like any other opened
    // database.
    switch (index) {
    case 0:
        OpenUrlCall()(QUrl::fromLocalFile(EngineFile(QStringLiteral("basics.pdf"))));
        break;
    case 1:
        OpenUrlCall()(QUrl::fromLocalFile(EngineFile(QStringLiteral("videos/index.html"))));
        break;
    case 2:
        if (OpenDatabase(GetUserDataFolder() + QStringLiteral("demo") + Product().DbExt, false, QString(),
                         QString()))
            OpenedDatabase();
        break;
    case 3:
        if (!TutorialsAddressPlain().isEmpty())
            OpenUrlCall()(QUrl(TutorialsAddressPlain()));
        break;
    default:
        break;
    }
}

// --- The study documents ---

void WelcomeForm::DrawStudyDocs()
{
    // Lays out the list from the scroll position and paints the rows in view. The loop runs over
    // the whole list, as DocsPic_MouseUp needs the Top and Bottom of each row and later rows
    // depend on the heights before them.
    ui::PictureBox& pic = DocsSurface;
    const double height = pic.ScaleHeight();
    const double w = pic.ScaleWidth() - kPx;
    pic.Cls();
    // Rows scrolled away get negative places. At scroll 2 the list starts at -600; if the first
    // document is selected, it reaches to 600 and the second starts there.
    double y = -(DocsScroll.Value() * kDocStep);
    bool selectedDrawn = false;
    DocsPainted = 0;
    QFont font = pic.Font();
    for (int i = 0; i < static_cast<int>(Docs.size()); ++i) {
        StudyDoc& doc = Docs[static_cast<size_t>(i)];
        const bool selected = i == SelectedDoc;
        const ui::Color back = selected ? ui::RGB(210, 210, 255) : ui::RGB(255, 255, 255);
        const double h = selected ? kDocSelectedHeight : kDocStep;
        doc.Top = y;
        doc.Bottom = y + h;
        // A row that is partly in view counts as visible and is painted.
        if (y + h > 0 && y < height) {
            ++DocsPainted;
            font.setBold(selected);
            pic.SetFont(font);
            pic.SetForeColor(ui::RGB(0, 0, 0));
            pic.Line(kPx, y, w, y + h, back, ui::LineBoxFilled);
            pic.Line(kPx, y, w + 1000, y, ui::RGB(200, 200, 200));
            pic.SetCurrentX(3 * kPx);
            pic.SetCurrentY(y + 3 * kPx);
            pic.Print(QString::number(i + 1) + QStringLiteral(". ") + doc.Title);
            if (selected) {
                selectedDrawn = true;
                font.setBold(false);
                pic.SetFont(font);
                // The description wrapped at words; a word wider than a line stands alone on it.
                const QStringList words = doc.Description.split(QLatin1Char(' '));
                double lineY = y + 3 * kPx + 250;
                QString line;
                for (const QString& word : words) {
                    // Words are collected while the line still fits and printed when the next one
                    // would not. The empty line test keeps a very wide first word from printing a
                    // blank line before it.
                    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                    if (!line.isEmpty() && pic.TextWidth(longer.trimmed()) > w - 14 * kPx) {
                        pic.SetCurrentX(8 * kPx);
                        pic.SetCurrentY(lineY);
                        pic.Print(line);
                        lineY += 200;
                        line = word;
                    } else
                        line = longer;
                }
                // The loop prints a line only when another word pushes it out, so the last one is
                // still waiting here. An empty description leaves nothing to print.
                if (!line.trimmed().isEmpty()) {
                    pic.SetCurrentX(8 * kPx);
                    pic.SetCurrentY(lineY);
                    pic.Print(line);
                }
                for (int k = 0; k < 2; ++k) {
                    ui::CommandButton& b = DocViewButt(k);
                    // At most the first two files of a document can be opened from here.
                    // FileCaptions is read with the same index and must be as long as Files up to
                    // that point.
                    if (k < static_cast<int>(doc.Files.size())) {
                        b.SetCaption(doc.FileCaptions[static_cast<size_t>(k)]);
                        // Three pixels above the lower edge of the row: with a row at 0 and a
                        // button 360 high, the top is 1200 - 360 - 45 = 795.
                        b.SetTop(y + h - b.Height() - 3 * kPx);
                        b.SetVisible(true);
                    } else
                        b.SetVisible(false);
                }
            }
            // The icons stand against the right edge in their own order, 18 pixels apart: of two,
            // the first starts 36 pixels from the edge and the second 18.
            for (int k = 0; k < static_cast<int>(doc.Types.size()); ++k) {
                const QImage icon =
                    doc.Types[static_cast<size_t>(k)].isEmpty()
                        ? QImage()
                        : MenuImage(QStringLiteral("doc_") + doc.Types[static_cast<size_t>(k)]);
                // An icon whose top would lie above the surface is left out.
                if (!icon.isNull() && y + 2 * kPx >= 0)
                    pic.PaintPicture(icon, w - (static_cast<double>(doc.Types.size()) - k) * 18 * kPx,
                                     y + 2 * kPx);
            }
        }
        y += h;
    }
    // The view buttons are real controls, which clearing the picture does not remove. When the
    // selected row is out of view they must be hidden, or they would stay over other rows.
    if (!selectedDrawn)
        for (int k = 0; k < 2; ++k)
            DocViewButt(k).SetVisible(false);
    // The frame comes last, since the filled rows would paint over it.
    pic.Line(0, 0, pic.ScaleWidth() - kPx, height - kPx, ui::RGB(170, 170, 170), ui::LineBox);
    pic.Refresh();
}

// 38 and 40 are the up and down arrows. The selection stops at both ends, and with an empty list
// neither test passes.
void WelcomeForm::DocsPic_KeyUp(int keyCode)
{
    if (keyCode == 38 && SelectedDoc > 0)
        --SelectedDoc;
    else if (keyCode == 40 && SelectedDoc < static_cast<int>(Docs.size()) - 1)
        ++SelectedDoc;
    DrawStudyDocs();
}

// Relies on the places stored by the last drawing. Both edges belong to a row, so a click exactly
// on a shared edge takes the upper one, or the lower one if the upper is already selected.
void WelcomeForm::DocsPic_MouseUp(double y)
{
    for (int i = 0; i < static_cast<int>(Docs.size()); ++i) {
        const StudyDoc& doc = Docs[static_cast<size_t>(i)];
        if (doc.Top <= y && y <= doc.Bottom && i != SelectedDoc) {
            SelectedDoc = i;
            DrawStudyDocs();
            return;
        }
    }
}

// The path is made of the documents folder, the document's own folder and the file name. Both
// indexes are tested first, as the list may be empty or the document may have fewer files.
void WelcomeForm::DocViewButt_Click(int index)
{
    if (SelectedDoc < 0 || SelectedDoc >= static_cast<int>(Docs.size()))
        return;
    const StudyDoc& doc = Docs[static_cast<size_t>(SelectedDoc)];
    if (index < 0 || index >= static_cast<int>(doc.Files.size()))
        return;
    OpenUrlCall()(QUrl::fromLocalFile(StudyDocsFolder() + doc.Folder + QLatin1Char('/') +
                                      doc.Files[static_cast<size_t>(index)]));
}

// --- The update check ---

void WelcomeForm::UpdButt_Click()
{
    // Only while the user asked for it, and only over https.
    const QString address = UpdateAddressPlain();
    if (UpdCheck.Value() != ui::vbChecked || address.isEmpty())
        return;
    const QString build = IntroBuildLabelCaption();
    // An address that is not https gives the parser empty bytes and no request is made. The build
    // is passed along so that the parser can tell the same build from a newer one.
    const UpdateAnswer a = ParseUpdateAnswer(
        IsHttpsAddress(address) ? Outside().FetchUpdateAnswer(address) : QByteArray(), build);
    if (a.Kind == UpdateAnswerKind::NoAnswer) {
        ShowMessage(GetText(kTxtUpdateFail, 0), kMsgExclamation, QString());
        return;
    }
    if (a.Kind == UpdateAnswerKind::Damaged) {
        ShowMessage(GetText(kTxtUpdateFail, 1), kMsgExclamation, QString());
        return;
    }
    const QString twoLines = QStringLiteral("\r\n\r\n");
    const QString head = GetText(kTxtUpdate, 0) + QLatin1Char(' ') + SoftNamePlain() + QStringLiteral(" (") +
                         build + QStringLiteral(")");
    if (a.Kind == UpdateAnswerKind::SameBuild) {
        ShowMessage(head + twoLines + GetText(kTxtUpdate, 1) + QLatin1Char(' ') + a.Latest, kMsgInformation,
                    QString());
        return;
    }
    // What remains is a newer build. The page's address is part of the question, so the user sees
    // what would be opened.
    const int32_t answer =
        ShowMessage(head + twoLines + ReplaceStar(GetText(kTxtUpdate, 2), a.Value) + twoLines + a.Notes +
                        QStringLiteral(" (") + a.Latest + QStringLiteral(")") + twoLines +
                        GetText(kTxtUpdate, 3) + QStringLiteral("\r\n") + a.Page,
                    kMsgInformation + kMsgYesNoCancel, QString());
    // No and Cancel both end here without opening anything.
    if (answer == kMsgYes)
        OpenUrlCall()(QUrl(a.Page));
}

// --- The window ---

WelcomeForm& Welcome()
{
    return ui::Default<WelcomeForm>();
}

// Looks the form up by name and does not go through Welcome(), so asking does not itself call for
// the default instance.
bool WelcomeLoaded()
{
    return ui::FindForm(QStringLiteral("WelcomeForm")) != nullptr;
}

// Init has to come first, because a modal Show returns only after the page has been closed or
// hidden.
void ShowWelcomeForm(const QString& mode)
{
    WelcomeForm& w = Welcome();
    w.Init(mode);
    w.Show(ui::vbModal);
}

void HideWelcomeForm()
{
    // The loaded test stands first, so Welcome() is not called when there is no page to hide.
    if (WelcomeLoaded() && Welcome().Visible())
        Welcome().Hide();
}
