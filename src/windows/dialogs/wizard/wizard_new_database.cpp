#include "windows/dialogs/wizard/wizard_new_database.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/database/database_close.h"
#include "engine/model/element_kind_icons.h"
#include "engine/model/element_kinds.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/form_templates.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/startup/file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <utility>

namespace {

constexpr int kEnter = 13;
const QString kLineEnd = QStringLiteral("\r\n");

QString NodeKey(int index)
{
    return QStringLiteral("fiel") + QString::number(index);
}

QString CanonicalOrSelf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

}  // namespace

bool IsOpenDatabaseFile(const QString& path)
{
    return !Globals().NoDatabase && CanonicalOrSelf(path) == CanonicalOrSelf(Model().DatabaseNow.FilePath);
}

QString DefaultNewDatabasePath(const QString& folder, const QString& extension)
{
    QString n;
    while (QFileInfo::exists(folder + QStringLiteral("MyDB") + n + extension))
        n = QString::number(ClampedInt32(ValD(n)) + int64_t(1));
    return folder + QStringLiteral("MyDB") + n + extension;
}

QString StageEmptyDatabase(const QString& emptyPath, const QString& path)
{
    if (!QFileInfo::exists(emptyPath))
        return QString();
    const QFileInfo target(path);
    const QString staged =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".new");
    QFile::remove(staged);
    if (!QFile::copy(emptyPath, staged)) {
        QFile::remove(staged);
        return QString();
    }
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
    return staged;
}

bool PlaceStagedDatabase(const QString& staged, const QString& path)
{
    if ((QFileInfo::exists(path) && !QFile::remove(path)) || !QFile::rename(staged, path)) {
        QFile::remove(staged);
        return false;
    }
    return true;
}

NewDatabasePage::NewDatabasePage(WizardForm& form)
    : NewDBFrame0(&form, QStringLiteral("NewDBFrame"), 0),
      NewDBFrame1(&form, QStringLiteral("NewDBFrame"), 1),
      NewDBFrame3(&form, QStringLiteral("NewDBFrame"), 3),
      NewDBLab2(&NewDBFrame0, QStringLiteral("NewDBLab"), 2),
      NewDBLab0(&NewDBFrame0, QStringLiteral("NewDBLab"), 0),
      NewDBDTCombo(&NewDBFrame0, QStringLiteral("NewDBDTCombo"), -1, ui::vbComboDropdownList),
      NewDBCheck0(&NewDBFrame0, QStringLiteral("NewDBCheck"), 0),
      NewDbFormText(&NewDBFrame0, QStringLiteral("NewDbFormText")),
      NewDBLab3(&NewDBFrame0, QStringLiteral("NewDBLab"), 3),
      NewDBLab4(&NewDBFrame1, QStringLiteral("NewDBLab"), 4),
      NewDBFields(&NewDBFrame1, QStringLiteral("NewDBFields")),
      NewDBButt2(&NewDBFrame1, QStringLiteral("NewDBButt"), 2),
      NewDBButt1(&NewDBFrame1, QStringLiteral("NewDBButt"), 1),
      FF2Butt2(&NewDBFrame1, QStringLiteral("FF2Butt"), 2),
      FF2Butt3(&NewDBFrame1, QStringLiteral("FF2Butt"), 3),
      NewDBLab7(&NewDBFrame3, QStringLiteral("NewDBLab"), 7),
      NewDBLab1(&NewDBFrame3, QStringLiteral("NewDBLab"), 1),
      NewDBButt0(&NewDBFrame3, QStringLiteral("NewDBButt"), 0),
      NewDBEditFormCheck(&NewDBFrame3, QStringLiteral("NewDBEditFormCheck")),
      FieldIcons(&form, QStringLiteral("FieldIcons")), w(form)
{
    NewDBCheck0.Click = [this] { NewDBCheck_Click(); };
    NewDBDTCombo.Click = [this] { NewDBDTCombo_Click(); };
    NewDBButt0.Click = [this] { NewDBButt_Click(0); };
    NewDBButt1.Click = [this] { NewDBButt_Click(1); };
    NewDBButt2.Click = [this] { NewDBButt_Click(2); };
    FF2Butt2.Click = [this] { FF2Butt_Click(2); };
    FF2Butt3.Click = [this] { FF2Butt_Click(3); };
    NewDBFields.NodeClick = [this](ui::TreeNode* node) { NewDBFields_NodeClick(node); };
    NewDBFields.KeyPress = [this](int& key) {
        if (key != kEnter)
            return;
        key = 0;
        NewDBFields.StartLabelEdit();
    };
    NewDBFields.AfterLabelEdit = [this](int& cancel, QString& text) {
        if (cancel || FieldIndex < 0 || FieldIndex >= static_cast<int>(FieldList.size()))
            return;
        FieldList[static_cast<size_t>(FieldIndex)].Name = text;
    };
}

