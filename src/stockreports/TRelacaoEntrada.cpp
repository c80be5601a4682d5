/*
 * Prints purchase entries grouped by day and by supplier, with product lines, services,
 * instalments and accounting codes under each entry. On beforePrint the settings are read, the
 * totals zeroed, and leTudo() runs five queries with the same filter into in-memory tables, four
 * of them tied to the entry by its number. While printing, the entry band adds to the day's
 * totals, the day footer writes them and passes them to the report's totals, and the summary
 * writes those. Columns and elements are matched by name or by position, so queries, tables and
 * layout have to change together.
 */
#include "stockreports/TRelacaoEntrada.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

using Milimetros::r;

// Keeps a null as an empty value, so the cell stays blank instead of showing zero.
QVariant dec(const Field &f)
{
    return f.isNull() ? QVariant() : QVariant::fromValue(f.asDecimal());
}

QString valor(const Decimal &d)
{
    return d.toBrString(2);
}

// Entries, lines, services, instalments and accounting codes are read for the same entries:
// each of the other queries joins the entry with the joins of the entries' query, so the
// filter line applies to it unchanged.
const QString JuncoesDaEntrada = QStringLiteral("INNER JOIN ENTRA1 ON (Entra1.NUMERO = %1)\n"
                                                "INNER JOIN CADASTRO ON  (Entra1.CLIFOR = Cadastro.FORNECEDOR)\n"
                                                "INNER JOIN CCUSTO ON  ( Ccusto.CCUSTO = Entra1.CCUSTO )");

// Positions in m_entradas, read by the totals handler. The order must match both the column list
// in the constructor and the values in leEntradas(): VALORFRETE is the fifteenth name and so
// position 14.
enum ColunaEntrada { E_NUMERO, E_DATA, E_HORA, E_DATAENTR, E_DATASINC, E_CLIFOR, E_CGC, E_NOME, E_CONTABILX1, E_PEDIDO,
                     E_NUMERONF, E_EMPENHO, E_CCUSTO_NOME, E_LIQUIDO, E_VALORFRETE };

} // namespace

