/*
 * Edits stored parse templates, each a parameter string in Model().DatabaseNow.Parsers, by
 * changing a working copy and writing it back to its slot. OpenParserEditor prepares the shared
 * window, Init fills the tabs and the parser list, and choosing a list entry leads to SetParser,
 * which stores the previous copy and loads the next. Control handlers put their values into
 * CurParser through PutKey, and field changes go on to UpdateFieldList, which parses the sample
 * text again to show what is found. m_curIndex ties the copy to its slot, with -1 for none, so it
 * has to be right before SaveChanges runs.
 */
#include "windows/exchange/parser_form.h"

#include "actions/action_context.h"
#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"
#include "exchange/parser_selection.h"
#include "platform/ui/ui_core.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/script_launchers.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <QApplication>
#include <QCursor>

namespace {

constexpr int kFieldWizard = 13;
constexpr int kNewParserWizard = 19;
const QString kCrLf = QStringLiteral("\r\n");

int CheckValue(const QString& bag, const char* key)
{
    return static_cast<int>(GetParLong(bag, QLatin1String(key)));
}

// Fields are numbered from zero inside the one parameter string, with the number appended to the
// key: "field_bl" and 2 give "field_bl2". The count itself is kept under field_n.
QString FieldKey(const char* key, int i)
{
    return QLatin1String(key) + QString::number(i);
}

// A stored value a check box cannot show stays as it is.
void ShowCheck(ui::CheckBox& box, int value)
{
    if (value == 0 || value == 1)
        box.SetValue(value);
}

}  // namespace

ParserForm::ParserForm() : ui::Window(QStringLiteral("ParserForm"))
{
    // The control arrays start with element 0 only. The further elements have to be loaded before
    // the handlers below are attached to them.
    kwLab.Load(1);
    kwText.Load(1);
    NewPSOpt2.Load(1);
    outCheck.Load(1);
    outCheck.Load(2);
    // ItemData carries the slot in the Parsers array. The list row cannot be used for that,
    // because the list leaves out parsers of other source types.
    PsCombo.Click = [this] {
        const int at = PsCombo.ListIndex();
        if (at >= 0)
            SetParser(static_cast<int16_t>(PsCombo.ItemData(at)));
    };
    MainTab.Click = [this] { ShowPage(); };
    psButt0.Click = [this] { mnuNew.Popup(QCursor::pos()); };
    psButt1.Click = [this] { DeleteParser(); };
    psButt2.Click = [this] { mnuRun.Popup(QCursor::pos()); };
    mnuNewItem.Click = [this](int i) { NewParserItem(i); };
    mnuRunItem.Click = [this](int i) { RunItem(i); };
    mnuFieldB.Click = [this](int k) { BoundaryFromSample(k); };
    mnuKw.Click = [this](int k) { KeywordFromSample(k); };
    NameText.Change = [this] {
        PutKey("name", NameText.Text());
        // The list names the parser as it is now called.
        if (m_curIndex >= 0 && PsCombo.ListIndex() >= 0)
            PsCombo.SetList(PsCombo.ListIndex(), NameText.Text());
    };
    FormCombo.Click = [this] { FormCombo_Click(); };
    BehCombo.Click = [this] { BehCombo_Click(); };
    RootCheck.Click = [this] { PutCheck("root_set", RootCheck); };
    // A negative result leaves the stored root as it was; zero is stored like any other id.
    RootButt.Click = [this] {
        const int32_t root = SelectRoot(ClampedInt32(GetParLong(CurParser, QStringLiteral("root_id"))),
                                        QString(), false, true, QString());
        if (root < 0)
            return;
        PutKey("root_id", QString::number(root));
        RootButt.SetCaption(DescribeParamValue(101, QString::number(root)));
    };
    SepCheck.Click = [this] { SepCheck_Click(); };
    SepText.Change = [this] { PutKey("sep_text", SepText.Text()); };
    SkipFirstCheck.Click = [this] { PutCheck("skip_first", SkipFirstCheck); };
    fieldsList.Click = [this] { FieldRowChanged(); };
    fieldsList.DblClick = [this] {
        if (fieldEdit.Enabled())
            EditField();
    };
    fieldAdd.Click = [this] { AddField(true); };
    fieldEdit.Click = [this] { EditField(); };
    fieldDel.Click = [this] { DeleteField(); };
    // The box shows the opposite of the stored flag: checked (1) stores parse_depend 0, unchecked
    // (0) stores 1. The rows are rebuilt because the wording for an empty left boundary depends on
    // this box.
    IndependentCheck.Click = [this] {
        if (IndependentCheck.Value() == 0 || IndependentCheck.Value() == 1)
            PutKey("parse_depend", QString::number(1 - IndependentCheck.Value()));
        UpdateFieldList();
    };
    kwText(0).Change = [this] { PutKey("kw_good", kwText(0).Text()); };
    kwText(1).Change = [this] { PutKey("kw_bad", kwText(1).Text()); };
    NewPSOpt2(0).Click = [this] { PutKey("src_ask", QStringLiteral("1")); };
    NewPSOpt2(1).Click = [this] { PutKey("src_ask", QStringLiteral("0")); };
    NewPSText.Change = [this] { PutKey("src_url", NewPSText.Text()); };
    NewPsButt1.Click = [this] { FetchSource(); };
    outCheck(0).Click = [this] {
        PutCheck("out_subjectf", outCheck(0));
        outText.SetEnabled(outCheck(0).Value() == 1);
    };
    outCheck(1).Click = [this] {
        PutCheck("out_movetof", outCheck(1));
        outButt.SetEnabled(outCheck(1).Value() == 1);
    };
    outCheck(2).Click = [this] { PutCheck("out_attf", outCheck(2)); };
    outText.Change = [this] { PutKey("out_subject", outText.Text()); };
    outButt.Click = [this] {
        QString previous;
        const QString folder =
            EnterParamValue(DT_OUTLOOK_FOLDER, GetPar(CurParser, QStringLiteral("out_moveto")), QString(),
                            previous, QString());
        if (folder.isEmpty())
            return;
        PutKey("out_moveto", folder);
        outButt.SetCaption(DescribeParamValue(DT_OUTLOOK_FOLDER, folder));
    };
    actCheck.Click = [this] {
        PutCheck("act_use", actCheck);
        ActButt.SetEnabled(actCheck.Value() == 1);
    };
    // The script editor is given the variable names the fields fill, joined by spaces. Three
    // fields with the variables "a", none and "b" give "a b".
    ActButt.Click = [this] {
        QStringList vars;
        const int n = CheckValue(CurParser, "field_n");
        for (int i = 0; i < n; ++i) {
            const QString v = GetPar(CurParser, FieldKey("field_var", i));
            if (!v.isEmpty())
                vars.push_back(v);
        }
        PutKey("act_value", EditScript(GetPar(CurParser, QStringLiteral("act_value")), vars.join(u' ')));
    };
    IncomeText.Change = [this] { PutKey("text", IncomeText.Text()); };
    // The popup's commands work on the text selected in the sample box at the moment they are
    // chosen.
    IncomeText.MouseUp = [this](int button, int, double, double) {
        if (button == ui::vbRightButton)
            mnuPopup.Popup(QCursor::pos());
    };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("parser.htm")); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
}