void NewDatabasePage::Load()
{
    const double width = WizardForm::PageWidth() - 240;
    NewDBLab2.Move(120, 120, width, 255);
    NewDBLab0.Move(120, 480, width, 255);
    NewDBDTCombo.Move(120, 760, width, 315);
    NewDBDTCombo.SetStyle(ui::vbComboDropdownList);
    NewDBLab3.Move(360, 1140, width - 240, 900);
    NewDBLab3.SetWordWrap(true);
    NewDBCheck0.Move(120, 2160, width, 285);
    NewDbFormText.Move(360, 2480, width - 240, 315);
    NewDbFormText.SetText(QStringLiteral("Contract"));
    NewDBLab2.SetCaption(GetText(1973, 0));
    NewDBLab0.SetCaption(GetText(1970, 1));
    NewDBCheck0.SetCaption(GetText(1973, 1));

    NewDBLab4.Move(120, 120, width, 255);
    NewDBFields.Move(120, 420, 3300, 2760);
    NewDBFields.SetLabelEdit(ui::tvwManual);
    NewDBFields.SetHideSelection(false);
    const double buttonLeft = 3540, buttonWidth = WizardForm::PageWidth() - buttonLeft - 120;
    NewDBButt2.Move(buttonLeft, 420, buttonWidth, 375);
    NewDBButt1.Move(buttonLeft, 855, buttonWidth, 375);
    FF2Butt2.Move(buttonLeft, 1500, buttonWidth, 375);
    FF2Butt3.Move(buttonLeft, 1935, buttonWidth, 375);
    NewDBButt2.SetCaption(GetText(1973, 5));
    NewDBButt1.SetCaption(GetText(1973, 6));
    FF2Butt2.SetCaption(GetText(1977, 0));
    FF2Butt3.SetCaption(GetText(1977, 1));
    FieldIcons.SetImageSize(16, 16);
    for (const QString& key : ElementKindIconKeys())
        if (!key.isEmpty())
            FieldIcons.Add(key, ElementKindIcon(key));
    NewDBFields.SetImageList(&FieldIcons);

    NewDBLab7.Move(120, 120, width, 255);
    NewDBLab1.Move(120, 420, width, 600);
    NewDBLab1.SetWordWrap(true);
    NewDBButt0.Move(120, 1080, 1500, 375);
    NewDBEditFormCheck.Move(120, 1680, width, 285);
    NewDBLab7.SetCaption(GetText(1976, 1));
    NewDBButt0.SetCaption(GetText(1970, 2));
    NewDBEditFormCheck.SetCaption(GetText(1975, 0));
}

void NewDatabasePage::SetUp()
{
    w.UseWizOpt0.SetCaption(GetText(1971, 0));
    w.UseWizOpt1.SetCaption(GetText(1971, 1));
    LoadFormTemplates(w);
    NewDBLab1.SetCaption(DefaultNewDatabasePath(GetSpecialFolder(5), Product().DbExt));
    NewDBCheck_Click();
}

void NewDatabasePage::ShowStep()
{
    w.Steps.StepCount = 4;
    const int16_t step = w.Steps.StepNow;
    w.UseWizFrame.SetVisible(step == 0);
    NewDBFrame0.SetVisible(step == 1);
    NewDBFrame1.SetVisible(step == 2);
    NewDBFrame3.SetVisible(step == 3);
    NewDBEditFormCheck.SetVisible(true);
}

