/*
 * Runs a modal window that edits text-output templates directly in the model, so closing it has
 * nothing to commit. FillTemplateList rebuilds the list of template places; a choice in the combo
 * goes through ShowTemplate to ShowArea, which loads one area into the edit box, and the box's
 * Change handler writes typing back. CurFormIdx, CurTemplateIdx and CurArea say what is being
 * edited, and the template is looked up from them each time instead of a pointer being kept.
 * Commands that alter the set of templates therefore refill the list when they are done. m_filling
 * marks the moments when the code, not the user, changes the controls.
 */
#include "windows/exchange/text_out_form.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "exchange/text_output_kinds.h"
#include "exchange/text_output_write.h"
#include "exchange/text_outputs.h"
#include "formula/text_formula_editor.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/options/export_target_pages.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int kTemplateWizard = 8;
constexpr QChar kCheckMark(8);
const QString kListIcon = QStringLiteral("dbnext");
const QString kCrLf = QStringLiteral("\r\n");

// The number after the four letters of a chooser or list key ("ffff12", "area3").
int KeyNumber(const QString& key)
{
    // Whatever the four letters are, they are skipped: "area3" gives 3 and "ffff12" gives 12. A
    // key without a number behind them gives -1, which the callers' range tests turn away.
    bool ok = false;
    const int n = key.mid(4).toInt(&ok);
    return ok ? n : -1;
}

// Gives null for a kind outside the loaded table, so callers test the result. The pointer leads
// into the table's own vector and should not be kept.
const TextOutKind* KindRow(int16_t kind)
{
    const std::vector<TextOutKind>& kinds = TextOutputs().Kinds;
    return kind >= 0 && kind < static_cast<int16_t>(kinds.size()) ? &kinds[static_cast<size_t>(kind)]
                                                                  : nullptr;
}

// Takes one string and returns a bool because MassReplace also hands it to ReplaceInTemplate as
// the question to ask.
bool Asked(const QString& question)
{
    return ShowMessage(question, kMsgYesNo + kMsgQuestion, QString()) == kMsgYes;
}

}  // namespace

TextOutForm::TextOutForm() : ui::Window(QStringLiteral("TextOutForm"))
{
    TmpCombo.Click = [this] { ShowTemplate(); };
    ArList.NodeClick = [this](ui::TreeNode* node) {
        if (m_filling || !node)
            return;
        // CurArea later indexes the template's Areas without another test, so a number outside 0
        // to kTemplateAreas - 1 has to be stopped here.
        const int area = KeyNumber(node->Key());
        if (area < 0 || area >= kTemplateAreas)
            return;
        CurArea = static_cast<int16_t>(area);
        ShowArea();
    };
    ArEditText.Change = [this] {
        // Text put in by ShowArea or FillTemplateList is no edit and must not be written back to a
        // template.
        if (m_filling)
            return;
        // Looked up anew for each change: deleting or sorting moves templates within their vector,
        // and a kept pointer would then name another one.
        if (TextOutTemplate* tpl = CurrentTemplate())
            tpl->Areas[static_cast<size_t>(CurArea)] = ArEditText.Text();
    };
    InsFieldButt.Click = [this] { InsertField(); };
    // These three rely on the text box that ShowTemplate hands to SetTarget. EnableCommands keeps
    // them disabled while no template is current.
    InsVarButt.Click = [] { TextFormulaEditorCalls().PopupVariables(); };
    InsMathButt.Click = [] { TextFormulaEditorCalls().InsertFormula(); };
    FormatButt.Click = [] { TextFormulaEditorCalls().EditFormat(); };
    PreviewButt.Click = [this] { Preview(); };
    toButt0.Click = [this] { NewTemplate(); };
    toButt0.ItemClick = [this](int index, const QString&) {
        if (index == 0)
            NewTemplate();
        else
            CloneCurrent();
    };
    toButt1.Click = [this] { EditProperties(); };
    toButt2.Click = [this] { DeleteTemplate(); };
    toButt3.Click = [this] { SortList(); };
    ReplaceButt.Click = [this] { MassReplace(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("to_editor.htm")); };
    // Hiding ends the modal Show in OpenTextOutputEditor, which then unloads the form.
    OkButt.Click = [this] { Hide(); };
}

