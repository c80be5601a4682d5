/*
 * Prints a commitment note whose layout is built once, in the constructor, and whose contents are
 * read anew for each run. The elements made by monta hold functions over the members instead of
 * fixed texts; beforePrint calls leDados to fill those members and then opens Nota for the account
 * rows. The id must therefore be given through setEmpenho before the run starts. Header, supplier
 * and signers come from separate queries on three transactions. afterPrint closes Nota, while the
 * title and signers stay readable until the next run.
 */
#include "purchasing/TNotaEmpenho.h"

#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/PrintContext.h"

namespace {

// Returns the first row of the query as a map keyed by upper-case column name, or an empty map
// when there is no row. Callers need no special case for that: a missing key yields an invalid
// variant, which turns into an empty text or 0. If two columns share a name, the later one wins.
QVariantMap umaLinha(Transaction &tr, const QString &sql, const QVariantMap &params)
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QVariantMap r;
    if (q.eof())
        return r;
    for (int i = 0; i < q.fieldCount(); ++i)
        r.insert(q.field(i).fieldName().toUpper(), q.field(i).value());
    return r;
}

QString data(const QVariant &v)
{
    // A null date, or one missing because the header row was not found, prints as blank; 5 March
    // 2024 prints as 05/03/2024.
    return v.isValid() && !v.isNull() ? v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// m_fonte is built on Nota, which the class declares earlier and so constructs first; that order
// of declaration must stay.
TNotaEmpenho::TNotaEmpenho(TDados &dados)
    : Nota(*dados.sgbd().TransFinanceiro()), m_dados(dados), m_fonte(Nota), m_mobilia(*this, &dados)
{
    title = MobiliaRelatorio::TituloPadrao;
    Nota.setObjectName(QStringLiteral("Nota"));
    Nota.setReadOnly(true);
    // Two lines on one account print as one row with their sums.
    Nota.setSelectSql(QStringLiteral(
        "SELECT L.CUSTOS_ID, C.CONTAS, C.A_NOME, SUM(L.SLD_ANTERIOR) AS SLD_ANTERIOR, SUM(L.VALOR) AS VALOR, "
        "SUM(L.SLD_ATUAL) AS SLD_ATUAL\n"
        "FROM EMPENHO2 L JOIN CUSTOS C ON C.CUSTOS = L.CUSTOS_ID\n"
        "WHERE L.EMPENHO_ID = :EMPENHO_ID\n"
        "GROUP BY L.CUSTOS_ID, C.CONTAS, C.A_NOME\n"
        "ORDER BY C.CONTAS"));
    // A starting value only; beforePrint binds the real id before the dataset is opened.
    Nota.setParam(QStringLiteral("EMPENHO_ID"), 0);
    monta();
    beforePrint = [this](Report &) {
        leDados();
        // Closing first makes open run the query with the current m_id, even if the rows of
        // another commitment were still open.
        Nota.close();
        Nota.setParam(QStringLiteral("EMPENHO_ID"), m_id);
        Nota.open();
    };
    afterPrint = [this](Report &) { Nota.close(); };
}

void TNotaEmpenho::setEmpenho(qint64 id)
{
    // Nothing is read here. Until the next run Titulo and Signatario go on describing the
    // commitment printed last.
    m_id = id;
}

QString TNotaEmpenho::LocalEData(const QString &cidade, const QString &uf, const QDate &d)
{
    // City and state are trimmed so that padding from the database does not show. The day has no
    // leading zero, and no space follows the comma.
    return cidade.trimmed() + QStringLiteral(" - ") + uf.trimmed() + QStringLiteral(",") + QString::number(d.day())
           + QStringLiteral(" de ") + NomeDoMes(d.month()) + QStringLiteral(" de ") + QString::number(d.year())
           + QStringLiteral(".");
}

void TNotaEmpenho::leDados()
{
    Transaction &fin = *m_dados.sgbd().TransFinanceiro();
    // The left join keeps a commitment without a department. An id with no row leaves m_cab empty,
    // and the lookups below then come out blank instead of failing.
    m_cab = umaLinha(fin,
                     QStringLiteral("SELECT E.*, COALESCE(D.A_NOME, '') AS DEPTO_NOME FROM EMPENHO E "
                                    "LEFT JOIN DEPARTAMENTO D ON D.DEPTO = E.DEPTO_ID WHERE E.EMPENHO_ID = :E"),
                     {{QStringLiteral("E"), m_id}});
    m_depto = m_cab.value(QStringLiteral("DEPTO_NOME")).toString().trimmed();
    // The type's name comes from the domain table by its code, bound as text. An entry with a null
    // ATIVO counts as active; an inactive or unknown code leaves the type blank.
    const QVariantMap tipo = umaLinha(fin,
                                      QStringLiteral("SELECT NOME FROM DOMINIO WHERE TABELA = 'TP_EMPENHO' AND "
                                                     "CAMPO = 'DESCRICAO' AND COALESCE(ATIVO, 'S') = 'S' AND CODIGO = :C"),
                                      {{QStringLiteral("C"), m_cab.value(QStringLiteral("TP_EMPENHO")).toString()}});
    m_tipo = tipo.value(QStringLiteral("NOME")).toString().trimmed();

    // The supplier is reached through another transaction, hence a query of its own. TRIM with
    // NULLIF makes a column of spaces count as missing: a blank CGC gives way to the CPF, and a
    // blank TELEFONE to TELEFONE2.
    const QVariantMap f = umaLinha(
        m_dados.sgbd().TransZelva(),
        QStringLiteral("SELECT NOME, COALESCE(NULLIF(TRIM(CGC), ''), NULLIF(TRIM(CPF), ''), '') AS DOC, ENDERECO, BAIRRO, "
                       "CIDADE, CEP, UF, COALESCE(NULLIF(TRIM(TELEFONE), ''), NULLIF(TRIM(TELEFONE2), ''), '') AS FONE "
                       "FROM CADASTRO WHERE FORNECEDOR = :F"),
        {{QStringLiteral("F"), m_cab.value(QStringLiteral("FORNECEDOR"))}});
    m_fornecedor.clear();
    // The order is a contract with monta, which prints entry i beside its label i. Eight entries
    // are added even when the supplier is not found.
    for (const char *c : {"NOME", "DOC", "ENDERECO", "BAIRRO", "CIDADE", "CEP", "UF", "FONE"})
        m_fornecedor << f.value(QLatin1String(c)).toString().trimmed();

    int assinaturas = 0;
    const char *const colunas[] = {"ASS_CONTADOR", "ASS_TESOUREIRO", "ASS_PRESIDENTE"};
    for (int i = 0; i < 3; ++i) {
        // Cleared before either continue, so that a signer from the previous run cannot remain on
        // this note.
        m_assinantes[i] = {};
        const qint64 codigo = m_cab.value(QLatin1String(colunas[i])).toLongLong();
        // A null or absent signature column converts to 0 and counts as unsigned.
        if (codigo <= 0)
            continue;
        // Counted before the user is looked up: a code without a row in USUARIOS still makes the
        // title "NOTA DE EMPENHO", although its signature block prints blank.
        ++assinaturas;
        const QVariantMap u = umaLinha(m_dados.sgbd().TransFatura(),
                                       QStringLiteral("SELECT A_NOME, MATRICULA, FUNCAO, A_CPF FROM USUARIOS WHERE CODIGO = :C"),
                                       {{QStringLiteral("C"), codigo}});
        if (u.isEmpty())
            continue;
        m_assinantes[i].Nome = u.value(QStringLiteral("A_NOME")).toString().trimmed().left(200);
        m_assinantes[i].Funcao = u.value(QStringLiteral("FUNCAO")).toString().trimmed().left(60);
        const QString matricula = u.value(QStringLiteral("MATRICULA")).toString().trimmed();
        // The limit of 30 includes the label. "Matrícula: " takes 11 characters, which leaves 19
        // for the number.
        m_assinantes[i].Registro = matricula.isEmpty() ? QString() : (QStringLiteral("Matrícula: ") + matricula).left(30);
        m_assinantes[i].CPF = QStringLiteral("CPF: ") + u.value(QStringLiteral("A_CPF")).toString().trimmed();
    }
    m_titulo = assinaturas > 0 ? QStringLiteral("NOTA DE EMPENHO") : QStringLiteral("PRÉ - EMPENHO");
}

void TNotaEmpenho::monta()
{
    const double largura = page.contentRect().width();
    // Wraps a plain function as a print-time expression. It is called when the element prints,
    // after leDados, so monta can run in the constructor while the members are still empty.
    auto texto = [](std::function<QString()> f) { return [f](const PrintContext &) { return QVariant(f()); }; };

    ReportBand &topo = pageHeader(0);
    const double altura = m_mobilia.BlocoEmpresa(topo, QString());
    topo.expression(texto([this] { return m_titulo; }), {0, altura, largura, 7})
        .named(QStringLiteral("Titulo"))
        .fontSize(14)
        .bold()
        .alignCenter();
    // The band starts with height 0 because the company block reports its own only once placed.
    // The title takes 7 below it, and 1 more separates it from what follows.
    topo.height = altura + 8;

    ReportBand &cab = titleBand(62);
    // Places a bold label of width wr and, directly to its right, the value of width wv.
    auto par = [&](const QString &rotulo, std::function<QString()> valor, double x, double y, double wr, double wv,
                   const char *nome) {
        cab.label(rotulo, {x, y, wr, 4.5}).bold().fontSize(8);
        cab.expression(texto(std::move(valor)), {x + wr, y, wv, 4.5}).named(QLatin1String(nome)).fontSize(8);
    };
    // The inner function keeps the bare pointer c and uses it at print time, so callers must pass
    // string literals, as they do below.
    auto campo = [this](const char *c) { return [this, c] { return m_cab.value(QLatin1String(c)).toString().trimmed(); }; };
    auto dataDe = [this](const char *c) { return [this, c] { return data(m_cab.value(QLatin1String(c))); }; };
    par(QStringLiteral("Número: "), campo("EMPENHO_ID"), 0, 0, 16, 40, "Numero");
    par(QStringLiteral("Processo:"), campo("NUM_PROCESSO"), 60, 0, 16, 50, "Processo");
    par(QStringLiteral("Emissão"), dataDe("DATA"), 130, 0, 14, 40, "Emissao");
    par(QStringLiteral("Tipo:"), [this] { return m_tipo; }, 0, 5, 16, 40, "Tipo");
    par(QStringLiteral("Contrato:"), campo("NUM_CONTRATO"), 60, 5, 16, 50, "Contrato");
    par(QStringLiteral("Prev. Entrega"), dataDe("DATA_ENTREGA"), 130, 5, 20, 34, "Entrega");
    par(QStringLiteral("Exercício"), campo("ORCAMENTO_ANO"), 0, 10, 16, 40, "Exercicio");
    cab.label(QStringLiteral("Favorecido"), {0, 16, largura, 5}).bold().fontSize(9);
    const char *const rotulos[] = {"Nome da Empresa:", "CNPJ:", "Endereço:", "Bairro:", "Cidade:", "CEP:", "UF:", "Telefone:"};
    for (int i = 0; i < 8; ++i) {
        // Two columns, filled row by row: even entries start at 0, odd ones at 110, with rows 5
        // apart from 21. Entry 5, the CEP, lands at x 110 and y 21 + 2 * 5 = 31.
        const double x = (i % 2) ? 110 : 0;
        const double y = 21 + (i / 2) * 5;
        // value(i) gives an empty text while the list is still empty, where indexing would go out
        // of bounds.
        par(QString::fromUtf8(rotulos[i]), [this, i] { return m_fornecedor.value(i); }, x, y, 26, 80 - (i % 2) * 4,
            QStringLiteral("Fornecedor%1").arg(i).toLatin1().constData());
    }
    cab.label(QStringLiteral("Histórico"), {0, 42, largura, 5}).bold().fontSize(9);
    cab.expression(texto(campo("OBS")), {0, 47, largura, 4.5}).named(QStringLiteral("Historico")).fontSize(8).wrap();
    cab.label(QStringLiteral("Centro de Custo:"), {0, 55, 28, 4.5}).bold().fontSize(8);
    cab.expression(texto([this] { return m_depto; }), {28, 55, 120, 4.5}).named(QStringLiteral("CentroCusto")).fontSize(8);

    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    struct Coluna {
        const char *titulo, *campo;
        double x, w;
        bool valor;
    };
    // Heading and value are made from the same entry, so they stay aligned. The last column takes
    // the width left after 162: with a content width of 190 it would be 28. The flag marks
    // amounts, which are right-aligned with two decimals.
    const Coluna colunas[] = {{"Cód. Contábil", "CONTAS", 0, 28, false},
                              {"Descrição", "A_NOME", 29, 70, false},
                              {"Saldo Anterior", "SLD_ANTERIOR", 100, 30, true},
                              {"Valor da Nota", "VALOR", 131, 30, true},
                              {"Saldo Atual", "SLD_ATUAL", 162, largura - 162, true}};
    DataBand &linhas = detail(&m_fonte, 5);
    for (const Coluna &c : colunas) {
        ReportElement &t = titulos.label(QString::fromUtf8(c.titulo), {c.x, 0.8, c.w, 4.5}).bold().fontSize(8);
        ReportElement &v = linhas.band().field(QLatin1String(c.campo), {c.x, 0.5, c.w, 4.5}).fontSize(8);
        if (c.valor) {
            t.alignRight();
            v.format(QStringLiteral("#,##0.00")).alignRight();
        }
    }

    ReportBand &resumo = summary(40);
    resumo.expression(
              [this](const PrintContext &) {
                  // Company and date are taken at print time, so a reprint carries the day it is
                  // printed and not the commitment's own date.
                  const MobiliaRelatorio::Empresa e = m_mobilia.DadosEmpresa();
                  return QVariant(LocalEData(e.Cidade, e.UF, QDate::currentDate()));
              },
              {0, 4, largura, 5})
        .named(QStringLiteral("LocalData"))
        .fontSize(9)
        .alignRight();
    const double w = largura / 3;
    // The order must match the signature columns in leDados, since i indexes m_assinantes in both
    // places.
    const char *const nomes[] = {"Cont", "Tesou", "Pres"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * w;
        // The line is inset by 4 on each side of its third of the page: with w = 63, block 1 runs
        // from 63 to 126 and its line from 67 to 122.
        resumo.line(QLineF(x + 4, 20, x + w - 4, 20));
        // Pointers to members let one expression print any of the four texts. The element's name
        // joins part and role, as in "NomeCont".
        const std::pair<const char *, QString Assinante::*> partes[] = {
            {"Nome", &Assinante::Nome}, {"Funcao", &Assinante::Funcao}, {"Registro", &Assinante::Registro}, {"CPF", &Assinante::CPF}};
        double y = 21;
        for (const auto &[parte, membro] : partes) {
            resumo.expression([this, i, membro](const PrintContext &) { return QVariant(m_assinantes[i].*membro); },
                              {x, y, w, 4})
                .named(QLatin1String(parte) + QLatin1String(nomes[i]))
                .fontSize(7)
                .alignCenter();
            // The four texts start at 21, 25, 29 and 33 and end at 37, within the band's height of
            // 40.
            y += 4;
        }
    }
    m_mobilia.Rodape(QStringLiteral("NotaEmpenho"), MobiliaRelatorio::CorRodape::CorRelatorio);
}