// Sets up what is the same for every source type: fixed captions, menu items and places. Whatever
// depends on SrcType belongs in Init, which runs on each opening and again after a deletion.
void ParserForm::Form_Load()
{
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    CancelButt.SetCancel(true);
    genLab2.SetCaption(GetText(2085, 3));
    psButt0.SetCaption(GetText(2085, 2));
    psButt1.SetCaption(GetText(2067, 1));
    psButt2.SetCaption(GetText(3780, 0));
    mnuNewItem.Load(1);
    mnuRunItem.Load(1);
    for (int i = 0; i < 2; ++i) {
        mnuNewItem(i).SetCaption(GetText(2085, i));
        mnuRunItem(i).SetCaption(GetText(3780, i + 1));
    }
    // These menus are opened at the cursor through Popup, so they stay hidden otherwise.
    mnuNew.SetVisible(false);
    mnuRun.SetVisible(false);
    mnuPopup.SetVisible(false);
    for (int i = 1; i < 3; ++i) {
        mnuFieldB.Load(i);
        mnuKw.Load(i);
    }
    // Items 0 and 1 get no caption here: theirs contains the name of the selected field, so
    // FieldRowChanged sets it.
    mnuFieldB(2).SetCaption(GetText(2057, 4));
    mnuKw(0).SetCaption(GetText(2057, 0));
    mnuKw(1).SetCaption(GetText(2057, 1));
    mnuKw(2).SetCaption(GetText(2054, 3));
    genLab0.SetCaption(GetText(2054, 0));
    genLab1.SetCaption(GetText(2054, 1));
    genLab3.SetCaption(GetText(2089, 0));
    SepCheck.SetCaption(GetText(2087, 0));
    RootCheck.SetCaption(GetText(2089, 2));
    SkipFirstCheck.SetCaption(GetText(3745, 1));
    BehCombo.SetStyle(2);
    FormCombo.SetStyle(2);
    PsCombo.SetStyle(2);
    BehCombo.Clear();
    for (int i = 0; i < 3; ++i)
        BehCombo.AddItem(GetText(2063, i));
    kwLab(0).SetCaption(GetText(2056, 0));
    kwLab(1).SetCaption(GetText(2056, 2));
    FLab.SetCaption(GetText(2059, 0));
    fieldAdd.SetCaption(GetText(2060, 0));
    fieldDel.SetCaption(GetText(2060, 1));
    fieldEdit.SetCaption(GetText(2060, 2));
    IndependentCheck.SetCaption(GetText(2077, 0));
    ActButt.SetCaption(GetText(1350, 2));
    actCheck.SetCaption(GetText(2080, 1));
    NewPsButt1.SetCaption(GetText(3720, 4));
    for (int i = 0; i < 3; ++i) {
        outCheck(i).SetCaption(GetText(3790, static_cast<int16_t>(i)));
        outCheck(i).SetVisible(true);
    }
    SampleLab.SetCaption(GetText(2052, 0));
    for (int i = 0; i < 2; ++i) {
        kwText(i).SetMultiLine(true);
        kwText(i).SetScrollBars(2);
        kwText(i).SetVisible(true);
        kwLab(i).SetVisible(true);
        NewPSOpt2(i).SetVisible(true);
    }
    IncomeText.SetMultiLine(true);
    IncomeText.SetScrollBars(3);
    IncomeText.SetFontName(QStringLiteral("Courier New"));

    // Designed places, in twips; the layout stretches the sample text and the pages.
    genLab2.Move(120, 150, 1300, 255);
    PsCombo.Move(1450, 120, 4000, 315);
    MainTab.Move(120, 600, 5400, 5000);
    // The pages lie on top of each other in the same rectangle, and ShowPage makes one of them
    // visible.
    for (ui::Frame* page : {&MainPage, &FieldsPage, &KeywPage, &SrcPage, &ActPage, &OutPage})
        page->Move(200, 1000, 5240, 4500);
    genLab0.Move(120, 120, 1500, 255);
    NameText.Move(1700, 90, 3400, 315);
    genLab3.Move(120, 540, 1500, 255);
    FormCombo.Move(1700, 510, 3400, 315);
    genLab1.Move(120, 960, 1500, 255);
    BehCombo.Move(1700, 930, 3400, 315);
    RootCheck.Move(1700, 1380, 1600, 255);
    RootButt.Move(3350, 1330, 1750, 345);
    SepCheck.Move(120, 1860, 5000, 255);
    SepText.Move(400, 2200, 4700, 315);
    SkipFirstCheck.Move(400, 2620, 4700, 255);
    FLab.Move(120, 60, 5000, 255);
    fieldsList.Move(120, 360, 5000, 3000);
    fieldAdd.Move(120, 3460, 1500, 375);
    fieldEdit.Move(1720, 3460, 1500, 375);
    fieldDel.Move(3320, 3460, 1500, 375);
    IndependentCheck.Move(120, 3940, 5000, 255);
    kwLab(0).Move(120, 60, 5000, 255);
    kwText(0).Move(120, 360, 5000, 1700);
    kwLab(1).Move(120, 2160, 5000, 255);
    kwText(1).Move(120, 2460, 5000, 1700);
    NewPSLab.Move(120, 120, 5000, 255);
    NewPSOpt2(0).Move(120, 480, 5000, 255);
    NewPSOpt2(1).Move(120, 840, 5000, 255);
    NewPSText.Move(400, 1200, 4700, 315);
    NewPsButt1.Move(400, 1640, 3000, 375);
    outCheck(0).Move(120, 120, 5000, 255);
    outText.Move(400, 460, 4700, 315);
    outCheck(1).Move(120, 900, 5000, 255);
    outButt.Move(400, 1240, 4700, 375);
    outCheck(2).Move(120, 1740, 5000, 255);
    actCheck.Move(120, 120, 5000, 255);
    ActButt.Move(120, 500, 2000, 375);
    SampleLab.Move(5700, 600, 5000, 255);
    IncomeText.Move(5700, 900, 5800, 4700);
    psButt0.Move(5550, 120, 1800, 345);
    psButt1.Move(7400, 120, 2000, 345);
    psButt2.Move(120, 5800, 2400, 375);
    SetBorderStyle(ui::vbSizable);
    Move((ui::ScreenWidth() - 11800) / 2, (ui::ScreenHeight() - 6800) / 2, 11800, 6800);
}

