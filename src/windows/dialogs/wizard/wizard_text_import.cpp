/*
 * Turns a sample of text into a parse template stored with the open database, in three wizard
 * steps: source, action, and name with form and columns. Load lays the controls out, SetUp resets
 * them for a run, and Finish writes the template. A change in the sample box refreshes m_sample,
 * from which the separators are guessed and the column list is built. The fields given to columns
 * live in w.NewPSAssoc under the column number, so they hold only for one way of splitting and one
 * form.
 */
#include "windows/dialogs/wizard/wizard_text_import.h"

#include "actions/action_context.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/output_template.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"
#include "exchange/text_import_sample.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPageWidth = 5280;
// The sample's place on the source page: its own, or over the source choice when the wizard
// starts with a sample.
constexpr double kSampleTop = 2220, kSampleHeight = 1020;
// Both places end at the same height: 2220 + 1020 and 360 + 2880 are both 3240, so the larger box
// grows upwards only.
constexpr double kCoverTop = 360, kCoverHeight = 2880;

// Column and field numbers count from 0. The text is a whole key in NewPSAssoc, as "2", and a
// suffix in the template, as in "field_bl2".
QString Key(int i)
{
    return QString::number(i);
}

}  // namespace

// The order matters: Finish uses the position as the field number and lets the last name run to
// the end of the text. "body" must therefore stay last, and a new name goes before it.
const QStringList& MailFieldNames()
{
    static const QStringList names{
        QStringLiteral("subject"),       QStringLiteral("from_name"),   QStringLiteral("to"),
        QStringLiteral("bcc"),           QStringLiteral("cc"),          QStringLiteral("size"),
        QStringLiteral("creation_time"), QStringLiteral("entry_id"),    QStringLiteral("importance"),
        QStringLiteral("received_time"), QStringLiteral("recipients"),  QStringLiteral("reply_recipients"),
        QStringLiteral("unread"),        QStringLiteral("attachments"), QStringLiteral("body")};
    return names;
}