// Defined here because the header only forward declares QTemporaryDir, and the unique_ptr needs
// the complete type to delete it. Its destruction also removes the preview folder with its files.
TextOutForm::~TextOutForm() = default;

void TextOutForm::Form_Load()
{
    Move(0, 0, 10500, 7500);
    OkButt.SetCaption(GetText(3, 0));
    HelpButt.SetCaption(GetText(5, 0));
    ReplaceButt.SetCaption(GetText(308, 0));
    tmpLab.SetCaption(GetText(1751, 0));
    PreviewButt.SetCaption(GetText(1750, 2));
    toButt0.SetCaption(GetText(1751, 1));
    // Emptied first so that a second load does not add the items again. Their order counts:
    // ItemClick takes 0 as new, and EnableCommands switches item 1, the clone.
    toButt0.Clear();
    toButt0.AddItem(GetText(1751, 1), QStringLiteral("new"));
    toButt0.AddItem(GetText(1751, 4), QStringLiteral("clone"));
    toButt1.SetCaption(GetText(1751, 3));
    toButt2.SetCaption(GetText(1751, 2));
    toButt2.SetToolTipText(GetText(1751, 2));
    toButt3.SetCaption(GetText(179, 3));
    InsVarButt.SetCaption(GetText(2300, 0));
    InsFieldButt.SetCaption(GetText(2300, 1));
    InsMathButt.SetCaption(GetText(2300, 2));
    FormatButt.SetCaption(GetText(2300, 3));
    TmpCombo.SetStyle(2);
    ArEditText.SetMultiLine(true);
    ArEditText.SetScrollBars(2);
    for (ui::PictureBox* band : {&SepPic0, &SepPic1, &SepPic2})
        band->SetBorderStyle(0);
    // SepPic1 is left out because Form_Resize draws its background each time it places it.
    ApplyControlBackground(SepPic0, GetText(1753, 0), false, true, true, QStringLiteral("arsel"), 0);
    ApplyControlBackground(SepPic2, GetText(1753, 2), false, true, true, QStringLiteral("arsel"), 0);
}

// Works in twips. The upper rows hang from the top edge, the lower buttons from the bottom edge,
// and ArList and ArEditText share the height between. Widths and heights that depend on the window
// are held at 0 or more, so a tiny window cannot produce a negative size.
void TextOutForm::Form_Resize()
{
    const double w = std::max(0.0, ScaleWidth());
    const double h = std::max(0.0, ScaleHeight());
    const double gap = 8.0 * ui::TwipsPerPixelX;
    const double right = std::max(0.0, w - 120);
    SepPic0.Move(120, 60, std::max(0.0, right - 120), 315);
    tmpLab.Move(120, 510, 1200, 255);
    TmpCombo.Move(1380, 465, std::max(0.0, right - 1380), 315);
    const double row = 900;
    toButt0.Move(1380, row, 1200, 375);
    toButt1.Move(2640, row, 1500, 375);
    toButt2.Move(4200, row, 1800, 375);
    toButt3.Move(6060, row, 1200, 375);
    // With 15 twips to a pixel, gap is 120 and top is 900 + 375 + 240 = 1515.
    const double top = row + 375 + 2 * gap;
    SepPic1.Move(120, top, 2400, 315);
    ApplyControlBackground(SepPic1, GetText(1753, 1), false, true, true, QStringLiteral("arsel"), 0);
    const double buttonTop = std::max(0.0, h - 375 - 120);
    // For a height of 7000 and a gap of 120, buttonTop is 6505; the list starts at 1890 and is
    // 6505 - 1515 - 375 - 240 = 4375 high.
    ArList.Move(120, top + 375, 2400, std::max(0.0, buttonTop - top - 375 - 2 * gap));
    const double boxLeft = 2640;
    const double boxWidth = std::max(0.0, right - boxLeft);
    SepPic2.Move(boxLeft, top, boxWidth, 315);
    const double insTop = top + 375;
    InsFieldButt.Move(boxLeft, insTop, 1200, 375);
    InsVarButt.Move(boxLeft + 1200 + gap, insTop, 1200, 375);
    InsMathButt.Move(boxLeft + 2 * (1200 + gap), insTop, 1500, 375);
    FormatButt.Move(boxLeft + 2 * (1200 + gap) + 1500 + gap, insTop, 1500, 375);
    const double editTop = insTop + 375 + gap;
    ArEditText.Move(boxLeft, editTop, boxWidth, std::max(0.0, buttonTop - editTop - 2 * gap));
    // These three go from right to left, each placed from the Left of the one before, so their
    // order must stay.
    OkButt.Move(std::max(0.0, w - 1200 - 120), buttonTop, 1200, 375);
    HelpButt.Move(std::max(0.0, OkButt.Left() - 1200 - gap), buttonTop, 1200, 375);
    PreviewButt.Move(std::max(0.0, HelpButt.Left() - 1200 - gap), buttonTop, 1200, 375);
    ReplaceButt.Move(boxLeft, buttonTop, 1800, 375);
}

