#pragma once

#include <QString>

// The outcome of writing a report to a file: whether the file now holds the report, and
// otherwise why not, in words for the user.
struct ExportResult {
    bool ok = false;
    QString message;

    explicit operator bool() const { return ok; }
    static ExportResult success() { return {true, {}}; }
    static ExportResult failure(const QString &message) { return {false, message}; }
};
