/*
 * Maintains the list of purchase notes from the stock database, with instalments, cost split,
 * account distribution and stock as details of the note in focus. The constructor requires the
 * finance database, builds the datasets and settles the external database and cost centre with the
 * operator. FormActivate then moves the lists to the external database, if there is one, and
 * applies the first filter. Filtering and sorting work by rewriting fixed lines of the Entradas
 * select, so its line layout is shared by several methods. They all reopen through abreListas,
 * which ends by calling mudou.
 */
#include "integrations/TImportaNotasEstoque.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "ui/ValorDigitado.h"

#include <limits>

namespace {

const QString Caption = QStringLiteral("Importar Notas do Estoque");
// The separate null test is needed because LIKE on a null EMPENHO is neither true nor false in
// SQL, and NOT would still drop the row. Only notes whose EMPENHO begins with TR are left out.
const QString SemTransferencias = QStringLiteral(" AND( NOT ( Entra1.EMPENHO LIKE 'TR%' ) OR ( Entra1.EMPENHO IS NULL ) )");
// Same condition plus the supplier. Whoever puts this text in the select must also set :CLIFOR.
const QString SemTransferenciasFornecedor =
    QStringLiteral(" AND ( NOT ( Entra1.EMPENHO LIKE 'TR%' ) OR ( Entra1.EMPENHO IS NULL ) ) AND Entra1.CLIFOR = :CLIFOR ");
const QString Compras = QStringLiteral(" AND entra1.tipoentrada='1' AND entra1.liquido > 0");

// Columns the list may be sorted by, as they stand in the select (no user text reaches it).
const QStringList CamposOrdenaveis = {"NUMERO", "CLIFOR", "NUMERONF", "DATA", "DATAENTR", "TOTAL", "DESCONTO",
                                      "LIQUIDO", "EMPENHO", "STOK", "IMPORTADA", "DATAIMPORT"};

} // namespace

TImportaNotasEstoque::Opcoes TImportaNotasEstoque::Opcoes::le(const IniFile *config)
{
    // Letters are accepted in either case. A wins over B, so "ab" sets A and leaves B off, while C
    // is independent of both. site2 is stored in capitals because configuraExterno compares it
    // with a capitalised answer.
    Opcoes o;
    if (!config)
        return o;
    const QString secao = QStringLiteral("importanotas");
    const QString letras = config->readString(secao, QStringLiteral("opcoes")).toUpper();
    o.A = letras.contains(u'A');
    o.B = !o.A && letras.contains(u'B');
    o.C = letras.contains(u'C');
    o.site2 = config->readString(secao, QStringLiteral("site2")).trimmed().toUpper();
    o.caminhoSite1 = config->readString(secao, QStringLiteral("caminhosite1"));
    o.caminhoSite2 = config->readString(secao, QStringLiteral("caminhosite2"));
    return o;
}

TImportaNotasEstoque::TImportaNotasEstoque(TDados &dados, QObject *parent)
    : QObject(parent), Entradas(dados.sgbd().TransZelva()), Parcelas(dados.sgbd().TransZelva()),
      rateio(dados.sgbd().TransZelva()), Distribuicao(dados.sgbd().TransZelva()), Estoque(dados.sgbd().TransZelva()),
      Estoques(dados.sgbd().TransZelva()), TImag(dados.sgbd().TransZelva()), m_dados(dados), m_caption(Caption)
{
    // ValidaCPR dereferences this transaction without a test of its own, so a missing finance
    // database is refused here, before anything is built on it.
    Transaction *financeiro = dados.sgbd().TransFinanceiro();
    if (!financeiro)
        recusa(Prompter::Kind::Error, QStringLiteral("Banco de dados financeiro não configurado"));
    m_nomes.setTransacao(financeiro);

    criaDatasets();

    m_soImpComCCusto = parametroEmpresa("SoImpComCCustoNotaEstoque");
    m_soImpComParcelas = parametroEmpresa("SoImpComParcelasNotaEstoque");
    configuraExterno();

    Dataset &fornec = dados.Fornec();
    if (!fornec.active())
        fornec.open();
    fornec.moveBy(15);
    fornec.first();

    // Both ends count, so the first filter covers today and the 30 days after it.
    De = QDate::currentDate();
    Ate = De.addDays(30);
}

