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
#include "reportkit/Milimetros.h"

namespace {

using Milimetros::r;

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
        for (const auto &[nome, texto] : {std::pair{"w_DataInicial", &w_DataInicial}, {"w_DataFinal", &w_DataFinal},
                                          {"Numero", &Numero}, {"QRLabel30", &QRLabel30}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    struct Coluna {
        const char *titulo;
        double x, w;
        bool direita;
    };
    const Coluna colunas[] = {{"Número", 0, 16, true},     {"Pedido", 17, 16, true}, {"Documento", 35, 24, false},
                              {"Empenho", 60, 20, false},  {"C/C", 81, 80, false},   {"Valor", 162, largura - 162, true}};
    ReportBand &cab = columnHeader(5);
    m_mobilia.ColoreComCorRelatorio(cab);
    for (const Coluna &c : colunas) {
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), r(c.x, 0.5, c.w)).bold();
        if (c.direita)
            e.alignRight();
    }
    ReportBand &deptos = cab.child(5);
    deptos.label(QStringLiteral("Departamento:"), r(0, 0.5, 20)).bold();
    deptos.expression([this](const PrintContext &) { return w_Depto1; }, r(21, 0.5, 70)).named(QStringLiteral("w_Depto1"));
    deptos.label(QStringLiteral("Até Departamento:"), r(95, 0.5, 25)).bold();
    deptos.expression([this](const PrintContext &) { return w_Depto2; }, r(121, 0.5, 70)).named(QStringLiteral("w_Depto2"));

    DataBand &corpo = detail(&m_entradas, 5);
    ReportGroup &dia = corpo.addGroup(
        [](const PrintContext &c) { return QVariant(c.value(QStringLiteral("DATA")).toDateTime().date()); }, 5.5);
    dia.name = QStringLiteral("GrupoData");
    dia.header().label(QStringLiteral("Data Entrada:"), r(0, 1, 20)).bold();
    dia.header().field(QStringLiteral("DATA"), r(21, 1, 25)).format(QStringLiteral("dd/mm/yyyy")).bold();

    ReportGroup &fornecedor = corpo.addGroup(
        [](const PrintContext &c) {
            return QVariant(c.value(QStringLiteral("DATA")).toDateTime().date().toString(Qt::ISODate) + u'|'
                            + c.value(QStringLiteral("CLIFOR")).toString());
        },
        9);
    fornecedor.name = QStringLiteral("GrupoFornecedor");
    ReportBand &cf = fornecedor.header();
    cf.label(QStringLiteral("Data Entrada:"), r(0, 0.5, 18)).bold();
    cf.field(QStringLiteral("DATA"), r(19, 0.5, 16)).format(QStringLiteral("dd/mm/yyyy"));
    cf.field(QStringLiteral("HORA"), r(36, 0.5, 9)).format(QStringLiteral("hh:nn"));
    cf.label(QStringLiteral("Data Nota Fiscal:"), r(50, 0.5, 23)).bold();
    cf.field(QStringLiteral("DATAENTR"), r(74, 0.5, 16)).format(QStringLiteral("dd/mm/yyyy"));
    cf.label(QStringLiteral("Digitado em:"), r(96, 0.5, 17)).bold();
    cf.field(QStringLiteral("DATASINC"), r(114, 0.5, 25)).format(QStringLiteral("dd/mm/yyyy"));
    cf.label(QStringLiteral("Fornecedor - CNPJ:"), r(0, 4.5, 27)).bold();
    cf.field(QStringLiteral("CGC"), r(28, 4.5, 32));
    cf.expression(
          [this](const PrintContext &c) {
              return c.value(QStringLiteral("NOME")).toString().trimmed() + QStringLiteral("-")
                     + AplicaMascara(c.value(QStringLiteral("CONTABILX1")).toString().trimmed(), m_mascara);
          },
          r(61, 4.5, largura - 61))
        .named(QStringLiteral("w_Nome"));