// Only the close box is held back. The Unload call in OpenTextOutputEditor arrives with another
// mode and goes through.
void TextOutForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box hides the editor while a database is open: its caller unloads it.
    if (unloadMode == ui::vbFormControlMenu && !Globals().NoDatabase) {
        cancel = 1;
        Hide();
    }
}

void TextOutForm::Init(int16_t mode, int16_t formIndex, int16_t templateIndex)
{
    // Loading comes first, so that the combo has its style and the buttons their items before the
    // list is filled.
    Load();
    OutputMode = ValidOutputMode(mode);
    CurFormIdx = formIndex;
    // Both indexes must be set before FillTemplateList, which searches for this place and falls
    // back to the first entry if it is not listed.
    CurTemplateIdx = templateIndex;
    FillTemplateList();
    SetCaption(ReplaceStar(GetText(1750, 0), GetText(3650, OutputMode)));
}

// Null means that no template is current, and callers check for it. The result points into the
// model, so it must not be held across a call that adds, deletes or sorts templates.
TextOutTemplate* TextOutForm::CurrentTemplate() const
{
    return TemplateAt({CurFormIdx, CurTemplateIdx});
}

// Rebuilds m_places and the combo together, so that item data i means m_places[i]. The current
// place stays chosen if it is still listed; otherwise the first entry is taken. Call this after
// any change to the number, order or captions of the templates.
void TextOutForm::FillTemplateList()
{
    m_places = ListedTemplates(OutputMode);
    QStringList items;
    QList<int> data;
    int chosen = -1;
    for (size_t i = 0; i < m_places.size(); ++i) {
        items << TemplateCaption(m_places[i]);
        data << static_cast<int>(i);
        if (m_places[i] == TemplatePlace{CurFormIdx, CurTemplateIdx})
            chosen = static_cast<int>(i);
    }
    TmpCombo.Clear();
    TmpCombo.AddItems(items, data);
    if (chosen < 0 && !m_places.empty())
        chosen = 0;
    if (chosen >= 0) {
        // No call to ShowTemplate follows, so the display depends on this choice reaching the
        // combo's Click handler.
        TmpCombo.SetListIndex(chosen);
    } else {
        // Nothing is listed: the indexes are reset before the controls are emptied, so no old
        // template stays current behind an empty window.
        CurFormIdx = -1;
        CurTemplateIdx = -1;
        m_filling = true;
        ArList.Clear();
        ArEditText.SetText(QString());
        m_filling = false;
    }
    EnableCommands();
}

void TextOutForm::EnableCommands()
{
    const bool two = m_places.size() >= 2;
    toButt3.SetEnabled(two);
    ReplaceButt.SetEnabled(two);
    // Commands on the current template wait for one.
    const bool one = CurrentTemplate() != nullptr;
    for (ui::CommandButton* b :
         {&toButt1, &toButt2, &InsFieldButt, &InsVarButt, &InsMathButt, &FormatButt, &PreviewButt})
        b->SetEnabled(one);
    // Item 1 is the clone, which needs a template to copy. The item for a new template stays
    // available.
    toButt0.SetItemEnabled(1, one);
    ArEditText.SetEnabled(one);
}