TImportaNotasEstoque::~TImportaNotasEstoque() = default;

void TImportaNotasEstoque::criaDatasets()
{
    Entradas.setObjectName(QStringLiteral("Entradas"));
    Entradas.setReadOnly(true);
    Entradas.setSelectSql(QStringLiteral(
        "SELECT Cadastro.CGC, Entra1.NUMERO, Entra1.NUMERONF, Entra1.EMPENHO, Entra1.CLIFOR, Entra1.DATA, "
        "Entra1.DATAENTR, Entra1.LIQUIDO,  Entra1.STOK, Entra1.CCUSTO, Entra1.OBSERVACAO, Entra1.PEDIDO, "
        "CADASTRO.NOME, Entra1.Frete, Entra1.VALORFrete, Entra1.DESCONTO, Entra1.DescontoCOM,  Entra1.IMPOSTO, "
        "Entra1.TOTAL, Case when Entra1.importada='S' then 'SIM' else 'NÃO' end as Importada, Entra1.dataimport\n"
        "FROM Entra1 Entra1\n"
        "INNER JOIN CADASTRO Cadastro ON  ( Entra1.CLIFOR = CADASTRO.FORNECEDOR )\n"
        "\n\n\n"
        "ORDER BY Cadastro.Nome,  Entra1.DATA\n"
        "DESC"));
    Entradas.addCalculatedField(QStringLiteral("AUTORIZA"), FieldType::Integer);
    m_cotacao = std::make_unique<Query>(m_dados.sgbd().TransZelva());
    m_cotacao->setSql(QStringLiteral("select cotacao from pc1 where numero = :PEDIDO and (cotacao is not null)"));
    // AUTORIZA has three outcomes: 0 for a note without an order, null when the order has no
    // quotation, otherwise the quotation's number. The query is shared by all rows, so it is
    // closed after each one.
    Entradas.onCalcFields.add(&Entradas, [this](Dataset &d) {
        Field &pedido = d.fieldByName("PEDIDO");
        Field &autoriza = d.fieldByName("AUTORIZA");
        if (pedido.isNull() || pedido.asLargeInt() == 0) {
            autoriza.setValue(0);
            return;
        }
        m_cotacao->close();
        m_cotacao->setParam(QStringLiteral("PEDIDO"), pedido.asLargeInt());
        m_cotacao->open();
        autoriza.setValue(m_cotacao->eof() ? QVariant() : m_cotacao->field(0).value());
        m_cotacao->close();
    });
    const std::pair<const char *, const char *> titulos[] = {
        {"NUMERO", "Chave"},       {"CLIFOR", "Forn."},         {"CGC", "CNPJ"},         {"NOME", "Nome do Fornecedor"},
        {"NUMERONF", "nº NF"},     {"DATA", "Data Entrada"},    {"DATAENTR", "Data NF"}, {"TOTAL", "Total"},
        {"DESCONTO", "Desconto"},  {"LIQUIDO", "Líquido"},      {"EMPENHO", "Empenho"},  {"STOK", "Estoque"},
        {"IMPORTADA", "Importada?"}, {"DATAIMPORT", "Data Importação"}};
    // titulos is captured by copy because the handler runs at later openings, when the local array
    // no longer exists.
    Entradas.afterOpen.add(&Entradas, [titulos](Dataset &d) {
        for (const auto &[campo, titulo] : titulos)
            if (Field *f = d.findField(QLatin1String(campo)))
                f->setDisplayLabel(QString::fromUtf8(titulo));
        for (const char *campo : {"TOTAL", "DESCONTO", "LIQUIDO"})
            if (Field *f = d.findField(QLatin1String(campo)))
                f->setDisplayFormat(QStringLiteral("#,##0.00"));
        for (const char *campo : {"DATA", "DATAENTR", "DATAIMPORT"})
            if (Field *f = d.findField(QLatin1String(campo)))
                f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    });

    Parcelas.setObjectName(QStringLiteral("Parcelas"));
    Parcelas.setSelectSql(QStringLiteral("select SEQUENCIA, NUMERO, PREVISAO, VENCIMENTO,  VALOR \n"
                                         "from ENTRA3\n"
                                         "WHERE NUMERO = :NUMERO\n"
                                         "ORDER BY SEQUENCIA"));
    Parcelas.setTable(QStringLiteral("ENTRA3"), QStringLiteral("SEQUENCIA"));
    Parcelas.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA3"));
    // The note in focus supplies :NUMERO, so the instalments follow the cursor of Entradas.
    Parcelas.setMaster(&Entradas);
    // A new instalment is tied to the note in focus; with no note there, valorAtual gives an
    // invalid value and NUMERO gets no number.
    Parcelas.onNewRecord.add(&Parcelas, [this](Dataset &d) {
        d.fieldByName("NUMERO").setValue(valorAtual("NUMERO"));
    });
    Parcelas.afterOpen.add(&Parcelas, [](Dataset &d) {
        for (const char *campo : {"VENCIMENTO", "PREVISAO"})
            d.fieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("dd/mm/yyyy ddd"));
        d.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    });

    rateio.setObjectName(QStringLiteral("rateio"));
    // In ENTRA4 the note's number is kept in NUMEROCPR, which is why new rows fill that field
    // while the parameter is still called NUMERO.
    rateio.setSelectSql(QStringLiteral("SELECT * FROM ENTRA4\n"
                                       "WHERE NUMEROCPR = :NUMERO\n"
                                       "ORDER BY SEQUENCIA"));
    rateio.setTable(QStringLiteral("ENTRA4"), QStringLiteral("SEQUENCIA"));
    rateio.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA4"));
    rateio.setMaster(&Entradas);
    rateio.addCalculatedField(QStringLiteral("NomeCustos"), FieldType::String, 60);
    rateio.addCalculatedField(QStringLiteral("NomeDepto"), FieldType::String, 60);
    // The names come from the finance database and cannot be joined in this select. A null code,
    // or one for which no name is found, shows as blank.
    rateio.onCalcFields.add(&rateio, [this](Dataset &d) {
        const Field &custos = d.fieldByName("CUSTOS");
        const Field &depto = d.fieldByName("DEPTO");
        d.fieldByName("NomeCustos")
            .setValue(custos.isNull() ? QString() : m_nomes.Natureza(custos.asLargeInt()).value_or(QString()));
        d.fieldByName("NomeDepto")
            .setValue(depto.isNull() ? QString() : m_nomes.Departamento(depto.asLargeInt()).value_or(QString()));
    });
    rateio.onNewRecord.add(&rateio, [this](Dataset &d) {
        d.fieldByName("NUMEROCPR").setValue(valorAtual("NUMERO"));
    });
    rateio.afterOpen.add(&rateio, [](Dataset &d) {
        const std::pair<const char *, const char *> t[] = {
            {"CUSTOS", "Custos"}, {"NomeCustos", "Nome Custos"}, {"DEPTO", "Depto"}, {"NomeDepto", "Nome Depto"},
            {"VALOR", "Valor"}};
        for (const auto &[campo, titulo] : t)
            d.fieldByName(QLatin1String(campo)).setDisplayLabel(QLatin1String(titulo));
        d.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    });

    // Rows of both lists are committed as they are posted or deleted, and the list read again
    // on the same row.
    for (Dataset *lista : {&Parcelas, &rateio}) {
        lista->setCommitAfterPost(true);
        // The place is kept by row number, not by key. If row 5 was current and only 4 rows come
        // back, the cursor goes to row 4; from row 1 nothing has to be moved, as a fresh opening
        // starts there.
        auto reabre = [](Dataset &d) {
            const int linha = d.recNo();
            d.close();
            d.open();
            if (linha > 1)
                d.setRecNo(std::min(linha, d.recordCount()));
        };
        lista->afterPost.add(lista, reabre);
        lista->afterDelete.add(lista, reabre);
    }

    Distribuicao.setObjectName(QStringLiteral("Distribuicao"));
    Distribuicao.setReadOnly(true);
    // Adds up the net value of the note's items per cost centre and product account. The left join
    // keeps items whose product is not found; they are summed under a null account, so the total
    // still matches the items.
    Distribuicao.setSelectSql(QStringLiteral("select Entra1.CCUSTO, Produtos.CONTAS, SUM( ENTRA2.LIQUIDO) AS TOTAL\n"
                                             "from ENTRA2 ENTRA2\n"
                                             "INNER JOIN ENTRA1 Entra1 ON ( Entra1.NUMERO = Entra2.ENTRADA )\n"
                                             "LEFT JOIN PRODUTOS Produtos ON ( Produtos.NUMERO = ENTRA2.NUMERO )\n"
                                             "WHERE ENTRA2.ENTRADA = :NUMERO\n"
                                             "GROUP BY Entra1.CCUSTO, Produtos.CONTAS\n"
                                             "ORDER BY 2\n"
                                             "DESC"));
    Distribuicao.setMaster(&Entradas);
    Distribuicao.addCalculatedField(QStringLiteral("NOMENATUREZA"), FieldType::String, 60);
    Distribuicao.onCalcFields.add(&Distribuicao, [this](Dataset &d) {
        const Field &contas = d.fieldByName("CONTAS");
        bool ok = false;
        // The account is read as text and looked up only if all of it is a whole number: "12 "
        // finds 12, while "12.1" or an empty account leaves the name blank.
        const qint64 codigo = contas.asString().trimmed().toLongLong(&ok);
        d.fieldByName("NOMENATUREZA")
            .setValue(ok ? m_nomes.Natureza(codigo).value_or(QString()) : QString());
    });
    Distribuicao.afterOpen.add(&Distribuicao, [](Dataset &d) {
        d.fieldByName("CONTAS").setDisplayLabel(QStringLiteral("Nat. Oper."));
        d.fieldByName("NOMENATUREZA").setDisplayLabel(QStringLiteral("Descrição da Natureza"));
        d.fieldByName("TOTAL").setDisplayLabel(QStringLiteral("Total"));
        d.fieldByName("TOTAL").setDisplayFormat(QStringLiteral("#,##0.00"));
    });

    Estoque.setObjectName(QStringLiteral("Estoque"));
    Estoque.setReadOnly(true);
    Estoque.setSelectSql(QStringLiteral("SELECT CENTROCUSTOFIN, ESTOQUE, A_NOME\n"
                                        "FROM ESTOQUE\n"
                                        "WHERE ESTOQUE = :STOK"));
    // The stock shown is that of the note in focus, through its STOK field.
    Estoque.setMaster(&Entradas);

    Estoques.setObjectName(QStringLiteral("Estoques"));
    Estoques.setReadOnly(true);
    Estoques.setSelectSql(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE ORDER BY ESTOQUE"));

    // Without an image database the dataset stays on the stock transaction given to it in the
    // constructor.
    if (Transaction *imagens = m_dados.sgbd().TransImagens())
        TImag.setTransaction(*imagens);
    TImag.setObjectName(QStringLiteral("TImag"));
    TImag.setSelectSql(QStringLiteral("select * from IMAGENS\n"
                                      "where tipo = :tipo\n"
                                      "ORDER BY CODIGO\n"
                                      "ASC"));
    TImag.setTable(QStringLiteral("IMAGENS"), QStringLiteral("NUMERO"));
    TImag.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_IMAGENS"));
    // New images are stamped with the user and the moment of insertion, so callers need not fill
    // these fields.
    TImag.onNewRecord.add(&TImag, [this](Dataset &d) {
        d.fieldByName("USER1").setValue(m_dados.VendedorCODIGO());
        d.fieldByName("DATA1").setValue(QDateTime::currentDateTime());
        d.fieldByName("DATA").setValue(QDate::currentDate());
    });
}

