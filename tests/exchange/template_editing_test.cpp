// What the template editor does to the template lists: the kinds a mode lists, the places of
// the listed templates, the stable sort, a clone, the mass replace and the preview's names.
#include "exchange/template_editing.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/users/secret_store.h"
#include "exchange/text_outputs.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TemplateEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model and the text table are shared by the whole process, so they are reset before
        // and after each test to keep templates from leaking into the next.
        ResetAllModuleState();
        LoadEnglishTexts();
        // Sealing a password uses a key under the temporary folder, so the tests neither need nor
        // touch a key kept elsewhere.
        SecretKeyPath() = dir_.filePath(QStringLiteral("keys/secret.key"));
    }
    void TearDown() override { ResetAllModuleState(); }

    // A record type at the index with templates of the kinds, named t0, t1, ...
    static FormDef& Form(int index, std::vector<int16_t> kinds)
    {
        ModelState& m = Model();
        // The count only grows. Form(50) after Form(1) makes it 51, and the record types in
        // between exist without templates.
        m.DatabaseNow.FormCount = std::max<int32_t>(m.DatabaseNow.FormCount, index + 1);
        FormDef& f = m.Forms[index];
        f.ID = 100 + index;
        f.Name = QStringLiteral("Type") + QString::number(index);
        for (int16_t k : kinds) {
            AddOutputTemplate(static_cast<int16_t>(index), k);
            // The number is taken from the count after adding, so the name matches the template's
            // index: the first is t0.
            f.Templates.back().Name = QStringLiteral("t") + QString::number(f.TemplateCount - 1);
        }
        return f;
    }

    // Loads a text table of its own lines for group 3655, one item a line.
    void KindTexts(const QStringList& items)
    {
        QFile file(dir_.filePath(QStringLiteral("texts.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the first line carries the group number; the indented lines continue the group.
        // Item 0 is then the text of mode 0, item 1 that of mode 1.
        QByteArray text = "[lang English]\n[texts]\n03655  " + items.value(0).toUtf8() + "\n";
        for (int i = 1; i < items.size(); ++i)
            text += "       " + items[i].toUtf8() + "\n";
        file.write(text);
        // Closing writes out what is still buffered before txtLoad reads the file by its name.
        file.close();
        txtLoad(file.fileName(), 0);
    }

    QTemporaryDir dir_;
};

TEST_F(TemplateEditingTest, AModeListsTheKindsItsTextNamesAsAPlainSubstring)
{
    // The text "12" of mode 1 contains "1", "2" and "12", so all three kinds are listed there,
    // although the text reads like a single number. The comma in "0,2" plays no part in the match.
    KindTexts({QStringLiteral("0,2"), QStringLiteral("12")});
    const struct {
        int16_t mode, kind;
        bool listed;
    } cases[] = {{0, 0, true},
                 {0, 2, true},
                 {0, 1, false},
                 {0, 3, false},
                 {1, 1, true},
                 {1, 2, true},
                 {1, 12, true},
                 {1, 0, false},
                 // Any other mode lists what mode 0 lists.
                 {-1, 2, true},
                 {-1, 1, false},
                 {9, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(KindListed(c.kind, c.mode), c.listed) << c.mode << " " << c.kind;
}

TEST_F(TemplateEditingTest, ListedTemplatesArePairsSoThat700TemplatesNeverAliasTheNextType)
{
    // The mail mode (kinds 7 and 8) of the delivered texts.
    FormDef& first = Form(0, {});
    // These templates have indexes 0 to 700. One number made of type and template with a fixed
    // step between types could run into the next type's range, which a pair cannot.
    for (int i = 0; i < 701; ++i)
        AddOutputTemplate(0, 7);
    Form(1, {0, 8});
    Form(50, {7});
    const std::vector<TemplatePlace> places = ListedTemplates(3);
    // That is 701 from type 0, one from type 1, whose kind 0 is passed over, and one from type 50.
    ASSERT_EQ(places.size(), 703u);
    EXPECT_EQ(places[700], (TemplatePlace{0, 700}));
    // The pair keeps the template's index within its type, not its position among the listed ones:
    // kind 8 is the second template of type 1.
    EXPECT_EQ(places[701], (TemplatePlace{1, 1}));
    EXPECT_EQ(places[702], (TemplatePlace{50, 0}));
    EXPECT_EQ(TemplateAt(places[700]), &first.Templates[700]);
    EXPECT_EQ(TemplateCaption(places[702]), QStringLiteral("Type50::t0"));
    // Type 1 has templates 0 and 1, so index 2 is just past the end. Type 51 is just past the
    // count of 51. Both answer null instead of some other template.
    EXPECT_EQ(TemplateAt({1, 2}), nullptr);
    EXPECT_EQ(TemplateAt({51, 0}), nullptr);
}

TEST_F(TemplateEditingTest, SortByNameComparesCharacterCodes)
{
    FormDef& f = Form(0, {0, 0, 0});
    f.Templates[0].Name = QStringLiteral("b");
    f.Templates[1].Name = QStringLiteral("A");
    f.Templates[2].Name = QStringLiteral("a");
    // By character code "A" is 65, "a" is 97 and "b" is 98. A language-aware order might put "a"
    // before "A".
    SortTemplates(0, 0);
    EXPECT_EQ(f.Templates[0].Name, QStringLiteral("A"));
    EXPECT_EQ(f.Templates[1].Name, QStringLiteral("a"));
    EXPECT_EQ(f.Templates[2].Name, QStringLiteral("b"));
}

// Equal texts keep their order, also past ten templates.
TEST_F(TemplateEditingTest, SortKeepsTheOrderOfTemplatesWithEqualTexts)
{
    FormDef& f = Form(0, std::vector<int16_t>(12, 2));
    std::vector<int32_t> ids;
    // The IDs identify the templates after sorting, since the compared texts are equal and cannot
    // tell them apart.
    for (int i = 0; i < 12; ++i)
        ids.push_back(f.Templates[static_cast<size_t>(i)].ID);
    SortTemplates(0, 2);  // every one's extension is "txt"
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f.Templates[static_cast<size_t>(i)].ID, ids[static_cast<size_t>(i)]);
    SetPar(f.Templates[0].Settings, QStringLiteral("smtp_server"), QStringLiteral("a"));
    // An empty text sorts before "a", so the former first template moves to the end and the others
    // each go up one place: index 0 now holds ids[1], index 10 holds ids[11].
    SortTemplates(0, 3);  // the eleven without a server first, in their order
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f.Templates[static_cast<size_t>(i)].ID, ids[static_cast<size_t>(i + 1)]);
    EXPECT_EQ(f.Templates[11].ID, ids[0]);
}

TEST_F(TemplateEditingTest, ACloneIsTheLastTemplateWithANewIDAndTheName)
{
    FormDef& f = Form(0, {0, 8});
    f.Templates[0].Areas[1] = QStringLiteral("<p>[Name]</p>");
    SetPar(f.Templates[0].Settings, QStringLiteral("noopen"), QStringLiteral("1"));
    const int16_t at = CloneTemplate({0, 0}, QStringLiteral("copy"));
    // The clone goes behind all templates of the type, also behind the one of another kind, so
    // with two present its index is 2.
    ASSERT_EQ(at, 2);
    // The reference is taken only after the clone is made, because adding an element may move the
    // others in memory.
    const TextOutTemplate& clone = f.Templates[2];
    EXPECT_EQ(clone.Name, QStringLiteral("copy"));
    EXPECT_NE(clone.ID, f.Templates[0].ID);
    EXPECT_NE(clone.ID, f.Templates[1].ID);
    EXPECT_EQ(clone.Kind, 0);
    EXPECT_EQ(clone.Areas, f.Templates[0].Areas);
    EXPECT_EQ(clone.Settings, f.Templates[0].Settings);
    // A place without a template gives -1, and no clone is made.
    EXPECT_EQ(CloneTemplate({0, 5}, QStringLiteral("none")), -1);
}

// One replacement in one property: "answers" holds the replies in the order of the questions,
// "asked" and "changed" are the expected counts, and "after" is the property's final text.
struct ReplaceCase {
    const char* property;
    const char* value;
    const char* find;
    const char* replacement;
    std::vector<bool> answers;
    int asked;
    int changed;
    const char* after;
};

TEST_F(TemplateEditingTest, MassReplaceFindsByCaseAndReplacesEveryLetterCase)
{
    // The first two cases show the rule together: "ABC" alone is not found by "abc", so nobody is
    // asked, but once "abc" is found the "ABC" beside it is replaced too. That counts as one
    // change, because properties are counted and not occurrences. In "xabcx" the new text contains
    // the searched one and is not searched again.
    const ReplaceCase cases[] = {
        {"Name", "ABC", "abc", "x", {}, 0, 0, "ABC"},
        {"Name", "abc ABC", "abc", "x", {true}, 1, 1, "x x"},
        {"Name", "abc", "abc", "xabcx", {true}, 1, 1, "xabcx"},
        {"Name", "abc", "abc", "x", {false}, 1, 0, "abc"},
        {"smtp_server", "", "abc", "x", {}, 0, 0, ""},
        {"smtp_login", "abc@abc", "abc", "me", {true}, 1, 1, "me@me"},
    };
    for (const ReplaceCase& c : cases) {
        TextOutTemplate t;
        // The name is a member of the template; the other properties are read from and written to
        // its settings text.
        if (QLatin1String(c.property) == QLatin1String("Name"))
            t.Name = QLatin1String(c.value);
        else if (*c.value)
            SetPar(t.Settings, QLatin1String(c.property), QLatin1String(c.value));
        int asked = 0;
        // A question beyond the prepared answers makes at() throw, so asking too often fails the
        // test instead of reading past the end.
        const int changed = ReplaceInTemplate(
            t, QLatin1String(c.property), QLatin1String(c.find), QLatin1String(c.replacement),
            [&](const QString&) { return c.answers.at(static_cast<size_t>(asked++)); });
        const QString after = QLatin1String(c.property) == QLatin1String("Name")
                                  ? t.Name
                                  : GetPar(t.Settings, QLatin1String(c.property));
        EXPECT_EQ(asked, c.asked) << c.value;
        EXPECT_EQ(changed, c.changed) << c.value;
        EXPECT_EQ(after, QLatin1String(c.after)) << c.value;
    }
}

TEST_F(TemplateEditingTest, MassReplaceOfTextAsksAreaByArea)
{
    TextOutTemplate t;
    t.Areas[0] = QStringLiteral("old head");
    t.Areas[3] = QStringLiteral("old body");
    // The first area is refused and the second accepted, so a refusal must neither end the run nor
    // count as a change. The empty areas raise no question.
    std::vector<bool> answers{false, true};
    QStringList questions;
    const int changed = ReplaceInTemplate(t, QStringLiteral("Text"), QStringLiteral("old"),
                                          QStringLiteral("new"), [&](const QString& q) {
                                              questions << q;
                                              // The question has already been added to the list,
                                              // so the size less one is its index: the first
                                              // question takes answers[0].
                                              return answers.at(static_cast<size_t>(questions.size() - 1));
                                          });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(t.Areas[0], QStringLiteral("old head"));
    EXPECT_EQ(t.Areas[3], QStringLiteral("new body"));
    ASSERT_EQ(questions.size(), 2);
    // The question shows the text of the area it is about and the searched text in quotes, so the
    // user can decide on each area.
    EXPECT_TRUE(questions[1].contains(QStringLiteral("old body")));
    EXPECT_TRUE(questions[1].contains(QStringLiteral("\"old\"")));
}

// The question about a password names neither the texts nor the password, and the password
// stays sealed.
TEST_F(TemplateEditingTest, MassReplaceOfThePasswordShowsNothingOfItAndSealsItAgain)
{
    TextOutTemplate t;
    t.Name = QStringLiteral("Letters");
    SetPar(t.Settings, QStringLiteral("smtp_password"), QStringLiteral("secret-2024"));
    t.Settings = SealedMailSettings(t.Settings);
    // Checks the starting state: with an unsealed password the test would not show that the
    // replacement works through the seal.
    ASSERT_TRUE(IsSealedSecret(GetPar(t.Settings, QStringLiteral("smtp_password"))));
    QStringList questions;
    // The searched digits belong to the clear password, so it has to be opened for the search and
    // sealed again afterwards.
    const int changed = ReplaceInTemplate(t, QStringLiteral("smtp_password"), QStringLiteral("2024"),
                                          QStringLiteral("2025"), [&](const QString& q) {
                                              questions << q;
                                              return true;
                                          });
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(questions.size(), 1);
    // The question must not give away a part of the password, the searched text or the
    // replacement, as each of them reveals something of the old or new password.
    for (const char* hidden : {"secret", "2024", "2025"})
        EXPECT_FALSE(questions[0].contains(QLatin1String(hidden))) << questions[0].toStdString();
    // The template's name is still given, so the user knows which password the question is about.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Letters")));
    const QString stored = GetPar(t.Settings, QStringLiteral("smtp_password"));
    ASSERT_TRUE(IsSealedSecret(stored));
    QString clear;
    // The stored value is opened again because the sealed text does not show whether the right
    // part was replaced.
    ASSERT_TRUE(OpenSealedSecret(stored, clear));
    EXPECT_EQ(clear, QStringLiteral("secret-2025"));
}

TEST_F(TemplateEditingTest, APreviewIsOpenedOnlyForPlainDocumentExtensions)
{
    // The two answers are separate. An extension can be valid for a file name and still not be
    // opened, as with "sh", "desktop" and "ini", which are not plain documents. Letter case does
    // not matter, as "HTM" shows. Empty texts, dots, slashes, blanks and the nine letters of
    // "abcdefghi" are refused outright.
    const struct {
        const char* ext;
        bool valid, opened;
    } cases[] = {{"html", true, true},   {"HTM", true, true},         {"txt", true, true},
                 {"csv", true, true},    {"xml", true, true},         {"rtf", true, true},
                 {"sh", true, false},    {"desktop", true, false},    {"ini", true, false},
                 {"", false, false},     {"abcdefghi", false, false}, {"h.tml", false, false},
                 {"../x", false, false}, {"ht ml", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewExtensionValid(QLatin1String(c.ext)), c.valid) << c.ext;
        // No case is opened without being valid, so a refused extension must be turned down by
        // both functions.
        EXPECT_EQ(PreviewOpensExtension(QLatin1String(c.ext)), c.opened) << c.ext;
    }
}

}  // namespace