TRelacaoEntrada::TRelacaoEntrada(Transaction &TransZelva, TDados *dados)
    : m_tr(TransZelva), m_dados(dados),
      m_entradas({QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("DATAENTR"), QStringLiteral("DATASINC"), QStringLiteral("CLIFOR"), QStringLiteral("CGC"), QStringLiteral("NOME"),
                  QStringLiteral("CONTABILX1"), QStringLiteral("PEDIDO"), QStringLiteral("NUMERONF"), QStringLiteral("EMPENHO"), QStringLiteral("A_NOME"), QStringLiteral("LIQUIDO"),
                  QStringLiteral("VALORFRETE")}),
      m_produtos({QStringLiteral("ENTRADA"), QStringLiteral("CODIGO"), QStringLiteral("DescProduto"), QStringLiteral("NOME"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("QUANTIDADE"),
                  QStringLiteral("FATOR"), QStringLiteral("UNITARIO"), QStringLiteral("LIQUIDO")}),
      m_servicos({QStringLiteral("ENTRADA"), QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"), QStringLiteral("LIQUIDO")}),
      m_parcelas({QStringLiteral("NUMERO"), QStringLiteral("VENCIMENTO"), QStringLiteral("PREVISAO"), QStringLiteral("VALOR")}),
      m_contabil({QStringLiteral("ENTRADA"), QStringLiteral("CODCONTABIL"), QStringLiteral("LIQUIDO")}),
      m_fonteProdutos(m_produtos, QStringLiteral("ENTRADA"), m_entradas, QStringLiteral("NUMERO")),
      m_fonteServicos(m_servicos, QStringLiteral("ENTRADA"), m_entradas, QStringLiteral("NUMERO")),
      m_fonteParcelas(m_parcelas, QStringLiteral("NUMERO"), m_entradas, QStringLiteral("NUMERO")),
      m_fonteContabil(m_contabil, QStringLiteral("ENTRADA"), m_entradas, QStringLiteral("NUMERO")),
      m_mobilia(*this, dados)
{
    // Replaceable sources for the stock, the settings file and the company parameters. The
    // defaults fall back to stock 0, no file and empty text when there is no data module or system
    // context.
    EstoqueAtual = [dados] { return dados ? dados->w_NumFarmacia : 0; };
    Configuracao = [] { return ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr; };
    Parametro = [](const QString &nome) { return ContextoSistema::existe() ? LeParametroEmpresa(nome) : QString(); };

    Entrada1 = {QStringLiteral("SELECT Cadastro.NOME, Cadastro.FORNECEDOR, Cadastro.CGC,  Entra1.DATAENTR, Cadastro.CONTABILX1, "
                  "Entra1.NUMERONF, Entra1.EMPENHO, Entra1.PEDIDO, Entra1.CLIFOR, Entra1.DATA,Entra1.LIQUIDO, "
                  "Entra1.HORA, Entra1.NUMERO, Entra1.CCUSTO, CCusto.A_NOME, Cadastro.NOME as NOMEFORNECEDOR, "
                  "Entra1.VALORFRETE, Entra1.DATASINC"),
                QStringLiteral("FROM ENTRA1"), QStringLiteral("INNER JOIN CADASTRO ON  (Entra1.CLIFOR = Cadastro.FORNECEDOR)"),
                QStringLiteral("INNER JOIN CCUSTO ON  ( Ccusto.CCUSTO = Entra1.CCUSTO )"), QString(), QStringLiteral("ORDER BY Entra1.DATA"),
                QStringLiteral("ASC")};
    // leTudo() reads these columns by position, so a column may be added only at the end: LIQUIDO
    // is 5, ENTRADA 7, the product's Numero 8 and CodPublico 10.
    Entrada2 = {QStringLiteral("SELECT Entra2.NUMERO, Entra2.QUANTIDADE,Entra2.lote,Entra2.validade, Entra2.FATOR, Entra2.LIQUIDO,  "
                  "Entra2.UNITARIO,  Entra2.ENTRADA, Produtos.Numero, Produtos.A_NOME, Produtos.CodPublico, C.NOME"),
                QStringLiteral("FROM ENTRA2 Entra2"), QStringLiteral("INNER JOIN PRODUTOS Produtos  ON  (Entra2.NUMERO = Produtos.Numero)"),
                QStringLiteral("INNER JOIN CLASSES C ON (C.CLASSE=Produtos.TIPO)"), QStringLiteral("WHERE Entra2.ENTRADA=:NUMERO"), QString()};

    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    font.pointSize = 7;
    const double largura = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Compras"));
    titulo.label(QString(), r(0, titulo.height, 90)).named(QStringLiteral("Numero")).bold();
    titulo.label(QString(), r(largura - 70, 31, 70)).named(QStringLiteral("QRLabel30")).alignRight().bold();
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // The texts are copied when the band prints, so captions set after construction, and
        // Numero, which the report's beforePrint builds, still reach the title.
        for (const auto &[nome, texto] : {std::pair{"w_DataInicial", &w_DataInicial}, {"w_DataFinal", &w_DataFinal},
                                          {"Numero", &Numero}, {"QRLabel30", &QRLabel30}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    const auto coluna = [](const char *titulo, const char *campo, double x, double w, bool direita, const char *formato = "") {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = w,
                             .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft, .formato = QString::fromLatin1(formato)};
    };
    // A column without a field: the fixed text is repeated on each row, which lets the instalment
    // and accounting rows carry their caption without a heading band.
    const auto rotulo = [](const char *texto, double x, double w) {
        return ColunaTabular{.x = x, .largura = w, .texto = QString::fromUtf8(texto), .negrito = true};
    };
    RelatorioTabular t;
    t.colunas = {coluna("Número", "NUMERO", 0, 16, true),         coluna("Pedido", "PEDIDO", 17, 16, true),
                 coluna("Documento", "NUMERONF", 35, 24, false), coluna("Empenho", "EMPENHO", 60, 20, false),
                 coluna("C/C", "A_NOME", 81, 80, false),         coluna("Valor", "LIQUIDO", 162, largura - 162, true, "#,##0.00")};
    t.colunas.back().nome = QStringLiteral("w_TotalEntrada");
    t.faixaTitulos.altura = 5;
    t.yTitulos = 0.5;
    t.fonte = &m_entradas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Detalhe");

    const auto negrito = [](const char *texto, double x, double y, double w) {
        return CelulaTabular{.texto = QString::fromUtf8(texto), .rect = r(x, y, w), .negrito = true};
    };
    const auto data = [](const char *campo, double x, double y, double w, const char *formato, bool emNegrito) {
        return CelulaTabular{.campo = QString::fromLatin1(campo), .rect = r(x, y, w), .formato = QString::fromLatin1(formato),
                             .negrito = emNegrito};
    };
    // the day and the supplier within it, whatever the time of entry
    const auto dia = [](const PrintContext &c) { return QVariant(c.value(QStringLiteral("DATA")).toDateTime().date()); };
    // The date is part of the key so that the same supplier on the following day gets a key of its
    // own; CLIFOR alone would give both days the same one.
    const auto fornecedor = [](const PrintContext &c) {
        return QVariant(c.value(QStringLiteral("DATA")).toDateTime().date().toString(Qt::ISODate) + u'|'
                        + c.value(QStringLiteral("CLIFOR")).toString());
    };
    const auto nomeFornecedor = [this](const PrintContext &c) {
        return QVariant(c.value(QStringLiteral("NOME")).toString().trimmed() + QStringLiteral("-")
                        + AplicaMascara(c.value(QStringLiteral("CONTABILX1")).toString().trimmed(), m_mascara));
    };
    // the four figures of a day or of the report, written by its handler
    const auto totais = [largura](const char *rotuloTotal, const char *prefixo) {
        std::vector<CelulaTabular> celulas;
        const char *rotulos[] = {"Produtos:", "Frete:", "Serviços:", rotuloTotal};
        const char *nomes[] = {"Produtos", "Frete", "Servicos", "Total"};
        // Splits the width into four equal cells, label then value. At 190 mm a quarter is 47.5,
        // so the second label starts at 47.5 and its value at 69.5, 23.5 wide. The value's name is
        // prefix plus figure, as DiaFrete; the handlers look these names up without a null test,
        // so both lists must agree.
        for (int i = 0; i < 4; ++i) {
            const double x = i * (largura / 4);
            celulas.push_back({.texto = QString::fromUtf8(rotulos[i]), .rect = r(x, 1, 22), .negrito = true});
            celulas.push_back({.rect = r(x + 22, 1, largura / 4 - 24), .alinhamento = Qt::AlignRight,
                               .nome = QString::fromUtf8(prefixo) + QString::fromUtf8(nomes[i])});
        }
        return celulas;
    };
    // The day is the outer group and holds the day's totals; the supplier group inside it has a
    // heading and no footer. Their positions matter: the code below takes index 0 for the day
    // footer.
    t.grupos = {{.chave = dia,
                 .nome = QStringLiteral("GrupoData"),
                 .cabecalho = {5.5, {}, {}, {negrito("Data Entrada:", 0, 1, 20), data("DATA", 21, 1, 25, "dd/mm/yyyy", true)}},
                 .rodape = {7, QStringLiteral("SumarioDia"), {QLineF(0, 0.3, largura, 0.3)}, totais("Total do Dia:", "Dia")}},
                {.chave = fornecedor,
                 .nome = QStringLiteral("GrupoFornecedor"),
                 .cabecalho = {9,
                               {},
                               {},
                               {negrito("Data Entrada:", 0, 0.5, 18), data("DATA", 19, 0.5, 16, "dd/mm/yyyy", false),
                                data("HORA", 36, 0.5, 9, "hh:nn", false), negrito("Data Nota Fiscal:", 50, 0.5, 23),
                                data("DATAENTR", 74, 0.5, 16, "dd/mm/yyyy", false), negrito("Digitado em:", 96, 0.5, 17),
                                data("DATASINC", 114, 0.5, 25, "dd/mm/yyyy", false), negrito("Fornecedor - CNPJ:", 0, 4.5, 27),
                                data("CGC", 28, 4.5, 32, "", false),
                                {.funcao = nomeFornecedor, .rect = r(61, 4.5, largura - 61), .nome = QStringLiteral("w_Nome")}}}}};

    // Positions are used below: index 0 is the products table that Resumo turns off, index 3 the
    // accounting codes whose rows may be suppressed. The products' Total column takes the width
    // left over, so at 190 mm it is 12 wide.
    t.subTabelas = {{.colunas = {coluna("Codigo", "CODIGO", 0, 14, true), coluna("Descrição do Produto", "DescProduto", 16, 62, false),
                                 coluna("Tipo", "NOME", 79, 25, false), coluna("Lote", "LOTE", 105, 18, false),
                                 coluna("Validade", "VALIDADE", 124, 16, false, "dd/mm/yyyy"),
                                 coluna("Quant.", "QUANTIDADE", 141, 13, true, "#,##0.##"), coluna("Fator", "FATOR", 155, 8, true),
                                 coluna("Unit.", "UNITARIO", 164, 13, true, "#,##0.00"),
                                 coluna("Total", "LIQUIDO", 178, largura - 178, true, "#,##0.00")},
                     .fonte = &m_fonteProdutos,
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("BandaProdutos"),
                     .faixaTitulos = {4.5},
                     .yTitulos = 0.5},
                    {.colunas = {coluna("", "DESCRICAO", 16, 120, false), coluna("", "QUANTIDADE", 141, 13, true, "#,##0"),
                                 coluna("", "UNITARIO", 164, 13, true, "#,##0.00"),
                                 coluna("", "LIQUIDO", 178, largura - 178, true, "#,##0.00")},
                     .fonte = &m_fonteServicos,
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("BandaServicos")},
                    {.colunas = {rotulo("Parcela (Vencimento):", 16, 30), coluna("", "VENCIMENTO", 47, 18, false, "dd/mm/yyyy"),
                                 rotulo("Valor:", 68, 10), coluna("", "VALOR", 79, 22, true, "#,##0.00")},
                     .fonte = &m_fonteParcelas,
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("BandaParcelas")},
                    {.colunas = {rotulo("Cod. Contábil", 16, 20), coluna("", "CODCONTABIL", 37, 40, false),
                                 coluna("", "LIQUIDO", 79, 22, true, "#,##0.00")},
                     .fonte = &m_fonteContabil,
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("QRSubDetail3")}};

    t.sumario = {8, QStringLiteral("SumarioTotal"), {QLineF(0, 0.5, largura, 0.5)}, totais("Total do Relatório:", "Relatorio"), -1, 0.4};
    t.rodape = QStringLiteral("RelacaoEntrada");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    ReportBand &deptos = bandas.titulos->child(5);
    deptos.label(QStringLiteral("Departamento:"), r(0, 0.5, 20)).bold();
    deptos.expression([this](const PrintContext &) { return w_Depto1; }, r(21, 0.5, 70)).named(QStringLiteral("w_Depto1"));
    deptos.label(QStringLiteral("Até Departamento:"), r(95, 0.5, 25)).bold();
    deptos.expression([this](const PrintContext &) { return w_Depto2; }, r(121, 0.5, 70)).named(QStringLiteral("w_Depto2"));

    // Adds one entry to the day. Products and services come from sums made while reading, not from
    // printed rows, so the totals hold when Resumo hides the products. An entry without lines or
    // services contributes zero for them. With products 200, services 50 and freight 15 the day
    // grows by 265.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) {
        const qint64 numero = m_entradas.value(E_NUMERO).toLongLong();
        const Decimal frete = Convert::toDecimal(m_entradas.value(E_VALORFRETE));
        const Decimal produtos = m_produtosDaEntrada.value(numero);
        const Decimal servicos = m_servicosDaEntrada.value(numero);
        FreteDia += frete;
        ProdutosDia += produtos;
        ServicosDia += servicos;
        TotalDia += frete + produtos + servicos;
    };
    // a class without an accounting code leaves no line
    bandas.subTabelas[3]->band().beforePrint = [this](ReportBand &, bool &imprime) {
        // SqlContabil() keeps lines whose product or class is missing; their code is null and so
        // counts as empty here.
        imprime = !m_fonteContabil.value(QStringLiteral("CODCONTABIL")).toString().trimmed().isEmpty();
    };
    // Order matters: write the day's figures, add them to the report's, then zero them for the
    // next day. Zeroing earlier would lose the day; skipping it would count it again. Days of 265
    // and 100 leave 365 for the summary.
    bandas.grupos[0]->footerBand()->beforePrint = [this](ReportBand &b, bool &) {
        for (const auto &[nome, v] : {std::pair{"DiaProdutos", &ProdutosDia}, {"DiaFrete", &FreteDia},
                                      {"DiaServicos", &ServicosDia}, {"DiaTotal", &TotalDia}})
            b.element(QString::fromUtf8(nome))->text = valor(*v);
        ProdutosRelatorio += ProdutosDia;
        FreteRelatorio += FreteDia;
        ServicosRelatorio += ServicosDia;
        TotalRelatorio += TotalDia;
        zeraDia();
    };
    // Relies on the last day's footer having run, since a day is added to the report totals only
    // there.
    bandas.sumario->beforePrint = [this](ReportBand &b, bool &) {
        for (const auto &[nome, v] : {std::pair{"RelatorioProdutos", &ProdutosRelatorio},
                                      {"RelatorioFrete", &FreteRelatorio}, {"RelatorioServicos", &ServicosRelatorio},
                                      {"RelatorioTotal", &TotalRelatorio}})
            b.element(QString::fromUtf8(nome))->text = valor(*v);
    };

    DataBand *bandaProdutos = bandas.subTabelas.front();
    // Prepares one output: settings first, because leTudo() uses m_codPublico and
    // m_codigoPorNumero while it builds the product rows, then the totals, then the queries.
    beforePrint = [this, bandaProdutos](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        // For stock 3 the setting read is estoque3 and the result is "3-" plus its text; without a
        // settings file it stays "3-".
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)).trimmed() : QString());
        // Set on each output, so turning Resumo off brings the products back. Their rows are read
        // either way because the totals need them.
        bandaProdutos->enabled = !Resumo;
        m_codPublico = Parametro && Parametro(QStringLiteral("RelCodPublico")).trimmed() == u"S";
        m_mascara = Parametro ? Parametro(QStringLiteral("mascaracontabil")).trimmed() : QString();
        // Reset first, so a value from an earlier output does not survive when the company data is
        // absent or empty.
        m_codigoPorNumero = false;
        if (m_dados) {
            Dataset &empresas = m_dados->Empresas();
            if (!empresas.active())
                empresas.open();
            // The field is looked up only when there is a row, and a missing TIPOEMPRESA leaves
            // the public code as the product code.
            if (Field *tipo = empresas.isEmpty() ? nullptr : empresas.findField("TIPOEMPRESA"))
                m_codigoPorNumero = tipo->asString().trimmed() == u"4";
        }
        zeraDia();
        ProdutosRelatorio = FreteRelatorio = ServicosRelatorio = TotalRelatorio = Decimal();
        leTudo();
    };
    afterPrint = [this](Report &) {
        for (MemoryRowSource *t : {&m_entradas, &m_produtos, &m_servicos, &m_parcelas, &m_contabil})
            t->clear();
    };
}