// Everything hangs on the bottom edge left above the button row. With a height of 6400 and an OK
// button 375 high, bottom is 5825, the tab strip gets 5225, the sample text 4925, the pages 4725,
// and the buttons start at 5925. The lower limits keep sizes and positions from going negative in
// a very small window.
void ParserForm::Form_Resize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const double bottom = std::max(0.0, h - OkButt.Height() - 200);
    MainTab.SetHeight(std::max(0.0, bottom - MainTab.Top()));
    IncomeText.SetWidth(std::max(0.0, w - IncomeText.Left() - 120));
    IncomeText.SetHeight(std::max(0.0, bottom - IncomeText.Top()));
    const double pageHeight = std::clamp(MainTab.Height() - 500, 500.0, 25000.0);
    for (ui::Frame* page : {&MainPage, &FieldsPage, &KeywPage, &SrcPage})
        page->SetHeight(pageHeight);
    const double gap = 7.0 * ui::TwipsPerPixelX;
    const double top = bottom + 100;
    // The buttons are placed from right to left, each measured from the Left of the one before, so
    // the order matters. With a width of 11000 and 15 twips per pixel the gap is 105, and Cancel,
    // OK and Help land at 9560, 8120 and 6680.
    CancelButt.Move(std::max(0.0, w - 1335 - gap), top, 1335, 375);
    OkButt.Move(std::max(0.0, CancelButt.Left() - 1335 - gap), top, 1335, 375);
    HelpButt.Move(std::max(0.0, OkButt.Left() - 1335 - gap), top, 1335, 375);
    psButt2.SetTop(top);
}