TextImportPage::TextImportPage(WizardForm& form)
    : NewPSFrame0(&form, QStringLiteral("NewPSFrame"), 0),
      NewPSFrame1(&form, QStringLiteral("NewPSFrame"), 1),
      NewPSFrame2(&form, QStringLiteral("NewPSFrame"), 2),
      NewPSLab1(&NewPSFrame0, QStringLiteral("NewPSLab"), 1),
      NewPSOpt2_0(&NewPSFrame0, QStringLiteral("NewPSOpt2"), 0),
      NewPSOpt2_1(&NewPSFrame0, QStringLiteral("NewPSOpt2"), 1),
      NewPSText0(&NewPSFrame0, QStringLiteral("NewPSText"), 0),
      NewPsButt0(&NewPSFrame0, QStringLiteral("NewPsButt"), 0),
      NewPsButt1(&NewPSFrame0, QStringLiteral("NewPsButt"), 1),
      NewPSLab2(&NewPSFrame0, QStringLiteral("NewPSLab"), 2),
      NewPSText1(&NewPSFrame0, QStringLiteral("NewPSText"), 1),
      NewPSLab0(&NewPSFrame1, QStringLiteral("NewPSLab"), 0), psPic(&NewPSFrame1, QStringLiteral("psPic")),
      newPSOpt0(&NewPSFrame1, QStringLiteral("newPSOpt"), 0),
      newPSOpt1(&NewPSFrame1, QStringLiteral("newPSOpt"), 1),
      newPSOpt2(&NewPSFrame1, QStringLiteral("newPSOpt"), 2),
      newPSOpt3(&NewPSFrame1, QStringLiteral("newPSOpt"), 3),
      newPSOpt4(&NewPSFrame1, QStringLiteral("newPSOpt"), 4),
      NewPSLab3(&NewPSFrame2, QStringLiteral("NewPSLab"), 3),
      NewPSText2(&NewPSFrame2, QStringLiteral("NewPSText"), 2),
      NewPSLab4(&NewPSFrame2, QStringLiteral("NewPSLab"), 4),
      NewPsCombo0(&NewPSFrame2, QStringLiteral("NewPsCombo"), 0, ui::vbComboDropdownList),
      NewPSFrame3(&NewPSFrame2, QStringLiteral("NewPSFrame"), 3),
      NewPSLab5(&NewPSFrame3, QStringLiteral("NewPSLab"), 5),
      NewPsCombo2(&NewPSFrame3, QStringLiteral("NewPsCombo"), 2),
      NewPsCombo1(&NewPSFrame3, QStringLiteral("NewPsCombo"), 1),
      NewPSLab6(&NewPSFrame3, QStringLiteral("NewPSLab"), 6),
      NewPSList0(&NewPSFrame3, QStringLiteral("NewPSList"), 0), m_frames{&NewPSFrame0, &NewPSFrame1,
                                                                         &NewPSFrame2},
      m_texts{&NewPSText0, &NewPSText1, &NewPSText2}, m_actions{&newPSOpt0, &newPSOpt1, &newPSOpt2,
                                                                &newPSOpt3, &newPSOpt4},
      m_combos{&NewPsCombo0, &NewPsCombo1, &NewPsCombo2}, w(form)
{
    // The handlers keep this page's address, so the page must not move while its controls can
    // raise events. The loops capture i by value, because each handler runs long after its loop
    // has ended.
    NewPsButt0.Click = [this] { NewPsButt_Click(0); };
    NewPsButt1.Click = [this] { NewPsButt_Click(1); };
    for (int i = 0; i < 2; ++i)
        NewPSOpt2(i).Click = [this, i] { NewPSOpt2_Click(i); };
    for (int i = 0; i < 3; ++i) {
        NewPSText(i).Change = [this, i] { NewPSText_Change(i); };
        NewPsCombo(i).Change = [this, i] { NewPsCombo_Change(i); };
        NewPsCombo(i).Click = [this, i] { NewPsCombo_Click(i); };
    }
    for (int i = 0; i < 5; ++i)
        newPSOpt(i).Click = [this, i] { newPSOpt_Click(i); };
    NewPSList0.DblClick = [this] { NewPSList_DblClick(); };
    NewPSList0.MouseUp = [this](int button, int, double, double) { NewPSList_MouseUp(button); };
}

void TextImportPage::Load()
{
    constexpr double full = kPageWidth - 240;
    NewPSLab1.Move(120, 120, full, 255);
    NewPSOpt2_0.Move(240, 420, full - 120, 285);
    NewPSOpt2_1.Move(240, 720, full - 120, 285);
    NewPSText0.Move(480, 1050, full - 360 - 480, 315);
    NewPsButt0.Move(kPageWidth - 120 - 420, 1050, 420, 315);
    NewPsButt0.SetCaption(QStringLiteral("..."));
    NewPsButt1.Move(480, 1470, 2880, 375);
    NewPSLab2.Move(120, kSampleTop - 300, full, 255);
    NewPSText1.Move(120, kSampleTop, full, kSampleHeight);
    NewPSText1.SetMultiLine(true);
    NewPSText1.SetScrollBars(3);
    // The page starts with the first source option set; SetUp copes with either state on later
    // runs.
    NewPSOpt2_0.SetValue(true);

    NewPSLab0.Move(120, 120, full, 255);
    for (int i = 0; i < 5; ++i)
        newPSOpt(i).Move(240, 480 + i * 360, 3120, 315);
    psPic.Move(3480, 480, 1800, 1260);
    psPic.SetBorderStyle(0);

    NewPSLab3.Move(120, 165, 1800, 255);
    NewPSText2.Move(1980, 120, kPageWidth - 120 - 1980, 315);
    NewPSLab4.Move(120, 585, 1800, 255);
    NewPsCombo0.Move(1980, 540, kPageWidth - 120 - 1980, 315);
    NewPsCombo0.SetStyle(ui::vbComboDropdownList);
    NewPSFrame3.Move(0, 960, kPageWidth, 2340);
    NewPSFrame3.SetBorderStyle(0);
    NewPSLab5.Move(120, 45, 1800, 255);
    NewPsCombo2.Move(1980, 0, 1500, 315);
    NewPsCombo1.Move(3600, 0, kPageWidth - 120 - 3600, 315);
    // The editable style lets the user type a separator that is not in the list.
    for (ui::ComboBox* combo : {&NewPsCombo1, &NewPsCombo2})
        combo->SetStyle(ui::vbComboDropdown);
    NewPsCombo2.AddItem(QStringLiteral("[BR]"));
    NewPsCombo2.SetText(QStringLiteral("[BR]"));
    // These entries are also the candidates GuessNewPSSeparators chooses from, so an entry added
    // here widens the guess too.
    for (const char* sep : {",", ";", ".", "\t"})
        NewPsCombo1.AddItem(QLatin1String(sep));
    NewPSLab6.Move(120, 420, full, 450);
    NewPSLab6.SetWordWrap(true);
    NewPSList0.Move(120, 900, full, 1380);

    NewPSLab2.SetCaption(GetText(3720, 3));
    NewPSLab0.SetCaption(GetText(3730, 0));
    NewPsButt1.SetCaption(GetText(3720, 4));
    for (int i = 0; i < 5; ++i)
        newPSOpt(i).SetCaption(GetText(3740, i));
    NewPSLab3.SetCaption(GetText(3750, 0));
    NewPSFrame3.SetBackColor(NewPSFrame2.BackColor());
}