void NewDatabasePage::AfterNext()
{
    if (w.UseWizOpt0.Value() && w.Steps.StepNow == 1)
        w.Steps.StepNow = 3;
    if (w.Steps.StepNow == 2) {
        NewDBLab4.SetCaption(ReplaceStar(GetText(1973, 2), GetNewTypeName()));
        NewTypeName = GetNewTypeName();
    }
}

QString NewDatabasePage::GetNewTypeName() const
{
    return NewDBCheck0.Value() != ui::vbChecked ? NewDBDTCombo.Text() : NewDbFormText.Text();
}

QString NewDatabasePage::KindCodeOf(const WizardField& field) const
{
    if (field.TemplateFormID != -1)
        return GetPar(TemplateKinds, QString::number(field.TemplateFormID) + QLatin1Char('-') +
                                         QString::number(field.TemplateElementID));
    ElementDef el = MakeTypeElement(field.TypeCode);
    el.ID = 1;
    return ElementKindCode(el);
}

void NewDatabasePage::AddFieldNode(int index)
{
    const WizardField& f = FieldList[static_cast<size_t>(index)];
    const QString code = KindCodeOf(f);
    ui::TreeNode* node = NewDBFields.AddRoot(NodeKey(index), f.Name, code);
    Q_UNUSED(node);
}

void NewDatabasePage::FillFieldTree()
{
    NewDBFields.Clear();
    for (int i = 0; i < static_cast<int>(FieldList.size()); ++i)
        AddFieldNode(i);
    const std::vector<ui::TreeNode*> nodes = NewDBFields.Nodes();
    NewDBFields_NodeClick(nodes.empty() ? nullptr : nodes.front());
}

void NewDatabasePage::NewDBCheck_Click()
{
    const bool own = NewDBCheck0.Value() == ui::vbChecked;
    NewDBDTCombo.SetEnabled(!own);
    NewDbFormText.SetEnabled(own);
    NewDBLab3.SetVisible(!own);
    if (own)
        SafeSetFocus(NewDbFormText);
    NewDBDTCombo_Click();
}

void NewDatabasePage::NewDBDTCombo_Click()
{
    FieldList.clear();
    if (NewDBDTCombo.Enabled()) {
        const int chosen = NewDBDTCombo.ListIndex();
        if (chosen >= 0 && chosen < static_cast<int>(Templates.size())) {
            FieldList = TemplateFieldList(Templates[static_cast<size_t>(chosen)]);
            QStringList names;
            for (const WizardField& f : FieldList)
                names << f.Name;
            NewDBLab3.SetCaption(names.join(QStringLiteral(", ")) + QLatin1Char(' ') + GetText(1976, 0));
        } else {
            NewDBLab3.SetCaption(QString());
        }
    } else {
        WizardField title;
        title.Name = QStringLiteral("Record Title");
        FieldList.push_back(title);
    }
    FieldIndex = 0;
    FillFieldTree();
}

void NewDatabasePage::NewDBFields_NodeClick(ui::TreeNode* node)
{
    if (w.Steps.WizKind != kWizardNewDatabase || !node)
        return;
    const std::vector<ui::TreeNode*> nodes = NewDBFields.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node)
            FieldIndex = static_cast<int>(i);
    NewDBFields.SetSelectedItem(node);
}

void NewDatabasePage::NewDBButt_Click(int index)
{
    if (index == 0)
        ChooseLocation();
    else if (index == 1)
        DeleteField();
    else if (index == 2)
        AddField();
}

