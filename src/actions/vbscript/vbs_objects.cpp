// The objects of the language itself: Err, Scripting.Dictionary and RegExp with its matches.
// None of them reaches outside the script.
#include "actions/vbscript/vbs_run.h"

#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"
#include "startup/text_services.h"

#include <QHash>

namespace {

// Compares exactly, case included. The names tested in this file are lower case, so a member name
// has to arrive in lower case to be found. An empty name asks for the default member and is tested
// apart.
bool Is(const QString& member, const char* name)
{
    return member == QLatin1String(name);
}

// What an object holds, charged to the run that uses it; the charge moves to a later run that
// uses the object, and is taken back when the object goes.
class Metered {
public:
    // The counter is held weakly: an object that outlives the run it was charged to finds no
    // counter and gives nothing back, instead of writing to freed memory.
    ~Metered()
    {
        if (auto m = meter_.lock())
            *m -= held_;
    }
    // Bytes may be negative, when contents shrink. With 500 held under one run, a charge of 100
    // from another takes 500 off the first counter, adds 500 to the second and then charges the
    // 100 there, and held_ becomes 600.
    void Charge(VbsRun& run, int64_t bytes)
    {
        // On the very first charge the lock gives null and held_ is 0, so taking on the run's
        // counter moves nothing.
        if (meter_.lock() != run.meter) {
            if (auto old = meter_.lock())
                *old -= held_;
            meter_ = run.meter;
            *run.meter += held_;
        }
        held_ += bytes;
        // Growth goes through the run's Hold; a release is added straight to the counter as a
        // negative number.
        if (bytes > 0)
            run.Hold(bytes);
        else
            *run.meter += bytes;
    }
    void ChargeNone(VbsRun& run) { Charge(run, -held_); }

private:
    std::weak_ptr<int64_t> meter_;
    int64_t held_ = 0;
};

// An estimate that looks one level deep: two bytes for each character of a string, one VbsValue
// for each element of an array. Text inside array elements and the contents of objects are not
// counted. A string of 10 characters counts sizeof(VbsValue) + 20.
int64_t BytesOf(const VbsValue& v)
{
    return static_cast<int64_t>(sizeof(VbsValue)) + (v.type == VbsType::String ? v.s.size() * 2 : 0) +
           (v.type == VbsType::Array && v.arr ? static_cast<int64_t>(v.arr->data.size() * sizeof(VbsValue))
                                              : 0);
}

// ---- Err

class ErrObject : public VbsObject {
public:
    QString TypeName() const override { return QStringLiteral("Object"); }

    // The Err of the run that asks: a script may keep the object in a global for a later run.
    bool Invoke(VbsRun& run, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        // A reference, so that a Let or Clear changes the state of the run itself; the object has
        // no fields of its own.
        VbsErrState& e = run.err;
        const bool let = kind == VbsInvoke::Let;
        if (m.isEmpty() || Is(m, "number")) {
            // On a Let the new value is the last argument, so args must not be empty then.
            if (let)
                e.number = VbsToLong(args.back());
            else
                result = VbsValue::Long(e.number);
            return true;
        }
        if (Is(m, "description")) {
            if (let)
                e.description = VbsToString(args.back());
            else
                result = VbsValue::Str(e.description);
            return true;
        }
        if (Is(m, "source")) {
            if (let)
                e.source = VbsToString(args.back());
            else
                result = VbsValue::Str(e.source);
            return true;
        }
        // HelpFile reads as an empty string and HelpContext as 0. A Let of either gets false, the
        // same answer as a member that does not exist.
        if (Is(m, "helpfile")) {
            result = VbsValue::Str(QString());
            return !let;
        }
        if (Is(m, "helpcontext")) {
            result = VbsValue::Long(0);
            return !let;
        }
        if (Is(m, "clear") && !let) {
            e = VbsErrState();
            return true;
        }
        if (Is(m, "raise") && !let) {
            // The number is required: no argument, or Empty in its place, raises 450.
            if (args.empty() || args[0].type == VbsType::Empty)
                VbsRaise(450);
            const int32_t number = VbsToLong(args[0]);
            if (number == 0)
                VbsRaise(vb::kErrInvalidCall);
            // Source and description may be left out, by too few arguments or by Empty in their
            // place; the run's default source and the text that belongs to the number then stand
            // in. An empty string given by the script is kept as it is.
            const QString source = args.size() > 1 && args[1].type != VbsType::Empty ? VbsToString(args[1])
                                                                                     : run.SourceDefault();
            const QString description = args.size() > 2 && args[2].type != VbsType::Empty
                                            ? VbsToString(args[2])
                                            : VbsErrorText(number);
            // The throw leaves run.err as it was; nothing here stores the new number in it.
            throw VbsRaised(number, description, source);
        }
        return false;
    }
};

// ---- Scripting.Dictionary

class Dictionary : public VbsObject, private Metered {
public:
    QString TypeName() const override { return QStringLiteral("Dictionary"); }