// Makes the combo's choice current, points the insert commands at its record type and starts at
// area 0. Without a choice, or if the place no longer leads to a template, everything stays as it
// was.
void TextOutForm::ShowTemplate()
{
    const int at = TmpCombo.ListIndex();
    if (at < 0 || TmpCombo.ItemData(at) >= static_cast<int>(m_places.size()))
        return;
    const TemplatePlace place = m_places[static_cast<size_t>(TmpCombo.ItemData(at))];
    const TextOutTemplate* tpl = TemplateAt(place);
    if (!tpl)
        return;
    CurFormIdx = place.FormIndex;
    CurTemplateIdx = place.TemplateIndex;
    CurKind = tpl->Kind;
    // The field menu is the current template's record type's.
    TextFormulaEditorCalls().SetTarget(&ArEditText, 0, Model().Forms[CurFormIdx].ID);
    m_filling = true;
    ArList.Clear();
    if (const TextOutKind* kind = KindRow(CurKind)) {
        // Keeps a count from the table within the areas that a template can be indexed by. If the
        // kind is not in the table, the list stays empty and area 0 is still shown.
        const int areas = std::clamp<int>(kind->AreaCount, 0, kTemplateAreas);
        for (int k = 0; k < areas; ++k)
            ArList.AddRoot(QStringLiteral("area") + QString::number(k),
                           kind->AreaNames[static_cast<size_t>(k)]);
    }
    m_filling = false;
    // Reset before ShowArea reads it, since an area number from the previous template's kind need
    // not exist in this one.
    CurArea = 0;
    ShowArea();
    EnableCommands();
}

void TextOutForm::ShowArea()
{
    const TextOutTemplate* tpl = CurrentTemplate();
    if (!tpl)
        return;
    // Covers the selection as well as the text: choosing the node could otherwise come back here
    // through NodeClick.
    m_filling = true;
    ArEditText.SetText(tpl->Areas[static_cast<size_t>(CurArea)]);
    if (ui::TreeNode* node = ArList.Node(QStringLiteral("area") + QString::number(CurArea)))
        ArList.SetSelectedItem(node);
    m_filling = false;
}

void TextOutForm::SelectPlace(const TemplatePlace& place)
{
    // The indexes go first because FillTemplateList picks the entry to choose from them.
    CurFormIdx = place.FormIndex;
    CurTemplateIdx = place.TemplateIndex;
    FillTemplateList();
}

void TextOutForm::InsertField()
{
    const TextOutKind* kind = KindRow(CurKind);
    // A FieldArea of -1 allows fields in every area; any other value names the one area that takes
    // them. With FieldArea 1 and CurArea 0 the message appears and no menu opens.
    if (kind && kind->FieldArea != -1 && kind->FieldArea != CurArea) {
        ShowMessage(GetText(1772, 1), kMsgExclamation, QString());
        return;
    }
    TextFormulaEditorCalls().PopupFields();
}

void TextOutForm::NewTemplate()
{
    const int32_t formID = CurFormIdx >= 0 ? Model().Forms[CurFormIdx].ID : 0;
    const int forms = std::clamp<int>(Model().DatabaseNow.FormCount, 0, kFormSlots - 1);
    // The wizard's result does not say what it made, so the counts before and after are compared.
    // If {2, 0, 1} becomes {2, 0, 2}, the new template is at form 2, position 1.
    std::vector<int16_t> counts;
    for (int f = 0; f < forms; ++f)
        counts.push_back(Model().Forms[f].TemplateCount);
    if (!ShowWizard(kTemplateWizard, QString::number(formID), QString::number(OutputMode)))
        return;
    // The wizard appends its template to the list of the record type it was made for.
    for (int f = 0; f < forms; ++f)
        if (Model().Forms[f].TemplateCount > counts[static_cast<size_t>(f)]) {
            CurFormIdx = static_cast<int16_t>(f);
            CurTemplateIdx = static_cast<int16_t>(Model().Forms[f].TemplateCount - 1);
        }
    FillTemplateList();
}