// The action is kept as a number in the Tag of the first option, written by newPSOpt_Click, so it
// need not be searched for among the five buttons.
int TextImportPage::ChosenAction() const
{
    return static_cast<int>(std::lround(ValD(newPSOpt0.Tag())));
}

// Gives 0 when no form is selected, which Finish refuses for actions 0 to 2.
int32_t TextImportPage::TargetFormID() const
{
    const int i = NewPsCombo0.ListIndex();
    return i >= 0 ? NewPsCombo0.ItemData(i) : 0;
}

// Setting an option that is already set changes nothing, so its handler is called directly;
// otherwise the picture and the visible controls could be left from an earlier run.
void TextImportPage::Choose(int action)
{
    // Chosen by the program, applied as the user's click applies it.
    if (newPSOpt(action).Value())
        newPSOpt_Click(action);
    else
        newPSOpt(action).SetValue(true);
}

void TextImportPage::SetUp()
{
    const int16_t type = w.NewPSSourceType;
    const QString source = GetText(3710, type);
    NewPSLab1.SetCaption(ReplaceStar(GetText(3715, 0), source));
    NewPSOpt2_0.SetCaption(ReplaceStar(GetText(3715, 1), source));
    NewPSOpt2_1.SetCaption(ReplaceStar(GetText(3715, 2), source));
    // A new template starts by asking for its source each time; that empties the sample.
    if (NewPSOpt2_0.Value())
        NewPSOpt2_Click(0);
    else
        NewPSOpt2_0.SetValue(true);
    NewPSText0.SetText(QString());
    NewPSText1.SetText(QString());
    for (int i = 0; i < 5; ++i)
        newPSOpt(i).SetEnabled(true);
    Choose(0);
    const ModelState& m = Model();
    // An index outside the form list gives -1 in place of an ID, so no form counts as the current
    // one.
    const int32_t current =
        m.FormIndexNow >= 0 && m.FormIndexNow < m.DatabaseNow.FormCount ? m.Forms[m.FormIndexNow].ID : -1;
    FillFormList(NewPsCombo0, current, false);
    // Without a current form the first one is proposed.
    if (NewPsCombo0.ListIndex() < 0 && NewPsCombo0.ListCount() > 0)
        NewPsCombo0.SetListIndex(0);
    w.NewPSAssoc.clear();
    // The proposed name carries the next number: with two templates in the database it ends in 3.
    NewPSText2.SetText(GetText(3745, 0) + QLatin1Char(' ') + QString::number(m.DatabaseNow.ParserCount + 1));
    // Mail leaves only actions 1 and 4 open. Action 0, chosen above, is then disabled, so the
    // choice has to move to 1.
    for (int i : {0, 2, 3})
        newPSOpt(i).SetEnabled(type != kMailSource);
    if (type == kMailSource)
        Choose(1);
    // The form's Tag carries a sample handed to the wizard. Setting the text runs
    // NewPSText_Change, which fills m_sample, so this must come before the test below.
    NewPSText1.SetText(w.Tag());
    // With a sample at hand the source step is passed over, and the sample box covers the source
    // controls. Otherwise the box returns to its usual place, as an earlier run may have enlarged
    // it.
    if (!m_sample.isEmpty()) {
        w.Steps.StepNow = 1;
        NewPSText1.Move(NewPSText1.Left(), kCoverTop, NewPSText1.Width(), kCoverHeight);
    } else {
        NewPSText1.Move(NewPSText1.Left(), kSampleTop, NewPSText1.Width(), kSampleHeight);
    }
}

