/*
 * Hands out the Firebird master, utility and provider interfaces, each fetched once on first use,
 * and turns a status vector into a DbError. A Status gathers the outcome of API calls, and its
 * check() converts a recorded error and throws it.
 */
#include "data/FbApi.h"

#include "data/Embedded.h"

#include <ibase.h>

namespace fb {

Firebird::IMaster *master()
{
    // The engine must be prepared before the first request for the master; the static initialiser
    // keeps that order and runs once, even when threads race.
    static Firebird::IMaster *m = [] {
        prepareEmbeddedEngine();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

DbError makeError(const intptr_t *vector, const QString &sql)
{
    std::vector<std::int64_t> codes;
    for (const intptr_t *p = vector; p && *p != isc_arg_end;) {
        intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(std::int64_t(*p));
        // A counted string takes two slots after its kind, length and pointer.
        if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *cursor = reinterpret_cast<const ISC_STATUS *>(vector);
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(vector)));
    return DbError(std::move(codes), sqlCode, lines.join(QStringLiteral("\r\n")), sql);
}

Status::Status() : Firebird::CheckStatusWrapper(master()->getStatus()) {}

Status::~Status()
{
    dispose();
}

bool Status::failed() const
{
    return (const_cast<Status *>(this)->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check(const QString &sql)
{
    if (failed()) {
        DbError error = makeError(getErrors(), sql);
        // Cleared only after makeError has read the vector; the status can then be reused.
        init();
        throw error;
    }
}

} // namespace fb
