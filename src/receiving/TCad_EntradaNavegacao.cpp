#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "documento/NavegacaoDocumento.h"

// Entry numbers come from one generator shared by every stock, so a stock's entries are
// spread with gaps of any size between them: the document navigator asks the database for the
// next or previous number of the stock in one query instead of trying the numbers one by one.

namespace {

constexpr int LinhaWhere = 2;

} // namespace

bool TCad_Entrada::abreCondicao(const QString &condicao, const QVariantMap &valores)
{
    Entra1.disableControls();
    struct Fim {
        Dataset &ds;
        ~Fim() { ds.enableControls(); }
    } fim{Entra1};
    // Closing the header closes its details; the lower tab shown reads its rows again.
    QList<Dataset *> abertos;
    for (Dataset *d : {&Entra3, &Entra4, &Servicos, &Distribuicao})
        if (d->active())
            abertos << d;
    Entra1.close();
    Entra1.selectSql()[LinhaWhere] = condicao;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Entra1.setParam(it.key(), it.value());
    Entra1.open();
    if (Entra2.active())
        Entra2.refresh();
    else
        Entra2.open();
    for (Dataset *d : abertos)
        if (!d->active())
            d->open();
    return !Entra1.isEmpty();
}

bool TCad_Entrada::AbreEntrada(qint64 numero)
{
    return abreCondicao(QStringLiteral("WHERE (E.STOK = :STOK) AND E.NUMERO = :NUMERO"),
                        {{QStringLiteral("STOK"), NumEstoque}, {QStringLiteral("NUMERO"), numero}});
}

qint64 TCad_Entrada::NumeroAtual() const
{
    // A new entry being typed already carries the number it expects to get.
    if (Entra1.state() == Dataset::State::Insert)
        return Entra1.fieldByName("NUMERO").asLargeInt();
    return NumeroMostrado();
}

NavegacaoDocumento TCad_Entrada::navegacao()
{
    NavegacaoDocumento n = Documento::navegacao();
    // The generator's last number may be another stock's: the last is the stock's highest.
    n.generator.clear();
    // The running stock may change while the screen lives (it is read at each step).
    n.filtro = QStringLiteral("STOK = :STOK");
    n.valores = {{QStringLiteral("STOK"), NumEstoque}};
    n.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
    n.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
    n.tipoAviso = Prompter::Kind::Information;
    return n;
}

qint64 TCad_Entrada::MenorNumeroEntrada()
{
    return navegacao().destino(AcoesCadastro::Primeiro, 0).value_or(0);
}

qint64 TCad_Entrada::MaiorNumeroEntrada()
{
    return navegacao().destino(AcoesCadastro::Ultimo, 0).value_or(0);
}

void TCad_Entrada::BotaoCodigoClick(const QString &numero)
{
    if (editando())
        return;
    QString texto = numero;
    if (texto.isEmpty() && !Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (ok && n > 0)
        IrPara(n);
}