// Rebuilds the window for the current SrcType. It does not save the working copy, so a caller that
// wants to keep edits has to call SaveChanges first.
void ParserForm::Init()
{
    Load();
    // SetParser saves before it loads. An index left from before would write the old copy into a
    // slot that, after a deletion, may belong to another parser.
    m_curIndex = -1;
    MainTab.Clear();
    MainTab.Add(0, QStringLiteral("main"), GetText(2051, 0));
    MainTab.Add(0, QStringLiteral("fields"), GetText(2051, 2));
    // Type 0 gets the pages main, fields, keyw and actions. The other types get src in place of
    // keyw, and type 4 has outlook as a fifth page. ShowPage and BringPage find pages by these
    // keys, not by position.
    if (SrcType == 0)
        MainTab.Add(0, QStringLiteral("keyw"), GetText(2051, 1));
    else
        MainTab.Add(0, QStringLiteral("src"), GetText(2051, 4));
    if (SrcType == 4)
        MainTab.Add(0, QStringLiteral("outlook"), GetText(3785, 0));
    MainTab.Add(0, QStringLiteral("actions"), GetText(2051, 3));
    // The source type names itself in these captions on every opening.
    const QString source = GetText(3710, SrcType);
    NewPSLab.SetCaption(ReplaceStar(GetText(3715, 0), source));
    NewPSOpt2(0).SetCaption(ReplaceStar(GetText(3715, 1), source));
    NewPSOpt2(1).SetCaption(ReplaceStar(GetText(3715, 2), source));
    mnuRunItem(1).SetEnabled(SrcType != 0);
    SetListOfParsers();
    // The last entry is the parser in the highest slot, so one just added is the one opened.
    // SetParser is reached only through the list's Click handler.
    if (PsCombo.ListCount() > 0)
        PsCombo.SetListIndex(PsCombo.ListCount() - 1);
}

void ParserForm::SetListOfParsers()
{
    PsCombo.Clear();
    const DatabaseDef& db = Model().DatabaseNow;
    // ParserCount is what decides which slots are in use. The array can be longer, since
    // RemoveSlot lowers the count without shrinking it.
    const int n = std::min<int>(db.ParserCount, static_cast<int>(db.Parsers.size()));
    for (int i = 0; i < n; ++i) {
        const QString& p = db.Parsers[static_cast<size_t>(i)];
        if (GetParLong(p, QStringLiteral("src_type")) != SrcType)
            continue;
        PsCombo.AddItem(GetPar(p, QStringLiteral("name")));
        // With source types 0, 1, 0 in slots 0 to 2 and SrcType 0, the list has two rows, and
        // their item data are 0 and 2.
        PsCombo.SetItemData(PsCombo.NewIndex(), i);
    }
}

// Writes the whole working copy over its slot. With no parser shown (-1) or an index outside the
// used slots it does nothing, so it can be called on every way out.
void ParserForm::SaveChanges()
{
    DatabaseDef& db = Model().DatabaseNow;
    if (m_curIndex >= 0 && m_curIndex < db.ParserCount && static_cast<size_t>(m_curIndex) < db.Parsers.size())
        db.Parsers[static_cast<size_t>(m_curIndex)] = CurParser;
}

// Switching parsers stores the edits of the one being left, so a later Cancel does not bring its
// old state back. An index out of range still saves but keeps the present parser on show.
void ParserForm::SetParser(int16_t index)
{
    SaveChanges();
    const DatabaseDef& db = Model().DatabaseNow;
    if (index < 0 || index >= db.ParserCount || static_cast<size_t>(index) >= db.Parsers.size())
        return;
    // Index and copy are both replaced before any control is filled. Handlers that fire during the
    // filling then write into the new parser and not into the one just left.
    m_curIndex = index;
    CurParser = db.Parsers[static_cast<size_t>(index)];
    // The form list comes before the caption and the field rows, since both use m_curFormIndex or
    // m_curFormID, which only FormCombo_Click assigns.
    FillFormList(FormCombo, ClampedInt32(GetParLong(CurParser, QStringLiteral("form_id"))), false);
    if (m_curFormIndex >= 0)
        SetCaption(ReplaceStar(GetText(2050, 2), Model().Forms[m_curFormIndex].Name));
    NameText.SetText(GetPar(CurParser, QStringLiteral("name")));
    SepText.SetText(GetPar(CurParser, QStringLiteral("sep_text")));
    ShowCheck(SepCheck, CheckValue(CurParser, "sep"));
    kwText(0).SetText(GetPar(CurParser, QStringLiteral("kw_good")));
    kwText(1).SetText(GetPar(CurParser, QStringLiteral("kw_bad")));
    // The stored value is the list index itself, 0 to 2. Any other value leaves the combo's
    // selection alone.
    const int behaviour = CheckValue(CurParser, "new_rec");
    if (behaviour >= 0 && behaviour <= 2)
        BehCombo.SetListIndex(behaviour);
    IncomeText.SetText(GetPar(CurParser, QStringLiteral("text")));
    ShowCheck(RootCheck, CheckValue(CurParser, "root_set"));
    ShowCheck(SkipFirstCheck, CheckValue(CurParser, "skip_first"));
    RootButt.SetCaption(DescribeParamValue(101, GetPar(CurParser, QStringLiteral("root_id"))));
    if (CheckValue(CurParser, "src_ask") == 1)
        NewPSOpt2(0).SetValue(true);
    else
        NewPSOpt2(1).SetValue(true);
    NewPSText.SetText(GetPar(CurParser, QStringLiteral("src_url")));
    ShowCheck(outCheck(0), CheckValue(CurParser, "out_subjectf"));
    ShowCheck(outCheck(1), CheckValue(CurParser, "out_movetof"));
    ShowCheck(outCheck(2), CheckValue(CurParser, "out_attf"));
    outText.SetText(GetPar(CurParser, QStringLiteral("out_subject")));
    outButt.SetCaption(
        DescribeParamValue(DT_OUTLOOK_FOLDER, GetPar(CurParser, QStringLiteral("out_moveto"))));
    // Also when a box kept its value from the parser shown before.
    outText.SetEnabled(outCheck(0).Value() == 1);
    outButt.SetEnabled(outCheck(1).Value() == 1);
    // This box has to be set before UpdateFieldList below, because FieldRowText reads the box and
    // not the stored flag.
    const int depend = CheckValue(CurParser, "parse_depend");
    if (depend == 0 || depend == 1)
        IndependentCheck.SetValue(1 - depend);
    ShowCheck(actCheck, CheckValue(CurParser, "act_use"));
    ActButt.SetEnabled(actCheck.Value() == 1);
    // Called directly so that the dependent controls are brought into line even when the combo
    // already stood at this behaviour.
    BehCombo_Click();
    UpdateFieldList();
    ShowPage();
}