    ReportBand &linha = corpo.band();
    linha.name = QStringLiteral("Detalhe");
    linha.field(QStringLiteral("NUMERO"), r(0, 0.5, 16)).alignRight();
    linha.field(QStringLiteral("PEDIDO"), r(17, 0.5, 16)).alignRight();
    linha.field(QStringLiteral("NUMERONF"), r(35, 0.5, 24));
    linha.field(QStringLiteral("EMPENHO"), r(60, 0.5, 20));
    linha.field(QStringLiteral("A_NOME"), r(81, 0.5, 80));
    linha.field(QStringLiteral("LIQUIDO"), r(162, 0.5, largura - 162)).format(QStringLiteral("#,##0.00")).alignRight().named(QStringLiteral("w_TotalEntrada"));
    linha.beforePrint = [this](ReportBand &, bool &) {
        const qint64 numero = m_entradas.value(E_NUMERO).toLongLong();
        const Decimal frete = Convert::toDecimal(m_entradas.value(E_VALORFRETE));
        const Decimal produtos = m_produtosDaEntrada.value(numero);
        const Decimal servicos = m_servicosDaEntrada.value(numero);
        FreteDia += frete;
        ProdutosDia += produtos;
        ServicosDia += servicos;
        TotalDia += frete + produtos + servicos;
    };

    DataBand &produtos = corpo.addSubDetail(&m_fonteProdutos, 4);
    produtos.band().name = QStringLiteral("BandaProdutos");
    const Coluna titulosProduto[] = {{"Codigo", 0, 14, true},   {"Descrição do Produto", 16, 62, false},
                                     {"Tipo", 79, 25, false},   {"Lote", 105, 18, false},
                                     {"Validade", 124, 16, false}, {"Quant.", 141, 13, true},
                                     {"Fator", 155, 8, true},   {"Unit.", 164, 13, true},
                                     {"Total", 178, largura - 178, true}};
    ReportBand &cabProdutos = produtos.header(4.5);
    for (const Coluna &c : titulosProduto) {
        ReportElement &e = cabProdutos.label(QString::fromUtf8(c.titulo), r(c.x, 0.5, c.w)).bold();
        if (c.direita)
            e.alignRight();
    }
    struct Campo {
        const char *campo, *formato;
        double x, w;
        bool direita;
    };
    const Campo camposProduto[] = {{"CODIGO", "", 0, 14, true},          {"DescProduto", "", 16, 62, false},
                                   {"NOME", "", 79, 25, false},          {"LOTE", "", 105, 18, false},
                                   {"VALIDADE", "dd/mm/yyyy", 124, 16, false}, {"QUANTIDADE", "#,##0.##", 141, 13, true},
                                   {"FATOR", "", 155, 8, true},          {"UNITARIO", "#,##0.00", 164, 13, true},
                                   {"LIQUIDO", "#,##0.00", 178, largura - 178, true}};
    for (const Campo &c : camposProduto) {
        ReportElement &e = produtos.band().field(QString::fromUtf8(c.campo), r(c.x, 0, c.w)).format(QString::fromUtf8(c.formato));
        if (c.direita)
            e.alignRight();
    }

    DataBand &servicos = corpo.addSubDetail(&m_fonteServicos, 4);
    servicos.band().name = QStringLiteral("BandaServicos");
    servicos.band().field(QStringLiteral("DESCRICAO"), r(16, 0, 120));
    servicos.band().field(QStringLiteral("QUANTIDADE"), r(141, 0, 13)).format(QStringLiteral("#,##0")).alignRight();
    servicos.band().field(QStringLiteral("UNITARIO"), r(164, 0, 13)).format(QStringLiteral("#,##0.00")).alignRight();
    servicos.band().field(QStringLiteral("LIQUIDO"), r(178, 0, largura - 178)).format(QStringLiteral("#,##0.00")).alignRight();

    DataBand &parcelas = corpo.addSubDetail(&m_fonteParcelas, 4);
    parcelas.band().name = QStringLiteral("BandaParcelas");
    parcelas.band().label(QStringLiteral("Parcela (Vencimento):"), r(16, 0, 30)).bold();
    parcelas.band().field(QStringLiteral("VENCIMENTO"), r(47, 0, 18)).format(QStringLiteral("dd/mm/yyyy"));
    parcelas.band().label(QStringLiteral("Valor:"), r(68, 0, 10)).bold();
    parcelas.band().field(QStringLiteral("VALOR"), r(79, 0, 22)).format(QStringLiteral("#,##0.00")).alignRight();

    DataBand &contabil = corpo.addSubDetail(&m_fonteContabil, 4);
    contabil.band().name = QStringLiteral("QRSubDetail3");
    contabil.band().label(QStringLiteral("Cod. Contábil"), r(16, 0, 20)).bold();
    contabil.band().field(QStringLiteral("CODCONTABIL"), r(37, 0, 40));
    contabil.band().field(QStringLiteral("LIQUIDO"), r(79, 0, 22)).format(QStringLiteral("#,##0.00")).alignRight();
    // a class without an accounting code leaves no line
    contabil.band().beforePrint = [this](ReportBand &, bool &imprime) {
        imprime = !m_fonteContabil.value(QStringLiteral("CODCONTABIL")).toString().trimmed().isEmpty();
    };

