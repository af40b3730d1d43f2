/*
 * Builds entry forms out of field lists, with the fields coming from plain type codes or from the
 * value fields of existing forms. ReadFormTemplates and TemplateFieldList turn existing forms into
 * such lists, and BuildTypeFormFrom creates the elements, has LayOutTypeColumns choose the columns
 * and then places everything. AddRelation extends a form at its lower edge with a list of related
 * records. The forms are edited directly in Model().Forms, and saving them is left to the callers.
 */
#include "data/form_templates.h"

#include "common/action_string.h"
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/database/table_style_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

// The layout, in twips.
constexpr int32_t kLabelColumn = 1500;
constexpr int32_t kColumnGap = 400;
constexpr int32_t kRowSpacing = 180;
constexpr int32_t kMargin = 200;
constexpr int32_t kImageHeight = 2000;
constexpr int32_t kMultiTextHeight = 1000;
constexpr int32_t kSmallestFieldWidth = 1000;
constexpr int32_t kButtonWidth = 1500;

const QString kLineEnd = QStringLiteral("\r\n");

// Distance from one row's top to the next, rounded down to whole hundreds. A height of 350 gives
// 530 and so 500; the rounding still leaves at least 81 twips between the rows.
int32_t RowStep(int32_t height)
{
    return static_cast<int32_t>(std::floor((height + kRowSpacing) / 100.0)) * 100;
}

// Takes 60 percent of the screen, subtracts label columns and gaps, and shares the rest out in
// whole hundreds. A width of 20000 with two columns leaves 12000 - 3000 - 400 = 8600, or 4300
// each. Many columns on a narrow screen can make it negative, which LayOutTypeColumns handles by
// using fewer.
int32_t FieldWidthFor(int columns, double screenWidth)
{
    const double room = screenWidth * 0.6 - kLabelColumn * columns - kColumnGap * (columns - 1);
    return static_cast<int32_t>(std::floor(room / (100.0 * columns))) * 100;
}

// The pointer leads into the form's own element vector, so it holds only until that vector
// changes. It is null when the ID is not there.
const ElementDef* TemplateElement(const FormDef& form, int32_t id)
{
    for (int16_t e = 0; e < form.ElementCount && e < static_cast<int16_t>(form.Elements.size()); ++e)
        if (form.Elements[static_cast<size_t>(e)].ID == id)
            return &form.Elements[static_cast<size_t>(e)];
    return nullptr;
}

// The kind a field becomes; a template element missing from the copy becomes a text field.
int16_t FieldKind(const WizardField& field, const FormDef& templateForm)
{
    // A TemplateFormID of -1 marks a field made from a type code, not copied from a form.
    if (field.TemplateFormID == -1)
        return MakeTypeElement(field.TypeCode).Kind;
    const ElementDef* el = TemplateElement(templateForm, field.TemplateElementID);
    return el ? el->Kind : kElementText;
}

// A label holds no value and nothing points at it, so it leaves the form as the designer
// removes one: the last element takes its place.
void DropLabel(FormDef& form, int16_t index)
{
    const auto last = static_cast<size_t>(form.ElementCount - 1);
    form.Elements[static_cast<size_t>(index)] = form.Elements[last];
    form.Elements[last] = ElementDef{};
    --form.ElementCount;
}

// Sets up the element at the place after the last one and then counts it in. The return value is
// an index, which callers use to fetch their reference afterwards.
int16_t AppendElement(int32_t formIndex, int16_t kind)
{
    FormDef& form = Model().Forms[formIndex];
    const int16_t e = form.ElementCount;
    InitFormFields(formIndex, e, kind);
    ++form.ElementCount;
    return e;
}

}  // namespace

ElementDef MakeTypeElement(int32_t code)
{
    struct Row {
        int16_t Kind;
        bool Text;
    };
    // The row number is the type code. Codes 0 to 5 are all text elements and differ only in the
    // ttype parameter, which stores the code; 6 to 9 have kinds of their own and need no ttype.
    static const Row rows[kFieldTypeCodes] = {
        {kElementText, true},   {kElementText, true},  {kElementText, true},   {kElementText, true},
        {kElementText, true},   {kElementText, true},  {kElementCombo, false}, {kElementMultiText, false},
        {kElementImage, false}, {kElementFlag, false},
    };
    ElementDef el;
    // A code outside the table gives a default element.
    if (code < 0 || code >= kFieldTypeCodes)
        return el;
    el.Kind = rows[code].Kind;
    if (rows[code].Text)
        SetPar(el.Params, QStringLiteral("ttype"), QString::number(code));
    return el;
}