TRelacaoEntrada::~TRelacaoEntrada() = default;

void TRelacaoEntrada::zeraDia()
{
    ProdutosDia = FreteDia = ServicosDia = TotalDia = Decimal();
}

// Works on a copy, so the stored lines keep their empty slot. The padding guarantees that index 4
// exists even when Entrada1 holds fewer lines.
QString TRelacaoEntrada::SqlEntradas() const
{
    QStringList sql = Entrada1;
    while (sql.size() < 7)
        sql << QString();
    sql[4] = Filtro.texto();
    return sql.join(u'\n');
}

QString TRelacaoEntrada::SqlProdutos() const
{
    return QStringList{Entrada2.value(0), Entrada2.value(1), Entrada2.value(2), Entrada2.value(3),
                       JuncoesDaEntrada.arg(QStringLiteral("Entra2.ENTRADA")), Filtro.texto(), Entrada2.value(5),
                       QStringLiteral("ORDER BY Entra2.ENTRADA, Entra2.SEQUENCIA")}
        .join(u'\n');
}

// Selecting Servicos.* keeps the joined tables' columns out of the result, so leTudo() can read by
// name without ambiguity.
QString TRelacaoEntrada::SqlServicos() const
{
    return QStringList{QStringLiteral("SELECT Servicos.*"), QStringLiteral("FROM ENTRA_SERVICOS Servicos"),
                       JuncoesDaEntrada.arg(QStringLiteral("Servicos.ENTRADA")), Filtro.texto(),
                       QStringLiteral("ORDER BY Servicos.ENTRADA, Servicos.SEQUENCIA")}
        .join(u'\n');
}