void TextOutForm::EditProperties()
{
    TextOutTemplate* tpl = CurrentTemplate();
    if (!tpl)
        return;
    EditTextOutTemplateProps(*tpl);
    // Captions are built only when the list is filled, so a changed name shows after this call.
    FillTemplateList();
}

void TextOutForm::DeleteTemplate()
{
    if (!CurrentTemplate())
        return;
    if (!Asked(ReplaceStar(GetText(1755, 0), TmpCombo.Text())))
        return;
    FormDef& form = Model().Forms[CurFormIdx];
    // Removing B from A, B, C leaves A, C and an empty slot, with a count of 2. CurTemplateIdx is
    // not moved: 1 now means C, and if the place is no longer listed FillTemplateList goes to the
    // first entry.
    form.Templates.erase(form.Templates.begin() + CurTemplateIdx);
    // The list keeps its length, as a table whose count is what counts.
    form.Templates.emplace_back();
    --form.TemplateCount;
    FillTemplateList();
    if (m_places.empty())
        Hide();
}

void TextOutForm::SortList()
{
    QStringList names, keys, icons;
    for (int c = 0; c < kTemplateSortCriteria; ++c) {
        names << GetText(1775, static_cast<int16_t>(c));
        keys << QStringLiteral("ffff") + QString::number(c);
        icons << kListIcon;
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, kTemplateSortCriteria, keys[0], GetText(1776, 0), QString());
    if (chosen.isEmpty() || ChooserCancelMark() == QLatin1String("1"))
        return;
    const int criterion = KeyNumber(chosen);
    if (criterion < 0 || criterion >= kTemplateSortCriteria)
        return;
    // Each record type is sorted by itself, including those with no template in the present list;
    // templates never move from one type to another.
    for (int f = 0; f < Model().DatabaseNow.FormCount && f < kFormSlots - 1; ++f)
        SortTemplates(static_cast<int16_t>(f), criterion);
    // The template now at the old position becomes current.
    FillTemplateList();
}

void TextOutForm::CloneCurrent()
{
    const TextOutTemplate* tpl = CurrentTemplate();
    if (!tpl)
        return;
    bool ok = false;
    // The answer "cancel" is treated as a cancelled input, in addition to ok being false.
    const QString name = InputText(GetText(499, 3), tpl->Name + QStringLiteral(" - clone"), false, ok);
    if (!ok || name == QLatin1String("cancel"))
        return;
    // A negative result is reported as the limit per record type being reached. tpl is not used
    // after this call, which changes the list it points into.
    const int16_t made = CloneTemplate({CurFormIdx, CurTemplateIdx}, name);
    if (made < 0) {
        ShowMessage(ReplaceStar(GetText(1752, 1), QString::number(kMaxTemplatesPerForm)), kMsgExclamation,
                    QString());
        return;
    }
    SelectPlace({CurFormIdx, made});
}