// Writes two lines per field, the name and then its element ID. Fields A with ID 3 and B with ID 5
// give the lines A, 3, B, 5. FieldIDs must be as long as FieldNames.
QString FormTemplate::FieldTag() const
{
    QString tag;
    for (int i = 0; i < FieldNames.size(); ++i)
        tag += FieldNames[i] + kLineEnd + QString::number(FieldIDs[static_cast<size_t>(i)]) + kLineEnd;
    return tag;
}

std::vector<FormTemplate> ReadFormTemplates()
{
    std::vector<FormTemplate> out;
    const ModelState& m = Model();
    for (int f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        FormTemplate t;
        t.ID = form.ID;
        t.Name = form.Name;
        t.Icon = form.Icon;
        for (int16_t e = 0; e < form.ElementCount && e < static_cast<int16_t>(form.Elements.size()); ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            // Elements that keep no value are passed over. The three lists below grow together, so
            // one index refers to the same field in each.
            if (!FieldKeepsValue(el, false))
                continue;
            t.FieldNames << el.Name;
            t.FieldIDs.push_back(el.ID);
            t.KindCodes << ElementKindCode(el);
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<WizardField> TemplateFieldList(const FormTemplate& t)
{
    std::vector<WizardField> fields;
    for (int i = 0; i < t.FieldNames.size() && i < kMaxListedFields; ++i) {
        WizardField f;
        f.Name = t.FieldNames[i];
        f.TemplateFormID = t.ID;
        f.TemplateElementID = t.FieldIDs[static_cast<size_t>(i)];
        fields.push_back(f);
    }
    return fields;
}

// Chooses as many columns as keep each within about half the screen's height, then gives columns
// up while the fields would be narrower than the minimum. screenHeight must not be 0.
TypeFormColumns LayOutTypeColumns(double totalHeight, double screenWidth, double screenHeight)
{
    TypeFormColumns c;
    // A total of 9000 on a screen 12000 high is 1.5 half screens, which gives 2 columns.
    c.Columns = static_cast<int16_t>(std::floor(totalHeight / (screenHeight * 0.5)) + 1);
    c.Columns = std::max<int16_t>(c.Columns, 1);
    c.FieldWidth = FieldWidthFor(c.Columns, screenWidth);
    // Too narrow a screen keeps one column at the width it has.
    while (c.FieldWidth < kSmallestFieldWidth && c.Columns > 1) {
        --c.Columns;
        c.FieldWidth = FieldWidthFor(c.Columns, screenWidth);
    }
    // A lone column would otherwise take the full 60 percent of the screen; a width of 10500
    // becomes 5250. This comes after the loop, so the minimum width is not applied to the halved
    // value.
    if (c.Columns == 1)
        c.FieldWidth /= 2;
    // With fewer columns than first counted, each column is taller: the fields then fill the
    // columns the width has room for.
    c.ColumnHeight = totalHeight / c.Columns;
    c.FormWidth = 2 * kMargin + c.Columns * (kLabelColumn + c.FieldWidth) + (c.Columns - 1) * kColumnGap;
    return c;
}

// Replaces all elements of the form at formIndex. The fields sit at 0 to n - 1 and their labels at
// n to 2n - 1, a pairing the placing loop depends on until labels are dropped. The caller's field
// list may come back cut or with a Comment field added.
void BuildTypeFormFrom(int32_t formIndex, std::vector<WizardField>& fields, const FormDef& templateForm,
                       const QString& name, const ScreenTwips& screen)
{
    if (fields.size() > static_cast<size_t>(kMaxListedFields))
        fields.resize(static_cast<size_t>(kMaxListedFields));
    bool anyText = false;
    for (const WizardField& f : fields)
        anyText = anyText || FieldKind(f, templateForm) == kElementText;
    // The form gets at least one text field. This also covers an empty list, so n is at least 1
    // and Elements[0] exists when the title is set below. The addition follows the cut, so the
    // list can end one over the limit.
    if (!anyText) {
        WizardField comment;
        comment.Name = QStringLiteral("Comment");
        fields.push_back(comment);
    }
    const auto n = static_cast<int16_t>(fields.size());

    FormDef& form = Model().Forms[formIndex];
    form.Name = name;
    form.Elements.clear();
    form.ElementCount = 0;
    // Room for fields and labels plus four more, of which the note and the two buttons take up to
    // three. Sizing it ahead matters because the loops below hold references into the vector.
    form.Elements.resize(static_cast<size_t>(2 * n) + 4);
    std::vector<int32_t> steps(static_cast<size_t>(n));
    double total = 0;
    for (int16_t i = 0; i < n; ++i) {
        const WizardField& f = fields[static_cast<size_t>(i)];
        const int16_t kind = FieldKind(f, templateForm);
        InitFormFields(formIndex, i, kind);
        ElementDef& el = form.Elements[static_cast<size_t>(i)];
        if (f.TemplateFormID != -1) {
            if (const ElementDef* t = TemplateElement(templateForm, f.TemplateElementID))
                el.Params = t->Params;
        } else if (kind == kElementText) {
            SetPar(el.Params, QStringLiteral("ttype"), QString::number(f.TypeCode));
        }
        el.Name = f.Name;
        // The heights have to be set before RowStep reads them, since the steps decide the column
        // count and the wrapping.
        if (kind == kElementImage)
            el.Height = kImageHeight;
        else if (kind == kElementMultiText)
            el.Height = kMultiTextHeight;
        InitFormFields(formIndex, static_cast<int16_t>(n + i), kElementLabel);
        form.Elements[static_cast<size_t>(n + i)].Name = f.Name + QLatin1Char(':');
        steps[static_cast<size_t>(i)] = RowStep(el.Height);
        total += steps[static_cast<size_t>(i)];
    }
    form.ElementCount = static_cast<int16_t>(2 * n);
    form.TitleFieldID = form.Elements[0].ID;
    form.Elements[0].Font.Bold = true;

    const TypeFormColumns c = LayOutTypeColumns(total, screen.Width, screen.Height);
    form.Width = c.FormWidth;
    const int32_t firstSheet = form.SheetCount > 0 ? form.Sheets[0].ID : 0;
    double x = kMargin, y = kMargin;
    int32_t lowest = 0;
    std::vector<int16_t> dropped;
    for (int16_t i = 0; i < n; ++i) {
        ElementDef& el = form.Elements[static_cast<size_t>(i)];
        ElementDef& label = form.Elements[static_cast<size_t>(n + i)];
        el.SheetID = firstSheet;
        label.SheetID = firstSheet;
        label.Left = static_cast<int32_t>(x);
        label.Top = static_cast<int32_t>(y);
        label.Width = kLabelColumn - 100;
        // The label follows its field's height only between 250 and 500, so an image 2000 high
        // gets a label of 500.
        label.Height = std::clamp<int32_t>(el.Height, 250, 500);
        if (el.Kind == kElementButtonField || el.Kind == kElementFlag)
            el.BackColor = form.FormBackColor;
        if (el.Kind == kElementFlag && static_cast<int>(dropped.size()) < kMaxDroppedFlagLabels)
            dropped.push_back(static_cast<int16_t>(n + i));
        el.Left = static_cast<int32_t>(x) + kLabelColumn;
        el.Top = static_cast<int32_t>(y);
        el.Width = c.FieldWidth;
        // An image is kept from stretching across a wide field: at a height of 2000, a field wider
        // than 3400 is cut to 2800.
        if (el.Kind == kElementImage && c.FieldWidth > 1.7 * el.Height)
            el.Width = static_cast<int32_t>(std::lround(1.4 * el.Height));
        lowest = std::max(lowest, el.Top + el.Height);
        y += steps[static_cast<size_t>(i)];
        // Tested after the field is placed, so a column takes the field that crosses its height.
        // With a height of 4500 and steps of 500, y reaches 4700 after nine fields and the tenth
        // starts the next column. lowest therefore records the real lower edge.
        if (y > c.ColumnHeight) {
            y = kMargin;
            x += kLabelColumn + c.FieldWidth + kColumnGap;
        }
    }
    // From the highest index down, because DropLabel fills the gap with the last element. With
    // labels at 3, 4, 5 and both 3 and 5 to go, dropping 3 first would move label 5 into its
    // place.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        DropLabel(form, *it);
    form.Height = std::max<int32_t>(static_cast<int32_t>(std::floor((lowest + kMargin) / 100.0)) * 100, 1000);

    const int32_t px = Globals().TwipsX, py = Globals().TwipsY;
    // The note goes on the second sheet; a form of one sheet goes without it.
    if (form.SheetCount >= 2) {
        const int16_t e = AppendElement(formIndex, kElementLabel);
        ElementDef& note = form.Elements[static_cast<size_t>(e)];
        note.SheetID = form.Sheets[1].ID;
        note.Left = 15 * px;
        note.Width = form.Width - 30 * px;
        note.Height = 40 * py;
        // Centred on the height before the strip for the buttons is added.
        note.Top = static_cast<int32_t>(std::lround((form.Height - note.Height) / 2.0));
        note.Name = GetText(1975, 1);
        SetPar(note.Params, QStringLiteral("mlinetext"), GetText(1975, 2));
        note.Alignment = 2;
    }
    // The extra strip holds the two buttons, which are placed from the new lower edge and so must
    // come after this.
    form.Height += 700;
    const char* moves[] = {"prevrec", "nextrec"};
    for (int k = 0; k < 2; ++k) {
        const int16_t e = AppendElement(formIndex, kElementActionButton);
        ElementDef& b = form.Elements[static_cast<size_t>(e)];
        b.Width = kButtonWidth;
        // With px at 15 the buttons start at 300 and 1875, which leaves a gap of 75.
        b.Left = 20 * px + k * (5 * px + kButtonWidth);
        b.Top = form.Height - b.Height - 300;
        b.Name = GetText(1987, k);
        b.SheetID = firstSheet;
        SetPar(b.Params, QStringLiteral("action"), ActionStrFromCode(QLatin1String(moves[k])));
    }
    SetPar(form.Params, QStringLiteral("just_created"), QStringLiteral("1"));
}

// Places the list at the form's present lower edge and then lengthens the form by its height plus
// 200. A form 5000 high gets a multi list at 5000 and ends at 7200. With multi false the list is
// one low row of 350 without a header.
void AddRelation(int32_t fromIndex, int32_t toIndex, bool multi)
{
    ModelState& m = Model();
    const FormDef& to = m.Forms[toIndex];
    const int32_t toID = to.ID;
    const QString toName = to.Name;
    const int32_t root = GetRootDefault(toID, kTopRootID);
    const int16_t e = AppendElement(fromIndex, kElementMultiRecord);
    FormDef& from = m.Forms[fromIndex];
    ElementDef& list = from.Elements[static_cast<size_t>(e)];
    SetPar(list.Params, QStringLiteral("rel_root"), QString::number(root));
    SetPar(list.Params, QStringLiteral("rel_rectype"), QString::number(toID));
    SetPar(list.Params, QStringLiteral("onevent_use3"), QStringLiteral("2"));
    InitTableStyle(list.Params, toID, 0, kTableStyleOfForm, QLatin1String(kNewStyleName));
    if (!multi)
        SetPar(list.Params, QStringLiteral("ts_header"), QStringLiteral("0"));
    list.Name = multi ? GetPluralName(toName, QString()) : toName;
    list.Height = multi ? 2000 : 350;
    list.Left = 1500;
    list.Top = from.Height;
    // The 1700 covers the left offset of 1500 and 200 on the right. A form 12400 wide would give
    // 10700, which is held to 10000.
    list.Width = std::clamp<int32_t>(from.Width - 1700, 1000, 10000);
    from.Height += list.Height + 200;
    // Name and top are copied out before the label is appended, so nothing relies on the list
    // reference once the element vector has been touched again.
    const QString listName = list.Name;
    const int32_t top = list.Top;
    const int16_t l = AppendElement(fromIndex, kElementLabel);
    ElementDef& label = m.Forms[fromIndex].Elements[static_cast<size_t>(l)];
    label.Name = listName + QLatin1Char(':');
    label.Top = top;
    label.Left = 200;
    label.Width = 2000;
}

// Forms plurals only when the language is English: Company becomes Companies, Contact becomes
// Contacts, and a name already ending in s stays as it is. Other languages get the name unchanged,
// and the fallback is used just for an empty name.
QString GetPluralName(const QString& name, const QString& fallback)
{
    if (name.isEmpty())
        return fallback;
    if (Options().LangCode != QLatin1String("eng"))
        return name;
    if (name.endsWith(QLatin1Char('y')))
        return name.left(name.size() - 1) + QStringLiteral("ies");
    if (!name.endsWith(QLatin1Char('s')))
        return name + QLatin1Char('s');
    return name;
}