void TImportaNotasEstoque::configuraExterno()
{
    ContextoSistema &ctx = m_dados.contexto();
    m_opcoes = Opcoes::le(ctx.IniConfig());
    const QString bancoExterno = parametroEmpresa("BancoExterno");
    Prompter &p = Prompter::current();
    // With option A the operator may change the database path, and the method returns before the
    // cost centre question, taking the company's own. The prompt's result is not tested: whatever
    // caminho holds afterwards is used.
    if (m_opcoes.A) {
        QString caminho = bancoExterno;
        p.input(QStringLiteral("Banco"), QStringLiteral("caminho"), caminho);
        m_caminhoExterno = caminho.trimmed();
        m_senhaExternaFlag = parametroEmpresa("SenhaExterna");
        m_deptoImportacao = parametroEmpresa("DeptoImportacao");
        return;
    }
    if (m_opcoes.B) {
        QString site = bancoExterno;
        p.input(QStringLiteral("Banco"), QStringLiteral("caminho"), site);
        // With option B the answer selects a configured path and is not itself used as one. If
        // site2 is "NORTE", then " norte " leads to caminhoSite2 and any other text to
        // caminhoSite1. An empty site2 cannot be matched, so the first path is then used for every
        // answer.
        const bool segundo = !m_opcoes.site2.isEmpty() && site.trimmed().toUpper() == m_opcoes.site2;
        m_caminhoExterno = segundo ? m_opcoes.caminhoSite2 : m_opcoes.caminhoSite1;
        m_senhaExternaFlag = QStringLiteral("S");
    } else {
        m_caminhoExterno = bancoExterno.trimmed();
        m_senhaExternaFlag = parametroEmpresa("SenhaExterna");
    }
    // A cost centre is a code: a text that is none is refused and asked again; a blank or a
    // closed prompt keeps the company's own.
    const QString padrao = parametroEmpresa("DeptoImportacao");
    QString depto = padrao;
    // depto is both the prompt's starting text and its answer, so after a warning the operator
    // sees the refused text again and can correct it. Accepted codes run from 1 to 2147483647.
    for (;;) {
        if (!p.input(QStringLiteral("Centro de Custos"), QStringLiteral("codigo"), depto)) {
            depto = padrao;
            break;
        }
        try {
            ValorDigitado::inteiro(depto, 1, std::numeric_limits<qint32>::max(), QStringLiteral("Centro de Custos"));
            break;
        } catch (const DataError &e) {
            p.warning(e.message());
        }
    }
    m_deptoImportacao = depto.trimmed();
}

