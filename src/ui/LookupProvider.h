#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QWidget;

// What a screen asks of the generic lookup dialog: the kind of list ("PRODUTOS", "CCUSTO",
// ...), a fixed filter the kind understands, the text the search starts with, the value the
// list should stand on, and the column whose value comes back (empty: the kind's own key).
struct LookupRequest {
    QString kind;
    QString filter;
    QString startText;
    QVariant preset;
    QString keyField;
};

// The interface through which screens open lookups. The program installs one provider (the
// generic lookup dialog); until it is installed, the simple list chooser stands in.
//
//   LookupRequest r{"CCUSTO", {}, codigo->text(), {}, "CCUSTO"};
//   if (auto chave = LookupProvider::current().choose(this, r))
//       ds.fieldByName("CCUSTO").setValue(*chave);
class LookupProvider {
public:
    virtual ~LookupProvider() = default;

    // Shows the list modally; the chosen row's key, or nothing when the user cancelled.
    virtual std::optional<QVariant> choose(QWidget *parent, const LookupRequest &request) = 0;
    // The columns of the row whose key is `key`, or nothing when there is no such row (an
    // unknown code typed into a code box).
    virtual std::optional<QVariantMap> describe(const LookupRequest &request, const QVariant &key) = 0;

    // The installed provider; the stand-in list chooser when none is.
    static LookupProvider &current();
    static void setCurrent(LookupProvider *provider);
};
