/*
 * Keeps a list of parameter strings that is stored flattened inside a larger one, the owner. For a
 * list "list" the owner holds "list_n" with the count and keys such as "list_0_name" for the
 * entries. InitByParSS unpacks them, the editing methods change the entries and ApplyToParSS packs
 * them again. The methods keep count equal to the number of entries, and an attached list box is
 * refilled after entries are added, removed or moved.
 */
#include "startup/param_list.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"

#include "startup/message_box.h"

namespace {

const QString kName = QStringLiteral("name");

QString ListName(const QString& prefix)
{
    // Takes the closing "_" off again: "list_" gives "list".
    return prefix.left(prefix.size() - 1);
}

}  // namespace

// Replaces the current entries but leaves an attached list box as it is; SetListBox or the next
// edit refills it.
void ParSSListClass::InitByParSS(const QString& owner, const QString& listName)
{
    prefix = listName + QLatin1Char('_');
    count = std::max<int32_t>(0, ::GetParLong(owner, listName + QStringLiteral("_n")));
    QStringList names, values;
    int pairs = 0;
    SplitPars(owner, names, values, pairs);
    // A count above the keys the owner holds (a damaged string) makes no empty lines beyond
    // the last entry, and no list of its size.
    int32_t present = 0;
    for (int p = 0; p < pairs; ++p) {
        const QString& name = names.at(p);
        if (!name.startsWith(prefix, Qt::CaseSensitive))
            continue;
        // Finds the "_" that ends the number: "list_10_name" gives index 10. "list_n" has no such
        // "_" and is skipped by the test on cut.
        const qsizetype cut = name.indexOf(QLatin1Char('_'), prefix.size());
        bool ok = false;
        const int32_t index = name.mid(prefix.size(), cut - prefix.size()).toInt(&ok);
        if (ok && cut > 0 && index >= 0 && index < count)
            present = std::max(present, index + 1);
    }
    // With "list_n" = 1000 and just "list_0_name" and "list_2_name" beside it, pairs and present
    // are both 3, so count becomes 3 and entry 1 stays empty.
    count = std::min(count, std::max(present, pairs));
    entries = QStringList(count);
    for (int32_t i = 0; i < count; ++i) {
        // The "_" after the number keeps entry 1 from picking up the keys of entry 10.
        const QString own = prefix + QString::number(i) + QLatin1Char('_');
        for (int p = 0; p < pairs; ++p) {
            if (!names.at(p).startsWith(own, Qt::CaseSensitive))
                continue;
            QString key = names.at(p);
            ReplaceNoCase(key, own, QString());
            ::SetPar(entries[i], key, values.at(p));
        }
    }
}

// Owner keys that are not written here stay. After a list shrinks from 3 to 2 entries,
// "list_2_name" may remain, but the next InitByParSS ignores it because its index is not below the
// count.
void ParSSListClass::ApplyToParSS(QString& owner) const
{
    const QString listName = ListName(prefix);
    ::SetPar(owner, listName + QStringLiteral("_n"), QString::number(count));
    for (int32_t i = 0; i < count; ++i) {
        QStringList names, values;
        int pairs = 0;
        SplitPars(entries.at(i), names, values, pairs);
        const QString own = prefix + QString::number(i) + QLatin1Char('_');
        for (int p = 0; p < pairs; ++p)
            ::SetPar(owner, own + names.at(p), values.at(p));
    }
}

void ParSSListClass::Add(const QString& name)
{
    QString entry;
    ::SetPar(entry, kName, name);
    entries.append(entry);
    ++count;
    // Refilled first, because the new line has to exist before it can be selected.
    UpdateListBox();
    if (listBox_)
        listBox_->SetListIndex(count - 1);
}

void ParSSListClass::Delete(int32_t index)
{
    // A negative index, as when nothing is selected, beeps; one that is too high is ignored
    // silently.
    if (index < 0) {
        MessageBoxes().Beep();
        return;
    }
    if (!Valid(index))
        return;
    entries.removeAt(index);
    --count;
    UpdateListBox();
    if (!listBox_)
        return;
    // The entry that moved up into the gap is selected, or the last one if the end was deleted:
    // removing index 2 of 3 selects index 1. An emptied list selects nothing.
    if (index < count)
        listBox_->SetListIndex(index);
    else if (count > 0)
        listBox_->SetListIndex(count - 1);
}

void ParSSListClass::MoveUp(int32_t index)
{
    if (index < 1 || !Valid(index))
        return;
    entries.swapItemsAt(index - 1, index);
    UpdateListBox();
    if (listBox_)
        listBox_->SetListIndex(index - 1);
}

void ParSSListClass::MoveDown(int32_t index)
{
    // The second test stops the last entry as well as an index past the end.
    if (index < 0 || index >= count - 1)
        return;
    entries.swapItemsAt(index, index + 1);
    UpdateListBox();
    if (listBox_)
        listBox_->SetListIndex(index + 1);
}

void ParSSListClass::SetListBox(ParListBox* box)
{
    // The pointer is kept as given, so the box must stay alive until another box or null is set.
    // With null the list works on without a display.
    listBox_ = box;
    UpdateListBox();
    if (listBox_ && count > 0)
        listBox_->SetListIndex(0);
}

void ParSSListClass::UpdateListBox()
{
    if (!listBox_)
        return;
    listBox_->Clear();
    for (int32_t i = 0; i < count; ++i)
        listBox_->AddItem(::GetPar(entries.at(i), kName));
}

QString ParSSListClass::GetPar(int32_t index, const QString& key) const
{
    // The leading "::" is needed: inside the class the plain name would find this method instead
    // of the global function.
    return Valid(index) ? ::GetPar(entries.at(index), key) : QString();
}

int32_t ParSSListClass::GetParL(int32_t index, const QString& key) const
{
    return Valid(index) ? ::GetParLong(entries.at(index), key) : 0;
}

void ParSSListClass::SetPar(int32_t index, const QString& key, const QString& value)
{
    if (!Valid(index))
        return;
    ::SetPar(entries[index], key, value);
    // Only the name is displayed, so one changed line is enough and the selection need not be set
    // again.
    if (key == kName && listBox_)
        listBox_->SetItemText(index, value);
}

// One list shared by all callers, created at the first call.
ParSSListClass& EdParList()
{
    static ParSSListClass list;
    return list;
}
