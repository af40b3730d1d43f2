#pragma once
// A control array of the designer's window whose members stand on different pages: each
// member is made where the window's design puts it, with its own index, and is reached by
// index as the array's members are.
#include "platform/ui/control.h"

#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T>
class PageControls {
public:
    explicit PageControls(QString name) : m_name(std::move(name)) {}

    T& Add(ui::Container* parent, int index)
    {
        auto made = std::make_unique<T>(parent, m_name, index);
        T& ref = *made;
        m_members[index] = std::move(made);
        return ref;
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
    int Count() const { return static_cast<int>(m_members.size()); }
    std::vector<int> Indexes() const
    {
        std::vector<int> out;
        for (const auto& [index, member] : m_members)
            out.push_back(index);
        return out;
    }
    const QString& Name() const { return m_name; }

private:
    QString m_name;
    std::map<int, std::unique_ptr<T>> m_members;
};
