#pragma once
// A database file with two forms of text fields and a few folders, for the tests of
// relations, sorting and field checks.
#include "engine/record_db_fixture.h"

#include "common/number_text_helpers.h"
#include "data/record_relations.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_store.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <initializer_list>

class RelationsDbTest : public RecordDbTest {
protected:
    static constexpr int32_t kPeople = 7, kTeams = 9;
    static constexpr int32_t kName = 1, kAge = 2, kBorn = 3, kTitle = 5;

    void SetUp() override
    {
        RecordDbTest::SetUp();
        LogInUser(20, 2, 3);
        ASSERT_TRUE(LoadEnglishTexts());
        AddForm(kPeople);
        AddForm(kTeams);
    }

    static void AddForm(int32_t id)
    {
        ModelState& m = Model();
        FormDef& form = m.Forms[m.DatabaseNow.FormCount++];
        form.ID = id;
        form.Name = QStringLiteral("Form %1").arg(id);
        form.TitleFieldID = kName;
        const std::vector<std::pair<int32_t, const char*>> els = {{kName, "0"}, {kAge, "5"}, {kBorn, "3"}};
        for (const auto& [el, type] : els) {
            ElementDef def;
            def.ID = el;
            def.Kind = 2;
            def.Name = QStringLiteral("Field %1").arg(el);
            SetPar(def.Params, "ttype", QString::fromLatin1(type));
            form.Elements.push_back(def);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }

    static FormDef& FormOf(int32_t id) { return Model().Forms[GetFormIndex(id)]; }

    // A folder under parent, listed among its sub-folders, with records of the given names.
    int32_t FolderOf(const std::vector<const char*>& names, int32_t form = kPeople,
                     int32_t parent = kTopRootID)
    {
        const int32_t id = NewFolder(QString(), parent);
        ListSubFolder(parent, id);
        folderRecords_.clear();
        for (const char* name : names)
            folderRecords_.push_back(NewRecord(id, {{kName, QString::fromUtf8(name)}}, form));
        ListRecords(id, folderRecords_);
        return id;
    }

    static RecordData Load(int32_t id)
    {
        RecordData r;
        neLoadZqRec(id, r, true, false);
        return r;
    }

    // The record linked with the others through relation number on both sides and saved: the
    // links a test of reading them starts from.
    static void StoreLinks(int32_t id, const std::vector<int32_t>& others, int32_t number = 1)
    {
        RecordData r = Load(id);
        for (const int32_t other : others) {
            RecordData o = Load(other);
            AddLinkId(r, other, number, o.FormID);
            AddLinkId(o, id, number, r.FormID);
            SaveRecord(o, false, false);
        }
        SaveRecord(r, false, false);
    }

    std::vector<int32_t> folderRecords_;
};