// Drops the value while no parser is shown, so a handler that fires then cannot leave keys in a
// copy that belongs to no slot.
void ParserForm::PutKey(const char* key, const QString& value)
{
    if (m_curIndex < 0)
        return;
    SetPar(CurParser, QLatin1String(key), value);
}

void ParserForm::PutCheck(const char* key, const ui::CheckBox& box)
{
    if (box.Value() == 0 || box.Value() == 1)
        PutKey(key, QString::number(box.Value()));
}

void ParserForm::ShowPage()
{
    // Tabs count from 1; with none selected the main page is shown.
    const int at = MainTab.SelectedItem();
    const QString key = at >= 1 ? MainTab.Key(at) : QStringLiteral("main");
    MainPage.SetVisible(key == QLatin1String("main"));
    FieldsPage.SetVisible(key == QLatin1String("fields"));
    KeywPage.SetVisible(key == QLatin1String("keyw"));
    SrcPage.SetVisible(key == QLatin1String("src"));
    ActPage.SetVisible(key == QLatin1String("actions"));
    OutPage.SetVisible(key == QLatin1String("outlook"));
}

// When the current source type has no tab with this key, the selection stays and the same page is
// shown again.
void ParserForm::BringPage(const QString& key)
{
    for (int t = 1; t <= MainTab.Count(); ++t)
        if (MainTab.Key(t) == key)
            MainTab.SetSelectedItem(t);
    ShowPage();
}

void ParserForm::FormCombo_Click()
{
    const int at = FormCombo.ListIndex();
    if (at < 0)
        return;
    // The id and the index are kept in step here. The rows are then rebuilt, because whether a
    // field has a target depends on the chosen form.
    m_curFormID = FormCombo.ItemData(at);
    m_curFormIndex = static_cast<int16_t>(GetFormIndex(m_curFormID));
    PutKey("form_id", QString::number(m_curFormID));
    UpdateFieldList();
}

// Behaviour 0 switches splitting off and stores that, so going back to 1 afterwards does not tick
// the box again. Behaviours 0 and 1 need a form, only 1 uses a root, and 2 works without either;
// FieldRowText likewise names no target field for 2.
void ParserForm::BehCombo_Click()
{
    const int b = BehCombo.ListIndex();
    if (b < 0)
        return;
    PutKey("new_rec", QString::number(b));
    SepCheck.SetEnabled(b >= 1);
    genLab3.SetVisible(b < 2);
    FormCombo.SetVisible(b < 2);
    RootCheck.SetVisible(b == 1);
    RootButt.SetVisible(b == 1);
    if (b == 0) {
        SepCheck.SetValue(0);
        SepCheck.SetCaption(GetText(2087, 0));
        genLab3.SetCaption(GetText(2089, 0));
    } else if (b == 1) {
        SepCheck.SetCaption(GetText(2087, 0));
        genLab3.SetCaption(GetText(2089, 1));
    } else {
        SepCheck.SetCaption(GetText(2087, 1));
    }
    // Has to follow the changes to SepCheck above, because it reads both the enabled state and the
    // value.
    SepCheck_Click();
}

void ParserForm::SepCheck_Click()
{
    PutCheck("sep", SepCheck);
    // A ticked but disabled box counts as off. The separator text, the skip option and the popup's
    // separator command then go grey together.
    const bool on = SepCheck.Enabled() && SepCheck.Value() == 1;
    SepText.SetEnabled(on);
    SkipFirstCheck.SetEnabled(on);
    mnuKw(2).SetEnabled(on);
}

QString ParserForm::SampleText() const
{
    return IncomeText.Text();
}

void ParserForm::TestParserFields(const QString& parserBag)
{
    // The results are shared and keyed by field number. Without clearing, a field that finds
    // nothing now could still show the value of an earlier run.
    ParseTemplates().ParseTestResults.clear();
    ActionContext context;
    ParseChunkToRecord(SampleText(), Model().RecordNow, parserBag, context, true);
}