QString TRelacaoEntrada::SqlParcelas() const
{
    return QStringList{QStringLiteral("select Entra3.NUMERO, Entra3.VENCIMENTO, Entra3.PREVISAO, Entra3.VALOR from ENTRA3 Entra3"),
                       JuncoesDaEntrada.arg(QStringLiteral("Entra3.NUMERO")), Filtro.texto(),
                       QStringLiteral("ORDER BY Entra3.NUMERO, Entra3.VENCIMENTO, Entra3.SEQUENCIA")}
        .join(u'\n');
}

// Adds up an entry's lines per accounting code: lines of 30 and 20 under one code print as 50. The
// LEFT JOINs keep lines without a product or class, in the group with a null code.
QString TRelacaoEntrada::SqlContabil() const
{
    return QStringList{QStringLiteral("SELECT Entra2.ENTRADA, Classes.CODCONTABIL, SUM( Entra2.LIQUIDO ) AS LIQUIDO"),
                       QStringLiteral("FROM ENTRA2 Entra2"),
                       QStringLiteral("LEFT JOIN PRODUTOS Produtos  ON  (Entra2.NUMERO = Produtos.Numero) "),
                       QStringLiteral("LEFT JOIN CLASSES Classes ON ( Classes.CLASSE = Produtos.TIPO )"),
                       JuncoesDaEntrada.arg(QStringLiteral("Entra2.ENTRADA")), Filtro.texto(),
                       QStringLiteral("GROUP BY Entra2.ENTRADA, Classes.CODCONTABIL"),
                       QStringLiteral("ORDER BY Entra2.ENTRADA, Classes.CODCONTABIL")}
        .join(u'\n');
}