    // A dictionary can hold itself, directly or through another object, and such a ring of shared
    // pointers does not free itself. Both members are emptied before the old entries are destroyed
    // at the end of the scope, so an item whose destruction leads back here finds an empty
    // dictionary.
    void Drop() override
    {
        auto entries = std::move(entries_);
        entries_.clear();
        index_.clear();
    }

    // Gives the keys, not the items, in the order in which they were added.
    bool Enumerate(std::vector<VbsValue>& out) override
    {
        for (const auto& [key, item] : entries_)
            out.push_back(key);
        return true;
    }

    bool Invoke(VbsRun& run, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        const bool assign = kind == VbsInvoke::Let || kind == VbsInvoke::Set;
        // The count must match exactly; on an assignment the new value is one of the arguments,
        // hence 2 for Item there and 1 on a reading.
        auto need = [&](size_t n) {
            if (args.size() != n)
                VbsRaise(450);
        };
        if (m.isEmpty() || Is(m, "item")) {
            need(assign ? 2 : 1);
            const QString k = Key(run, args[0]);
            auto it = index_.find(k);
            if (assign) {
                if (it == index_.end())
                    Insert(run, k, args[0], args[1]);
                else {
                    // The difference alone is charged: an item of 10 characters replaced by one of
                    // 30 adds 40 bytes. It has to be worked out before the old item is
                    // overwritten.
                    Charge(run, BytesOf(args[1]) - BytesOf(entries_[*it].second));
                    entries_[*it].second = args[1];
                }
                return true;
            }
            // Reading a missing key adds it, as the Dictionary does.
            if (it == index_.end()) {
                // The new item is Empty, and result is left as the caller passed it.
                Insert(run, k, args[0], VbsValue());
                return true;
            }
            result = entries_[*it].second;
            return true;
        }
        // Renames a key in place: the entry keeps its position and its item. An unknown old key
        // raises 32811; a new key that is already there, the entry's own included, raises 457.
        if (assign && Is(m, "key")) {
            need(2);
            auto it = index_.find(Key(run, args[0]));
            if (it == index_.end())
                VbsRaise(32811);
            const QString fresh = Key(run, args[1]);
            if (index_.contains(fresh))
                VbsRaise(457);
            // The position is copied out because Reindex clears the table that the iterator points
            // into.
            const size_t at = *it;
            entries_[at].first = args[1];
            Reindex(run);
            return true;
        }
        if (Is(m, "comparemode")) {
            if (assign) {
                // The mode shapes the strings in index_, so a change with entries present would
                // leave them filed under strings that later lookups no longer build.
                if (!entries_.empty())
                    VbsRaise(vb::kErrInvalidCall);
                compareMode_ = VbsToLong(args.back());
                return true;
            }
            result = VbsValue::Long(compareMode_);
            return true;
        }
        if (assign)
            return false;
        if (Is(m, "add")) {
            need(2);
            const QString k = Key(run, args[0]);
            if (index_.contains(k))
                VbsRaise(457);
            Insert(run, k, args[0], args[1]);
            return true;
        }
        if (Is(m, "exists")) {
            need(1);
            result = VbsValue::Bool(index_.contains(Key(run, args[0])));
            return true;
        }
        if (Is(m, "count")) {
            need(0);
            result = VbsValue::Long(static_cast<int32_t>(entries_.size()));
            return true;
        }
        if (Is(m, "keys") || Is(m, "items")) {
            need(0);
            const bool keys = Is(m, "keys");
            // NewArray is given the upper bound, not the count: 3 entries give 2, an empty
            // dictionary gives -1.
            auto arr = run.NewArray({static_cast<int32_t>(entries_.size()) - 1});
            for (size_t k = 0; k < entries_.size(); ++k)
                arr->data[k] = keys ? entries_[k].first : entries_[k].second;
            result = VbsValue::Array(arr);
            return true;
        }
        if (Is(m, "remove")) {
            need(1);
            auto it = index_.find(Key(run, args[0]));
            if (it == index_.end())
                VbsRaise(32811);
            const size_t at = *it;
            // The bytes are worked out before the erase, while the entry and the iterator's key
            // still exist.
            Charge(run, -EntryBytes(it.key(), entries_[at].first, entries_[at].second));
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
            // The entries behind the erased one have moved down by one, so their positions in the
            // index are stale until it is rebuilt.
            Reindex(run);
            return true;
        }
        if (Is(m, "removeall")) {
            need(0);
            entries_.clear();
            index_.clear();
            ChargeNone(run);
            return true;
        }
        return false;
    }

private:
    // The entries in the order they were added. index_ maps the string made by Key to a position
    // here, so a change of order or of a key must be followed by Reindex.
    std::vector<std::pair<VbsValue, VbsValue>> entries_;
    QHash<QString, size_t> index_;
    // With 1, strings are keyed in lower case; with other values they are keyed as they are.
    int32_t compareMode_ = 0;