void NewDatabasePage::AddField()
{
    // One place stays for "Comment", which the built form gains when it has no text field.
    if (static_cast<int>(FieldList.size()) >= kMaxListedFields) {
        ShowMessage(GetText(1978, 1), kMsgExclamation, QString());
        return;
    }
    const QStringList names = GetText(1972, 0).split(QLatin1Char(';'));
    QStringList keys, icons;
    for (int i = 0; i < names.size(); ++i) {
        keys << QString::number(i);
        ElementDef el = MakeTypeElement(i);
        el.ID = 1;
        icons << ElementKindCode(el);
    }
    const QString chosen = ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()), QString(),
                                            GetText(1973, 3), GetText(1973, 7));
    if (chosen.isEmpty())
        return;
    bool ok = false;
    const QString name = InputText(GetText(1978, 0), QString(), false, ok);
    if (!ok)
        return;
    WizardField f;
    f.Name = name;
    f.TypeCode = static_cast<int16_t>(chosen.toInt());
    FieldList.push_back(f);
    const int index = static_cast<int>(FieldList.size()) - 1;
    AddFieldNode(index);
    NewDBFields_NodeClick(NewDBFields.Node(NodeKey(index)));
}

void NewDatabasePage::DeleteField()
{
    if (FieldList.size() <= 1) {
        ShowMessage(GetText(552, 4), kMsgExclamation, QString());
        return;
    }
    if (FieldIndex < 0 || FieldIndex >= static_cast<int>(FieldList.size()))
        return;
    FieldList.erase(FieldList.begin() + FieldIndex);
    FieldIndex = std::min(FieldIndex, static_cast<int>(FieldList.size()) - 1);
    const int keep = FieldIndex;
    FillFieldTree();
    FieldIndex = keep;
    NewDBFields_NodeClick(NewDBFields.Node(NodeKey(FieldIndex)));
}

void NewDatabasePage::FF2Butt_Click(int index)
{
    const int move = 2 * (index - 2) - 1;
    const int target = FieldIndex + move;
    if (target < 0 || target >= static_cast<int>(FieldList.size())) {
        MessageBoxes().Beep();
        return;
    }
    std::swap(FieldList[static_cast<size_t>(FieldIndex)], FieldList[static_cast<size_t>(target)]);
    FillFieldTree();
    FieldIndex = target;
    NewDBFields_NodeClick(NewDBFields.Node(NodeKey(target)));
}

void NewDatabasePage::ChooseLocation()
{
    const QString path = AskSaveFile(Globals().OpenFileFilter, GetText(1066, 1), NewDBLab1.Caption(), false);
    if (path != QLatin1String("cancel") && !path.isEmpty())
        NewDBLab1.SetCaption(path);
}

bool NewDatabasePage::Finish()
{
    const QString path = NewDBLab1.Caption();
    const bool withType = w.UseWizOpt1.Value();
    if (withType && NewTypeName.trimmed().isEmpty()) {
        ShowMessage(GetText(1978, 2), kMsgExclamation, QString());
        return false;
    }
    // The open database is never the copy's target: copying over it would lose it.
    if (IsOpenDatabaseFile(path)) {
        ShowMessage(ReplaceStar(GetText(1978, 4), path), kMsgExclamation, QString());
        return false;
    }
    // The copy is made before the open database closes, so that a target that cannot be
    // written leaves that database open; the page stays up until the new one is open.
    const QString empty = Globals().AppPath + Globals().EngineDir + QStringLiteral("empty") + Product().DbExt;
    const QString staged = StageEmptyDatabase(empty, path);
    if (staged.isEmpty()) {
        ShowMessage(ReplaceStar(GetText(1978, 3), path), kMsgExclamation, QString());
        return false;
    }
    if (!Globals().NoDatabase && !WizardCalls().TryCloseDatabase()) {
        QFile::remove(staged);
        return false;
    }
    if (!PlaceStagedDatabase(staged, path) || !OpenDatabase(path, false, QString(), QString())) {
        ShowMessage(ReplaceStar(GetText(1978, 3), path), kMsgExclamation, QString());
        return false;
    }
    w.Hide();
    QCoreApplication::processEvents();
    if (withType) {
        BuildTypeForm(w);
        PrepareAllElements();
        SaveHeadEl(Model().DatabaseNow);
        SaveFormsEl();
        WizardCalls().frSetRoot(Model().RootNow.ID, 0, false);
    }
    return true;
}