TExterno &TImportaNotasEstoque::externo()
{
    // Created at the first request and then kept, so all callers share the same external databases
    // and transactions.
    if (!m_externo)
        m_externo = std::make_unique<TExterno>(m_dados.contexto().pastaPrograma);
    return *m_externo;
}

Transaction &TImportaNotasEstoque::transacaoEstoque()
{
    return temExterno() ? externo().TransZelva() : m_dados.sgbd().TransZelva();
}

Transaction &TImportaNotasEstoque::transacaoImagens()
{
    if (temExterno())
        return externo().TransImagens();
    // The image database is optional in the local installation, so its absence is refused with a
    // message before the pointer is dereferenced.
    Transaction *tr = m_dados.sgbd().TransImagens();
    if (!tr)
        recusa(Prompter::Kind::Warning, QStringLiteral("Banco de dados de Imagens não configurado."));
    return *tr;
}

QVariant TImportaNotasEstoque::valorAtual(const char *campo) const
{
    // A closed or empty list gives an invalid value instead of an error. reabreLista relies on
    // this: it takes an invalid number to mean that there is no row to return to.
    if (!Entradas.active() || Entradas.isEmpty())
        return {};
    return Entradas.fieldByName(QLatin1String(campo)).value();
}

void TImportaNotasEstoque::setCaption(const QString &texto)
{
    m_caption = texto;
    if (mudou)
        mudou();
}

