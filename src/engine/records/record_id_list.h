#pragma once
// A folder's list of record IDs: a vector of IDs that also finds the place of an ID without
// a scan. The place index is made on the first look-up after a change and then kept until
// the list changes again; every call that can change the list (the non-const ones) marks it
// out of date, so it can never answer from an old list.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class RecordIdList {
public:
    using value_type = int32_t;
    using size_type = std::vector<int32_t>::size_type;
    using difference_type = std::vector<int32_t>::difference_type;
    using reference = int32_t&;
    using const_reference = const int32_t&;
    using iterator = std::vector<int32_t>::iterator;
    using const_iterator = std::vector<int32_t>::const_iterator;

    RecordIdList() = default;
    RecordIdList(std::initializer_list<int32_t> ids) : ids_(ids) {}
    RecordIdList(std::vector<int32_t> ids) : ids_(std::move(ids)) {}
    RecordIdList& operator=(std::vector<int32_t> ids)
    {
        ids_ = std::move(ids);
        Changed();
        return *this;
    }
    RecordIdList& operator=(std::initializer_list<int32_t> ids)
    {
        ids_ = ids;
        Changed();
        return *this;
    }

    // Reading.
    size_type size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    const int32_t& operator[](size_type i) const { return ids_[i]; }
    const int32_t& front() const { return ids_.front(); }
    const int32_t& back() const { return ids_.back(); }
    const_iterator begin() const { return ids_.begin(); }
    const_iterator end() const { return ids_.end(); }
    const_iterator cbegin() const { return ids_.cbegin(); }
    const_iterator cend() const { return ids_.cend(); }
    const int32_t* data() const { return ids_.data(); }
    const std::vector<int32_t>& Ids() const { return ids_; }
    operator const std::vector<int32_t>&() const { return ids_; }

    // Changing.
    int32_t& operator[](size_type i)
    {
        Changed();
        return ids_[i];
    }
    int32_t& front()
    {
        Changed();
        return ids_.front();
    }
    int32_t& back()
    {
        Changed();
        return ids_.back();
    }
    iterator begin()
    {
        Changed();
        return ids_.begin();
    }
    iterator end()
    {
        Changed();
        return ids_.end();
    }
    int32_t* data()
    {
        Changed();
        return ids_.data();
    }
    void resize(size_type n, int32_t id = 0)
    {
        Changed();
        ids_.resize(n, id);
    }
    void reserve(size_type n) { ids_.reserve(n); }
    void clear()
    {
        Changed();
        ids_.clear();
    }
    void push_back(int32_t id)
    {
        Changed();
        ids_.push_back(id);
    }
    template <class... Args>
    iterator insert(Args&&... args)
    {
        Changed();
        return ids_.insert(std::forward<Args>(args)...);
    }
    iterator insert(const_iterator at, std::initializer_list<int32_t> ids)
    {
        Changed();
        return ids_.insert(at, ids);
    }
    template <class... Args>
    iterator erase(Args&&... args)
    {
        Changed();
        return ids_.erase(std::forward<Args>(args)...);
    }
    template <class... Args>
    void assign(Args&&... args)
    {
        Changed();
        ids_.assign(std::forward<Args>(args)...);
    }

    // The first place (from 0) of id among the first count entries; -1 when it is not there.
    int32_t PositionOf(int32_t id, int32_t count) const;

    friend bool operator==(const RecordIdList& a, const RecordIdList& b) { return a.ids_ == b.ids_; }
    friend bool operator==(const RecordIdList& a, const std::vector<int32_t>& b) { return a.ids_ == b; }

private:
    void Changed() { indexed_ = false; }
    void MakeIndex() const;

    std::vector<int32_t> ids_;
    // Open addressing: each used slot holds the first place of an ID, -1 an empty slot.
    mutable std::vector<int32_t> slots_;
    mutable int bits_ = 0;
    mutable bool indexed_ = false;
};
