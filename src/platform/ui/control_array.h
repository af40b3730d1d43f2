#pragma once
// A control array: controls of one kind under one name, told apart by index. The member
// made with the array (its design member, often index 32000) is the model: members loaded
// at run time copy its properties, start hidden, and share the array's handlers, which
// get the member's index first. Indexes need not be contiguous.
//
//   ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 32000};
//   SomeText.On(&ui::TextBox::Change, [this](int index) { SomeText_Change(index); });
//   SomeText.On(&ui::Control::MouseDown,
//               [this](int index, int button, int shift, double x, double y) { ... });
//   SomeText.Load(3);  SomeText(3).SetText("...");  SomeText(3).SetVisible(true);
#include "platform/ui/control.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace ui {

template <class T>
class ControlArray {
public:
    ControlArray(Container* parent, const QString& name, int designIndex = 0)
        : m_name(name), m_designIndex(designIndex)
    {
        m_members.emplace(designIndex, std::make_unique<T>(parent, name, designIndex));
    }

    T& operator()(int index) const
    {
        auto it = m_members.find(index);
        if (it == m_members.end())
            throw std::out_of_range(QStringLiteral("Control array element '%1(%2)' doesn't exist")
                                        .arg(m_name)
                                        .arg(index)
                                        .toStdString());
        return *it->second;
    }
    bool Exists(int index) const { return m_members.count(index) != 0; }
    T& Design() const { return *m_members.at(m_designIndex); }
    int DesignIndex() const { return m_designIndex; }
    const QString& Name() const { return m_name; }

    // Loads a new member copying the design member; it starts hidden.
    T& Load(int index)
    {
        if (Exists(index))
            throw std::runtime_error(
                QStringLiteral("Object already loaded: %1(%2)").arg(m_name).arg(index).toStdString());
        const T& design = Design();
        std::unique_ptr<T> m;
        {
            detail::ArrayMemberScope hidden;
            m = std::make_unique<T>(design.GetContainer(), m_name, index);
        }
        m->CopyFrom(design);
        for (auto& bind : m_binders)
            bind(*m, index);
        T& ref = *m;
        m_members.emplace(index, std::move(m));
        return ref;
    }

    void Unload(int index)
    {
        if (index == m_designIndex)
            throw std::runtime_error(QStringLiteral("Can't unload controls created at design time: %1(%2)")
                                         .arg(m_name)
                                         .arg(index)
                                         .toStdString());
        if (!Exists(index))
            throw std::out_of_range(QStringLiteral("Control array element '%1(%2)' doesn't exist")
                                        .arg(m_name)
                                        .arg(index)
                                        .toStdString());
        m_members.erase(index);
    }

    // Unloads every member but the design member.
    void UnloadAll()
    {
        detail::HeldRepaints held(Design().ParentWindow());
        for (auto it = m_members.begin(); it != m_members.end();)
            it = it->first == m_designIndex ? std::next(it) : m_members.erase(it);
    }

    int LBound() const { return m_members.begin()->first; }
    int UBound() const { return m_members.rbegin()->first; }
    int Count() const { return int(m_members.size()); }
    std::vector<int> Indexes() const
    {
        std::vector<int> v;
        v.reserve(m_members.size());
        for (const auto& kv : m_members)
            v.push_back(kv.first);
        return v;
    }
    // Members in index order.
    std::vector<T*> Members() const
    {
        std::vector<T*> v;
        v.reserve(m_members.size());
        for (const auto& kv : m_members)
            v.push_back(kv.second.get());
        return v;
    }

    // Wires one event of every member (present and future) to a handler taking the index
    // first. E is the event's type, as declared in T or one of its bases.
    template <class C, class... A>
    void On(std::function<void(A...)> C::*event, std::function<void(int, A...)> handler)
    {
        static_assert(std::is_base_of_v<C, T>, "event of another control kind");
        auto bind = [event, handler](T& member, int index) {
            static_cast<C&>(member).*
                event = [handler, index](A... args) { handler(index, std::forward<A>(args)...); };
        };
        for (auto& kv : m_members)
            bind(*kv.second, kv.first);
        m_binders.push_back(bind);
    }
    template <class C, class... A, class F>
    void On(std::function<void(A...)> C::*event, F&& handler)
    {
        On(event, std::function<void(int, A...)>(std::forward<F>(handler)));
    }

private:
    QString m_name;
    int m_designIndex;
    std::map<int, std::unique_ptr<T>> m_members;
    std::vector<std::function<void(T&, int)>> m_binders;
};

}  // namespace ui