void TImportaNotasEstoque::FormActivate()
{
    m_unica = true;
    // The external database is set up once. The flag is set only at the very end, so if a step is
    // refused the next activation goes through the setup again.
    if (temExterno() && !m_externoLigado) {
        Database &db = externo().Zelva();
        // The other installation's login comes from config.ini alone; the program carries none.
        if (!m_senhaExternaFlag.isEmpty()) {
            // With the flag filled, a non-empty parameter replaces the password the external
            // database object already holds; an empty one leaves it alone.
            const QString senha = parametroEmpresa("senhaexterna");
            if (!senha.isEmpty())
                db.setPassword(senha);
        }
        if (db.user().trimmed().isEmpty() || db.password().isEmpty())
            recusa(Prompter::Kind::Error,
                   QStringLiteral("Usuário e senha do banco de estoque externo não configurados.\r"
                                  "Informe \"usuarioext\" e \"senhaext\" na seção [sgbd] do config.ini."));
        // A connection already open keeps its path; the chosen one is set only before connecting.
        if (!db.connected())
            db.setPath(m_caminhoExterno);
        Transaction &tr = externo().TransZelva();
        // Each dataset is closed before it changes transaction, so no open cursor is left behind
        // on the local one. The reopening comes with the filter below.
        for (Dataset *d : {&Entradas, &Parcelas, &rateio}) {
            d->close();
            d->setTransaction(tr);
        }
        m_externoLigado = true;
    }
    // Read before the filter, because abreListas uses it to decide whether the distribution is
    // opened at all.
    m_mostraNaturezas = parametroEmpresa("MostraCalcEntrada") == u"S";
    if (!Estoques.active())
        Estoques.open();
    AplicaFiltroClick();
}

