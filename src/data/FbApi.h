#pragma once

// Internal to the data layer: access to the Firebird OO API and conversion of its status
// into DbError.

#include "data/DbError.h"

#include <firebird/Interface.h>

#include <QString>

namespace fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

DbError makeError(const intptr_t *vector, const QString &sql = {});

// A status for one call sequence; check() raises the recorded error, if any.
//
//   fb::Status st;
//   attachment->execute(&st, ...);
//   st.check(sql);
class Status : public Firebird::CheckStatusWrapper {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    bool failed() const;
    void check(const QString &sql = {});
    void clear() { init(); }
};

} // namespace fb