// Builds the row from the boundaries, then the target field, the variable or both, and on a second
// line the found value. It expects TestParserFields to have run for the present copy.
QString ParserForm::FieldRowText(int i) const
{
    const QString left = GetPar(CurParser, FieldKey("field_bl", i));
    const QString right = GetPar(CurParser, FieldKey("field_br", i));
    QString row = GetText(2075, 0) + u' ';
    if (!left.isEmpty())
        row += u'\'' + left + u'\'';
    else
        row += (i == 0 || IndependentCheck.Value() == 1) ? GetText(3797, 0) : GetText(2077, 1);
    row += u' ' + GetText(2075, 1) + u' ';
    row += right.isEmpty() ? GetText(3797, 1) : u'\'' + right + u'\'';
    row += u' ';
    // Tells whether the row has named any destination. It decides on the joining word before a
    // variable and on the question marks when there is neither field nor variable.
    bool target = false;
    const int32_t fieldID = ClampedInt32(GetParLong(CurParser, FieldKey("field_id", i)));
    if (CheckValue(CurParser, "new_rec") < 2 && FormHasField(m_curFormID, fieldID)) {
        row += GetText(2075, 2) + QStringLiteral(" [") + GetElementName(fieldID, m_curFormID) + u']';
        target = true;
    }
    const QString var = GetPar(CurParser, FieldKey("field_var", i));
    if (!var.trimmed().isEmpty()) {
        if (target)
            row += GetText(2075, 3);
        row += GetText(2075, 4) + QStringLiteral(" [$") + var + u']';
        target = true;
    }
    if (!target)
        row += QStringLiteral(" to ???");
    row += kCrLf + GetText(2064, 2) + u' ' + GetPar(ParseTemplates().ParseTestResults, QString::number(i));
    return row;
}

// To be called after any change to the fields, the form or the dependence flag. It parses the
// sample text again on each call, so the rows show what the working copy finds now.
void ParserForm::UpdateFieldList()
{
    if (m_curIndex < 0)
        return;
    TestParserFields(CurParser);
    const int n = std::max(0, CheckValue(CurParser, "field_n"));
    // Read before the list is cleared, so that the selection can be put back.
    const int keep = fieldsList.ListIndex();
    fieldsList.Clear();
    QStringList rows;
    QList<int> data;
    for (int i = 0; i < n; ++i) {
        // The list shows one line per field: the found value follows the boundaries.
        rows.push_back(FieldRowText(i).replace(kCrLf, QStringLiteral("  \u2192  ")));
        data.push_back(i);
    }
    // The old row is kept where it still exists: row 2 becomes row 1 when two fields are left, and
    // no selection becomes row 0. An empty list is handled apart, since std::clamp needs an upper
    // bound not below the lower one.
    fieldsList.SetItems(rows, data, n > 0 ? std::clamp(keep, 0, n - 1) : -1);
    FieldRowChanged();
}

// The two boundary commands of the popup need a selected field and carry its name, so they follow
// the selection. The command that makes a new field is left alone.
void ParserForm::FieldRowChanged()
{
    const int n = CheckValue(CurParser, "field_n");
    const int row = fieldsList.ListIndex();
    const bool any = n > 0 && row >= 0;
    for (int k = 0; k < 2; ++k) {
        mnuFieldB(k).SetVisible(any);
        if (any) {
            const int32_t id = ClampedInt32(GetParLong(CurParser, FieldKey("field_id", row)));
            const QString name = FormHasField(m_curFormID, id) ? GetElementName(id, m_curFormID) : QString();
            mnuFieldB(k).SetCaption(ReplaceStar(GetText(2057, 2 + k), name));
        }
    }
    fieldDel.SetEnabled(any);
    fieldEdit.SetEnabled(any);
}

void ParserForm::AddField(bool)
{
    // The old count is also the index of the field about to be appended: with three fields, 0 to
    // 2, the new one is 3.
    const int n = std::max(0, CheckValue(CurParser, "field_n"));
    AddParseField(CurParser, 0, QString(), QString());
    UpdateFieldList();
    fieldsList.SetListIndex(n);
    // Until the field wizard is built the field stays with what it was given.
    if (WizardKindBuilt(kFieldWizard) && !ShowWizard(kFieldWizard, CurParser, QString::number(n)))
        SetPar(CurParser, QStringLiteral("field_n"), QString::number(n));
    UpdateFieldList();
}

void ParserForm::EditField()
{
    const int row = fieldsList.ListIndex();
    if (CheckValue(CurParser, "field_n") <= 0 || row < 0)
        return;
    // The wizard works on CurParser directly; the list is rebuilt only when it reports success.
    if (ShowWizard(kFieldWizard, CurParser, QString::number(row))) {
        UpdateFieldList();
        fieldsList.SetListIndex(row);
    }
}

void ParserForm::DeleteField()
{
    const int row = fieldsList.ListIndex();
    if (CheckValue(CurParser, "field_n") <= 0 || row < 0) {
        QApplication::beep();
        return;
    }
    DeleteParseField(CurParser, row);
    // The rebuild also moves the selection: deleting row 2 of three selects row 1.
    UpdateFieldList();
}