    // Turns a key into a string that opens with a mark for its type, so that the string "1" (s1)
    // and the number 1 (#1) are two keys. Numeric types share the # mark, so an Integer 1 and a
    // Double 1 are the same key.
    QString Key(VbsRun& run, const VbsValue& v0) const
    {
        // An object is a key by identity, without its default member being read; other values,
        // Nothing included, go through VbsDefault first.
        const VbsValue v = v0.type == VbsType::Object && v0.obj ? v0 : VbsDefault(&run, v0);
        switch (v.type) {
        case VbsType::String:
            return QStringLiteral("s") + (compareMode_ == 1 ? v.s.toLower() : v.s);
        case VbsType::Empty:
            return QStringLiteral("e");
        case VbsType::Null:
            return QStringLiteral("n");
        case VbsType::Object:
            // The address can serve as the name because the entry holds the object: no other
            // object can get that address while the key is present.
            return QStringLiteral("o") + QString::number(reinterpret_cast<quintptr>(v.obj.get()));
        case VbsType::Array:
            VbsRaise(vb::kErrTypeMismatch);
        case VbsType::Date:
            return QStringLiteral("d") + vb::CStrExact(v.d);
        default:
            return QStringLiteral("#") + vb::CStrExact(VbsToDouble(v));
        }
    }
    // The caller must have made sure that k is not in the index. The charge comes before the entry
    // is stored, and the index takes the size before the append, which is the position the new
    // entry gets.
    void Insert(VbsRun& run, const QString& k, const VbsValue& key, const VbsValue& item)
    {
        Charge(run, EntryBytes(k, key, item));
        index_.insert(k, entries_.size());
        entries_.emplace_back(key, item);
    }
    // A flat 64 bytes for an entry, plus its index string and both values. The key "ab" has the
    // index string "sab", which adds 6 bytes.
    static int64_t EntryBytes(const QString& k, const VbsValue& key, const VbsValue& item)
    {
        return 64 + k.size() * 2 + BytesOf(key) + BytesOf(item);
    }
    // Walks the whole dictionary, so a Remove or an assignment to Key costs time in proportion to
    // its size.
    void Reindex(VbsRun& run)
    {
        index_.clear();
        for (size_t k = 0; k < entries_.size(); ++k)
            index_.insert(Key(run, entries_[k].first), k);
    }
};

// ---- RegExp and its matches

// Count, Length and Item (the default member) of a collection of count items.
template <typename At>
bool CollectionMember(const QString& m, VbsInvoke kind, std::vector<VbsValue>& args, VbsValue& result,
                      size_t count, At at)
{
    if (kind == VbsInvoke::Let || kind == VbsInvoke::Set)
        return false;
    if (Is(m, "count") || Is(m, "length")) {
        result = VbsValue::Long(static_cast<int32_t>(count));
        return true;
    }
    if (m.isEmpty() || Is(m, "item")) {
        if (args.size() != 1)
            VbsRaise(450);
        // Items are numbered from 0: with 3 items, 0 to 2 are valid and other numbers raise an
        // error. The callback is thus called with valid positions only.
        const int32_t k = VbsToLong(args[0]);
        if (k < 0 || static_cast<size_t>(k) >= count)
            VbsRaise(vb::kErrInvalidCall);
        result = at(static_cast<size_t>(k));
        return true;
    }
    return false;
}

class Collection : public VbsObject, public Metered {
public:
    Collection(QString typeName, std::vector<VbsValue> items)
        : typeName_(std::move(typeName)), items_(std::move(items))
    {}
    QString TypeName() const override { return typeName_; }
    bool Enumerate(std::vector<VbsValue>& out) override
    {
        out = items_;
        return true;
    }
    bool Invoke(VbsRun&, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        return CollectionMember(m, kind, args, result, items_.size(), [this](size_t k) { return items_[k]; });
    }

private:
    QString typeName_;
    std::vector<VbsValue> items_;
};

// Entry 0 of groups is the whole match and the entries after it are the submatches; start is an
// offset in the searched text.
class Match : public VbsObject {
public:
    Match(qsizetype start, const QStringList& groups) : start_(start), groups_(groups) {}
    QString TypeName() const override { return QStringLiteral("IMatch2"); }
    bool Invoke(VbsRun& run, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        if (kind == VbsInvoke::Let || kind == VbsInvoke::Set)
            return false;
        if (m.isEmpty() || Is(m, "value")) {
            result = VbsValue::Str(groups_.value(0));
            return true;
        }
        if (Is(m, "firstindex")) {
            result = VbsValue::Long(static_cast<int32_t>(start_));
            return true;
        }
        if (Is(m, "length")) {
            result = VbsValue::Long(static_cast<int32_t>(groups_.value(0).size()));
            return true;
        }
        if (Is(m, "submatches")) {
            // Built anew on each reading, so two readings give two different objects. The loop
            // starts at 1 to leave out the whole match.
            std::vector<VbsValue> subs;
            for (qsizetype g = 1; g < groups_.size(); ++g)
                subs.push_back(VbsValue::Str(groups_[g]));
            auto collection = std::make_shared<Collection>(QStringLiteral("ISubMatches"), std::move(subs));
            if (args.empty()) {
                result = VbsValue::Object(collection);
                return true;
            }
            // SubMatches(k): the collection's default member at once.
            return collection->Invoke(run, QString(), kind, args, result);
        }
        return false;
    }

private:
    qsizetype start_;
    QStringList groups_;
};

// The matches of Execute: each Match object is made when the script first reaches it, so that
// a run over a long text pays for the matches it reads, not one object for each.
class MatchCollection : public VbsObject, public Metered {
public:
    struct Found {
        qsizetype start;
        QStringList groups;
    };
    explicit MatchCollection(std::vector<Found> found) : found_(std::move(found)) {}
    QString TypeName() const override { return QStringLiteral("IMatchCollection2"); }
    // Needs all the Match objects, so the ones not reached before are made here.
    bool Enumerate(std::vector<VbsValue>& out) override
    {
        out.clear();
        out.reserve(found_.size());
        for (size_t k = 0; k < found_.size(); ++k)
            out.push_back(At(k));
        return true;
    }
    bool Invoke(VbsRun&, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        return CollectionMember(m, kind, args, result, found_.size(), [this](size_t k) { return At(k); });
    }

private:
    // The same object each time, as the script may compare them with Is.
    VbsValue At(size_t k)
    {
        // Sized at the first use and filled with null pointers; from then on made_[k] belongs to
        // found_[k].
        if (made_.empty())
            made_.resize(found_.size());
        if (!made_[k])
            made_[k] = std::make_shared<Match>(found_[k].start, found_[k].groups);
        return VbsValue::Object(made_[k]);
    }
    std::vector<Found> found_;
    std::vector<std::shared_ptr<Match>> made_;
};

class RegExp : public VbsObject {
public:
    QString TypeName() const override { return QStringLiteral("IRegExp2"); }