    const auto totais = [largura](ReportBand &b, const char *rotuloTotal, const char *prefixo) {
        const char *rotulos[] = {"Produtos:", "Frete:", "Serviços:", rotuloTotal};
        const char *nomes[] = {"Produtos", "Frete", "Servicos", "Total"};
        for (int i = 0; i < 4; ++i) {
            const double x = i * (largura / 4);
            b.label(QString::fromUtf8(rotulos[i]), r(x, 1, 22)).bold();
            b.label(QString(), r(x + 22, 1, largura / 4 - 24)).alignRight().named(QString::fromUtf8(prefixo) + QString::fromUtf8(nomes[i]));
        }
    };
    ReportBand &fimDia = dia.footer(7);
    fimDia.name = QStringLiteral("SumarioDia");
    fimDia.line(QLineF(0, 0.3, largura, 0.3));
    totais(fimDia, "Total do Dia:", "Dia");
    fimDia.beforePrint = [this](ReportBand &b, bool &) {
        for (const auto &[nome, v] : {std::pair{"DiaProdutos", &ProdutosDia}, {"DiaFrete", &FreteDia},
                                      {"DiaServicos", &ServicosDia}, {"DiaTotal", &TotalDia}})
            b.element(QString::fromUtf8(nome))->text = valor(*v);
        ProdutosRelatorio += ProdutosDia;
        FreteRelatorio += FreteDia;
        ServicosRelatorio += ServicosDia;
        TotalRelatorio += TotalDia;
        zeraDia();
    };

    ReportBand &fim = summary(8);
    fim.name = QStringLiteral("SumarioTotal");
    fim.line(QLineF(0, 0.5, largura, 0.5), 0.4);
    totais(fim, "Total do Relatório:", "Relatorio");
    fim.beforePrint = [this](ReportBand &b, bool &) {
        for (const auto &[nome, v] : {std::pair{"RelatorioProdutos", &ProdutosRelatorio},
                                      {"RelatorioFrete", &FreteRelatorio}, {"RelatorioServicos", &ServicosRelatorio},
                                      {"RelatorioTotal", &TotalRelatorio}})
            b.element(QString::fromUtf8(nome))->text = valor(*v);
    };

    m_mobilia.Rodape(QStringLiteral("RelacaoEntrada"), MobiliaRelatorio::CorRodape::CorRelatorio);

    DataBand *bandaProdutos = &produtos;
    beforePrint = [this, bandaProdutos](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)).trimmed() : QString());
        bandaProdutos->enabled = !Resumo;
        m_codPublico = Parametro && Parametro(QStringLiteral("RelCodPublico")).trimmed() == u"S";
        m_mascara = Parametro ? Parametro(QStringLiteral("mascaracontabil")).trimmed() : QString();
        m_codigoPorNumero = false;
        if (m_dados) {
            Dataset &empresas = m_dados->Empresas();
            if (!empresas.active())
                empresas.open();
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

QString TRelacaoEntrada::DescProduto(const QString &nome, const QString &codPublico, bool comCodigoPublico)
{
    if (!comCodigoPublico)
        return nome.left(70);
    return (QStringLiteral(" -") + codPublico.left(9).leftJustified(9, u' ') + QStringLiteral(" - ") + nome).left(70);
}

QString TRelacaoEntrada::AplicaMascara(const QString &codigo, const QString &mascara)
{
    const QString m = mascara.section(u';', 0, 0);
    if (m.isEmpty() || codigo.isEmpty())
        return codigo;
    for (const QChar c : codigo)
        if (!c.isLetterOrNumber())
            return codigo;
    QString saida;
    int proximo = 0;
    for (int i = 0; i < m.size() && proximo < codigo.size(); ++i) {
        const QChar c = m.at(i);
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
    m_produtosDaEntrada.clear();
    m_servicosDaEntrada.clear();
    // the columns of the lines' query by position: NUMERO and the product's Numero share a name
    leLinhas(SqlProdutos(), m_produtos, [this](Query &q) -> QVariantList {
        const qint64 entrada = q.field(7).value().toLongLong();
        const Decimal liquido = q.field(5).asDecimal();
        m_produtosDaEntrada[entrada] += liquido;
        const QVariant codigo = m_codigoPorNumero ? q.field(8).value() : q.field(10).value();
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
    for (LinhasDoMestre *f : {&m_fonteProdutos, &m_fonteServicos, &m_fonteParcelas, &m_fonteContabil})
        f->indexa();
}
