/*
 * Prepares the filter over the ledger so that a test can open it and read a report back as text.
 * The constructor classifies the products, then creates the filter and supplies its callbacks and
 * output before FormCreate runs. Each test then calls abre, which shows the form, and reads report
 * columns through coluna.
 */
#include "FiltroGeral.h"

#include "core/TDados.h"
#include "data/Decimal.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

} // namespace

FiltroGeral::FiltroGeral()
{
    const auto classe = [&](const char *nome) {
        return zelva(n("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, :N) RETURNING CLASSE"), {{n("N"), n(nome)}})
            .toInt();
    };
    medicamentos = classe("MEDICAMENTOS");
    outros = classe("OUTROS");
    for (const auto &[p, c] : {std::pair{amoxicilina, medicamentos}, {buscopan, medicamentos}, {dipirona, outros}})
        zelva(n("UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P"), {{n("T"), c}, {n("P"), p}});
    ambiente.dados->w_NumFarmacia = 1;
    tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
    // The filter gets a bare pointer to the table, which must therefore outlive it.
    filtro = std::make_unique<TFiltroData>(*ambiente.dados, tab.get());
    filtro->Parametro = [](const QString &) { return QString(); };
    filtro->Acesso = [](const QString &, int, int, int, const QString &) { return true; };
    filtro->TipoEmpresa = [] { return n("1"); };
    filtro->setSaida(&gravada);
    filtro->FormCreate();
}

void FiltroGeral::abre(const QString &titulo, QDate d1, QDate d2)
{
    filtro->Caption = titulo;
    filtro->FormShow();
    filtro->FormActivate();
    // The dates are assigned last, so nothing the opening handlers do can replace them.
    filtro->w_Data1 = d1;
    filtro->w_Data2 = d2;
}

QStringList FiltroGeral::coluna(const MemoryRowSource &m, const char *nome)
{
    QStringList t;
    for (int i = 0; i < m.rowCount(); ++i) {
        const QVariant v = m.at(i, m.indexOf(n(nome)));
        t << (v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString());
    }
    return t;
}
