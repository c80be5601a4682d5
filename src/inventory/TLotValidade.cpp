/*
 * Holds the data and rules behind the lot adjustment screen, without any widget. Ativa(),
 * Filtrar() and the after-post handler all reload the list through aplicaFiltro(), which puts a
 * condition into the fixed SELECT; the last accepted condition and its values stay in m_condicao
 * and m_valores, so a reload shows the same selection. Edits go straight to AjusteLote, where the
 * product code is checked against PRODUTOS and the columns closed to the user are filled by
 * escreve().
 */
#include "inventory/TLotValidade.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

const QString kSelect = QStringLiteral("select A.*, P.A_NOME from AJUSTELOTEVAL A\n"
                                       "inner join PRODUTOS P on (P.NUMERO = A.CODIGOMM)\n"
                                       "\n"
                                       "order by A.INDICE desc");

// A column the user may not type into, written by the screen itself.
void escreve(Field &f, const QVariant &valor)
{
    // The lock is lifted for this one assignment and put back on both paths, so a value refused
    // with an exception does not leave the column open to typing.
    f.setReadOnly(false);
    try {
        f.setValue(valor);
    } catch (...) {
        f.setReadOnly(true);
        throw;
    }
    f.setReadOnly(true);
}

} // namespace

TLotValidade::TLotValidade(TDados &dados, QObject *parent)
    : QObject(parent), AjusteLote(dados.sgbd().TransZelva(), this), Acoes(AjusteLote, this), m_dados(dados)
{
    AjusteLote.setObjectName(QStringLiteral("AjusteLote"));
    AjusteLote.setTable(QStringLiteral("AJUSTELOTEVAL"), QStringLiteral("INDICE"));
    AjusteLote.setSelectSql(kSelect);
    // INDICE is required but read-only, so its number has to come from the generator.
    AjusteLote.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_AJUSTELOTEVAL"));
    // Deletions too are written for good at once, not at some later commit.
    AjusteLote.setCommitAfterPost(true);

    struct Coluna {
        const char *campo, *titulo;
        int largura;
        bool obrigatorio, somenteLeitura;
    };
    // The two flags are required and read-only. STOK has both, so a new row can only be posted
    // because onNewRecord fills it; A_NOME is read-only and comes from the join or from
    // CODIGOMMValidate().
    static const Coluna colunas[] = {
        {"INDICE", "Indice", 7, true, true},          {"CODIGOMM", "Codigo", 8, true, false},
        {"A_NOME", "Nome do Produto", 40, false, true}, {"DATA", "Data", 12, true, false},
        {"LOTE", "Lote", 15, false, false},           {"VALIDADE", "Valido até", 12, false, false},
        {"QUANTIDADE", "Quantidade", 10, true, false}, {"STOK", "Estoque", 7, true, true},
        {"AJUSTEITEM", "Cod. Ajuste", 9, false, true},
    };
    for (const Coluna &c : colunas) {
        Field &f = AjusteLote.addField(QString::fromLatin1(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        f.setDisplayWidth(c.largura);
        f.setRequired(c.obrigatorio);
        f.setReadOnly(c.somenteLeitura);
    }
    AjusteLote.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    AjusteLote.fieldByName("VALIDADE").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    AjusteLote.fieldByName("CODIGOMM").onValidate.add(this, [this](Field &f) { CODIGOMMValidate(f); });
    AjusteLote.onNewRecord.add(this, [](Dataset &ds) {
        ds.fieldByName("DATA").setAsDate(QDate::currentDate());
        escreve(ds.fieldByName("STOK"), ContextoSistema::atual().EstoqueAtual);
    });
    AjusteLote.afterPost.add(this, [this](Dataset &ds) { AjusteLoteAfterPost(ds); });

    Acoes.setDireitos(AcoesCadastro::Direitos::todos());
    Acoes.colunas = {QStringLiteral("USER1"), QStringLiteral("DATAUSER1"), QStringLiteral("IP"),
                     QStringLiteral("VERSAO"), QStringLiteral("USER2"), QStringLiteral("DATAUSER2"),
                     QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
}

void TLotValidade::Ativa()
{
    // Taken before aplicaFiltro() closes the dataset. It stays invalid when there is no current
    // row, and then no row is looked for.
    const QVariant atual = AjusteLote.active() && !AjusteLote.isEmpty()
                               ? AjusteLote.fieldByName("INDICE").value()
                               : QVariant();
    aplicaFiltro(m_condicao, m_valores);
    if (atual.isValid())
        AjusteLote.locate(QStringLiteral("INDICE"), atual);
}

void TLotValidade::Intervalo(int indice)
{
    // An index that yields no valid pair leaves both dates as they were.
    const QDate de = DataInicialIntervalo(indice), ate = DataFinalIntervalo(indice);
    if (!de.isValid() || !ate.isValid())
        return;
    De = de;
    Ate = ate;
}

void TLotValidade::Filtrar()
{
    // The end is the start of the day after Ate, and is excluded. From the 1st to the 3rd means
    // from 00:00 on the 1st up to, but not including, 00:00 on the 4th, so rows with a time of day
    // on the 3rd are kept.
    QVariantMap valores{{QStringLiteral("DE"), De.startOfDay()}, {QStringLiteral("ATE"), Ate.addDays(1).startOfDay()}};
    QString condicao = QStringLiteral("where A.DATA >= :DE and A.DATA < :ATE");
    if (!Todos) {
        const QString codigo = Codigo.trimmed();
        // Returns before m_condicao is touched, so later reloads keep the former filter.
        if (codigo.isEmpty())
            return;
        bool ok = false;
        // A failed conversion gives 0, so the lines below rely on recusa() not returning.
        const qint64 numero = codigo.toLongLong(&ok);
        // The code is bound as a number, so a text that is not one is told here.
        if (!ok)
            recusa(Prompter::Kind::Warning, QStringLiteral("Codigo do produto inválido: ") + codigo);
        condicao += QStringLiteral(" and A.CODIGOMM = :CODIGO");
        valores.insert(QStringLiteral("CODIGO"), numero);
    }
    // Kept for Ativa() and AjusteLoteAfterPost(), which repeat this selection.
    m_condicao = condicao;
    m_valores = valores;
    aplicaFiltro(condicao, valores);
}

void TLotValidade::aplicaFiltro(const QString &condicao, const QVariantMap &valores)
{
    AjusteLote.close();
    // An empty condition restores the unfiltered SELECT. The text goes in before the values, whose
    // names must be the placeholders it contains.
    AjusteLote.selectSql()[2] = condicao;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        AjusteLote.setParam(it.key(), it.value());
    AjusteLote.open();
}

void TLotValidade::CODIGOMMValidate(Field &f)
{
    // An empty code is not judged here; the field is marked as required instead.
    if (f.isNull())
        return;
    Query q(AjusteLote.transaction());
    q.setSql(QStringLiteral("SELECT NUMERO, A_NOME, ATIVO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), f.value());
    q.open();
    const QString codigo = f.asString();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!\rCodigo:") + codigo);
    const QString nome = q.value(1).toString();
    // Anything but 'S' counts as inactive, a null ATIVO included.
    if (q.value(2).toString() != u"S")
        recusa(Prompter::Kind::Information, QStringLiteral("Produto: ") + codigo + QStringLiteral(" - ") + nome
                                                + QStringLiteral(" encontra-se desativado.\rDúvidas, entre em contato "
                                                                 "com o setor\rdo Estoque"));
    // Shows the new product's name in the row being edited; the join supplies it only when the
    // list is read again.
    escreve(AjusteLote.fieldByName("A_NOME"), nome);
}

void TLotValidade::AjusteLoteAfterPost(Dataset &ds)
{
    // The list is read again (other rows may have come in) and stays on the row just written.
    const QVariant indice = ds.fieldByName("INDICE").value();
    // This closes the dataset, so the key had to be read first. A row whose new date or product
    // falls outside the filter is no longer in the list to be found.
    aplicaFiltro(m_condicao, m_valores);
    AjusteLote.locate(QStringLiteral("INDICE"), indice);
}

void TLotValidade::EscolheProduto(const QVariant &codigo)
{
    if (!AjusteLote.active())
        return;
    // A row already being inserted or edited is used as it stands; calling edit() is only for a
    // browsing row.
    if (!AjusteLote.isEditing())
        AjusteLote.edit();
    AjusteLote.fieldByName("CODIGOMM").setValue(codigo);
}

void TLotValidade::EscolheLote(const QString &lote, const QDate &validade)
{
    if (!AjusteLote.active())
        return;
    if (!AjusteLote.isEditing())
        AjusteLote.edit();
    // Each part is written only if present, so a lot picked without expiry leaves the row's
    // VALIDADE unchanged.
    if (!lote.isEmpty())
        AjusteLote.fieldByName("LOTE").setAsString(lote);
    if (validade.isValid())
        AjusteLote.fieldByName("VALIDADE").setAsDateTime(validade.startOfDay());
}

QString TLotValidade::NomeProduto() const
{
    return AjusteLote.active() ? AjusteLote.fieldByName("A_NOME").asString() : QString();
}

void TLotValidade::Auditoria()
{
    Acoes.mostraAuditoria();
}

QList<QPair<QVariant, QString>> TLotValidade::Produtos(const QString &codigo) const
{
    QList<QPair<QVariant, QString>> lista;
    Query q(AjusteLote.transaction());
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    // "12" gives at most one product; an empty text or "abc" is no number and gives the whole
    // catalogue by name.
    if (ok) {
        q.setSql(QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), numero);
    } else {
        q.setSql(QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS ORDER BY A_NOME"));
    }
    for (q.open(); !q.eof(); q.next())
        lista.append({q.value(0), q.value(1).toString()});
    return lista;
}

// Needs ContextoSistema to hold its data module already, since the pointer is dereferenced here.
TLotValidade::TLotValidade(QObject *parent) : TLotValidade(*ContextoSistema::atual().dados, parent)
{
}