// With k 0 or 1 the selected text itself becomes the left or right boundary of the selected field.
// With any other k the selection is taken as a sample value, and a new field gets the text around
// it as boundaries.
void ParserForm::BoundaryFromSample(int k)
{
    // Text and selection are read once at the start, so the boundaries worked out after the field
    // chooser belong to the same selection that was checked here.
    const QString text = SampleText();
    const int start = IncomeText.SelStart();
    const int length = IncomeText.SelLength();
    const QString s = SampleSelection(text, start, length, false, true);
    if (s.isEmpty()) {
        ShowMessage(GetText(2058, 0), kMsgInformation);
        return;
    }
    BringPage(QStringLiteral("fields"));
    const int row = fieldsList.ListIndex();
    if (k == 0 || k == 1) {
        if (row < 0)
            return;
        SetPar(CurParser, FieldKey(k == 0 ? "field_bl" : "field_br", row), LineBreaksAsTag(s));
        UpdateFieldList();
        fieldsList.SetListIndex(row);
        return;
    }
    const int32_t chosen = BuildFieldList(m_curFormID, -1, QString(), GetText(2061, 0), QString(), 0);
    // Giving up the choice ends here, before anything is added to the working copy.
    if (chosen < 0)
        return;
    const SelectionBoundaries b = BoundariesAroundSelection(text, start, length);
    const int m = std::max(0, CheckValue(CurParser, "field_n"));
    AddParseField(CurParser, chosen, b.Left, b.Right);
    UpdateFieldList();
    // A wizard not built is no cancel: the field keeps its boundaries and target.
    if (WizardKindBuilt(kFieldWizard) && !ShowWizard(kFieldWizard, CurParser, QString::number(m)))
        SetPar(CurParser, QStringLiteral("field_n"), QString::number(m));
    UpdateFieldList();
    // If the new field was kept with m 3, there are four rows and row 3 is selected. If it was
    // cancelled, three remain and row 2 is selected; with no fields at all the result is -1.
    fieldsList.SetListIndex(std::min(m, fieldsList.ListCount() - 1));
}

void ParserForm::KeywordFromSample(int k)
{
    const QString s =
        SampleSelection(SampleText(), IncomeText.SelStart(), IncomeText.SelLength(), true, false);
    if (s.isEmpty()) {
        ShowMessage(GetText(2058, 0), kMsgInformation);
        return;
    }
    // Item 2 sets the separator, not a keyword. SepCheck_Click enables it only while splitting is
    // on.
    if (k == 2) {
        SepText.SetText(s);
        return;
    }
    BringPage(QStringLiteral("keyw"));
    ui::TextBox& box = kwText(k);
    if (KeywordListHolds(box.Text(), s)) {
        ShowMessage(GetText(2058, 1), kMsgInformation);
        return;
    }
    // Nothing here writes to the working copy: kw_good and kw_bad are stored by the Change
    // handlers of the two boxes.
    box.SetText(CleanKeywordList(box.Text() + kCrLf + s));
    box.SetSelStart(std::max(0, static_cast<int>(box.Text().size()) - 1));
}

void ParserForm::DeleteParser()
{
    if (m_curIndex < 0 || ShowMessage(GetText(2067, 2), kMsgYesNoCancel + kMsgExclamation) != kMsgYes)
        return;
    RemoveSlot(m_curIndex);
    // The deletion is already in the model, so it counts as saved however the window is closed
    // afterwards.
    Saved = true;
    Init();
    if (PsCombo.ListCount() == 0)
        Hide();
}

void ParserForm::RemoveSlot(int16_t index)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (index < 0 || index >= db.ParserCount)
        return;
    // With four parsers and index 1, slots 2 and 3 move down to 1 and 2 and the count becomes 3.
    // Slot 3 keeps its old text but lies outside the count.
    for (int i = index; i + 1 < db.ParserCount; ++i)
        db.Parsers[static_cast<size_t>(i)] = db.Parsers[static_cast<size_t>(i + 1)];
    --db.ParserCount;
    // The slot now holds the next parser or none, so the working copy must not be written back to
    // it.
    m_curIndex = -1;
}

// Looks the parser up by id because slots shift when another one is deleted. An id no longer in
// the list changes nothing.
void ParserForm::DropParser(int32_t id)
{
    const int32_t at = FindParseTemplate(id);
    if (at >= 0)
        RemoveSlot(static_cast<int16_t>(at));
}

void ParserForm::NewParserItem(int index)
{
    if (index == 0) {
        if (ShowWizard(kNewParserWizard, QString::number(SrcType),
                       SrcType == 0 ? GetText(3795, 2) : QString())) {
            SetListOfParsers();
            PsCombo.SetListIndex(PsCombo.ListCount() - 1);
        }
        return;
    }
    // The duplicate is made from the working copy, so it includes edits not yet stored in the
    // original.
    QString copy = CurParser;
    if (m_curIndex < 0)
        return;
    if (!AddParseTemplate(m_curFormID, copy)) {
        ShowMessage(GetText(2067, 3), kMsgExclamation);
        return;
    }
    DatabaseDef& db = Model().DatabaseNow;
    // The added template is taken from the last used slot. It is renamed there before the list is
    // rebuilt, so the list shows the new name.
    QString& made = db.Parsers[static_cast<size_t>(db.ParserCount - 1)];
    SetPar(made, QStringLiteral("name"), GetPar(made, QStringLiteral("name")) + GetText(13, 0));
    SetListOfParsers();
    // m_curIndex still points at the original, so SetParser stores the original's edits in its own
    // slot before it loads the duplicate.
    PsCombo.SetListIndex(PsCombo.ListCount() - 1);
}