    bool Invoke(VbsRun& run, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        const bool let = kind == VbsInvoke::Let;
        auto flag = [&](bool& f) {
            if (let)
                f = VbsToBool(VbsDefault(&run, args.back()));
            else
                result = VbsValue::Bool(f);
            return true;
        };
        if (Is(m, "pattern")) {
            if (let)
                pattern_ = VbsToString(VbsDefault(&run, args.back()));
            else
                result = VbsValue::Str(pattern_);
            return true;
        }
        if (Is(m, "ignorecase"))
            return flag(ignoreCase_);
        if (Is(m, "global"))
            return flag(global_);
        if (Is(m, "multiline"))
            return flag(multiline_);
        if (let || kind == VbsInvoke::Set)
            return false;
        if (Is(m, "test")) {
            if (args.size() != 1)
                VbsRaise(450);
            bool found = false;
            // One match is enough, so the callback returns false and the search stops there.
            Each(VbsToString(VbsDefault(&run, args[0])), [&](qsizetype, const QStringList&) {
                found = true;
                return false;
            });
            result = VbsValue::Bool(found);
            return true;
        }
        if (Is(m, "execute")) {
            if (args.size() != 1)
                VbsRaise(450);
            std::vector<MatchCollection::Found> matches;
            int64_t bytes = 0;
            Each(VbsToString(VbsDefault(&run, args[0])), [&](qsizetype start, const QStringList& groups) {
                matches.push_back({start, groups});
                bytes += 160;
                for (const QString& g : groups)
                    bytes += g.size() * 2;
                // Checked while the list grows, before it is charged. With a limit of 1000 and 400
                // in use, two matches of 100 characters without submatches count 360 each, and at
                // the second the sum of 720 passes the 600 left. The max keeps a negative counter
                // from adding room.
                if (bytes > run.limits.maxRunBytes - std::max<int64_t>(*run.meter, 0))
                    VbsRaise(vb::kErrOutOfMemory);
                return global_;
            });
            auto collection = std::make_shared<MatchCollection>(std::move(matches));
            collection->Charge(run, bytes);
            result = VbsValue::Object(std::move(collection));
            return true;
        }
        if (Is(m, "replace")) {
            if (args.size() != 2)
                VbsRaise(450);
            const QString text = VbsToString(VbsDefault(&run, args[0]));
            const QString with = VbsToString(VbsDefault(&run, args[1]));
            QString out;
            // The end of the text copied so far. Replacing b by [$&] in "abcabc" with Global set
            // gives a[b] with done at 2, then ca[b] with done at 5, then the tail c: a[b]ca[b]c.
            qsizetype done = 0;
            Each(text, [&](qsizetype start, const QStringList& groups) {
                out += text.mid(done, start - done);
                out += Substitute(with, text, start, groups);
                done = start + groups.value(0).size();
                // Measures the length the result would have if no further match came: what is
                // built plus the text not yet copied.
                run.CheckLength(out.size() + text.size() - done);
                return global_;
            });
            out += text.mid(done);
            result = VbsValue::Str(out);
            return true;
        }
        return false;
    }

private:
    QString pattern_;
    bool ignoreCase_ = false;
    bool global_ = false;
    bool multiline_ = false;

