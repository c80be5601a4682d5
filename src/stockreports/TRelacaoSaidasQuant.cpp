/*
 * Prints a master-detail listing of stock exits, with the product lines of each exit under it. The
 * constructor sets up both queries, the title band and the table layout, then leaves two hooks
 * that do the work of a run. The first composes the stock label and reopens Saida1, whose current
 * row supplies the CODSAIDA that Saida2 filters on; the second closes both datasets after
 * printing. SQL lines, parameters and captions must therefore be set before the report is laid
 * out.
 */
#include "stockreports/TRelacaoSaidasQuant.h"

#include "stockreports/TRelacaoSaidas.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "report/DataBand.h"
#include "reportkit/RelatorioTabular.h"

TRelacaoSaidasQuant::TRelacaoSaidasQuant(Transaction &TransZelva, TDados *dados)
    : Saida1(TransZelva), Saida2(TransZelva), m_saidas(Saida1), m_itens(Saida2), m_mobilia(*this, dados)
{
    // Reads dados at each call, so a stock number changed after construction shows in the next
    // run; with no dados it is 0. The closure keeps the bare pointer, so dados must outlive the
    // runs.
    EstoqueAtual = [dados] { return dados ? dados->w_NumFarmacia : 0; };
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };

    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida1.setReadOnly(true);
    // One list entry per SQL line: the WHERE must stay at index 3, the entry callers replace.
    // Until they do, the condition asks for exit 0 alone.
    Saida1.selectSql() = {QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.CCUSTO, Saida1.DATA, Saida1.HORA, "
                            "Saida1.CODIGOINT, Ccusto.A_NOME, Ccusto.CCUSTO, Saida1.TIPOSAIDA"),
                          QStringLiteral("FROM SAIDA1 Saida1"), QStringLiteral("LEFT JOIN CCUSTO Ccusto ON  (Saida1.CCUSTO = Ccusto.CCUSTO)  "),
                          QStringLiteral("WHERE SAIDA1.CODSAIDA = 0"), QStringLiteral("ORDER BY Saida1.DATA, Saida1.HORA")};
    Saida2.setObjectName(QStringLiteral("Saida2"));
    Saida2.setReadOnly(true);
    Saida2.selectSql() = {QStringLiteral("SELECT Saida2.CODIGOMM, Produtos.A_NOME, Saida2.QUANTIDADE"), QStringLiteral("FROM SAIDA2 Saida2"),
                          QStringLiteral("LEFT JOIN PRODUTOS Produtos  ON  (Produtos.NUMERO = Saida2.CODIGOMM )  "),
                          QStringLiteral("WHERE Saida2.CODSAIDA = :CODSAIDA"), QStringLiteral("and (saida2.codigomm is not null)"),
                          // the lines in the order they were typed
                          QStringLiteral("ORDER BY Saida2.SEQUENCIA")};
    Saida2.setMaster(&Saida1);

    font.pointSize = 7;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QString(), {0, titulo.height, 120, 4}).named(QStringLiteral("Numero")).bold();
    titulo.height += 5;
    // The band may already have a handler; it is kept and run first, since plain assignment would
    // discard it.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // Pointers to the members, not copies, so captions set after construction still reach the
        // band. A name without an element in the band is passed over.
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    RelatorioTabular t;
    t.colunas = TRelacaoSaidas::ColunasSaida();
    // the heading over the cost centre spans its code and its name
    t.colunas.push_back({.titulo = QStringLiteral("Centro de Custo"), .campo = QStringLiteral("CCUSTO"), .x = 61, .largura = 12,
                         .larguraTitulo = 86});
    // Has no title because the heading before it covers this column too: 61 + 86 = 147, the same
    // right edge as 74 + 73.
    t.colunas.push_back({.campo = QStringLiteral("A_NOME"), .x = 74, .largura = 73});
    t.colunas.push_back({.titulo = QStringLiteral("Prontuário"), .campo = QStringLiteral("CODIGOINT"), .x = 148, .largura = 20,
                         .alinhamento = Qt::AlignRight});
    t.colunas.push_back({.titulo = QStringLiteral("Tipo"), .campo = QStringLiteral("TIPOSAIDA"), .x = 172, .largura = 12});
    t.faixaTitulos = {5, QStringLiteral("Titulo1")};
    t.yTitulos = 0.5;
    t.fonte = &m_saidas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Detalhe");
    t.subTabelas = {{.colunas = {{.campo = QStringLiteral("CODIGOMM"), .x = 17, .largura = 16, .alinhamento = Qt::AlignRight},
                                 {.campo = QStringLiteral("A_NOME"), .x = 35, .largura = 110},
                                 {.campo = QStringLiteral("QUANTIDADE"), .x = 148, .largura = 20, .alinhamento = Qt::AlignRight,
                                  .formato = QStringLiteral("#,##0.00")}},
                     .fonte = &m_itens,
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("QRSubDetail1")}};
    t.rodape = QStringLiteral("RelacaoSaidasQuant");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    TRelacaoSaidas::LinhaDepartamentos(*bandas.titulos, w_Depto1, w_Depto2);


    beforePrint = [this](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        // Stock 3 with the entry estoque3 = Central gives "3-Central"; without a configuration it
        // gives "3-".
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)).trimmed() : QString());
        // The detail is closed before its master, and reopening Saida1 makes the run use the SQL
        // and parameters as they stand now.
        Saida2.close();
        Saida1.close();
        Saida1.open();
    };
    afterPrint = [this](Report &) {
        Saida2.close();
        Saida1.close();
    };
}

TRelacaoSaidasQuant::~TRelacaoSaidasQuant() = default;