void TextImportPage::ShowStep()
{
    w.Steps.StepCount = 3;
    // The clamp keeps the step within the three frames, whatever number the wizard holds.
    NewPSFrame(std::clamp<int>(w.Steps.StepNow, 0, 2)).SetVisible(true);
}

// Runs once StepNow has moved on: reaching step 1 without a sample sends the user back to step 0,
// since the later steps work from the sample.
void TextImportPage::AfterNext()
{
    if (w.Steps.StepNow == 1 && m_sample.isEmpty()) {
        ShowMessage(GetText(3720, 2), kMsgInformation);
        w.Steps.StepNow = 0;
    }
}

// Either option discards the sample, which belonged to the earlier source. The address box and its
// button are usable only when the same source is to be read each time.
void TextImportPage::NewPSOpt2_Click(int)
{
    NewPSText1.SetText(QString());
    const bool same = NewPSOpt2_1.Value();
    NewPSText0.SetEnabled(same);
    NewPsButt0.SetEnabled(same);
}

// A changed source (index 0) empties the sample box, which raises this event again with index 1
// and so updates m_sample. The template's name (index 2) affects nothing else.
void TextImportPage::NewPSText_Change(int index)
{
    if (index == 0) {
        NewPSText1.SetText(QString());
    } else if (index == 1) {
        m_sample = NewPSText1.Text();
        GuessNewPSSeparators();
    }
}