// Both items run the working copy, so edits not yet saved take part. Item 0 parses the sample
// text, and item 1 fetches from the parser's source.
void ParserForm::RunItem(int index)
{
    ActionContext context;
    if (index == 0) {
        QString text = SampleText();
        RunParseTemplate(text, Model().RecordNow, CurParser, context);
    } else {
        RunImportSource(context, Model().RecordNow, CurParser);
    }
}

void ParserForm::FetchSource()
{
    ActionContext context;
    const QString text = GetImportSourceText(CurParser, Model().RecordNow, context);
    // An empty result is reported as a failure, and the present sample text stays.
    if (text.isEmpty()) {
        ShowMessage(GetText(3720, 1), kMsgExclamation);
        return;
    }
    IncomeText.SetText(text);
    ShowMessage(GetText(3725, 0), kMsgInformation);
}

void ParserForm::OkButt_Click()
{
    // For a parser made on this opening, the user is asked whether to run it now. Cancel returns
    // to the editor with nothing saved, No only saves, and Yes runs it on the sample text and then
    // saves.
    if (NewParser) {
        const int32_t answer = ShowMessage(GetText(3754, 0), kMsgYesNoCancel + kMsgQuestion);
        if (answer == kMsgCancel)
            return;
        if (answer == kMsgYes) {
            ActionContext context;
            QString text = SampleText();
            RunParseTemplate(text, Model().RecordNow, CurParser, context);
        }
    }
    SaveChanges();
    // Keeps a true value set earlier by DeleteParser, even when no parser is shown now.
    Saved = Saved || m_curIndex >= 0;
    // The empty tag tells OpenParserEditor that the window was not cancelled, so a bare new parser
    // stays.
    CancelButt.SetTag(QString());
    NewParser = false;
    Hide();
}

// Leaves the working copy unwritten. Saved is not reset, so an earlier deletion still counts.
void ParserForm::CancelButt_Click()
{
    NewParser = false;
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void ParserForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the close box is turned into hiding the window; for other reasons the unload goes ahead
    // without saving here.
    NewParser = false;
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // The close box keeps the edits, as OK does, without the run question.
    SaveChanges();
    Saved = Saved || m_curIndex >= 0;
    CancelButt.SetTag(QStringLiteral("1"));
    cancel = 1;
    Hide();
}

// One shared window serves all openings, so its fields keep their values between them.
// OpenParserEditor therefore sets SrcType, NewParser and Saved anew each time.
ParserForm& ParserEditor()
{
    return ui::Default<ParserForm>();
}

void OpenParserEditor(int32_t sourceType)
{
    ParserForm& form = ParserEditor();
    form.Load();
    // Must be set before Init, which picks the tabs and the listed parsers by it. Values outside 0
    // to 4 are pulled to the nearer end, so 7 opens type 4.
    form.SrcType = static_cast<int16_t>(std::clamp(sourceType, 0, 4));
    form.NewParser = false;
    form.Saved = false;
    bool any = false;
    const DatabaseDef& db = Model().DatabaseNow;
    for (int i = 0; i < db.ParserCount && static_cast<size_t>(i) < db.Parsers.size(); ++i)
        any =
            any || GetParLong(db.Parsers[static_cast<size_t>(i)], QStringLiteral("src_type")) == form.SrcType;
    // No parser of this source yet: the user starts from a bare one.
    int32_t madeID = 0;
    if (!any) {
        const ModelState& m = Model();
        // Without a current form the new parser is made for form id 0.
        const int32_t formID = m.FormIndexNow >= 0 ? m.Forms[m.FormIndexNow].ID : 0;
        QString made;
        InitParseTemplate(made, formID);
        SetPar(made, QStringLiteral("src_type"), QString::number(form.SrcType));
        SetPar(made, QStringLiteral("src_ask"), QStringLiteral("1"));
        if (!AddParseTemplate(formID, made)) {
            ShowMessage(GetText(2067, 3), kMsgExclamation);
            return;
        }
        form.NewParser = true;
        // The id is remembered, not the slot, since deletions inside the editor can move the
        // slots.
        madeID = ClampedInt32(GetParLong(made, QStringLiteral("id")));
    }
    form.Init();
    // The modal call returns once the window is hidden, so the tag and Saved tested below describe
    // how it was closed.
    if (form.PsCombo.ListCount() > 0)
        form.Show(ui::vbModal);
    // Cancel gives the bare parser up: kept, a parser without keywords would take every
    // handed-in text. The close box keeps it, as it keeps any parser's edits.
    if (madeID > 0 && form.CancelButt.Tag() == QLatin1String("1") && !form.Saved)
        form.DropParser(madeID);
}
