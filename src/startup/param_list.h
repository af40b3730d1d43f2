#pragma once
// An ordered list of named parameter strings kept inside an owner's parameter string under
// numbered keys: L_n is the count, L_i_key the value of key in entry i (i from 0). Loaded for
// editing, shown one line per entry ("name") in a list box, and written back.
#include <QString>
#include <QStringList>

#include <cstdint>

// What the list needs of the list box that shows it; the window's list box implements it.
class ParListBox {
public:
    virtual ~ParListBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& text) = 0;
    virtual void SetItemText(int32_t index, const QString& text) = 0;
    virtual void SetListIndex(int32_t index) = 0;
};

class ParSSListClass {
public:
    // Replaces whatever the list held with list L of the owner string.
    void InitByParSS(const QString& owner, const QString& listName);
    // Sets L_n and every key of every entry in the owner. Keys are only ever set: keys of entries
    // beyond the count stay in the owner, and readers ignore them.
    void ApplyToParSS(QString& owner) const;

    // Editing; the list box follows and gets the line selected as a user would expect.
    void Add(const QString& name);
    void Delete(int32_t index);  // a negative index only beeps
    void MoveUp(int32_t index);
    void MoveDown(int32_t index);

    void SetListBox(ParListBox* box);  // binds, fills and selects line 0 when there is one
    void UpdateListBox();

    QString GetPar(int32_t index, const QString& key) const;
    int32_t GetParL(int32_t index, const QString& key) const;
    // For the key "name" the list box line changes too.
    void SetPar(int32_t index, const QString& key, const QString& value);

    int32_t count = 0;
    QString prefix;       // L + "_"
    QStringList entries;  // one parameter string per entry, keys without the prefix

private:
    bool Valid(int32_t index) const { return index >= 0 && index < count; }
    ParListBox* listBox_ = nullptr;
};

// The one list the form designer edits popup menus through.
ParSSListClass& EdParList();