QString TImportaNotasEstoque::linhaFiltro(TipoData tipo, bool todosFornecedores)
{
    // DATAENTR is the column for any kind of date not tested below. The text must begin with
    // WHERE, since the status and stock lines that follow it in the select begin with AND or are
    // empty.
    QString coluna = QStringLiteral("Entra1.DATAENTR");
    if (tipo == TipoData::Entrada)
        coluna = QStringLiteral("Entra1.DATA");
    else if (tipo == TipoData::DataImportacao)
        coluna = QStringLiteral("Entra1.DATAimport");
    return QStringLiteral("WHERE ") + coluna + QStringLiteral(" BETWEEN :data1 AND :data2") + Compras
           + (todosFornecedores ? SemTransferencias : SemTransferenciasFornecedor);
}

QString TImportaNotasEstoque::linhaStatus(Status s)
{
    switch (s) {
    case Status::Importados: return QStringLiteral("AND IMPORTADA='S'");
    // A note never imported may have a null flag, which <> 'S' alone would not match. The outer
    // brackets keep the OR from loosening the conditions before it.
    case Status::NaoImportados: return QStringLiteral("AND ((IMPORTADA <> 'S') or (Importada is null))");
    case Status::Todos: break;
    }
    return {};
}

void TImportaNotasEstoque::AplicaFiltroClick()
{
    // Stock numbers start at 1; with none chosen the filter is widened to all stocks, and the flag
    // stays changed for later calls.
    if (estoque <= 0)
        todosEstoques = true;
    m_avancado = false;
    Entradas.close();
    // This is a reference to the dataset's own lines, so the assignments change the statement
    // directly. The list is closed beforehand because an open one would still show the previous
    // selection.
    QStringList &sql = Entradas.selectSql();
    sql[3] = linhaFiltro(tipoData, todosFornecedores);
    sql[4] = linhaStatus(status);
    sql[5] = todosEstoques ? QString() : QStringLiteral(" and entra1.stok = :STOK");
    // A parameter of an earlier filter, such as :STOK or :CLIFOR, may no longer occur in the new
    // text. All are cleared and only those the text names are set again.
    Entradas.params().clearAll();
    // The whole last day, to its last second.
    Entradas.setParam(QStringLiteral("data1"), QDateTime(De, QTime(0, 0)));
    Entradas.setParam(QStringLiteral("data2"), QDateTime(Ate, QTime(23, 59, 59, 999)));
    if (!todosFornecedores)
        Entradas.setParam(QStringLiteral("CLIFOR"), fornecedor);
    if (!todosEstoques)
        Entradas.setParam(QStringLiteral("STOK"), estoque);
    abreListas();
}

void TImportaNotasEstoque::AplicaFiltroAvancadoClick(const QString &de, const QString &ate)
{
    bool ok1 = false, ok2 = false;
    const qint64 n1 = de.trimmed().toLongLong(&ok1);
    const qint64 n2 = ate.trimmed().toLongLong(&ok2);
    // Both numbers are checked before any state changes, so a refusal leaves the present list and
    // filter mode as they were. A range given backwards, such as 20 to 10, is accepted and simply
    // finds nothing.
    if (!ok1 || !ok2)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe números de lançamento válidos."));
    // The mode and numbers are remembered so that reaplicaFiltro can repeat this range without the
    // texts typed by the user.
    m_avancado = true;
    m_numero1 = n1;
    m_numero2 = n2;
    Entradas.close();
    QStringList &sql = Entradas.selectSql();
    // The range takes the period's place; the other conditions of the list still hold.
    sql[3] = QStringLiteral("where entra1.numero between :NUMERO1 and :NUMERO2") + Compras + SemTransferencias;
    sql[4] = linhaStatus(status);
    sql[5] = todosEstoques ? QString() : QStringLiteral(" and entra1.stok = :STOK");
    Entradas.params().clearAll();
    Entradas.setParam(QStringLiteral("NUMERO1"), n1);
    Entradas.setParam(QStringLiteral("NUMERO2"), n2);
    if (!todosEstoques)
        Entradas.setParam(QStringLiteral("STOK"), estoque);
    abreListas();
}