    // Hands the matches to onMatch one by one, with the start and the groups; the callback returns
    // false to stop the search. A bad pattern raises 5017, another failure raises its own number
    // with the description.
    void Each(const QString& text, const std::function<bool(qsizetype, const QStringList&)>& onMatch) const
    {
        RegExpOptions options;
        options.ignoreCase = ignoreCase_;
        options.multiline = multiline_;
        QString description;
        const int32_t rc = ForEachRegExpMatchAt(text, pattern_, options, onMatch, &description);
        if (rc == kRegExpBadPattern)
            VbsRaise(5017);
        if (rc != 0)
            VbsRaise(rc, description);
    }

    // $1..$99, $& the match, $` before it, $' after it, $$ a dollar sign.
    static QString Substitute(const QString& with, const QString& text, qsizetype start,
                              const QStringList& groups)
    {
        QString out;
        for (qsizetype k = 0; k < with.size(); ++k) {
            const QChar c = with[k];
            // A dollar sign at the very end has nothing behind it to select and is kept as text.
            if (c != QLatin1Char('$') || k + 1 >= with.size()) {
                out += c;
                continue;
            }
            const QChar n = with[k + 1];
            if (n == QLatin1Char('$')) {
                out += QLatin1Char('$');
                ++k;
            } else if (n == QLatin1Char('&')) {
                out += groups.value(0);
                ++k;
            } else if (n == QLatin1Char('`')) {
                out += text.left(start);
                ++k;
            } else if (n == QLatin1Char('\'')) {
                out += text.mid(start + groups.value(0).size());
                ++k;
            } else if (n.isDigit()) {
                int g = n.digitValue();
                qsizetype used = 1;
                // A second digit is taken only if a group of that number exists. With two
                // submatches "$12" is group 1 followed by the character 2; with twelve it is group
                // 12; and "$01" is group 1.
                if (k + 2 < with.size() && with[k + 2].isDigit() &&
                    g * 10 + with[k + 2].digitValue() < groups.size()) {
                    g = g * 10 + with[k + 2].digitValue();
                    used = 2;
                }
                // $0, or the number of a group that does not exist, stays as text: the dollar sign
                // is copied here and the digits on the next turns of the loop.
                if (g >= 1 && g < groups.size()) {
                    out += groups[g];
                    k += used;
                } else {
                    out += c;
                }
            } else {
                out += c;
            }
        }
        return out;
    }
};

}  // namespace

std::shared_ptr<VbsObject> VbsMakeErrObject(VbsRun&)
{
    return std::make_shared<ErrObject>();
}

// Expects the name in lower case and gives null for one it does not know.
std::shared_ptr<VbsObject> VbsCreateObject(VbsRun& run, const QString& progId)
{
    if (progId == QLatin1String("scripting.dictionary")) {
        auto d = std::make_shared<Dictionary>();
        // A dictionary can hold other objects, itself included, so it is made known to the engine;
        // a RegExp holds a pattern and three flags and is not.
        run.engine.Track(d);
        return d;
    }
    if (progId == QLatin1String("vbscript.regexp"))
        return std::make_shared<RegExp>();
    return nullptr;
}

std::shared_ptr<VbsObject> VbsNewClass(const QString& lowerName)
{
    if (lowerName == QLatin1String("regexp"))
        return std::make_shared<RegExp>();
    return nullptr;
}
