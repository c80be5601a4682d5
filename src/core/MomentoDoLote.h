#pragma once

#include <QDateTime>

// While one lives on a thread, the rows the central data module's rules stamp there (the time a
// new bill line was entered, ...) take the moment it was made instead of reading the clock each:
// the rows of one batch carry one time, and a batch of thousands of rows does not convert the
// clock to local time thousands of times. They nest; the innermost one counts.
//
//   MomentoDoLote momento;
//   for (...) { linhas.append(); ...; linhas.post(); }   // one DATA1 for every line
class MomentoDoLote {
public:
    MomentoDoLote();
    ~MomentoDoLote();
    MomentoDoLote(const MomentoDoLote &) = delete;
    MomentoDoLote &operator=(const MomentoDoLote &) = delete;

    // The innermost live moment of this thread, or the clock's.
    static QDateTime agora();

private:
    static thread_local MomentoDoLote *s_atual;
    MomentoDoLote *m_anterior;
    QDateTime m_momento;
};