void TImportaNotasEstoque::abreListas()
{
    // The notes open first because the details take their parameters from the current note. The
    // callback comes last, when everything the screen may read is open again.
    Entradas.open();
    for (Dataset *d : {&Parcelas, &rateio}) {
        d->close();
        d->open();
    }
    if (m_mostraNaturezas) {
        Distribuicao.close();
        Distribuicao.open();
    }
    Estoque.close();
    Estoque.open();
    if (mudou)
        mudou();
}

void TImportaNotasEstoque::reabreLista(const QVariant &numero)
{
    // The statement and its parameters are left as they are, so the same selection is read again.
    // The cursor returns to the note only after abreListas has already called mudou, and the
    // search may fail if the note no longer meets the filter.
    Entradas.close();
    abreListas();
    if (numero.isValid())
        Entradas.locate(QStringLiteral("NUMERO"), numero);
}

void TImportaNotasEstoque::OrdenaPor(const QString &campo)
{
    // Only known names get into the statement; any other returns early, with the order and
    // direction unchanged. NOME and CGC belong to the supplier table, so they are handled apart
    // from the Entra1 columns.
    const QString c = campo.toUpper();
    QString ordem;
    if (c == u"NOME")
        ordem = QStringLiteral("ORDER BY Cadastro.NOME, Entra1.DATA");
    else if (c == u"CGC")
        ordem = QStringLiteral("ORDER BY Cadastro.CGC");
    else if (CamposOrdenaveis.contains(c))
        ordem = QStringLiteral("ORDER BY Entra1.") + c;
    else
        return;
    // Read before closing, as a closed list has no current note to return to.
    const QVariant atual = valorAtual("NUMERO");
    Entradas.close();
    QStringList &sql = Entradas.selectSql();
    // The direction turns at each accepted call, whichever column is asked for. The select starts
    // with DESC, so the first call sorts ascending and the second descending, even on a different
    // column.
    sql[7] = sql[7] == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sql[6] = ordem;
    reabreLista(atual);
}

bool TImportaNotasEstoque::BuscarNF(const QString &nf)
{
    // Without a number or an open list there is nothing to search. Otherwise the cursor moves to
    // the note found within the current filter only.
    if (nf.isEmpty() || !Entradas.active())
        return false;
    return Entradas.locate(QStringLiteral("NUMERONF"), nf);
}

void TImportaNotasEstoque::ValidaCPR(const QString &numero)
{
    bool ok = false;
    const qint64 n = numero.trimmed().toLongLong(&ok);
    // A text that is not a whole number is ignored without a message. For a valid one the
    // procedure's rows are not read; what reaches the caller is an error raised while it runs.
    if (!ok)
        return;
    Query q(*m_dados.sgbd().TransFinanceiro());
    q.setSql(QStringLiteral("SELECT * FROM CHECACPR(:NUMEROCPR)"));
    q.setParam(QStringLiteral("NUMEROCPR"), n);
    q.open();
    q.close();
}

std::vector<std::pair<int, QString>> TImportaNotasEstoque::fornecedores()
{
    std::vector<std::pair<int, QString>> lista;
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
    // Read afresh at each call, in name order, with blanks trimmed from the names.
    for (q.open(); !q.eof(); q.next())
        lista.emplace_back(q.field(0).asInteger(), q.field(1).asString().trimmed());
    return lista;
}

QString TImportaNotasEstoque::parametroEmpresa(const char *nome) const
{
    // The reader's result is not checked: v starts empty and stays so if nothing is written to it,
    // which is why callers test for an empty text.
    QString v;
    LeParametroEmpresa(m_dados.contexto(), QLatin1String(nome), v);
    return v;
}

void TImportaNotasEstoque::reaplicaFiltro()
{
    // Repeats whichever filter ran last, with the status and stock chosen now. The remembered
    // numbers are turned back into text that always parses, so this path cannot end in the
    // invalid-number warning.
    if (m_avancado)
        AplicaFiltroAvancadoClick(QString::number(m_numero1), QString::number(m_numero2));
    else
        AplicaFiltroClick();
}
