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

void TCad_Entrada::abreUltimo()
{
    AbreEntrada(MaiorNumeroEntrada());
}

qint64 TCad_Entrada::NumeroAtual() const
{
    if (!Entra1.active() || (Entra1.isEmpty() && !Entra1.isEditing()))
        return 0;
    return Entra1.fieldByName("NUMERO").asLargeInt();
}

NavegacaoDocumento &TCad_Entrada::navegacao()
{
    if (!m_navegacao) {
        m_navegacao = std::make_unique<NavegacaoDocumento>(m_trZelva);
        NavegacaoDocumento &n = *m_navegacao;
        n.tabela = QStringLiteral("ENTRA1");
        n.campo = QStringLiteral("NUMERO");
        n.filtro = QStringLiteral("STOK = :STOK");
        n.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
        n.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
        n.tipoAviso = Prompter::Kind::Information;
        n.mostra = [this](qint64 numero) { return AbreEntrada(numero); };
    }
    // The running stock may change while the screen lives (it is read at each step).
    m_navegacao->valores = {{QStringLiteral("STOK"), NumEstoque}};
    return *m_navegacao;
}

void TCad_Entrada::navega(AcoesCadastro::Acao a)
{
    postaLinhaPendente();
    // A stock without entries shows the empty header, as opening the screen does.
    if (!navegacao().move(a, NumeroAtual()) && (a == AcoesCadastro::Primeiro || a == AcoesCadastro::Ultimo))
        AbreEntrada(0);
}

qint64 TCad_Entrada::MenorNumeroEntrada()
{
    return navegacao().destino(AcoesCadastro::Primeiro, 0).value_or(0);
}

qint64 TCad_Entrada::MaiorNumeroEntrada()
{
    return navegacao().destino(AcoesCadastro::Ultimo, 0).value_or(0);
}

void TCad_Entrada::Button1Click()
{
    navega(AcoesCadastro::Primeiro);
}

void TCad_Entrada::Button2Click()
{
    navega(AcoesCadastro::Anterior);
}

void TCad_Entrada::Button3Click()
{
    navega(AcoesCadastro::Proximo);
}

void TCad_Entrada::Button4Click()
{
    navega(AcoesCadastro::Ultimo);
}

void TCad_Entrada::BotaoCodigoClick(const QString &numero)
{
    if (Entra1.isEditing())
        return;
    QString texto = numero;
    if (texto.isEmpty() && !Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return;
    if (!AbreEntrada(n)) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
        abreUltimo();
    }
}