// Used both to fetch the sample and to fill the finished template, so the sample is read with the
// same source settings that are stored.
void TextImportPage::SetNewPSSource(QString& pars) const
{
    SetPar(pars, QStringLiteral("src_ask"), NewPSOpt2_0.Value() ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(pars, QStringLiteral("src_url"), NewPSText0.Text());
    SetPar(pars, QStringLiteral("src_type"), QString::number(w.NewPSSourceType));
}

void TextImportPage::NewPsButt_Click(int index)
{
    if (index == 0) {
        // A changed text here raises the Change event of the source box, which discards the old
        // sample.
        NewPSText0.SetText(ShowTFDialog(NewPSText0.Text(), -1, 0, QString()));
        return;
    }
    QString pars;
    SetNewPSSource(pars);
    ActionContext context;
    const QString text = GetImportSourceText(pars, Model().RecordNow, context);
    // An empty result is put in the box as well, so an old sample cannot stand in for a source
    // that gave nothing, and AfterNext holds the user on the first step.
    NewPSText1.SetText(text);
    if (text.isEmpty())
        ShowMessage(GetText(3720, 1), kMsgExclamation);
}

// Action 0 shows the form choice, the separators and the columns, actions 1 and 2 only the form
// choice, 3 and 4 none of them. This matches Finish, which asks for a form only below action 3.
void TextImportPage::newPSOpt_Click(int index)
{
    newPSOpt0.SetTag(QString::number(index));
    psPic.SetPicture(WizardWindowHooks().LoadPicture(Globals().AppPath + QStringLiteral("icons/misc/ps") +
                                                     QString::number(index) + QStringLiteral(".gif")));
    NewPSFrame3.SetVisible(index == 0);
    NewPSLab4.SetVisible(index < 3);
    NewPsCombo0.SetVisible(index < 3);
    NewPsCombo1.SetVisible(index != 3);
    NewPsCombo2.SetVisible(index == 0);
    if (index < 2)
        NewPSLab4.SetCaption(GetText(3750, 1));
    else if (index == 2)
        NewPSLab4.SetCaption(GetText(3750, 2));
    NewPSLab5.SetCaption(GetText(3753, index == 0 ? 0 : 1));
    NewPSLab6.SetCaption(GetText(3753, 2));
    // With a sample, the guess resets the separators and drops the fields already assigned.
    // Without one it returns at once, and the second call is what empties the column list.
    GuessNewPSSeparators();
    SetNewPSList();
}

// Sets the record separator back to "[BR]" and picks the field separator from the combo's entries
// by looking at the sample. Separators typed by the user are replaced.
void TextImportPage::GuessNewPSSeparators()
{
    if (m_sample.isEmpty())
        return;
    NewPsCombo2.SetText(QStringLiteral("[BR]"));
    QStringList candidates;
    for (int i = 0; i < NewPsCombo1.ListCount(); ++i)
        candidates.push_back(NewPsCombo1.List(i));
    NewPsCombo1.SetText(GuessFieldSeparator(m_sample, candidates));
    // Another separator may split the record differently, and an old column number would then
    // point at other text. The list is rebuilt after the clearing so that it shows no old field
    // names.
    w.NewPSAssoc.clear();
    SetNewPSList();
}

// Shows the first record of the sample, one row for each column. With "," as separator, "a,b"
// gives the rows "a" and "b"; once column 1 has a field called Price, its row reads "b -> Price".
void TextImportPage::SetNewPSList()
{
    if (m_sample.isEmpty()) {
        NewPSList0.Clear();
        return;
    }
    // Separators may be written as placeholders such as "[BR]", so they are expanded before the
    // sample is cut.
    const QString record =
        FirstSampleRecord(m_sample, FillTemplateForCurrentRecord(NewPsCombo2.Text()), newPSOpt0.Value());
    const QStringList columns = SampleColumns(record, FillTemplateForCurrentRecord(NewPsCombo1.Text()));
    const int32_t formID = TargetFormID();
    QStringList rows;
    QList<int> data;
    rows.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const int32_t id = GetParLong(w.NewPSAssoc, Key(i));
        const QString name = GetElementName(id, formID);
        rows.push_back(name == QLatin1String("???") ? columns[i]
                                                    : columns[i] + QStringLiteral(" -> ") + name);
        data.push_back(i);
    }
    NewPSList0.Clear();
    NewPSList0.AddItems(rows, data);
}

// Lets the user pick a field of the target form for the selected column, starting from the one it
// has. Rebuilding the list loses the selection, so the row is selected again.
void TextImportPage::NewPSList_DblClick()
{
    const int row = NewPSList0.ListIndex();
    if (row < 0)
        return;
    const int32_t current = GetParLong(w.NewPSAssoc, Key(row));
    const int32_t chosen = BuildFieldList(TargetFormID(), current, QString(), QString(), QString(), -1);
    SetPar(w.NewPSAssoc, Key(row), QString::number(chosen));
    SetNewPSList();
    if (row < NewPSList0.ListCount())
        NewPSList0.SetListIndex(row);
}

// The right button takes the field away from the selected row; the pointer's position is not
// looked at. The stored 0 counts as unassigned in Finish, which looks for IDs above 0.
void TextImportPage::NewPSList_MouseUp(int button)
{
    const int row = NewPSList0.ListIndex();
    if (button != ui::vbRightButton || row < 0)
        return;
    SetPar(w.NewPSAssoc, Key(row), QStringLiteral("0"));
    SetNewPSList();
    if (row < NewPSList0.ListCount())
        NewPSList0.SetListIndex(row);
}

// Typing in a combo redraws the columns but keeps the fields assigned so far, unlike picking an
// entry.
void TextImportPage::NewPsCombo_Change(int)
{
    SetNewPSList();
}

// A picked entry can mean another form, whose fields differ, or another separator, which renumbers
// the columns. The assignments are dropped in both cases.
void TextImportPage::NewPsCombo_Click(int)
{
    w.NewPSAssoc.clear();
    SetNewPSList();
}

