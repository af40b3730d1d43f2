#pragma once
// InternalChange is true while the program itself fills controls, so that the controls'
// change handlers skip their work.
bool& InternalChange();

// Sets InternalChange for the scope and puts the saved value back when it ends.
class InternalChangeScope {
public:
    InternalChangeScope() : m_saved(InternalChange()) { InternalChange() = true; }
    ~InternalChangeScope() { InternalChange() = m_saved; }
    InternalChangeScope(const InternalChangeScope&) = delete;
    InternalChangeScope& operator=(const InternalChangeScope&) = delete;

private:
    bool m_saved;
};