// Product name with the optional public code before it, cut at 70 characters. The code is cut or
// padded to nine, so the prefix has a fixed length: 2 + 9 + 3 = 14 characters, leaving 56 for the
// name.
QString TRelacaoEntrada::DescProduto(const QString &nome, const QString &codPublico, bool comCodigoPublico)
{
    if (!comCodigoPublico)
        return nome.left(70);
    return (QStringLiteral(" -") + codPublico.left(9).leftJustified(9, u' ') + QStringLiteral(" - ") + nome).left(70);
}

// Lays the code's characters into the placeholders of a mask and copies separators as they are.
// With 9.9.99, 1234 gives 1.2.34, 12 gives 1.2 because the loop stops when the code runs out, and
// 12345 gives 1.2.345 because the rest is appended. The kind of character is not checked against
// the placeholder.
QString TRelacaoEntrada::AplicaMascara(const QString &codigo, const QString &mascara)
{
    // The pattern is the part before the first semicolon; what follows takes no part in the text.
    const QString m = mascara.section(u';', 0, 0);
    if (m.isEmpty() || codigo.isEmpty())
        return codigo;
    // A code that already has punctuation, such as 1.2.34, is returned as it stands; masking it
    // would double the separators.
    for (const QChar c : codigo)
        if (!c.isLetterOrNumber())
            return codigo;
    QString saida;
    int proximo = 0;
    for (int i = 0; i < m.size() && proximo < codigo.size(); ++i) {
        const QChar c = m.at(i);
        // A backslash makes the next mask character literal, so \9 prints a 9 and uses up nothing
        // of the code.
        if (c == u'\\' && i + 1 < m.size()) {
            saida += m.at(++i);
        } else if (QStringView(u"09#LlAaCc").contains(c)) {
            saida += codigo.at(proximo++);
        } else if (!QStringView(u"<>!").contains(c)) {
            saida += c;
        }
    }
    return saida + codigo.mid(proximo);
}