void TextOutForm::Preview()
{
    const TextOutTemplate* tpl = CurrentTemplate();
    if (!tpl)
        return;
    const QString ext = GetPar(tpl->Settings, QStringLiteral("ext"));
    // The extension names the file the desktop opens: never a path or a program's type.
    if (!PreviewExtensionValid(ext)) {
        ShowMessage(ReplaceStar(GetText(8200, 1), ext), kMsgExclamation, QString());
        return;
    }
    // Made at the first preview and used again for later ones, so a new preview goes to the same
    // file name in the same folder.
    if (!m_previewDir || !m_previewDir->isValid())
        m_previewDir = std::make_unique<QTemporaryDir>(GetTempFolder() + QStringLiteral("preview-XXXXXX"));
    if (!m_previewDir->isValid())
        return;
    const QString path = QDir(m_previewDir->path()).filePath(QStringLiteral("preview.") + ext);
    // The sample records carry only an ID from 1 to 5 and the current record type; their other
    // members keep their defaults.
    std::vector<RecordData> records(5);
    for (int i = 0; i < 5; ++i) {
        records[static_cast<size_t>(i)].ID = i + 1;
        records[static_cast<size_t>(i)].FormID = Model().Forms[CurFormIdx].ID;
    }
    // A copy, which the writer may change, and which opens nothing by itself.
    TextOutTemplate copy = *tpl;
    // Only output delivered as files leaves something to open. For other kinds the preview ends
    // with the call to the writer.
    const bool files = TextOutputKindOf(copy.Kind).Delivery == OutputDelivery::Files;
    if (files)
        SetPar(copy.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
    WriteOutputFiles(path, records, 5, copy, nullptr, true);
    if (!files)
        return;
    // A kind that writes per record is opened at index.html in the preview folder, so the suffix
    // tested below is then "html" and not the template's own extension.
    const QString written = TextOutputKindOf(copy.Kind).PerRecord
                                ? QDir(m_previewDir->path()).filePath(QStringLiteral("index.html"))
                                : path;
    LastPreviewPath = written;
    if (PreviewOpensExtension(QFileInfo(written).suffix()))
        OpenUrlCall()(QUrl::fromLocalFile(written));
    else
        ShowMessage(ReplaceStar(GetText(8200, 2), written), kMsgInformation, QString());
}

void TextOutForm::MassReplace()
{
    // The templates, ticked in a check list.
    QStringList names, keys, icons;
    for (size_t i = 0; i < m_places.size(); ++i) {
        // Each row starts with character 8 and a "0" before the caption. The key holds the
        // position in m_places, which leads back to the template after the choice.
        names << QString(kCheckMark) + u'0' + TemplateCaption(m_places[i]);
        keys << QStringLiteral("ffff") + QString::number(i);
        icons << kListIcon;
    }
    const QString ticked = ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()), QString(),
                                            GetText(1777, 0), QString());
    if (ticked.isEmpty() || ChooserCancelMark() == QLatin1String("1"))
        return;
    QStringList properties = ReplaceProperties();
    QStringList propertyIcons;
    for (int i = 0; i < properties.size(); ++i)
        propertyIcons << kListIcon;
    // The property names serve as their own keys, so the answer is the name itself, and contains()
    // rejects any other.
    QStringList propertyKeys = properties;
    const QString property =
        ShowFieldChooser(properties, propertyKeys, propertyIcons, static_cast<int>(properties.size()),
                         QString(), GetText(1777, 1), QString());
    if (property.isEmpty() || ChooserCancelMark() == QLatin1String("1") || !properties.contains(property))
        return;
    // A password's texts are typed unseen.
    const bool secret = property == QLatin1String(kPasswordProperty);
    bool ok = false;
    const QString find = InputText(GetText(1777, 2), QString(), secret, ok);
    if (!ok || find.isEmpty() || find == QLatin1String("cancel"))
        return;
    const QString replacement = InputText(GetText(1777, 3), QString(), secret, ok);
    if (!ok || replacement.isEmpty() || replacement == QLatin1String("cancel"))
        return;
    int changed = 0;
    // The answer "ffff0", line break, "ffff2" stands for places 0 and 2. m_places must not be
    // refilled inside this loop, or the remaining positions would mean other templates.
    for (const QString& key : ticked.split(kCrLf, Qt::SkipEmptyParts)) {
        const int at = KeyNumber(key);
        if (at < 0 || at >= static_cast<int>(m_places.size()))
            continue;
        if (TextOutTemplate* tpl = TemplateAt(m_places[static_cast<size_t>(at)]))
            changed += ReplaceInTemplate(*tpl, property, find, replacement, Asked);
    }
    // The name is part of the combo's captions, so the list is rebuilt; for other properties
    // reloading the current template is enough.
    if (property == QLatin1String("Name"))
        FillTemplateList();
    else
        ShowTemplate();
    if (changed == 0)
        ShowMessage(GetText(1777, 7), kMsgExclamation, QString());
}

TextOutForm& TextOutEditor()
{
    return ui::Default<TextOutForm>();
}

void OpenTextOutputEditor(int16_t mode, int16_t formIndex, int16_t templateIndex)
{
    // Init sets the place before the window appears, because the modal Show returns only when the
    // form has been hidden.
    TextOutForm& form = TextOutEditor();
    form.Init(mode, formIndex, templateIndex);
    form.Show(ui::vbModal);
    form.Unload();
}