// Checks the form, adds an empty template, then fills it with the source, the sample and the field
// rules that suit the action or the mail source.
void TextImportPage::Finish()
{
    // The clamp also guards the records table below, which has exactly five entries.
    const int action = std::clamp(ChosenAction(), 0, 4);
    const int32_t formID = TargetFormID();
    // Records need a form to be made or filled in.
    if (formID <= 0 && action < 3) {
        // The wizard is not hidden here, so the user can still choose a form.
        ShowMessage(GetText(8100, 1), kMsgExclamation);
        return;
    }
    QString made;
    if (!AddParseTemplate(formID, made)) {
        // The last template is someone else's: nothing is written, and the caller hears a cancel.
        ShowMessage(GetText(8100, 0), kMsgExclamation);
        w.CancelButt.SetTag(QStringLiteral("1"));
        w.Hide();
        return;
    }
    DatabaseDef& db = Model().DatabaseNow;
    // The template just added is the last one, so ParserCount is at least 1 here. t refers to the
    // stored entry itself: each put changes the database's own copy.
    QString& t = db.Parsers[static_cast<size_t>(db.ParserCount - 1)];
    const auto put = [&t](const QString& key, const QString& value) { SetPar(t, key, value); };
    SetNewPSSource(t);
    put(QStringLiteral("name"), NewPSText2.Text());
    put(QStringLiteral("text"), m_sample);
    // Indexed by action: 0 and 1 give "1", 2 gives "0", and 3 and 4, which need no form, give "2".
    static const char* const records[] = {"1", "1", "0", "2", "2"};
    put(QStringLiteral("new_rec"), QLatin1String(records[action]));
    if (action == 0)
        put(QStringLiteral("sep"), QStringLiteral("1"));
    // A single field, "txt", takes the whole text from beginning to end.
    if (action == 3) {
        put(QStringLiteral("field_n"), QStringLiteral("1"));
        put(QStringLiteral("field_bl0"), QStringLiteral("[BEGIN]"));
        put(QStringLiteral("field_br0"), QStringLiteral("[END]"));
        put(QStringLiteral("field_var0"), QStringLiteral("txt"));
    }
    // Mail arrives as labelled lines, so each field is found by its label: field 0 begins after
    // "#SUBJECT: " and ends at the line break. Only the last, field 14, runs to "[END]", because a
    // message body has line breaks of its own.
    if (w.NewPSSourceType == kMailSource) {
        const QStringList& names = MailFieldNames();
        put(QStringLiteral("out_subject"), QStringLiteral("*"));
        put(QStringLiteral("field_n"), QString::number(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            put(QStringLiteral("field_bl") + Key(i), u'#' + names[i].toUpper() + QStringLiteral(": "));
            put(QStringLiteral("field_br") + Key(i),
                i == names.size() - 1 ? QStringLiteral("[END]") : QStringLiteral("[BR]"));
            put(QStringLiteral("field_var") + Key(i), names[i]);
        }
    } else if (action == 0) {
        // The separator is stored as typed, placeholder and all, not in its expanded form.
        put(QStringLiteral("sep_text"), NewPsCombo2.Text());
        put(QStringLiteral("parse_depend"), QStringLiteral("1"));
        const int rows = NewPSList0.ListCount();
        bool any = false;
        for (int i = 0; i < rows && !any; ++i)
            any = GetParLong(w.NewPSAssoc, Key(i)) > 0;
        // Once one column has a field, all columns are written, as the unassigned ones hold the
        // place of those after them. With three columns and only the second assigned to field 12,
        // field_n is 3 and the IDs are 0, 12 and 0.
        if (any) {
            put(QStringLiteral("field_n"), QString::number(rows));
            for (int i = 0; i < rows; ++i) {
                put(QStringLiteral("field_bl") + Key(i), QString());
                put(QStringLiteral("field_br") + Key(i), i == rows - 1 ? QString() : NewPsCombo1.Text());
                put(QStringLiteral("field_id") + Key(i), QString::number(GetParLong(w.NewPSAssoc, Key(i))));
            }
        }
    }
    // CancelButt's Tag is left alone on this path, which sets a finished run apart from the
    // refused one above.
    w.Hide();
}