// Fills one table from one query. The filter's values are bound by name for whichever SQL comes
// in, so each query passed here has to contain the filter text. linha runs once per row in query
// order, and leTudo() uses that to add up sums.
void TRelacaoEntrada::leLinhas(const QString &sql, MemoryRowSource &destino,
                               const std::function<QVariantList(Query &)> &linha)
{
    destino.clear();
    Query q(m_tr);
    q.setSql(sql);
    for (auto it = Filtro.valores().begin(); it != Filtro.valores().end(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next())
        destino.addRow(linha(q));
    q.close();
}

void TRelacaoEntrada::leEntradas()
{
    leLinhas(SqlEntradas(), m_entradas, [](Query &q) -> QVariantList {
        return {q.value(QStringLiteral("NUMERO")),   q.value(QStringLiteral("DATA")),      q.value(QStringLiteral("HORA")),
                q.value(QStringLiteral("DATAENTR")), q.value(QStringLiteral("DATASINC")),  q.value(QStringLiteral("CLIFOR")),
                q.value(QStringLiteral("CGC")),      q.value(QStringLiteral("NOME")),      q.value(QStringLiteral("CONTABILX1")),
                q.value(QStringLiteral("PEDIDO")),   q.value(QStringLiteral("NUMERONF")),  q.value(QStringLiteral("EMPENHO")),
                q.value(QStringLiteral("A_NOME")),   dec(q.fieldByName("LIQUIDO")), dec(q.fieldByName("VALORFRETE"))};
    });
}

void TRelacaoEntrada::leTudo()
{
    leEntradas();
    // The sums below are built with +=, so they must start empty or a second output would double
    // them.
    m_produtosDaEntrada.clear();
    m_servicosDaEntrada.clear();
    // the columns of the lines' query by position: NUMERO and the product's Numero share a name
    leLinhas(SqlProdutos(), m_produtos, [this](Query &q) -> QVariantList {
        const qint64 entrada = q.field(7).value().toLongLong();
        const Decimal liquido = q.field(5).asDecimal();
        // Entries with several lines accumulate here: lines of 120 and 80 leave 200, which the
        // entry band later adds to the day.
        m_produtosDaEntrada[entrada] += liquido;
        const QVariant codigo = m_codigoPorNumero ? q.field(8).value() : q.field(10).value();
        // In the column order of m_produtos, which differs from the query's.
        return {entrada,
                codigo,
                DescProduto(q.field(9).asString().trimmed(), q.field(10).asString().trimmed(), m_codPublico),
                q.field(11).value(),
                q.field(2).value(),
                q.field(3).value(),
                dec(q.field(1)),
                q.field(4).value(),
                dec(q.field(6)),
                dec(q.field(5))};
    });
    leLinhas(SqlServicos(), m_servicos, [this](Query &q) -> QVariantList {
        const qint64 entrada = q.value(QStringLiteral("ENTRADA")).toLongLong();
        m_servicosDaEntrada[entrada] += q.fieldByName("LIQUIDO").asDecimal();
        return {entrada, q.value(QStringLiteral("DESCRICAO")), dec(q.fieldByName("QUANTIDADE")),
                dec(q.fieldByName("UNITARIO")), dec(q.fieldByName("LIQUIDO"))};
    });
    leLinhas(SqlParcelas(), m_parcelas, [](Query &q) -> QVariantList {
        return {q.field(0).value(), q.field(1).value(), q.field(2).value(), dec(q.field(3))};
    });
    leLinhas(SqlContabil(), m_contabil, [](Query &q) -> QVariantList {
        return {q.field(0).value(), q.field(1).value(), dec(q.field(2))};
    });
    // Run after the five tables are loaded, so the index covers the rows of this output.
    for (LinhasDoMestre *f : {&m_fonteProdutos, &m_fonteServicos, &m_fonteParcelas, &m_fonteContabil})
        f->indexa();
}
