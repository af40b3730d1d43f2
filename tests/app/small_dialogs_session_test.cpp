// A user's answers in the small dialogs that ask for one thing, and what the file holds
// after them: records moved to a record type through the field mapping.
#include "user_session.h"

#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "windows/dialogs/choosers/field_chooser.h"

namespace {

class SmallDialogsSession : public UserSession {};

TEST_F(SmallDialogsSession, ARecordMovedThroughTheFieldMappingKeepsWhatItsFieldsShowFormatted)
{
    const QString path = CreateDatabase();
    const FormDef& made = Model().Forms[0];
    const QString nameElement = made.Elements[0].Name;
    const int32_t nameField = made.Elements[0].ID;
    // Each field shows its value through a format that is no way back to the value.
    const struct {
        const char* field;
        int type;
        const char* format;
        const char* value;
    } fields[] = {{"Code", 0, "text LEFT10", "ABCDEFGHIJKLMNOP"},
                  {"Shout", 0, "text UCASE", "quiet words"},
                  {"Due", 3, "date dddd", "2026-03-05"}};
    std::vector<int32_t> ids;
    FieldValues values = {{nameField, QStringLiteral("Ann")}};
    for (const auto& f : fields) {
        const int32_t id = AddTextField(QString::fromLatin1(f.field), f.type);
        ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(Model().Forms[0].ElementCount - 1)];
        SetPar(el.Params, QStringLiteral("tformat"), QString::fromLatin1(f.format));
        el.ValueFormat = QString::fromLatin1(f.format);
        ids.push_back(id);
        values.push_back({id, QString::fromLatin1(f.value)});
    }
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), made.ID, {values});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    const int32_t ann = Model().RecordNow.ID;
    std::vector<QString> stored;
    {
        RecordData r;
        neLoadZqRec(ann, r, true, true);
        for (const int32_t id : ids)
            stored.push_back(zqGetData(r, id));
    }
    QStringList rows;
    // One record type: the mapping comes at once, each field mapped onto itself.
    WhenShown(QStringLiteral("SelectFieldForm"), [&rows](ui::Window& w) {
        auto& mapping = static_cast<SelectFieldForm&>(w);
        rows = ListRows(mapping.lv2);
        uitest::Click(mapping.OkButt);
    });
    uitest::Click(MainWindow().mnuRecOp(2));
    ASSERT_TRUE(WaitFor([&rows] { return !rows.isEmpty(); }));
    uitest::Pump();
    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData moved;
    neLoadZqRec(ann, moved, true, true);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(zqGetData(moved, ids[i]), stored[i]) << fields[i].field << "\n" << Shown(rows);
}

}  // namespace
